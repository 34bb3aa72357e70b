/*
 * Lengths, blends, angles and damping for vectors of two, three and four components. The clamped
 * blends limit t and hand over to their Unclamped forms. Vector3's Slerp() and RotateTowards()
 * split a vector into length and direction, turn the direction with TurnTowards() and change the
 * length separately. Both SmoothDamp() calls share one template, which reads and rewrites the
 * caller's velocity, so the caller keeps that value from one step to the next.
 */
#include "engine/math/vector.h"

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/mathf.h"

namespace engine {

namespace detail {
// Does not return: it always leaves by an exception that names the type and the index.
void ThrowComponentIndex(const char* type, int index) {
  throw std::out_of_range(std::string(type) + ": component index " + std::to_string(index) +
                          " is out of range");
}
}  // namespace detail

namespace {

// Shared by Vector3 Slerp and RotateTowards: turns unit vector from towards unit vector to by
// angle radians in their common plane. For opposite vectors any perpendicular plane will do.
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float angle) {
  float d = Mathf::Clamp(Vector3::Dot(from, to), -1.0f, 1.0f);
  // Taking away the part of to that lies along from leaves a vector at right angles to from, in
  // the plane of the turn.
  Vector3 perp = to - from * d;
  float len = perp.magnitude();
  // For unit vectors this length is the sine of the angle between them, so it is near zero both
  // when they agree and when they are opposite; the sign of d tells which.
  if (len < 1e-6f) {
    if (d > 0) return to;  // already aligned
    perp = Vector3::Cross(from, Vector3::right());
    // The first cross product vanishes when from lies along the X axis; up cannot be parallel to
    // it as well.
    if (perp.sqrMagnitude() < 1e-6f) perp = Vector3::Cross(from, Vector3::up());
    len = perp.magnitude();
  }
  perp /= len;
  // from and perp are perpendicular unit vectors, so the result keeps unit length. An angle beyond
  // to carries on past it, which SlerpUnclamped() needs for t > 1.
  return from * std::cos(angle) + perp * std::sin(angle);
}

// Critically damped spring, shared by Vector2 and Vector3. The change is clamped by length so the
// path stays straight, and the result never overshoots the target.
template <class V>
V SmoothDampVector(const V& current, V target, V& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without a library call: x = 1 gives 1 / 2.715 = 0.3683, against 0.3679.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Keeps the real target for the overshoot test, because target is moved below when the distance
  // is clamped.
  V goal = target;
  // Limits the speed by pulling the target nearer: at 100 units away, with maxSpeed 10 and
  // smoothTime 0.5, the spring sees a target 5 units away.
  V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  V temp = (velocity + omega * change) * deltaTime;
  // temp was built from the old velocity, so this update has to come after it.
  velocity = (velocity - omega * temp) * decay;
  V out = target + (change + temp) * decay;
  // A positive dot product means out lies beyond the goal as seen from current. Landing on the
  // goal and clearing the velocity stops the spring from swinging back.
  if (V::Dot(goal - current, out - goal) > 0) {
    out = goal;
    velocity = V::zero();
  }
  return out;
}

}  // namespace

// ---- Vector2 ----

float Vector2::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
  float m = magnitude();
  // A NaN length fails this comparison as well, and gives zero.
  return m > kEpsilon ? *this / m : zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
  return (a - b).magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
  Vector2 diff = target - current;
  float sq = diff.sqrMagnitude();
  // A negative maxDelta moves away from the target. Its sign is tested first because squaring
  // loses it: -2 with the target 1 away would otherwise count as arrival. The zero test prevents a
  // division by zero below.
  if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
  return current + diff / std::sqrt(sq) * maxDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // From (1, 0) to (0, 1) the cross product is 1, giving +90. Exactly opposite vectors give 0 here
  // and so +180.
  float cross = from.x * to.y - from.y * to.x;
  return Angle(from, to) * (cross < 0 ? -1.0f : 1.0f);
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
  // normal must be unit length. (1, -1) against (0, 1) has dot product -1 and becomes (1, 1).
  return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector3 ----

float Vector3::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
  float m = magnitude();
  return m > kEpsilon ? *this / m : zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
  return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 diff = target - current;
  float sq = diff.sqrMagnitude();
  if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
  return current + diff / std::sqrt(sq) * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Only the side the axis points to matters, not its length; a zero result counts as positive.
  float s = Dot(axis, Cross(from, to));
  return Angle(from, to) * (s < 0 ? -1.0f : 1.0f);
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  float sq = onNormal.sqrMagnitude();
  if (sq < 1e-12f) return zero();
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is
  // scaled by 6 / 4 and gives (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  // A near-zero planeNormal projects to zero, so v comes back unchanged.
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                               float maxMagnitude) {
  float curMag = current.magnitude();
  float tgtMag = target.magnitude();
  // A vector this short has no usable direction, so the move is a straight line limited by
  // maxMagnitude alone.
  if (curMag < kEpsilon || tgtMag < kEpsilon) return MoveTowards(current, target, maxMagnitude);
  Vector3 from = current / curMag;
  Vector3 to = target / tgtMag;
  float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
  // Taking to itself once the limit covers the whole angle prevents overshoot and lands on the
  // exact direction.
  Vector3 dir = maxRadians >= angle ? to : TurnTowards(from, to, maxRadians);
  return dir * Mathf::MoveTowards(curMag, tgtMag, maxMagnitude);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float aMag = a.magnitude();
  float bMag = b.magnitude();
  if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);
  Vector3 from = a / aMag;
  Vector3 to = b / bMag;
  float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
  Vector3 dir = TurnTowards(from, to, angle * t);
  // The turn through sine and cosine carries rounding, so the end direction is set directly.
  if (t == 1) dir = to;
  // Length blends linearly apart from direction: lengths 2 and 4 at t = 0.5 give 3, where a
  // straight blend would cut the corner.
  return dir * Mathf::LerpUnclamped(aMag, bMag, t);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector4 ----

float Vector4::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
  float m = magnitude();
  return m > Vector3::kEpsilon ? *this / m : zero();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return a + (b - a) * t;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
