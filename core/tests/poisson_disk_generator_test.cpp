// The Poisson-disk points: seeded results pinned for the sizes the game asks for (30 or fewer;
// the psychic boss asks for its few hover points), and a large growth that reaches its count
// with every point inside the rectangle and none too close to another.

#include <gtest/gtest.h>

#include <vector>

#include "core/poisson_disk_generator.h"
#include "engine/math/random.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace {

using engine::Vector3;

struct PinnedCase {
  const char* name;
  uint32_t seed;
  engine::Rect rect;
  float minDist;
  bool fromPoint;  // the overload with a first point (`first`) instead of a height
  Vector3 first;   // for a height alone, only its y is read
  int newpoints;
  std::vector<Vector3> points;  // every point, or empty when only the totals below are pinned
  size_t count;
  float sumX, sumZ;
  int nextDraw;  // the next Range(0, 1000000) after the call: as many draws were used
};

std::ostream& operator<<(std::ostream& os, const PinnedCase& c) {
  return os << c.name;
}

class PoissonPinnedTest : public ::testing::TestWithParam<PinnedCase> {
 protected:
  void TearDown() override { engine::Random::Reset(); }
};

TEST_P(PoissonPinnedTest, TheSeededResultIsUnchanged) {
  const PinnedCase& c = GetParam();
  engine::Random::InitState(c.seed);
  const std::vector<Vector3> pts =
      c.fromPoint
          ? PoissonDiskGenerator::GeneratePoisson(c.rect, c.minDist, c.first, c.newpoints)
          : PoissonDiskGenerator::GeneratePoisson(c.rect, c.minDist, c.first.y, c.newpoints);
  EXPECT_EQ(engine::Random::Range(0, 1000000), c.nextDraw);
  ASSERT_EQ(pts.size(), c.count);
  float sx = 0, sz = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    sx += pts[i].x;
    sz += pts[i].z;
    EXPECT_FLOAT_EQ(pts[i].y, c.first.y);
    if (!c.points.empty()) {
      EXPECT_NEAR(pts[i].x, c.points[i].x, 1e-4f) << "point " << i;
      EXPECT_NEAR(pts[i].z, c.points[i].z, 1e-4f) << "point " << i;
    }
  }
  EXPECT_NEAR(sx, c.sumX, 1e-3f);
  EXPECT_NEAR(sz, c.sumZ, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    GameSizes, PoissonPinnedTest,
    ::testing::Values(
        // The psychic boss's own square (half side 4, the grenade's 2.5 spacing, 3 points).
        PinnedCase{
            "BossSquare",
            7,
            engine::Rect(-4, -4, 8, 8),
            2.5f,
            false,
            {0, 2, 0},
            3,
            {{-0.645196f, 2, -1.104842f}, {-0.405568f, 2, 3.325907f}, {1.830648f, 2, 0.138000f}},
            3,
            0.779885f,
            2.359065f,
            625181},
        // Its helper covers' square, grown from their centre.
        PinnedCase{"FromThePoint",
                   7,
                   engine::Rect(-3, -5, 8, 8),
                   2.5f,
                   true,
                   {1, 2.5f, -1},
                   3,
                   {{1, 2.5f, -1}, {-1.742696f, 2.5f, 2.236127f}, {2.900554f, 2.5f, -4.185062f}},
                   3,
                   2.157857f,
                   -2.948935f,
                   19494},
        PinnedCase{"TenPoints",
                   11,
                   engine::Rect(0, 0, 20, 10),
                   2,
                   true,
                   {5, 3, 5},
                   10,
                   {{5, 3, 5},
                    {6.763254f, 3, 7.824591f},
                    {3.278975f, 3, 7.669905f},
                    {7.414147f, 3, 5.297604f},
                    {4.667661f, 3, 2.329115f},
                    {9.979510f, 3, 5.502946f},
                    {8.828274f, 3, 3.798821f},
                    {7.749512f, 3, 0.968347f},
                    {5.230674f, 3, 0.323398f},
                    {2.141669f, 3, 1.729380f}},
                   10,
                   61.053676f,
                   40.444106f,
                   294506},
        // Thirty, the most any caller asks for: one grown point may add past the count.
        PinnedCase{"ThirtyPoints",
                   3,
                   engine::Rect(0, 0, 30, 30),
                   2,
                   false,
                   {0, 1.5f, 0},
                   30,
                   {},
                   31,
                   494.634439f,
                   661.535390f,
                   156603}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PoissonGrowthTest, AThousandPointsReachTheirCountSpacedInsideTheRectangle) {
  engine::Random::InitState(7);
  constexpr float kMinDist = 2.5f;
  const engine::Rect r(-80, -80, 160, 160);
  const std::vector<Vector3> pts = PoissonDiskGenerator::GeneratePoisson(r, kMinDist, 2.0f, 1000);
  engine::Random::Reset();
  ASSERT_GE(pts.size(), 1000u);
  for (size_t i = 0; i < pts.size(); ++i) {
    ASSERT_GE(pts[i].x, r.xMin());
    ASSERT_LE(pts[i].x, r.xMax());
    ASSERT_GE(pts[i].z, r.yMin());
    ASSERT_LE(pts[i].z, r.yMax());
    ASSERT_FLOAT_EQ(pts[i].y, 2.0f);
    for (size_t j = i + 1; j < pts.size(); ++j)
      ASSERT_GE(Vector3::Distance(pts[i], pts[j]), kMinDist) << i << " and " << j;
  }
}

}  // namespace
