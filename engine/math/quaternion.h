#pragma once
// Unit quaternions for rotations. Angles are degrees. Euler angles apply roll (Z) first, then
// pitch (X), then yaw (Y):  Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward). A positive yaw turns +Z towards +X (right, seen from above), a positive
// pitch turns +Z towards -Y (nose down), a positive roll turns +X towards +Y.

#include <iosfwd>

#include "engine/math/vector.h"

namespace engine {

namespace math_detail {
// What <cmath>'s std::sqrt and std::isfinite are for a float, without <cmath> (see normalized).
inline float Sqrt(float x) { return __builtin_sqrtf(x); }
constexpr bool IsFinite(float x) { return __builtin_isfinite(x); }
}  // namespace math_detail

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  // Mathf::Epsilon (mathf.h is not included here): a squared length at most this has no inverse.
  static constexpr float kInverseEpsilon = 1.17549435e-38f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees);
  // Read back as (pitch, yaw, roll), each in [0, 360). Pitch comes out in [0, 90] or
  // [270, 360); at straight up or down the roll folds into the yaw.
  Vector3 eulerAngles() const;

  // Rotation by degrees about axis (clockwise looking along the axis). A zero axis gives identity.
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // Angle in [0, 360] and unit axis; identity gives 0 degrees about +X.
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  // Rotation whose +Z looks along forward and whose +Y leans towards up. Forward along up falls
  // back to the shortest rotation from +Z to forward; a zero forward gives identity. Never NaN.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // Shortest rotation turning from onto to; either vector zero gives identity.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  // Inline: every world scale and every box test in a shape's own axes turns back by one.
  static Quaternion Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n <= kInverseEpsilon) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between the two orientations, 0..180.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Normalised linear blend along the shorter arc; t clamped to 0..1.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Constant-speed blend along the shorter arc; t clamped to 0..1.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegrees (never past to).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

  // Identity when the length is (nearly) zero. Inline: every world rotation is normalised. The
  // compiler's own square root and finiteness test (what <cmath> calls for a float) keep <cmath>
  // out of this header, which every component sees.
  Quaternion normalized() const {
    float n = math_detail::Sqrt(Dot(*this, *this));
    if (n < 1e-12f || !math_detail::IsFinite(n)) return identity();
    return {x / n, y / n, z / n, w / n};
  }
  void Normalize() { *this = normalized(); }

  // Composition: (a * b) * v == a * (b * v), i.e. b applies first.
  // Inline: composing rotations and rotating vectors sit on every transform update.
  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(const Vector3& v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v)
    Vector3 q(x, y, z);
    Vector3 t = 2.0f * Vector3::Cross(q, v);
    return v + w * t + Vector3::Cross(q, t);
  }

  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
