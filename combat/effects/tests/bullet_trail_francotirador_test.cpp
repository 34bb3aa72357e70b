// The sniper trail: the launch along its facing or toward a point, the flight that moves from its
// first frame and ignores the mission pause, the stop in place, the particles and slow motion.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_francotirador.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Flies a sniper trail frame by frame in a bare scene and reads where it ends up. Trail builds the
// object unstarted, so a test can still set its fields or launch it before the first Step runs its
// start. The launch then comes from PlayOnStart in that step or from a direct ActivarBala.
// Expected distances are counted in FrameStep units, because the trail moves in whole frames.
class SniperTrailTest : public coverline::testing::EngineTest {
 protected:
  // A trail at the origin facing +Z, with particles on a child; not started yet.
  bulletTrailFrancotirador* Trail(bool playOnStart, float distance = 10000) {
    engine::GameObject* go = engine::GameObject::Create("sniper_trail");
    auto* trail = go->AddComponent<bulletTrailFrancotirador>();
    trail->PlayOnStart = playOnStart;
    trail->DistanceToTarget = distance;
    engine::GameObject* fx = engine::GameObject::Create("fx");
    fx->transform()->SetParent(go->transform(), false);
    trail->myparticles = fx->AddComponent<engine::ParticleSystem>();
    return trail;
  }
  static Vector3 At(const bulletTrailFrancotirador* t) { return t->transform()->position(); }
  // Metres flown in one real-time frame at 200 m/s, 3.33 m at 60 frames a second; the slow motion
  // test multiplies it by the share it expects.
  float FrameStep() const { return 200.0f * static_cast<float>(frameTime()); }
};

TEST_F(SniperTrailTest, StartingByItselfItFliesItsTemplatesDistanceFromItsFirstFrameAndStops) {
  bulletTrailFrancotirador* t = Trail(true, 20);
  Step();  // starts and flies in the same frame
  EXPECT_TRUE(t->isActivo);
  EXPECT_NEAR(At(t).z, FrameStep(), 1e-3f) << "no first frame held";
  EXPECT_TRUE(t->myparticles->isPlaying());
  RunFor(0.2);
  EXPECT_FALSE(t->isActivo);
  const Vector3 stop = At(t);
  // The distance is compared after a whole step, so the trail may pass 20 m by less than one step
  // but must not stop short of it.
  EXPECT_GE(stop.z, 20);
  EXPECT_LT(stop.z, 20 + FrameStep());
  Step(3);
  EXPECT_EQ(At(t), stop) << "stays where it stopped";
  EXPECT_TRUE(t->gameObject()->activeSelf()) << "left to its owner";
}

TEST_F(SniperTrailTest, WithoutATargetItsDefaultFlightIsTenKilometres) {
  bulletTrailFrancotirador* t = Trail(true);
  // 10000 m at 200 m/s take 50 s, which the checks at 49.9 s and 50.1 s enclose.
  RunFor(49.9);
  EXPECT_TRUE(t->isActivo);
  RunFor(0.2);
  EXPECT_FALSE(t->isActivo);
  EXPECT_NEAR(At(t).z, 10000, FrameStep());
}

TEST_F(SniperTrailTest, LaunchedTowardAPointItTurnsAndFliesTheDistanceToIt) {
  bulletTrailFrancotirador* t = Trail(false);
  Step();
  EXPECT_FALSE(t->isActivo) << "waits for a launch";
  const Vector3 target(33, 0, 44);
  t->ActivarBala(120, true, true, target);
  // The launch replaces the 10000 m set by Trail with the length of (33, 0, 44), which is 55 m, or
  // 0.275 s of flight.
  EXPECT_FLOAT_EQ(t->DistanceToTarget, 55);
  EXPECT_TRUE(t->isActivo);
  RunFor(0.3);
  EXPECT_FALSE(t->isActivo);
  EXPECT_LT(Vector3::Distance(At(t), target), FrameStep());
  // The offset from the target to the stop must point the same way as the flight, (33, 0, 44) /
  // 55; a trail that stopped short would give -1.
  EXPECT_NEAR(Vector3::Dot((At(t) - target).normalized(), Vector3(0.6f, 0, 0.8f)), 1, 1e-3f)
      << "on the line to the target, a little past it";
}

TEST_F(SniperTrailTest, ATrailLaunchedBeforeItStartsKeepsItsTargetWhenItStarts) {
  bulletTrailFrancotirador* t = Trail(true);
  t->ActivarBala(0, false, false, Vector3(-6, 0, 8));
  Step();
  // DistanceToTarget counts down in flight: (-6, 0, 8) is 10 m away and the first frame has
  // already used one step. A start that launched anew would have lost this distance and the turn
  // toward the point.
  EXPECT_FLOAT_EQ(t->DistanceToTarget, 10 - FrameStep());
  EXPECT_LT(t->transform()->forward().x, -0.59f);
}

TEST_F(SniperTrailTest, KeepsFlyingWhileTheMissionIsPaused) {
  auto* mission = engine::GameObject::Create("mission")->AddComponent<SceneController>();
  mission->isPaused = true;
  bulletTrailFrancotirador* t = Trail(true);
  Step(3);
  EXPECT_NEAR(At(t).z, 3 * FrameStep(), 1e-3f);
}

struct SniperSlowMotionCase {
  const char* name;
  bool ignoreTimeScale;
  float speedShare;  // of the real-time speed
};

class SniperTrailSlowMotionTest : public SniperTrailTest,
                                  public ::testing::WithParamInterface<SniperSlowMotionCase> {};

TEST_P(SniperTrailSlowMotionTest, InSlowMotionOnlyATrailThatIgnoresTheTimeScaleKeepsItsPace) {
  const SniperSlowMotionCase& c = GetParam();
  auto* scaler = engine::GameObject::Create("timescaling")->AddComponent<TIMESCALING>();
  Step();
  ASSERT_EQ(TIMESCALING::_instance, scaler);
  engine::Time::setTimeScale(0.25f);
  // Must stay the reciprocal of the time scale set by hand, 1 / 0.25 = 4, so that a trail ignoring
  // the scale gets back to its real-time pace.
  scaler->InvFactorSlowMotion = 4;
  bulletTrailFrancotirador* t = Trail(false);
  t->IgnoreTimeScale = c.ignoreTimeScale;
  t->ActivarBala(0, false, false);
  Step();
  EXPECT_NEAR(At(t).z, FrameStep() * c.speedShare, 1e-3f);
}

const SniperSlowMotionCase kSniperSlowMotionCases[] = {
    {"IgnoringTheTimeScaleKeepsRealTimePace", true, 1},
    {"OtherwiseSlowsWithTheGame", false, 0.25f},
};
INSTANTIATE_TEST_SUITE_P(SlowMotion, SniperTrailSlowMotionTest,
                         ::testing::ValuesIn(kSniperSlowMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
