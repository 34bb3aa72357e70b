/*
 * Checks the quaternion type: building turns from Euler angles, axes and directions, composing and
 * blending them, and reading angles back. The first tests compare by angle or by where a vector
 * ends up, since q and -q are one rotation and several angle triples can describe the same turn.
 * Three later tests are stricter and compare bytes with formulas worked out in double from the
 * standard library, so a faster path inside Euler, AngleAxis or the read-back must give identical
 * floats. Inputs without a defined answer, such as zero axes and parallel directions, have their
 * fallbacks pinned as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/euler_angle.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace engine {
namespace {

// Same orientation (q and -q are the same rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tolDegrees = 1e-3f) {
  // The sign of the whole quaternion does not matter to Angle, so q against -q passes.
  EXPECT_LT(Quaternion::Angle(a, b), tolDegrees) << a << " vs " << b;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  EXPECT_LT(Vector3::Distance(a, b), tol) << a << " vs " << b;
}

void ExpectAnglesNear(const Vector3& got, const Vector3& want, float tol = 2e-3f) {
  for (int i = 0; i < 3; ++i) {
    // The range is checked apart from the value, because DeltaAngle alone would accept -10 for
    // 350.
    EXPECT_GE(got[i], 0.0f) << got;
    EXPECT_LT(got[i], 360.0f) << got;
    // Going through DeltaAngle lets 359.999 match a wanted 0, which a plain subtraction would put
    // 360 apart.
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(got[i], want[i])), tol) << got << " vs " << want;
  }
}

bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(MathQuaternion, EulerReadBackPitchBelowHorizonAndYawPastHalfTurn) {
  // These pitches are -40 to -1 written in 0 to 360, so a read-back that returned the signed angle
  // would fail. They stay clear of straight up and down, where yaw and roll are no longer unique.
  for (int pitch = 320; pitch <= 359; ++pitch) {
    // An arc tangent gives -180 to 180, so yaws past 180 come back right only after folding.
    for (int yaw : {0, 181, 200, 270, 359}) {
      for (int roll : {0, 15, 345}) {
        Vector3 in{float(pitch), float(yaw), float(roll)};
        SCOPED_TRACE(::testing::Message() << "input " << in);
        ExpectAnglesNear(Quaternion::Euler(in).eulerAngles(), in);
      }
    }
  }
  for (int yaw = 181; yaw <= 359; ++yaw) {
    Vector3 in{10, float(yaw), 0};
    SCOPED_TRACE(::testing::Message() << "input " << in);
    Vector3 out = Quaternion::Euler(in).eulerAngles();
    ExpectAnglesNear(out, in);
    EXPECT_GT(out.y, 180.0f);
  }
}

TEST(MathQuaternion, EulerReadBackNormalisesIntoZeroTo360) {
  struct Case {
    Vector3 in, want;
  };
  // Whole turns fall away and negatives move up by 360: 765 is 2 * 360 + 45 and reads back as 45,
  // and -359 as 1.
  const std::vector<Case> cases = {
      {{-30, -90, -10}, {330, 270, 350}}, {{-1, -179, -359}, {359, 181, 1}},
      {{0, -360, 0}, {0, 0, 0}},          {{10, 765, -720}, {10, 45, 0}},
      {{-0.5f, 0, 0}, {359.5f, 0, 0}},    {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "input " << c.in);
    ExpectAnglesNear(Quaternion::Euler(c.in).eulerAngles(), c.want);
  }
  Vector3 id = Quaternion::identity().eulerAngles();
  EXPECT_EQ(id, Vector3::zero());
}

TEST(MathQuaternion, EulerReadBackStraightUpOrDownKeepsTheRotation) {
  // With the pitch at 90 either way, yaw and roll turn about the same line and only their
  // combination is fixed. For instance (90, 30, 40) is the same turn as (90, 350, 0). So the test
  // rebuilds the rotation and compares that, not the angles.
  for (Vector3 in :
       {Vector3(90, 30, 0), Vector3(90, 30, 40), Vector3(270, 10, 20), Vector3(-90, 0, 5)}) {
    SCOPED_TRACE(::testing::Message() << "input " << in);
    Quaternion q = Quaternion::Euler(in);
    Vector3 out = q.eulerAngles();
    EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
    ExpectSameRotation(Quaternion::Euler(out), q, 0.05f);
  }
}

TEST(MathQuaternion, AxisTurnsFollowTheLeftHandedConvention) {
  struct Case {
    const char* name;
    Quaternion q;
    Vector3 in, want;
  };
  // These rows fix the sense of each turn: positive yaw takes forward to right, positive pitch
  // takes forward to down, positive roll takes right to up. A flipped sign in a formula shows up
  // here. The axis (0, 5, 0) must act like up, so its length must not affect the angle.
  const std::vector<Case> cases = {
      {"yaw +90", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
      {"pitch +90", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
      {"roll +90", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
      {"yaw -90", Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
      {"yaw 180", Quaternion::Euler(0, 180, 0), Vector3::right(), Vector3::left()},
      {"axis up +90", Quaternion::AngleAxis(90, Vector3::up()), Vector3::right(), Vector3::back()},
      {"axis right +90", Quaternion::AngleAxis(90, Vector3::right()), Vector3::up(),
       Vector3::forward()},
      {"unnormalised axis", Quaternion::AngleAxis(90, Vector3(0, 5, 0)), Vector3::forward(),
       Vector3::right()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(c.q * c.in, c.want);
  }
}

TEST(MathQuaternion, EulerIsYawTimesPitchTimesRoll) {
  for (Vector3 e : {Vector3(30, 60, 90), Vector3(-45, 200, 10), Vector3(330, 181, 359),
                    Vector3(80, -20, 170)}) {
    SCOPED_TRACE(::testing::Message() << "euler " << e);
    Quaternion product = Quaternion::AngleAxis(e.y, Vector3::up()) *
                         Quaternion::AngleAxis(e.x, Vector3::right()) *
                         Quaternion::AngleAxis(e.z, Vector3::forward());
    ExpectSameRotation(Quaternion::Euler(e), product);
    // Roll first, then pitch, then yaw.
    Vector3 v(0.3f, -0.7f, 0.2f);
    // The brackets turn the vector step by step, so this checks the order without relying on the
    // product of quaternions.
    Vector3 stepwise = Quaternion::AngleAxis(e.y, Vector3::up()) *
                       (Quaternion::AngleAxis(e.x, Vector3::right()) *
                        (Quaternion::AngleAxis(e.z, Vector3::forward()) * v));
    ExpectNear(Quaternion::Euler(e) * v, stepwise);
  }
}

TEST(MathQuaternion, CompositionAppliesTheRightHandSideFirst) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0);
  Quaternion pitch = Quaternion::Euler(90, 0, 0);
  struct Case {
    const char* name;
    Quaternion q;
    Vector3 in, want;
  };
  // The order shows in the results. Pitch takes forward to down and the yaw leaves down alone;
  // with the yaw first, forward goes to right, which is the pitch axis and stays put.
  const std::vector<Case> cases = {
      {"pitch then yaw, forward", yaw * pitch, Vector3::forward(), Vector3::down()},
      {"pitch then yaw, right", yaw * pitch, Vector3::right(), Vector3::back()},
      {"yaw then pitch, forward", pitch * yaw, Vector3::forward(), Vector3::right()},
      {"yaw then pitch, right", pitch * yaw, Vector3::right(), Vector3::up()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(c.q * c.in, c.want);
  }
}

TEST(MathQuaternion, LookRotation) {
  struct Case {
    Vector3 forward, up;
  };
  // Neither argument has to be of unit length, as (1, 1, 1) and the up of (1, 1, 0) show, and up
  // need not be at right angles to forward.
  const std::vector<Case> cases = {
      {{1, 0, 0}, Vector3::up()},           {{0, 0, -1}, Vector3::up()}, {{1, 1, 1}, Vector3::up()},
      {{0.2f, -0.9f, 0.1f}, Vector3::up()}, {{0, 0, 1}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forward " << c.forward << " up " << c.up);
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3::forward(), c.forward.normalized());
    // The new up leans towards the asked up and stays perpendicular to forward.
    Vector3 up = q * Vector3::up();
    EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0, 1e-5f);
    EXPECT_GT(Vector3::Dot(up, c.up), 0);
  }
  // Without a second argument the up direction is the one that makes this a pure yaw.
  ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
}

TEST(MathQuaternion, LookRotationAlongTheUpIsFiniteAndStillLooksThere) {
  // With forward along up, their cross product is zero and gives no right axis, so another has to
  // be picked. The last direction is only almost parallel: a test for exactly zero would miss it.
  for (Vector3 f : {Vector3::down(), Vector3::up(), Vector3(0, -3, 0), Vector3(1e-9f, -1, 0)}) {
    SCOPED_TRACE(::testing::Message() << "forward " << f);
    Quaternion q = Quaternion::LookRotation(f);
    // Checked first, so a NaN is reported as such and not as a wrong direction.
    ASSERT_TRUE(IsFinite(q)) << q;
    ExpectNear(q * Vector3::forward(), f.normalized());
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // With no usable up there is no single right answer for the roll, so only finite components are
  // asked for.
  EXPECT_TRUE(IsFinite(Quaternion::LookRotation(Vector3::forward(), Vector3::zero())));
}

TEST(MathQuaternion, FromToRotation) {
  struct Case {
    Vector3 from, to;
  };
  // For opposite directions the cross product is zero and any perpendicular axis will do, so the
  // checks look at the resulting direction and angle, not at the quaternion. The equal pair must
  // give no turn.
  const std::vector<Case> cases = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}},
      {{0, 2, 0}, {0, 0, 3}}, {{1, 1, 0}, {1, 1, 0}},  {{0.3f, -0.2f, 0.9f}, {-0.5f, 0.5f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    ASSERT_TRUE(IsFinite(q));
    ExpectNear(q * c.from.normalized(), c.to.normalized());
    // The turn is no larger than the angle between the two vectors, so no extra twist about the
    // target has crept in.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(MathQuaternion, AngleAxisRoundTrip) {
  float deg = 0;
  Vector3 axis;
  Quaternion::AngleAxis(70, Vector3(1, 2, -2)).ToAngleAxis(deg, axis);
  EXPECT_NEAR(deg, 70, 1e-3f);
  ExpectNear(axis, Vector3(1, 2, -2).normalized());
  Quaternion::identity().ToAngleAxis(deg, axis);
  // The identity has no axis of its own, so only the angle is checked.
  EXPECT_EQ(deg, 0);
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

// Euler's turn worked out in doubles from the library's sine and cosine, in the engine's order.
Quaternion LibraryEuler(const Vector3& e) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  const double hx = e.x * kDeg * 0.5, hy = e.y * kDeg * 0.5, hz = e.z * kDeg * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // Yaw times pitch: (0, sy, 0, cy) times (sx, 0, 0, cx). Keeping these in double matters, since
  // rounding here would change the final bits.
  const double ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;
  // The roll (0, 0, sz, cz) is multiplied in last, and each component is rounded to float just
  // once.
  return Quaternion(static_cast<float>(ax * cz + ay * sz), static_cast<float>(ay * cz - ax * sz),
                    static_cast<float>(az * cz + aw * sz), static_cast<float>(aw * cz - az * sz));
}

// Turns with some axes at zero (a yaw alone, a roll alone, -0) give the very bits of the same
// turn worked out through the library's sine and cosine of every half angle: play that stores
// and compares orientations relies on it.
TEST(MathQuaternion, TurnsWithZeroAxesKeepTheLibrarysBits) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  auto same = [](const Quaternion& a, const Quaternion& b) {
    // Comparing bytes makes +0 and -0 differ, which a float comparison would hide.
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
  };
  const float kTiny = 1e-30f;  // not zero: its cosine is 1 and its sine itself, asked all the same
  // -0 compares equal to 0, so a shortcut for zero angles catches it too, but its sine is -0 and
  // that sign has to reach the result.
  const Vector3 turns[] = {{0, 0, 0},       {-0.0f, 0, 0},      {0, -0.0f, 0}, {0, 0, -0.0f},
                           {0, 37.5f, 0},   {0, -90, 0},        {12, 0, 0},    {0, 0, 233},
                           {-0.0f, 45, 0},  {30, -0.0f, -0.0f}, {0, 17, -41},  {kTiny, 0, 0},
                           {0, 0, -kTiny},  {5, 6, 7}};
  for (const Vector3& e : turns) {
    EXPECT_TRUE(same(Quaternion::Euler(e), LibraryEuler(e))) << e;
    EXPECT_TRUE(same(Quaternion::Euler(e.x, e.y, e.z), LibraryEuler(e))) << e;
  }
  const Vector3 axes[] = {{1, 0, 0}, {0, -2, 0}, {-1, 2, -3}};
  for (const float degrees : {0.0f, -0.0f, kTiny, 90.0f, -270.0f})
    for (const Vector3& a : axes) {
      const double len = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
      // The sine is divided by the length once and then multiplied by each component. Normalising
      // the axis first would round differently.
      const double h = degrees * kDeg * 0.5, sh = std::sin(h) / len;
      const Quaternion want(static_cast<float>(a.x * sh), static_cast<float>(a.y * sh),
                            static_cast<float>(a.z * sh), static_cast<float>(std::cos(h)));
      EXPECT_TRUE(same(Quaternion::AngleAxis(degrees, a), want)) << degrees << " about " << a;
    }
}

// A half angle asked again gets the library's answer again, whatever was asked in between: the
// same turn over and over, angles held on one axis while another moves, runs of neighbouring
// floats (half angles apart only in their last bits) and more angles than are kept, each run
// asked twice.
TEST(MathQuaternion, TurnsAskedAgainKeepTheLibrarysBits) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  std::vector<Vector3> turns;
  // The same turn three times running, so the second and third could be answered from a kept
  // value.
  for (int i = 0; i < 3; ++i) turns.push_back({5, 6, 7});
  // Yaw and roll stay at 90 while the pitch moves in steps of 12.5.
  for (int i = 0; i < 40; ++i) turns.push_back({12.5f * static_cast<float>(i), 90, 90});
  float f = 10;
  // Each pitch is the very next float after the last, so an answer kept for a neighbour would be
  // wrong. The yaw is its negative, which has the same cosine and the opposite sine.
  for (int i = 0; i < 300; ++i, f = std::nextafter(f, 20.0f)) turns.push_back({f, -f, 0});
  // 400 different yaws from -180 to about 179 push out what was kept before, while the roll stays
  // at 33.
  for (int i = 0; i < 400; ++i) turns.push_back({0, static_cast<float>(i) * 0.9f - 180, 33});
  // NaN is not equal to itself, so looking up a kept angle by value cannot find it; asking twice
  // covers that path.
  turns.push_back({NAN, 45, 0});
  turns.push_back({NAN, 45, 0});
  // The second round asks for everything again after all the other angles have been through.
  for (int round = 0; round < 2; ++round)
    for (const Vector3& e : turns) {
      const Quaternion got = Quaternion::Euler(e), want = LibraryEuler(e);
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "round " << round << ": " << e;
      // Pitch plus yaw makes a further angle for AngleAxis in between the Euler calls; in the run
      // of neighbouring floats it is exactly 0.
      const float degrees = e.x + e.y;
      const double h = degrees * kDeg * 0.5, sh = std::sin(h);
      const Quaternion turn = Quaternion::AngleAxis(degrees, Vector3(0, 1, 0));
      // The products with 0 are needed: a negative sine makes them -0 and a NaN sine makes them
      // NaN, and both show in the bytes.
      const Quaternion about(static_cast<float>(0 * sh), static_cast<float>(1 * sh),
                             static_cast<float>(0 * sh), static_cast<float>(std::cos(h)));
      ASSERT_EQ(std::memcmp(&turn, &about, sizeof turn), 0) << "round " << round << ": " << degrees;
    }
}

// The read-back gives the bits of the same angles folded by the library's fmod, and the single
// angles the bits of its components: rides and vehicles that read a pitch or a yaw alone must
// turn exactly as they did with the whole read-back.
TEST(MathQuaternion, SingleEulerAnglesKeepTheReadBacksBits) {
  // Radians to degrees here, the inverse of the constant of the same name in the two tests above.
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  auto bits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // Folds an angle into 0 up to but not including 360. fmod keeps the sign, so negatives gain a
  // turn. Adding 0.0 turns -0 into +0. A hair below zero, such as -1e-9, becomes 359.999999999,
  // which rounds to 360 as a float and is therefore returned as 0.
  auto fold = [](double deg) {
    double a = std::fmod(deg, 360.0);
    if (a < 0) a += 360.0;
    const float f = static_cast<float>(a + 0.0);
    return f >= 360.0f ? 0.0f : f;
  };
  auto readBack = [&](const Quaternion& q) {
    const double n =
        std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    // A quaternion of almost no length has no direction to normalise, and its angles read as zero.
    if (n < 1e-12) return Vector3();
    const double x = q.x / n, y = q.y / n, z = q.z / n, w = q.w / n;
    // The entries of the rotation matrix that the angles need, named by row and column and worked
    // out in double from the normalised quaternion.
    const double m00 = 1 - 2 * (y * y + z * z), m10 = 2 * (x * y + w * z);
    const double m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const double m02 = 2 * (x * z + w * y), m20 = 2 * (x * z - w * y);
    const double m22 = 1 - 2 * (x * x + y * y);
    // m10 and m11 are the sine and cosine of the roll, each times the cosine of the pitch, so
    // their hypotenuse is that cosine and is not negative. The arc tangent of it keeps its
    // precision near 90 degrees, where an arc sine loses digits.
    const double cp = std::hypot(m10, m11);
    // Below this the view is straight up or down: the roll is set to 0 and the yaw takes up the
    // whole remaining turn, read from the right axis.
    const bool upright = cp > 1e-6;
    return Vector3(fold(std::atan2(-m12, cp) * kDeg),
                   fold((upright ? std::atan2(m02, m22) : std::atan2(-m20, m00)) * kDeg),
                   fold((upright ? std::atan2(m10, m11) : 0.0) * kDeg));
  };
  std::vector<Quaternion> turns = {
      Quaternion::identity(),      Quaternion(-0.0f, 0, -0.0f, 1),     // -0 folds to +0
      Quaternion(0, 0, 0, 0),      Quaternion(0, 1e-7f, 0, 1),         // a hair past 0
      Quaternion(0, -1e-9f, 0, 1), Quaternion(0, 0, 0, -1),            // 359.99.. rounds to 0
      Quaternion(1, 2, 3, 4),      Quaternion(0.3f, -0.1f, 0.2f, -5),  // not unit
      Quaternion(0, 0, 1, 0),      Quaternion(1, 0, 0, 0)};            // half turns
  for (const Vector3& e :
       {Vector3(90, 30, 0), Vector3(-90, 10, 40), Vector3(89.9999f, 0, 5), Vector3(45, -180, 180),
        Vector3(-30, -90, -10), Vector3(10, 765, -720), Vector3(0, 179.99998f, 0),
        Vector3(0, -0.00001f, 0),
        // One axis alone: the other angles' arc tangents of a zero.
        Vector3(0, 37.5f, 0), Vector3(0, -120, 0), Vector3(0, 200, 0), Vector3(30, 0, 0),
        Vector3(-60, 0, 0), Vector3(-90, 0, 0), Vector3(0, 0, 40), Vector3(0, 0, -170)})
    turns.push_back(Quaternion::Euler(e));
  // Zeros of either sign in the rows of a turn about the vertical, and one whose m11 is negative.
  for (const Quaternion& q :
       {Quaternion(-0.0f, 0.6f, -0.0f, 0.8f), Quaternion(0, -0.6f, 0, -0.8f),
        Quaternion(-0.0f, 1, 0, 0), Quaternion(0, 0, 0, 2), Quaternion(1, 0, 0, 1e-30f)})
    turns.push_back(q);
  for (const Vector3& f : {Vector3(0, 0.2f, 1), Vector3(1, -0.05f, 0), Vector3(-3, 0, -0.001f),
                           Vector3(0, -1, 0), Vector3(0.01f, 2, 0)})
    turns.push_back(Quaternion::LookRotation(f));
  for (const Quaternion& q : turns) {
    const Vector3 got = q.eulerAngles(), want = readBack(q);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bits(got[i], want[i])) << q << " axis " << i;
    // The single-angle functions are compared with the whole read-back, which the loop above has
    // already compared with the reference.
    EXPECT_TRUE(bits(EulerPitch(q), got.x)) << q;
    EXPECT_TRUE(bits(EulerYaw(q), got.y)) << q;
  }
}

TEST(MathQuaternion, InverseUndoesTheRotation) {
  Quaternion q = Quaternion::Euler(20, 130, -40);
  ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity());
  Vector3 v(1, 2, 3);
  // The tolerance is wider than the default because the vector is almost 4 long and is turned
  // twice.
  ExpectNear(Quaternion::Inverse(q) * (q * v), v, 1e-4f);
}

TEST(MathQuaternion, BlendsClampAndTakeTheShortArc) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Lerp(a, b, 1.5f), b.normalized());
  // Exact equality is asked against t = 1, not against b, since the sines in a slerp may be off in
  // the last bits; the next check compares with b by angle.
  EXPECT_EQ(Quaternion::Slerp(a, b, 1.5f), Quaternion::Slerp(a, b, 1.0f));
  ExpectSameRotation(Quaternion::Slerp(a, b, 1.5f), b);
  ExpectSameRotation(Quaternion::Lerp(a, b, -1), a);
  // Past the end the turn continues at the same rate, so twice 90 degrees is 180.
  ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0), 1e-2f);

  // Normalised lerp and slerp differ inside the range: slerp keeps a constant speed.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-3f);
  float nlerpAngle = Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.25f));
  // A quarter of the way along the straight blend is about 21.6 degrees, short of 22.5; the two
  // agree again halfway, by symmetry.
  EXPECT_GT(std::fabs(nlerpAngle - 22.5f), 0.5f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.5f)), 45, 1e-3f);

  // b and -b are the same rotation: the blend must not swing the long way round.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  // The dot product of a and negB is about -0.71, and that negative sign is what tells a blend to
  // negate one end first.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, negB, 0.5f)), 45, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), 45, 1e-3f);
}

TEST(MathQuaternion, RotateTowardsStepsWithoutOvershoot) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30, 1e-3f);
  ExpectSameRotation(Quaternion::RotateTowards(a, b, 500), b);
  // There is no angle between the two, so a step divided by it would be 0 / 0; the target must
  // come back unchanged.
  EXPECT_EQ(Quaternion::RotateTowards(b, b, 5), b);
}

TEST(MathQuaternion, AngleBetweenOrientations) {
  // The headings 10 and 350 are 20 apart across zero, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20,
              1e-3f);
  EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::identity()), 0);
}

TEST(MathQuaternion, NormalizedOfZeroIsIdentity) {
  // A zero length cannot be divided out, so identity takes its place and callers still get a valid
  // rotation.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
  Quaternion q = Quaternion(0, 2, 0, 2).normalized();
  EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-6f);
}

}  // namespace
}  // namespace engine
