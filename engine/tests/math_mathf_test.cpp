#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {
namespace {

TEST(MathMathf, RoundingSendsHalvesToEven) {
  struct Case {
    float in;
    int want;
  };
  const std::vector<Case> cases = {
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {3.5f, 4},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {0.49f, 0},
      {0.51f, 1},
      {-0.51f, -1},
      {2.0f, 2},
      {-7.0f, -7},
      {1e7f + 0.5f, 10000000},
      {8388609.0f, 8388609},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.want) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), float(c.want)) << c.in;
  }
}

TEST(MathMathf, IntConversionsSaturateAndNeverTrap) {
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathMathf, LerpFamily) {
  EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
  EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
  EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
}

TEST(MathMathf, AnglesWrapTheShortWay) {
  struct Case {
    float current, target, delta;
  };
  const std::vector<Case> cases = {
      {0, 90, 90},    {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
      {0, 181, -179}, {-720, 30, 30}, {0, 540, 180},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
        << c.current << " -> " << c.target;
  }
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(MathMathf, RepeatPingPongMoveTowards) {
  EXPECT_NEAR(Mathf::Repeat(7.5f, 3), 1.5f, 1e-6f);
  EXPECT_NEAR(Mathf::Repeat(-1, 3), 2, 1e-6f);
  EXPECT_NEAR(Mathf::PingPong(4, 3), 2, 1e-6f);
  EXPECT_NEAR(Mathf::PingPong(7, 3), 1, 1e-6f);
  EXPECT_NEAR(Mathf::PingPong(-1, 3), 1, 1e-6f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
}

TEST(MathMathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0, 0));
  EXPECT_FALSE(Mathf::Approximately(0, 1e-30f));
}

TEST(MathMathf, FiniteAsFloatRefusesDoublesPastTheFloatRange) {
  EXPECT_TRUE(Mathf::FiniteAsFloat(0));
  EXPECT_TRUE(Mathf::FiniteAsFloat(-3.5));
  EXPECT_TRUE(Mathf::FiniteAsFloat(static_cast<double>(FLT_MAX)));
  EXPECT_TRUE(Mathf::FiniteAsFloat(-static_cast<double>(FLT_MAX)));
  EXPECT_FALSE(Mathf::FiniteAsFloat(1e39));
  EXPECT_FALSE(Mathf::FiniteAsFloat(-1e300));
  EXPECT_FALSE(Mathf::FiniteAsFloat(INFINITY));
  EXPECT_FALSE(Mathf::FiniteAsFloat(NAN));
}

TEST(MathMathf, SmoothDampReachesTheTargetWithoutOvershoot) {
  float x = 0, v = 0;
  float maxSeen = 0;
  for (int i = 0; i < 600; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60);
    maxSeen = Mathf::Max(maxSeen, x);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_LE(maxSeen, 10);
  // The speed cap holds.
  x = 0;
  v = 0;
  x = Mathf::SmoothDamp(x, 1000, v, 0.1f, 5, 1.0f / 60);
  EXPECT_LE(x, 5.0f / 60 + 1e-4f);
  // Angles go the short way.
  float a = 350;
  v = 0;
  a = Mathf::SmoothDampAngle(a, 10, v, 0.2f, Mathf::Infinity, 1.0f / 60);
  EXPECT_GT(a, 350);
}

TEST(MathMathf, PowersOfTwo) {
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
  EXPECT_EQ(Mathf::NextPowerOfTwo(65), 128);
  EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
  EXPECT_EQ(Mathf::NextPowerOfTwo(0), 1);
}

TEST(MathMathf, PerlinStaysInZeroToOne) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 300; ++j) {
      float n = Mathf::PerlinNoise(i * 0.0731f - 5.3f, j * 0.0517f + 2.1f);
      lo = Mathf::Min(lo, n);
      hi = Mathf::Max(hi, n);
    }
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
  // It actually varies across most of the range.
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
}

TEST(MathMathf, PerlinGoldenValues) {
  struct Case {
    float x, y, want;
  };
  // Pinned: these come from the fixed permutation table and gradient set.
  const std::vector<Case> cases = {
      {0.5f, 0.5f, 0.25f},        {1.25f, 3.75f, 0.5500422f},    {-2.3f, 7.9f, 0.4186266f},
      {10.1f, -4.6f, 0.6891208f}, {100.37f, 42.11f, 0.4244968f}, {0.1f, 0.9f, 0.4499707f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::PerlinNoise(c.x, c.y), c.want, 2e-5f) << c.x << ", " << c.y;
  }
}

TEST(MathMathf, PerlinLatticeContinuityAndPeriod) {
  for (float p : {0.0f, 3.0f, -7.0f, 255.0f}) EXPECT_EQ(Mathf::PerlinNoise(p, 2), 0.5f);
  EXPECT_NEAR(Mathf::PerlinNoise(1.5f, 2.5f), Mathf::PerlinNoise(1.5001f, 2.5f), 1e-3f);
  EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f + 256, 2.7f), 1e-4f);
  EXPECT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
  float big = Mathf::PerlinNoise(3e9f, -3e9f);
  EXPECT_TRUE(big >= 0 && big <= 1);
}

TEST(MathMathf, Hash32IsFnv1a) {
  static_assert(Mathf::Hash32("") == 0x811C9DC5u);
  EXPECT_EQ(Mathf::Hash32("a"), 0xE40C292Cu);
  EXPECT_EQ(Mathf::Hash32("foobar"), 0xBF9CF968u);
  EXPECT_NE(Mathf::Hash32("Idle"), Mathf::Hash32("idle"));
}

}  // namespace
}  // namespace engine
