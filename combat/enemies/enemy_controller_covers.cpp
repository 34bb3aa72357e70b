// Enemy covers and moving between them. PLACEHOLDER bodies until covers land here.

#include "combat/enemies/enemy_controller.h"

#include "engine/registry/type_builder.h"

void EnemyController::MovingToCover() {
  waitToMovingToCover = true;
}

void EnemyController::MovingToCover_step1() {}
void EnemyController::buscarNuevaCobertura() {}

void EnemyController::describeCovers(engine::TypeBuilder<EnemyController>&) {}
