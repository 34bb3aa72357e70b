// SinCos against sinf and cosf, to the bit, over the half-turns the integration of a body's pose
// asks of it (up to half of Bullet's largest turn in a step, a quarter turn) and past them.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/physics/sine_cosine.h"

namespace engine::physics_detail {
namespace {

void ExpectBothBits(float x) {
  float s = 0, c = 0;
  SinCos(x, s, c);
  // Through volatile, so that the compiler cannot fold the two calls into one sincosf itself.
  volatile float at = x;
  const float sine = std::sin(static_cast<float>(at));
  const float cosine = std::cos(static_cast<float>(at));
  ASSERT_EQ(std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(sine)) << std::hexfloat << x;
  ASSERT_EQ(std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(cosine)) << std::hexfloat << x;
}

TEST(SinCosTest, GivesTheBitsOfSinfAndCosf) {
  // The edges: nought, the least floats, where glibc's small-angle and quarter-turn branches
  // part, the step's largest half-turn and a little past a half turn.
  for (const float x :
       {0.0f, -0.0f, 1e-45f, 1.17549435e-38f, 0x1p-12f, 0x1.fffffep-13f, 0.0005f, 0.001f,
        0.39269908f, 0.39269911f, 0.78539813f, 0.78539819f, 1.5707964f, 3.1415927f, -0.2f})
    ExpectBothBits(x);
  // Every float of [0, 2] a stride apart (the stride odd, so that every last bit pattern comes).
  const uint32_t last = std::bit_cast<uint32_t>(2.0f);
  for (uint32_t u = 0; u <= last; u += 1021) ExpectBothBits(std::bit_cast<float>(u));
}

}  // namespace
}  // namespace engine::physics_detail
