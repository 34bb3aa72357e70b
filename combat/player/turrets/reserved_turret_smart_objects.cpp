/*
 * Gives the reserved turret kinds their shared error report, latched per object by reported_, and
 * their type registration.
 */
#include "combat/player/turrets/reserved_turret_smart_objects.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void ReservedTurretSmartObject::NotImplemented() {
  if (reported_) return;
  reported_ = true;
  engine::Debug::LogError("turret smart object on " + gameObject()->name() +
                          " has no behaviour: ignored");
}

// Registers SmartObject as the base, skipping ReservedTurretSmartObject, which has no describe of
// its own.
void TurretSupportSmartObject::describe(engine::TypeBuilder<TurretSupportSmartObject>& t) {
  t.base<SmartObject>();
}
ENGINE_TYPE(TurretSupportSmartObject);

void EnemyTurrentSmartObject::describe(engine::TypeBuilder<EnemyTurrentSmartObject>& t) {
  t.base<SmartObject>();
}
ENGINE_TYPE(EnemyTurrentSmartObject);
