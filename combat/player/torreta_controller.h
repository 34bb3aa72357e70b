#pragma once
// A mounted turret of the level: the gun an enemy soldier mans at its cover. What the soldiers
// use of it: whether it is free and intact, its gunner, the support the gunner turns and the seat
// it stands on, the barrel spin (0 to 1) and the weapon whose damage a turret hit does.
//
// The barrels spin up towards 1 after startRotating and down towards 0 after endrotating,
// blending by 3 x frame time every frame; the gun fires only at 0.95 of full spin or more. The
// player's turret station, its heat, sounds, flashes and smoke come with the turrets' own work.

#include "combat/player/weapon/player_weapon.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}
class EnemyController;

class TorretaController : public engine::Behaviour {
 public:
  // Barrel spin needed to fire.
  static constexpr float kRPMToFire = 0.95f;
  static constexpr const char* kBulletLine = "Prefabs/bulletline_torreta";

  bool isEmpty = true;                           // no gunner holds it
  bool isDamaged = false;                        // destroyed
  engine::Ref<EnemyController> myenemyasociado;  // its enemy gunner
  engine::Ref<engine::Transform> soporte;        // level: the part the gunner turns
  engine::Ref<engine::Transform> posenemypos;    // level: the gunner's seat
  float actualSpeedRotating = 0;                 // barrel spin, 0 to 1
  PlayerWeapon Weapon;  // its weapon: WeaponParams().Damage() is the damage of one turret hit

  void Update() override;

  // Switches the turret on: its destructible can now be destroyed.
  void ActivarTorreta();
  // Barrels spin up towards full speed, or down towards rest.
  void startRotating();
  void endrotating();
  // One shot of the gunner: at 0.95 of full spin or more, a turret bullet line flies from the
  // support towards the point; slower barrels do not fire.
  void ShootAndSpawnBulletLine(const engine::Vector3& puntofinal);
  // Destroyed: damaged for good, its gunner lets go, the barrels stop.
  void torretaDestruida();

  static void describe(engine::TypeBuilder<TorretaController>& t);

 private:
  float targetSpeedRotating_ = 0;
};
