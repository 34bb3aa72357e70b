#include "engine/math/matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#include <glm/mat4x4.hpp>
#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// glm's mat4 has the same column-major layout as ours.
glm::mat4 ToGlm(const Matrix4x4& a) {
  return glm::make_mat4(a.m);
}

#if !defined(__SSE2__)
Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  std::memcpy(r.m, glm::value_ptr(g), sizeof(r.m));
  return r;
}
#endif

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

#if defined(__SSE2__)
// glm's inverse and determinant, four lanes at a time: every lane the scalar form's operations on
// the same operands in its order (the build has no fused multiply-add), so the bits are its own.
// Row r of columns 2, 2, 1, 1 (x) and of columns 3, 3, 3, 2 (y) give the cofactor pairs of rows
// i, j as x_i * y_j - y_i * x_j: glm's Fac0..Fac5 for (i, j) = (2, 3), (1, 3), (1, 2), (0, 3),
// (0, 2), (0, 1). The determinant glm works out on its own takes the same six pairs and the same
// products with row 0 as the inverse's first row does, summed left to right; the inverse divides
// by those products summed two by two.
Matrix4x4 Matrix4x4::inverse() const {
  const __m128 c0 = _mm_loadu_ps(m), c1 = _mm_loadu_ps(m + 4), c2 = _mm_loadu_ps(m + 8),
               c3 = _mm_loadu_ps(m + 12);
#define COVERLINE_X(r) _mm_shuffle_ps(c2, c1, _MM_SHUFFLE(r, r, r, r))
#define COVERLINE_Y(r)                                                      \
  _mm_shuffle_ps(_mm_shuffle_ps(c3, c2, _MM_SHUFFLE(r, r, r, r)),           \
                 _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(r, r, r, r)), _MM_SHUFFLE(2, 0, 0, 0))
#define COVERLINE_V(r)                                                      \
  _mm_shuffle_ps(_mm_shuffle_ps(c1, c0, _MM_SHUFFLE(r, r, r, r)),           \
                 _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(r, r, r, r)), _MM_SHUFFLE(2, 2, 2, 0))
  const __m128 x0 = COVERLINE_X(0), x1 = COVERLINE_X(1), x2 = COVERLINE_X(2), x3 = COVERLINE_X(3);
  const __m128 y0 = COVERLINE_Y(0), y1 = COVERLINE_Y(1), y2 = COVERLINE_Y(2), y3 = COVERLINE_Y(3);
  const __m128 v0 = COVERLINE_V(0), v1 = COVERLINE_V(1), v2 = COVERLINE_V(2), v3 = COVERLINE_V(3);
#undef COVERLINE_X
#undef COVERLINE_Y
#undef COVERLINE_V
  auto fac = [](__m128 xi, __m128 yj, __m128 yi, __m128 xj) {
    return _mm_sub_ps(_mm_mul_ps(xi, yj), _mm_mul_ps(yi, xj));
  };
  const __m128 f0 = fac(x2, y3, y2, x3), f1 = fac(x1, y3, y1, x3), f2 = fac(x1, y2, y1, x2),
               f3 = fac(x0, y3, y0, x3), f4 = fac(x0, y2, y0, x2), f5 = fac(x0, y1, y0, x1);
  // (a * fa - b * fb) + c * fc, then the column's signs.
  auto col = [](__m128 a, __m128 fa, __m128 b, __m128 fb, __m128 c, __m128 fc, __m128 sign) {
    return _mm_mul_ps(
        _mm_add_ps(_mm_sub_ps(_mm_mul_ps(a, fa), _mm_mul_ps(b, fb)), _mm_mul_ps(c, fc)), sign);
  };
  const __m128 signA = _mm_setr_ps(1, -1, 1, -1), signB = _mm_setr_ps(-1, 1, -1, 1);
  const __m128 i0 = col(v1, f0, v2, f1, v3, f2, signA);
  const __m128 i1 = col(v0, f0, v2, f3, v3, f4, signB);
  const __m128 i2 = col(v0, f1, v1, f3, v3, f5, signA);
  const __m128 i3 = col(v0, f2, v1, f4, v2, f5, signB);
  // The first row (each column's first lane) times column 0.
  const __m128 row0 = _mm_shuffle_ps(_mm_unpacklo_ps(i0, i1), _mm_unpacklo_ps(i2, i3),
                                     _MM_SHUFFLE(1, 0, 1, 0));
  alignas(16) float p[4];
  _mm_store_ps(p, _mm_mul_ps(c0, row0));
  const float det = ((p[0] + p[1]) + p[2]) + p[3];
  if (det == 0 || !std::isfinite(det)) return zero();
  const __m128 k = _mm_set1_ps(1.0f / ((p[0] + p[1]) + (p[2] + p[3])));
  Matrix4x4 r;
  _mm_storeu_ps(r.m, _mm_mul_ps(i0, k));
  _mm_storeu_ps(r.m + 4, _mm_mul_ps(i1, k));
  _mm_storeu_ps(r.m + 8, _mm_mul_ps(i2, k));
  _mm_storeu_ps(r.m + 12, _mm_mul_ps(i3, k));
  return r;
}
#else
Matrix4x4 Matrix4x4::inverse() const {
  float det = determinant();
  if (det == 0 || !std::isfinite(det)) return zero();
  return FromGlm(glm::inverse(ToGlm(*this)));
}
#endif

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
