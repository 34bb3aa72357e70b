#pragma once
// Added to the weapon a dead soldier drops: it falls freely for 1 s, then sinks 0.0015 world units
// a frame (a fixed step per frame, whatever the frame time) until it is destroyed at 2 s.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class HideWeaponOnDie : public engine::Behaviour {
 public:
  static constexpr float kHideAfter = 1;
  static constexpr float kDestroyAfter = 2;
  static constexpr float kSinkPerFrame = 0.0015f;

  bool isHiding = false;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::Rigidbody> mybody;  // may be empty

  // Schedules the sinking and the end.
  void Awake() override;
  void Update() override;
  void Hiding();
  void Destroy();

  static void describe(engine::TypeBuilder<HideWeaponOnDie>& t);
};
