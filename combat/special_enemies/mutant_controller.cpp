#include "combat/special_enemies/mutant_controller.h"

#include "engine/registry/type_builder.h"

void MutantController::describe(engine::TypeBuilder<MutantController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(MutantController);
