/*
 * Registers the marker's two fields with the type registry, after naming SmartObject as the base
 * type.
 */
#include "missions/runtime/scripting/kill_enemy_smart_object.h"

#include "engine/registry/type_builder.h"

void KillEnemySmartObject::describe(engine::TypeBuilder<KillEnemySmartObject>& t) {
  t.base<SmartObject>()
      .field("UseOnLeave", &KillEnemySmartObject::UseOnLeave)
      .field("EnemyName", &KillEnemySmartObject::EnemyName);
}
ENGINE_TYPE(KillEnemySmartObject);
