/*
 * Turns control points into a polyline and finds positions along it by share of length.
 * GetBezierCurve puts the control points in order and hands them to Sample, which evaluates the
 * spline at even steps of t. CalculateNormalizedTimes then measures those samples, and
 * GetPositionInternal needs both lists, index for index, to place a point. BezierUtils stands
 * apart and works from its formulas without samples. No state is kept between calls.
 */
#include "core/bezier.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

using engine::Vector3;

// With four or more points the curve runs from pts[1] to pts[n - 2]; the outer two just bend it.
// Six points at t = 0.5 give x = 1.5, i = 1, u = 0.5: the middle of the piece from pts[2] to
// pts[3].
Vector3 Bezier::GetPoint(const std::vector<Vector3>& pts, float t) {
  int n = static_cast<int>(pts.size());
  if (n == 0) return Vector3::zero();
  float x = static_cast<float>(n - 3) * t;
  // At t = 1 with six points floor(x) is 3, one past the last segment. The cap makes i = 2 and u =
  // 1, which lands on pts[4].
  int i = std::min(static_cast<int>(std::floor(x)), n - 4);
  if (i < 0) i = 0;
  float u = x - static_cast<float>(i);
  auto at = [&](int k) { return pts[static_cast<size_t>(std::clamp(k, 0, n - 1))]; };
  Vector3 p0 = at(i), p1 = at(i + 1), p2 = at(i + 2), p3 = at(i + 3);
  return 0.5f * (2 * p1 + (p2 - p0) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * (u * u) +
                 (3 * p1 - p0 - 3 * p2 + p3) * (u * u * u));
}

// Four control points give 21 samples, 0.05 apart in t, both ends included. An empty list gives
// one sample at zero.
std::vector<Vector3> Bezier::Sample(const std::vector<Vector3>& control) {
  int m = static_cast<int>(control.size());
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(m * 5 + 1));
  int steps = m * 5;
  for (int i = 0; i <= steps; ++i)
    out.push_back(GetPoint(control, steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps)));
  return out;
}

// Doubling an end makes the open curve touch it, since the spline leaves out its outermost control
// points. In a loop the start is doubled and so reached, while the target only shapes the way into
// the first waypoint.
std::vector<Vector3> Bezier::GetBezierCurve(const engine::Transform* initialPoint,
                                            const std::vector<engine::Transform*>& waypoints,
                                            const engine::Transform* targetPoint, bool isLoop,
                                            bool hasextrapoint) {
  std::vector<Vector3> c;
  auto add = [&](const engine::Transform* t) {
    if (t) c.push_back(t->position());
  };
  if (isLoop) {
    add(targetPoint);
    for (auto* w : waypoints) add(w);
    add(initialPoint);
    add(initialPoint);
  } else {
    add(initialPoint);
    if (hasextrapoint) add(initialPoint);
    for (auto* w : waypoints) add(w);
    add(targetPoint);
    if (hasextrapoint) add(targetPoint);
  }
  return Sample(c);
}

// The open form doubles neither end, so it matches the transform overload with `hasextrapoint`
// false.
std::vector<Vector3> Bezier::GetBezierCurve(const Vector3& initialPoint,
                                            const std::vector<Vector3>& waypoints,
                                            const Vector3& finalPos, bool isLoop) {
  std::vector<Vector3> c;
  if (isLoop) {
    c.push_back(finalPos);
    c.insert(c.end(), waypoints.begin(), waypoints.end());
    c.push_back(initialPoint);
    c.push_back(initialPoint);
  } else {
    c.push_back(initialPoint);
    c.insert(c.end(), waypoints.begin(), waypoints.end());
    c.push_back(finalPos);
  }
  return Sample(c);
}

std::vector<float> Bezier::CalculateNormalizedTimes(const std::vector<Vector3>& pts,
                                                    float& distanceT) {
  std::vector<float> cumulative(pts.size(), 0.0f);
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    total += Vector3::Distance(pts[i - 1], pts[i]);
    cumulative[i] = total;
  }
  distanceT = total;
  // Steps of length 3 and 1 give 0, 0.75 and 1. The test on total avoids dividing by zero; a
  // single point gets 0.
  for (size_t i = 0; i < pts.size(); ++i)
    cumulative[i] = total > 0 ? cumulative[i] / total : (i + 1 == pts.size() && i > 0 ? 1.0f : 0.0f);
  return cumulative;
}

Vector3 Bezier::GetPositionInternal(const std::vector<Vector3>& pts,
                                    const std::vector<float>& times, float t) {
  size_t n = std::min(pts.size(), times.size());
  if (n == 0) return Vector3::zero();
  if (n == 1) return pts[0];
  // The last sample at or before t among all but the last one (the first when there is none),
  // sought from the end: the first found there is the one a scan of them all would keep.
  size_t k = 0;
  // The test comes before the decrement, so the unsigned i goes from n - 2 down to 0 without
  // wrapping, and k + 1 stays in range.
  for (size_t i = n - 1; i-- > 0;)
    if (times[i] <= t) {
      k = i;
      break;
    }
  float f;
  if (t >= 1) f = 1;
  else if (t <= 0) f = 0;
  else {
    float span = times[k + 1] - times[k];
    // Times 0, 0.75, 1 and t = 0.9 give k = 1 and f = 0.15 / 0.25 = 0.6. Equal neighbouring times
    // would divide by zero, hence the test.
    f = span > 0 ? (t - times[k]) / span : 1.0f;
    f = std::clamp(f, 0.0f, 1.0f);
  }
  return (1 - f) * pts[k] + f * pts[k + 1];
}

namespace {
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
Vector3 BezierUtils::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
  t = Clamp01(t);
  float o = 1 - t;
  return o * o * p0 + 2 * o * t * p1 + t * t * p2;
}

Vector3 BezierUtils::GetPoint(const engine::Vector2& p0, const engine::Vector2& p1,
                              const engine::Vector2& p2, float t) {
  return GetPoint(Vector3(p0), Vector3(p1), Vector3(p2), t);
}

Vector3 BezierUtils::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                              const Vector3& p3, float t) {
  t = Clamp01(t);
  float o = 1 - t;
  return o * o * o * p0 + 3 * o * o * t * p1 + 3 * o * t * t * p2 + t * t * t * p3;
}

// The result is not of unit length. At t = 0 it is 3 (p1 - p0), so it is zero when those two
// points coincide.
Vector3 BezierUtils::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                        const Vector3& p3, float t) {
  t = Clamp01(t);
  float o = 1 - t;
  return 3 * o * o * (p1 - p0) + 6 * o * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}
