#pragma once
// Curves through waypoints: a uniform Catmull-Rom spline sampled into a polyline, walked by
// normalised length. BezierUtils holds the plain quadratic and cubic Bezier formulas.

#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class Bezier {
 public:
  // The spline point at t (0..1) of the control list: x = (n - 3) t, segment
  // i = min(floor(x), n - 4), u = x - i. Lists shorter than four points repeat their end points;
  // an empty list gives zero.
  static engine::Vector3 GetPoint(const std::vector<engine::Vector3>& gizmoPoints, float t);

  // Scene objects. Open: start (twice with `hasextrapoint`), waypoints, target (twice with
  // `hasextrapoint`); looped: target, waypoints, start twice. m control points give m * 5 + 1
  // samples. Null transforms are skipped.
  static std::vector<engine::Vector3> GetBezierCurve(const engine::Transform* initialPoint,
                                                     const std::vector<engine::Transform*>& waypoints,
                                                     const engine::Transform* targetPoint,
                                                     bool isLoop, bool hasextrapoint = true);
  // Positions. Open: initial, waypoints, final; looped: final, waypoints, initial twice.
  static std::vector<engine::Vector3> GetBezierCurve(const engine::Vector3& initialPoint,
                                                     const std::vector<engine::Vector3>& waypoints,
                                                     const engine::Vector3& finalPos, bool isLoop);
  // The samples of a control list (m * 5 + 1 points).
  static std::vector<engine::Vector3> Sample(const std::vector<engine::Vector3>& control);

  // Each sample's share of the polyline length (0 for the first, 1 for the last); the length goes
  // to `distanceT`. A polyline of no length gives 0 for every sample but the last.
  static std::vector<float> CalculateNormalizedTimes(const std::vector<engine::Vector3>& caminoBezier,
                                                     float& distanceT);
  // The position at normalised length t (clamped to 0..1) of a sampled curve.
  static engine::Vector3 GetPositionInternal(const std::vector<engine::Vector3>& gizmoPoints,
                                             const std::vector<float>& timeNormalized, float t);
};

class BezierUtils {
 public:
  // t clamped to 0..1 in all of these.
  static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, float t);
  static engine::Vector3 GetPoint(const engine::Vector2& p0, const engine::Vector2& p1,
                                  const engine::Vector2& p2, float t);
  static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, const engine::Vector3& p3, float t);
  static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                            const engine::Vector3& p2, const engine::Vector3& p3,
                                            float t);
};
