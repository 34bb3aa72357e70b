#include "combat/special_enemies/mech_controller.h"

#include "engine/registry/type_builder.h"

void MechController::describe(engine::TypeBuilder<MechController>& t) {
  t.field("isBoss", &MechController::isBoss).field("damage_global", &MechController::damage_global);
}
ENGINE_TYPE(MechController);
