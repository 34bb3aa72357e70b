/*
 * Checks the scalar helpers of Mathf, from rounding and interpolation to angle wrapping, damping,
 * hashing and gradient noise. Most tests run inputs against results worked out by hand, exactly
 * where float arithmetic allows it and with a tolerance elsewhere. The noise is held tighter:
 * PerlinByFloors is a plain reference, PerlinNoise is compared with it bit for bit, and
 * PerlinNoise4 is compared lane by lane with one or the other. Those comparisons go through
 * std::bit_cast, so a change in the last bit or in the sign of a zero fails. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/perlin_lanes.h"

namespace engine {
namespace {

TEST(MathMathf, RoundingSendsHalvesToEven) {
  struct Case {
    float in;
    int want;
  };
  // The large inputs sit where floats are whole numbers. 1e7f + 0.5f is a tie that already becomes
  // 10000000 in the addition. For 8388609 (2^23 + 1), rounding by adding 0.5 and flooring would
  // give 8388610, because the sum itself ties to even.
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
    // -0.5 may come back as -0: it compares equal to 0, so the sign of a zero is not pinned here.
    EXPECT_EQ(Mathf::Round(c.in), float(c.want)) << c.in;
  }
}

TEST(MathMathf, IntConversionsSaturateAndNeverTrap) {
  // Casting NaN or an out-of-range float to int is undefined in C++, so the result has to be
  // chosen before the cast: 0 for NaN, the nearest int limit for the rest.
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
  // Flooring goes towards minus infinity, where a bare cast would cut -0.5 to 0.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathMathf, LerpFamily) {
  // Lerp holds t in 0 to 1, so 1.5 stops at the end value 4; LerpUnclamped carries on to 2 + 2 *
  // 1.5 = 5.
  EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
  EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
  // A range of zero width gives 0 rather than the NaN of 0 / 0.
  EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
  // The short way from 350 to 10 is +20, so halfway is 360. The result is not folded back to 0,
  // and callers that need 0 to 360 must wrap it themselves.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625.
  EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
}

TEST(MathMathf, AnglesWrapTheShortWay) {
  struct Case {
    float current, target, delta;
  };
  // The difference lies above -180 and up to 180 inclusive: 180 stays positive, 181 turns into
  // -179. Whole turns drop out, so 0 to 540 is 180.
  const std::vector<Case> cases = {
      {0, 90, 90},    {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
      {0, 181, -179}, {-720, 30, 30}, {0, 540, 180},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
        << c.current << " -> " << c.target;
  }
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  // The step of 50 is larger than the gap of 20, so the target comes back as it was passed, 10 and
  // not 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(MathMathf, RepeatPingPongMoveTowards) {
  EXPECT_NEAR(Mathf::Repeat(7.5f, 3), 1.5f, 1e-6f);
  // Repeat stays in 0 to the length for negative input too; std::fmod would give -1 here.
  EXPECT_NEAR(Mathf::Repeat(-1, 3), 2, 1e-6f);
  // PingPong repeats every twice the length. With length 3, 4 is on the way back at 6 - 4 = 2, 7
  // is 1 into the next round, and -1 wraps to 5, which gives 6 - 5 = 1.
  EXPECT_NEAR(Mathf::PingPong(4, 3), 2, 1e-6f);
  EXPECT_NEAR(Mathf::PingPong(7, 3), 1, 1e-6f);
  EXPECT_NEAR(Mathf::PingPong(-1, 3), 1, 1e-6f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  // Zero counts as positive, so Sign does not return 0 for it.
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
}

TEST(MathMathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // The tolerance grows with the operands: half a unit passes at a million, while 0.00001 is too
  // much at 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0, 0));
  // Around zero the tolerance shrinks to almost nothing, so a tiny remainder does not count as
  // zero.
  EXPECT_FALSE(Mathf::Approximately(0, 1e-30f));
}

TEST(MathMathf, FiniteAsFloatRefusesDoublesPastTheFloatRange) {
  EXPECT_TRUE(Mathf::FiniteAsFloat(0));
  EXPECT_TRUE(Mathf::FiniteAsFloat(-3.5));
  EXPECT_TRUE(Mathf::FiniteAsFloat(static_cast<double>(FLT_MAX)));
  EXPECT_TRUE(Mathf::FiniteAsFloat(-static_cast<double>(FLT_MAX)));
  // 1e39 is finite as a double but past FLT_MAX (about 3.4e38), so std::isfinite on the double
  // alone would let it through.
  EXPECT_FALSE(Mathf::FiniteAsFloat(1e39));
  EXPECT_FALSE(Mathf::FiniteAsFloat(-1e300));
  EXPECT_FALSE(Mathf::FiniteAsFloat(INFINITY));
  EXPECT_FALSE(Mathf::FiniteAsFloat(NAN));
}

TEST(MathMathf, SmoothDampReachesTheTargetWithoutOvershoot) {
  // v is the velocity that SmoothDamp carries from one call to the next, so it must live outside
  // the loop. The 600 steps cover 10 seconds, over thirty times the smoothing time of 0.3.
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
  // Velocity is cleared together with the position, or the previous run would leak into this step.
  v = 0;
  x = Mathf::SmoothDamp(x, 1000, v, 0.1f, 5, 1.0f / 60);
  // At most 5 units a second leaves 5 / 60, about 0.083, for one frame, however far the target is.
  EXPECT_LE(x, 5.0f / 60 + 1e-4f);
  // Angles go the short way.
  float a = 350;
  v = 0;
  a = Mathf::SmoothDampAngle(a, 10, v, 0.2f, Mathf::Infinity, 1.0f / 60);
  // 10 lies 20 degrees ahead of 350, so the angle rises; damping the plain numbers would send it
  // down.
  EXPECT_GT(a, 350);
}

TEST(MathMathf, PowersOfTwo) {
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  // Zero needs its own check, since the usual n & (n - 1) test is 0 for it as well.
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
  EXPECT_EQ(Mathf::NextPowerOfTwo(65), 128);
  EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
  EXPECT_EQ(Mathf::NextPowerOfTwo(0), 1);
}

TEST(MathMathf, PerlinStaysInZeroToOne) {
  // The bounds start swapped, so the first sample within the range sets both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 300; ++j) {
      // The steps do not divide a cell evenly, so samples land all over the cells, and x starts
      // below zero to include negative cells.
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

// The noise as first written, with library floors and a branch per gradient: the cheaper form
// must give the same bits everywhere, across cell edges, signs and the ranges where floats stop
// having fractions (2^23) and become multiples of 256 (2^31).
float PerlinByFloors(float x, float y) {
  // Splits a coordinate into a cell index from 0 to 255 and the fraction inside that cell. For
  // -2.3 the floor is -3, the fraction 0.7 and the index -3 + 256 = 253.
  auto cell = [](float v, int& c, float& frac) {
    float f = std::floor(v);
    frac = v - f;
    // The reduction by 256 is done in float, before the cast, so that a value such as 3e9 does not
    // reach an int it cannot fit.
    c = static_cast<int>(f - 256.0f * std::floor(f / 256.0f)) & 255;
  };
  // The low three bits of the hash pick one of eight directions, four diagonal and four along an
  // axis, and the result is its dot product with the offset from the corner.
  auto grad = [](int h, float gx, float gy) {
    switch (h & 7) {
      case 0:
        return gx + gy;
      case 1:
        return -gx + gy;
      case 2:
        return gx - gy;
      case 3:
        return -gx - gy;
      case 4:
        return gx;
      case 5:
        return -gx;
      case 6:
        return gy;
      default:
        return -gy;
    }
  };
  // This curve runs from 0 to 1 with zero first and second derivatives at both ends, so
  // neighbouring cells join without a crease.
  auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  // Entries and order have to match what Mathf::PerlinNoise uses: a different entry changes the
  // gradients of some cells and the bit comparisons fail.
  static const int perm[] = {
      151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
      30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
      197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
      20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
      83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
      54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
      135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
      123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
      182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
      155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
      112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
      51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
      115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
      141, 128, 195, 78,  66,  215, 61,  156, 180};
  // The mask keeps sums inside the table, since p(xi) + yi + 1 can reach 511, and it takes xi + 1
  // = 256 back to 0, which makes the noise repeat every 256 cells.
  auto p = [&](int i) { return perm[i & 255]; };
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  int xi = 0, yi = 0;
  float xf = 0, yf = 0;
  cell(x, xi, xf);
  cell(y, yi, yf);
  const float u = fade(xf), v = fade(yf);
  // Each corner hashes x first and then y, and its gradient sees the offset from that corner,
  // hence xf - 1 and yf - 1 on the far sides. Keep the order of the float operations: the last
  // bits depend on it.
  const float x1 =
      Mathf::LerpUnclamped(grad(p(p(xi) + yi), xf, yf), grad(p(p(xi + 1) + yi), xf - 1, yf), u);
  const float x2 = Mathf::LerpUnclamped(grad(p(p(xi) + yi + 1), xf, yf - 1),
                                        grad(p(p(xi + 1) + yi + 1), xf - 1, yf - 1), u);
  return Mathf::Clamp01(0.5f + 0.5f * Mathf::LerpUnclamped(x1, x2, v));
}

TEST(MathMathf, PerlinIsBitForBitTheFloorForm) {
  std::vector<float> at = {0.0f,        -0.0f,         1.0f,           -1.0f,         0.999999f,
                           -0.999999f,  1e-30f,        -1e-30f,        255.5f,        256.0f,
                           -256.25f,    8388607.5f,    -8388607.5f,    8388608.0f,    -8388609.0f,
                           16777217.0f, 2147483520.0f, -2147483648.0f, 2147483648.0f, 3e9f,
                           -3e9f,       1e30f};
  for (int i = -400; i <= 400; ++i) at.push_back(static_cast<float>(i) * 0.0371f);
  // The float next to each whole number on the side of zero, where the fraction is almost 1 or
  // almost 0.
  for (int i = -60; i <= 60; ++i) at.push_back(std::nextafter(static_cast<float>(i), 0.0f));
  for (float x : at) {
    for (float y : {0.0f, -0.0f, 0.3f, -0.3f, 7.75f, -12.5f, 300.1f, -5e6f, 1e9f}) {
      ASSERT_EQ(std::bit_cast<uint32_t>(Mathf::PerlinNoise(x, y)),
                std::bit_cast<uint32_t>(PerlinByFloors(x, y)))
          << x << ", " << y;
      // Swapping the arguments puts the same edge values through the y axis.
      ASSERT_EQ(std::bit_cast<uint32_t>(Mathf::PerlinNoise(y, x)),
                std::bit_cast<uint32_t>(PerlinByFloors(y, x)))
          << y << ", " << x;
    }
  }
}

// Four points at once, each lane its own point: across the same cell edges, signs and ranges, and
// with points that are not finite beside finite ones.
TEST(MathMathf, PerlinAtFourPointsIsEachPointsNoiseToTheBit) {
  std::vector<float> at = {
      0.0f,          -0.0f,      1.0f,        -1.0f,       0.999999f,     -0.999999f,
      1e-30f,        -1e-30f,    255.5f,      256.0f,      -256.25f,      8388607.5f,
      -8388607.5f,   8388608.0f, -8388609.0f, 16777217.0f, 2147483520.0f, -2147483648.0f,
      2147483648.0f, 3e9f,       -3e9f,       1e30f,       NAN,           INFINITY,
      -INFINITY};
  for (int i = -200; i <= 200; ++i) at.push_back(static_cast<float>(i) * 0.0371f);
  for (int i = -30; i <= 30; ++i) at.push_back(std::nextafter(static_cast<float>(i), 0.0f));
  const float ys[] = {0.0f, -0.3f, 7.75f, -12.5f, 300.1f, -5e6f, 1e9f, NAN};
  // The windows overlap, so apart from the ends of the list a value passes through all four lanes.
  for (size_t i = 0; i + 4 <= at.size(); ++i) {
    for (size_t j = 0; j < std::size(ys); ++j) {
      // x runs through the list, y through the values above, one lane shifted from the next.
      const float x[4] = {at[i], at[i + 1], at[i + 2], at[i + 3]};
      // The last lane takes its y from the far end of the list, so the lanes differ and a mixed-up
      // lane shows.
      const float y[4] = {ys[j], ys[(j + 1) % std::size(ys)], ys[(j + 2) % std::size(ys)],
                          at[at.size() - 1 - i]};
      float got[4], swapped[4];
      Mathf::PerlinNoise4(x, y, got);
      Mathf::PerlinNoise4(y, x, swapped);
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(std::bit_cast<uint32_t>(got[k]),
                  std::bit_cast<uint32_t>(Mathf::PerlinNoise(x[k], y[k])))
            << "lane " << k << ": " << x[k] << ", " << y[k];
        ASSERT_EQ(std::bit_cast<uint32_t>(swapped[k]),
                  std::bit_cast<uint32_t>(Mathf::PerlinNoise(y[k], x[k])))
            << "lane " << k << ": " << y[k] << ", " << x[k];
      }
    }
  }
}

// Every one of the 256 x 256 lattice cells, so each corner's gradient is met at least once, the
// wrap from cell 255 to 0 on either axis among them: the noise at two points inside the cell (one
// of them near its far corner) against the floor form, and four cells at once against one.
TEST(MathMathf, PerlinEveryCellIsTheFloorFormToTheBit) {
  for (int i = 0; i < 256; ++i) {
    float x[4], y[4], got[4];
    for (int j = 0; j < 256; ++j) {
      const float px = static_cast<float>(i) + 0.3f, py = static_cast<float>(j) + 0.7f;
      const float qx = static_cast<float>(i) + 0.96f, qy = static_cast<float>(j) + 0.02f;
      ASSERT_EQ(std::bit_cast<uint32_t>(Mathf::PerlinNoise(px, py)),
                std::bit_cast<uint32_t>(PerlinByFloors(px, py)))
          << px << ", " << py;
      ASSERT_EQ(std::bit_cast<uint32_t>(Mathf::PerlinNoise(qx, qy)),
                std::bit_cast<uint32_t>(PerlinByFloors(qx, qy)))
          << qx << ", " << qy;
      x[j % 4] = px;
      y[j % 4] = py;
      // Four neighbouring cells are collected before the call; 256 divides by 4, so none is left
      // over at the end of a row.
      if (j % 4 != 3) continue;
      Mathf::PerlinNoise4(x, y, got);
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(std::bit_cast<uint32_t>(got[k]),
                  std::bit_cast<uint32_t>(PerlinByFloors(x[k], y[k])))
            << "lane " << k << ": " << x[k] << ", " << y[k];
      }
    }
  }
}

TEST(MathMathf, PerlinLatticeContinuityAndPeriod) {
  // On a lattice point the offset from the nearest corner is zero and the fade gives the other
  // corners no weight, so the noise is exactly the middle value.
  for (float p : {0.0f, 3.0f, -7.0f, 255.0f}) EXPECT_EQ(Mathf::PerlinNoise(p, 2), 0.5f);
  EXPECT_NEAR(Mathf::PerlinNoise(1.5f, 2.5f), Mathf::PerlinNoise(1.5001f, 2.5f), 1e-3f);
  // Adding 256 costs low bits of the fraction, as floats near 257 are about 0.00003 apart, hence a
  // tolerance in place of equal bits.
  EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f + 256, 2.7f), 1e-4f);
  EXPECT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
  float big = Mathf::PerlinNoise(3e9f, -3e9f);
  EXPECT_TRUE(big >= 0 && big <= 1);
}

TEST(MathMathf, Hash32IsFnv1a) {
  // The static_assert also requires that Hash32 can run at compile time.
  static_assert(Mathf::Hash32("") == 0x811C9DC5u);
  EXPECT_EQ(Mathf::Hash32("a"), 0xE40C292Cu);
  EXPECT_EQ(Mathf::Hash32("foobar"), 0xBF9CF968u);
  EXPECT_NE(Mathf::Hash32("Idle"), Mathf::Hash32("idle"));
}

}  // namespace
}  // namespace engine
