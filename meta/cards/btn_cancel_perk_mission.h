#pragma once
// The cancel button of the in-mission perk panel: the mission controller's stop of the running
// perk does nothing in this game, so the button only shows its cancel animation.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
template <class C>
class TypeBuilder;
}  // namespace engine

class btnCancelPerkMission : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> animationcancel;  // may be absent

  // Tells the mission controller, then shows the cancel animation.
  void PressCancelPerkmission();

  static void describe(engine::TypeBuilder<btnCancelPerkMission>& t);
};
