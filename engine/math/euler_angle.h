#pragma once
// One angle of Quaternion::eulerAngles(), for the many callers that read only the pitch or only
// the yaw: the same bits as that component of the full read-back, without the arc tangents of
// the other two.

namespace engine {

struct Quaternion;

float EulerPitch(const Quaternion& q);  // q.eulerAngles().x
float EulerYaw(const Quaternion& q);    // q.eulerAngles().y

}  // namespace engine
