// The mech's part damage, its pending-damage ledger, the part a blast damages, and its death.
//
// Order of vulnerability: the side cannons; once both are gone the central cannon and the cabin;
// once both side cannons and the cabin are gone the machine itself, which takes a hit on the
// open cabin (where the pilot sits exposed) twice.

#include "combat/effects/particles_damaged_controller.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mech_part.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"
#include "ui/targetting_screen.h"

using engine::Vector3;

namespace {
// Damage runs on two tracks. AccumulateDamage books a hit in accDamage and foresees which parts it
// will destroy, leaving the healths untouched. ApplyDamage lowers the real healths through
// DamagePart, then turns spent healths into destroyed flags, marker changes and, through Die, the
// death with its pilot ragdoll. CleanAccumulatedDamage empties the ledger and copies the real
// flags back into it, which keeps the two tracks in step. ChooseNextPartDamage supplies a part
// code for a hit point, and UpdateFlashes fades the glow that applied hits start.
void ShowMarker(bool enabled, const engine::Ref<engine::GameObject>& anchor) {
  if (!enabled) return;
  if (TargettingScreen* marks = TargettingScreen::_instance) marks->CreateTargetting(anchor.get());
}

void HideMarker(bool enabled, const engine::Ref<engine::GameObject>& anchor) {
  if (!enabled) return;
  if (TargettingScreen* marks = TargettingScreen::_instance) marks->DestroyTargetting(anchor.get());
}

void SetGlow(const std::vector<engine::Ref<engine::Renderer>>& renderers, float level) {
  for (const auto& ref : renderers)
    if (engine::Renderer* r = ref.get())
      if (engine::Material* m = r->material()) m->SetFloat("_MultiplierDamage", level);
}

// Where the ragdoll's joints go: bone index → the index of the bone it hangs from (the order of
// MechController's bone list: Hips, Spine2, Head, LeftArm, RightArm, LeftForeArm, RightForeArm,
// LeftUpLeg, RightUpLeg, LeftLeg, RightLeg).
constexpr int kHips = 0, kSpine2 = 1, kHead = 2;
// Must stay in the order of bones_. Entry 5 (LeftForeArm) holds 3 (LeftArm), so the forearm hangs
// from the upper arm; -1 marks the hips as the root, which gets a body but no joint.
constexpr int kJointParent[11] = {-1, kHips, kSpine2, kSpine2, kSpine2, 3, 4, kHips, kHips, 7, 8};

// Reuses a body already on the bone, because a bone is reached both in its own turn and as the
// parent of others: Spine2 is asked for by the head and both arms.
engine::Rigidbody* BodyOn(engine::Transform* bone) {
  engine::GameObject* go = bone->gameObject();
  engine::Rigidbody* rb = go->GetComponent<engine::Rigidbody>();
  return rb ? rb : go->AddComponent<engine::Rigidbody>();
}
}  // namespace

// --- applied damage ---

void MechController::DamageBody(float d) {
  // Until all three are gone the damage is dropped, not saved up: a body hit of 50 with one side
  // cannon standing changes nothing.
  if (isLeftDamaged && isRightDamaged && isCabinaDamaged) damage_global -= d;
}

