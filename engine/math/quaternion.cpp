#include "engine/math/quaternion.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "engine/math/euler_angle.h"
#include "engine/math/mathf.h"

namespace engine {

static_assert(Quaternion::kInverseEpsilon == Mathf::Epsilon);

namespace {

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Degrees folded into [0, 360), with -0 turned into 0 and 359.99999 rounding up to 360 sent to 0.
// fmod is exact, and gives a value under 360 in size back as it is: the degrees of an arc tangent
// need no library call.
float WrapDegrees(double deg) {
  double a = deg > -360.0 && deg < 360.0 ? deg : std::fmod(deg, 360.0);
  if (a < 0) a += 360.0;
  float f = static_cast<float>(a + 0.0);
  return f >= 360.0f ? 0.0f : f;
}

// Quaternion of the rotation whose matrix has the given orthonormal columns (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  // Matrix elements mRC (row, column).
  double m00 = r.x, m10 = r.y, m20 = r.z;
  double m01 = u.x, m11 = u.y, m21 = u.z;
  double m02 = f.x, m12 = f.y, m22 = f.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  if (trace > 0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                    static_cast<float>(qw))
      .normalized();
}

// The library's answers for the half angles met last, by their bits: one place for each of 64
// groups of bits. +0 (the places' first bits) never reaches them.
struct KeptSinCos {
  uint64_t bits = 0;
  double s = 0, c = 1;
};
thread_local KeptSinCos g_keptSinCos[64];

// The sine and cosine of a half angle. Many turns leave an axis at zero (a yaw alone, a roll
// alone): sin(+-0) is that very zero and cos(+-0) is 1, so the library is not asked for them.
// Many others come back to a half angle asked shortly before (an axis held at 90 degrees, whole
// degrees drawn at random, a pose's fixed angles): the answers the library gave for its very bits
// are taken again.
void SinCos(double h, double& s, double& c) {
  if (h == 0) {
    s = h;
    c = 1;
    return;
  }
  const uint64_t bits = std::bit_cast<uint64_t>(h);
  KeptSinCos& kept = g_keptSinCos[(bits * 0x9E3779B97F4A7C15ull) >> 58];
  if (kept.bits == bits) {
    s = kept.s;
    c = kept.c;
    return;
  }
  s = std::sin(h);
  c = std::cos(h);
  kept = {bits, s, c};
}

Quaternion Scaled(const Quaternion& q, float s) {
  return {q.x * s, q.y * s, q.z * s, q.w * s};
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Y * X * Z, expanded, in double for a clean read-back.
  double hx = x * kDeg2RadD * 0.5, hy = y * kDeg2RadD * 0.5, hz = z * kDeg2RadD * 0.5;
  double sx, cx, sy, cy, sz, cz;
  SinCos(hx, sx, cx);
  SinCos(hy, sy, cy);
  SinCos(hz, sz, cz);
  // Y * X
  double yx_x = cy * sx, yx_y = sy * cx, yx_z = -sy * sx, yx_w = cy * cx;
  // (Y * X) * Z, with Z = (0, 0, sz, cz)
  double qx = yx_x * cz + yx_y * sz;
  double qy = yx_y * cz - yx_x * sz;
  double qz = yx_z * cz + yx_w * sz;
  double qw = yx_w * cz - yx_z * sz;
  return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
          static_cast<float>(qw)};
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

namespace {

// The elements of the rotation matrix the read-back angles come from, the quaternion made unit
// first; `cp` is the cosine of the pitch. False for a quaternion too short to read.
struct EulerRows {
  double m00, m10, m11, m12, m02, m20, m22, cp;
};

// atan2 with y zero and x positive is that zero, its sign kept, by the C library's rules: the
// read-back of a turn about one axis alone meets it in the other angles, and it needs no call.
inline double Atan2(double y, double x) {
  return y == 0 && x > 0 ? y : std::atan2(y, x);
}

inline bool ReadRows(const Quaternion& q, EulerRows& m) {
  const double n =
      std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
  if (n < 1e-12) return false;
  const double qx = q.x / n, qy = q.y / n, qz = q.z / n, qw = q.w / n;
  m.m00 = 1 - 2 * (qy * qy + qz * qz);
  m.m10 = 2 * (qx * qy + qw * qz);
  m.m11 = 1 - 2 * (qx * qx + qz * qz);
  m.m12 = 2 * (qy * qz - qw * qx);
  m.m02 = 2 * (qx * qz + qw * qy);
  m.m20 = 2 * (qx * qz - qw * qy);
  m.m22 = 1 - 2 * (qx * qx + qy * qy);
  // R = Ry * Rx * Rz: row 1 is (cp sr, cp cr, -sp), column 2 is (cp sy, -sp, cp cy).
  // hypot(+-0, v) is |v| by the same rules (a turn about the vertical alone).
  m.cp = m.m10 == 0 ? std::fabs(m.m11) : std::hypot(m.m10, m.m11);
  return true;
}

inline double Pitch(const EulerRows& m) {
  return Atan2(-m.m12, m.cp);
}

// Straight up or down, yaw and roll turn about the same axis: it is all put in the yaw.
inline bool Upright(const EulerRows& m) {
  return m.cp > 1e-6;
}

inline double Yaw(const EulerRows& m) {
  return Upright(m) ? Atan2(m.m02, m.m22) : Atan2(-m.m20, m.m00);
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
  EulerRows m;
  if (!ReadRows(*this, m)) return {};
  const double roll = Upright(m) ? Atan2(m.m10, m.m11) : 0;
  return {WrapDegrees(Pitch(m) * kRad2DegD), WrapDegrees(Yaw(m) * kRad2DegD),
          WrapDegrees(roll * kRad2DegD)};
}

float EulerPitch(const Quaternion& q) {
  EulerRows m;
  return ReadRows(q, m) ? WrapDegrees(Pitch(m) * kRad2DegD) : 0.0f;
}

float EulerYaw(const Quaternion& q) {
  EulerRows m;
  return ReadRows(q, m) ? WrapDegrees(Yaw(m) * kRad2DegD) : 0.0f;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  double len =
      std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (len < 1e-12) return identity();
  double h = degrees * kDeg2RadD * 0.5;
  double sh, ch;
  SinCos(h, sh, ch);
  double s = sh / len;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s),
          static_cast<float>(axis.z * s), static_cast<float>(ch)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = normalized();
  double cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  double s = std::sqrt(1.0 - cw * cw);
  if (s < 1e-6) {
    degrees = 0;
    axis = Vector3::right();
    return;
  }
  degrees = static_cast<float>(2.0 * std::acos(cw) * kRad2DegD);
  axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                 static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r = r.normalized();
  if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half a turn about any perpendicular axis.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = Mathf::Min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  if (d > 1.0f - 1e-6f) return 0;
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion c = Dot(a, b) < 0 ? Scaled(b, -1) : b;
  return Quaternion(a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t,
                    a.w + (c.w - a.w) * t)
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion qa = a.normalized();
  Quaternion qb = b.normalized();
  double d = Dot(qa, qb);
  if (d < 0) {
    qb = Scaled(qb, -1);
    d = -d;
  }
  if (d > 0.9995) return LerpUnclamped(qa, qb, t);
  double theta = std::acos(d);
  double s = std::sin(theta);
  double wa = std::sin((1.0 - t) * theta) / s;
  double wb = std::sin(t * theta) / s;
  return Quaternion(
             static_cast<float>(qa.x * wa + qb.x * wb), static_cast<float>(qa.y * wa + qb.y * wb),
             static_cast<float>(qa.z * wa + qb.z * wb), static_cast<float>(qa.w * wa + qb.w * wb))
      .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
