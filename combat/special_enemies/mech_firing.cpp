// The mech's attack: the body turned to its target, the cannons aimed (worn ones spread wider,
// destroyed ones droop), bursts of 2 s every 4 s with the side cannons taking turns every 0.05 s,
// or the central cannon every 0.1 s once both side cannons are gone.

#include "combat/player/player_control.h"
#include "combat/special_enemies/mech_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// With a target, AttackStep turns the body and cannons a little towards it, opens a new burst
// window when one is due and calls Firing, which makes at most one shot per call. Firing keeps to
// the window's times, picks the cannon and passes its wear to FireCannon, where wear drives
// misfires, scatter and, for the left cannon, the chance to hit. A shot switches on its flash and
// the sound flag; delayed calls to hideFiring and stopFiringforSound switch them off.
constexpr float kRatioFiring = 0.05f;  // seconds between two side shots

// Turns t's world rotation towards looking at point, with weight w.
void AimAt(Transform* t, const Vector3& point, float w) {
  if (!t) return;
  const Vector3 d = point - t->position();
  // A point at the cannon's own position gives no direction to look in, so the rotation is kept.
  if (d.sqrMagnitude() <= 0) return;
  t->setRotation(Quaternion::Lerp(t->rotation(), Quaternion::LookRotation(d), w));
}

// 75 left of 100 gives 0.25; a full health of 0 counts as worn out.
float Wear(float health, float full) {
  return full > 0 ? 1 - health / full : 1;
}
}  // namespace

void MechController::AttackStep(float dt) {
  if (engine::Animator* pilotAnim = enemy_insideani_.get()) pilotAnim->SetFloat("idleID", 0.5f);
  isSearching = false;
  Targetspeed = 0;
  CancelInvoke("EndSearching");
  const Transform* target = objetivoPlayer.get();
  if (!target) return;  // nothing to fight yet
  const Vector3 me = tr_->position();
  const Vector3 targetPos = target->position();
  const float w = 2.5f * dt;
  if (Transform* b = body.get())
    if (const Vector3 d = Vector3(targetPos.x, me.y, targetPos.z) - me; d.sqrMagnitude() > 0)
      b->setRotation(Quaternion::Lerp(b->rotation(), Quaternion::LookRotation(d), w));

  // The height is drawn anew at each step, so the cannons waver even when unworn.
  const Vector3 aim = targetPos + Vector3(0, engine::Random::Range(0.2f, 1.5f), 0);
  const Vector3 ahead = me + tr_->forward() * 0.5f - tr_->up() * 2.0f;
  const Vector3 droopLeft = ahead - tr_->right() * 2.0f;
  const Vector3 droopRight = ahead + tr_->right() * 2.0f;
  const auto point = [&](float health, float full, float spread, const Vector3& droop) {
    // A destroyed cannon aims at a point low and close to the mech. Otherwise wear widens the
    // scatter: at half health the left cannon strays up to 3 units, the others up to 5.
    if (health <= 0) return droop;
    return aim + engine::Random::insideUnitSphere() * Wear(health, full) * spread;
  };
  AimAt(canonLeft.get(), point(damage_canonLeft, initial_damage_canonLeft_, 6, droopLeft), w);
  AimAt(canonRight.get(), point(damage_canonRight, initial_damage_canonRight_, 10, droopRight), w);
  AimAt(canonCentral.get(),
        point(damage_canonCentral, initial_damage_canonCentral_, 10, droopRight), w);

  const float now = engine::Time::time();
  // A window opened at second 10 allows shots after 11, ends at 13 and lets the next one open at
  // 14. The isFiring test makes sure the old burst has been closed first.
  if (!isFiring && now >= timeNextRafaga_) {
    timeNextFire_ = now + 1;
    timeEndRafaga_ = now + 3;
    timeNextRafaga_ = now + 4;
  }
  Firing();
}

