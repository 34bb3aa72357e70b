#pragma once
// The in-mission pause menu, as the combat buttons reach it: pausing the mission. The menu's
// panel comes set with the scene (optional).

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class PauseMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> menu;  // the panel shown while paused
  float savedTimeScale = 1;              // the time scale before the pause

  // Nothing once the mission is ending (prefinal, finalmision); otherwise marks the mission
  // paused, shows the panel and stops game time, remembering the time scale.
  void PauseGame();

  static void describe(engine::TypeBuilder<PauseMenu>& t);
};
