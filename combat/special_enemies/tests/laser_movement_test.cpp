// The laser movement patterns on a bare scene, stepped at 64 frames a second: one member (its
// laser on a turret root, its enemy bridge and a player standing ahead at a cover point with side
// neighbours). The queue's caps and order, the forced turn sides, each kind's sweep and damage,
// the cover-move window and its closing, a vertical sweep without a speed, and the bridge's
// death during a sweep.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_movement_horizontal_down_sweep.h"
#include "combat/special_enemies/lasers/laser_movement_horizontal_sweep.h"
#include "combat/special_enemies/lasers/laser_movement_vertical_sweep.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

enum class Kind { Horizontal, HorizontalDown, Vertical };

// Gives the suffix of the generated test names. GoogleTest accepts only letters, digits and
// underscores there and wants each name unique within its suite, so a new kind needs its own plain
// word. The final empty return is reached only by a value outside the enum.
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Horizontal:
      return "Horizontal";
    case Kind::HorizontalDown:
      return "HorizontalDown";
    case Kind::Vertical:
      return "Vertical";
  }
  return "";
}

// Heading in degrees in the ground plane, from -180 to 180: 0 along +z and positive towards +x.
// The height is ignored, so a tilted direction still gives its compass side. For example (1, 0, 1)
// gives 45 and (-1, 0, 0) gives -90.
float Yaw(const Vector3& v) {
  return std::atan2(v.x, v.z) * 57.2957795f;
}

class LaserMovementTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(64);
    // The random turn sides and angles repeat from run to run because the generator starts from a
    // fixed seed.
    engine::Random::InitState(7);

    root = engine::GameObject::Create("turret_root")->transform();
    engine::GameObject* emitterObject = engine::GameObject::Create("laser");
    emitterObject->transform()->SetParent(root, false);
    emitterObject->transform()->setLocalPosition(Vector3(0, 1.5f, 0));
    laser = emitterObject->AddComponent<LaserTurret>();
    laser->TurretRoot = root;
    // With the bridge's speeds of 360 degrees per second, reaching full speed takes 360 / 720 =
    // 0.5 s and 90 degrees. A half turn therefore lasts about one second, and the waiting times in
    // the tests below rest on that.
    laser->AngularAcc = 720;
    laser->CooldownTime = 0.5f;
    laser->HeatTime = 0.3f;
    engine::GameObject* heat = engine::GameObject::Create("heat");
    heat->transform()->SetParent(emitterObject->transform(), false);
    auto* hint = heat->AddComponent<engine::MeshRenderer>();
    hint->setSharedMaterial(std::make_shared<engine::Material>());
    laser->HeatHint = hint;
    beam = engine::GameObject::Create("beam");
    beam->transform()->SetParent(emitterObject->transform(), false);
    // The beam starts hidden, so a test that later finds it active knows that a sweep has shown
    // it.
    beam->SetActive(false);
    laser->LaserBeam = beam;

    // The object name matters: the test of a sweep without a speed looks for it in the log.
    bridge = engine::GameObject::Create("CustomEnemy7_0_0")->AddComponent<CustomEnemy>();
    bridge->isActive = true;
    bridge->InitialHealth = bridge->CurrentHealth = 100;
    // The damage tests expect the life lost to be a whole multiple of this value.
    bridge->Damage = 10;
    // The moves turn at speed_interpoints, while the vertical sweep needs a speed_onalarm above 0.
    // Tests change one of the two to slow down the turns or to refuse the sweep.
    bridge->speed_interpoints = 360;
    bridge->speed_onalarm = 360;
    bridge->frequencyShootMin = 0.5f;
    bridge->frequencyShootMax = 1;
    bridge->frequencyShootDurationMin = bridge->frequencyShootDurationMax = 1;

    engine::GameObject* body = engine::GameObject::Create("Player");
    body->transform()->setPosition(Vector3(0, 0, 8));
    engine::GameObject* chest = engine::GameObject::Create("Spine2");
    chest->transform()->SetParent(body->transform(), false);
    chest->transform()->setLocalPosition(Vector3(0, 1.4f, 0));
    player = body->AddComponent<PlayerControl>();
    // One frame passes with the component enabled before it is switched off. The values written
    // below come after that frame, so nothing done during it can overwrite them.
    Step();
    player->setEnabled(false);
    player->tr = body->transform();
    player->Spine2 = chest->transform();
    // At 10 damage a hit the player could take 49 hits and still be alive, so the tests can read
    // the damage simply as 500 minus the life left.
    player->initial_life = player->actual_life = 500;
    player->istercerapersona = false;
    cover = Cover("cover");
    right = Cover("cover_right");
    left = Cover("cover_left");
    cover->nextSpawnPlayerRight = right;
    cover->nextSpawnPlayerLeft = left;
    player->myspawnplayer = cover;
    // Both side moves start closed. A test that finds one open afterwards can then put it down to
    // the sweep's window.
    player->CanMovingToRightSpawn(false);
    player->CanMovingToLeftSpawn(false);

    engine::GameObject* colObject = engine::GameObject::Create("laser_col");
    col = colObject->AddComponent<engine::BoxCollider>();
    // The collider starts disabled because the queue test checks that StartMoving enables it.
    col->setEnabled(false);
  }

  // Makes a cover point that serves only as a link target for its neighbours. The component is
  // disabled, so it takes no part in the stepped frames.
  static SpawnPlayerValues* Cover(const char* name) {
    auto* c = engine::GameObject::Create(name)->AddComponent<SpawnPlayerValues>();
    c->setEnabled(false);
    return c;
  }

  // Builds a movement of the given kind around the fixture's one laser, bridge, player and
  // collider. Since all members share them, a test that needs a second member stops or destroys
  // the first one before it starts the next. The switch must cover every kind, or m stays null and
  // the assignments below it dereference a null pointer.
  LaserMovementCommands* Member(Kind kind) {
    engine::GameObject* go = engine::GameObject::Create("member");
    LaserMovementCommands* m = nullptr;
    switch (kind) {
      case Kind::Horizontal:
        m = go->AddComponent<LaserMovementHorizontalSweep>();
        break;
      case Kind::HorizontalDown:
        m = go->AddComponent<LaserMovementHorizontalDownSweep>();
        break;
      case Kind::Vertical:
        m = go->AddComponent<LaserMovementVerticalSweep>();
        break;
    }
    m->Laser = laser;
    m->EnemyBridge = bridge;
    m->player = player;
    m->Col = col;
    return m;
  }

  // A member that runs one queued sweep and requests nothing more.
  LaserMovementCommands* OneSweep(Kind kind) {
    LaserMovementCommands* m = Member(kind);
    // Caps of 0 keep the request side quiet, so the queue holds nothing but the sweep pushed by
    // hand.
    m->MaxMoveCommandsRequests = 0;
    m->MaxSweepCommandsRequests = 0;
    m->commands.push_back(LaserMovementCommands::kSweepCommand);
    // The pending counter has to match the queue. A command pushed by hand bypasses the request
    // that would have counted it, and the counter goes down again when the sweep starts.
    m->sweepCommandsRequested = 1;
    return m;
  }

  // GoogleTest builds a new fixture object for each test, so these pointers are null until SetUp
  // fills them and never carry over from one test to the next.
  engine::Transform* root = nullptr;
  LaserTurret* laser = nullptr;
  engine::GameObject* beam = nullptr;
  CustomEnemy* bridge = nullptr;
  PlayerControl* player = nullptr;
  SpawnPlayerValues* cover = nullptr;
  SpawnPlayerValues* right = nullptr;
  SpawnPlayerValues* left = nullptr;
  engine::BoxCollider* col = nullptr;
};

std::string KindCaseName(const ::testing::TestParamInfo<Kind>& info) {
  return KindName(info.param);
}
const Kind kKinds[] = {Kind::Horizontal, Kind::HorizontalDown, Kind::Vertical};

