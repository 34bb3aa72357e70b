#pragma once
// Axis-aligned box given by its centre and half-size (extents).

#include <iosfwd>

#include "engine/math/vector.h"

namespace engine {

struct Ray;

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size)
      : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetSize(const Vector3& s) { extents = s * 0.5f; }
  void SetMinMax(const Vector3& mn, const Vector3& mx);

  // Grows to include the point or box.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount);
  void Expand(const Vector3& amount);

  // Faces count as inside.
  bool Contains(const Vector3& point) const;
  // The point clamped into the box.
  Vector3 ClosestPoint(const Vector3& point) const;
  // Squared distance from the point to the box, 0 inside.
  float SqrDistance(const Vector3& point) const;
  // Touching boxes intersect.
  bool Intersects(const Bounds& other) const;
  // Distance along the ray to where it enters the box; 0 when the origin is inside. False when it
  // misses or the box lies behind the origin.
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const;

  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace engine
