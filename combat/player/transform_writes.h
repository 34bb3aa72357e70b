#pragma once
// Pose writes that leave a transform untouched when the new value is the one it already holds:
// an unchanged transform stays clean for the physics sync and the other readers of changed
// transforms. Each stores exactly what the plain setter would store. The Euler write given a memo
// (player_step_memos.h) converts only when the angles change.

#include "combat/player/player_step_memos.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace player_pose {

inline void SetLocalPosition(engine::Transform& t, const engine::Vector3& p) {
  if (t.localPosition() != p) t.setLocalPosition(p);
}

inline void SetLocalRotation(engine::Transform& t, const engine::Quaternion& q) {
  if (t.localRotation() != q.normalized()) t.setLocalRotation(q);
}

inline void SetLocalEulerAngles(engine::Transform& t, const engine::Vector3& e) {
  SetLocalRotation(t, engine::Quaternion::Euler(e));
}
inline void SetLocalEulerAngles(engine::Transform& t, const engine::Vector3& e, EulerMemo& memo) {
  SetLocalRotation(t, memo.Rotation(e));
}

// The world setters compare the local value the write would store.
inline void SetPosition(engine::Transform& t, const engine::Vector3& p) {
  const engine::Transform* parent = t.parent();
  if (t.localPosition() != (parent ? parent->InverseTransformPoint(p) : p)) t.setPosition(p);
}

inline void SetRotation(engine::Transform& t, const engine::Quaternion& q) {
  if (t.localRotation() != t.LocalRotationFor(q)) t.setRotation(q);
}

}  // namespace player_pose