// --- the queue ---

class QueueCapsTest : public LaserMovementTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(QueueCapsTest, PendingCommandsNeverPassTheirCapsOverALongRun) {
  // Slow turns of 60 to 180 degrees at 5 per second: requests pile up behind them.
  bridge->speed_interpoints = 5;
  // At 5 degrees per second even the smallest turn of 60 degrees takes more than 12 seconds, much
  // longer than the time between requests, so the queue fills up to its caps.
  LaserMovementCommands* m = Member(GetParam());
  m->StartMoving();
  EXPECT_TRUE(col->enabled());
  int mostMoves = 0, mostSweeps = 0;
  // 64 * 90 = 5760 frames are 90 seconds of play.
  for (int frame = 0; frame < 64 * 90; ++frame) {
    Step();
    // An entry of 0 counts as a move and anything else as a sweep, so this count depends on the
    // move command having the value 0.
    const int moves = static_cast<int>(std::count(m->commands.begin(), m->commands.end(), 0));
    const int sweeps = static_cast<int>(m->commands.size()) - moves;
    // ASSERT ends the test at the first bad frame. EXPECT would repeat the same failure for
    // thousands of frames. The streamed frame number tells when the cap was passed.
    ASSERT_LE(m->moveCommandsRequested, m->MaxMoveCommandsRequests) << frame;
    ASSERT_LE(m->sweepCommandsRequested, m->MaxSweepCommandsRequests) << frame;
    // Pending counts from the request to the routine's start.
    ASSERT_EQ(moves, m->moveCommandsRequested) << frame;
    ASSERT_EQ(sweeps, m->sweepCommandsRequested) << frame;
    mostMoves = std::max(mostMoves, moves);
    mostSweeps = std::max(mostSweeps, sweeps);
  }
  // The peaks must be reached exactly. A queue that stayed nearly empty would pass the checks in
  // the loop without ever testing a cap. The numbers 5 and 2 are the members' default caps, which
  // this test leaves alone.
  EXPECT_EQ(mostMoves, 5);
  EXPECT_EQ(mostSweeps, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QueueCapsTest, ::testing::ValuesIn(kKinds), KindCaseName);

// One starting queue of two commands, with the pending counts expected right after StartMoving,
// before any frame has passed.
struct OrderCase {
  const char* name;
  int first, second;                // the queue before the start
  int movesPending, sweepsPending;  // in the frame of the start
};

class PumpOrderTest : public LaserMovementTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PumpOrderTest, TheFrontCommandRunsFirstAndAloneUntilItEnds) {
  const OrderCase& c = GetParam();
  LaserMovementCommands* m = Member(Kind::HorizontalDown);
  // The queue already holds one sweep. With a cap of 1, no second sweep may join it while that one
  // is still waiting.
  m->MaxSweepCommandsRequests = 1;
  m->commands = {c.first, c.second};
  // Both counters are set by hand to match the two commands placed in the queue directly.
  m->moveCommandsRequested = 1;
  m->sweepCommandsRequested = 1;
  m->StartMoving();
  // The pump starts before the requests: the front command is already running, and the move
  // requested at once waits behind the second.
  EXPECT_EQ(m->moveCommandsRequested, c.movesPending);
  EXPECT_EQ(m->sweepCommandsRequested, c.sweepsPending);
  // One command has been taken and one move added, so the size is two again. ASSERT guards the
  // front() and back() calls below, which are undefined on an empty queue.
  ASSERT_EQ(m->commands.size(), 2u);
  EXPECT_EQ(m->commands.front(), c.second);
  EXPECT_EQ(m->commands.back(), LaserMovementCommands::kMoveCommand);
  // The second one starts only when the first has ended.
  Step(2);
  EXPECT_EQ(m->commands.front(), c.second);
}

