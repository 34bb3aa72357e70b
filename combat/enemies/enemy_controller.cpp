#include "combat/enemies/enemy_controller.h"

#include "engine/registry/type_builder.h"

void EnemyController::PreStart() {
  if (initialized) return;
  initialized = true;
  isActivo = false;
}

void EnemyController::describe(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.field("isBoss", &E::isBoss)
      .field("ActivateOnlyOnSceneDetected", &E::ActivateOnlyOnSceneDetected)
      .field("showOnStart", &E::showOnStart)
      .field("damage_objetive", &E::damage_objetive)
      .method("PreStart", &E::PreStart);
}
ENGINE_TYPE(EnemyController);
