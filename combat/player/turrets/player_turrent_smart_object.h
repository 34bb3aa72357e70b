#pragma once
// A turret station: a PLAYER-owned smart object on a player cover point. While the player holds
// the cover it is the player's weapon control, so the fire button and the per-frame step drive
// the turret's gun instead of the rifle. Holding fire heats the gun: after OverheatTime seconds
// of fire it blocks for OverheatWait seconds and then cools over CooldownTime; released early,
// the heat drains at the rate that empties a full gun in CooldownTime. Heat and its timers count
// frame time x the slow-motion compensation, so they keep their real length in slow motion; the
// gun's fire interval (its cadency) is measured on real time.
//
// Leaving restores the player's own weapon and control whatever the heat; the heat stays for a
// later visit. A turret destroyed under the player makes the station unavailable for good and,
// with KillOnDestroy, kills the player.

#include "combat/player/weapon/iweapon_control.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "missions/runtime/scripting/smart_object.h"

namespace engine {
class Transform;
}
class CameraSmartObject;
class PlayerControl;
class PlayerWeapon;
class TorretaController;
class TurretHUD;

class PlayerTurrentSmartObject : public SmartObject, public IWeaponControl {
 public:
  // The heat bar's floor while the gun is manned.
  static constexpr float kBarFloor = 0.05f;
  // Shots leave from this far ahead of the camera.
  static constexpr float kCameraAhead = 5;
  // The support aims at this far along the camera's view, blending by this much per frame.
  static constexpr float kAimDistance = 50;
  static constexpr float kAimBlend = 0.7f;

  engine::Ref<TorretaController> turret;     // level
  float OverheatTime = 5;                    // level
  float OverheatWait = 3;                    // level
  float CooldownTime = 3;                    // level
  bool KillOnDestroy = false;                // level
  engine::Ref<TurretHUD> hud;                // level; else the turret canvas's own
  engine::Ref<CameraSmartObject> TurretCam;  // level, optional

  engine::Ref<PlayerControl> player;
  PlayerWeapon* _previousWeapon = nullptr;
  bool overheat = false;
  float time_last_fire = 0;  // real time of the last shot
  float time_firing = 0;     // heat, in seconds of fire
  bool firing = false;
  bool readyToFire = false;
  engine::Ref<engine::Transform> playerTransform;

  void Start() override;

  // --- smart object ---
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  // --- weapon control ---
  void UpdateWeaponControl() override;
  WeaponShootResult ActionShoot() override;
  void ActionReload() override {}
  void ActionSecondary() override {}
  void ClearState() override {}
  bool ShootCommandAvailable() override { return true; }
  void EnableShootCommand(bool) override {}
  void EnableAlternateCommand(bool) override {}
  void SendShootCommand() override;
  void SendStopShootCommand() override;
  void SendAlternateCommand() override {}
  bool CanShoot() override { return !overheat; }
  bool IsReadyToShoot() override;
  bool NeedReloading() override { return false; }
  bool SecondaryActionAvailable() override { return false; }

  static void describe(engine::TypeBuilder<PlayerTurrentSmartObject>& t);

 private:
  // Frame time that keeps its real length in slow motion.
  static float StepTime();
  void UpdateBar(float percentage);
  // The player stops firing: no burst, no dispersion, no crosshair.
  void StopPlayerFiring();
  engine::Routine<> Cooldown();
};
