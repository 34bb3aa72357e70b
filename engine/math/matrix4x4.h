#pragma once
// 4x4 float matrix, column-major: m[col * 4 + row]. Points are columns, transforms compose right
// to left: (A * B) * p applies B first. TRS(t, r, s) = Translate(t) * Rotate(r) * Scale(s).

#include <iosfwd>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};  // all zero by default; use identity() for the unit matrix

  static Matrix4x4 identity();
  static Matrix4x4 zero() { return {}; }
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  // Projection for our left-handed view space (the camera looks along +Z, Y up). Clip space
  // follows the -1..1 depth convention: near maps to z/w = -1, far to +1; w_clip = z_view.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  // Orthographic projection for the same view space and depth range.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  // The zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }

  // Indices outside 0..3 throw std::out_of_range.
  Vector4 GetColumn(int col) const;
  void SetColumn(int col, const Vector4& v);
  Vector4 GetRow(int row) const;
  void SetRow(int row, const Vector4& v);
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Full transform with the perspective divide (skipped when w is 0).
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform: the bottom row is taken as (0, 0, 0, 1).
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // Upper 3x3 only (no translation).
  Vector3 MultiplyVector(const Vector3& v) const;

  Vector4 operator*(const Vector4& v) const;
  Matrix4x4 operator*(const Matrix4x4& o) const;

  // Rotation of the orthonormalised upper 3x3. With a mirroring matrix (negative determinant)
  // the X axis is taken as flipped, matching lossyScale's negative x.
  Quaternion rotation() const;
  // Lengths of the three axis columns; x is negative when the matrix mirrors.
  Vector3 lossyScale() const;

  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

// Inline: a transform's world matrix is composed from these at every pose change.
inline Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  r(0, 0) = 1 - 2 * (y * y + z * z);
  r(0, 1) = 2 * (x * y - w * z);
  r(0, 2) = 2 * (x * z + w * y);
  r(1, 0) = 2 * (x * y + w * z);
  r(1, 1) = 1 - 2 * (x * x + z * z);
  r(1, 2) = 2 * (y * z - w * x);
  r(2, 0) = 2 * (x * z - w * y);
  r(2, 1) = 2 * (y * z + w * x);
  r(2, 2) = 1 - 2 * (x * x + y * y);
  r(3, 3) = 1;
  return r;
}

inline Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                                const Vector3& scale) {
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

inline Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat);

}  // namespace engine
