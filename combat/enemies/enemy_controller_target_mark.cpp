// The HUD target mark of a soldier: after one second of the player's scoped aim resting on it,
// and again one second after its activation when it was given one before.

#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "ui/targetting_screen.h"

namespace {
void AskForMark(EnemyController& e) {
  if (e.Head)
    if (TargettingScreen* marks = TargettingScreen::_instance)
      marks->CreateTargetting(e.Head->gameObject());
}
}  // namespace

void EnemyController::ActivarTargetMark() {
  if (!AllowTargetMark || hasTargetMark || isDead) return;
  countertimetargetting += engine::Time::deltaTime();
  if (countertimetargetting <= 1) return;
  AskForMark(*this);
  hasTargetMark = true;
}

engine::Routine<> EnemyController::ShowTargetMarkOnActivate() {
  co_await engine::WaitSeconds(1);
  if (hasTargetMark && !isDead) AskForMark(*this);
}
