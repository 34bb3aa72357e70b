// The missile body's dip: the curve's samples, the wait, the deepest point early in the arc, the
// return to where the body was, and a dip of no length.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/missile_trajectory.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

struct CurveSample {
  const char* name;
  float left;  // seconds of a 1-s arc of depth 1 still to run
  float displacement;
};

class MissileCurveTest : public ::testing::TestWithParam<CurveSample> {};

TEST_P(MissileCurveTest, TheDipRunsFromZeroDownToTheArcAndBackWithAnEasedOutCubic) {
  const CurveSample& c = GetParam();
  EXPECT_NEAR(MissileTrajectory::Displacement(1, 1, c.left), c.displacement, 1e-4f);
}

// The eased share j = 1 - (1 - s)^3 of the elapsed share s; the displacement is sin(pi + pi j).
const CurveSample kCurveSamples[] = {
    {"Start", 1, 0},
    {"AQuarterIn", 0.75f, -0.97003f},          // j = 0.578
    {"DeepestWhenEasedHalfway", 0.7937f, -1},  // s = 1 - 0.5^(1/3)
    {"Halfway", 0.5f, -0.38268f},              // j = 0.875
    {"ThreeQuartersIn", 0.25f, -0.04907f},     // j = 0.984
    {"End", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Samples, MissileCurveTest, ::testing::ValuesIn(kCurveSamples),
                         [](const auto& info) { return std::string(info.param.name); });

class MissileTrajectoryTest : public coverline::testing::EngineTest {
 protected:
  // A body on a flying object that is turned so that the body's up axis is world +X.
  MissileTrajectory* Body(float length = 1, Vector3 at = Vector3(0, 0, 0)) {
    engine::GameObject* missile = engine::GameObject::Create("missile");
    missile->transform()->setRotation(engine::Quaternion::Euler(0, 0, -90));
    engine::GameObject* body = engine::GameObject::Create("body");
    body->transform()->SetParent(missile->transform(), false);
    body->transform()->setLocalPosition(at);
    auto* dip = body->AddComponent<MissileTrajectory>();
    dip->Length = length;
    return dip;
  }
  static Vector3 Local(const MissileTrajectory* d) { return d->transform()->localPosition(); }
};

TEST_F(MissileTrajectoryTest, WaitsThenDipsDeepestEarlyAndIsBackAfterTheArc) {
  MissileTrajectory* dip = Body();
  ASSERT_NEAR(dip->transform()->up().x, 1, 1e-5f);
  RunFor(1.0);
  EXPECT_EQ(Local(dip), Vector3(0, 0, 0)) << "still waiting";
  float deepest = 0;
  double deepestAt = 0;
  while (engine::Time::time() < 2.1) {
    Step();
    const float a = Local(dip).x;
    if (a < deepest) {
      deepest = a;
      deepestAt = engine::Time::time();
    }
    EXPECT_NEAR(Local(dip).y, 0, 1e-5f) << "along the body's up direction in world space";
  }
  EXPECT_NEAR(deepest, -1, 2e-3f);
  EXPECT_NEAR(deepestAt, 1.206, 2 * frameTime());
  EXPECT_EQ(Local(dip), Vector3(0, 0, 0));
}

struct DipEndCase {
  const char* name;
  float length;
  Vector3 start;
};

class MissileTrajectoryEndTest : public MissileTrajectoryTest,
                                 public ::testing::WithParamInterface<DipEndCase> {};

TEST_P(MissileTrajectoryEndTest, TheBodyEndsWhereItWasWhenTheArcBegan) {
  const DipEndCase& c = GetParam();
  MissileTrajectory* dip = Body(c.length, c.start);
  RunFor(1.05);
  if (c.length > 0)
    EXPECT_NE(Local(dip), c.start) << "the arc replaces the local position";
  else
    EXPECT_EQ(Local(dip), c.start) << "a dip of no length only puts the body back";
  RunFor(c.length + 0.1);
  EXPECT_EQ(Local(dip), c.start);
}

const DipEndCase kDipEndCases[] = {
    {"NoLength", 0, Vector3(0, 0, 0)},
    {"NegativeLengthAwayFromZero", -1, Vector3(0, 0.5f, 2)},
    {"ArcAwayFromZero", 1, Vector3(0, 0.5f, 2)},
};
INSTANTIATE_TEST_SUITE_P(Ends, MissileTrajectoryEndTest, ::testing::ValuesIn(kDipEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
