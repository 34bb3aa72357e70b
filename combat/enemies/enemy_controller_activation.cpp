// Soldier activation by the wave refresh. PLACEHOLDER: the minimal form the mission flow relies
// on until the activation and intro walk land here.

#include "combat/enemies/enemy_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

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

void EnemyController::quickAction_ON() {}
void EnemyController::quickAction_OFF() {}
void EnemyController::setIsAimIK(int) {}

void EnemyController::describeActivation(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.field("InitialPath", &E::InitialPath);
}
