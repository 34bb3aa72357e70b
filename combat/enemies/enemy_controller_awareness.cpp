// Awareness and alarm. PLACEHOLDER bodies: the state changes the mission flow and the hit
// reactions rely on, until awareness lands here.

#include "combat/enemies/enemy_controller.h"

#include "engine/registry/type_builder.h"

void EnemyController::AlertBoss() {
  isBossAlerted = true;
}

void EnemyController::CheckWhenPlayerShoot(engine::Vector3) {}

void EnemyController::checkAvisoPlayerDetectedOtherEnemy(engine::Vector3, float) {}

void EnemyController::ActiveAware() {
  isAware = true;
}

void EnemyController::ActiveDisparar() {
  isAimingPlayer = true;
}

void EnemyController::DesactiveAware() {}

void EnemyController::describeAwareness(engine::TypeBuilder<EnemyController>&) {}
