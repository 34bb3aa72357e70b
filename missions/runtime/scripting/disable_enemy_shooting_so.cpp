/*
 * Switches off the shooting of the soldier that arrives and sets its shooting flag again on
 * departure; the soldier is remembered in between because Leave is not told who is going.
 */
#include "missions/runtime/scripting/disable_enemy_shooting_so.h"

#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void DisableEnemyShootingSO::Arrive(engine::GameObject* who) {
  owner = who;
  EnemyController* enemy = who ? who->GetComponent<EnemyController>() : nullptr;
  // Becomes null for an arrival that is not a soldier, making the matching Leave harmless.
  enemy_ = enemy;
  if (enemy) enemy->DisableShooting();
}

void DisableEnemyShootingSO::Leave() {
  owner = nullptr;
  if (EnemyController* enemy = enemy_.get()) enemy->isActivoToShooting = true;
  enemy_ = nullptr;
}

void DisableEnemyShootingSO::describe(engine::TypeBuilder<DisableEnemyShootingSO>& t) {
  t.base<SmartObject>();
}
ENGINE_TYPE(DisableEnemyShootingSO);
