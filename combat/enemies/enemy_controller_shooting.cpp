// Soldier shooting and riders. PLACEHOLDER bodies until shooting lands here.

#include "combat/enemies/enemy_controller.h"

#include "engine/registry/type_builder.h"

void EnemyController::Shooting() {}
void EnemyController::Stop_Shooting() {}
void EnemyController::bulletshooting() {}
bool EnemyController::RaycastShootLine() {
  return false;
}
bool EnemyController::RaycastShootLine(engine::RaycastHit&) {
  return false;
}
void EnemyController::DisableShooting() {}
void EnemyController::EnableShooting() {}
void EnemyController::ChangeParent() {}

void EnemyController::describeShooting(engine::TypeBuilder<EnemyController>&) {}
