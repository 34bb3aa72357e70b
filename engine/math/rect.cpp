/*
 * Point and overlap tests that accept negative sizes, the map from a point to fractions of the
 * rectangle, and stream output.
 */
#include "engine/math/rect.h"

#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

bool Rect::Contains(const Vector2& p) const {
  // With x = 10 and width = -4 the edges become 6 and 10: 6 is inside, 10 is not.
  float x0 = Mathf::Min(xMin(), xMax()), x1 = Mathf::Max(xMin(), xMax());
  float y0 = Mathf::Min(yMin(), yMax()), y1 = Mathf::Max(yMin(), yMax());
  return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

bool Rect::Overlaps(const Rect& o) const {
  float ax0 = Mathf::Min(xMin(), xMax()), ax1 = Mathf::Max(xMin(), xMax());
  float ay0 = Mathf::Min(yMin(), yMax()), ay1 = Mathf::Max(yMin(), yMax());
  float bx0 = Mathf::Min(o.xMin(), o.xMax()), bx1 = Mathf::Max(o.xMin(), o.xMax());
  float by0 = Mathf::Min(o.yMin(), o.yMax()), by1 = Mathf::Max(o.yMin(), o.yMax());
  return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
}

Vector2 Rect::PointToNormalized(const Vector2& p) const {
  // Works for negative sizes too: x = 10, width = -4 and p.x = 8 give 0.5.
  return {width != 0 ? (p.x - x) / width : 0.0f, height != 0 ? (p.y - y) / height : 0.0f};
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height
            << ')';
}

}  // namespace engine
