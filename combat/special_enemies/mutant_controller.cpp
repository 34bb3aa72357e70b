#include "combat/special_enemies/mutant_controller.h"

#include "engine/registry/type_builder.h"

DamageState& MutantController::AccumulateDamage(float damage) {
  if (isActivo) accDamage.Book(damage, damage_global);
  return accDamage;
}

void MutantController::CleanAccumulatedDamage() {
  accDamage.Clear(damage_global > 0);
}

void MutantController::describe(engine::TypeBuilder<MutantController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(MutantController);
