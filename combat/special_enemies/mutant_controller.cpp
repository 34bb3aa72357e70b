#include "combat/special_enemies/mutant_controller.h"

#include "engine/registry/type_builder.h"

void MutantController::describe(engine::TypeBuilder<MutantController>& t) {
  t.field("isBoss", &MutantController::isBoss)
      .field("damage_global", &MutantController::damage_global);
}
ENGINE_TYPE(MutantController);
