#include "combat/effects/grenade_controller.h"

#include <algorithm>

#include "engine/core/routine.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void GrenadeController::Activation() {
  if (SceneController* mission = SceneController::_instance) {
    auto& active = mission->grenadesActivas;
    if (std::find(active.begin(), active.end(), engine::Ref<GrenadeController>(this)) ==
        active.end())
      active.emplace_back(this);
  }
  inScene_ = true;
  isActive_ = true;
}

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
  if (SceneController* mission = SceneController::_instance) {
    auto& active = mission->grenadesActivas;
    active.erase(std::remove(active.begin(), active.end(), engine::Ref<GrenadeController>(this)),
                 active.end());
  }
}

void GrenadeController::describe(engine::TypeBuilder<GrenadeController>& t) {
  t.method("Activation", &GrenadeController::Activation);
}
ENGINE_TYPE(GrenadeController);
