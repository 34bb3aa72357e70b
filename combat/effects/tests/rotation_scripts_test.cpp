// The small decorative scripts of levels and menus, frame by frame: the punch into a final angle,
// the dying wobble, the timed turn and its overshoot, random turns (how an overshooting ease ends
// them, the pause between them, their bounds), the random start angle, the steady spins; the sine
// bob, the tremble, the sway, the followers and the camera-facing sign; the rising sand, the wind
// gusts, the spreading segments and the parallax image with its clamp.

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/offset_scripts.h"
#include "combat/effects/rotation_scripts.h"
#include "combat/effects/scenery_scripts.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/project.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Ease = EaseFunction::tipoEase;

constexpr float kPi = 3.14159265f;

// Folds 0..360 into -180..180, so a small turn to the left reads as -10 instead of 350 and can be
// compared with negative bounds.
float Yaw(const engine::Transform* t) {
  float y = t->localEulerAngles().y;
  return y > 180 ? y - 360 : y;
}

// Degrees between a transform's local rotation and the given Euler angles.
float Off(const engine::Transform* t, const Vector3& euler) {
  // Comparing rotations avoids false failures from Euler angles, where one pose can be written in
  // several ways.
  return Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler));
}

// Ten frames a second: frame n of a component runs n tenths of a second after its object was made.
class DecorTest : public coverline::testing::EngineTest {
 protected:
  // The base set-up runs first so that it cannot undo the frame rate chosen here. All the frame
  // counts and expected angles in these tests depend on steps of 0.1 s.
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(10);
  }
  // The pose is set before the caller adds a script, so scripts that remember their starting pose
  // see the intended one.
  static GameObject* Prop(const char* name, Vector3 at = {0, 0, 0}, Vector3 euler = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetLocalPositionAndRotation(at, Quaternion::Euler(euler));
    return go;
  }
};

// ------------------------------------------------------------------ punches and timed turns

TEST_F(DecorTest, APunchOvershootsClampedBouncesBackAndSettlesOnTheFinalAngle) {
  GameObject* sign = Prop("sign");
  auto* punch = sign->AddComponent<RotateWithPunch>();
  punch->FinalAngle = {0, 90, 0};
  // Pairs of absolute frame number and yaw. Frames 1 and 2 read 90 because the overshoot is held
  // at the final angle; the dip at frame 3 and the smaller one at frame 6 are the bounces dying
  // down.
  const std::vector<std::pair<int, float>> samples = {{1, 90}, {2, 90},     {3, 73.63f},
                                                      {4, 90}, {6, 87.27f}, {12, 90}};
  int frame = 0;
  for (const auto& [at, yaw] : samples) {
    // Advances by the difference alone, as the frames in the table count from the start: going
    // from sample 4 to sample 6 takes two steps.
    Step(at - frame);
    frame = at;
    EXPECT_NEAR(Yaw(sign->transform()), yaw, 0.1f) << "frame " << at;
  }
  // The tolerance is a hundred times tighter than for the samples, so a wobble that merely faded
  // close to the target would not pass.
  EXPECT_LT(Off(sign->transform(), {0, 90, 0}), 1e-3f) << "set exactly at the end";
}

TEST_F(DecorTest, APunchOnANamedTargetLeavesItsOwnObjectAlone) {
  GameObject* holder = Prop("holder");
  // The board starts turned by 10 degrees and must finish with none of that left, which shows that
  // FinalAngle is absolute and not added to the start.
  GameObject* board = Prop("board", {0, 0, 0}, {0, 10, 0});
  auto* punch = holder->AddComponent<RotateWithPunch>();
  punch->target = board->transform();
  punch->FinalAngle = {0, 0, 45};
  punch->time = 0.5f;
  // The punch lasts five frames; the other three make sure that its end has been handled.
  Step(8);
  EXPECT_LT(Off(board->transform(), {0, 0, 45}), 1e-3f);
  EXPECT_EQ(holder->transform()->localRotation(), Quaternion::identity());
}

