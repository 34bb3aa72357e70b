#include "combat/effects/destruction_simple.h"

#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/registry/type_builder.h"

void DestructionSimple::describe(engine::TypeBuilder<DestructionSimple>& t) {
  using D = DestructionSimple;
  t.field("initialDamage", &D::initialDamage)
      .field("actualDamage", &D::actualDamage)
      .field("AfectaCoverCercano", &D::AfectaCoverCercano)
      .field("JeepLinked", &D::JeepLinked);
}
ENGINE_TYPE(DestructionSimple);
