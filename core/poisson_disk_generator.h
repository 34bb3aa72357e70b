#pragma once
// Poisson-disk points in a rectangle of the ground plane (the rectangle's x and y are world x
// and z): none closer than minDist to another. Draws from the engine's global random source.
// Points are grown from a random earlier point, min(newpoints, 30) candidates at a distance of
// minDist to 2 minDist around it; a grid of cells of side minDist / sqrt(2) (one point a cell)
// keeps the spacing test to the 5 x 5 cells around a candidate, so the cost grows linearly.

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
