// The movement controller on the game's spider: its states, the walk along the initial path to
// the patrol, ping-pong passes and loops, patch-change events, the ground snap, the surges of
// the body, pausing, and a step to where the body already stands leaving it alone.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/tests/spider_walk_support.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using spider_walk::SpiderWalkTest;
using State = SpiderMovementController::SpiderFSMState;

// Lays the ground before the spider and gives it a target speed of 3, but starts nothing. A test
// first sets the paths, idle time, loops and initial state, and then calls Initialize itself, so
// settings meant for the start must come before that call.
class SpiderMovementTest : public SpiderWalkTest {
 protected:
  void SetUp() override {
    SpiderWalkTest::SetUp();
    ground = Ground();
    move = Spider();
    ASSERT_TRUE(move);
    move->Targetspeed = 3;
  }

  // Frames until the patrol stands still (or the limit).
  int WalkUntilStill(int limit) {
    // The count equals the limit when the body never stood still, so a caller checks IsMoving
    // afterwards to tell arrival from running out of frames.
    int f = 0;
    while (f < limit && move->IsMoving()) {
      Step();
      ++f;
    }
    return f;
  }

  engine::BoxCollider* ground = nullptr;
  SpiderMovementController* move = nullptr;
};

TEST_F(SpiderMovementTest, IdleSetsOffAfterItsTimeThenReachesThePatrol) {
  move->InitialPath.Curve = Path({{0, 0, 0}, {0, 0, 2}});
  // Only the approach patch is shootable. That separates three cases below: refused while Idle
  // although the path ahead allows it, allowed while walking the approach, refused again on the
  // patrol's patch.
  move->InitialPath.Curve->patches[0].CanShoot = true;
  move->PatrolRoute.Curve = Path({{0, 0, 2}, {3, 0, 2}});
  move->IdleTime = 0.5f;
  move->PatrolLoops = 0;
  move->Initialize();
  EXPECT_EQ(move->CurrentState(), State::Idle);
  EXPECT_FALSE(move->CanShootFromHere());
  // 0.4 seconds is short of the 0.5 idle time, and the further 0.2 makes 0.6, just past it, so the
  // change of state is pinned between the two checks.
  RunFor(0.4);
  EXPECT_EQ(move->CurrentState(), State::Idle);
  RunFor(0.2);
  EXPECT_EQ(move->CurrentState(), State::GoingToPatrolPoint);
  EXPECT_TRUE(move->CanShootFromHere());  // a shootable patch
  // The limit of 1200 frames makes a spider that never arrives fail the assertion below instead of
  // hanging the run.
  for (int f = 0; f < 60 * 20 && move->CurrentState() != State::Patrolling; ++f) Step();
  ASSERT_EQ(move->CurrentState(), State::Patrolling);
  WalkUntilStill(60 * 20);
  EXPECT_FALSE(move->IsMoving());
  EXPECT_EQ(move->CurrentState(), State::Patrolling);  // stands at the end, still patrolling
  EXPECT_FALSE(move->CanShootFromHere());              // the patrol's patch is not shootable
  EXPECT_NEAR((move->movedObject()->position() - Vector3(3, 0, 2)).magnitude(), 0, 1e-3);
  move->SetDeadState();
  EXPECT_FALSE(move->CanShootFromHere());
}

// A negative idle time means no timed departure: after 3 seconds the state is still Idle, and only
// the explicit SetGoingToPatrolState sends the spider off.
TEST_F(SpiderMovementTest, NegativeIdleTimeStaysIdle) {
  move->IdleTime = -1;
  move->InitialPath.Curve = Path({{0, 0, 0}, {0, 0, 2}});
  move->Initialize();
  RunFor(3);
  EXPECT_EQ(move->CurrentState(), State::Idle);
  move->SetGoingToPatrolState();
  EXPECT_EQ(move->CurrentState(), State::GoingToPatrolPoint);
}

