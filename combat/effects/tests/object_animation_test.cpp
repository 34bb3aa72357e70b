// The level object animator: its position, rotation and scale tracks sampled frame by frame
// against their times and eases (offset and absolute positions, delays, loops, per-axis and
// custom curves, the unclamped rotation blend, the endless spin, slow motion), the holds while
// paused, after Pause and at the mission's last states, the one-mission gate, the objects shown
// on start and finish, restarts on re-enable, and the destructible's delayed self-destruction.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/object_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/curve.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_info.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Ease = EaseFunction::tipoEase;

// Two millimetres leave room for the rounding that builds up as 0.1 s frames are summed, yet stay
// far below the 0.2 m that a Lift covers in one frame, so a track that is one frame early or late
// still fails.
constexpr float kEps = 2e-3f;

// Compares by the length of the difference, not axis by axis, so one tolerance covers all three
// axes together. It serves positions and scales alike; rotations are compared as quaternions in
// the track test instead.
void ExpectNear(const Vector3& got, const Vector3& want, const std::string& where) {
  EXPECT_LT(Vector3::Distance(got, want), kEps)
      << where << ": got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x
      << ", " << want.y << ", " << want.z << ")";
}

// Ten frames a second, so that frame n is n tenths of a second of the track (the frame that
// starts the component also runs its first step).
class ObjectAnimationTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The expected numbers in the tests are worked out for this rate: one Step() is 0.1 s, so a
    // linear 2 m lift of 1 s gains 0.2 m a frame. Another rate would shift the samples.
    SetFrameRate(10);
    GameObject* go = GameObject::Create("mission");
    go->SetActive(false);  // its fields only: the mission is not built
    mission = go->AddComponent<SceneController>();
    // The gate cases compare against this name: "mission2_1" is the mission that is running,
    // "mission2_2" some other one.
    mission->mission_name = "mission2_1";
    // The controller is published by hand, since its object stays inactive. The tests then change
    // its fields directly to pause the mission or move it to another state.
    SceneController::_instance = mission;
  }
  void TearDown() override {
    // The pointer is static and outlives the fixture. Left set, it would hand this test's
    // controller to whatever runs next in the same program.
    SceneController::_instance = nullptr;
    EngineTest::TearDown();
  }
  // A prop at `at` with an animator that does not start on its own.
  ObjectAnimation* Prop(const char* name, Vector3 at = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setLocalPosition(at);
    auto* a = go->AddComponent<ObjectAnimation>();
    // Set after AddComponent but before the first Step(), which is when the component starts.
    // Fields written in between are therefore seen by its start, and the tests rely on this for
    // the rest of their setup too.
    a->isActive = false;
    return a;
  }
  // A 1 s linear lift of 2 m, started with the component.
  ObjectAnimation* Lift(const char* name) {
    // Leaves the ease and the offset mode at their defaults, which give a linear track added to
    // the rest position: 0.6 m up after 3 frames, 1 m after 5 and the full 2 m once 1 s has
    // passed.
    ObjectAnimation* a = Prop(name);
    a->isActive = true;
    a->TimeAniPosition = 1;
    a->target_Position = {0, 2, 0};
    return a;
  }
  static Vector3 Pos(const ObjectAnimation* a) { return a->transform()->localPosition(); }
  SceneController* mission = nullptr;
};

// ------------------------------------------------------------------ tracks

enum class Channel { position, rotation, scale };

// Frames are counted from the start of the case, not from the previous sample, so the samples of a
// case must be listed in ascending order.
struct Sample {
  int frame;       // frames since the component started, the first one included
  Vector3 expect;  // local position, Euler angles or scale
};

struct TrackCase {
  // Also becomes part of the GoogleTest test name, so it may hold only letters, digits and
  // underscores and must be unique within its suite.
  const char* name;
  Channel channel;
  Vector3 start;  // the prop's local position before it starts
  // A plain function pointer, so the lambdas in the table cannot capture anything. It runs after
  // isActive is set and before the first frame.
  void (*set)(ObjectAnimation&);
  std::vector<Sample> samples;
  bool runningAtEnd;  // still animating after the last sample
  float timeScale = 1;
};

