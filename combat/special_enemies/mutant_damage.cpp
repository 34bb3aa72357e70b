// The mutant's damage: a flinch that puts off its next throw and makes it roar, or, once, its
// death: flashes, a moment of slow motion, the alarm, the death report and the ragdoll.

#include <array>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/mutant_controller.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/timescaling.h"

using engine::Transform;
using engine::Vector3;

namespace {
// The ragdoll's bones in the order of MutantController::Bones and, for each, the bone it hangs
// from (-1 for the hips).
constexpr int kHips = 0, kLeftUpLeg = 1, kRightUpLeg = 2, kSpine2 = 5, kLeftArm = 7, kRightArm = 8;
// Read side by side with Bones(): entry 3 is LeftLeg and holds 1, so it hangs from LeftUpLeg;
// entry 9 is LeftForeArm and holds 7, LeftArm. Reordering one list without the other would join
// the wrong bones. A parent stands before its children here.
constexpr std::array<int, 11> kJointParent = {-1,          kHips,    kHips,    kLeftUpLeg,
                                              kRightUpLeg, kHips,    kSpine2,  kSpine2,
                                              kSpine2,     kLeftArm, kRightArm};

// Reuses the bone's body when it has one. The ragdoll loop reaches a bone both as itself and as
// the parent of others, and must end with one body on it.
engine::Rigidbody* BodyOn(Transform* bone) {
  engine::GameObject* go = bone->gameObject();
  engine::Rigidbody* rb = go->GetComponent<engine::Rigidbody>();
  return rb ? rb : go->AddComponent<engine::Rigidbody>();
}

// Walks the whole hierarchy below the given transform, so child objects that are not ragdoll bones
// change layer too.
void SetLayerDeep(Transform* t, int layer) {
  t->gameObject()->setLayer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}
}  // namespace

// Hips, LeftUpLeg, RightUpLeg, LeftLeg, RightLeg, Spine2, Head, LeftArm, RightArm, LeftForeArm,
// RightForeArm.
std::array<Transform*, 11> MutantController::Bones() const {
  // A bone the template lacks stays in the array as null. Its slot is kept so that the indexes
  // still match kJointParent, and users of the array test each entry.
  return {Hips.get(),     LeftUpLeg.get(),   RightUpLeg.get(),  LeftLeg.get(),
          RightLeg.get(), Spine2.get(),      Head.get(),        LeftArm.get(),
          RightArm.get(), LeftForeArm.get(), RightForeArm.get()};
}