// One open route walked with a given PatrolLoops. With 3 passes from x 0 to x 2, the body reaches
// 2 and turns (-1), returns to 0 and turns (1), then stops at 2, so endsSeen is {-1, 1} and endX
// is 2. The last end adds no entry, because the body stops there without turning.
struct PassCase {
  const char* name;
  int patrolLoops;
  std::vector<int> endsSeen;  // the pingpong direction after each end reached
  float endX;
};

class SpiderPatrolPasses : public SpiderMovementTest,
                           public ::testing::WithParamInterface<PassCase> {};

// Starts directly in Patrolling, so no idle time or approach path comes into the count of passes.
TEST_P(SpiderPatrolPasses, OpenRouteStopsAfterItsEnds) {
  move->initialState = State::Patrolling;
  move->PatrolRoute.Curve = Path({{0, 0, 0}, {2, 0, 0}});
  move->PatrolLoops = GetParam().patrolLoops;
  move->Initialize();
  std::vector<int> turns;
  int last = move->pingpong;
  for (int f = 0; f < 60 * 60 && move->IsMoving(); ++f) {
    Step();
    // The assignment inside push_back records the new direction and makes it the one to compare
    // with next, so a turn is listed once however many frames follow it.
    if (move->pingpong != last) turns.push_back(last = move->pingpong);
  }
  EXPECT_FALSE(move->IsMoving());
  EXPECT_EQ(turns, GetParam().endsSeen);
  EXPECT_NEAR(move->movedObject()->position().x, GetParam().endX, 1e-3);
}

