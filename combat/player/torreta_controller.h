#pragma once
// A mounted minigun of the level. Two kinds of gunner use it: an enemy soldier whose cover names
// the turret (it spins the barrels up, turns the support and fires bullet lines), and the player
// through a turret station (PlayerTurrentSmartObject), which drives it as its weapon control.
//
// Every frame an active turret blends its barrel spin towards the target (0 or 1) by 3 x frame
// time and turns each barrel by 40 x spin degrees; it fires only at RPMToFire (0.95) of full spin
// or more, when the gun body also shakes. With two barrels the shot counter's parity picks the
// flash the next shot leaves from. Destroyed, the support sags and the gun never fires again.
// Out of use (before its enemy gunner's first shot switches it on) the barrel speed still follows
// its target, but the barrels do not turn and the gun does not shake.

#include <memory>

#include "combat/player/weapon/player_weapon.h"
#include "core/cards/data_weapon.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace engine
class EnemyController;
class SmartObject;

class TorretaController : public engine::Behaviour {
 public:
  // Default barrel spin needed to fire.
  static constexpr float kRPMToFire = 0.95f;
  static constexpr const char* kBulletLine = "Prefabs/bulletline_torreta";
  static constexpr const char* kFireClip =
      "CentinelasPrefabs/AudioClips/Torreta/sfx_rt_gp_tower_burst_loop";
  static constexpr const char* kSpinUpClip =
      "CentinelasPrefabs/AudioClips/Torreta/sfx_bwk_torreta_enginestart";

  // --- level ---
  ::WeaponParameters weaponParameters;            // the gun's weapon, built at start
  bool isActivo = false;                          // in use
  bool isEmpty = true;                            // no enemy gunner holds it
  bool isDamaged = false;                         // destroyed
  engine::Ref<engine::Transform> soporte;         // turns towards the aim
  engine::Ref<engine::Transform> soporteMinigun;  // the gun body that shakes while firing
  engine::Ref<engine::Transform> canon, canon2;   // the spinning barrels (the second optional)
  engine::Ref<engine::Transform> posenemypos;     // the enemy gunner's seat
  engine::Ref<engine::Transform> muzzleflash, muzzleflash2;
  engine::Ref<engine::GameObject> humoDestroyed;              // shown once destroyed
  engine::Ref<engine::ParticleSystem> humoCanon, humoCanon2;  // barrel smoke after heavy fire
  engine::Ref<engine::Transform> AnchorPosition;  // where the player stands at the station
  engine::Ref<engine::GameObject> CanvasTorreta;  // the HUD canvas, carrying a TurretHUD
  float RPMToFire = kRPMToFire;

  // --- state ---
  engine::Ref<EnemyController> myenemyasociado;                             // its enemy gunner
  engine::Ref<engine::Renderer> muzzleflashrenderer, muzzleflashrenderer2;  // found at start
  engine::Ref<engine::AudioSource> myaudioSource;
  std::shared_ptr<engine::AudioClip> torretaFireClip, torretaVueltas;
  engine::Vector3 muzzlepos{0, 0, 0};  // where the next shot leaves
  engine::Vector3 initiallocalpossoporteMinigun{0, 0, 0};
  bool isRotatingCanon = false;
  float actualSpeedRotating = 0;  // barrel spin, 0 to 1
  float targetSpeedRotating = 0;  // 0 or 1
  bool sobrecalentamiento = false;
  int counterbalas = 0;  // shots since the last spin-up; its parity picks the barrel
  PlayerWeapon Weapon;   // the gun's weapon model: WeaponParams().Damage() is one hit's damage

  const engine::Vector3& Muzzlepos() const { return muzzlepos; }
  bool Overheat() const { return sobrecalentamiento; }
  void setOverheat(bool value) { sobrecalentamiento = value; }
  SmartObject* CurrentSmartObject() const;
  void setCurrentSmartObject(SmartObject* so);

  void Start() override;
  void Update() override;

  // In use: it can be destroyed now, and its HUD shows.
  void ActivarTorreta();
  // Out of use: no longer destructible, HUD hidden.
  void DisableTurret();
  // Barrels spin up towards full speed (the shot counter restarts), or down towards rest.
  void startRotating();
  void endrotating();
  // The barrels spin fast enough to fire.
  bool CanShoot() const { return actualSpeedRotating >= RPMToFire; }
  // An enemy gunner holds it, or the station using it has an owner.
  bool HasOwner() const;
  // The station's shot: at firing spin, flashes and the firing loop; below it, the spin-up sound.
  void Shoot();
  // The enemy gunner's shot: as Shoot, and at firing spin a turret bullet line flies from the
  // muzzle towards the point (and the barrels will smoke when they next stop).
  void ShootAndSpawnBulletLine(const engine::Vector3& puntofinal);
  void endflash();
  // Called by name by the turret's destructible: damaged for good, the gunner lets go (or the
  // station is left), the barrels stop and the mission counts one more destroyed turret.
  void torretaDestruida();

  static void describe(engine::TypeBuilder<TorretaController>& t);

 private:
  void UpdateMuzzlePos();
  // The barrel speed blended one frame towards its target.
  float Spin(float dt) const;
  void ShowHud(bool visible);
  // The shared part of both shots; true when the barrels were fast enough to fire.
  bool PlayShot();
  engine::Ref<SmartObject> currentSmartObject_;
};
