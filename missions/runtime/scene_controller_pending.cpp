// Temporary bodies of the mission flow's reports while it is being written in parallel; its owner
// deletes each line here when it defines the operation. This file must be gone before anything
// lands.

#include "combat/player/weapon/weapon_shoot_result.h"
#include "engine/core/routine.h"
#include "missions/runtime/scene_controller.h"

void SceneController::AvisoEnemyDead(EnemyController*, bool, bool) {}
void SceneController::AvisoEnemyDead(Enemy*) {}
void SceneController::HasMatadoCivil(civilianController*) {}
void SceneController::RegisterNotAlertedCivilian(civilianController*) {}
void SceneController::AddEnemy(EnemyController*) {}
void SceneController::PlayerDetected() {}
void SceneController::AvisarOtherEnemiesPlayerDetected(engine::Vector3) {}
engine::Routine<> SceneController::CheckWhenPlayerShoot(engine::Vector3) { co_return; }
void SceneController::CheckEstadoAlertToNormal() {}
void SceneController::CheckObjetives() {}
bool SceneController::IsMainObjetiveAccomplishedAfterShooting(const WeaponShootResult&) {
  return false;
}
void SceneController::ForzarSiguienteOleada(float) {}
void SceneController::MuertoEnMission() {}
void SceneController::playfastintro() {}
