/*
 * Builds planes with normalized normals and finds where a ray crosses one.
 */
#include "engine/math/ray.h"

#include <cmath>

namespace engine {

// normal is declared before distance, so distance is computed from the already normalized vector.
Plane::Plane(const Vector3& normal_, const Vector3& point)
    : normal(normal_.normalized()), distance(-Vector3::Dot(normal, point)) {}

Plane::Plane(const Vector3& normal_, float distance_)
    : normal(normal_.normalized()), distance(distance_) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float along = Vector3::Dot(ray.direction, normal);
  float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
  if (std::fabs(along) < 1e-7f) {
    enter = 0;
    return false;
  }
  // From (0, 5, 0) straight down onto y = 0: -5 / -1 = 5.
  enter = toPlane / along;
  return enter > 0;
}

}  // namespace engine
