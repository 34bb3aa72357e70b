#include "combat/special_enemies/dron_controller.h"

#include "engine/registry/type_builder.h"

void dronController::describe(engine::TypeBuilder<dronController>& t) {
  t.field("isBoss", &dronController::isBoss).field("damage_global", &dronController::damage_global);
}
ENGINE_TYPE(dronController);