// The rate swings every 0.3 s and halves every 0.1 s: +4.33 degrees in the first frame, back
// 2.17 in the second; little is left to add after the first second.
TEST_F(DecorTest, TheStartWobbleSwingsDiesAwayAndStopsAtItsTime) {
  GameObject* lamp = Prop("lamp");
  auto* wobble = lamp->AddComponent<RotateOnStart>();
  wobble->angulo = {0, 100, 0};
  wobble->amplitud = 1;
  wobble->tiempo = 2;
  Step();
  // The first frame adds 100 * 0.1 s * sin(120°) * 0.5 = 4.33 degrees, since 0.1 s is a third of
  // the 0.3 s swing. In the second, sin(240°) is negative and the factor is 0.25, so 2.165 is
  // taken off again.
  EXPECT_NEAR(Yaw(lamp->transform()), 4.330f, 0.01f);
  Step();
  EXPECT_NEAR(Yaw(lamp->transform()), 2.165f, 0.01f);
  Step(8);
  const float afterOne = Yaw(lamp->transform());
  Step(10);
  const float afterTwo = Yaw(lamp->transform());
  // After ten halvings a frame can add at most 10 / 1024, about 0.01 degrees, and the amount keeps
  // halving, so the whole second second fits easily within 0.05.
  EXPECT_NEAR(afterTwo, afterOne, 0.05f);
  Step(10);
  // Exact equality is intended: once the time is up the angle must not be touched, not even by a
  // vanishing amount.
  EXPECT_EQ(Yaw(lamp->transform()), afterTwo) << "nothing after tiempo";
}

struct TurnCase {
  const char* name;
  float tiempo;
  bool easeIn;
  int frames;
  float yaw;  // from a start yaw of 10
};

// GoogleTest prints a parameter through this operator when a case fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TurnCase& c) {
  return os << c.name;
}

class RotateToTest : public DecorTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateToTest, TurnsByItsAngleOverItsTime) {
  const TurnCase& c = GetParam();
  GameObject* crane = Prop("crane", {0, 0, 0}, {0, 10, 0});
  auto* turn = crane->AddComponent<RotateTo>();
  // The angle is relative: a full turn would carry the crane from its starting yaw of 10 to 100.
  turn->angulo = {0, 90, 0};
  turn->tiempo = c.tiempo;
  turn->isEaseInOut = c.easeIn;
  Step(c.frames);
  EXPECT_NEAR(Yaw(crane->transform()), c.yaw, 0.05f);
}

