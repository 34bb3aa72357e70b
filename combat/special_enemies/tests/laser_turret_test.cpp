// The laser turret on a bare scene, stepped at 64 frames a second (a frame time exact in binary,
// so phase lengths count whole frames): planned turns, timed spins, tilts and two-leg sweeps,
// the heat ramp and the hit flash, the target test with its windows and rate limit, the ray with
// its end mark, burn trail and burn-mark copies, and the motor sound.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr double kFps = 64;
constexpr float kDt = 1.0f / 64;
// From rest to this speed takes 90 / 180 = 0.5 s, or 32 frames, and covers 22.5 degrees; braking
// takes the same. A turn from rest of more than 45 degrees therefore has a cruise phase, and a
// smaller one never reaches top speed.
constexpr float kV = 90;   // the fixture's top speed, degrees per second
constexpr float kA = 180;  // its acceleration, degrees per second squared

// Yaw of a direction in degrees, positive to the right of +z.
float Yaw(const Vector3& v) {
  return std::atan2(v.x, v.z) * 57.2957795f;
}

// A mono clip whose length is given in seconds and converted to whole samples: one second is 44100
// of them. Only the length and the name matter to the tests.
std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
  return engine::AudioClip::Create(name, static_cast<int>(seconds * 44100), 1, 44100);
}

class LaserTurretTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(kFps);
    root = engine::GameObject::Create("turret_root")->transform();
    engine::GameObject* emitterObject = engine::GameObject::Create("laser");
    emitterObject->transform()->SetParent(root, false);
    // The emitter is at height 1, which is why the walls and the targets straight ahead are placed
    // at that height too.
    emitterObject->transform()->setLocalPosition(Vector3(0, 1, 0));
    laser = emitterObject->AddComponent<LaserTurret>();
    laser->TurretRoot = root;
    laser->RotatingSpeedAPS = kV;
    laser->AngularAcc = kA;
    Step();
  }

  // Frames stepped until the handle ends (it may have ended in the call: 0).
  int FramesUntilDone(const engine::RoutineHandle& h, int limit = 4000) {
    // The limit is 4000 frames, or 62.5 seconds. A routine that never ends then fails its frame
    // count instead of hanging the test run.
    int frames = 0;
    while (!h.done() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  // Leaves the shared turning speed at `w`: a spin stopped while it still accelerates.
  void SpinUpTo(float w) {
    if (w <= 0) return;
    // Each frame adds 180 / 64 = 2.8125 degrees per second, so 45 takes 16 frames and 135 takes
    // 48. Only multiples of that step can be reached exactly.
    const int frames = static_cast<int>(std::lround(w / (kA * kDt)));
    // The limit is raised well above any speed asked for, so the spin is still accelerating when
    // it is stopped.
    laser->RotatingSpeedAPS = 1000;
    laser->RotateForTimeAtMaxSpeed(1, false);
    // One step fewer, because the first increase already happens inside the call that starts the
    // spin.
    Step(frames - 1);
    laser->StopAllRoutines();
    laser->RotatingSpeedAPS = kV;
    // A failed ASSERT leaves only this helper, not the test that called it. The spin has also
    // turned the root, so callers must read its heading after this call.
    ASSERT_FLOAT_EQ(laser->currentSpeed(), w);
  }

  // Each hint gets a material of its own, so the heat glow and the hit glow can be read
  // separately.
  engine::Renderer* HintWithMaterial(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(laser->transform(), false);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->setSharedMaterial(std::make_shared<engine::Material>());
    return r;
  }

  // The box is 0.2 thick and centred on z, so the ray meets its front face at z - 0.1: a wall at 3
  // stops it at 2.9. It is wide enough to be hit after a turn of 20 degrees as well.
  engine::BoxCollider* Wall(float z) {
    engine::GameObject* go = engine::GameObject::Create("wall");
    go->transform()->setPosition(Vector3(0, 1, z));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize(Vector3(40, 40, 0.2f));
    return box;
  }

  // A bare transform without a collider: the target test uses its position, and the ray passes
  // through it.
  engine::Transform* Target(const Vector3& at) {
    engine::Transform* t = engine::GameObject::Create("target")->transform();
    t->setPosition(at);
    return t;
  }

  engine::Transform* root = nullptr;
  LaserTurret* laser = nullptr;
};

// --- planned turns ---

struct TurnCase {
  const char* name;
  float d, w;        // degrees to turn, starting speed
  float ta, tc, td;  // planned phases
  bool shortTurn;    // the log line of the short turn
  int frames;        // frames until the handle ends
};

class PlannedTurnTest : public LaserTurretTest, public ::testing::WithParamInterface<TurnCase> {};

// Checks the planned phase lengths first, then plays the same turn and counts its frames, compares
// the final rotation and looks at the sound events.
TEST_P(PlannedTurnTest, FollowsItsProfileAndRestsExactlyOnTheTarget) {
  const TurnCase& c = GetParam();
  const LaserTurret::TurnPlan plan = LaserTurret::PlanTurn(c.d, c.w, kV, kA);
  EXPECT_NEAR(plan.ta, c.ta, 1e-5f);
  EXPECT_NEAR(plan.tc, c.tc, 1e-5f);
  EXPECT_NEAR(plan.td, c.td, 1e-5f);
  EXPECT_EQ(plan.shortTurn, c.shortTurn);

  engine::GameObject* motor = engine::GameObject::Create("motor");
  laser->TurretAudio = motor->AddComponent<engine::AudioSource>();
  // All three motor clips are set, so any phase of the turn has a clip to play.
  laser->TurretAccAudio = engine::AssetRef<engine::AudioClip>(Clip("acc", 0.6f));
  laser->TurretLoopAudio = engine::AssetRef<engine::AudioClip>(Clip("loop", 1));
  laser->TurretDeccAudio = engine::AssetRef<engine::AudioClip>(Clip("decc", 0.6f));
  SpinUpTo(c.w);
  // The spin-up may leave its own log lines and sound events. Both logs are emptied after it, so
  // the checks below see only the planned turn.
  ClearLog();
  engine::AudioEventLog::Clear();
  // Built from the heading after the spin-up, since the angle counts from where the turret points
  // when the turn begins.
  const Quaternion expected =
      Quaternion::LookRotation(Quaternion::AngleAxis(c.d, Vector3::up()) * root->forward());

  engine::RoutineHandle turn = laser->RotateAngleC(c.d);
  EXPECT_EQ(LogContains(LaserTurret::kShortTurnLog), c.shortTurn);
  EXPECT_EQ(FramesUntilDone(turn), c.frames);
  EXPECT_TRUE(turn.finished());
  // Compared exactly, without a tolerance. The turn has to end on its target orientation, not
  // merely near it after adding up many small steps.
  EXPECT_EQ(root->localRotation(), expected);
  EXPECT_EQ(laser->currentSpeed(), 0);
  // The motor sounds whenever the turn has a phase to play.
  EXPECT_EQ(engine::AudioEventLog::events().empty(), c.frames == 0);
}

// Each phase is rounded up to whole frames on its own. 100 degrees from rest leave 55 for the
// cruise, and 55 / 90 = 0.611 s is 39.1 frames, so 40. 12 degrees give two phases of sqrt(12 /
// 180) = 0.258 s, or 17 frames each. Starting at 45, acceleration takes 0.25 s and 16.875 degrees,
// which leaves 60.625 for the cruise.
const TurnCase kTurnCases[] = {
    {"LongFromRest", 100, 0, 0.5f, 55.0f / 90, 0.5f, false, 32 + 40 + 32},
    {"ShortFromRest", 12, 0, 0.2581989f, 0, 0.2581989f, true, 17 + 17},
    {"ZeroFromRest", 0, 0, 0, 0, 0, true, 0},
    {"LongFromCruise", 100, 45, 0.25f, 60.625f / 90, 0.5f, false, 16 + 44 + 32},
    {"ShortFromCruise", 30, 45, 0.2287136f, 0, 0.4787136f, true, 15 + 31},
    {"AboveTopSpeedCruisesAtIt", 100, 135, -0.25f, 105.625f / 90, 0.5f, false, 76 + 32},
};
INSTANTIATE_TEST_SUITE_P(Turns, PlannedTurnTest, ::testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaserTurretTest, TurnTowardsAPointStaysOnTheRootsPlane) {
  // The point lies far above the turret. Only its bearing of 45 degrees may count, or the root
  // would tip backwards.
  laser->RotateTo(Vector3(5, 30, 5));
  Step(200);
  EXPECT_NEAR(root->forward().y, 0, 1e-5f);
  EXPECT_NEAR(Yaw(root->forward()), 45, 1e-3f);
}

TEST_F(LaserTurretTest, AStoppedTurnLeavesItsSpeedForTheNextOne) {
  engine::RoutineHandle turn = laser->RotateAngleC(170);
  // Top speed takes 32 frames, so after 10 the turn is still accelerating and has a speed to leave
  // behind.
  Step(10);
  const float speed = laser->currentSpeed();
  EXPECT_GT(speed, 0);
  laser->StopAllRoutines();
  EXPECT_TRUE(turn.stopped());
  EXPECT_EQ(laser->currentSpeed(), speed);
  // Starts with the speed left by the stopped turn and must still end at rest.
  engine::RoutineHandle next = laser->RotateAngleC(90);
  FramesUntilDone(next);
  EXPECT_TRUE(next.finished());
  EXPECT_EQ(laser->currentSpeed(), 0);
}

TEST_F(LaserTurretTest, ATurnWithoutATopSpeedIsRefusedNotLeftRunning) {
  // The cruise time is a distance divided by the top speed, so a speed of 0 gives no usable plan.
  // The handle has to be done at once, with the root where it was and an error in the log.
  laser->RotatingSpeedAPS = 0;
  const Quaternion before = root->localRotation();
  engine::RoutineHandle turn = laser->RotateAngleC(90);
  EXPECT_TRUE(turn.done());
  EXPECT_EQ(root->localRotation(), before);
  EXPECT_TRUE(LogContains("no turn without a turning speed", engine::LogLevel::Error));
}

// --- timed spins ---

struct SpinCase {
  const char* name;
  float w, speed, time;
  bool clockwise;
  int firstPhaseFrames;  // frames to reach `speed`
  int frames;            // frames until the handle ends
  float yaw;             // degrees turned, positive to the right
};

class TimedSpinTest : public LaserTurretTest, public ::testing::WithParamInterface<SpinCase> {};

// Follows a spin through its phases: change to the wanted speed, hold it for the given time, brake
// to rest.
TEST_P(TimedSpinTest, ReachesItsSpeedSpinsForItsTimeAndStops) {
  const SpinCase& c = GetParam();
  SpinUpTo(c.w);
  const float yawBefore = Yaw(root->forward());
  laser->RotatingSpeedAPS = c.speed;
  engine::RoutineHandle spin = laser->RotateForTimeAtMaxSpeedC(c.time, c.clockwise);
  // The first speed change happens in the starting call, so one step fewer brings the spin to its
  // wanted speed.
  Step(c.firstPhaseFrames - 1);
  EXPECT_FLOAT_EQ(laser->currentSpeed(), c.speed);
  EXPECT_EQ(FramesUntilDone(spin) + c.firstPhaseFrames - 1, c.frames);
  EXPECT_TRUE(spin.finished());
  EXPECT_EQ(laser->currentSpeed(), 0);
  // The plain difference works because no case turns past 180 degrees, where the yaw would jump to
  // -180. The largest heading is about 124: some 52 from the spin-up plus 72 from the spin.
  EXPECT_NEAR(Yaw(root->forward()) - yawBefore, c.yaw, 0.01f);
  EXPECT_NEAR(root->up().y, 1, 1e-5f);
}

// A true clockwise flag turns left, to a negative yaw. From rest the angle is 22.5 + 45 + 22.5 =
// 90. In the last case the speed changes before each frame's turn, so slowing from 135 to 90
// covers 27.77 degrees rather than 28.125. With 22.5 for the cruise and 21.80 for braking that
// makes 72.07.
const SpinCase kSpinCases[] = {
    {"RightFromRest", 0, 90, 0.5f, false, 32, 96, 90},
    {"LeftFromRest", 0, 90, 0.5f, true, 32, 96, -90},
    {"SlowsDownToABelowSpeedFirst", 135, 90, 0.25f, false, 16, 64, 72.0703125f},
};
INSTANTIATE_TEST_SUITE_P(Spins, TimedSpinTest, ::testing::ValuesIn(kSpinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- tilts and sweeps of the emitter ---

struct TiltAngleCase {
  const char* name;
  float alpha;
  Vector3 forward;
};

// Uses no scene, since the orientation is a static function of the angle alone.
class TiltAngleTest : public ::testing::TestWithParam<TiltAngleCase> {};

// The angle is measured from straight down, so the forward direction is (0, -cos, sin) of it. 35
// degrees give -0.819 and 0.574, 90 is level, and anything above points upwards.
TEST_P(TiltAngleTest, PointsTheEmitterFromStraightDownUpwards) {
  const TiltAngleCase& c = GetParam();
  const Vector3 f = LaserTurret::VerticalOrientation(c.alpha) * Vector3::forward();
  EXPECT_LT(Vector3::Distance(f, c.forward), 1e-5f) << f;
}

const TiltAngleCase kTiltAngles[] = {
    {"StraightDown", 0, {0, -1, 0}},
    {"ThirtyFiveFromDown", 35, {0, -0.819152f, 0.573576f}},
    {"Level", 90, {0, 0, 1}},
    {"ThirtyAboveLevel", 120, {0, 0.5f, 0.866025f}},
};
INSTANTIATE_TEST_SUITE_P(Angles, TiltAngleTest, ::testing::ValuesIn(kTiltAngles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaserTurretTest, TiltAcceleratesOntoItsOrientation) {
  // Starts level, 55 degrees away from the orientation asked for.
  laser->transform()->setLocalRotation(LaserTurret::VerticalOrientation(90));
  // 55 degrees at 180 per second squared: sqrt(2 * 55 / 180) s, 51 frames.
  engine::RoutineHandle tilt = laser->SweepVerticalC(35);
  EXPECT_EQ(FramesUntilDone(tilt), 51);
  EXPECT_EQ(laser->transform()->localRotation(), LaserTurret::VerticalOrientation(35));
  EXPECT_EQ(laser->currentSpeed(), 0);  // tilts leave the turns' speed alone
}

struct SweepCase {
  // The time limits the second leg only. The frame count covers both legs, and secondLegDegrees is
  // how far the emitter ends from the first orientation.
  const char* name;
  float time;
  int frames;
  bool reachesSecond;
  float secondLegDegrees;
};

class TwoLegSweepTest : public LaserTurretTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(TwoLegSweepTest, SweepsAtTopSpeedForItsTimeAfterTheTilt) {
  const SweepCase& c = GetParam();
  laser->transform()->setLocalRotation(LaserTurret::VerticalOrientation(90));
  const Quaternion q1 = LaserTurret::VerticalOrientation(35);
  const Quaternion q2 = LaserTurret::VerticalOrientation(120);
  engine::RoutineHandle sweep = laser->SweepVerticalC(35, 120, c.time);
  Step(51);  // the first leg ends on q1
  // The second leg already takes its first step in the frame that ends the first one, so the
  // emitter is 90 / 64 = 1.41 degrees past q1 here.
  EXPECT_NEAR(Quaternion::Angle(laser->transform()->localRotation(), q1), 90.0f * kDt, 1e-3f);
  EXPECT_EQ(FramesUntilDone(sweep) + 51, c.frames);
  const Quaternion end = laser->transform()->localRotation();
  // Only a sweep that gets there must rest exactly on the second orientation. One cut short by its
  // time stops wherever it is.
  if (c.reachesSecond) EXPECT_EQ(end, q2);
  EXPECT_NEAR(Quaternion::Angle(end, q1), c.secondLegDegrees, 0.02f);
}

const SweepCase kSweepCases[] = {
    // 85 degrees at 90 per second: 61 frames reach the second orientation.
    {"LongTimeReachesTheSecondOrientation", 2, 51 + 61, true, 85},
    // 0.5 s plus the first leg's overshoot: 33 frames of 90/64 degrees.
    {"ShortTimeStopsShortOfIt", 0.5f, 51 + 33, false, 33 * 90.0f / 64},
};
INSTANTIATE_TEST_SUITE_P(Sweeps, TwoLegSweepTest, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- heat and hit glow ---

struct HeatCase {
  const char* name;
  bool useHintColor;
  float time;
};

class HeatRampTest : public LaserTurretTest, public ::testing::WithParamInterface<HeatCase> {};

// Heats the hint at once, then cools it and checks every frame of the ramp, reading either the
// colour's alpha or the material's glow value depending on the mode.
TEST_P(HeatRampTest, CoolsLinearlyInItsModeAndEndsOnTheValue) {
  const HeatCase& c = GetParam();
  engine::Renderer* hint = HintWithMaterial("heat");
  // The colour channels differ from one another, so the last check can tell that the ramp changes
  // the alpha and leaves the rest of the colour alone.
  hint->material()->setColor(engine::Color(1, 0.5f, 0.25f, 0));
  laser->HeatHint = hint;
  laser->UseHintColor = c.useHintColor;
  auto glow = [&] {
    engine::Material* m = hint->material();
    return c.useHintColor ? m->color().a : m->GetFloat(LaserTurret::kGlowValue);
  };
  // A time of 0 finishes within the call, with no frame in between.
  EXPECT_TRUE(laser->HeatC(0).done());
  EXPECT_EQ(glow(), 1);
  EXPECT_EQ(laser->currentHeat(), 1);

  engine::RoutineHandle ramp = laser->CooldownC(c.time);
  // The count begins at 1 because the ramp takes its first step in the starting call. For a time
  // of 0 it is done already, so the body never runs and never divides by that time.
  for (int k = 1; !ramp.done(); ++k) {
    EXPECT_NEAR(glow(), std::max(0.0f, 1 - k * kDt / c.time), 1e-5f) << "step " << k;
    EXPECT_EQ(laser->currentHeat(), 1);  // the heat reached changes when the ramp ends
    Step();
  }
  EXPECT_EQ(glow(), 0);
  EXPECT_EQ(laser->currentHeat(), 0);
  if (c.useHintColor) EXPECT_EQ(hint->material()->color(), engine::Color(1, 0.5f, 0.25f, 0));
}

const HeatCase kHeatCases[] = {
    {"ColourAlpha", true, 0.3f},
    {"GlowValue", false, 0.3f},
    {"ColourAlphaAtOnce", true, 0},
    {"GlowValueAtOnce", false, 0},
};
INSTANTIATE_TEST_SUITE_P(Ramps, HeatRampTest, ::testing::ValuesIn(kHeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flash lasts 0.3 s and its glow grows by 2 over that time, then falls back to 0.
TEST_F(LaserTurretTest, ASecondHitRestartsTheFlash) {
  engine::Renderer* hint = HintWithMaterial("hit");
  laser->HitHint = hint;
  auto glow = [&] { return hint->material()->GetFloat(LaserTurret::kGlowValue); };
  laser->Hit();
  EXPECT_EQ(glow(), 0);
  Step(10);
  // Ten frames are 0.156 s, which gives 2 * 0.156 / 0.3 = 1.04.
  EXPECT_NEAR(glow(), 2 * 10 * kDt / 0.3f, 1e-5f);
  laser->Hit();
  EXPECT_EQ(glow(), 0);
  Step(15);  // past the end of the first flash
  EXPECT_NEAR(glow(), 2 * 15 * kDt / 0.3f, 1e-5f);
  // Twenty frames after the second hit are 0.3125 s, just past the end of its flash.
  Step(5);
  EXPECT_EQ(glow(), 0);
}

TEST_F(LaserTurretTest, ClearStopsNoRoutineAndLeavesTheHeat) {
  engine::Renderer* heat = HintWithMaterial("heat");
  engine::Renderer* hit = HintWithMaterial("hit");
  laser->HeatHint = heat;
  laser->HitHint = hit;
  engine::GameObject* charge = engine::GameObject::Create("charge");
  laser->LaserCharge = charge;
  // Shows the charge object, which Clear must hide again.
  laser->ChargeLaser();
  engine::RoutineHandle ramp = laser->HeatC(0.5f);
  laser->Hit();
  Step(5);
  const float before = heat->material()->color().a;
  laser->Clear();
  EXPECT_FALSE(ramp.done());
  EXPECT_FALSE(charge->activeSelf());
  // Read before the next step. The flash routine is still running and would raise the glow again
  // in the following frame.
  EXPECT_EQ(hit->material()->GetFloat(LaserTurret::kGlowValue), 0);
  Step();
  EXPECT_GT(heat->material()->color().a, before);
}

// --- target test ---

struct WindowCase {
  // One target position and the two windows it is tested against. Each window is a half angle:
  // H_FOV 10 accepts bearings from -10 to 10 degrees.
  const char* name;
  float hFov, vFov;
  Vector3 target;  // the emitter stands at (0, 1, 0) looking along +z
  bool hit;
};

class TargetWindowTest : public LaserTurretTest,
                         public ::testing::WithParamInterface<WindowCase> {};

// Runs a target test of half a second and looks at what the callback received.
TEST_P(TargetWindowTest, ReportsATargetInsideBothWindows) {
  const WindowCase& c = GetParam();
  laser->H_FOV = c.hFov;
  laser->V_FOV = c.vFov;
  engine::Transform* target = Target(c.target);
  std::vector<std::pair<Vector3, Vector3>> calls;
  laser->HitCallback = [&](const Vector3& p, const Vector3& d) { calls.emplace_back(p, d); };
  laser->CheckForTarget(0.5f, target);
  // Forty frames are 0.625 s, so the target test is over before the locals captured by the
  // callback go out of scope.
  Step(40);
  // A target inside the windows is reported only once, because the next report could come no
  // sooner than a second later.
  ASSERT_EQ(calls.size(), c.hit ? 1u : 0u);
  if (c.hit) {
    EXPECT_EQ(calls[0].first, c.target);
    // The second argument is the direction of the laser, not the direction to the target: it stays
    // +z even for a target nine degrees to the side.
    EXPECT_LT(Vector3::Distance(calls[0].second, Vector3::forward()), 1e-6f);
  }
}

// A point at the given bearing, elevation and distance from the emitter. The 1 added to the height
// is the emitter's own. For example, 9 degrees right, level, at distance 5 is about (0.78, 1,
// 4.94).
Vector3 AtBearing(float yawDeg, float elevationDeg, float distance) {
  const float y = yawDeg * 0.017453293f;
  const float e = elevationDeg * 0.017453293f;
  return Vector3(distance * std::cos(e) * std::sin(y), 1 + distance * std::sin(e),
                 distance * std::cos(e) * std::cos(y));
}

// The pairs at 9 and 11 degrees enclose the horizontal limit on both sides. The target straight
// above has no horizontal bearing at all and must be refused, although one at 85 degrees ahead is
// accepted.
const WindowCase kWindowCases[] = {
    {"NineDegreesRight", 10, 90, AtBearing(9, 0, 5), true},
    {"ElevenDegreesRight", 10, 90, AtBearing(11, 0, 5), false},
    {"NineDegreesLeft", 10, 90, AtBearing(-9, 0, 5), true},
    {"ElevenDegreesLeft", 10, 90, AtBearing(-11, 0, 5), false},
    {"HighAboveAheadWithTheWholeHeight", 10, 90, AtBearing(0, 85, 5), true},
    {"StraightAboveNever", 10, 90, Vector3(0, 6, 0), false},
    {"Behind", 10, 90, AtBearing(180, 0, 5), false},
    {"BelowANarrowWindow", 10, 30, AtBearing(0, -40, 5), false},
    {"InsideANarrowWindow", 10, 30, AtBearing(0, 20, 5), true},
};
INSTANTIATE_TEST_SUITE_P(Windows, TargetWindowTest, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaserTurretTest, HitsAreReportedAtMostOncePerRatioTime) {
  engine::Transform* target = Target(Vector3(0, 1, 5));
  std::vector<int> frames;
  // The callback captures this counter by reference, so each report is stored with the frame in
  // which it came. 0 means inside the starting call.
  int frame = 0;
  laser->HitCallback = [&](const Vector3&, const Vector3&) { frames.push_back(frame); };
  laser->CheckForTarget(2.5f, target);
  // The test lasts 2.5 s, or 160 frames, and 170 steps go past its end. Reports at about 0, 64 and
  // 128 fit into it and a fourth, near 192, does not.
  for (frame = 1; frame <= 170; ++frame) Step();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], 0);
  // The gap is one second. It may be one frame longer but never shorter.
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i] - frames[i - 1], 64) << i;
    EXPECT_LE(frames[i] - frames[i - 1], 65) << i;
  }
}

TEST_F(LaserTurretTest, ANewTargetTestMayReportAtOnce) {
  engine::Transform* target = Target(Vector3(0, 1, 5));
  int calls = 0;
  laser->HitCallback = [&](const Vector3&, const Vector3&) { ++calls; };
  laser->CheckForTarget(0.2f, target);
  Step(20);
  EXPECT_EQ(calls, 1);
  // Only 20 frames have passed since the first report, much less than a second. Starting a new
  // test must therefore clear the waiting time, and the report comes within the call itself.
  laser->CheckForTarget(0.2f, target);
  EXPECT_EQ(calls, 2);
}

TEST_F(LaserTurretTest, AWallStopsTheRayButNotTheHit) {
  Wall(3);
  engine::GameObject* mark = engine::GameObject::Create("mark");
  laser->LaserMark = mark;
  laser->AnimateLaser = true;
  int calls = 0;
  laser->HitCallback = [&](const Vector3&, const Vector3&) { ++calls; };
  // The target stands three units behind the wall. The hit depends on the angle windows only,
  // while the ray and its end mark stop at the wall.
  laser->CheckForTarget(0.5f, Target(Vector3(0, 1, 6)));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_LT(Vector3::Distance(mark->transform()->position(), Vector3(0, 1, 2.9f)), 1e-4f);
  // The half second has passed after 40 frames, and the end mark must disappear with the ray.
  Step(40);
  EXPECT_FALSE(mark->activeSelf());
}

TEST_F(LaserTurretTest, AMissPutsTheMarkAtTheLaserDistance) {
  engine::GameObject* mark = engine::GameObject::Create("mark");
  laser->LaserMark = mark;
  laser->AnimateLaser = true;
  // With no wall in the way nothing stops the ray, so its mark belongs 7 ahead of the emitter,
  // even though the target is 20 away.
  laser->LaserDistance = 7;
  laser->CheckForTarget(0.5f, Target(Vector3(0, 1, 20)));
  EXPECT_LT(Vector3::Distance(mark->transform()->position(), Vector3(0, 1, 7)), 1e-4f);
}

// --- burn marks ---

TEST_F(LaserTurretTest, TheBurnTrailHoldsAtMostItsPointsAndHidesAfterTheRay) {
  // The burn trail needs a surface to form on, and the target behind the wall keeps its height and
  // bearing straight ahead.
  Wall(3);
  engine::GameObject* mark = engine::GameObject::Create("mark");
  laser->LaserMark = mark;
  engine::GameObject* trailObject = engine::GameObject::Create("trail");
  auto* trail = trailObject->AddComponent<engine::LineRenderer>();
  laser->LaserLineDecal = trail;
  laser->AnimateLaser = true;
  laser->CheckForTarget(2, Target(Vector3(0, 1, 6)));
  // Sixty frames are well beyond the number of points the trail may hold, so it must already be
  // full.
  Step(60);
  EXPECT_EQ(trail->positionCount(), laser->MAX_DECALS);
  // Further hits only move the end mark.
  root->setLocalRotation(Quaternion::AngleAxis(20, Vector3::up()));
  Step();
  EXPECT_EQ(trail->positionCount(), laser->MAX_DECALS);
  // After the turn the ray meets the wall at x = 2.9 * tan 20, about 1.06. The mark has followed
  // the ray although the full trail takes no further point.
  EXPECT_GT(mark->transform()->position().x, 0.5f);
  EXPECT_TRUE(trailObject->activeSelf());
  RunFor(2.2);  // the ray ends, the trail goes a second later
  EXPECT_FALSE(trailObject->activeSelf());
  EXPECT_FALSE(mark->activeSelf());
}

TEST_F(LaserTurretTest, BurnMarkCopiesAreCappedAndTheOldestIsReused) {
  // Keeps the wall, because the loop below moves it.
  engine::BoxCollider* wall = Wall(3);
  laser->LaserMark = engine::GameObject::Create("mark");
  // The copies are made from this prefab. Without it there would be nothing to count, so the test
  // stops here if it does not load.
  ASSERT_TRUE(laser->LaserDecal.Load("Prefabs/splatters/laserBurn"));
  laser->AnimateLaser = true;
  laser->CheckForTarget(3, Target(Vector3(0, 1, 6)));
  // Each frame the wall steps back, so every mark lands at its own depth.
  std::vector<float> depths;
  for (int k = 0; k < 120; ++k) {
    // The depth of the front face, recorded before the wall moves on. Each mark can later be
    // traced to the frame that made it.
    depths.push_back(wall->transform()->position().z - 0.1f);
    wall->transform()->setPosition(Vector3(0, 1, 3 + 0.01f * (k + 1)));
    Step();
  }
  // After 120 frames far more marks than the cap have been asked for, so the number of copies must
  // stand exactly at the cap.
  EXPECT_EQ(laser->decalCopies(), static_cast<size_t>(laser->MAX_DECALS));
  std::vector<engine::GameObject*> copies;
  // The search includes inactive objects, so a copy that was hidden rather than reused would be
  // found as well. The test on rfind accepts names that begin with the prefab's name.
  for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>(true))
    if (r->gameObject()->name().rfind("laserBurn", 0) == 0) copies.push_back(r->gameObject());
  ASSERT_EQ(copies.size(), static_cast<size_t>(laser->MAX_DECALS));
  // The copies alive are the last 30 marks, each 0.01 in front of the wall, facing it, at 0.1.
  for (engine::GameObject* copy : copies) {
    const Vector3 p = copy->transform()->position();
    // The oldest allowed depth is that of entry 90 out of 120, which is 3.8. Marks lie 0.01 in
    // front of the wall, so the bound is 3.79 less a small tolerance. A copy left over from an
    // earlier frame would lie closer and fail.
    EXPECT_GE(p.z, depths[depths.size() - 30] - 0.01f - 1e-4f);
    EXPECT_LT(Vector3::Distance(copy->transform()->forward(), Vector3::forward()), 1e-5f);
    EXPECT_EQ(copy->transform()->localScale(), Vector3(0.1f, 0.1f, 0.1f));
    EXPECT_TRUE(copy->activeSelf());
  }
}

// --- motor sound ---

struct SoundEvent {
  engine::AudioEvent::Kind kind;
  const char* clip;  // the clip played; empty for a stop
  float at;          // seconds after the start
};

// The three numbers are phase lengths in seconds. The events are the expected plays and stops in
// order.
struct MotorCase {
  const char* name;
  float acc, loop, decc;
  bool loopClip;
  std::vector<SoundEvent> events;
};

class MotorSoundTest : public LaserTurretTest, public ::testing::WithParamInterface<MotorCase> {};

TEST_P(MotorSoundTest, PlaysItsClipsInTurn) {
  const MotorCase& c = GetParam();
  engine::GameObject* motor = engine::GameObject::Create("motor");
  auto* source = motor->AddComponent<engine::AudioSource>();
  laser->TurretAudio = source;
  laser->TurretAccAudio = engine::AssetRef<engine::AudioClip>(Clip("acc", 0.6f));
  // Left unset in one case, where the motor has to manage with its other two clips.
  if (c.loopClip) laser->TurretLoopAudio = engine::AssetRef<engine::AudioClip>(Clip("loop", 1));
  laser->TurretDeccAudio = engine::AssetRef<engine::AudioClip>(Clip("decc", 0.6f));
  engine::AudioEventLog::Clear();
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  // Runs the sound routine on its own, without a turn, so the phase lengths come straight from the
  // case.
  laser->StartRoutine(laser->playTurretMovementSound(c.acc, c.loop, c.decc));
  RunFor(4);
  std::vector<engine::AudioEvent> seen;
  // Only the motor's plays and stops are compared. Events from other sources or of other kinds
  // would shift the order.
  for (const engine::AudioEvent& e : engine::AudioEventLog::events())
    if (e.source == "motor" && (e.kind == engine::AudioEvent::Kind::Play ||
                                e.kind == engine::AudioEvent::Kind::PlayOneShot ||
                                e.kind == engine::AudioEvent::Kind::Stop))
      seen.push_back(e);
  // ASSERT, because the loop below indexes both lists with the same counter.
  ASSERT_EQ(seen.size(), c.events.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, c.events[i].kind) << i;
    if (c.events[i].kind != engine::AudioEvent::Kind::Stop)
      EXPECT_EQ(seen[i].clip, c.events[i].clip) << i;
    // A clip can only start on a frame, so each event may be up to one and a half frames off,
    // about 0.023 s.
    EXPECT_NEAR(seen[i].time - start, c.events[i].at, 1.5 * kDt) << i;
  }
}

