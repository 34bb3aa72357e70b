#pragma once
// Axis-aligned 2-D rectangle: position (x, y) is the minimum corner, then width and height.

#include <iosfwd>

#include "engine/math/vector.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  static constexpr Rect zero() { return {}; }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Edge setters keep the opposite edge where it is.
  constexpr void SetXMin(float v) {
    float old = xMax();
    x = v;
    width = old - v;
  }
  constexpr void SetYMin(float v) {
    float old = yMax();
    y = v;
    height = old - v;
  }
  constexpr void SetXMax(float v) { width = v - x; }
  constexpr void SetYMax(float v) { height = v - y; }
  constexpr void SetMinMax(const Vector2& mn, const Vector2& mx) {
    x = mn.x;
    y = mn.y;
    width = mx.x - mn.x;
    height = mx.y - mn.y;
  }
  // Moves the rectangle, keeping its size.
  constexpr void SetPosition(const Vector2& p) {
    x = p.x;
    y = p.y;
  }
  constexpr void SetCenter(const Vector2& c) {
    x = c.x - width * 0.5f;
    y = c.y - height * 0.5f;
  }
  // Resizes about the minimum corner.
  constexpr void SetSize(const Vector2& s) {
    width = s.x;
    height = s.y;
  }

  // Min edges inclusive, max edges exclusive. A rectangle with negative width or height is
  // treated as its normalised form.
  bool Contains(const Vector2& p) const;
  // True when the interiors overlap (touching edges do not count); handles negative sizes.
  bool Overlaps(const Rect& other) const;

  // Maps (0,0)..(1,1) onto the rectangle's corners and back (not clamped).
  constexpr Vector2 NormalizedToPoint(const Vector2& n) const {
    return {x + width * n.x, y + height * n.y};
  }
  Vector2 PointToNormalized(const Vector2& p) const;  // 0 on an axis of zero size

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
