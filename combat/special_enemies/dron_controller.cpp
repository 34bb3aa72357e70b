#include "combat/special_enemies/dron_controller.h"

#include "engine/registry/type_builder.h"

void dronController::describe(engine::TypeBuilder<dronController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(dronController);
