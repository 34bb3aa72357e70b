/*
 * Maps a progress value t to an eased value by a closed formula for each ease type, or by a
 * caller's curve for the two custom types. The calls keep no state. Results may leave 0..1 on the
 * way, as the back and elastic types overshoot.
 */
#include "core/ease_function.h"

#include <cmath>

#include "engine/math/curve.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness; each later branch shifts t to the middle of its arc and adds
// that arc's lowest value. Neighbouring arcs meet at 1: at t = 2 / 2.75 the second gives 0.25 +
// 0.75 and the third 0.0625 + 0.9375.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float EaseFunction::EaseValue(tipoEase mytipo, float t, const engine::Curve* customEase) {
  switch (mytipo) {
    case tipoEase::linear:
      return t;
    case tipoEase::easeInBack:
      // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
      return t * t * ((kBack + 1) * t - kBack);
    case tipoEase::easeOutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case tipoEase::spring:
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
             (1 + 1.2f * (1 - t));
    case tipoEase::easeInCubic:
      return t * t * t;
    case tipoEase::easeOutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case tipoEase::easeInBounce:
      // The out-bounce turned around in both time and value, so 0 and 1 still map to themselves.
      return 1 - OutBounce(1 - t);
    case tipoEase::easeOutBounce:
      return OutBounce(t);
    case tipoEase::easeOutElastic: {
      if (t == 0) return 0;
      // The formula alone would end near 1.0005 here, as the decaying wave has not quite died out.
      if (t == 1) return 1;
      const float p = 0.3f, s = p / 4;
      return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
    }
    case tipoEase::easeOutSine:
      return std::sin(t * (kPi / 2));
    case tipoEase::easeInOutBack: {
      float s = 2 * t;
      // Both halves give 0.5 where they meet, at t = 0.5.
      if (s < 1) return 0.5f * s * s * (3.5949094f * s - 2.5949094f);
      float r = s - 2;
      return 0.5f * (r * r * (3.5949094f * r + 2.5949094f) + 2);
    }
    case tipoEase::custom:
    case tipoEase::customValues:
      return customEase ? customEase->Evaluate(t) : t;
  }
  return t;
}