// Lowers healths but sets no destroyed flag; ApplyDamage does that afterwards. The hit that breaks
// a part is therefore spent on that part, and what exceeds its health does not pass on to the
// machine.
void MechController::DamagePart(float d, int part) {
  const bool sidesGone = isLeftDamaged && isRightDamaged;
  // Lowers one part's health, with its panel, damage stages and hit flash.
  const auto hurt = [&](float& health, float full, const engine::Ref<CanvasEnemy>& panel,
                        const engine::Ref<ParticlesDamagedController>& stages, float& flash) {
    // Health may drop below zero here; ApplyDamage sets it back to 0 in the same call.
    health -= d;
    // Share of the part lost so far: a hit of 30 on a full 100 gives 0.3. A part whose full health
    // is 0 counts as wholly lost, which avoids the division.
    const float lost = full > 0 ? 1 - health / full : 1;
    if (CanvasEnemy* p = panel.get()) p->updateDamage(lost);
    if (ParticlesDamagedController* s = stages.get()) s->UpdateDamaged(lost, multiplier_Shake);
    flash = 1;
  };
  switch (part) {
    case kBody:
      DamageBody(d);
      break;
    case kRight:
      if (isRightDamaged)
        DamageBody(d);
      else
        hurt(damage_canonRight, initial_damage_canonRight_, mycanvasEnemyRight,
             right_particlesDamaged, flashRight_);
      break;
    case kLeft:
      if (isLeftDamaged)
        DamageBody(d);
      else
        hurt(damage_canonLeft, initial_damage_canonLeft_, mycanvasEnemyLeft, left_particlesDamaged,
             flashLeft_);
      break;
    case kCentral:
      if (isCentralDamaged)
        DamageBody(d);
      else if (sidesGone)
        hurt(damage_canonCentral, initial_damage_canonCentral_, mycanvasEnemyCentral,
             central_particlesDamaged, flashCentral_);
      break;
    case kCabin:
      // A closed cabin takes damage once both side cannons are gone; an open one passes double to
      // the machine, so a hit of 20 costs it 40. The isDamaged test keeps a dead mech's pilot from
      // reacting to further hits.
      if (!isCabinaDamaged) {
        if (sidesGone)
          hurt(damage_cabina, initial_damage_cabina_, mycanvasCabinaCentral,
               cabina_particlesDamaged, flashCabina_);
      } else if (sidesGone && !isDamaged) {
        if (engine::Animator* a = enemy_insideani_.get()) a->SetTrigger("HitUp");
        damage_global -= 2 * d;
      }
      break;
    case kSensor:
      if (!isSensorDamaged) damage_sensor -= d;
      break;
    default:
      break;
  }
}

void MechController::ApplyDamage(float cantidadDamage, int parteAlcanzada, const Vector3&,
                                 const Vector3&) {
  DamagePart(cantidadDamage, parteAlcanzada);

  // Comes before the part checks because Die zeroes every health: the checks below then flag the
  // parts that still stood and take down their markers in this same call.
  if (damage_global <= 0 && !isDamaged) Die();
  // The flag in the condition makes this run once, at the hit that destroys the cannon.
  if (damage_canonLeft <= 0 && !isLeftDamaged) {
    damage_canonLeft = 0;
    isLeftDamaged = true;
    HideMarker(hasTargetMark, canonLeft_TargettingRef);
  }
  if (damage_canonRight <= 0 && !isRightDamaged) {
    damage_canonRight = 0;
    isRightDamaged = true;
    HideMarker(hasTargetMark, canonRight_TargettingRef);
  }
  if (isRightDamaged) {
    // The side flags are settled just above, so the hit that destroys the second side cannon also
    // brings up the central marker. The health test keeps it from appearing when Die has just
    // zeroed everything.
    if (isLeftDamaged && damage_canonCentral > 0 && !target_canonCentral_created_) {
      target_canonCentral_created_ = true;
      ShowMarker(hasTargetMark, canonCentral_TargettingRef);
    }
    // The cabin is marked after the central cannon has gone. If the cabin is destroyed first,
    // which is possible once the sides are gone, its marker is not created.
    if (isLeftDamaged && isCentralDamaged && !isCabinaDamaged && !target_Cabina_created_) {
      target_Cabina_created_ = true;
      ShowMarker(hasTargetMark, Cabina_TargettingRef);
      // The drone's vision, when it is on the side cannons, shows the cabin too.
      const engine::Renderer* first =
          CanonRight_Renderers.empty() ? nullptr : CanonRight_Renderers.front().get();
      if (const engine::Material* m = first ? first->sharedMaterial() : nullptr;
          m && m->IsKeywordEnabled(kDroneVision))
        for (const auto& ref : Cabina_Renderers)
          if (engine::Renderer* r = ref.get())
            if (engine::Material* own = r->material()) own->EnableKeyword(kDroneVision);
    }
  }
  if (damage_canonCentral <= 0) {
    damage_canonCentral = 0;
    isCentralDamaged = true;
    HideMarker(hasTargetMark, canonCentral_TargettingRef);
  }
  if (damage_sensor <= 0) {
    damage_sensor = 0;
    isSensorDamaged = true;
  }
  // Opens the cabin: from here hits on it reach the machine, and randomRotation ends the attacks.
  if (damage_cabina <= 0) {
    damage_cabina = 0;
    isCabinaDamaged = true;
    randomRotation = true;
    HideMarker(hasTargetMark, Cabina_TargettingRef);
  }
  updateDamageGlobalText();
}

