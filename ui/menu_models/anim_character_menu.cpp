/*
 * Drives the animators of menu characters by writing their parameters. AnimCharacterMenu sets the
 * idle pose at Start, after which ChangeIdle and SetPose overwrite the same "idlePose" value, and
 * Victory turns on a dance that a timed EndVictory turns off. In personajeMenu a timer only picks
 * targets, while Update eases the current value towards them and writes it to the animator.
 */
#include "ui/menu_models/anim_character_menu.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "platform/ik/ik_solver.h"

void PoseNameValue::describe(engine::TypeBuilder<PoseNameValue>& t) {
  t.field("PoseName", &PoseNameValue::PoseName)
      .field("Value", &PoseNameValue::Value)
      .field("HasWeapon", &PoseNameValue::HasWeapon);
}
ENGINE_TYPE(PoseNameValue);

void CharacterPosesData::describe(engine::TypeBuilder<CharacterPosesData>& t) {
  t.field("PosesList", &CharacterPosesData::PosesList);
}
ENGINE_TYPE(CharacterPosesData);

engine::Animator* AnimCharacterMenu::animator() {
  // The animator found is kept in the field, so the search is repeated only while none has been
  // found.
  if (!anim) anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
  return anim.get();
}

void AnimCharacterMenu::Start() {
  if (engine::Animator* a = animator()) {
    a->SetFloat("idlePose", static_cast<float>(idleID));
    if (doanimation_equip) a->SetBool("Equip", true);
    a->SetFloat("HSpeed", HSpeed);
  }
  // Victory turns the model back to this rotation.
  originalRot = transform()->rotation();
}

void AnimCharacterMenu::UpdateWeaponHandReference(engine::GameObject* weaponobj) {
  if (!weaponobj) return;
  engine::Transform* grip = weaponobj->transform()->Find("handref");
  HandIK* solver = handIKSolver.get();
  if (!grip || !solver) return;
  solver->SetSolverEnabled(true);
  solver->SetTarget(grip);
  solver->isActive = true;
}

void AnimCharacterMenu::ChangeIdle(float n) {
  if (engine::Animator* a = animator()) a->SetFloat("idlePose", n);
}

void AnimCharacterMenu::SetPose(int pose) {
  const CharacterPosesData* poses = Poses.get();
  if (!poses || pose < 0 || pose >= static_cast<int>(poses->PosesList.size())) return;
  const PoseNameValue& p = poses->PosesList[static_cast<size_t>(pose)];
  // The animator gets the entry's Value, not its index: if entry 2 has Value 5, SetPose(2) sets
  // "idlePose" to 5.
  ChangeIdle(p.Value);
  if (HandIK* solver = handIKSolver.get()) solver->SetSolverEnabled(p.HasWeapon);
  if (engine::Transform* hand = HandWeaponReference.get())
    hand->gameObject()->SetActive(p.HasWeapon);
}

void AnimCharacterMenu::Victory() {
  if (engine::Animator* a = animator()) {
    // The integer Range leaves out its upper bound, as the indexing in cambiapose also relies on,
    // so idDance is 0 to 5.
    a->SetFloat("idDance", static_cast<float>(engine::Random::Range(0, 6)));
    a->SetBool("isDancing", true);
    // The method is named by text, so this string must match the name registered in describe.
    Invoke("EndVictory", 4.0f);
  }
  transform()->setRotation(originalRot);
}

void AnimCharacterMenu::EndVictory() {
  if (engine::Animator* a = animator()) a->SetBool("isDancing", false);
}

void AnimCharacterMenu::describe(engine::TypeBuilder<AnimCharacterMenu>& t) {
  using A = AnimCharacterMenu;
  t.field("anim", &A::anim)
      .field("idleID", &A::idleID)
      .field("doanimation_equip", &A::doanimation_equip)
      .field("HSpeed", &A::HSpeed)
      .field("HandWeaponReference", &A::HandWeaponReference)
      .field("canRunOnMenu", &A::canRunOnMenu)
      .field("handIKSolver", &A::handIKSolver)
      .field("Poses", &A::Poses)
      .field("DefaultPose", &A::DefaultPose)
      .method("Victory", &A::Victory)
      .method("EndVictory", &A::EndVictory);
}
ENGINE_TYPE(AnimCharacterMenu);

void personajeMenu::Start() {
  anim_ = gameObject()->GetComponentInChildren<engine::Animator>(true);
  currentPose = targetPose = initialpose;
  // With an empty list no timer starts here and the pose rests at initialpose.
  if (!targetRandomPose.empty() && targetRandomPose.front() != initialpose)
    Invoke("cambiapose", engine::Random::Range(2.0f, 5.0f));
}

void personajeMenu::cambiapose() {
  if (!targetRandomPose.empty()) {
    const float pick = targetRandomPose[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(targetRandomPose.size())))];
    // Drawing the present target again falls back to initialpose: with target 2, a pick of 2 and
    // initialpose 0, the new target is 0.
    targetPose = pick == targetPose ? initialpose : pick;
  }
  // Each call sets up the next one, so the drift goes on without help from Update.
  Invoke("cambiapose", engine::Random::Range(2.0f, 5.0f));
}

void personajeMenu::Update() {
  // Covers a share of the remaining gap: at speedChange 0.5 a frame of 0.02 s closes 1% of it. The
  // cap at 1 keeps a long frame from overshooting, since 3 s would otherwise give 1.5.
  currentPose +=
      (targetPose - currentPose) * std::min(1.0f, engine::Time::deltaTime() * speedChange);
  if (engine::Animator* a = anim_.get()) a->SetFloat("idlePose", currentPose);
}

void personajeMenu::describe(engine::TypeBuilder<personajeMenu>& t) {
  using P = personajeMenu;
  t.field("initialpose", &P::initialpose)
      .field("targetRandomPose", &P::targetRandomPose)
      .field("speedChange", &P::speedChange)
      .method("cambiapose", &P::cambiapose);
}
ENGINE_TYPE(personajeMenu);
