#include "combat/enemies/enemy_controller.h"

#include "engine/math/vector.h"
#include "engine/registry/type_builder.h"

void EnemyController::PreStart() {
  if (initialized) return;
  initialized = true;
  isActivo = false;
}

void EnemyController::ApplyDamage(float damageShoot, float multiplier,
                                  const engine::Vector3& /*fuerza*/,
                                  engine::Transform* /*objetoToApplyForce*/,
                                  const engine::Vector3& /*punto*/, int /*zonebody*/,
                                  bool /*applyRotationForces*/) {
  if (!isActivo || isRigidbodyActivated || isDead) return;
  const float d = damageShoot * multiplier;
  if (damage + d >= damage_objetive) {
    isDead = true;
    damage = damage_objetive;
  } else {
    damage += d;
  }
}

DamageState& EnemyController::AccumulateDamage(float damageShoot) {
  if (!isActivo) return accDamage;
  if (accDamage.IsAlive) {
    accDamage.AccumulatedDamage += damageShoot;
    if (damage_objetive <= accDamage.AccumulatedDamage + damage) accDamage.IsAlive = false;
  }
  return accDamage;
}

void EnemyController::CleanAccumulatedDamage() {
  accDamage.AccumulatedDamage = 0;
  accDamage.IsAlive = !isDead;
}

bool EnemyController::WillbeDied(float damageShoot, float multiplier) const {
  return isDead || damage + damageShoot * multiplier >= damage_objetive;
}

void EnemyController::describe(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.field("isBoss", &E::isBoss)
      .field("ActivateOnlyOnSceneDetected", &E::ActivateOnlyOnSceneDetected)
      .field("showOnStart", &E::showOnStart)
      .field("damage_objetive", &E::damage_objetive)
      .method("PreStart", &E::PreStart);
}
ENGINE_TYPE(EnemyController);
