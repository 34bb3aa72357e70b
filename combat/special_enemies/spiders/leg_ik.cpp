#include "combat/special_enemies/spiders/leg_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kEps = 1e-6f;
const Vector3 kRest(-1, 0, 0);  // a bone's rest pointing direction

// The upward perpendicular of the hip-target line v in its vertical plane.
Vector3 KneeDirection(const Vector3& v) {
  Vector3 w = Vector3(v.z, 0, -v.x);
  if (w.sqrMagnitude() < kEps * kEps) return Vector3(0, 0, 1);  // a target straight below
  return Vector3::Cross(v, w.normalized()).normalized();
}

// The angle between the rest axis and a world limit direction seen from the bone.
float CapOf(const Transform* bone, const Vector3& worldLimit) {
  return Vector3::Angle(kRest, bone->InverseTransformDirection(worldLimit));
}

}  // namespace

void IK1SpiderAnalytic::TurnToward(Transform* bone, const Vector3& localDir, float maxDegrees) {
  if (!bone || localDir.sqrMagnitude() < kEps * kEps) return;
  Quaternion q = Quaternion::FromToRotation(kRest, localDir);
  float angle = 0;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  if (maxDegrees >= 0) angle = std::min(angle, maxDegrees);
  bone->setLocalRotation(bone->localRotation() * Quaternion::AngleAxis(angle, axis));
}

IK1SpiderAnalytic::KneeSolution IK1SpiderAnalytic::findKnee(const Vector3& H, const Vector3& P,
                                                            const Vector3& A, float T, float S,
                                                            const Vector3& K) {
  KneeSolution out;
  out.ankle = A;
  const float a = (P - H).magnitude();
  Vector3 v = A - H;
  float d = v.magnitude();
  if (d < kEps) return out;  // no direction to bend along
  const Vector3 u = v / d;
  const float far = a + 0.999f * (T + S);
  const float near = a + 1.001f * std::fabs(T - S);
  if (d > far) d = far;
  if (d < near) d = near;
  out.ankle = H + u * d;
  const float L = d - a;
  if (L < kEps || T < kEps) return out;  // the target at the pelvis
  const Vector3 B = H + u * a;
  float c = std::clamp((T * T + L * L - S * S) / (2 * T * L), -1.0f, 1.0f);
  float s = std::sqrt(std::max(0.0f, 1 - c * c));
  Vector3 n = Vector3::Cross(u, Vector3::Cross(K, u)).normalized();
  out.knee = B + u * (T * c) + n * (T * s);
  out.valid = true;
  return out;
}

void IK1SpiderAnalytic::Solve(Transform* root, Transform* hip, Transform* pelvis, Transform* knee,
                              Transform* ankle, const Vector3& targetIn) {
  if (!root || !hip || !pelvis || !knee || !ankle) return;
  const float T = knee->localPosition().magnitude();
  const float S = ankle->localPosition().magnitude();
  Vector3 target = targetIn;
  if (ApplyConstraints) {
    Vector3 q = hip->InverseTransformPoint(target);
    Vector3 h(q.x, 0, q.z);
    float m = h.magnitude();
    if (m > kEps) {
      Vector3 lambda = hip->InverseTransformDirection(q.z > 0 ? HipMinRotY : HipMaxRotY);
      if (Vector3::Dot(kRest, h / m) < Vector3::Dot(kRest, lambda)) {
        Vector3 w = hip->TransformPoint(lambda * m);
        target.x = w.x;
        target.z = w.z;
      }
    }
  }
  const engine::Matrix4x4 toRoot = root->worldToLocalMatrix();  // one inverse for the three
  const Vector3 t = toRoot.MultiplyPoint3x4(target);
  const Vector3 h = toRoot.MultiplyPoint3x4(hip->position());
  const Vector3 p = toRoot.MultiplyPoint3x4(pelvis->position());
  const KneeSolution sol = findKnee(h, p, t, T, S, KneeDirection(t - h));
  if (!sol.valid) {
    finalEffectorSol = target;  // the pose stays as it is
    return;
  }
  finalEffectorSol = root->TransformPoint(sol.ankle);
  const Vector3 kw = root->TransformPoint(sol.knee);

  Vector3 b = hip->InverseTransformPoint(kw);
  float hipCap = ApplyConstraints ? CapOf(hip, b.z > 0 ? HipMinRotY : HipMaxRotY) : -1;
  TurnToward(hip, Vector3(b.x, 0, b.z), hipCap);

  Vector3 f = pelvis->InverseTransformPoint(kw);
  float pelvisCap = ApplyConstraints ? CapOf(pelvis, f.y > 0 ? PelvisMinRotZ : PelvisMaxRotZ) : -1;
  TurnToward(pelvis, Vector3(f.x, f.y, 0), pelvisCap);
}

void IK1SpiderAnalytic::Solve(Transform* const* bones, const Vector3& target, bool firstIsSpine) {
  if (!bones) return;
  if (firstIsSpine) {
    _bonesCache = {bones[1], bones[2], bones[3]};
    if (!bones[0]) return;
    SolveLocal(bones[0], _bonesCache.data(), bones[0]->InverseTransformPoint(target));
    return;
  }
  Transform* hip = bones[0];
  Transform* knee = bones[1];
  Transform* ankle = bones[2];
  if (!hip || !knee || !ankle) return;
  const Vector3 H = hip->position();
  const float T = (knee->position() - H).magnitude();
  const float S = (ankle->position() - knee->position()).magnitude();
  const KneeSolution sol = findKnee(H, H, target, T, S, KneeDirection(target - H));
  finalEffectorSol = sol.ankle;
  if (!sol.valid) return;
  Vector3 k = hip->InverseTransformPoint(sol.knee);
  TurnToward(hip, Vector3(k.x, 0, k.z));
  k = hip->InverseTransformPoint(sol.knee);
  TurnToward(hip, Vector3(k.x, k.y, 0));
}

void IK1SpiderAnalytic::SolveLocal(Transform* root, Transform* const* bones,
                                   const Vector3& localTarget) {
  if (!root || !bones || !bones[0] || !bones[1] || !bones[2]) return;
  Transform* hip = bones[0];
  const float T = bones[1]->localPosition().magnitude();
  const float S = bones[2]->localPosition().magnitude();
  const Vector3 h = root->InverseTransformPoint(hip->position());
  const KneeSolution sol = findKnee(h, h, localTarget, T, S, KneeDirection(localTarget - h));
  finalEffectorSol = root->TransformPoint(sol.ankle);
  if (!sol.valid) return;
  const Vector3 k = hip->InverseTransformPoint(root->TransformPoint(sol.knee));
  TurnToward(hip, Vector3(k.x, 0, k.z));
  TurnToward(hip, Vector3(k.x, k.y, 0));
}
