#pragma once
// The weapon model a soldier holds: where its bullets leave and its muzzle flash.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class EnemyWeapon : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> SpawnBulletTransform;  // may be empty
  engine::Ref<engine::GameObject> MuzzleFlash;          // may be empty

  static void describe(engine::TypeBuilder<EnemyWeapon>& t);
};