// With the sweep first, the pump takes it (sweeps 1 to 0) and the new move joins the waiting one
// (moves 1 to 2). With the move first, the pump takes that (moves 1 to 0), the request brings the
// count back to 1, and the sweep keeps waiting.
const OrderCase kOrderCases[] = {
    {"SweepBeforeMove", LaserMovementCommands::kSweepCommand, LaserMovementCommands::kMoveCommand,
     2, 0},
    {"MoveBeforeSweep", LaserMovementCommands::kMoveCommand, LaserMovementCommands::kSweepCommand,
     1, 1},
};
INSTANTIATE_TEST_SUITE_P(Orders, PumpOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- moves ---

struct TurnSideCase {
  const char* name;
  int orientations, maxTurnsOnOneSide;
  int side;               // +1 right, -1 left, 0 either
  int orientationsAfter;  // for a forced side
};

class TurnSideTest : public LaserMovementTest,
                     public ::testing::WithParamInterface<TurnSideCase> {};

// The counter falls with each right turn and rises with each left one. At -3 the next turn must go
// left, at MaxTurnsOnOneSide it must go right, and in between the side is drawn at random.
TEST_P(TurnSideTest, TheCounterForcesTheSideAtItsBounds) {
  const TurnSideCase& c = GetParam();
  // Several seeds are tried because a forced side has to win whatever the generator draws. With a
  // single seed a random turn could land on the expected side by luck.
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    engine::Random::InitState(seed);
    // The turret faces +z again before each turn, so the yaw read afterwards is the turn itself
    // and its sign is the side.
    root->setLocalRotation(engine::Quaternion::identity());
    LaserMovementCommands* m = Member(Kind::Horizontal);
    m->orientations = c.orientations;
    m->MaxTurnsOnOneSide = c.maxTurnsOnOneSide;
    // The routine is started directly, without the queue, so its request is counted by hand. The
    // check after the start expects 0 before any frame has passed: the routine runs up to its
    // first wait inside StartRoutine.
    m->moveCommandsRequested = 1;
    engine::RoutineHandle move = m->StartRoutine(m->move());
    EXPECT_EQ(m->moveCommandsRequested, 0);
    EXPECT_EQ(laser->RotatingSpeedAPS, bridge->speed_interpoints);
    // Even a half turn takes only about one second at these speeds, so three seconds leave a wide
    // margin.
    RunFor(3);
    ASSERT_TRUE(move.finished());
    const float yaw = Yaw(root->forward());
    EXPECT_GE(std::fabs(yaw), 60 - 0.01f) << seed;
    const int side = yaw > 0 ? 1 : -1;
    if (c.side != 0) {
      EXPECT_EQ(side, c.side) << seed;
      EXPECT_EQ(m->orientations, c.orientationsAfter) << seed;
    } else {
      // A right turn counts down, a left one up.
      EXPECT_EQ(m->orientations, c.orientations - side) << seed;
    }
    // The member is destroyed and a frame passes before the next seed builds its own member on the
    // same laser.
    engine::Destroy(m->gameObject());
    Step();
  }
}

