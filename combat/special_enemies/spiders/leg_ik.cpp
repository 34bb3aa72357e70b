/*
 * Poses a leg by finding where the knee must be and turning the bones above it toward that point.
 * LegPose::ReadChain copies the chain into local frames and must return Done before the pose is
 * solved. The pose solve then works in the root's space: findKnee places the knee, the hip frame
 * turns about its local Y, and the pelvis frame about its local Z. The hip goes first because the
 * pelvis sees the knee through the turned hip. The Transform overload writes the changed rotations
 * back, while the three-bone solves turn the hip transform directly and share findKnee.
 */
#include "combat/special_enemies/spiders/leg_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Lengths below this count as zero; it is squared where it is compared with a sqrMagnitude.
constexpr float kEps = 1e-6f;
const Vector3 kRest(-1, 0, 0);  // a bone's rest pointing direction

// The upward perpendicular of the hip-target line v in its vertical plane.
Vector3 KneeDirection(const Vector3& v) {
  // w is horizontal and at right angles to v, and the cross product's y is v.x² + v.z², so the
  // result never points down: v = (1, 0, 0) gives w = (0, 0, -1) and the direction (0, 1, 0).
  Vector3 w = Vector3(v.z, 0, -v.x);
  if (w.sqrMagnitude() < kEps * kEps) return Vector3(0, 0, 1);  // a target straight below
  return Vector3::Cross(v, w.normalized()).normalized();
}

// The inverse of a unit rotation.
Quaternion Conjugate(const Quaternion& q) {
  return {-q.x, -q.y, -q.z, q.w};
}

// A point from a frame's local space into its parent's, and back.
Vector3 Up(const LegPose::Frame& f, const Vector3& p) {
  return f.position + f.rotation * Vector3::Scale(f.scale, p);
}
// Undoes Up in the opposite order: position, rotation, then scale. It relies on a unit rotation
// and on scales without a zero component.
Vector3 Down(const LegPose::Frame& f, const Vector3& p) {
  const Vector3 q = Conjugate(f.rotation) * (p - f.position);
  return Vector3(q.x / f.scale.x, q.y / f.scale.y, q.z / f.scale.z);
}

LegPose::Frame FrameOf(Transform* t) {
  return {t, t->localPosition(), t->localRotation(), t->localScale()};
}

}  // namespace

// --- the pose ---

LegPose::Read LegPose::ReadChain(Transform* root, Transform* hip, Transform* pelvis,
                                 Transform* knee, Transform* ankle, Transform* mirror,
                                 bool rootMayMove) {
  // Cleared first so that a pose can be read again, and so that hasRoot() is false after a read
  // that fails.
  count_ = 0;
  rootLevel_ = kNoRoot;
  if (!hip || !pelvis || !knee || !ankle || pelvis->parent() != hip || knee->parent() != pelvis)
    return Read::Unsupported;
  // From the root when it stands above the hip, not far, and not below a flipped mirror: the
  // root's space is then the pose's own, read down through the frames between.
  Transform* between[kMaxFrames - 3];
  int n = 0;
  bool mirrorBetween = false;
  Transform* t = hip->parent();
  // Climbs at most three parents, since the other three of the six frames are kept for hip, pelvis
  // and knee. The climb found the root only if t ends on it.
  for (; t && t != root && n < kMaxFrames - 3; t = t->parent()) {
    mirrorBetween |= t == mirror;
    between[n++] = t;
  }
  Transform* above = hip->parent();
  if (root && t == root && (!mirror || mirrorBetween)) {
    // The parents were gathered from the hip upward but frames run from the anchor down, so they
    // are stored in reverse. For root > mirror > A > hip the frames become mirror, A, hip, pelvis,
    // knee, and hipLevel() is 2.
    for (int i = n - 1; i >= 0; --i) {
      Frame f = FrameOf(between[i]);
      if (between[i] == mirror) f.scale.x = -f.scale.x;
      frames_[count_++] = f;
    }
    above = root;
  } else {
    const bool mirrorInChain = mirror && above == mirror;
    // A mirror higher up is already part of the anchor's matrices, where its flip can't be applied
    // to a single frame, so the caller has to handle it.
    if (mirror && !mirrorInChain && hip->IsChildOf(mirror)) return Read::MovesTheRoot;
    if (mirrorInChain) {
      Frame f = FrameOf(mirror);
      f.scale.x = -f.scale.x;
      frames_[count_++] = f;
      above = mirror->parent();
    }
  }
  frames_[count_++] = FrameOf(hip);
  frames_[count_++] = FrameOf(pelvis);
  frames_[count_++] = FrameOf(knee);
  ankle_ = ankle->localPosition();
  anchor_ = above;
  // These point at the anchor's matrices and are not copies, so a pose is only good while the
  // anchor stays alive and in place.
  anchorToWorld_ = above ? &above->localToWorldMatrix() : nullptr;
  worldToAnchor_ = above ? &above->worldToLocalMatrix() : nullptr;
  root_ = root;
  if (!root) return Read::Done;
  if (root == above) {
    rootLevel_ = -1;
    return Read::Done;
  }
  // The root can itself be one of the frames, such as the flipped mirror or the hip.
  for (int i = 0; i < count_; ++i)
    if (frames_[i].transform == root) {
      rootLevel_ = i;
      return Read::Done;
    }
  // A root below the hip, or under the mirror, would shift with the solve. With rootMayMove it is
  // accepted, and its matrices are used as they stand.
  if (!rootMayMove && (root->IsChildOf(hip) || (mirror && root->IsChildOf(mirror))))
    return Read::MovesTheRoot;
  rootLevel_ = kRootOutside;
  return Read::Done;
}