// GoogleTest picks this up to print the parameter of a failing case by name instead of dumping the
// bytes of the struct. The other case types have one for the same reason.
std::ostream& operator<<(std::ostream& os, const TrackCase& c) {
  return os << c.name;
}

class ObjectAnimationTrackTest : public ObjectAnimationTest,
                                 public ::testing::WithParamInterface<TrackCase> {};

TEST_P(ObjectAnimationTrackTest, FollowsItsTimesAndEases) {
  const TrackCase& c = GetParam();
  // Set before the first frame, so that the whole track runs at the case's speed and not just the
  // part after its start.
  engine::Time::setTimeScale(c.timeScale);
  ObjectAnimation* a = Prop("prop", c.start);
  a->isActive = true;
  c.set(*a);
  int frame = 0;
  for (const Sample& s : c.samples) {
    // Steps only the difference to the previous sample. With samples at 5 and 12 it runs 5 frames,
    // checks, then runs 7 more on the same animator.
    Step(s.frame - frame);
    frame = s.frame;
    const std::string where = "frame " + std::to_string(frame);
    engine::Transform* t = a->transform();
    switch (c.channel) {
      case Channel::position:
        ExpectNear(t->localPosition(), s.expect, where);
        break;
      case Channel::scale:
        ExpectNear(t->localScale(), s.expect, where);
        break;
      case Channel::rotation:
        // The angle between the two rotations is measured, not their Euler values, so full turns
        // drop out: an expected yaw of 909 matches 189. The yaw in the message is there only to
        // help read a failure.
        EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(s.expect)), 0.1f)
            << where << ": yaw " << t->localEulerAngles().y;
        break;
    }
  }
  // Tells a track that has merely reached its target from one that has ended: the custom curve
  // case stands at its target while its clock still runs.
  EXPECT_EQ(a->isActive, c.runningAtEnd);
}

// The non-zero x and z make the rest position visible in the results: offset tracks must keep
// them, absolute ones must drop them.
const Vector3 kAt{1, 0, 3};

