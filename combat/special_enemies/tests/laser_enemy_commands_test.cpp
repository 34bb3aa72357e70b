// The laser enemies' command queue: the caps of pending moves and sweeps hold over a long fight,
// the pump runs the commands one at a time in the order of their requests, nothing runs before
// the mission plays, and the moves' turns never drift past their bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "combat/special_enemies/lasers/laser_turret_enemy.h"
#include "combat/special_enemies/lasers/laser_turret_enemy_commands.h"
#include "combat/special_enemies/tests/laser_enemy_test_support.h"
#include "engine/math/random.h"

namespace {

using coverline::testing::LaserEnemyTest;

// A queue owner whose commands take a set time and record what ran and what was still queued.
class RecordingCommands : public LaserEnemyCommands {
 public:
  float moveTime = 1;
  float sweepTime = 1;
  std::vector<int> ran;
  std::vector<std::deque<int>> queuedAtStart;  // the queue as each command started
  bool running = false;
  bool overlapped = false;

  using LaserEnemyCommands::nextTurnAngle;
  void Start() override { startCommandLoops(); }

  engine::Routine<> move() override {
    --moveCommandsRequested;
    co_await run(kMoveCommand, moveTime);
  }
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform>) override {
    --sweepCommandsRequested;
    co_await run(kSweepCommand, sweepTime);
  }

 private:
  engine::Routine<> run(int command, float time) {
    overlapped = overlapped || running;
    running = true;
    ran.push_back(command);
    queuedAtStart.push_back(commands);
    co_await engine::WaitSeconds(time);
    running = false;
  }
};

class LaserEnemyCommandsTest : public LaserEnemyTest {
 protected:
  RecordingCommands* Queue(float moveTime, float sweepTime) {
    CustomEnemy* b = Bridge(100, 10);
    enemy->SetActive(true);
    auto* q = enemy->AddComponent<RecordingCommands>();
    q->EnemyBridge = b;
    q->moveTime = moveTime;
    q->sweepTime = sweepTime;
    bridge = b;
    return q;
  }
  // The commands waiting in the queue agree with the pending counters, which stay within their
  // caps.
  static void ExpectPendingWithinCaps(const RecordingCommands& q) {
    const auto moves = std::count(q.commands.begin(), q.commands.end(), 0);
    const auto sweeps = std::count(q.commands.begin(), q.commands.end(), 1);
    ASSERT_EQ(moves, q.moveCommandsRequested);
    ASSERT_EQ(sweeps, q.sweepCommandsRequested);
    ASSERT_LE(q.moveCommandsRequested, q.MaxMoveCommandsRequests);
    ASSERT_LE(q.sweepCommandsRequested, q.MaxSweepCommandsRequests);
  }
};

TEST_F(LaserEnemyCommandsTest, CapsHoldOverALongFightWhileCommandsRunSlowerThanTheRequests) {
  RecordingCommands* q = Queue(3, 4);
  bool movesFull = false, sweepsFull = false;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    Step();
    ExpectPendingWithinCaps(*q);
    movesFull = movesFull || q->moveCommandsRequested == 5;
    sweepsFull = sweepsFull || q->sweepCommandsRequested == 2;
  }
  EXPECT_TRUE(movesFull) << "moves never piled up to their cap";
  EXPECT_TRUE(sweepsFull) << "sweeps never piled up to their cap";
  EXPECT_FALSE(q->overlapped);
  EXPECT_GT(q->ran.size(), 20u);
}

TEST_F(LaserEnemyCommandsTest, ThePumpRunsTheCommandsInTheOrderOfTheirRequests) {
  RecordingCommands* q = Queue(1.5f, 2);
  RunFor(60);
  ASSERT_GT(q->ran.size(), 10u);
  // Requests only append, so the front of the queue as one command started is the next to run.
  for (size_t i = 0; i + 1 < q->ran.size(); ++i)
    if (!q->queuedAtStart[i].empty())
      ASSERT_EQ(q->ran[i + 1], q->queuedAtStart[i].front()) << "command " << i + 1;
  EXPECT_EQ(q->ran.front(), LaserEnemyCommands::kMoveCommand) << "the first move comes at once";
}