// One hit takes one of three ways: ignored while inactive, a flinch while health is left, or the
// death sequence, which runs once. The damage is subtracted before the choice, so the hit that
// brings health to exactly 0 kills.
void MutantController::ApplyDamage(float damageShoot, float multiplier, Vector3 fuerza,
                                   Transform* objetoToApplyForce, Vector3 punto) {
  (void)multiplier;
  if (!isActivo) return;
  damage_global -= damageShoot;
  engine::AudioSource* source = myaudiosource_.get();
  // Both tests are needed: SetCurrentHealth can lift the health above 0 again after death, and
  // isDead then still keeps the mutant from flinching.
  if (damage_global > 0 && !isDead) {
    if (source && LaunchingAudioClip_) source->PlayOneShot(LaunchingAudioClip_, 0.5f);
    if (engine::Image* bar = damage_slider.get())
      bar->setFillAmount(initial_damage_global > 0 ? damage_global / initial_damage_global : 0);
    // While isHitting is set, a further hit only raises the second animator flag; the scheduled
    // throw and roar stay as they are.
    if (isHitting) {
      if (anim_) anim_->SetBool("isHitting2", true);
    } else {
      if (anim_) anim_->SetBool("isHitting", true);
      // The pending throw is dropped before the new one is booked, so the throw comes 3.2 seconds
      // after this hit and does not add to an earlier one.
      CancelInvoke("LaunchObject");
      Invoke("LaunchObject", 3.2f);
      if (!isRoaring) Invoke("StartRoaring", 0.5f);
    }
    Targetspeed = 0;
    isWalking = false;
    isPlayerDetected = true;
    return;
  }
  // Hits on the fallen mutant still get here, since its health is 0 or below or isDead is set.
  // Returning now keeps the death from being reported twice and the joints from being added again.
  if (isRigidbodyActivated_) return;

  if (source && DiedAudioClip_) source->PlayOneShot(DiedAudioClip_, 0.5f);
  isDead = true;
  if (source && source->isPlaying()) source->Stop();
  IMission* sc = myscenecontroller.get();
  if (sc)
    if (Nadir_LookupFilter* screen = sc->mymegafilter()) {
      screen->FogonazoBloom(0.5f, 1.5f);
      screen->Fogonazo(0.35f, 0.15f);
    }
  if (ObjetoPadre) transform()->SetParent(nullptr, true);
  const PlayerControl* player = myplayercontrol.get();
  // The slow motion is left out when the player has lanzarbalafinal set; with no player at all it
  // still runs.
  if (!(player && player->lanzarbalafinal) && sc)
    if (TIMESCALING* scaler = sc->mytimescaling()) scaler->ChangeTimeOn(0.2f, 0.1f, 0.3f);
  if (sc) {
    sc->AvisarOtherEnemiesPlayerDetected(transform()->position());
    sc->AvisoEnemyDead(this, isBoss);
  }
  if (engine::CanvasGroup* panel = canvasgroup.get()) panel->alpha = 0;

  isRigidbodyActivated_ = true;
  const std::array<Transform*, 11> bones = Bones();
  // A missing bone is skipped. A bone whose parent is missing gets a body but no joint, so it
  // falls on its own.
  for (size_t i = 0; i < bones.size(); ++i) {
    Transform* bone = bones[i];
    if (!bone) continue;
    BodyOn(bone);
    const int parent = kJointParent[i];
    if (parent < 0) continue;
    if (Transform* up = bones[static_cast<size_t>(parent)]) {
      auto* joint = bone->gameObject()->AddComponent<engine::CharacterJoint>();
      joint->connectedBody = BodyOn(up);
    }
  }
  // Has to follow the loop above, which gives the bones their bodies; an object without a body
  // takes no push. A force of length 2 becomes an impulse of 2 * 35 = 70 at the hit point.
  if (objetoToApplyForce)
    if (auto* rb = objetoToApplyForce->gameObject()->GetComponent<engine::Rigidbody>())
      rb->AddForceAtPosition(fuerza * kRagdollPush, punto, engine::ForceMode::Impulse);
  if (ObjetoPadre)
    if (Transform* hips = Hips.get()) {
      const float k = static_cast<float>(engine::Random::Range(0, 2));
      BodyOn(hips)->AddForceAtPosition(transform()->right() * (10 * k - 10), punto,
                                       engine::ForceMode::Impulse);
    }
  // A running animator would keep writing its pose over the bones that physics now moves.
  if (anim_) anim_->setEnabled(false);
  SetLayerDeep(transform(), kDeadLayer);
  Invoke("desactivaBody", 19);
}

void MutantController::desactivaBody() {
  // Looks bodies up without BodyOn, so a bone that has none is passed over instead of gaining one.
  for (Transform* bone : Bones())
    if (bone)
      if (auto* rb = bone->gameObject()->GetComponent<engine::Rigidbody>()) {
        rb->Sleep();
        rb->isKinematic = true;
      }
}

DamageState& MutantController::AccumulateDamage(float damage) {
  // An inactive mutant hands back its ledger unchanged. The current health goes in with the damage
  // because the ledger judges the booked sum against it.
  if (isActivo) accDamage.Book(damage, damage_global);
  return accDamage;
}

void MutantController::CleanAccumulatedDamage() {
  accDamage.Clear(!isDead && damage_global > 0);
}