using K = engine::AudioEvent::Kind;
// The acceleration and deceleration clips last 0.6 s. With three phases of 1 s the loop fills the
// gap from 0.6 to 3 - 0.6 = 2.4, where the deceleration clip starts so that it ends with the turn.
// Without a loop clip the 2 s turn starts it at 2 - 0.6 = 1.4. The short turn has no cruise phase:
// it plays the acceleration clip alone and stops it at 0.25.
const MotorCase kMotorCases[] = {
    {"AccelerateCruiseDecelerate",
     0.5f,
     1,
     0.5f,
     true,
     {{K::PlayOneShot, "acc", 0},
      {K::Play, "loop", 0.5f},
      {K::Stop, "", 1.5f},
      {K::PlayOneShot, "decc", 1.5f}}},
    // Phases longer than their clips spill into the loop.
    {"LongPhasesSpillIntoTheLoop",
     1,
     1,
     1,
     true,
     {{K::PlayOneShot, "acc", 0},
      {K::Play, "loop", 0.6f},
      {K::Stop, "", 2.4f},
      {K::PlayOneShot, "decc", 2.4f}}},
    {"WithoutALoopClipTheDecelerationEndsTheTurn",
     0.5f,
     1,
     0.5f,
     false,
     {{K::PlayOneShot, "acc", 0}, {K::PlayOneShot, "decc", 1.4f}}},
    {"CruiseThenDecelerate",
     0,
     1,
     0.5f,
     true,
     {{K::Play, "loop", 0}, {K::Stop, "", 1}, {K::PlayOneShot, "decc", 1}}},
    {"DecelerationOnly", 0, 0, 0.5f, true, {{K::PlayOneShot, "decc", 0}, {K::Stop, "", 0.5f}}},
    {"ShortTurnStopsAfterTheAcceleration",
     0.25f,
     0,
     0.25f,
     true,
     {{K::PlayOneShot, "acc", 0}, {K::Stop, "", 0.25f}}},
    {"NoDecelerationStopsTheLoop",
     0.5f,
     1,
     0,
     true,
     {{K::PlayOneShot, "acc", 0}, {K::Play, "loop", 0.5f}, {K::Stop, "", 1.5f}}},
};
INSTANTIATE_TEST_SUITE_P(Phases, MotorSoundTest, ::testing::ValuesIn(kMotorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