TEST_F(LaserEnemyCommandsTest, TheLoopsEndOnceTheBridgeIsDead) {
  RecordingCommands* q = Queue(0.5f, 0.5f);
  RunFor(5);
  bridge->Kill();
  RunFor(5);  // the longest pause between sweep requests, and the command running
  const size_t ran = q->ran.size();
  EXPECT_EQ(q->runningRoutineCount(), 0u);
  RunFor(5);
  EXPECT_EQ(q->ran.size(), ran);
}

// No laser enemy acts before the mission plays; once it plays, the first move starts within a
// frame or two and the first sweep only after a pause of the bridge's shooting frequencies.
TEST_F(LaserEnemyCommandsTest, ATurretWaitsForTheMissionToPlayAndItsDelay) {
  LaserTurretEnemy* turret = Turret<LaserTurretEnemy>();
  turret->DelayCommands = 1;
  Wake(bridge);
  const engine::Quaternion heading = turret->Laser->TurretRoot->rotation();
  RunFor(5);
  EXPECT_TRUE(turret->commands.empty());
  EXPECT_EQ(turret->moveCommandsRequested, 0);
  EXPECT_EQ(turret->Laser->TurretRoot->rotation(), heading) << "it turned before the mission";
  Play();
  RunFor(0.9);
  EXPECT_EQ(turret->Laser->TurretRoot->rotation(), heading) << "the delay was not waited";
  RunFor(0.2);
  EXPECT_NE(turret->Laser->TurretRoot->rotation(), heading) << "the first move is taken at once";
  EXPECT_EQ(turret->moveCommandsRequested, 0);
  EXPECT_EQ(turret->sweepCommandsRequested, 0) << "a sweep is requested only after a pause";
}

struct TurnBoundsCase {
  int maxTurnsOnOneSide;
  const char* name;
};
std::ostream& operator<<(std::ostream& os, const TurnBoundsCase& c) {
  return os << c.name;
}

class LaserEnemyTurnBoundsTest : public LaserEnemyCommandsTest,
                                 public ::testing::WithParamInterface<TurnBoundsCase> {};

// Left turns count up and right turns down; at the upper bound the next turn is forced right and
// at -3 forced left, whatever the upper bound.
TEST_P(LaserEnemyTurnBoundsTest, TurnsStayWithinTheirBoundsAndAreForcedBackAtThem) {
  RecordingCommands* q = Queue(1, 1);
  q->MaxTurnsOnOneSide = GetParam().maxTurnsOnOneSide;
  engine::Random::InitState(7);
  bool reachedTop = false, reachedBottom = false;
  for (int i = 0; i < 2000; ++i) {
    const int before = q->orientations;
    const float angle = q->nextTurnAngle();
    ASSERT_GE(std::abs(angle), 60) << i;
    ASSERT_LE(std::abs(angle), 180) << i;
    // A left turn (negative) counts up, a right one down.
    ASSERT_EQ(q->orientations - before, angle < 0 ? 1 : -1) << i;
    if (before == q->MaxTurnsOnOneSide) ASSERT_GT(angle, 0) << "forced right at " << before;
    if (before == -3) ASSERT_LT(angle, 0) << "forced left at -3";
    ASSERT_GE(q->orientations, -3);
    ASSERT_LE(q->orientations, q->MaxTurnsOnOneSide);
    reachedTop = reachedTop || q->orientations == q->MaxTurnsOnOneSide;
    reachedBottom = reachedBottom || q->orientations == -3;
  }
  EXPECT_TRUE(reachedTop);
  EXPECT_TRUE(reachedBottom);
}

INSTANTIATE_TEST_SUITE_P(Bounds, LaserEnemyTurnBoundsTest,
                         ::testing::Values(TurnBoundsCase{3, "UpperBound3"},
                                           TurnBoundsCase{5, "UpperBound5"}),
                         [](const ::testing::TestParamInfo<TurnBoundsCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
