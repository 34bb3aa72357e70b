/*
 * Pins RandomSource and the global Random to exact values, bounds and draw counts. Several tests
 * run two sources from one seed side by side and compare them with ==, so a call that draws one
 * number too many or too few fails even when its own result is right. Seeds are fixed, which makes
 * the statistical checks repeatable. Random keeps process-wide state, so the test that uses it
 * ends with a reset.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/math/random.h"

namespace engine {
namespace {

TEST(MathRandom, GoldenValuesForSeed42) {
  // xoshiro128** seeded through splitmix64; checked against an independent implementation.
  RandomSource r(42);
  const std::vector<uint32_t> want = {0x69E85A2Au, 0xF843FAD0u, 0x0105185Fu, 0x8A1F1EA6u,
                                      0xA66BE2A9u};
  for (uint32_t w : want) EXPECT_EQ(r.NextUInt(), w);
}

TEST(MathRandom, SameSeedSameSequence) {
  RandomSource a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    // The |= has no short circuit, so c advances on every pass and stays in step with a and b.
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  EXPECT_EQ(a, RandomSource(7));
}

TEST(MathRandom, IntRangeExcludesTheTop) {
  RandomSource r(1);
  int counts[3] = {};
  for (int i = 0; i < 100000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++counts[v];
  }
  // An even split is 100000 / 3 = 33333. Chance moves a count by about 150, so a margin of 1000
  // shows bias, not noise.
  for (int c : counts) EXPECT_NEAR(c, 33333, 1000);
}

TEST(MathRandom, IntRangeEdges) {
  RandomSource r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  RandomSource untouched(3);
  EXPECT_EQ(r, untouched);  // empty ranges draw nothing
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(-10, -7);
    ASSERT_TRUE(v >= -10 && v < -7) << v;
    // The span is 2^32 - 1, too wide for an int: top minus bottom in signed arithmetic would
    // overflow.
    int w = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(w, INT_MAX);
  }
}

TEST(MathRandom, FloatMapReachesBothEnds) {
  EXPECT_EQ(RandomSource::ToUnitFloat(0), 0.0f);
  EXPECT_EQ(RandomSource::ToUnitFloat(0xFFFFFFFFu), 1.0f);
  EXPECT_EQ(RandomSource::ToUnitFloat(0xFFu), 0.0f);  // only the top 24 bits count
  EXPECT_EQ(RandomSource::ToUnitFloat(0x100u), 1.0f / 16777215.0f);
  RandomSource r(9);
  for (int i = 0; i < 10000; ++i) {
    float v = r.Range(-3.0f, 7.0f);
    ASSERT_TRUE(v >= -3 && v <= 7) << v;
    float u = r.value();
    ASSERT_TRUE(u >= 0 && u <= 1) << u;
  }
}

TEST(MathRandom, NextIsTheIntRangeFromZeroOrFromItsLowerBound) {
  RandomSource r(5), same(5);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(r.Next(24), same.Range(0, 24));
    EXPECT_EQ(r.Next(2000, 5000), same.Range(2000, 5000));
  }
  // A single value is drawn for and answered; an empty range answers its bound untouched.
  EXPECT_EQ(r.Next(1), 0);
  same.NextUInt();
  EXPECT_EQ(r, same);
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(7, 7), 7);
  EXPECT_EQ(r, same);
}

TEST(MathRandom, NextDoubleTakesTwoDrawsAndNeverReachesOne) {
  EXPECT_EQ(RandomSource::ToUnitDouble(0), 0.0);
  EXPECT_EQ(RandomSource::ToUnitDouble(~0ull), 1.0 - 0x1.0p-53);
  EXPECT_EQ(RandomSource::ToUnitDouble(0x7FFull), 0.0);  // only the top 53 bits count
  EXPECT_EQ(RandomSource::ToUnitDouble(0x800ull), 0x1.0p-53);
  RandomSource r(42), bits(42);
  // Separate statements fix the order, first draw in the high word. Two calls inside one
  // expression could run in either order.
  const uint64_t high = bits.NextUInt();
  const uint64_t low = bits.NextUInt();
  EXPECT_EQ(r.NextDouble(), RandomSource::ToUnitDouble(high << 32 | low));
  EXPECT_EQ(r, bits);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const double u = r.NextDouble();
    ASSERT_TRUE(u >= 0 && u < 1) << u;
    sum += u;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST(MathRandom, PointsInAndOnTheUnitShapes) {
  RandomSource r(11);
  Vector3 sum;
  for (int i = 0; i < 10000; ++i) {
    ASSERT_LE(r.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    ASSERT_LE(r.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    Vector3 on = r.onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    // For evenly spread directions the mean of 10000 unit vectors has a length near 0.01, well
    // under the 0.05 allowed below.
    sum += on;
    Quaternion q = r.rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Spread over the whole sphere, not one side of it.
  EXPECT_LT((sum / 10000.0f).magnitude(), 0.05f);
}

TEST(MathRandom, GlobalFacadeFollowsItsSeedAndResets) {
  Random::InitState(42);
  RandomSource ref(42);
  EXPECT_EQ(Random::value(), ref.value());
  EXPECT_EQ(Random::Range(0, 100), ref.Range(0, 100));
  // A copy of the state taken before the draw; writing it back through source() replays the same
  // number.
  RandomSource saved = Random::source();
  float next = Random::value();
  Random::source() = saved;
  EXPECT_EQ(Random::value(), next);

  Random::Reset();
  RandomSource fresh(Random::kDefaultSeed);
  EXPECT_EQ(Random::source(), fresh);
  EXPECT_EQ(Random::Range(-1.0f, 1.0f), fresh.Range(-1.0f, 1.0f));
  // Leaves the shared state at the default seed for whichever test runs next.
  Random::Reset();
}

}  // namespace
}  // namespace engine
