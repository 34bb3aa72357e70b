#pragma once
// Rays and planes.

#include "engine/math/vector.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();  // unit length (zero if built from a zero vector)

  constexpr Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_)
      : origin(origin_), direction(direction_.normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0. The normal is unit length.
struct Plane {
  Vector3 normal = Vector3::up();
  float distance = 0;

  constexpr Plane() = default;
  // Through point, facing along normal.
  Plane(const Vector3& normal_, const Vector3& point);
  Plane(const Vector3& normal_, float distance_);
  // Through three points; the normal follows Cross(b - a, c - a) (a clockwise triangle seen
  // from the front in our left-handed world faces the viewer).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c);

  // Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(const Vector3& p) const {
    return Vector3::Dot(normal, p) + distance;
  }
  constexpr bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0; }
  constexpr bool SameSide(const Vector3& a, const Vector3& b) const {
    return GetSide(a) == GetSide(b);
  }
  constexpr Vector3 ClosestPointOnPlane(const Vector3& p) const {
    return p - normal * GetDistanceToPoint(p);
  }
  constexpr Plane flipped() const {
    Plane q;
    q.normal = -normal;
    q.distance = -distance;
    return q;
  }
  // Distance along the ray to the plane. False when the ray is parallel (enter = 0) or the plane
  // lies behind the origin (enter is then the negative distance).
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
