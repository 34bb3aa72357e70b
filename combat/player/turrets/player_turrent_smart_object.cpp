/*
 * Lends a turret gun to the player: Arrive stores the player's weapon and installs this object as
 * its weapon control, and Leave undoes that. In between, UpdateWeaponControl is the per-frame step
 * that turns the gun, holds the player at the anchor and moves the heat. ActionShoot sets the
 * firing flag that step reads, so barrels that spin without a shot add no heat. Once overheat is
 * set, the Cooldown routine alone empties the heat and clears the flag.
 */
#include "combat/player/turrets/player_turrent_smart_object.h"

#include <algorithm>

#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/mirilla_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/torreta_controller.h"
#include "combat/player/turrets/turret_hud.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scripting/camera_smart_object.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"

// With a slowed frame time of 0.004 s and a compensation of 4, a step counts 0.016 s. Without a
// TIMESCALING instance the factor is 1.
float PlayerTurrentSmartObject::StepTime() {
  const float inv = TIMESCALING::_instance ? TIMESCALING::_instance->InvFactorSlowMotion : 1;
  return engine::Time::deltaTime() * inv;
}

void PlayerTurrentSmartObject::Start() {
  TorretaController* gun = turret.get();
  if (!hud && gun && gun->CanvasTorreta) hud = gun->CanvasTorreta->GetComponent<TurretHUD>();
}

void PlayerTurrentSmartObject::UpdateBar(float percentage) {
  if (TurretHUD* h = hud.get()) h->UpdateBar(percentage);
}

void PlayerTurrentSmartObject::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  PlayerControl* p = newOwner ? newOwner->GetComponent<PlayerControl>() : nullptr;
  TorretaController* gun = turret.get();
  // Without a player or a gun nothing is swapped, so the departure has nothing to give back.
  if (!p || !gun) return;
  player = p;
  if (engine::Animator* a = p->anim.get()) a->SetBool("isTorreta", true);
  // Saved before the swap: after ChangeWeapon the current weapon is the gun's, and Leave would
  // hand that one back.
  _previousWeapon = p->CurrentWeapon;
  p->ChangeWeapon(&gun->Weapon);
  p->ChangeWeaponControl(this);
  if (engine::GameObject* rifle = p->weapon_object_primaria.get()) rifle->SetActive(false);
  if (AimIK* aim = p->aimIK.get()) aim->SetSolverEnabled(false);
  if (GameControlsUI* controls = p->ControlsUI.get()) controls->EnableAimBtn(false);
  playerTransform = p->transform();
  gun->setCurrentSmartObject(this);
  gun->ActivarTorreta();
  UpdateBar(kBarFloor);
  if (TurretHUD* h = hud.get()) h->Show();
}

void PlayerTurrentSmartObject::Leave() {
  PlayerControl* p = player.get();
  TorretaController* gun = turret.get();
  if (gun && gun->isDamaged) {
    setIsAvailable(false);
    // Damage equal to the remaining life brings it to zero, 500 from 500 for instance. The weapon
    // and control are still restored below, for a dead player too.
    if (KillOnDestroy && p)
      p->ApplyDirectDamage(p->actual_life, engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0),
                           PlayerControl::origenDamage::enemigo);
    if (CameraSmartObject* cam = TurretCam.get()) {
      cam->Leave();
      cam->setIsAvailable(false);
    }
  } else if (gun) {
    gun->DisableTurret();
  }
  if (p) {
    if (engine::Animator* a = p->anim.get()) a->SetBool("isTorreta", false);
    p->ChangeWeaponControl(p);
    p->ChangeWeapon(_previousWeapon);
    if (engine::GameObject* rifle = p->weapon_object_primaria.get()) rifle->SetActive(true);
    if (AimIK* aim = p->aimIK.get()) aim->SetSolverEnabled(true);
  }
  player = nullptr;
  playerTransform = nullptr;
  owner = nullptr;
  if (TurretHUD* h = hud.get()) h->Hide();
}

void PlayerTurrentSmartObject::StopPlayerFiring() {
  PlayerControl* p = player.get();
  if (!p) return;
  p->isfiring = false;
  if (PlayerWeapon* w = p->CurrentWeapon) w->StopBurst();
  if (MirillaController* crosshair = p->AimUI.get()) crosshair->DesactivarMirilla();
}

