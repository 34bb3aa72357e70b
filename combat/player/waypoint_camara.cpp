/*
 * Turns a list of waypoints into a rail that can be sampled by a normalised time.
 * CalculateEfectiveCamara must run first and again whenever points or weights change, as it stores
 * the times and the padded list that the rest reads. For each sample, calculateIdFirst picks the
 * section for t, and the position and rotation getters then need that same t, because they take
 * the section from idxFirstPoint.
 */
#include "combat/player/waypoint_camara.h"

#include <algorithm>
#include <cmath>

#include "combat/player/player_control.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Vector3;

void WaypointCamara::describe(engine::TypeBuilder<WaypointCamara>& t) {
  using W = WaypointCamara;
  t.field("showname", &W::showname)
      .field("showDirection", &W::showDirection)
      .field("ScaleSpeed", &W::ScaleSpeed)
      .field("tiempoSeccionNormalizada", &W::tiempoSeccionNormalizada)
      .field("length", &W::length);
}
ENGINE_TYPE(WaypointCamara);

namespace {

Vector3 PositionOf(const engine::Ref<WaypointCamara>& w) {
  WaypointCamara* p = w.get();
  return p ? p->transform()->position() : Vector3::zero();
}

float TimeOf(const engine::Ref<WaypointCamara>& w) {
  WaypointCamara* p = w.get();
  return p ? p->tiempoSeccionNormalizada : 0;
}

}  // namespace

// Two passes: the first weights and sums the sections, the second turns the running sum into
// times. With distances 4 and 6 and ScaleSpeed 1 and 0.5, the lengths are 4 and 3, S is 7 and the
// times are 0, 0.571 and 1. A larger ScaleSpeed gives its section a larger share of the time.
void PlayerControl::CalculateEfectiveCamara() {
  const size_t n = waypointsCamara.size();
  float S = 0;
  // Written as i + 1 < n because n is unsigned and n - 1 would wrap on an empty rail.
  for (size_t i = 0; i + 1 < n; ++i)
    if (WaypointCamara* w = waypointsCamara[i].get()) {
      w->length = w->ScaleSpeed * Vector3::Distance(PositionOf(waypointsCamara[i]),
                                                    PositionOf(waypointsCamara[i + 1]));
      S += w->length;
    }
  railWeightedLength = S;
  // A rail without length (one point, or only weightless sections) keeps every time at 0 and
  // samples its first point.
  float before = 0;
  for (size_t i = 0; i < n; ++i)
    if (WaypointCamara* w = waypointsCamara[i].get()) {
      w->tiempoSeccionNormalizada = S > 0 ? before / S : 0;
      if (i + 1 < n) before += w->length;
    }
  efective_waypointsCamara.clear();
  if (n == 0) return;
  efective_waypointsCamara.reserve(n + 2);
  // The end points are doubled so that each real section has a neighbour on both sides: A, B, C
  // becomes A, A, B, C, C.
  efective_waypointsCamara.push_back(waypointsCamara.front());
  efective_waypointsCamara.insert(efective_waypointsCamara.end(), waypointsCamara.begin(),
                                  waypointsCamara.end());
  efective_waypointsCamara.push_back(waypointsCamara.back());
}

void PlayerControl::calculateIdFirst(float t) {
  idxFirstPoint = 1;
  const int count = static_cast<int>(efective_waypointsCamara.size());
  for (int i = 0; i <= count - 2; ++i)
    if (t >= TimeOf(efective_waypointsCamara[static_cast<size_t>(i)])) idxFirstPoint = i;
}

namespace {

// The section's local parameter: 0 before the rail, 1 past it, else the fraction of the section.
float LocalParameter(float t, float t0, float t1) {
  if (t >= 1) return 1;
  if (t <= 0) return 0;
  // A section of no duration counts as finished, which also avoids a division by zero.
  return t1 > t0 ? (t - t0) / (t1 - t0) : 1;
}

}  // namespace

Vector3 PlayerControl::GetPositionInternal(float t) const {
  const auto& e = efective_waypointsCamara;
  if (e.empty()) return Vector3::zero();
  if (!(railWeightedLength > 0)) return PositionOf(e.front());
  // A non-empty padded list has at least three entries, so the upper bound is never below 1 and
  // both i - 1 and i + 1 exist.
  const size_t i =
      static_cast<size_t>(std::clamp(idxFirstPoint, 1, static_cast<int>(e.size()) - 2));
  const float u = LocalParameter(t, TimeOf(e[i]), TimeOf(e[i + 1]));
  const Vector3 p0 = PositionOf(e[i - 1]);
  const Vector3 p1 = PositionOf(e[i]);
  const Vector3 p2 = PositionOf(e[i + 1]);
  return InterpolatePosition(u, p1, p2, (p2 - p0) * 0.5f, (p2 - p1) * 0.5f);
}

// Cubic Hermite blend: P1 and P2 are the end points, P3 and P4 the tangents there, not further
// points. At t = 0.5 the weights are 0.5, 0.5, 0.125 and -0.125; at 0 and 1 the result is exactly
// P1 and P2.
Vector3 PlayerControl::InterpolatePosition(float t, Vector3 P1, Vector3 P2, Vector3 P3,
                                           Vector3 P4) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h01 = -2 * t3 + 3 * t2;
  const float h10 = t3 - 2 * t2 + t;
  const float h11 = t3 - t2;
  return P1 * h00 + P2 * h01 + P3 * h10 + P4 * h11;
}

Quaternion PlayerControl::GetRotationInternal(float t) const {
  const auto& e = efective_waypointsCamara;
  if (e.empty()) return Quaternion::identity();
  auto rotationOf = [](const engine::Ref<WaypointCamara>& w) {
    WaypointCamara* p = w.get();
    return p ? p->transform()->rotation() : Quaternion::identity();
  };
  if (!(railWeightedLength > 0)) return rotationOf(e.front());
  const size_t i =
      static_cast<size_t>(std::clamp(idxFirstPoint, 1, static_cast<int>(e.size()) - 2));
  const float u = LocalParameter(t, TimeOf(e[i]), TimeOf(e[i + 1]));
  return Quaternion::Slerp(rotationOf(e[i]), rotationOf(e[i + 1]), u);
}
