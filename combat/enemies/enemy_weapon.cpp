/*
 * Registers the weapon model's two references with the type registry, under the same names as the
 * fields.
 */
#include "combat/enemies/enemy_weapon.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void EnemyWeapon::describe(engine::TypeBuilder<EnemyWeapon>& t) {
  t.field("SpawnBulletTransform", &EnemyWeapon::SpawnBulletTransform)
      .field("MuzzleFlash", &EnemyWeapon::MuzzleFlash);
}
ENGINE_TYPE(EnemyWeapon);
