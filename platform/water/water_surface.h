#pragma once
// The water of the boat levels: what floating props ask of it is the height of the surface at a
// horizontal position. WaterSurface is that question; FlatWaterSurface, the local implementation,
// is a still plane at its object's world height (plus `level`).

#include "engine/core/behaviour.h"

class WaterSurface {
 public:
  virtual ~WaterSurface() = default;
  // World height of the water surface above (x, z).
  virtual float WaterHeight(float x, float z) const = 0;

  // The water of the loaded scenes (the first active surface), or nullptr when there is none.
  static WaterSurface* Find();
};

class FlatWaterSurface : public engine::Behaviour, public WaterSurface {
 public:
  float level = 0;  // above the object's world height

  float WaterHeight(float x, float z) const override;

  static void describe(engine::TypeBuilder<FlatWaterSurface>& t);
};
