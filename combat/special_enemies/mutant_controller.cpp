#include "combat/special_enemies/mutant_controller.h"

#include "engine/registry/type_builder.h"

DamageState& MutantController::AccumulateDamage(float damage) {
  if (!isActivo || !accDamage.IsAlive) return accDamage;
  accDamage.AccumulatedDamage += damage;
  if (accDamage.AccumulatedDamage >= damage_global) accDamage.IsAlive = false;
  return accDamage;
}

void MutantController::CleanAccumulatedDamage() {
  accDamage.AccumulatedDamage = 0;
  accDamage.IsAlive = damage_global > 0;
}

void MutantController::describe(engine::TypeBuilder<MutantController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(MutantController);
