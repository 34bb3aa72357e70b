#pragma once
// Turns its character to face the way `Target` faces during the early part of each animation
// state (0.14 to 0.2 of its normalised time), through the animator's target matching; the
// character keeps its position.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class MatchTargeting : public engine::Behaviour {
 public:
  static constexpr float kStart = 0.14f, kEnd = 0.2f;

  engine::Ref<engine::Transform> Target;
  engine::Ref<engine::Animator> anim;  // found when created

  void Awake() override;
  void Update() override;

  static void describe(engine::TypeBuilder<MatchTargeting>& t);
};
