/*
 * Holds a light's settings as plain public fields, with no logic acting on them. Left untouched,
 * they describe a white point light that casts no shadows and has every layer in its mask.
 */
#pragma once
// Light, recorded only.

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;
  float bounceIntensity = 1;
  LayerMask cullingMask = LayerMask::Everything();
  static void describe(TypeBuilder<Light>& t);
};

}  // namespace engine
