#pragma once
// 2-, 3- and 4-component float vectors. The world is left-handed: X right, Y up, Z forward.
// Equality is exact; use Mathf::Approximately or a distance check for tolerant compares.

#include <iosfwd>

namespace engine {

struct Vector3;

namespace detail {
// Reports an out-of-range component index (throws std::out_of_range).
[[noreturn]] void ThrowComponentIndex(const char* type, int index);
}  // namespace detail

struct Vector2 {
  float x = 0, y = 0;

  // Vectors shorter than this normalise to zero.
  static constexpr float kEpsilon = 1e-5f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z.
  explicit constexpr Vector2(const Vector3& v);

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    detail::ThrowComponentIndex("Vector2", i);
  }
  float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  static constexpr float SqrDistance(const Vector2& a, const Vector2& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
  }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);  // t clamped to 0..1
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
  // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Signed angle in degrees, positive counter-clockwise (from +X towards +Y).
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  static Vector2 Min(const Vector2& a, const Vector2& b);
  static Vector2 Max(const Vector2& a, const Vector2& b);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
  // The vector turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // Critically damped spring towards target; velocity is carried between calls.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
  friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return a *= s; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return a *= s; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return a /= s; }
  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  // Vectors shorter than this normalise to zero.
  static constexpr float kEpsilon = 1e-5f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  // z = 0.
  explicit constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Zero for vectors shorter than kEpsilon.
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }
  constexpr Vector2 xy() const { return {x, y}; }

  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    detail::ThrowComponentIndex("Vector3", i);
  }
  float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // The usual cross product; in our left-handed world Cross(up, forward) == right.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b);
  static constexpr float SqrDistance(const Vector3& a, const Vector3& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
  }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to 0..1
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
  // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle in degrees, signed by the turn's sense about axis (positive clockwise looking along
  // the axis, as a positive yaw about up turns right).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static Vector3 Min(const Vector3& a, const Vector3& b);
  static Vector3 Max(const Vector3& a, const Vector3& b);
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // Projection of v onto the line through onNormal (zero when onNormal is zero).
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
  // Turns current towards target by at most maxRadians and changes its length by at most
  // maxMagnitude. With a zero vector on either side it moves straight (MoveTowards).
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                               float maxMagnitude);
  // Spherical blend: the direction turns by t of the angle, the length blends linearly.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);  // t clamped to 0..1
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Critically damped spring towards target; velocity is carried between calls.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
  friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit constexpr Vector4(const Vector3& v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 one() { return {1, 1, 1, 1}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  Vector4 normalized() const;
  constexpr Vector3 xyz() const { return {x, y, z}; }

  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    if (i == 3) return w;
    detail::ThrowComponentIndex("Vector4", i);
  }
  float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);  // t clamped to 0..1
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }

  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  constexpr Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }
  friend constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
  friend constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
  friend constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
  friend constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
  friend constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }
  friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
