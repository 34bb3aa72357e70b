/*
 * Grows a box stored as centre and half-size, and tests it against points, boxes and rays. Both
 * forms of Encapsulate go to corners, take the minimum and maximum, and convert back, in SSE2
 * registers where the build has them and through SetMinMax otherwise. The tests work on the
 * corners from min() and max() and leave the box unchanged.
 */
#include "engine/math/bounds.h"

#include <cmath>
#include <ostream>
#include <utility>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/math/mathf.h"
#include "engine/math/ray.h"

namespace engine {

// The centre is built from the extents just set, so the order matters: x from 2 to 10 gives extent
// 4, then centre 6. Corners are not swapped; mn above mx leaves a negative extent, and Contains is
// then false for every point.
void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

#if defined(__SSE2__)
// The scalar form's operations, x, y and z side by side: minps and maxps answer a < b ? a : b and
// a > b ? a : b as Mathf::Min and Mathf::Max do (a NaN or a pair of zeros gives the second), so
// the floats are the same.
namespace {
__m128 Lanes(const Vector3& v) {
  return _mm_setr_ps(v.x, v.y, v.z, 0);
}
void Store(Vector3& v, __m128 a) {
  // _mm_store_ps writes four floats to a 16-byte aligned address, so the lanes go through this
  // array and the fourth is dropped.
  alignas(16) float f[4];
  _mm_store_ps(f, a);
  v = Vector3(f[0], f[1], f[2]);
}
}  // namespace

// With centre 0 and extent 1 on x, a point at 5 gives corners -1 and 5, so extent 3 and centre 2.
// The point is the second operand, so a NaN coordinate in it passes into the box.
void Bounds::Encapsulate(const Vector3& point) {
  const __m128 c = Lanes(center), e = Lanes(extents), p = Lanes(point);
  const __m128 mn = _mm_min_ps(_mm_sub_ps(c, e), p);
  const __m128 mx = _mm_max_ps(_mm_add_ps(c, e), p);
  const __m128 half = _mm_mul_ps(_mm_sub_ps(mx, mn), _mm_set1_ps(0.5f));
  Store(extents, half);
  Store(center, _mm_add_ps(mn, half));
}

void Bounds::Encapsulate(const Bounds& other) {
  const __m128 c = Lanes(center), e = Lanes(extents);
  const __m128 oc = Lanes(other.center), oe = Lanes(other.extents);
  const __m128 mn = _mm_min_ps(_mm_sub_ps(c, e), _mm_sub_ps(oc, oe));
  const __m128 mx = _mm_max_ps(_mm_add_ps(c, e), _mm_add_ps(oc, oe));
  const __m128 half = _mm_mul_ps(_mm_sub_ps(mx, mn), _mm_set1_ps(0.5f));
  Store(extents, half);
  Store(center, _mm_add_ps(mn, half));
}
#else
void Bounds::Encapsulate(const Vector3& point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}
#endif

// Half the amount goes on each side: Expand(2) takes an extent of 1 to 2 and the size from 2 to 4.
void Bounds::Expand(float amount) {
  extents += Vector3(amount, amount, amount) * 0.5f;
}

void Bounds::Expand(const Vector3& amount) {
  extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
  Vector3 mn = min(), mx = max();
  return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y),
          Mathf::Clamp(p.z, mn.z, mx.z)};
}

float Bounds::SqrDistance(const Vector3& p) const {
  return Vector3::SqrDistance(p, ClosestPoint(p));
}

bool Bounds::Intersects(const Bounds& o) const {
  Vector3 amn = min(), amx = max(), bmn = o.min(), bmx = o.max();
  return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
         amx.z >= bmn.z;
}

// The distance counts multiples of ray.direction, so it is a length when the direction has unit
// length. From x = -5 along (1, 0, 0), a box spanning -1 to 1 on each axis, with y and z of the
// origin at 0, gives entry 4 and exit 6, so 4. On false, distance is not written.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slabs: the ray is inside the box between the largest entry and the smallest exit.
  Vector3 mn = min(), mx = max();
  float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to these faces never crosses them, and dividing by a zero d could give NaN.
    // It only has to start between them.
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[axis] || o > mx[axis]) return false;
      continue;
    }
    float t0 = (mn[axis] - o) / d, t1 = (mx[axis] - o) / d;
    // A negative direction meets the max face first.
    if (t0 > t1) std::swap(t0, t1);
    tEnter = Mathf::Max(tEnter, t0);
    tExit = Mathf::Min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (tExit < 0) return false;
  // A negative entry means the origin is inside.
  distance = Mathf::Max(tEnter, 0.0f);
  return true;
}

bool Bounds::IntersectRay(const Ray& ray) const {
  float d = 0;
  return IntersectRay(ray, d);
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace engine
