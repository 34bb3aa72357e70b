#pragma once
// A door of the level, opened and closed by its clip (forward to open, backward to close). It
// takes its combined mesh apart one frame after it starts, since combined geometry cannot move.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Animation;
}
class CombineChildren;
class SmartObject;

class Door : public engine::Behaviour {
 public:
  bool Open = false;
  engine::Ref<engine::Animation> AperturaAnimation;  // level
  engine::Ref<CombineChildren> mycombineChildren;    // level

  void Start() override;
  // Nothing when already open (or closed).
  void OpenDoor();
  void CloseDoor();

  static void describe(engine::TypeBuilder<Door>& t);

 private:
  engine::Routine<> Uncombine();
};

// A switch of the level whose destruction opens doors and works smart objects; the destructible
// calls OnSwitchDestroyed by name.
class DestructibleSwitch : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Door>> DoorsToOpen;
  std::vector<engine::Ref<SmartObject>> UseSOs;  // worked when available at that moment

  void OnSwitchDestroyed();

  static void describe(engine::TypeBuilder<DestructibleSwitch>& t);
};
