#include "combat/special_enemies/dron_controller.h"

#include "engine/registry/type_builder.h"

DamageState& dronController::AccumulateDamage(float damage) {
  if (!isActivo || !accDamage.IsAlive) return accDamage;
  accDamage.AccumulatedDamage += damage;
  if (accDamage.AccumulatedDamage >= damage_global) accDamage.IsAlive = false;
  return accDamage;
}

void dronController::CleanAccumulatedDamage() {
  accDamage.AccumulatedDamage = 0;
  accDamage.IsAlive = damage_global > 0;
}

void dronController::describe(engine::TypeBuilder<dronController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(dronController);
