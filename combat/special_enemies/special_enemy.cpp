#include "combat/special_enemies/special_enemy.h"

#include "engine/registry/type_builder.h"

void SpecialEnemy::describe(engine::TypeBuilder<SpecialEnemy>& t) {
  t.field("isBoss", &SpecialEnemy::isBoss).field("damage_global", &SpecialEnemy::damage_global);
}
ENGINE_TYPE(SpecialEnemy);
