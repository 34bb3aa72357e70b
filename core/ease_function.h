#pragma once
// Easing curves selected by an ease type. t is not clamped.

namespace engine {
class Curve;
}

class EaseFunction {
 public:
  enum class tipoEase {
    linear = 0,
    easeInBack = 1,
    easeOutBack = 2,
    spring = 3,
    easeInCubic = 4,
    easeOutCubic = 5,
    easeInBounce = 6,
    easeOutBounce = 7,
    easeOutElastic = 8,
    easeOutSine = 9,
    easeInOutBack = 10,
    custom = 11,
    customValues = 12,
  };

  // custom and customValues evaluate `customEase` at t (t itself without a curve); linear and
  // any value outside the list give t.
  static float EaseValue(tipoEase mytipo, float t, const engine::Curve* customEase = nullptr);
};
