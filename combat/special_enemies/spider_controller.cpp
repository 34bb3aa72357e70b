#include "combat/special_enemies/spider_controller.h"

#include "engine/registry/type_builder.h"

void SpiderController::describe(engine::TypeBuilder<SpiderController>& t) {
  t.field("isBoss", &SpiderController::isBoss)
      .field("damage_global", &SpiderController::damage_global);
}
ENGINE_TYPE(SpiderController);
