#pragma once
// The visual of one shot: placed at the muzzle looking along the shot and activated. The weapon
// sets its links before each shot.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace engine {
class Transform;
}
class GameObjectPool;
class ProjectileParams;
class WeaponParams;

class Projectile : public engine::Behaviour {
 public:
  bool IgnoreTimeScale = false;
  engine::Ref<GameObjectPool> Pool;  // the pool it goes back to, may be empty
  engine::Ref<engine::Transform> WeaponShellsSpawn;
  engine::Ref<engine::Transform> WeaponMuzzle;

  // Places the visual at muzzlePosition looking along direction and activates it, flying from
  // _from towards target.
  void Shoot(const engine::Vector3& _from, const engine::Vector3& direction,
             const engine::Vector3& muzzlePosition, const engine::Vector3& lastmuzzlePosition,
             const engine::RaycastHit& target, const WeaponParams& wparams,
             const ProjectileParams& pparams);

  // The last shot's values.
  const engine::Vector3& From() const { return from_; }
  const engine::RaycastHit& Target() const { return target_; }
  float Cadency() const { return cadency_; }

  static void describe(engine::TypeBuilder<Projectile>& t);

 private:
  engine::Vector3 from_{0, 0, 0};
  engine::RaycastHit target_;
  float cadency_ = 0;
};