void PlayerTurrentSmartObject::UpdateWeaponControl() {
  PlayerControl* p = player.get();
  TorretaController* gun = turret.get();
  if (!p || !gun) return;
  engine::Transform* body = playerTransform.get();
  engine::Transform* anchor = gun->AnchorPosition.get();
  const auto pin = [&] {
    if (!body || !anchor) return;
    body->setRotation(anchor->rotation());
    body->setPosition(anchor->position());
  };
  if (p->isPlayingIntro) {
    pin();
    return;
  }
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  engine::Transform* cam = rig ? rig->CamaraPlayerLocal.get() : nullptr;
  if (engine::Transform* support = gun->soporte.get(); support && cam) {
    // The point lies behind the camera, against its forward. With the camera at the origin looking
    // along +z it is (0, 0, -50), so the support's own forward axis ends up pointing roughly
    // opposite to the view.
    const engine::Vector3 aim = cam->position() - cam->forward() * kAimDistance;
    const engine::Vector3 d = (aim - support->position()).normalized();
    // The blend does not depend on frame time: about 30% of the turn is left after one call and 9%
    // after two.
    support->setRotation(engine::Quaternion::Lerp(
        support->rotation(), engine::Quaternion::LookRotation(d, engine::Vector3::up()),
        kAimBlend));
  }
  // Pinned after the support has turned, so an anchor hanging from it is read in this frame's
  // pose.
  pin();
  const float dt = StepTime();
  if (firing) {
    if (engine::Animator* a = p->anim.get()) a->SetBool("isTorreta", true);
    time_firing += dt;
    // With an OverheatTime of 5 the floor of 0.05 holds for the first 0.25 s of heat; the drain
    // below has no floor and runs down to 0.
    UpdateBar(std::max(kBarFloor, engine::Mathf::Clamp01(time_firing / OverheatTime)));
    if (time_firing > OverheatTime) {
      overheat = true;
      // Clearing firing keeps this branch from running again next frame and starting a second
      // Cooldown.
      firing = false;
      gun->setOverheat(true);
      StopPlayerFiring();
      gun->endrotating();
      if (TurretHUD* h = hud.get()) h->PlayOverheatAnimText(OverheatWait);
      StartRoutine(&PlayerTurrentSmartObject::Cooldown);
    }
  } else if (time_firing > 0 && !overheat) {
    // With 5 s to overheat and 3 s to cool, each second removes 5/3 s of heat, so 2.5 s of heat is
    // gone in 1.5 s. The last step may end just below zero; the clamp hides that on the bar.
    time_firing -= dt * (OverheatTime / CooldownTime);
    UpdateBar(engine::Mathf::Clamp01(time_firing / OverheatTime));
  }
}

// Waits, then cools, one step per frame. Each step is subtracted after the resume, so it uses the
// new frame's time. A CooldownTime of zero skips the second loop and its division.
engine::Routine<> PlayerTurrentSmartObject::Cooldown() {
  float wait = OverheatWait;
  while (wait > 0) {
    co_await engine::NextFrame{};
    wait -= StepTime();
  }
  float remaining = CooldownTime;
  while (remaining > 0) {
    co_await engine::NextFrame{};
    remaining -= StepTime();
    UpdateBar(engine::Mathf::Clamp01(remaining / CooldownTime));
  }
  // No frame passes between clearing overheat and zeroing the heat; otherwise UpdateWeaponControl
  // would see a free gun with full heat and start its own drain.
  overheat = false;
  if (TorretaController* gun = turret.get()) gun->setOverheat(false);
  time_firing = 0;
}

WeaponShootResult PlayerTurrentSmartObject::ActionShoot() {
  // Set ahead of the null checks, so a call that returns an empty result still marks firing and
  // restarts the fire interval.
  firing = true;
  time_last_fire = engine::Time::realtimeSinceStartup();
  WeaponShootResult result;
  PlayerControl* p = player.get();
  TorretaController* gun = turret.get();
  PlayerWeapon* weapon = p ? p->CurrentWeapon : nullptr;
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  engine::Transform* cam = rig ? rig->CamaraPlayerLocal.get() : nullptr;
  if (!p || !gun || !weapon) return result;
  // Without the camera rig the shot follows the player's own view, as its rifle's does.
  engine::Transform* view = cam ? cam : p->transform();
  const engine::Vector3 origin = view->position() + view->forward() * kCameraAhead;
  const engine::Vector3 direction = weapon->ApplyDispersion(view->forward());
  result = weapon->CalculateLineOfFire(origin, direction);
  const engine::RaycastHit target =
      result.AllHits.empty() ? engine::RaycastHit{} : result.AllHits.front();
  // The line of fire starts at the camera, while the muzzle position is passed for the projectile.
  // It is read before gun->Shoot(), because counting a shot switches a two-barrel gun to its other
  // muzzle.
  gun->Weapon.SpawnProjectile(origin, direction, gun->Muzzlepos(), gun->Muzzlepos(), target,
                              nullptr);
  p->ApplyHits(result, 0);
  gun->Shoot();
  weapon->AddShootToBurst();
  p->isfiring = true;
  if (MirillaController* crosshair = p->AimUI.get()) crosshair->ActivarMirilla();
  return result;
}

void PlayerTurrentSmartObject::SendShootCommand() {
  readyToFire = true;
  // While the gun is blocked the request is remembered in readyToFire, but the barrels are not
  // spun up.
  if (!overheat)
    if (TorretaController* gun = turret.get()) gun->startRotating();
}

void PlayerTurrentSmartObject::SendStopShootCommand() {
  if (TorretaController* gun = turret.get()) gun->endrotating();
  firing = false;
  readyToFire = false;
  StopPlayerFiring();
}

bool PlayerTurrentSmartObject::IsReadyToShoot() {
  TorretaController* gun = turret.get();
  if (!readyToFire || !gun) return false;
  const float since = engine::Time::realtimeSinceStartup() - time_last_fire;
  // The interval runs from the last shot's actual time, so it stretches to whole frames: a cadency
  // of 0.1 s at 0.04 s per frame gives a shot every 0.12 s.
  return since >= gun->Weapon.WeaponParams().Cadency() && gun->CanShoot();
}

void PlayerTurrentSmartObject::describe(engine::TypeBuilder<PlayerTurrentSmartObject>& t) {
  using T = PlayerTurrentSmartObject;
  t.base<SmartObject>()
      .field("turret", &T::turret)
      .field("OverheatTime", &T::OverheatTime)
      .field("OverheatWait", &T::OverheatWait)
      .field("CooldownTime", &T::CooldownTime)
      .field("KillOnDestroy", &T::KillOnDestroy)
      .field("hud", &T::hud)
      .field("TurretCam", &T::TurretCam);
}
ENGINE_TYPE(PlayerTurrentSmartObject);
