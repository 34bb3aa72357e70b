// The calls the mission flow makes on soldiers and civilians: activation by the wave refresh,
// the boss alert, and the reactions to a shot and to a relayed alarm. These bodies keep the
// state changes the mission flow relies on; the soldier's and the civilian's own behaviour
// (walk-in path, cover, fire, escape run) builds on them.

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/routine.h"

engine::Routine<> EnemyController::Activarenemy(float timeToActivate) {
  if (isActivo || isDead) co_return;
  ActivateOnlyOnSceneDetected = false;
  if (timeToActivate > 0) co_await engine::WaitSeconds(timeToActivate);
  if (isActivo || isDead) co_return;
  isActivo = true;
  isShown = true;
}

engine::Routine<> EnemyController::ShowbutnotActivate(float timeToShow) {
  if (timeToShow > 0) co_await engine::WaitSeconds(timeToShow);
  if (!isDead) isShown = true;
}

void EnemyController::AlertBoss() {
  isBossAlerted = true;
}

void EnemyController::CheckWhenPlayerShoot(engine::Vector3) {}

void EnemyController::checkAvisoPlayerDetectedOtherEnemy(engine::Vector3, float) {}

engine::Routine<> civilianController::ActivarCivil(float tiempoToActivate) {
  if (tiempoToActivate > 0) co_await engine::WaitSeconds(tiempoToActivate);
  if (isActivo || isDead) co_return;
  isActivo = true;
}

void civilianController::Huir(float /*tiempotohuir*/) {
  if (!puedeHuir || CaminoDeFuga01.empty()) return;
  if (isToStartMission && isDelayTimeCompleted && !isHuyendo) isHuyendo = true;
}

void civilianController::Alerta() {
  isAlerted = true;
}
