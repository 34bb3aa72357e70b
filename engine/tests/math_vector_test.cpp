/*
 * Checks the vector types on hand-worked values, with the weight on conventions and degenerate
 * input. Cross products and signed angles fix the left-handed axes, so a sign slip shows up as a
 * wrong direction. Zero, tiny and opposite vectors must give finite results where a plain formula
 * would divide by zero. Results that pass through roots or trigonometry are compared with a
 * tolerance, many of the others with ==.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace engine {
namespace {

// Bounds the length of the difference, not each component. A NaN distance fails too, since no
// comparison with NaN is true.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  EXPECT_LT(Vector3::Distance(a, b), tol) << a << " vs " << b;
}

TEST(MathVector, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(MathVector, NormalizedOfTinyVectorsIsZero) {
  // Dividing by so small a length would magnify rounding noise into a direction, so zero is
  // returned instead.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector2(0, 1e-6f).normalized(), Vector2::zero());
  ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
  Vector3 v(0, 5, 0);
  v.Normalize();
  EXPECT_EQ(v, Vector3::up());
}

TEST(MathVector, ComponentIndexing) {
  Vector3 v(1, 2, 3);
  v[2] = 9;
  EXPECT_EQ(v.z, 9);
  EXPECT_EQ(Vector4(1, 2, 3, 4)[3], 4);
  EXPECT_THROW(v[3], std::out_of_range);
  // The index is signed and checked at both ends.
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
}

TEST(MathVector, ConversionsAreExplicitAndDropOrZeroZ) {
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(Vector3(1, 2, 3).xy(), Vector2(1, 2));
  // Checked at compile time: dropping the explicit from either constructor stops the build.
  static_assert(!std::is_convertible_v<Vector2, Vector3>);
  static_assert(!std::is_convertible_v<Vector3, Vector2>);
}

TEST(MathVector, LerpAndMoveTowards) {
  Vector3 a(0, 0, 0), b(10, 0, 0);
  EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), Vector2(1, 2));
  EXPECT_EQ(Vector3::MoveTowards(a, b, 3), Vector3(3, 0, 0));
  // The step of 30 is longer than the 10 left, so the result is b itself and not a point beyond
  // it.
  EXPECT_EQ(Vector3::MoveTowards(a, b, 30), b);
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 1}, 5), Vector2(0, 1));
}

TEST(MathVector, Angles) {
  // Lengths must not matter, as in the row with -2, and a zero vector gives 0 rather than the NaN
  // of 0 / 0.
  struct Case {
    Vector3 a, b;
    float want;
  };
  const std::vector<Case> cases = {
      {{1, 0, 0}, {0, 1, 0}, 90},
      {{1, 0, 0}, {-2, 0, 0}, 180},
      {{1, 1, 0}, {1, 0, 0}, 45},
      {{0, 0, 0}, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.want, 1e-3f) << c.a << c.b;
  // A positive yaw turns right: from forward to right is positive about up.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-3f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, -1}), 135, 1e-3f);
}

TEST(MathVector, ProjectReflectClamp) {
  // Dot is 6 and the squared length of the target 4, so 6 / 4 * (2, 0, 0) = (3, 0, 0). A zero
  // target would divide by zero and answers zero.
  ExpectNear(Vector3::Project({3, 4, 0}, {2, 0, 0}), {3, 0, 0});
  EXPECT_EQ(Vector3::Project({3, 4, 0}, Vector3::zero()), Vector3::zero());
  ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), {3, 0, 5});
  ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0});
  EXPECT_EQ(Vector2::Reflect({1, -1}, {0, 1}), Vector2(1, 1));
  ExpectNear(Vector3::ClampMagnitude({0, 10, 0}, 2), {0, 2, 0});
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 3}), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 2, -1}), Vector3(2, 4, -3));
}

TEST(MathVector, RotateTowardsLimitsTurnAndLength) {
  Vector3 r =
      Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, 45 * Mathf::Deg2Rad, 1);
  EXPECT_NEAR(Vector3::Angle(r, Vector3::forward()), 45, 1e-3f);
  // The length limit is separate from the turn: from 1 towards 3, by at most 1, gives 2.
  EXPECT_NEAR(r.magnitude(), 2, 1e-5f);
  EXPECT_GT(r.x, 0);  // turned towards the target, not away
  ExpectNear(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10, 10),
             Vector3::right());
  // Opposite vectors still turn, without NaN.
  Vector3 o = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), 90 * Mathf::Deg2Rad, 0);
  EXPECT_NEAR(Vector3::Angle(o, Vector3::forward()), 90, 1e-3f);
  // From zero it just moves.
  ExpectNear(Vector3::RotateTowards(Vector3::zero(), {0, 0, 5}, 1, 2), {0, 0, 2});
}

TEST(MathVector, SlerpTurnsByAngleAndBlendsLength) {
  Vector3 s = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3, 0.5f);
  EXPECT_NEAR(Vector3::Angle(s, Vector3::forward()), 45, 1e-3f);
  // Halfway between lengths 1 and 3.
  EXPECT_NEAR(s.magnitude(), 2, 1e-5f);
  EXPECT_EQ(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2), Vector3::right());
  Vector3 o = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
  EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z));
  EXPECT_NEAR(o.magnitude(), 1, 1e-5f);
}

TEST(MathVector, SmoothDampArrivesWithoutOvershoot) {
  Vector3 pos, vel;
  const Vector3 target(4, 0, 3);
  for (int i = 0; i < 600; ++i) {
    // vel is both read and written, so it must be kept between calls. 600 steps of 1/60 make 10
    // seconds, 40 times the smoothing time.
    pos = Vector3::SmoothDamp(pos, target, vel, 0.25f, Mathf::Infinity, 1.0f / 60);
    // The path starts at the origin, so the dot product turns positive only past the target.
    ASSERT_LE(Vector3::Dot(pos - target, target), 1e-4f);
  }
  ExpectNear(pos, target, 1e-3f);
}

}  // namespace
}  // namespace engine
