#include "combat/effects/grenade_controller.h"

#include "engine/core/routine.h"
#include "engine/registry/type_builder.h"

void GrenadeController::Explode(float delay, bool explotadaporplayer) {
  if (isExploded_ || exploding_) return;
  exploding_ = true;
  explodedByPlayer_ = explotadaporplayer;
  StartRoutine(&GrenadeController::ExplodeAfter, delay);
}

engine::Routine<> GrenadeController::ExplodeAfter(float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  exploding_ = false;
  isExploded_ = true;
}

void GrenadeController::describe(engine::TypeBuilder<GrenadeController>&) {}
ENGINE_TYPE(GrenadeController);