INSTANTIATE_TEST_SUITE_P(
    Tracks, ObjectAnimationTrackTest,
    ::testing::Values(
        TrackCase{"OffsetLinearFromTheRestPosition",
                  Channel::position,
                  kAt,
                  [](ObjectAnimation& a) {
                    // The track's value is added to the rest position. At frame 1 the blend is
                    // 0.1, so y = 0 + 0.1 x 2 = 0.2, while x and z keep their 1 and 3. Frame 12
                    // lies past the end and shows that the prop stays at the target.
                    a.TimeAniPosition = 1;
                    a.target_Position = {0, 2, 0};
                  },
                  {{1, {1, 0.2f, 3}}, {5, {1, 1, 3}}, {12, {1, 2, 3}}},
                  false},
        TrackCase{"AbsolutePositionsIgnoreTheRestPosition",
                  Channel::position,
                  kAt,
                  [](ObjectAnimation& a) {
                    // With the offset off, the track's values are the local position itself. Frame
                    // 5 is 0.5 s of 2 s, a blend of 0.25, so x = 0.25 x 4 = 1, and z is 0 although
                    // the prop rested at 3.
                    a.isOffsetPosition = false;
                    a.TimeAniPosition = 2;
                    a.initial_Position = {0, 1, 0};
                    a.target_Position = {4, 1, 0};
                  },
                  {{5, {1, 1, 0}}, {25, {4, 1, 0}}},
                  false},
        TrackCase{"EaseOutCubicRunsAheadOfTheClock",
                  Channel::position,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniPosition = 1;
                    // Half way through, the ease gives 1 - (1 - 0.5)^3 = 0.875, so x = 0.875 x 8 =
                    // 7 where a linear track would be at 4.
                    a._tipoEasePosition = Ease::easeOutCubic;
                    a.target_Position = {8, 0, 0};
                  },
                  {{5, {7, 0, 0}}, {11, {8, 0, 0}}},
                  false},
        TrackCase{"ADelayHoldsTheTrackAtItsStart",
                  Channel::position,
                  kAt,
                  [](ObjectAnimation& a) {
                    a.TimeAniPosition = 1;
                    // The delay comes before the track's own time, so the whole takes 1.5 s. At
                    // frame 3 the prop already stands at the initial offset, y = 1. At frame 10
                    // the blend is (1.0 - 0.5) / 1 = 0.5, giving y = 2.
                    a.DelayTimeAniPosition = 0.5f;
                    a.initial_Position = {0, 1, 0};
                    a.target_Position = {0, 3, 0};
                  },
                  {{3, {1, 1, 3}}, {10, {1, 2, 3}}, {16, {1, 3, 3}}},
                  false},
        // After each lap the prop jumps back to its rest position and waits out the delay there.
        TrackCase{"ALoopRestsAtTheRestPositionDuringEachDelay",
                  Channel::position,
                  kAt,
                  [](ObjectAnimation& a) {
                    a.TimeAniPosition = 1;
                    // 0.45 falls between two frames, so rounding cannot move the end of the delay
                    // to another frame. Frame 10 blends 0.55, y = 1 + 0.55 x 2 = 2.1. The lap of
                    // 1.45 s ends on frame 15 and the clock restarts from zero there: frame 22 is
                    // 0.7 s into the next lap, blend 0.25, y = 1.5. Only the first delay holds the
                    // initial offset, y = 1.
                    a.DelayTimeAniPosition = 0.45f;
                    a.isLoopPosition = true;
                    a.initial_Position = {0, 1, 0};
                    a.target_Position = {0, 3, 0};
                  },
                  {{3, {1, 1, 3}}, {10, {1, 2.1f, 3}}, {16, kAt}, {19, kAt}, {22, {1, 1.5f, 3}}},
                  true},
        TrackCase{"PerAxisCurvesWithTheCustomValuesEase",
                  Channel::position,
                  kAt,
                  [](ObjectAnimation& a) {
                    a.TimeAniPosition = 1;
                    a._tipoEasePosition = Ease::customValues;
                    // With this ease the curves give the offset in metres for each axis. Half way,
                    // X reads 1.5 and Z reads 0, so the prop is at 1 + 1.5 = 2.5 and 3 + 0 = 3; at
                    // the end they read 3 and -1, giving 4 and 2. Y gets no curve here and stays
                    // at its rest height.
                    a.customCurvePositionX = engine::Curve::Linear(0, 0, 1, 3);
                    a.customCurvePositionZ = engine::Curve::Linear(0, 1, 1, -1);
                    a.target_Position = {9, 9, 9};  // not read
                  },
                  {{5, {2.5f, 0, 3}}, {12, {4, 0, 2}}},
                  false},
        TrackCase{"ACustomCurveShapesTheBlend",
                  Channel::position,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniPosition = 1;
                    a._tipoEasePosition = Ease::custom;
                    // The curve reaches 1 at half the track's time. Frame 2 reads 0.4, so z = 0.4
                    // x 4 = 1.6. By frame 7 it is past its last key and holds 1, but the track has
                    // 0.3 s left, which is why the case expects the animator to be running still.
                    a.customCurvePosition = engine::Curve::Linear(0, 0, 0.5f, 1);
                    a.target_Position = {0, 0, 4};
                  },
                  {{2, {0, 0, 1.6f}}, {7, {0, 0, 4}}},
                  true},
        TrackCase{"SlowMotionSlowsTheTrack",
                  Channel::position,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    // The track runs on scaled game time: at half speed a frame adds 0.05 s, so 10
                    // frames reach the middle of the 1 s track and 22 frames pass its end.
                    a.TimeAniPosition = 1;
                    a.target_Position = {0, 2, 0};
                  },
                  {{10, {0, 1, 0}}, {22, {0, 2, 0}}},
                  false,
                  0.5f},
        TrackCase{"RotationBlendsFromTheStartAnglesToTheTarget",
                  Channel::rotation,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniRotating = 1;
                    a.initial_rotation = {0, 0, 0};
                    // Linear from 0 to 90 degrees, so frame 5 stands at a yaw of 45.
                    a.target_rotation = {0, 90, 0};
                  },
                  {{5, {0, 45, 0}}, {12, {0, 90, 0}}},
                  false},
        // easeOutBack at 0.7 is 1.0802: the door swings past its end before it settles there.
        TrackCase{"AnOvershootingEaseCarriesTheRotationBeyondTheTarget",
                  Channel::rotation,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniRotating = 1;
                    // 1.0802 x 90 gives the expected 97.22 degrees. A blend that clamps its factor
                    // to 1 would stop at 90 and fail at frame 7.
                    a._tipoEaseRotating = Ease::easeOutBack;
                    a.initial_rotation = {0, 0, 0};
                    a.target_rotation = {0, 90, 0};
                  },
                  {{7, {0, 97.22f, 0}}, {12, {0, 90, 0}}},
                  false},
        // A custom ease scales the start angles by the curve's value at 0 while the delay runs.
        TrackCase{"ACustomEaseScalesTheStartAngles",
                  Channel::rotation,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniRotating = 1;
                    a.DelayTimeAniRotating = 1;
                    a._tipoEaseRotating = Ease::custom;
                    // During the delay the yaw is the start angle times the curve's first value,
                    // 40 x 0.5 = 20. After it the curve is the blend factor: at frame 15 it reads
                    // 0.75, so the yaw is 40 + 0.75 x (80 - 40) = 70.
                    a.customCurveRotation = engine::Curve::Linear(0, 0.5f, 1, 1);
                    a.initial_rotation = {0, 40, 0};
                    a.target_rotation = {0, 80, 0};
                  },
                  {{5, {0, 20, 0}}, {15, {0, 70, 0}}, {22, {0, 80, 0}}},
                  false},
        // Turned once as it starts and once a frame: 9 degrees a frame, for ever.
        TrackCase{"TheAdditiveSpinTurnsEveryFrameAndNeverEnds",
                  Channel::rotation,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    // The 0.1 s are over after the first frames, yet the spin still runs at frame
                    // 100: an additive rotation does not end with its time. With the extra turn at
                    // the start, frame n stands at 9 x (n + 1) degrees, so 18, 99 and 909.
                    a.TimeAniRotating = 0.1f;
                    a.isRotatingAdditive = true;
                    a.rotation_add = {0, 90, 0};
                  },
                  {{1, {0, 18, 0}}, {10, {0, 99, 0}}, {100, {0, 909, 0}}},
                  true},
        TrackCase{"ALoopingRotationStartsOver",
                  Channel::rotation,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniRotating = 1;
                    // Frame 5 blends 0.5 - 0.05 = 0.45, a yaw of 27. The lap lasts 1.05 s, so
                    // frame 10 is still inside it at 0.95 x 60 = 57 and frame 11 ends it. The
                    // clock then starts from zero, and frame 12 blends 0.05, a yaw of 3.
                    a.DelayTimeAniRotating = 0.05f;
                    a.isLoopRotation = true;
                    a.initial_rotation = {0, 0, 0};
                    a.target_rotation = {0, 60, 0};
                  },
                  // The lap ends at frame 11, held where frame 10 left it.
                  {{5, {0, 27, 0}}, {11, {0, 57, 0}}, {12, {0, 3, 0}}, {16, {0, 27, 0}}},
                  true},
        TrackCase{"ScaleGrowsByItsEaseAfterTheDelay",
                  Channel::scale,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniScale = 1;
                    a.DelayTimeAniScale = 0.5f;
                    // The scale track reads its ease from _tipoEase, the one without a track name
                    // in it. Frame 10 is half way after the delay, where the ease gives 0.5^3 =
                    // 0.125: x = 1 + 0.125 x 2 = 1.25 and y = 1 + 0.125 x 1 = 1.125.
                    a._tipoEase = Ease::easeInCubic;
                    a.initial_scale = {1, 1, 1};
                    a.target_scale = {3, 2, 1};
                  },
                  {{3, {1, 1, 1}}, {10, {1.25f, 1.125f, 1}}, {17, {3, 2, 1}}},
                  false},
        TrackCase{"ACustomScaleEaseScalesTheStartSize",
                  Channel::scale,
                  {0, 0, 0},
                  [](ObjectAnimation& a) {
                    a.TimeAniScale = 1;
                    a.DelayTimeAniScale = 1;
                    a._tipoEase = Ease::custom;
                    // Works as the custom rotation ease does: 2 x 0.5 = 1 during the delay, then 2
                    // + 0.75 x (4 - 2) = 3.5 at frame 15.
                    a.customCurveScale = engine::Curve::Linear(0, 0.5f, 1, 1);
                    a.initial_scale = {2, 2, 2};
                    a.target_scale = {4, 4, 4};
                  },
                  {{5, {1, 1, 1}}, {15, {3.5f, 3.5f, 3.5f}}, {22, {4, 4, 4}}},
                  false}),
    [](const ::testing::TestParamInfo<TrackCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectAnimationTest, ItFinishesWhenTheLastTrackEndsAndShowsItsObjects) {
  ObjectAnimation* a = Lift("door");
  // One second longer than the lift, so there is a stretch in which one track is over and the
  // other is not. The finish object must wait for the longer one.
  a->TimeAniScale = 2;
  a->target_scale = {2, 2, 2};
  GameObject* opening = GameObject::Create("opening");
  GameObject* open = GameObject::Create("open");
  opening->SetActive(false);
  open->SetActive(false);
  a->obj_show_on_start = opening;
  a->obj_show_on_finish = open;
  Step();
  EXPECT_TRUE(opening->activeSelf());
  Step(14);  // the lift is over, the scale is not
  ExpectNear(Pos(a), {0, 2, 0}, "lifted");
  EXPECT_FALSE(a->isPositioning);
  EXPECT_TRUE(a->isActive);
  EXPECT_FALSE(open->activeSelf());
  // Frame 22 in all, or 2.2 s, which is past the end of the 2 s scale track.
  Step(7);
  EXPECT_FALSE(a->isActive);
  EXPECT_TRUE(open->activeSelf());
}

