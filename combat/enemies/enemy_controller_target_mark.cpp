#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "ui/targetting_screen.h"

void EnemyController::ActivarTargetMark() {
  if (targetMarkShown || !AllowTargetMark) return;
  timeTargetMark += engine::Time::deltaTime();
  if (timeTargetMark < 1) return;
  targetMarkShown = true;
  if (Head)
    if (TargettingScreen* marks = TargettingScreen::_instance)
      marks->CreateTargetting(Head->gameObject());
}
