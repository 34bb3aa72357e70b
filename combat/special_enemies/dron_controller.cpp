#include "combat/special_enemies/dron_controller.h"

#include "engine/registry/type_builder.h"

DamageState& dronController::AccumulateDamage(float damage) {
  if (isActivo) accDamage.Book(damage, damage_global);
  return accDamage;
}

void dronController::CleanAccumulatedDamage() {
  accDamage.Clear(damage_global > 0);
}

void dronController::describe(engine::TypeBuilder<dronController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(dronController);
