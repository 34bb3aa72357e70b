#pragma once
// Pose writes that leave a transform untouched when the new value is the one it already holds:
// an unchanged transform stays clean for the physics sync and the other readers of changed
// transforms. Each stores exactly what the plain setter would store. Conversions between Euler
// angles and rotations, remembered: a pose that holds still costs no trigonometry.

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace player_pose {

// The last conversion each way, given again for the same input (the same bits): keep one per
// place that converts, so that a still pose finds its own last answer.
class EulerMemo {
 public:
  const engine::Quaternion& Rotation(const engine::Vector3& e) {
    if (!haveRotation_ || !(e == angles_)) {
      angles_ = e;
      rotation_ = engine::Quaternion::Euler(e);
      haveRotation_ = true;
    }
    return rotation_;
  }
  const engine::Vector3& Angles(const engine::Quaternion& q) {
    if (!haveAngles_ || !(q == of_)) {
      of_ = q;
      anglesOf_ = q.eulerAngles();
      haveAngles_ = true;
    }
    return anglesOf_;
  }

 private:
  engine::Vector3 angles_;
  engine::Quaternion rotation_;
  bool haveRotation_ = false;
  engine::Quaternion of_;
  engine::Vector3 anglesOf_;
  bool haveAngles_ = false;
};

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
  const engine::Transform* parent = t.parent();
  const engine::Quaternion local =
      parent ? (engine::Quaternion::Inverse(parent->rotation()) * q).normalized() : q.normalized();
  if (t.localRotation() != local) t.setRotation(q);
}

}  // namespace player_pose
