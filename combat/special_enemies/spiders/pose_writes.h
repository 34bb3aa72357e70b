#pragma once
// Pose writes of the spider's bodies and bones that leave a transform alone when it already holds
// the value: an unchanged pose costs its hierarchy no marking and the physics world no re-read.

#include "engine/core/transform.h"

namespace spider_pose {

inline void SetLocalPosition(engine::Transform* t, const engine::Vector3& p) {
  if (t->localPosition() != p) t->setLocalPosition(p);
}

// Compared as given and as the transform would keep it (normalised).
inline void SetLocalRotation(engine::Transform* t, const engine::Quaternion& q) {
  const engine::Quaternion& held = t->localRotation();
  if (held != q && held != q.normalized()) t->setLocalRotation(q);
}

}  // namespace spider_pose