Vector3 LegPose::ToWorld(int level, Vector3 p) const {
  for (int k = level; k >= 0; --k) p = Up(frames_[k], p);
  return anchorToWorld_ ? anchorToWorld_->MultiplyPoint3x4(p) : p;
}

Vector3 LegPose::FromWorld(int level, const Vector3& w) const {
  Vector3 p = worldToAnchor_ ? worldToAnchor_->MultiplyPoint3x4(w) : w;
  for (int k = 0; k <= level; ++k) p = Down(frames_[k], p);
  return p;
}

Vector3 LegPose::ToRoot(int level, const Vector3& p) const {
  // With the root outside the chain, or below this level, there is no upward walk to it, so the
  // point goes through world space. Otherwise it climbs the frames under the root: from level 2
  // with the root as anchor (-1), through frames 2, 1 and 0.
  if (rootLevel_ < -1 || level < rootLevel_) return WorldToRoot(ToWorld(level, p));
  Vector3 q = p;
  for (int k = level; k > rootLevel_; --k) q = Up(frames_[k], q);
  return q;
}

Vector3 LegPose::FromRoot(int level, const Vector3& p) const {
  if (rootLevel_ < -1 || level < rootLevel_) return FromWorld(level, RootToWorld(p));
  Vector3 q = p;
  for (int k = rootLevel_ + 1; k <= level; ++k) q = Down(frames_[k], q);
  return q;
}

Vector3 LegPose::Into(int level, const Vector3& p) const {
  return Down(frames_[level], p);
}

