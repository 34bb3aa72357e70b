#pragma once
// The delay of level scripts that stops while the mission is paused: 0.1 s steps of game time,
// each counted only while the mission controller is set and not paused. A delay of 0 or less
// ends at once; without a controller a positive delay never ends.

#include "engine/core/ref.h"
#include "engine/core/routine.h"

class SceneController;

namespace scripting {
engine::Routine<> PausedDelay(engine::Ref<SceneController> scene, float delay);
}  // namespace scripting
