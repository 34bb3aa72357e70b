/*
 * Evaluates points along lists of positions, either by walking straight segments or by sampling
 * one Bezier curve through its control points. The functions share no state and treat an empty
 * list as a normal input. The overload that takes transforms only gathers their current positions
 * between two end points and hands them to the list overload, so later movement does not change
 * the result.
 */
#include "core/curver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

using engine::Vector3;

Vector3 Curver::GetPointAt(const std::vector<Vector3>* path, float t) {
  if (!path || path->empty()) return Vector3::zero();
  const auto& p = *path;
  int last = static_cast<int>(p.size()) - 1;
  float x = static_cast<float>(last) * t;
  // The two end checks keep i + 1 inside the list, and a single point (last = 0) returns here.
  // With 5 points and t = 0.6, x is 2.4, giving 0.4 of the way from point 2 to point 3.
  if (!(x > 0)) return p.front();  // also NaN
  if (x >= static_cast<float>(last)) return p.back();
  int i = static_cast<int>(std::floor(x));
  float f = x - static_cast<float>(i);
  return Vector3::LerpUnclamped(p[static_cast<size_t>(i)], p[static_cast<size_t>(i + 1)], f);
}

std::vector<Vector3> Curver::MakeSmoothCurve(const std::vector<Vector3>& control, float smoothness) {
  if (control.empty()) return {};
  float s = std::max(smoothness, 1.0f);
  int n = static_cast<int>(std::nearbyint(s));  // default rounding mode: halves to even
  size_t count = control.size();
  int samples = n * static_cast<int>(count);
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(samples));
  std::vector<Vector3> work(count);
  int lastIndex = samples - 1;
  for (int k = 0; k < samples; ++k) {
    // The first sample has t = 0 and the last t = 1, so both ends are exact; a lone sample would
    // otherwise divide 0 by 0.
    float t = lastIndex > 0 ? static_cast<float>(k) / static_cast<float>(lastIndex) : 0.0f;
    std::copy(control.begin(), control.end(), work.begin());
    // Each pass blends neighbours in place and leaves one value fewer. Ascending i matters because
    // work[i + 1] must still hold the previous pass's value. At t = 0.5, values 0, 4, 4 become 2,
    // 4 and then 3.
    for (size_t j = count - 1; j > 0; --j)
      for (size_t i = 0; i < j; ++i) work[i] = (1 - t) * work[i] + t * work[i + 1];
    out.push_back(work[0]);
  }
  return out;
}

std::vector<Vector3> Curver::MakeSmoothCurve(const Vector3& initialpoint,
                                             const std::vector<engine::Transform*>& arrayToCurve,
                                             const Vector3& finalpoint, float smoothness) {
  std::vector<Vector3> control;
  control.reserve(arrayToCurve.size() + 2);
  control.push_back(initialpoint);
  for (auto* t : arrayToCurve)
    if (t) control.push_back(t->position());
  control.push_back(finalpoint);
  return MakeSmoothCurve(control, smoothness);
}
