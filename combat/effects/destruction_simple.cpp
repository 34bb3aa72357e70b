#include "combat/effects/destruction_simple.h"

#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/registry/type_builder.h"

DamageState& DestructionSimple::AccumulateDamage(float damage) {
  if (!enabled() || !accDamage.IsAlive) return accDamage;
  accDamage.AccumulatedDamage += damage;
  if (accDamage.AccumulatedDamage >= actualDamage) accDamage.IsAlive = false;
  return accDamage;
}

void DestructionSimple::CleanAccumulatedDamage() {
  accDamage.AccumulatedDamage = 0;
  accDamage.IsAlive = !isDamaged;
}

void DestructionSimple::describe(engine::TypeBuilder<DestructionSimple>& t) {
  using D = DestructionSimple;
  t.field("initialDamage", &D::initialDamage)
      .field("actualDamage", &D::actualDamage)
      .field("AfectaCoverCercano", &D::AfectaCoverCercano)
      .field("JeepLinked", &D::JeepLinked)
      .field("isDamaged", &D::isDamaged)
      .field("afectaDisparoCertero", &D::afectaDisparoCertero)
      .field("PaintInRed", &D::PaintInRed);
}
ENGINE_TYPE(DestructionSimple);