Vector3 LegPose::RootToWorld(const Vector3& p) const {
  if (rootLevel_ >= -1) return ToWorld(rootLevel_, p);
  return root_->localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 LegPose::WorldToRoot(const Vector3& w) const {
  if (rootLevel_ >= -1) return FromWorld(rootLevel_, w);
  return root_->worldToLocalMatrix().MultiplyPoint3x4(w);
}

Quaternion LegPose::WorldRotation(int level) const {
  Quaternion r = anchor_ ? anchor_->rotation() : Quaternion::identity();
  // Only rotations are combined, so a mirror's negated X scale has no effect on the result.
  for (int k = 0; k <= level; ++k) r = (r * frames_[k].rotation).normalized();
  return r;
}

// --- the solver ---

namespace {
// Quaternion::FromToRotation(kRest, to), without normalising the rest axis (of unit length
// already): the same turn.
Quaternion FromRest(const Vector3& to) {
  const Vector3 b = to.normalized();
  if (b == Vector3::zero()) return Quaternion::identity();
  const float d = -b.x;  // the dot product with the rest axis
  if (d >= 1.0f - 1e-6f) return Quaternion::identity();
  // Near the opposite direction both the axis and 1 + d shrink to zero, so the formula below has
  // no usable axis and the general routine takes over.
  if (d <= -1.0f + 1e-6f) return Quaternion::FromToRotation(kRest, to);
  // The vector part is the cross product of the rest axis and b; with w = 1 + d, normalising
  // yields the half angle without trigonometry. For b = (0, 0, 1), d is 0 and (0, 1, 0, 1)
  // normalises to 90 degrees about +Y.
  return Quaternion(0, b.z, -b.y, 1.0f + d).normalized();
}

// Below its cap a shortest rotation is taken as it is: carrying it through an angle and an axis
// and back gives the same turn.
Quaternion Capped(const Quaternion& q, float maxDegrees) {
  if (maxDegrees < 0) return q;
  float angle = 0;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  if (angle <= maxDegrees) return q;
  // Keeps the axis and shortens the turn: 70 degrees under a cap of 45 stops at 45 on the same
  // arc.
  return Quaternion::AngleAxis(maxDegrees, axis);
}
}  // namespace

Quaternion IK1SpiderAnalytic::ShortestTurn(const Vector3& from, const Vector3& to,
                                           float maxDegrees) {
  return Capped(Quaternion::FromToRotation(from, to), maxDegrees);
}

Quaternion IK1SpiderAnalytic::Turned(const Quaternion& local, const Vector3& localDir,
                                     float maxDegrees) {
  if (localDir.sqrMagnitude() < kEps * kEps) return local;
  // The turn is multiplied on the right because localDir is given in the bone's own current frame;
  // on the left it would act in the parent's axes.
  return local * Capped(FromRest(localDir), maxDegrees);
}

void IK1SpiderAnalytic::TurnToward(Transform* bone, const Vector3& localDir, float maxDegrees) {
  if (!bone || localDir.sqrMagnitude() < kEps * kEps) return;
  bone->setLocalRotation(Turned(bone->localRotation(), localDir, maxDegrees));
}

// Treats the hip-pelvis offset a as lying along the hip-target line, which leaves a triangle of
// thigh T, shin S and base L = d - a. With a = 1, T = 3, S = 4 and d = 6, L is 5 and c = (9 + 25 -
// 16) / 30 = 0.6, so the knee lies 1.8 along the line from B and 2.4 out to the side.
IK1SpiderAnalytic::KneeSolution IK1SpiderAnalytic::findKnee(const Vector3& H, const Vector3& P,
                                                            const Vector3& A, float T, float S,
                                                            const Vector3& K, float kneeMinAngle) {
  KneeSolution out;
  out.ankle = A;
  const float a = (P - H).magnitude();
  Vector3 v = A - H;
  float d = v.magnitude();
  if (d < kEps) return out;  // no direction to bend along
  const Vector3 u = v / d;
  // The 0.999 and 1.001 stop the leg just short of fully straight and fully folded, where the
  // triangle would collapse and lose its bend. With a = 1, T = 3 and S = 4 the reach runs from
  // 2.001 to 7.993.
  const float far = a + 0.999f * (T + S);
  float near = a + 1.001f * std::fabs(T - S);
  if (kneeMinAngle > 0) {
    // The knee at its smallest angle puts the ankle this far from the pelvis point (law of
    // cosines); nearer, the knee would fold tighter.
    const float c = std::cos(std::min(kneeMinAngle, engine::Mathf::PI));
    // With T = 3, S = 4 and a right angle as the minimum, the root is 5, so for a = 1 a target
    // closer than 6 is pushed out to 6.
    near = std::max(near, a + std::sqrt(std::max(0.0f, T * T + S * S - 2 * T * S * c)));
  }
  if (d > far) d = far;
  // Applied after the far limit, so the knee's smallest angle wins when the two conflict, as it
  // does at pi, where near is a + T + S.
  if (d < near) d = near;
  out.ankle = H + u * d;
  const float L = d - a;
  if (L < kEps || T < kEps) return out;  // the target at the pelvis
  const Vector3 B = H + u * a;
  // The clamp and the max below absorb rounding that would otherwise put the cosine out of range
  // and give the root a negative number.
  float c = std::clamp((T * T + L * L - S * S) / (2 * T * L), -1.0f, 1.0f);
  float s = std::sqrt(std::max(0.0f, 1 - c * c));
  // Keeps only the part of K at right angles to u, so K need not be perpendicular to the line
  // itself.
  Vector3 n = Vector3::Cross(u, Vector3::Cross(K, u)).normalized();
  out.knee = B + u * (T * c) + n * (T * s);
  out.valid = true;
  return out;
}

void IK1SpiderAnalytic::Solve(Transform* root, Transform* hip, Transform* pelvis, Transform* knee,
                              Transform* ankle, const Vector3& target) {
  if (!root || !hip || !pelvis || !knee || !ankle) return;
  LegPose pose;
  if (pose.ReadChain(root, hip, pelvis, knee, ankle, nullptr, true) != LegPose::Read::Done) return;
  const Quaternion hipWas = pose.frame(pose.hipLevel()).rotation;
  const Quaternion pelvisWas = pose.frame(pose.pelvisLevel()).rotation;
  Solve(pose, target);
  // Only a rotation that changed is written, so a solve that finds no knee leaves the transforms
  // untouched.
  if (pose.frame(pose.hipLevel()).rotation != hipWas)
    hip->setLocalRotation(pose.frame(pose.hipLevel()).rotation);
  if (pose.frame(pose.pelvisLevel()).rotation != pelvisWas)
    pelvis->setLocalRotation(pose.frame(pose.pelvisLevel()).rotation);
}

void IK1SpiderAnalytic::Solve(LegPose& pose, const Vector3& targetIn) {
  if (!pose.hasRoot() || pose.count() < 3) return;
  const int H = pose.hipLevel(), P = pose.pelvisLevel();
  LegPose::Frame& hip = pose.frame(H);
  LegPose::Frame& pelvis = pose.frame(P);
  const float T = pose.frame(pose.kneeLevel()).position.magnitude();
  const float S = pose.ankle().magnitude();
  Vector3 target = targetIn;
  // Brings a target beyond the hip's limit back onto it before the knee is sought. Seen from the
  // hip and flattened to XZ, a smaller dot product with the rest axis means a wider angle: at 60
  // degrees against a limit of 45, 0.5 < 0.707. The target then moves to the limit direction at
  // the same flat distance m and keeps its world height. The limit directions must have unit
  // length for this comparison.
  if (ApplyConstraints) {
    Vector3 q = pose.FromWorld(H, target);
    Vector3 h(q.x, 0, q.z);
    float m = h.magnitude();
    if (m > kEps) {
      Vector3 lambda = Conjugate(pose.WorldRotation(H)) * (q.z > 0 ? HipMinRotY : HipMaxRotY);
      if (Vector3::Dot(kRest, h / m) < Vector3::Dot(kRest, lambda)) {
        Vector3 w = pose.ToWorld(H, lambda * m);
        target.x = w.x;
        target.z = w.z;
      }
    }
  }
  const Vector3 t = pose.WorldToRoot(target);
  // Each position belongs to its parent's space, so the hip's is read at level H - 1 and the
  // pelvis's at level H.
  const Vector3 h = pose.ToRoot(H - 1, hip.position);
  const Vector3 p = pose.ToRoot(H, pelvis.position);
  const KneeSolution sol = findKnee(h, p, t, T, S, KneeDirection(t - h), KneeMinAngleConstraint);
  if (!sol.valid) {
    finalEffectorSol = target;  // the pose stays as it is
    return;
  }
  finalEffectorSol = pose.RootToWorld(sol.ankle);
  // The knee point is carried into hip and pelvis straight from the root when the root stands
  // above them (the hip's turn does not move it), else through world space.
  const bool rootAbove = pose.rootAboveHip();
  const Vector3 kw = rootAbove ? Vector3() : pose.RootToWorld(sol.knee);
  const Vector3 aboveHip = rootAbove ? pose.FromRoot(H - 1, sol.knee) : Vector3();
  // Reads the frames as they are at the time of the call, so asking for the pelvis level after the
  // hip has turned includes that turn.
  auto kneeIn = [&](int level) {
    if (!rootAbove) return pose.FromWorld(level, kw);
    Vector3 q = aboveHip;
    for (int k = H; k <= level; ++k) q = pose.Into(k, q);
    return q;
  };

  // The angle between the rest axis and a world limit direction seen from a frame.
  auto capOf = [&](int level, const Vector3& worldLimit) {
    // The limits are fixed in world space, so the cap depends on the frame's present rotation and
    // must be taken just before that frame is turned.
    return Vector3::Angle(kRest, Conjugate(pose.WorldRotation(level)) * worldLimit);
  };
  const Vector3 b = kneeIn(H);
  const float hipCap = ApplyConstraints ? capOf(H, b.z > 0 ? HipMinRotY : HipMaxRotY) : -1;
  // Dropping y leaves a direction in the hip's XZ plane, so the shortest turn from -X is purely
  // about local Y.
  hip.rotation = Turned(hip.rotation, Vector3(b.x, 0, b.z), hipCap).normalized();

  // Must follow the hip's turn, since the knee point is carried through the new hip rotation.
  // Dropping z then limits the pelvis to a turn about its local Z.
  const Vector3 f = kneeIn(P);
  const float pelvisCap = ApplyConstraints ? capOf(P, f.y > 0 ? PelvisMinRotZ : PelvisMaxRotZ) : -1;
  pelvis.rotation = Turned(pelvis.rotation, Vector3(f.x, f.y, 0), pelvisCap).normalized();
}

void IK1SpiderAnalytic::Solve(Transform* const* bones, const Vector3& target, bool firstIsSpine) {
  if (!bones) return;
  if (firstIsSpine) {
    // In this form bones must hold four entries: the root, then hip, knee and ankle.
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
  // Measured between world positions, so any scale on the bones is included. H is passed for the
  // pelvis as well, which makes its offset zero.
  const float T = (knee->position() - H).magnitude();
  const float S = (ankle->position() - knee->position()).magnitude();
  const KneeSolution sol =
      findKnee(H, H, target, T, S, KneeDirection(target - H), KneeMinAngleConstraint);
  finalEffectorSol = sol.ankle;
  if (!sol.valid) return;
  Vector3 k = hip->InverseTransformPoint(sol.knee);
  TurnToward(hip, Vector3(k.x, 0, k.z));
  // The first turn moved the hip's frame, so the knee point is read again before the second turn.
  k = hip->InverseTransformPoint(sol.knee);
  TurnToward(hip, Vector3(k.x, k.y, 0));
}

void IK1SpiderAnalytic::SolveLocal(Transform* root, Transform* const* bones,
                                   const Vector3& localTarget) {
  if (!root || !bones || !bones[0] || !bones[1] || !bones[2]) return;
  Transform* hip = bones[0];
  const float T = bones[1]->localPosition().magnitude();
  const float S = bones[2]->localPosition().magnitude();
  // The solve runs in the root's local space, so the knee bends toward the root's up rather than
  // the world's; the ankle is converted back for finalEffectorSol.
  const Vector3 h = root->InverseTransformPoint(hip->position());
  const KneeSolution sol =
      findKnee(h, h, localTarget, T, S, KneeDirection(localTarget - h), KneeMinAngleConstraint);
  finalEffectorSol = root->TransformPoint(sol.ankle);
  if (!sol.valid) return;
  const Vector3 k = hip->InverseTransformPoint(root->TransformPoint(sol.knee));
  TurnToward(hip, Vector3(k.x, 0, k.z));
  TurnToward(hip, Vector3(k.x, k.y, 0));
}