// Half-way linear is 10 + 90 * 0.5 = 55. Eased in, the share is 1 - cos(45°) = 0.293, giving
// 36.36. With 0.95 s the tenth frame falls at 1.0 / 0.95 = 1.0526, so the yaw ends at 10 + 94.74.
INSTANTIATE_TEST_SUITE_P(
    Turns, RotateToTest,
    ::testing::Values(TurnCase{"HalfWayLinear", 1, false, 5, 55},
                      TurnCase{"HalfWayEasedIn", 1, true, 5, 36.36f},
                      TurnCase{"ZeroTimeNeverMoves", 0, false, 10, 10},
                      // The last step lands at p = 1.0526 and stays there.
                      TurnCase{"TheLastStepPassesTheEnd", 0.95f, false, 30, 104.74f}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ random turns

struct RandomTurnCase {
  const char* name;
  Ease ease;
  float rotationTime;
  int stopFrame;     // the first frame whose eased value reaches 1
  float restingYaw;  // where the frame before left it
};

std::ostream& operator<<(std::ostream& os, const RandomTurnCase& c) {
  return os << c.name;
}

class RandomRotateLoopTest : public DecorTest,
                             public ::testing::WithParamInterface<RandomTurnCase> {};

// One turn of 60 degrees (TimeLoop 0: only one): the frame that reaches 1 stops it short.
TEST_P(RandomRotateLoopTest, ATurnStopsShortAtTheFrameItsEaseReachesOne) {
  const RandomTurnCase& c = GetParam();
  GameObject* flag = Prop("flag");
  auto* loop = flag->AddComponent<RandomRotateLoop>();
  // Equal bounds take the chance out of the random target, so it is exactly 60 degrees and the
  // resting yaw can be predicted.
  loop->AnguloRotateMin = loop->AnguloRotateMax = {0, 60, 0};
  loop->_tipoEase = c.ease;
  loop->rotationTime = c.rotationTime;
  loop->TimeLoop = 0;
  // Stepping to the frame before and then one further pins the stop to a single frame; checking
  // afterwards alone would miss a turn that ended early.
  Step(c.stopFrame - 1);
  EXPECT_FALSE(loop->isStopped);
  Step();
  EXPECT_TRUE(loop->isStopped);
  Step(100);
  EXPECT_NEAR(Yaw(flag->transform()), c.restingYaw, 0.05f);
  // No further turn may be waiting on the timer, or the flag would start moving again later.
  EXPECT_FALSE(loop->IsInvoking("NewRotation"));
}

// Linear stands at 0.9 / 0.95 = 0.947 in frame 9 and passes 1 in frame 10, so frame 9's pose
// stays. The overshooting ease gives about 0.907 at frame 3 and 1.029 at frame 4, so it stops
// there. The yaws lie slightly above 0.947 * 60 and 0.907 * 60, which fits a normalised linear
// blend of the two rotations.
INSTANTIATE_TEST_SUITE_P(
    Turns, RandomRotateLoopTest,
    ::testing::Values(RandomTurnCase{"Linear", Ease::linear, 0.95f, 10, 56.97f},
                      RandomTurnCase{"OvershootingEaseEndsEarly", Ease::easeOutBack, 1, 4, 54.62f}),
    [](const ::testing::TestParamInfo<RandomTurnCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(DecorTest, RandomTurnsFollowOneAnotherAfterTheLoopTime) {
  GameObject* flag = Prop("flag");
  auto* loop = flag->AddComponent<RandomRotateLoop>();
  loop->AnguloRotateMin = loop->AnguloRotateMax = {0, 60, 0};
  loop->rotationTime = 0.95f;
  loop->TimeLoop = 1;
  Step(10);  // the first turn stops at frame 10 (1.0 s); the next one comes 1 s later
  ASSERT_TRUE(loop->isStopped);
  const float first = Yaw(flag->transform());
  // This reaches 1.9 s, just before the next turn is due at about 2.0 s. Checking there and again
  // three frames later brackets its start without depending on the exact frame.
  Step(9);
  EXPECT_TRUE(loop->isStopped);
  Step(3);
  EXPECT_FALSE(loop->isStopped);
  // Long enough for the second turn to finish. About 3.03 degrees were left after the first, and a
  // turn covers roughly 95% of what remains, so the yaw gains some 2.9 degrees, more than the 2
  // asked for.
  Step(20);
  // From where the first stopped towards the same target: nearer to it.
  EXPECT_GT(Yaw(flag->transform()), first + 2);
  EXPECT_LE(Yaw(flag->transform()), 60.01f);
}

TEST_F(DecorTest, RandomTurnsStayBetweenTheirBoundsOnEachAxis) {
  GameObject* windsock = Prop("windsock");
  auto* loop = windsock->AddComponent<RandomRotateLoop>();
  loop->AnguloRotateMin = {0, -30, 0};
  loop->AnguloRotateMax = {0, 30, 0};
  loop->rotationTime = 0.5f;
  loop->TimeLoop = 0.2f;
  loop->TimeLoopRandomOfsset = 0.3f;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    Step();
    const Vector3 e = windsock->transform()->localEulerAngles();
    const float yaw = Yaw(windsock->transform());
    ASSERT_GE(yaw, -30.01f);
    ASSERT_LE(yaw, 30.01f);
    // A tiny negative angle reads as nearly 360, so the distance to the closer end of the circle
    // is what has to be small.
    EXPECT_LT(std::min(e.x, 360 - e.x), 1e-3f);
    EXPECT_LT(std::min(e.z, 360 - e.z), 1e-3f);
    // Sorts the yaw into bins ten degrees wide: -25 falls in bin -3 and 25 in bin 2. The allowed
    // range spans six such bins, and visiting four shows real wandering without demanding an even
    // spread.
    seen.insert(static_cast<int>(std::floor(yaw / 10)));
  }
  EXPECT_GE(seen.size(), 4u) << "it wanders over the range";
}

TEST_F(DecorTest, ARandomStartAngleIsAWholeNumberOfDegreesAboutZ) {
  std::vector<GameObject*> rocks;
  for (int i = 0; i < 40; ++i) {
    rocks.push_back(Prop("rock"));
    rocks.back()->AddComponent<RandomRotate>();
  }
  Step();
  std::set<int> angles;
  for (GameObject* r : rocks) {
    const Vector3 e = r->transform()->localEulerAngles();
    // Here 180 itself folds to -180, unlike in Yaw, so the 360 whole angles run from -180 to 179
    // and each has one form.
    const float z = e.z >= 180 ? e.z - 360 : e.z;
    EXPECT_NEAR(z, std::round(z), 1e-2f);
    EXPECT_GE(z, -180.01f);
    EXPECT_LE(z, 179.01f);
    EXPECT_LT(std::min(e.x, 360 - e.x) + std::min(e.y, 360 - e.y), 1e-3f);
    angles.insert(static_cast<int>(std::round(z)));
  }
  // If the angles are evenly drawn, forty picks out of 360 repeat about twice, so asking for more
  // than 30 leaves ample room for chance while still catching a constant angle.
  EXPECT_GT(angles.size(), 30u);
}

// ------------------------------------------------------------------ spins

struct SpinCase {
  const char* name;
  Vector3 startEuler;
  // A plain function pointer is enough because the lambdas capture nothing. Each case attaches its
  // own script and sets that script's own speed field.
  void (*add)(GameObject&);
  int frames;
  Quaternion rotation;  // expected local rotation
  Vector3 position;     // expected local position
};

std::ostream& operator<<(std::ostream& os, const SpinCase& c) {
  return os << c.name;
}

class SpinTest : public DecorTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinTest, TurnsAboutItsOwnZAxis) {
  const SpinCase& c = GetParam();
  GameObject* go = Prop("spinner", {0, 0, 0}, c.startEuler);
  c.add(*go);
  Step(c.frames);
  EXPECT_LT(Quaternion::Angle(go->transform()->localRotation(), c.rotation), 0.05f);
  EXPECT_LT(Vector3::Distance(go->transform()->localPosition(), c.position), 1e-3f);
}

// Rates are in degrees a second: 45 over 20 frames gives 90, and the default gives 10 in one
// second. Where the object starts turned, the spin is multiplied on the right of the start
// rotation, which makes it a turn about the object's own Z axis and not its parent's.
INSTANTIATE_TEST_SUITE_P(
    Spins, SpinTest,
    ::testing::Values(SpinCase{"RotateItAtItsDefaultSpeed",
                               {0, 0, 0},
                               [](GameObject& g) { g.AddComponent<RotateIt>(); },
                               10,
                               Quaternion::Euler(0, 0, 10),
                               {0, 0, 0}},
                      // A radar dish lying on its back: its own Z axis points up.
                      SpinCase{"RotateItOnATiltedObject",
                               {-90, 0, 0},
                               [](GameObject& g) { g.AddComponent<RotateIt>()->Speed = 45; },
                               20,
                               Quaternion::Euler(-90, 0, 0) * Quaternion::Euler(0, 0, 90),
                               {0, 0, 0}},
                      SpinCase{"ImageRotateBackwards",
                               {0, 0, 0},
                               [](GameObject& g) { g.AddComponent<imageRotate>()->zvalue = -45; },
                               20,
                               Quaternion::Euler(0, 0, -90),
                               {0, 0, 0}},
                      // Facing +X it backs along -X at 1 m/s as it turns.
                      SpinCase{"AutoRotateBacksAlongItsOwnZ",
                               {0, 90, 0},
                               [](GameObject& g) { g.AddComponent<AutoRotate>()->zvalue = 90; },
                               10,
                               Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90),
                               {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

TEST_F(DecorTest, AutoRotateJittersItsTrailsAlongTheirOwnXAndY) {
  GameObject* comet = Prop("comet");
  GameObject* trail = Prop("trail", {0, 0, 5}, {0, 90, 0});
  auto* spin = comet->AddComponent<AutoRotate>();
  // The trail is a separate object, not a child of the comet, so its movement can come only from
  // the list and not from the comet's own spin.
  spin->Traile.push_back(trail->transform());
  Vector3 last = trail->transform()->localPosition();
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    const Vector3 now = trail->transform()->localPosition();
    // Undoes the trail's 90-degree yaw to express the step in the trail's own axes. Its Z
    // component must be zero, since jitter along the facing direction is not allowed.
    const Vector3 local = Quaternion::Inverse(Quaternion::Euler(0, 90, 0)) * (now - last);
    EXPECT_LE(std::abs(local.x), 0.05f + 1e-5f);
    EXPECT_LE(std::abs(local.y), 0.05f + 1e-5f);
    EXPECT_NEAR(local.z, 0, 1e-5f);
    moved = moved || Vector3::Distance(now, last) > 1e-4f;
    // Each step is measured from the previous frame, so the 0.05 limit applies to one frame's
    // movement and not to the total drift.
    last = now;
  }
  EXPECT_TRUE(moved);
}

// ------------------------------------------------------------------ offsets

TEST_F(DecorTest, TheSineBobFollowsGameTimeWithinItsJitter) {
  GameObject* buoy = Prop("buoy", {1, 2, 3});
  auto* bob = buoy->AddComponent<OffsetPositionSin>();
  bob->offset = {0, 1, 0};
  // This frequency gives a period of 4 s, so the 40 frames below cover one whole bob, crest and
  // trough included.
  bob->frecuency = kPi / 2;
  bool jitter = false;
  for (int i = 0; i < 40; ++i) {
    Step();
    // The phase comes from the global clock and not from the buoy's age. When the clock reads 1 s
    // the sine is 1, and the buoy should be near y = 3.
    const float s = std::sin(engine::Time::time() * kPi / 2);
    const float off = Vector3::Distance(buoy->transform()->localPosition(), {1, 2 + s, 3});
    EXPECT_LE(off, 0.025f + 1e-4f) << "frame " << i;
    jitter = jitter || off > 1e-4f;
  }
  EXPECT_TRUE(jitter);
}

TEST_F(DecorTest, ATrembleStaysWithinItsReachOfTheStartPose) {
  GameObject* generator = Prop("generator");
  GameObject* body = Prop("body", {0, 1, 0}, {0, 30, 0});
  // Passing false keeps the local pose, so the body still sits at (0, 1, 0) relative to its
  // parent.
  body->transform()->SetParent(generator->transform(), false);
  generator->AddComponent<vibrateObject>()->target = body->transform();
  std::set<float> xs;
  for (int i = 0; i < 50; ++i) {
    Step();
    // The limit is measured from the starting pose in each frame, so jitter that piled up over
    // time would break it within the 50 frames.
    EXPECT_LE(Vector3::Distance(body->transform()->localPosition(), {0, 1, 0}), 0.02f + 1e-5f);
    EXPECT_LE(Off(body->transform(), {0, 30, 0}), 0.2f);
    xs.insert(body->transform()->localPosition().x);
  }
  EXPECT_GT(xs.size(), 40u) << "it trembles";
  EXPECT_EQ(generator->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(DecorTest, TwoSwaysDrawTheirOwnRatesAndSwayAboutTheirStart) {
  GameObject* a = Prop("snow_a", {0, 4, 0});
  GameObject* b = Prop("snow_b", {0, 4, 0});
  auto* sa = a->AddComponent<wintermove>();
  auto* sb = b->AddComponent<wintermove>();
  // At time zero a sine sway sits at its start whatever its rate, so some frames must pass before
  // two different rates can be told apart.
  Step(7);
  for (wintermove* w : {sa, sb}) {
    EXPECT_GE(w->multiplicadorX, 0.75f);
    EXPECT_LE(w->multiplicadorX, 1.5f);
    EXPECT_GE(w->multiplicadorY, 0.75f);
    EXPECT_LE(w->multiplicadorY, 1.5f);
    const float t = engine::Time::timeSinceLevelLoad();
    // The second multiplier drives Z, not the height: the sway reaches 5 units in X and Z while y
    // stays at 4.
    const Vector3 want(std::sin(t * w->multiplicadorX) * 5, 4, std::sin(t * w->multiplicadorY) * 5);
    EXPECT_LT(Vector3::Distance(w->transform()->position(), want), 1e-3f);
  }
  EXPECT_NE(sa->multiplicadorX, sb->multiplicadorX);
  EXPECT_NE(a->transform()->position(), b->transform()->position()) << "out of step";
}

TEST_F(DecorTest, RainKeepsOverTheFollowedObjectAtItsOwnHeightTurnedWithItsHeading) {
  // The camera is pitched and rolled as well as turned. Only the 45 degrees of heading may reach
  // the rain, or it would fall at a slant.
  GameObject* camera = Prop("camera", {3, 1.5f, 4}, {20, 45, 10});
  GameObject* rain = Prop("rain", {0, 12, 0});
  rain->AddComponent<rainfollow>()->objToFollow = camera->transform();
  Step();
  EXPECT_LT(Vector3::Distance(rain->transform()->position(), {3, 12, 4}), 1e-4f);
  EXPECT_LT(Quaternion::Angle(rain->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0.05f);
  camera->transform()->setPosition({-2, 0, 1});
  Step();
  EXPECT_LT(Vector3::Distance(rain->transform()->position(), {-2, 12, 1}), 1e-4f);
}

TEST_F(DecorTest, AFollowerKeepsItsStartOffsetAndItsOwnRotation) {
  GameObject* truck = Prop("truck", {5, 0, 5});
  GameObject* dust = Prop("dust", {5, 0.2f, 3}, {0, 0, 30});
  dust->AddComponent<followToObj>()->objToFollow = truck->transform();
  // The offset is taken in this first step, (5, 0.2, 3) - (5, 0, 5) = (0, 0.2, -2), so the truck
  // must not move earlier.
  Step();
  truck->transform()->SetPositionAndRotation({8, 1, 9}, Quaternion::Euler(0, 90, 0));
  Step();
  // The truck also turned by 90 degrees, yet the offset is added unrotated: (8, 1, 9) + (0, 0.2,
  // -2) = (8, 1.2, 7).
  EXPECT_LT(Vector3::Distance(dust->transform()->position(), {8, 1.2f, 7}), 1e-4f);
  EXPECT_LT(Off(dust->transform(), {0, 0, 30}), 1e-3f);
}

TEST_F(DecorTest, ASignFacesItsCameraOnlyWhenItHasOne) {
  GameObject* sign = Prop("sign", {0, 0, 0});
  GameObject* cam = Prop("cam", {10, 0, 10});
  auto* look = sign->AddComponent<LookAt>();
  // With no camera assigned the frame must pass without turning the sign; the camera may be
  // supplied at any later time.
  Step();
  EXPECT_EQ(sign->transform()->localRotation(), Quaternion::identity());
  look->cam = cam->transform();
  Step();
  EXPECT_LT(Vector3::Distance(sign->transform()->forward(), Vector3(1, 0, 1).normalized()), 1e-4f);
}

// ------------------------------------------------------------------ rising sand

struct SandCase {
  const char* name;
  bool ground;
};

std::ostream& operator<<(std::ostream& os, const SandCase& c) {
  return os << c.name;
}

class SandTest : public DecorTest, public ::testing::WithParamInterface<SandCase> {};

TEST_P(SandTest, RisesOutOfTheGroundBelowOrNeverAppears) {
  const int groundLayer = engine::Project::NameToLayer("Ground");
  // The layer number is used as a shift count below, and shifting by a negative number is
  // undefined, so the test stops here if the layer is unknown.
  ASSERT_GE(groundLayer, 0);
  if (GetParam().ground) {
    GameObject* ground = Prop("ground", {0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, so its top surface lies at y = 0.
    ground->setLayer(groundLayer);
    ground->AddComponent<engine::BoxCollider>()->setSize({10, 1, 10});
  }
  // An awning between the ray's start and the ground, on another layer: not ground.
  Prop("awning", {0, 1, 0.5f})->AddComponent<engine::BoxCollider>()->setSize({1, 0.2f, 1});
  GameObject* spot = Prop("spot", {0, 0.5f, 0});
  GameObject* sand = Prop("sand", {0, 0.2f, 0}, {0, 40, 0});
  // Passing true keeps the world pose, so the sand stays at y = 0.2 and keeps its 40-degree yaw.
  // The first frame must then detach it and clear that yaw.
  sand->transform()->SetParent(spot->transform(), true);
  sand->SetActive(false);
  auto* rise = spot->AddComponent<arenasube>();
  rise->tr = sand->transform();
  rise->layerground = engine::LayerMask(1u << groundLayer);
  Step();
  EXPECT_EQ(sand->transform()->parent(), nullptr);
  EXPECT_EQ(sand->transform()->rotation(), Quaternion::identity());
  // Over ground the sand waits one unit under the surface and half a unit ahead of the spot in Z.
  // If the ray had met the awning instead, the height would be about 0.1. With no ground it keeps
  // its place.
  const Vector3 below = GetParam().ground ? Vector3(0, -1, 0.5f) : Vector3(0, 0.2f, 0);
  EXPECT_LT(Vector3::Distance(sand->transform()->position(), below), 1e-4f);
  Step(9);
  EXPECT_FALSE(sand->activeSelf());
  Step(3);
  EXPECT_EQ(sand->activeSelf(), GetParam().ground);
  Step(14);  // 1.5 or 1.6 s of the 3 s rise, as the shown frame falls
  // The rise goes from -1 to -0.5 over 3 s, which gives -0.75 at 1.5 s and -0.733 at 1.6 s. The
  // value in between, with its tolerance, accepts either frame.
  const float halfway = GetParam().ground ? -0.742f : 0.2f;
  EXPECT_NEAR(sand->transform()->position().y, halfway, 0.015f);
  Step(30);
  EXPECT_NEAR(sand->transform()->position().y, GetParam().ground ? -0.5f : 0.2f, 0.02f);
  EXPECT_EQ(rise->isFinished, GetParam().ground);
}

INSTANTIATE_TEST_SUITE_P(Sand, SandTest,
                         ::testing::Values(SandCase{"OverGround", true},
                                           SandCase{"WithNoGroundBelow", false}),
                         [](const ::testing::TestParamInfo<SandCase>& info) {
                           return std::string(info.param.name);
                         });

// ------------------------------------------------------------------ wind gusts

TEST_F(DecorTest, GustsReleaseNoneToTwoPapersAndSmokeUntilDisabled) {
  GameObject* alley = Prop("alley");
  auto* smoke = Prop("smoke")->AddComponent<engine::ParticleSystem>();
  auto* papers = Prop("papers")->AddComponent<engine::ParticleSystem>();
  for (engine::ParticleSystem* p : {smoke, papers}) {
    // Both systems must begin silent, because the loop below takes a playing smoke system as the
    // sign of a new gust.
    p->playOnAwake = false;
    p->Stop();
  }
  auto* wind = alley->AddComponent<paperswind>();
  wind->smoke = smoke;
  wind->papers = papers;
  wind->minTime = 0.5f;
  wind->maxTime = 1.5f;
  Step();
  const float start = engine::Time::time();
  std::vector<float> gusts;
  std::set<int> counts;
  for (int i = 0; i < 600; ++i) {
    Step();
    if (!smoke->isPlaying()) continue;
    gusts.push_back(engine::Time::time());
    // The number of papers in a gust is carried by maxParticles. For a gust without papers that
    // system must stay stopped, and its speed and lifetime are then not compared.
    const int n = papers->maxParticles;
    counts.insert(n);
    EXPECT_EQ(papers->isPlaying(), n > 0) << "gust " << gusts.size();
    EXPECT_GE(smoke->startSpeed, 2);
    EXPECT_LE(smoke->startSpeed, 5);
    EXPECT_GE(smoke->startLifetime, 1.5f);
    EXPECT_LE(smoke->startLifetime, 3);
    if (n > 0) {
      EXPECT_EQ(papers->startSpeed, smoke->startSpeed);
      EXPECT_EQ(papers->startLifetime, smoke->startLifetime);
    }
    // Stopping both by hand re-arms the detection; otherwise one gust would be counted again in
    // each frame that it lasts.
    smoke->Stop();
    papers->Stop();
  }
  // The loop runs for 60 s. Even with the latest first gust at about 14 s and gaps of 1.6 s, about
  // 28 gusts fit, so 20 is a comfortable minimum.
  ASSERT_GE(gusts.size(), 20u);
  // The first comes a whole number of seconds (2 to 14) after the start, whatever the settings.
  const float first = gusts[0] - start;
  EXPECT_GE(first, 2 - 0.01f);
  EXPECT_LE(first, 14.11f);
  // The wait is a whole number of seconds, but a gust is noticed only on a frame, so the match
  // allows one frame of 0.1 s and a little rounding.
  EXPECT_NEAR(first, std::round(first), 0.11f);
  for (size_t i = 1; i < gusts.size(); ++i) {
    EXPECT_GE(gusts[i] - gusts[i - 1], 0.5f - 0.01f);
    // The upper bound is maxTime plus one frame, since a timer that runs out between frames takes
    // effect on the next one.
    EXPECT_LE(gusts[i] - gusts[i - 1], 1.6f + 0.01f);
  }
  EXPECT_TRUE(counts.count(0)) << "some gusts carry no papers";
  EXPECT_TRUE(counts.count(1) || counts.count(2));
  EXPECT_LE(*counts.rbegin(), 2);

  // Switching the script straight back on checks that the cycle does not resume by itself. The 20
  // s that follow exceed the longest first wait of 14 s.
  wind->setEnabled(false);
  wind->setEnabled(true);
  RunFor(20);
  EXPECT_FALSE(smoke->isPlaying()) << "no gust once it was disabled";
}

// ------------------------------------------------------------------ spreading segments

struct SpreadCase {
  const char* name;
  float distance;  // of the camera from the middle segment
  float share;     // of the offset each segment takes
  float distMin = 10;
  float distMax = 50;
};

std::ostream& operator<<(std::ostream& os, const SpreadCase& c) {
  return os << c.name;
}

class SpreadTest : public DecorTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SpreadTest, SegmentsSpreadWithTheCamerasDistanceInAlternateDirections) {
  // Logging is turned on because the last check looks for a line that the script writes to the
  // log.
  engine::Debug::SetDebugLogging(true);
  GameObject* zipper = Prop("zipper");
  // The camera stands at x = 1, straight in front of the middle segment, so its distance to that
  // segment is exactly the case's number.
  GameObject* cam = Prop("cam", {1, 0, -GetParam().distance});
  auto* spread = zipper->AddComponent<cremallera>();
  spread->objCamM = cam->transform();
  spread->offset = {0, 2, 0};
  spread->distMin = GetParam().distMin;
  spread->distMax = GetParam().distMax;
  std::vector<GameObject*> segments;
  for (int i = 0; i < 3; ++i) {
    segments.push_back(Prop("segment", {static_cast<float>(i), 0, 0}));
    segments.back()->transform()->SetParent(zipper->transform(), false);
    spread->segmentos.push_back(segments.back()->transform());
  }
  Step();
  const float f = GetParam().share;
  for (int i = 0; i < 3; ++i) {
    // Even segments move along the offset and odd ones against it. At 30 the share is (30 - 10) /
    // (50 - 10) = 0.5, so the three heights are 1, -1 and 1.
    const float sign = i % 2 == 0 ? 1.0f : -1.0f;
    EXPECT_LT(Vector3::Distance(segments[i]->transform()->localPosition(),
                                {static_cast<float>(i), 2 * f * sign, 0}),
              0.01f)
        << "segment " << i;
  }
  EXPECT_TRUE(LogContains("Distance to first:"));
}

// Equal limits leave a span of zero, which the usual division could not handle. The last two cases
// fix the outcome on either side: no spread at 19, full spread at 21.
INSTANTIATE_TEST_SUITE_P(
    Spread, SpreadTest,
    ::testing::Values(SpreadCase{"CloseStaysTogether", 5, 0}, SpreadCase{"AtTheNearLimit", 10, 0},
                      SpreadCase{"HalfWay", 30, 0.5f}, SpreadCase{"BeyondTheFarLimitFully", 60, 1},
                      // No span between the limits: all or nothing.
                      SpreadCase{"NoSpanInsideTheLimit", 19, 0, 20, 20},
                      SpreadCase{"NoSpanPastTheLimit", 21, 1, 20, 20}),
    [](const ::testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ parallax

struct ParallaxCase {
  const char* name;
  bool camera;
  float multiplier;
  bool clamp;
  float shift;  // of the image after one frame, dead centre in the view (viewport x 0.5)
};

std::ostream& operator<<(std::ostream& os, const ParallaxCase& c) {
  return os << c.name;
}

class ParallaxTest : public DecorTest, public ::testing::WithParamInterface<ParallaxCase> {};

TEST_P(ParallaxTest, ShiftsWithTheViewportPositionUnlessItWouldUncoverAnEdge) {
  const ParallaxCase& c = GetParam();
  GameObject* camGo = Prop("cam");
  auto* cam = camGo->AddComponent<engine::Camera>();
  engine::RectTransform* rect = engine::RectTransform::Create("skyline");
  rect->setLocalPosition({0, 0, 10});
  // Three metres wider than the view on each side.
  const float halfView = cam->ViewportToWorldPoint({1, 0.5f, 10}).x;
  // The width leaves 3 units hidden beyond each side of the view, which is the most the image can
  // shift before an edge shows.
  rect->setSizeDelta({2 * (halfView + 3), 4});
  rect->gameObject()->AddComponent<engine::Image>();
  auto* parallax = rect->gameObject()->AddComponent<parallaximage>();
  if (c.camera) parallax->cameraref = cam;
  // The reference x differs from the centred viewport x of 0.5, so the size of the shift tells
  // which of the two was used.
  parallax->refpos = {0.3f, 0, 0};
  parallax->multiplier = c.multiplier;
  parallax->ClampToCameraViewport = c.clamp;
  Step();
  EXPECT_NEAR(rect->localPosition().x, c.shift, 1e-3f);
  EXPECT_EQ(rect->localPosition().z, 10);
}

// The shift is the chosen x times the multiplier: 0.3 * 10 = 3 without a camera, 0.5 * 10 = 5 and
// 0.5 * 4 = 2 with one. Five exceeds the 3 spare units and would bring the left edge into view.
// The clamp then drops the shift altogether, giving 0, and does not trim it to 3.
INSTANTIATE_TEST_SUITE_P(
    Parallax, ParallaxTest,
    ::testing::Values(ParallaxCase{"WithoutACameraByItsReferencePoint", false, 10, true, 3},
                      ParallaxCase{"ByTheViewportPosition", true, 10, false, 5},
                      ParallaxCase{"ClampedButWithinTheEdges", true, 4, true, 2},
                      ParallaxCase{"ClampedAtTheLeftEdge", true, 10, true, 0}),
    [](const ::testing::TestParamInfo<ParallaxCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
