#pragma once
// Poisson-disk points in a rectangle of the ground plane (the rectangle's x and y are world x
// and z): none closer than minDist to another. Draws from the engine's global random source.

#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector.h"

class PoissonDiskGenerator {
 public:
  // The first point is random in the rectangle, at `height`. Throws std::invalid_argument for a
  // minDist that is not positive. The result may hold more than `newpoints` points.
  static std::vector<engine::Vector3> GeneratePoisson(const engine::Rect& r, float minDist,
                                                      float height, int newpoints);
  // The given point is the first; all points take its height.
  static std::vector<engine::Vector3> GeneratePoisson(const engine::Rect& r, float minDist,
                                                      const engine::Vector3& initialPoint,
                                                      int newpoints);
};
