#include "combat/enemies/civilian_controller.h"

#include "engine/registry/type_builder.h"

void civilianController::describe(engine::TypeBuilder<civilianController>& t) {
  using C = civilianController;
  t.field("IsEnemy", &C::IsEnemy).field("PlayerNoDamage", &C::PlayerNoDamage);
}
ENGINE_TYPE(civilianController);
