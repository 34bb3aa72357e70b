#pragma once
// Smooth curves through points: a polyline walker and a Bezier curve sampled by repeated linear
// interpolation (de Casteljau).

#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class Curver {
 public:
  // The point at t (0..1) along the polyline: i = floor((count - 1) t), linear between point i
  // and i + 1 by (count - 1) t - i. t outside 0..1 gives the nearest end; zero for an empty or
  // missing list.
  static engine::Vector3 GetPointAt(const std::vector<engine::Vector3>* path, float t);
  static engine::Vector3 GetPointAt(const std::vector<engine::Vector3>& path, float t) {
    return GetPointAt(&path, t);
  }

  // n * count samples evenly spaced from 0 to 1 of the Bezier curve of the control points,
  // n = round(max(smoothness, 1)) (halves to even), count the number of control points.
  static std::vector<engine::Vector3> MakeSmoothCurve(const std::vector<engine::Vector3>& arrayToCurve,
                                                      float smoothness);
  // Control points: the start point, the positions of the transforms (null ones skipped), the end.
  static std::vector<engine::Vector3> MakeSmoothCurve(const engine::Vector3& initialpoint,
                                                      const std::vector<engine::Transform*>& arrayToCurve,
                                                      const engine::Vector3& finalpoint,
                                                      float smoothness);
};