// In the first case the counter stands at -3, so the turn goes left and the counter rises to -2.
// The case with a maximum of 5 starting at -3 shows that a wider maximum moves only the upper
// bound.
const TurnSideCase kTurnSides[] = {
    {"ThreeRightTurnsForceALeftOne", -3, 3, -1, -2},
    {"MaxLeftTurnsForceARightOne", 3, 3, 1, 2},
    {"AWiderUpperBound", 5, 5, 1, 4},
    {"TheLowerBoundStaysMinusThree", -3, 5, -1, -2},
    {"FreeChoiceCountsItsSide", 0, 3, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Sides, TurnSideTest, ::testing::ValuesIn(kTurnSides),
                         [](const auto& info) { return std::string(info.param.name); });

// --- sweeps and damage ---

struct DamageCase {
  const char* name;
  Kind kind;
  bool aiming;
  bool damages;
  const char* log;  // the hit's log line, or none
};

class SweepDamageTest : public LaserMovementTest,
                        public ::testing::WithParamInterface<DamageCase> {};

// Places the player at 45 degrees to the right, runs one whole sweep, and compares both the life
// lost and the log with the kind's rule.
TEST_P(SweepDamageTest, ASweepThroughThePlayerHurtsByTheKindsRule) {
  const DamageCase& c = GetParam();
  player->isAiming = c.aiming;
  // The player stands off to the side: the laser must face it first.
  player->transform()->setPosition(Vector3(6, 0, 6));
  LaserMovementCommands* m = OneSweep(c.kind);
  m->StartMoving();
  bool beamShown = false;
  // Eight seconds cover the turn to the player, the heating, the sweep and its end. The beam is
  // hidden again by then, so its appearance must be remembered frame by frame.
  for (int frame = 0; frame < 64 * 8; ++frame) {
    Step();
    beamShown = beamShown || beam->activeSelf();
  }
  EXPECT_TRUE(beamShown);
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_EQ(m->sweepCommandsRequested, 0);
  if (c.damages) {
    EXPECT_LT(player->actual_life, 500);
    // The number of hits is left open, but each must cost the bridge's full damage: 30 life lost
    // passes, 25 does not.
    EXPECT_EQ(std::fmod(500 - player->actual_life, bridge->Damage), 0);
  } else {
    EXPECT_EQ(player->actual_life, 500);
  }
  if (c.log) EXPECT_TRUE(LogContains(c.log));
  // A kind without a log line must not write another kind's line either. For cases that name a
  // line this condition is false and checks nothing.
  EXPECT_FALSE(LogContains("OnLaserHit") && !c.log);
}

// The second case expects the hit line in the log but no damage: the horizontal sweep still
// reports its hit on a player in cover, and only the loss of life depends on aiming.
const DamageCase kDamageCases[] = {
    {"HorizontalHurtsAnAimingPlayer", Kind::Horizontal, true, true,
     LaserMovementHorizontalSweep::kHitLog},
    {"HorizontalSparesAPlayerInCover", Kind::Horizontal, false, false,
     LaserMovementHorizontalSweep::kHitLog},
    {"HorizontalDownHurtsAPlayerInCover", Kind::HorizontalDown, false, true,
     LaserMovementHorizontalDownSweep::kHitLog},
    {"VerticalHurtsAPlayerInCover", Kind::Vertical, false, true, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Kinds, SweepDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaserMovementTest, AHorizontalSweepSwitchingToAimIsHurtToo) {
  // isAiming is not set here, so the damage must come from the change of stance alone.
  player->is_changing_toAim = true;
  OneSweep(Kind::Horizontal)->StartMoving();
  RunFor(8);
  EXPECT_LT(player->actual_life, 500);
}

TEST_F(LaserMovementTest, TheDownSweepReachesExactlyThePlayerAndTheVerticalOneTwice) {
  LaserMovementCommands* down = OneSweep(Kind::HorizontalDown);
  down->StartMoving();
  RunFor(1);
  // The emitter is 1.5 above the ground and the player 8 ahead, so the slant distance is sqrt(64 +
  // 2.25), about 8.14. The ground distance of 8 would fail the tolerance.
  const float distance =
      Vector3::Distance(laser->emitter()->position(), player->transform()->position());
  EXPECT_NEAR(laser->LaserDistance, distance, 1e-3f);
  // Both members drive the same laser. Without this stop the first sweep would go on turning it
  // and setting its distance while the second is being measured.
  down->StopMovement();

  // Off to the side, the vertical sweep first faces the player exactly.
  player->transform()->setPosition(Vector3(6, 0, 6));
  LaserMovementCommands* vertical = OneSweep(Kind::Vertical);
  vertical->StartMoving();
  RunFor(1.5);
  EXPECT_NEAR(Yaw(root->forward()), 45, 1e-3f);
  EXPECT_NEAR(laser->LaserDistance,
              2 * Vector3::Distance(laser->emitter()->position(), player->transform()->position()),
              1e-3f);
}

struct SwingCase {
  const char* name;
  int orientations;
  int swingSide;  // +1 right, -1 left
};

class AheadSwingTest : public LaserMovementTest, public ::testing::WithParamInterface<SwingCase> {};

// A player straight ahead is not faced again: the swing away follows the turn counter. Without a
// heat hint the down sweep shows its charge at once instead of blinking and swings straight away.
TEST_P(AheadSwingTest, ThePlayerAheadLeavesTheSwingSideToTheCounter) {
  // The counter's sign picks the side: 0 and above swing left, below 0 swings right.
  const SwingCase& c = GetParam();
  laser->HeatHint = nullptr;
  engine::GameObject* charge = engine::GameObject::Create("charge");
  // The charge starts hidden, so finding it active straight after StartMoving, without a step,
  // proves that the sweep showed it in the call itself.
  charge->SetActive(false);
  laser->LaserCharge = charge;
  LaserMovementCommands* m = OneSweep(Kind::HorizontalDown);
  m->orientations = c.orientations;
  m->StartMoving();
  EXPECT_TRUE(charge->activeSelf());
  // A quarter of a second is enough to show the direction of the swing, which must have passed one
  // degree by then.
  Step(16);
  const float yaw = Yaw(root->forward());
  EXPECT_GT(std::fabs(yaw), 1);
  EXPECT_EQ(yaw > 0 ? 1 : -1, c.swingSide);
  // A swing only reads the counter. Unlike a move, it must leave it unchanged, or sweeps would
  // influence which side the next turns are forced to.
  EXPECT_EQ(m->orientations, c.orientations);
}

const SwingCase kSwingCases[] = {
    {"LeftHeavyCounterSwingsLeft", 2, -1},
    {"RightHeavyCounterSwingsRight", -2, 1},
    {"ZeroCountsAsLeftHeavy", 0, -1},
};
INSTANTIATE_TEST_SUITE_P(Counters, AheadSwingTest, ::testing::ValuesIn(kSwingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the cover-move window ---

struct WindowCase {
  const char* name;
  Kind kind;
  float opensAfter;  // seconds into the sweep; below 0: never
};

class CoverWindowTest : public LaserMovementTest,
                        public ::testing::WithParamInterface<WindowCase> {};

// Checks the opening time from both sides. For a window at 2 seconds the right side must still be
// closed at 1.95 and both sides open at 2.05. A negative opensAfter skips these checks and leaves
// those made after the sweep.
TEST_P(CoverWindowTest, OpensTheSideMovesDuringTheSweepAndClosesThemAfter) {
  const WindowCase& c = GetParam();
  LaserMovementCommands* m = OneSweep(c.kind);
  m->StartMoving();
  if (c.opensAfter >= 0) {
    RunFor(c.opensAfter - 0.05);
    EXPECT_FALSE(player->CanMovingToRightSpawn());
    RunFor(0.1);
    EXPECT_TRUE(player->CanMovingToRightSpawn());
    EXPECT_TRUE(player->CanMovingToLeftSpawn());
    EXPECT_FALSE(player->showChangeCoverMessage);
  }
  // Eight more seconds take the sweep past its end, where the side moves must be closed and the
  // beam hidden.
  RunFor(8);
  EXPECT_FALSE(player->CanMovingToRightSpawn());
  EXPECT_FALSE(player->CanMovingToLeftSpawn());
  EXPECT_FALSE(beam->activeSelf());
}

const WindowCase kWindowCases[] = {
    {"HorizontalOpensNone", Kind::Horizontal, -1},
    {"HorizontalDownAfterTwoSeconds", Kind::HorizontalDown, 2},
    {"VerticalAfterHalfASecond", Kind::Vertical, 0.5f},
};
INSTANTIATE_TEST_SUITE_P(Kinds, CoverWindowTest, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaserMovementTest, StoppingMidSweepClosesOnlyTheMovesItsWindowOpened) {
  // Without a left neighbour the sweep has only the right side to open. The left side, opened by
  // hand on the next line, is therefore not the sweep's to close.
  cover->nextSpawnPlayerLeft = nullptr;
  player->CanMovingToLeftSpawn(true);  // opened by something else
  LaserMovementCommands* m = OneSweep(Kind::Vertical);
  m->StartMoving();
  // The vertical window opens after half a second, so at one second it is open and the sweep is
  // still under way.
  RunFor(1);
  ASSERT_TRUE(player->CanMovingToRightSpawn());
  ASSERT_TRUE(beam->activeSelf() || laser->runningRoutineCount() > 0);
  m->StopMovement();
  EXPECT_FALSE(player->CanMovingToRightSpawn());
  EXPECT_TRUE(player->CanMovingToLeftSpawn());
  EXPECT_EQ(m->runningRoutineCount(), 0u);
  EXPECT_FALSE(beam->activeSelf());
  // Stopping again changes nothing more.
  player->CanMovingToRightSpawn(true);
  // The first stop has closed what the window opened and must have forgotten it. If it had not,
  // this second stop would close the right side that was just opened by hand.
  m->StopMovement();
  EXPECT_TRUE(player->CanMovingToRightSpawn());
}

// --- a vertical sweep without a speed ---

TEST_F(LaserMovementTest, AVerticalSweepWithoutAnAlarmSpeedDoesNotStartAndNamesItsEnemy) {
  bridge->speed_onalarm = 0;
  LaserMovementCommands* m = Member(Kind::Vertical);
  m->MaxSweepCommandsRequests = 0;
  // Two sweeps are queued so that the log count below means something: both are refused, yet the
  // enemy is named only once.
  m->commands = {LaserMovementCommands::kSweepCommand, LaserMovementCommands::kSweepCommand};
  m->sweepCommandsRequested = 2;
  m->StartMoving();
  RunFor(4);
  // Both refused sweeps have left the queue and the pending count. The beam and the heat show that
  // neither of them got as far as warming up the laser.
  EXPECT_EQ(m->sweepCommandsRequested, 0);
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_EQ(laser->currentHeat(), 0);
  EXPECT_FALSE(player->CanMovingToRightSpawn());
  EXPECT_EQ(CountLog("CustomEnemy7_0_0"), 1u);
  EXPECT_TRUE(LogContains("speed_onalarm", engine::LogLevel::Error));
  // The moves go on.
  EXPECT_GT(std::fabs(Yaw(root->forward())), 1);
}

// --- death and stop ---

TEST_F(LaserMovementTest, ABridgeDyingMidSweepLetsTheSweepFinishThenTheLoopsEnd) {
  LaserMovementCommands* m = OneSweep(Kind::HorizontalDown);
  // OneSweep sets this cap to 0. Raising it lets a move be requested behind the running sweep,
  // which gives the pump something it must leave in the queue once the bridge is dead.
  m->MaxMoveCommandsRequests = 5;
  m->StartMoving();
  RunFor(0.1);
  bridge->Kill();
  // Frames before the death do not count here, so the beam has to appear after Kill for the test
  // to pass.
  bool beamShown = false;
  for (int frame = 0; frame < 64 * 8; ++frame) {
    Step();
    beamShown = beamShown || beam->activeSelf();
  }
  EXPECT_TRUE(beamShown);
  EXPECT_EQ(m->runningRoutineCount(), 0u);
  // The pump took no further command.
  EXPECT_EQ(m->commands.size(), 1u);
}

TEST_F(LaserMovementTest, TheHitCallbackOutlivesNoMember) {
  LaserMovementCommands* m = Member(Kind::HorizontalDown);
  m->StartMoving();
  // StartMoving installs the callback on the laser. ASSERT stops the test if there is none,
  // because the direct call below needs one.
  ASSERT_TRUE(laser->HitCallback);
  engine::Destroy(m->gameObject());
  Step();
  // The laser still holds the callback after its member is gone. Calling it must neither reach
  // into the destroyed member nor hurt the player.
  laser->HitCallback(Vector3(), Vector3());
  EXPECT_EQ(player->actual_life, 500);
}

}  // namespace