// An odd number of passes ends at x 2 and an even number at x 0. Zero and negative values still
// walk one pass rather than none or without end.
INSTANTIATE_TEST_SUITE_P(Cases, SpiderPatrolPasses,
                         ::testing::Values(PassCase{"Three_passes", 3, {-1, 1}, 2},
                                           PassCase{"Two_passes", 2, {-1}, 0},
                                           PassCase{"One_pass", 1, {}, 2},
                                           PassCase{"Zero_is_one_pass", 0, {}, 2},
                                           PassCase{"Negative_is_one_pass", -4, {}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpiderMovementTest, LoopingRouteGoesOnAndRaisesEachPatchOnce) {
  LinePath* ring = Path({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true);
  move->initialState = State::Patrolling;
  move->PatrolRoute.Curve = ring;
  move->PatrolLoops = 1;
  move->Initialize();
  std::vector<int> entered;
  // The listener joins after Initialize, so the list begins with the first patch entered while
  // walking. The index comes from pointer distance, which holds only while the ring's patches stay
  // in place in their vector.
  move->OnPatch_Change.AddListener(
      [&](LinePatch* p) { entered.push_back(static_cast<int>(p - &ring->patches[0])); });
  RunFor(25);  // 8 units around at up to 3 a second, in surges: more than one lap
  EXPECT_TRUE(move->IsMoving());
  EXPECT_EQ(move->Loops(), 0);
  // Five events are patches 1, 2, 3, 0 and 1: the fourth is the wrap to the start and the fifth
  // shows the walk going on into a second lap, although PatrolLoops is 1.
  ASSERT_GE(entered.size(), 5u);
  for (size_t i = 0; i < entered.size(); ++i)
    EXPECT_EQ(entered[i], static_cast<int>((i + 1) % 4)) << "event " << i;  // on patch 0 at start
}

// Three equal points make a closed route of length 0. The spider must stay still, and the error
// must carry the path object's name, which is why the object is renamed first.
TEST_F(SpiderMovementTest, ZeroLengthLoopIsRefusedWithAnError) {
  LinePath* bad = Path({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, true);
  bad->gameObject()->setName("flat_ring");
  move->initialState = State::Patrolling;
  move->PatrolRoute.Curve = bad;
  move->Initialize();
  Step(3);
  EXPECT_TRUE(LogContains("flat_ring", engine::LogLevel::Error));
  EXPECT_FALSE(move->IsMoving());
}

TEST_F(SpiderMovementTest, StepSnapsToASlopeButNotPastTheEnd) {
  // The ground tilted to rise 0.2 per unit along +x.
  const float angle = std::atan(0.2f);
  ground->transform()->setRotation(Quaternion::AngleAxis(angle * 57.2957795f, {0, 0, 1}));
  Step();
  move->AttachToGround = true;
  move->PatrolRoute.Curve = Path({{0, 0.5f, 0}, {2, 0.5f, 0}});
  move->initialState = State::Patrolling;
  move->Initialize();
  move->isMoving = false;  // placed without walking
  ASSERT_TRUE(move->moveAlongCurve(1.5f));
  Vector3 p = move->movedObject()->position();
  // The top face of the tilted box, centred 0.5 above its centre along its own up.
  float surface = -0.5f + 0.5f * std::cos(angle) + 0.2f * (1.5f + 0.5f * std::sin(angle));
  EXPECT_NEAR(p.x, 1.5f, 1e-3);
  // The surface at x 1.5 is about 0.31: the tilted top's centre lies near x -0.098, y -0.010, and
  // 1.598 units further along x at 0.2 per unit add 0.320. The path itself is at 0.5, so the snap
  // is what brings the body down.
  EXPECT_NEAR(p.y, surface, 1e-3);
  move->PatrolRoute.Curve->patches[0].SnapToGround = false;
  ASSERT_TRUE(move->moveAlongCurve(1.0f));
  EXPECT_NEAR(move->movedObject()->position().y, 0.5f, 1e-4);
  move->PatrolRoute.Curve->patches[0].SnapToGround = true;
  // Snapping is on again here, yet the body keeps the path's own height of 0.5 at the end point.
  // The false result tells the caller that distance 9 lies beyond the route's 2 units.
  EXPECT_FALSE(move->moveAlongCurve(9));  // past the end: the last point, no ray
  EXPECT_EQ(move->movedObject()->position(), Vector3(2, 0.5f, 0));
}

// The route is 40 long, more than 10 seconds at a speed of 3 can cover, so the end of the path
// never cuts the surges short.
TEST_F(SpiderMovementTest, BodyTravelsInOneSurgePerHoldOn) {
  move->initialState = State::Patrolling;
  move->PatrolRoute.Curve = Path({{0, 0, 0}, {0, 0, 40}});
  move->Initialize();
  int holds = 0;
  move->locomotion->OnAnimationTransitionBegin.AddListener(
      [&](SpiderLegAnimator* l, SpiderLegAnimator::AnimationStatesTransitions t) {
        if (!l->IsDamaged && t == SpiderLegAnimator::AnimationStatesTransitions::HOLDINGON) ++holds;
      });
  float lastDistance = move->actualDistance;
  for (int f = 0; f < 60 * 10; ++f) {
    // CanMove is read before and after the step because a foot may take or lose hold within the
    // frame. Speed is required to be 0 only when both readings say no.
    bool canMove = move->locomotion->CanMove();
    Step();
    if (!canMove && !move->locomotion->CanMove())
      EXPECT_EQ(move->actualspeed, 0) << "frame " << f;  // no foot holds: no speed
    EXPECT_GE(move->actualDistance, lastDistance);
    lastDistance = move->actualDistance;
  }
  EXPECT_GT(move->actualDistance, 2);
  EXPECT_GT(holds, 5);
  // A hold may start at most one surge, but some may start none, as when feet land close together.
  // The lower bound uses integer division: 7 holds allow 3 to 7 surges.
  EXPECT_LE(move->surgeCount(), holds);
  EXPECT_GE(move->surgeCount(), holds / 2);
}

// A pause freezes the distance and clears IsMoving but leaves the state at Patrolling. Resuming
// goes on from the same distance with speed 0, so the body has to gather speed again rather than
// leap ahead.
TEST_F(SpiderMovementTest, PauseAndResumeKeepTheDistanceAndRestartTheSpeed) {
  move->initialState = State::Patrolling;
  move->PatrolRoute.Curve = Path({{0, 0, 0}, {0, 0, 40}});
  move->Initialize();
  RunFor(3);
  move->PauseMovement();
  float d = move->actualDistance;
  EXPECT_GT(d, 0);
  RunFor(1);
  EXPECT_EQ(move->actualDistance, d);
  EXPECT_FALSE(move->IsMoving());
  move->ResumeMovement();
  EXPECT_EQ(move->actualspeed, 0);
  EXPECT_EQ(move->actualDistance, d);
  RunFor(3);
  EXPECT_GT(move->actualDistance, d);
  EXPECT_EQ(move->CurrentState(), State::Patrolling);
}

// The normal (1, 1, 0) leans 45 degrees and is at right angles to the path's direction along z, so
// the helper can take the tilt in full and still face exactly forward. Both body halves must
// follow it.
TEST_F(SpiderMovementTest, ForceToAlignTiltsTheBodyOntoThePathUp) {
  LinePath* path = Path({{0, 0, 0}, {0, 0, 4}});
  path->patches[0].Normal = {1, 1, 0};
  path->patches[0].ForceToAlign = true;
  move->PatrolRoute.Curve = path;
  move->initialState = State::Patrolling;
  move->Initialize();
  move->isMoving = false;
  ASSERT_TRUE(move->moveAlongCurve(1));
  Vector3 up = move->MovementLookHelper->up();
  EXPECT_NEAR(Vector3::Angle(up, Vector3(1, 1, 0)), 0, 0.1f);
  EXPECT_NEAR(Vector3::Angle(move->upperBody->up(), up), 0, 0.1f);
  EXPECT_NEAR(Vector3::Angle(move->lowerBody->up(), up), 0, 0.1f);
  EXPECT_NEAR(Vector3::Angle(move->MovementLookHelper->forward(), Vector3(0, 0, 1)), 0, 0.1f);
}

TEST_F(SpiderMovementTest, LoopWrapsAFarDistanceOnceRound) {
  LinePath* ring = Path({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true);  // 8 round
  move->PatrolRoute.Curve = ring;
  move->initialState = State::Patrolling;
  move->Initialize();
  move->isMoving = false;
  // Distance 43 is five laps of 8 and 3 over. Taking off a single lap would leave 35, so the wrap
  // must remove whole laps. At 3 the body is 1 past the corner (2, 0, 0), hence (2, 0, 1) on patch
  // 1.
  ASSERT_TRUE(move->moveAlongCurve(8 * 5 + 3));  // five times round and 3 on
  EXPECT_NEAR(move->actualDistance, 3, 1e-4);
  EXPECT_NEAR((move->movedObject()->position() - Vector3(2, 0, 1)).magnitude(), 0, 1e-4);
  EXPECT_EQ(move->PatchData().index, 1);
}

// A second step to the same distance finds the body placed, turned and tilted: nothing is
// written, so nothing below it is marked moved and the physics world reads no collider again.
TEST_F(SpiderMovementTest, AStepToWhereTheBodyStandsLeavesItAlone) {
  LinePath* path = Path({{0, 0, 0}, {0, 0, 4}});
  // The normal leans about 11 degrees, so the second step has a real tilt to find already in
  // place, not just a position and a heading.
  path->patches[0].Normal = {0.2f, 1, 0};
  path->patches[0].ForceToAlign = true;
  move->PatrolRoute.Curve = path;
  move->initialState = State::Patrolling;
  move->Initialize();
  move->isMoving = false;
  // Ground snapping is on without being set here. The test depends on it, since the snap must also
  // arrive at the same height twice.
  ASSERT_TRUE(move->AttachToGround);
  ASSERT_TRUE(move->moveAlongCurve(1));
  std::vector<engine::Transform*> parts = {move->movedObject(), move->MovementLookHelper.get(),
                                           move->upperBody.get(), move->lowerBody.get()};
  std::vector<uint64_t> stamps;
  for (engine::Transform* t : parts) stamps.push_back(t->changeStamp());
  const Vector3 at = move->movedObject()->position();
  ASSERT_TRUE(move->moveAlongCurve(1));
  // Change stamps catch a write even when it stores the value already there, which comparing
  // positions alone would miss.
  for (size_t i = 0; i < parts.size(); ++i)
    EXPECT_EQ(parts[i]->changeStamp(), stamps[i]) << parts[i]->gameObject()->name();
  EXPECT_EQ(move->movedObject()->position(), at);
  EXPECT_NEAR(at.y, 0, 1e-4) << "on the ground";
}

}  // namespace
