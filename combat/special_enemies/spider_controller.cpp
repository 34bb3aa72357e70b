#include "combat/special_enemies/spider_controller.h"

#include "engine/registry/type_builder.h"

void SpiderController::describe(engine::TypeBuilder<SpiderController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(SpiderController);
