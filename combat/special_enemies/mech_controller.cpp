#include "combat/special_enemies/mech_controller.h"

#include "combat/special_enemies/mech_part.h"

#include "engine/registry/type_builder.h"

MechDamageState& MechController::AccumulateDamage(float damage, int parteAlcanzada) {
  if (!isActivo) return accDamage;
  if (parteAlcanzada >= 0) {
    const size_t part = static_cast<size_t>(parteAlcanzada);
    if (accDamage.PartAccumulatedDamage.size() <= part)
      accDamage.PartAccumulatedDamage.resize(part + 1, 0.0f);
    accDamage.PartAccumulatedDamage[part] += damage;
  }
  accDamage.AccumulatedDamage += damage;
  if (accDamage.AccumulatedDamage >= damage_global) accDamage.IsAlive = false;
  return accDamage;
}

void MechController::CleanAccumulatedDamage() {
  accDamage.Clear(damage_global > 0);
  for (float& d : accDamage.PartAccumulatedDamage) d = 0;
}

void MechController::describe(engine::TypeBuilder<MechController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(MechController);

void mechPart::describe(engine::TypeBuilder<mechPart>& t) {
  t.field("mymechParent", &mechPart::mymechParent).field("tipoParteMech", &mechPart::tipoParteMech);
}
ENGINE_TYPE(mechPart);
