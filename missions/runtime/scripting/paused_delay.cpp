/*
 * Waits in short steps and looks the scene up again after each one.
 */
#include "missions/runtime/scripting/paused_delay.h"

#include "missions/runtime/scene_controller.h"

namespace scripting {

engine::Routine<> PausedDelay(engine::Ref<SceneController> scene, float delay) {
  constexpr float kStep = 0.1f;
  float counted = 0;
  // A delay of 0.25 needs three counted steps, because 0.2 is still below it.
  while (counted < delay) {
    co_await engine::WaitSeconds(kStep);
    if (SceneController* s = scene.get(); s && !s->isPaused) counted += kStep;
  }
}

}  // namespace scripting