void MechController::Die() {
  // The sensor and central cannon may still be whole when the machine dies, so their healths are
  // cleared too and the total on the main panel falls to zero.
  damage_global = damage_canonLeft = damage_canonRight = damage_canonCentral = damage_cabina =
      damage_sensor = 0;
  // Keeps ApplyDamage from running the death a second time when the wreck is hit again.
  isDamaged = true;
  // Shots still on their way, or at the wreck, foresee no second kill.
  accDamage.IsAlive = false;
  DisableAllShaderKeywords();
  if (anim_) anim_->SetBool("isDeath", true);
  if (IMission* sc = myscenecontroller.get()) sc->AvisoEnemyDead(this, isBoss);
  if (gameObject()->activeInHierarchy()) StartRoutine(DisableMech(2));
  if (engine::Transform* seat = enemy_inside_spawn.get())
    if (auto fx = engine::Resources::Load<engine::Template>(kExplosionTemplate); fx && fx->root())
      engine::Instantiate(fx->root(), seat->position() + Vector3(0, 1, 0),
                          engine::Quaternion::identity());
  BuildPilotRagdoll();
}

void MechController::BuildPilotRagdoll() {
  if (!enemy_insideobj_) return;
  for (size_t i = 0; i < bones_.size(); ++i) {
    engine::Transform* bone = bones_[i].get();
    if (!bone) continue;
    // Each bone found gets a body, including the hips, before the parent test skips the root's
    // joint.
    engine::Rigidbody* rb = BodyOn(bone);
    if (static_cast<int>(i) == kHead) rb->mass = 10;
    const int parent = kJointParent[i];
    if (parent < 0) continue;
    auto* joint = bone->gameObject()->AddComponent<engine::CharacterJoint>();
    if (engine::Transform* up = bones_[static_cast<size_t>(parent)].get())
      joint->connectedBody = BodyOn(up);
  }
  // With the animator off, the pilot's pose is left to the bodies and joints just added.
  if (engine::Animator* a = enemy_insideani_.get()) a->setEnabled(false);
}

void MechController::updateDamageGlobalText() {
  const float total = damage_global + damage_canonLeft + damage_canonRight + damage_canonCentral +
                      damage_cabina + damage_sensor;
  // The main panel stays still until the machine itself can be hurt, and is then redrawn when the
  // total changes. A total of 200 against a starting 500 shows 0.6 lost.
  if (total == actual_damage_global || !(isLeftDamaged && isRightDamaged && isCabinaDamaged))
    return;
  actual_damage_global = total;
  if (CanvasEnemy* panel = mycanvasEnemy.get())
    panel->updateDamage(damage_global_inicial > 0 ? 1 - total / damage_global_inicial : 1);
}

void MechController::DisableAllShaderKeywords() {
  for (const auto* list : {&CanonLeft_Renderers, &CanonRight_Renderers, &Cabina_Renderers})
    for (const auto& ref : *list)
      if (engine::Renderer* r = ref.get()) {
        // Both materials are cleared: ApplyDamage reads the keyword from a shared material but
        // sets it on the renderer's own.
        if (engine::Material* m = r->material()) m->DisableKeyword(kDroneVision);
        if (engine::Material* m = r->sharedMaterial()) m->DisableKeyword(kDroneVision);
      }
}

void MechController::UpdateFlashes(float dt) {
  const auto step = [dt](float health, float& level,
                         const std::vector<engine::Ref<engine::Renderer>>& renderers) {
    // A part without renderers has nothing to glow, so its level is not faded either.
    if (renderers.empty()) return;
    if (health > 0) {
      // Fades by a share of what is left: with dt 0.02 the weight is 0.1, so the level goes 1,
      // 0.9, 0.81.
      level = engine::Mathf::Lerp(level, 0, 5 * dt);
      SetGlow(renderers, level);
    } else {
      // A destroyed part goes dark at once; its stored level is left as it was, and flashLevel
      // goes on returning it.
      SetGlow(renderers, 0);
    }
  };
  step(damage_canonLeft, flashLeft_, CanonLeft_Renderers);
  step(damage_canonRight, flashRight_, CanonRight_Renderers);
  step(damage_canonCentral, flashCentral_, CanonCentral_Renderers);
  step(damage_cabina, flashCabina_, Cabina_Renderers);
}

float MechController::flashLevel(int part) const {
  switch (part) {
    case kLeft:
      return flashLeft_;
    case kRight:
      return flashRight_;
    case kCentral:
      return flashCentral_;
    case kCabin:
      return flashCabina_;
    default:
      return 0;
  }
}

