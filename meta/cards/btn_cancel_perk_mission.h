#pragma once
// The cancel button of the in-mission perk panel.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
template <class C>
class TypeBuilder;
}  // namespace engine

class btnCancelPerkMission : public engine::Behaviour {
 public:
  static constexpr const char* kCancelState = "cancel";

  engine::Ref<engine::Animator> animator;  // may be absent

  // Tells the mission controller and plays the cancel animation.
  void PressCancelPerkmission();

  static void describe(engine::TypeBuilder<btnCancelPerkMission>& t);
};
