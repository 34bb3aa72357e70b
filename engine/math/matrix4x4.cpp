#include "engine/math/matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// glm's mat4 has the same column-major layout as ours.
glm::mat4 ToGlm(const Matrix4x4& a) {
  return glm::make_mat4(a.m);
}

Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  std::memcpy(r.m, glm::value_ptr(g), sizeof(r.m));
  return r;
}

void CheckIndex(int i) {
  if (i < 0 || i > 3) detail::ThrowComponentIndex("Matrix4x4 row/column", i);
}

}  // namespace

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 r = identity();
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 r;
  r.m[0] = v.x;
  r.m[5] = v.y;
  r.m[10] = v.z;
  r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r = identity();
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  float det = determinant();
  if (det == 0 || !std::isfinite(det)) return zero();
  return FromGlm(glm::inverse(ToGlm(*this)));
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

float Matrix4x4::determinant() const {
  return glm::determinant(ToGlm(*this));
}

bool Matrix4x4::isIdentity() const {
  return *this == identity();
}

Vector4 Matrix4x4::GetColumn(int col) const {
  CheckIndex(col);
  return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
  CheckIndex(col);
  m[col * 4] = v.x;
  m[col * 4 + 1] = v.y;
  m[col * 4 + 2] = v.z;
  m[col * 4 + 3] = v.w;
}

Vector4 Matrix4x4::GetRow(int row) const {
  CheckIndex(row);
  return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
  CheckIndex(row);
  m[row] = v.x;
  m[4 + row] = v.y;
  m[8 + row] = v.z;
  m[12 + row] = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  if (r.w == 0) return r.xyz();
  return r.xyz() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, col);
      r(row, col) = s;
    }
  }
  return r;
}

Quaternion Matrix4x4::rotation() const {
  // The X column follows from the other two (flipped for a mirroring matrix, see lossyScale).
  Vector3 up(m[4], m[5], m[6]);
  Vector3 forward(m[8], m[9], m[10]);
  return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::lossyScale() const {
  Vector3 s(Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
            Vector3(m[8], m[9], m[10]).magnitude());
  Vector3 c0(m[0], m[1], m[2]), c1(m[4], m[5], m[6]), c2(m[8], m[9], m[10]);
  if (Vector3::Dot(Vector3::Cross(c1, c2), c0) < 0) s.x = -s.x;
  return s;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
  os << '[';
  for (int row = 0; row < 4; ++row) {
    if (row) os << "; ";
    for (int col = 0; col < 4; ++col) os << (col ? " " : "") << mat(row, col);
  }
  return os << ']';
}

}  // namespace engine
