/*
 * Spreads points over a rectangle by growing them outwards from a first one. The two
 * GeneratePoisson overloads only choose that point and the height; Grow works in two dimensions
 * and turns y into z at the end. Three structures stay in step through add: the points, the active
 * indexes still to be grown from, and a grid holding each cell's point index or -1.
 */
#include "core/poisson_disk_generator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/random.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kMaxTries = 30;

std::vector<Vector3> Grow(const engine::Rect& r, float minDist, Vector2 first, float height,
                          int newpoints) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(minDist > 0))
    throw std::invalid_argument("PoissonDiskGenerator: minDist must be positive");
  const float cell = minDist / std::sqrt(2.0f);
  // With a width of 10 and minDist 2 the cell is about 1.414, so 7.07 rounds up to 8 and the extra
  // one makes 9 columns.
  const int cols = std::max(1, static_cast<int>(std::ceil(r.width / cell)) + 1);
  const int rows = std::max(1, static_cast<int>(std::ceil(r.height / cell)) + 1);
  std::vector<int> grid(static_cast<size_t>(cols) * static_cast<size_t>(rows), -1);
  std::vector<Vector2> points;
  std::vector<int> active;
  auto cellOf = [&](Vector2 p, int& cx, int& cy) {
    cx = std::clamp(static_cast<int>((p.x - r.x) / cell), 0, cols - 1);
    cy = std::clamp(static_cast<int>((p.y - r.y) / cell), 0, rows - 1);
  };
  auto add = [&](Vector2 p) {
    int cx, cy;
    cellOf(p, cx, cy);
    grid[static_cast<size_t>(cy) * static_cast<size_t>(cols) + static_cast<size_t>(cx)] =
        static_cast<int>(points.size());
    active.push_back(static_cast<int>(points.size()));
    points.push_back(p);
  };
  auto farEnough = [&](Vector2 p) {
    int cx, cy;
    cellOf(p, cx, cy);
    for (int y = std::max(0, cy - 2); y <= std::min(rows - 1, cy + 2); ++y)
      for (int x = std::max(0, cx - 2); x <= std::min(cols - 1, cx + 2); ++x) {
        int idx = grid[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)];
        if (idx >= 0 && Vector2::SqrDistance(points[static_cast<size_t>(idx)], p) < minDist * minDist)
          return false;
      }
    return true;
  };
  // The first point goes in untested, so the result holds it even when newpoints is 0.
  add(first);
  // Up to newpoints candidates around each grown point, and never more than kMaxTries: a few
  // dozen tries fill a point's ring, and more would make a large request cost its square.
  const int tries = std::min(newpoints, kMaxTries);
  // The count is checked only between grown points: with newpoints 10 and 9 points so far, one
  // more round of 10 tries can end with 19.
  while (!active.empty() && static_cast<int>(points.size()) < newpoints) {
    int pick = engine::Random::Range(0, static_cast<int>(active.size()));
    // Copied by value, because add can reallocate points while the candidates are tried.
    Vector2 centre = points[static_cast<size_t>(active[static_cast<size_t>(pick)])];
    active.erase(active.begin() + pick);
    for (int k = 0; k < tries; ++k) {
      float angle = engine::Random::Range(0.0f, 2.0f * 3.14159265f);
      float radius = engine::Random::Range(minDist, 2 * minDist);
      Vector2 c(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
      if (c.x < r.xMin() || c.x > r.xMax() || c.y < r.yMin() || c.y > r.yMax()) continue;
      if (farEnough(c)) add(c);
    }
  }
  std::vector<Vector3> out;
  out.reserve(points.size());
  for (Vector2 p : points) out.emplace_back(p.x, height, p.y);
  return out;
}

}  // namespace

std::vector<Vector3> PoissonDiskGenerator::GeneratePoisson(const engine::Rect& r, float minDist,
                                                           float height, int newpoints) {
  Vector2 first(engine::Random::Range(r.xMin(), r.xMax()), engine::Random::Range(r.yMin(), r.yMax()));
  return Grow(r, minDist, first, height, newpoints);
}

std::vector<Vector3> PoissonDiskGenerator::GeneratePoisson(const engine::Rect& r, float minDist,
                                                           const Vector3& initialPoint,
                                                           int newpoints) {
  return Grow(r, minDist, Vector2(initialPoint.x, initialPoint.z), initialPoint.y, newpoints);
}