void MechController::Firing() {
  if (damage_canonLeft <= 0 && damage_canonRight <= 0 && damage_canonCentral <= 0) {
    isFiring = false;
    return;
  }
  const IMission* sc = myscenecontroller.get();
  if ((sc && sc->isPaused()) || isDamaged) return;
  if (!isActivoToShooting) {
    // Replaces the waiting retry, so repeated calls leave one pending instead of piling up.
    CancelInvoke("Firing");
    Invoke("Firing", 1);
    return;
  }
  isFiring = true;
  const float now = engine::Time::time();
  // Also reached on each call between two bursts: isFiring, set just above, is cleared again so
  // that AttackStep can open the next window.
  if (now >= timeEndRafaga_) {
    isFiring = false;
    for (const auto* smoke :
         {&humo_canonLeft1, &humo_canonLeft2, &humo_canonRight1, &humo_canonRight2})
      StartIfStopped(*smoke);
    return;
  }
  if (now <= timeNextFire_) return;

  initialBodyPosition_offset_ = engine::Random::insideUnitSphere() * 0.05f;
  int k = 1;
  // The left cannon fires on its turn, or every time once the right is gone; the central one is
  // reached when both are gone. A misfire still uses up the turn and the delay, as FireCannon's
  // result is not read here.
  if (damage_canonLeft > 0 && (damage_canonRight <= 0 || indiceSideFire_ == 0)) {
    FireCannon(kLeft, Wear(damage_canonLeft, initial_damage_canonLeft_));
    indiceSideFire_ = 1;
  } else if (damage_canonRight > 0) {
    FireCannon(kRight, Wear(damage_canonRight, initial_damage_canonRight_));
    indiceSideFire_ = 0;
  } else {
    FireCannon(kCentral, Wear(damage_canonCentral, initial_damage_canonCentral_));
    k = 2;
  }
  // Shorter than the 0.05 s between side shots, so a flash is gone before the next one.
  Invoke("hideFiring", 0.04f);
  // Restarting the timer at each attempt keeps the sound flag up through a burst instead of
  // letting it flicker.
  CancelInvoke("stopFiringforSound");
  Invoke("stopFiringforSound", 0.1f);
  timeNextFire_ = now + static_cast<float>(k) * kRatioFiring;
}

bool MechController::FireCannon(int part, float wear) {
  const bool central = part == kCentral;
  const bool left = part == kLeft;
  // No misfires up to a wear of 0.25; near full wear the draw runs from 0 to 2 and about 37% fail.
  // The central cannon is exempt.
  if (!central && engine::Random::Range(0.0f, wear + 1) > 1.25f) return false;  // misfire

  engine::GameObject* flash = nullptr;
  if (central) {
    flash = spawnFire_canonCentral.get();
  } else {
    if (left)
      canonLeftlocalPosition_offset_ = Vector3(-0.01f, -0.01f, -0.75f);
    else
      canonRightlocalPosition_offset_ = Vector3(0.01f, -0.01f, -0.75f);
    const bool second = engine::Random::Range(0, 2) == 1;
    const auto& fire1 = left ? spawnFire_canonLeft1 : spawnFire_canonRight1;
    const auto& fire2 = left ? spawnFire_canonLeft2 : spawnFire_canonRight2;
    const auto& smoke1 = left ? humo_canonLeft1 : humo_canonRight1;
    const auto& smoke2 = left ? humo_canonLeft2 : humo_canonRight2;
    flash = (second ? fire2 : fire1).get();
    StopIfPlaying(second ? smoke2 : smoke1);
    StartIfStopped(second ? smoke1 : smoke2);
    // Each shot knocks the body a little to the firing side's own direction; AttackStep's turning
    // pulls it back.
    if (Transform* b = body.get())
      b->setLocalRotation(b->localRotation() * Quaternion::Euler(0, left ? -1.0f : 1.0f, 0.5f));
  }
  if (flash) flash->SetActive(true);

  const Transform* target = objetivoPlayer.get();
  const Vector3 targetPos = target ? target->position() : tr_->position() + tr_->forward() * 10.0f;
  // Without a flash object the shot starts at the mech's own position.
  const Vector3 muzzle = flash ? flash->transform()->position() : tr_->position();
  // Scatter radius is 0.5 for a new cannon and 1.55 for a fully worn one. It places the visible
  // line; whether the player is hit is drawn separately below.
  const Vector3 shot = targetPos + engine::Random::insideUnitSphere() * 0.5f * (wear * 2.1f + 1);
  if (const engine::Template* line = bulletLine_.get(); line && line->root()) {
    const Vector3 d = shot - muzzle;
    engine::Instantiate(
        line->root(), muzzle,
        d.sqrMagnitude() > 0 ? Quaternion::LookRotation(d) : Quaternion::identity());
  }
  isFiringforSound = true;

  if (engine::Random::Range(0.0f, 1.0f) <= HitChance(part, probabilidad_damageToPlayer, wear))
    if (PlayerControl* player = myplayercontroller.get()) {
      const Vector3 from = muzzle - targetPos;
      player->ApplyDamage(damageToApply, from, shot, from, gameObject(),
                          PlayerControl::origenDamage::mech, gameObject());
    }
  return true;
}

float MechController::HitChance(int part, float probability, float wear) {
  // With a probability of 0.6, a left cannon at half wear hits with 0.475.
  return part == kLeft ? probability - 0.25f * wear : 0.5f;
}

void MechController::hideFiring() {
  for (const auto* flash : {&spawnFire_canonLeft1, &spawnFire_canonLeft2, &spawnFire_canonRight1,
                            &spawnFire_canonRight2, &spawnFire_canonCentral})
    if (engine::GameObject* g = flash->get()) g->SetActive(false);
}

void MechController::stopFiringforSound() {
  isFiringforSound = false;
}