// --- the ledger ---

MechDamageState& MechController::AccumulateDamage(float d, int parteAlcanzada) {
  // Returns the live ledger by reference, so a caller that keeps it sees later bookings and
  // cleanings too.
  MechDamageState& l = accDamage;
  if (!isActivo || !l.IsAlive) return l;
  // Uses the foreseen flags, not the real ones, so a later shot of the same round can reach what
  // earlier shots will have opened up.
  const bool sidesGone = l.isLeftDamaged && l.isRightDamaged;
  const auto body = [&](float v) {
    if (sidesGone && l.isCabinaDamaged) l.AccumulatedDamage += v;
  };
  switch (parteAlcanzada) {
    case kBody:
      body(d);
      break;
    case kRight:
      if (l.isRightDamaged)
        body(d);
      else
        l.RightAccumulated += d;
      break;
    case kLeft:
      if (l.isLeftDamaged)
        body(d);
      else
        l.LeftAccumulated += d;
      break;
    case kCentral:
      // Before both sides are foreseen gone, a tenth is booked: a hit of 30 counts as 3.
      if (l.isCentralDamaged)
        body(d);
      else
        l.CentralAccumulated += sidesGone ? d : 0.1f * d;
      break;
    case kCabin:
      if (l.isCabinaDamaged) {
        if (sidesGone) l.AccumulatedDamage += 2 * d;
      } else if (sidesGone) {
        l.CabinaAccumulated += d;
      } else {
        // With the cabin closed and a side cannon standing, a twentieth is booked against the
        // machine: 100 counts as 5.
        l.AccumulatedDamage += 0.05f * d;
      }
      break;
    case kSensor:
      if (!l.isSensorDamaged) l.SensorAccumulated += d;
      break;
    default:
      break;
  }
  // Flags follow the booking, so they affect the next hit, not this one. With 50 left on the left
  // cannon, two hits of 30 book 60 and flag it; a third goes to the body rule.
  if (damage_sensor - l.SensorAccumulated <= 0) l.isSensorDamaged = true;
  if (damage_canonCentral - l.CentralAccumulated <= 0) l.isCentralDamaged = true;
  if (damage_cabina - l.CabinaAccumulated <= 0) l.isCabinaDamaged = true;
  if (damage_canonRight - l.RightAccumulated <= 0) l.isRightDamaged = true;
  if (damage_canonLeft - l.LeftAccumulated <= 0) l.isLeftDamaged = true;
  if (damage_global - l.AccumulatedDamage <= 0) l.IsAlive = false;
  return l;
}

void MechController::CleanAccumulatedDamage() {
  MechDamageState& l = accDamage;
  // Booked amounts are measured against the remaining health, so they must be cleared once applied
  // or they count twice: 100 health with 40 booked and then applied would read as 20 left, not 60.
  l.AccumulatedDamage = 0;
  l.LeftAccumulated = l.RightAccumulated = l.CentralAccumulated = l.CabinaAccumulated =
      l.SensorAccumulated = 0;
  l.IsAlive = !isDamaged;
  l.isLeftDamaged = isLeftDamaged;
  l.isRightDamaged = isRightDamaged;
  l.isCentralDamaged = isCentralDamaged;
  l.isCabinaDamaged = isCabinaDamaged;
  l.isSensorDamaged = isSensorDamaged;
}

// --- blasts ---

int MechController::ChooseNextPartDamage(const Vector3& hitpoint) const {
  const Vector3 me = transform()->position();
  // A cannon whose transform is missing is measured from the mech's own position.
  const float dl = Vector3::Distance(hitpoint, canonLeft ? canonLeft->position() : me);
  const float dr = Vector3::Distance(hitpoint, canonRight ? canonRight->position() : me);
  const bool leftStands = !isLeftDamaged, rightStands = !isRightDamaged;
  // The nearer side cannon wins if it still stands.
  if (dl < dr && leftStands) return kLeft;
  if (dl > dr && rightStands) return kRight;
  // With both standing, this is reached when the distances are equal, and the blast goes to the
  // body. With the right one gone, the left takes it even from the far side.
  if (leftStands) return isRightDamaged ? kLeft : kBody;
  if (rightStands) return kRight;
  // With both sides gone distance no longer matters: central cannon, then cabin, then the machine.
  if (!isCentralDamaged) return kCentral;
  if (!isCabinaDamaged) return kCabin;
  return kBody;
}
