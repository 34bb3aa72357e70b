#include "engine/math/bounds.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "engine/math/mathf.h"
#include "engine/math/ray.h"

namespace engine {

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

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

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slabs: the ray is inside the box between the largest entry and the smallest exit.
  Vector3 mn = min(), mx = max();
  float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[axis] || o > mx[axis]) return false;
      continue;
    }
    float t0 = (mn[axis] - o) / d, t1 = (mx[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = Mathf::Max(tEnter, t0);
    tExit = Mathf::Min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (tExit < 0) return false;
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
