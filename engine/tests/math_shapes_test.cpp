/*
 * Checks the small value types of the math library: colours, rectangles, boxes, rays, planes and
 * layer masks. Inputs are mostly chosen so that the expected floats can be worked out by hand, and
 * the edge rules are pinned on purpose, since they differ by type: a Rect leaves out its max edges
 * while Bounds count their faces. One test compares Bounds byte for byte with a reference
 * calculation, so rewriting how a box grows must keep every rounding step. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"

namespace engine {
namespace {

TEST(MathColor, ParseHex) {
  struct Case {
    const char* text;
    bool ok;
    // Read only for rows with ok set; failing rows leave it empty.
    Color32 want;
  };
  const std::vector<Case> cases = {
      {"#FF8000", true, {255, 128, 0, 255}},
      {"#ff800080", true, {255, 128, 0, 128}},
      {"#0F0", true, {0, 255, 0, 255}},
      {"#0F08", true, {0, 255, 0, 136}},
      {"FF8000", false, {}},
      {"#FF800", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
      {"#", false, {}},
      {"#FF8000FF00", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Magenta marks the output as unwritten: a failed parse must leave the caller's colour as it
    // was. In the short forms each digit is doubled, so the 8 in #0F08 becomes 0x88 = 136.
    Color out = Color::magenta();
    EXPECT_EQ(Color::TryParseHex(c.text, out), c.ok);
    if (c.ok) {
      EXPECT_EQ(Color32(out), c.want);
    } else {
      EXPECT_EQ(out, Color::magenta());
    }
  }
}

TEST(MathColor, HexRoundTripAndClamp) {
  // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex; cutting the fraction off would give
  // 7F.
  EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "#FF8000FF");
  EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(false), "#FF8000");
  EXPECT_EQ(Color(2, -1, 0, 0).ToHex(), "#FF000000");
  Color c;
  ASSERT_TRUE(Color::TryParseHex("#12ABEF7C", c));
  EXPECT_EQ(c.ToHex(), "#12ABEF7C");
}

TEST(MathColor, Color32ConversionsRoundAndClamp) {
  // Channels are clamped, then rounded: 1.5 gives 255, -0.2 gives 0, and 0.999 * 255 = 254.7 gives
  // 255.
  EXPECT_EQ(Color32(Color(0.5f, 1.5f, -0.2f, 0.999f)), Color32(128, 255, 0, 255));
  EXPECT_EQ(Color32(10, 20, 30, 40).ToColor(),
            Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));
  EXPECT_EQ(Color32(Color32(7, 8, 9, 10).ToColor()), Color32(7, 8, 9, 10));
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 2), Color32(255, 255, 255, 255));
}

TEST(MathColor, BlendsAndOperators) {
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 1.5f), Color::white());
  EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::red() * 0.5f, Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(Color(1, 1, 1, 1) * Color(0.5f, 0.25f, 0, 1), Color(0.5f, 0.25f, 0, 1));
  // Sums are not clamped and alpha is added like the other channels, hence 1 + 1 = 2.
  EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
  float h = 0, s = 0, v = 0;
  // Hue runs from 0 to 1, not in degrees: cyan, at 180 degrees, is 0.5. Saturation is (max - min)
  // / max = 1 and value is the largest channel.
  Color::RGBToHSV(Color(0, 0.5f, 0.5f), h, s, v);
  EXPECT_NEAR(h, 0.5f, 1e-6f);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(v, 0.5f);
  Color back = Color::HSVToRGB(h, s, v);
  EXPECT_NEAR(back.g, 0.5f, 1e-6f);
  EXPECT_NEAR(back.r, 0, 1e-6f);
}

TEST(MathRect, EdgesAndContainment) {
  // Position, then size: x runs from 1 to 1 + 4 = 5 and y from 2 to 2 + 3 = 5.
  Rect r(1, 2, 4, 3);
  EXPECT_EQ(r.xMax(), 5);
  EXPECT_EQ(r.center(), Vector2(3, 3.5f));
  EXPECT_TRUE(r.Contains({1, 2}));   // min edges inside
  EXPECT_FALSE(r.Contains({5, 3}));  // max edges outside
  EXPECT_FALSE(r.Contains({3, 5}));
  EXPECT_TRUE(r.Contains({4.99f, 4.99f}));
  // A negative size extends backwards from the corner, so this covers 1 to 5 on both axes.
  EXPECT_TRUE(Rect(5, 5, -4, -4).Contains({2, 2}));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);

  Rect e = r;
  e.SetXMin(0);  // keeps xMax
  EXPECT_EQ(e.xMax(), 5);
  EXPECT_EQ(e.width, 5);
  // Moving one edge changes the size and holds the opposite edge: the height becomes 10 - 2 = 8.
  // SetCenter below moves the box and keeps its size.
  e.SetYMax(10);
  EXPECT_EQ(e.yMin(), 2);
  e.SetCenter({0, 0});
  EXPECT_EQ(e.size(), Vector2(5, 8));
  EXPECT_EQ(e.center(), Vector2(0, 0));
  // The inverse of NormalizedToPoint: (3 - 1) / 4 and (3.5 - 2) / 3 are both 0.5.
  EXPECT_EQ(r.PointToNormalized({3, 3.5f}), Vector2(0.5f, 0.5f));
  EXPECT_EQ(r.NormalizedToPoint({1, 1}), r.max());
}

TEST(MathRect, Overlaps) {
  Rect a(0, 0, 2, 2);
  EXPECT_TRUE(a.Overlaps({1, 1, 2, 2}));
  EXPECT_FALSE(a.Overlaps({2, 0, 2, 2}));  // touching edges
  EXPECT_FALSE(a.Overlaps({0, 3, 1, 1}));
  // Spans x 1 to 3 once normalised, which shares 1 to 2 with a.
  EXPECT_TRUE(a.Overlaps({3, 1, -2, 0.5f}));  // negative width normalised
}

TEST(MathBounds, BuildAndGrow) {
  // The second argument is the full size, so the extents are 1 and the box runs from -1 to 1.
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  // Only the max x face moves, from 1 to 3; the centre follows to (-1 + 3) / 2 = 1.
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
  EXPECT_EQ(b.max().y, 10.5f);
  Bounds e({0, 0, 0}, {2, 2, 2});
  // The amount is added to the whole size, so each face moves out by half of it.
  e.Expand(1);
  EXPECT_EQ(e.size(), Vector3(3, 3, 3));
  Bounds m;
  m.SetMinMax({1, 2, 3}, {3, 6, 9});
  EXPECT_EQ(m.center, Vector3(2, 4, 6));
  EXPECT_EQ(m.extents, Vector3(1, 2, 3));
}

// Growing a box gives the floats of its scalar form, min and max worked out from the centre and
// extents, the box set back from them: renderers' boxes grown point by point (a line's, a trail's)
// are compared to the bit by the culling's kept answers. Zeros of either sign, NaNs and infinities
// pick the same side as Mathf::Min and Mathf::Max do.
TEST(MathBounds, GrowingKeepsTheScalarFormsFloats) {
  // Comparing bytes tells -0 from 0 and lets a NaN match an identical NaN; == would do neither. It
  // relies on Bounds holding nothing but its floats, as padding bytes would be compared too.
  auto bits = [](const Bounds& a, const Bounds& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // The reference form. The box is taken by value, so the caller's stays unchanged, and a point is
  // passed as both mn and mx.
  auto grown = [](Bounds b, const Vector3& mn, const Vector3& mx) {
    b.SetMinMax(Vector3::Min(b.min(), mn), Vector3::Max(b.max(), mx));
    return b;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Bounds> boxes = {
      Bounds({0, 0, 0}, {2, 2, 2}),          Bounds({0.1f, -7.3f, 1e6f}, {0.3f, 0, 5}),
      Bounds({-0.0f, 0, -0.0f}, {0, 0, 0}),  Bounds({3, nan, 1}, {1, 1, 1}),
      Bounds({1e30f, -1e-30f, 4}, {inf, 2, 1e-38f}),
  };
  const std::vector<Vector3> points = {
      {3, 0, 0},     {-0.0f, 0.0f, -0.0f}, {0.1f, 0.2f, 0.3f}, {nan, 1, -1},
      {inf, -inf, 0}, {-1e7f, 3.5f, 1e-40f},
  };
  for (const Bounds& box : boxes) {
    for (const Vector3& p : points) {
      // A fresh copy for each pairing, so growth from one point does not carry into the next.
      Bounds b = box;
      b.Encapsulate(p);
      EXPECT_TRUE(bits(b, grown(box, p, p))) << box << " with " << p;
    }
    for (const Bounds& other : boxes) {
      Bounds b = box;
      b.Encapsulate(other);
      EXPECT_TRUE(bits(b, grown(box, other.min(), other.max()))) << box << " with " << other;
    }
  }
}

TEST(MathBounds, PointQueries) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1}));  // faces count
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
  EXPECT_EQ(b.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3(0.2f, 0.3f, 0.4f));
  // Measured from the nearest point of the box, (1, 1, 0): 3 along x and 4 along y, so 9 + 16.
  EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 0}), 9 + 16);
  EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0);
  // This box starts at x = 1, just where b ends, and sharing a face is enough.
  EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
}

TEST(MathBounds, IntersectRay) {
  // Spans z 9 to 11, and -1 to 1 on x and y. The diagonal ray enters the x and z slabs together
  // after 4 steps of (1, 0, 1), a distance of 4 * sqrt(2).
  Bounds b({0, 0, 10}, {2, 2, 2});
  struct Case {
    const char* name;
    Ray ray;
    bool hit;
    float distance;
  };
  const std::vector<Case> cases = {
      {"straight at it", Ray({0, 0, 0}, {0, 0, 1}), true, 9},
      {"unnormalised direction", Ray({0, 0, 0}, {0, 0, 5}), true, 9},
      {"from inside", Ray({0, 0, 10}, {1, 0, 0}), true, 0},
      {"behind the origin", Ray({0, 0, 20}, {0, 0, 1}), false, 0},
      {"passing beside", Ray({0, 2, 0}, {0, 0, 1}), false, 0},
      {"parallel outside the slab", Ray({5, 0, 0}, {0, 0, 1}), false, 0},
      {"diagonal", Ray({-5, 0, 5}, {1, 0, 1}), true, 4 * 1.41421356f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting below zero proves that a ray from inside really writes 0.
    float d = -1;
    EXPECT_EQ(b.IntersectRay(c.ray, d), c.hit);
    if (c.hit) {
      EXPECT_NEAR(d, c.distance, 1e-4f);
    }
  }
}

TEST(MathRayPlane, RayNormalisesAndSteps) {
  Ray r({1, 0, 0}, {0, 0, 10});
  EXPECT_EQ(r.direction, Vector3::forward());
  EXPECT_EQ(r.GetPoint(3), Vector3(1, 0, 3));
}

TEST(MathRayPlane, PlaneSidesDistancesAndRaycast) {
  Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));  // y = 1, facing up
  EXPECT_EQ(ground.normal, Vector3::up());
  EXPECT_EQ(ground.GetDistanceToPoint({5, 4, 5}), 3);
  EXPECT_EQ(ground.GetDistanceToPoint({0, -1, 0}), -2);
  EXPECT_TRUE(ground.GetSide({0, 2, 0}));
  EXPECT_FALSE(ground.SameSide({0, 2, 0}, {0, 0, 0}));
  EXPECT_EQ(ground.ClosestPointOnPlane({3, 7, 4}), Vector3(3, 1, 4));

  float enter = 0;
  // The result is false both for a plane behind the ray and for a parallel ray; the sign of enter
  // tells them apart, negative for behind and 0 for parallel.
  EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 4);
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
  EXPECT_LT(enter, 0);
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
  EXPECT_EQ(enter, 0);

  // Three points: the normal follows Cross(b - a, c - a).
  Plane tri(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
  EXPECT_EQ(tri.normal, Vector3::up());
  EXPECT_EQ(tri.flipped().normal, Vector3::down());
}

TEST(MathLayerMask, Bits) {
  // Layers outside 0 to 31 are dropped: 40 and -1 set no bit.
  LayerMask m = LayerMask::FromLayers({0, 8, 31, 40, -1});
  EXPECT_EQ(uint32_t(m), (1u << 0) | (1u << 8) | (1u << 31));
  EXPECT_TRUE(m.Contains(8));
  EXPECT_FALSE(m.Contains(9));
  // Needs a range check, since shifting a 32-bit value by 32 is undefined in C++.
  EXPECT_FALSE(m.Contains(32));
  EXPECT_FALSE(m.Contains(-1));
  EXPECT_TRUE(LayerMask::Everything().Contains(20));
  EXPECT_FALSE(LayerMask::Nothing().Contains(0));
  EXPECT_EQ(m.without(8).with(12), LayerMask::FromLayers({0, 12, 31}));
  // Bit 8 is still set here: without() and with() return new masks and leave m alone.
  EXPECT_EQ(m & (1u << 8), 1u << 8);
}

}  // namespace
}  // namespace engine
