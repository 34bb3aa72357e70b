#pragma once
// A float riding the water behind a boat: it follows `followObj` across the surface, rising and
// pitching with the water heights under a point ahead of and a point behind the boat. It leaves
// its parent when it starts and moves itself in world space. Without water it holds still.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine
class WaterSurface;

class ocean_bouncy : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> followObj;
  float mag = 1;  // scale of the water heights
  float speeddelta = 0.5f;
  engine::Vector3 offset;
  engine::Vector3 offset_rot;  // Euler angles after the water's tilt
  float mag_rot = 1;
  float speeddelta_rot = 0.5f;
  float forwardmul = 3;  // the two sample points sit 9 - forwardmul and 3 - forwardmul ahead
  float finalY() const { return finalY_; }

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<ocean_bouncy>& t);

 private:
  WaterSurface* Water();

  float finalY_ = 0;
  engine::Ref<engine::Component> waterComponent_;  // keeps the look-up honest once it is gone
  WaterSurface* water_ = nullptr;
};
