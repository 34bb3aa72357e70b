#include "combat/special_enemies/mech_controller.h"

#include "engine/registry/type_builder.h"

void MechController::describe(engine::TypeBuilder<MechController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(MechController);
