// The calls the mission flow makes on soldiers and civilians: activation by the wave refresh,
// the boss alert, and the reactions to a shot and to a relayed alarm. These bodies keep the
// state changes the mission flow relies on (the soldier's two reactions have none yet); the
// soldier's and the civilian's own behaviour (walk-in path, cover, fire, escape run) builds on
// them.

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace {
// A soldier or civilian waiting in the build's inactive pool enters the scene.
void EnterScene(engine::Component* c) {
  engine::GameObject* go = c->gameObject();
  if (go->activeInHierarchy()) return;
  engine::Transform* parent = c->transform()->parent();
  if (parent && !parent->gameObject()->activeInHierarchy())
    c->transform()->SetParent(nullptr, true);
  go->SetActive(true);
}
}  // namespace

// The mission controller runs these routines (the soldier may still wait in the inactive pool):
// each holds a reference to the soldier and stops when it is gone.
engine::Routine<> EnemyController::Activarenemy(float timeToActivate) {
  engine::Ref<EnemyController> self(this);
  if (isActivo || isDead) co_return;
  ActivateOnlyOnSceneDetected = false;
  if (timeToActivate > 0) co_await engine::WaitSeconds(timeToActivate);
  if (!self || isActivo || isDead) co_return;
  EnterScene(this);
  isActivo = true;
  isShown = true;
}

engine::Routine<> EnemyController::ShowbutnotActivate(float timeToShow) {
  engine::Ref<EnemyController> self(this);
  if (timeToShow > 0) co_await engine::WaitSeconds(timeToShow);
  if (self && !isDead) isShown = true;
}

void EnemyController::AlertBoss() {
  isBossAlerted = true;
}

void EnemyController::CheckWhenPlayerShoot(engine::Vector3) {}

void EnemyController::checkAvisoPlayerDetectedOtherEnemy(engine::Vector3, float) {}

engine::Routine<> civilianController::ActivarCivil(float tiempoToActivate) {
  engine::Ref<civilianController> self(this);
  if (tiempoToActivate > 0) co_await engine::WaitSeconds(tiempoToActivate);
  if (!self || isActivo || isDead) co_return;
  EnterScene(this);
  isActivo = true;
}

void civilianController::Huir(float /*tiempotohuir*/) {
  if (!puedeHuir || CaminoDeFuga01.empty()) return;
  if (isToStartMission && isDelayTimeCompleted && !isHuyendo) isHuyendo = true;
}

void civilianController::Alerta() {
  isAlerted = true;
}
