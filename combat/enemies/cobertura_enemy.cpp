#include "combat/enemies/cobertura_enemy.h"

#include "engine/registry/type_builder.h"

void CoberturaEnemy::describe(engine::TypeBuilder<CoberturaEnemy>& t) {
  t.field("Oleada", &CoberturaEnemy::Oleada)
      .field("mission_asociada", &CoberturaEnemy::mission_asociada);
}
ENGINE_TYPE(CoberturaEnemy);
