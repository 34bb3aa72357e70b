#pragma once
// Whether a point of a level is inside a player cover point's yaw and pitch limits, seen from
// the cover's camera root at eye height: whether a player (or the auto-play bot) holding that
// cover can aim at it. Shared by the level tests.

#include <cmath>

#include "combat/player/spawn_player_values.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace coverline::testing {

// `height` is how far above `point` the aim goes (1.7 m: a standing soldier's head).
inline bool InCoverView(const SpawnPlayerValues& cover, const engine::Vector3& point,
                        float height = 1.7f) {
  const engine::Transform* t = cover.transform();
  const engine::Vector3 eye = t->position() + t->TransformDirection(cover.defaultOffsetCameraRoot) +
                              engine::Vector3(0, 1.5f, 0);
  const engine::Vector3 d = point + engine::Vector3(0, height, 0) - eye;
  constexpr float kDegrees = 57.29578f;
  float yaw = std::atan2(d.x, d.z) * kDegrees - t->eulerAngles().y;
  while (yaw > 180) yaw -= 360;
  while (yaw < -180) yaw += 360;
  const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
  return yaw >= cover.yaw_min && yaw <= cover.yaw_max && pitch >= cover.pitch_min &&
         pitch <= cover.pitch_max;
}

}  // namespace coverline::testing