TEST_F(ObjectAnimationTest, ItAnimatesItsManualTargetFromThatTargetsRestPosition) {
  ObjectAnimation* a = Lift("gate");
  GameObject* leaf = GameObject::Create("leaf");
  leaf->transform()->SetParent(a->transform(), false);
  leaf->transform()->setLocalPosition({1, 0, 0});
  // The offset is then taken from the leaf's own local rest position, x = 1, and not from the
  // gate's.
  a->manualTarget = leaf->transform();
  Step(5);
  ExpectNear(leaf->transform()->localPosition(), {1, 1, 0}, "the leaf");
  // Needed beside the check of the leaf: if the gate moved as well, its child's local position
  // would not show it.
  ExpectNear(Pos(a), {0, 0, 0}, "the gate itself");
}

// ------------------------------------------------------------------ holds

struct HoldCase {
  const char* name;
  // Both functions get the animator and the mission, since some holds act on the one and some on
  // the other.
  void (*hold)(ObjectAnimation&, SceneController&);
  void (*release)(ObjectAnimation&, SceneController&);
  bool resumesWhereItWas;  // after the release it goes on without a new start
};

std::ostream& operator<<(std::ostream& os, const HoldCase& c) {
  return os << c.name;
}

class ObjectAnimationHoldTest : public ObjectAnimationTest,
                                public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ObjectAnimationHoldTest, HoldsStillUntilReleased) {
  const HoldCase& c = GetParam();
  ObjectAnimation* a = Lift("lift");
  Step(3);
  ExpectNear(Pos(a), {0, 0.6f, 0}, "before the hold");
  c.hold(*a, *mission);
  // Five frames would finish the lift if its clock ran on, so staying at 0.6 shows that the hold
  // really stops it.
  Step(5);
  ExpectNear(Pos(a), {0, 0.6f, 0}, "held");
  c.release(*a, *mission);
  Step(2);
  // A track that resumes goes on from its stopped clock: 3 + 2 frames make 0.5 s, y = 1. One that
  // was switched off stays at 0.6 with isActive cleared, even though its hold has been lifted.
  ExpectNear(Pos(a), c.resumesWhereItWas ? Vector3(0, 1, 0) : Vector3(0, 0.6f, 0), "released");
  EXPECT_EQ(a->isActive, c.resumesWhereItWas);
  // A new start runs the track from its beginning again.
  a->Starting();
  Step(2);
  // Two frames from the beginning give 0.4 above the original rest position. Had the new start
  // taken the held height as its rest position, y would be more than that.
  ExpectNear(Pos(a), {0, 0.4f, 0}, "started again");
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ObjectAnimationHoldTest,
    ::testing::Values(HoldCase{"WhileTheMissionIsPaused",
                               [](ObjectAnimation&, SceneController& m) { m.isPaused = true; },
                               [](ObjectAnimation&, SceneController& m) { m.isPaused = false; },
                               true},
                      HoldCase{"AfterPause",
                               [](ObjectAnimation& a, SceneController&) { a.Pause(); },
                               [](ObjectAnimation&, SceneController&) {}, false},
                      HoldCase{"ForGoodOnceTheMissionIsPrefinal",
                               [](ObjectAnimation&, SceneController& m) {
                                 m.estadoescena = SceneController::EstadosEscena::prefinal;
                               },
                               [](ObjectAnimation&, SceneController& m) {
                                 // Going back to normal shows that the state did more than block
                                 // single frames: the animator switched itself off and needs a new
                                 // Starting() to run.
                                 m.estadoescena = SceneController::EstadosEscena::normal;
                               },
                               false},
                      HoldCase{"ForGoodOnceTheMissionHasEnded",
                               [](ObjectAnimation&, SceneController& m) {
                                 m.estadoescena = SceneController::EstadosEscena::finalmision;
                               },
                               [](ObjectAnimation&, SceneController& m) {
                                 m.estadoescena = SceneController::EstadosEscena::normal;
                               },
                               false}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the mission gate

struct GateCase {
  const char* name;
  // The name of the one mission in which a gated animator may run, compared with the running
  // mission's mission_name.
  const char* mission_toActivate;
  bool withController;
  bool runs;
};

std::ostream& operator<<(std::ostream& os, const GateCase& c) {
  return os << c.name;
}

class ObjectAnimationGateTest : public ObjectAnimationTest,
                                public ::testing::WithParamInterface<GateCase> {};

TEST_P(ObjectAnimationGateTest, RunsAndFinishesOnlyInItsMission) {
  const GateCase& c = GetParam();
  // Done before the animator exists, so that its very first start already finds no mission.
  if (!c.withController) SceneController::_instance = nullptr;
  ObjectAnimation* a = Lift("lift");
  a->mission_toActivate = c.mission_toActivate;
  GameObject* shown = GameObject::Create("shown");
  GameObject* done = GameObject::Create("done");
  shown->SetActive(false);
  done->SetActive(false);
  a->obj_show_on_start = shown;
  a->obj_show_on_finish = done;
  Step(5);
  ExpectNear(Pos(a), c.runs ? Vector3(0, 1, 0) : Vector3(0, 0, 0), "half way");
  // In the cases that run, this restarts the lift half way, and the 15 frames after it are enough
  // for the full second.
  a->Starting();  // code starting it changes nothing outside its mission
  Step(15);
  ExpectNear(Pos(a), c.runs ? Vector3(0, 2, 0) : Vector3(0, 0, 0), "at the end");
  // Outside its mission the animator shows neither object, so being blocked does not count as
  // starting or as finishing.
  EXPECT_EQ(shown->activeSelf(), c.runs);
  EXPECT_EQ(done->activeSelf(), c.runs);
  // Lift had set this to true, so a gated animator must have cleared it itself.
  EXPECT_FALSE(a->isActive);
}

INSTANTIATE_TEST_SUITE_P(
    Gate, ObjectAnimationGateTest,
    ::testing::Values(GateCase{"UngatedRunsInAnyMission", "", true, true},
                      GateCase{"GatedRunsInItsMission", "mission2_1", true, true},
                      GateCase{"GatedDoesNothingInAnotherMission", "mission2_2", true, false},
                      GateCase{"GatedDoesNothingWithoutAMission", "mission2_1", false, false},
                      GateCase{"UngatedRunsWithoutAMission", "", false, true}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ starts

TEST_F(ObjectAnimationTest, AnIdleAnimatorWaitsForItsStartAndStartingAndShowRevealsIt) {
  ObjectAnimation* a = Prop("sign", {0, 1, 0});
  a->TimeAniPosition = 1;
  a->target_Position = {0, 2, 0};
  Step(5);
  ExpectNear(Pos(a), {0, 1, 0}, "idle");
  a->gameObject()->SetActive(false);
  Step();
  // The object is inactive here and gets no frames, so this call has to switch it on as well as
  // start the track. Five frames later it is half of 2 m above its rest height of 1.
  a->StartingAndShow();
  EXPECT_TRUE(a->gameObject()->activeSelf());
  Step(5);
  ExpectNear(Pos(a), {0, 2, 0}, "half way");
}

TEST_F(ObjectAnimationTest, ReEnablingRestartsFromTheTrackStartsWithTheRestPositionKept) {
  ObjectAnimation* a = Lift("lift");
  // Moved after the component was added but before its first frame, which is when the rest
  // position is taken: the lift ends at 5 + 2 = 7.
  a->transform()->setLocalPosition({0, 5, 0});
  Step(12);
  ExpectNear(Pos(a), {0, 7, 0}, "up");
  a->gameObject()->SetActive(false);
  // No frame runs between this and the checks, so enabling itself must put the prop back at the
  // start. The rest position stays 5; taking it anew from the raised prop would send the next lift
  // from 7 to 9.
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->isActive);
  ExpectNear(Pos(a), {0, 5, 0}, "back at the start of the track");
  Step(5);
  ExpectNear(Pos(a), {0, 6, 0}, "half way again");

  // Without isActiveOnEnable a re-enable leaves it as it is.
  Step(10);
  // Must be cleared before the component is enabled again, since that is the moment it is
  // consulted. This time only the component is toggled, not its object.
  a->isActiveOnEnable = false;
  a->setEnabled(false);
  a->setEnabled(true);
  EXPECT_FALSE(a->isActive);
  ExpectNear(Pos(a), {0, 7, 0}, "stays up");
}

TEST_F(ObjectAnimationTest, ADataEventStartsItByName) {
  ObjectAnimation* a = Prop("gate");
  a->TimeAniPosition = 1;
  a->target_Position = {0, 2, 0};
  Step();
  // As a destroyed crate's functionToCall does.
  const engine::TypeInfo* type = a->typeInfo();
  // An assert, because the next line calls through the pointer.
  ASSERT_NE(type, nullptr);
  // The method is found by its name at run time, so the compiler does not notice a rename. Data
  // that names "Starting" depends on it staying registered under exactly that name.
  EXPECT_TRUE(engine::Registry::Call(type, type->fromComponent(a), "Starting"));
  Step(5);
  ExpectNear(Pos(a), {0, 1, 0}, "started by name");
}

// ------------------------------------------------------------------ self-destruction

TEST_F(ObjectAnimationTest, ItDestroysTheDestructibleOnItsObjectAfterTheDelay) {
  GameObject* go = GameObject::Create("crate");
  go->AddComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  auto* crate = go->AddComponent<DestructionSimple>();
  crate->actualDamage = 30;
  auto* a = go->AddComponent<ObjectAnimation>();
  // Between frames 4 and 5, so the countdown is clearly open at 0.4 s and clearly over at 0.5 s.
  a->DelayTimeApplyForce = 0.45f;
  a->forceToApply = {0, 1, 0};
  GameObject* done = GameObject::Create("done");
  done->SetActive(false);
  a->obj_show_on_finish = done;
  Step(4);  // 0.4 s: not past the delay yet
  EXPECT_TRUE(a->isDestroying);
  EXPECT_FALSE(done->activeSelf()) << "the countdown keeps the animation running";
  Step();
  EXPECT_FALSE(a->isDestroying);
  // The finish object appears when the countdown ends, before the crate is actually damaged, so it
  // cannot be taken as a sign that the destruction has happened.
  EXPECT_TRUE(done->activeSelf());
  EXPECT_FALSE(crate->isDamaged) << "the destruction lands 0.1 s later";
  // The 0.1 s wait is exactly one frame long; the second frame keeps the check from depending on
  // rounding.
  Step(2);
  EXPECT_TRUE(crate->isDamaged);
  // The hit is 2 x 30 = 60, so 30 - 60 = -30: the value is not held at zero.
  EXPECT_FLOAT_EQ(crate->actualDamage, -30) << "a hit of twice its health";

  // Without a destructible the delay is no track: it finishes at once.
  ObjectAnimation* bare = Prop("bare");
  bare->isActive = true;
  bare->DelayTimeApplyForce = 0.5f;
  // A single frame is enough to tell the two behaviours apart, since a counted delay of 0.5 s
  // would still be running.
  Step();
  EXPECT_FALSE(bare->isDestroying);
  EXPECT_FALSE(bare->isActive);
}

}  // namespace
