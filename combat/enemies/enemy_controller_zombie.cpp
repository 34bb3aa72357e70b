// Zombie actions. PLACEHOLDER bodies until the zombie actions land here.

#include "combat/enemies/enemy_controller.h"

#include "engine/registry/type_builder.h"

engine::Routine<> EnemyController::ActionZombieToPlayer() {
  co_return;
}
engine::Routine<> EnemyController::ActionZombieDamageToPlayer() {
  co_return;
}
engine::Routine<> EnemyController::ActionZombieToCivilian(bool) {
  co_return;
}

void EnemyController::describeZombie(engine::TypeBuilder<EnemyController>&) {}
