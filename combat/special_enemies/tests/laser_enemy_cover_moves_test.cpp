// The down and vertical-sweep turrets let the player dodge a sweep by changing cover: shortly
// into each sweep the moves to the cover's side neighbours open, and they close when the sweep
// ends. A turret that dies mid-sweep closes the moves its own window opened, and only those. A
// vertical sweep without an alarm speed does not start.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "combat/special_enemies/lasers/laser_turret_enemy_down.h"
#include "combat/special_enemies/lasers/laser_turret_enemy_sweep.h"
#include "combat/special_enemies/tests/laser_enemy_test_support.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"

namespace {

using coverline::testing::LaserEnemyTest;

enum class Kind { Down, Sweep };

class LaserEnemyCoverMovesTest : public LaserEnemyTest {
 protected:
  LaserTurretEnemy* Make(Kind kind) {
    LaserTurretEnemy* t = kind == Kind::Down
                              ? static_cast<LaserTurretEnemy*>(Turret<LaserTurretEnemyDown>())
                              : static_cast<LaserTurretEnemy*>(Turret<LaserTurretSweep>());
    bridge->frequencyShootMin = bridge->frequencyShootMax = 1;
    bridge->frequencyShootDurationMin = bridge->frequencyShootDurationMax = 3;
    bridge->speed_interpoints = 120;
    bridge->speed_onalarm = 40;  // the vertical sweep lasts 3 s
    return t;
  }
  // Runs until the turret takes a sweep command (its pending sweeps drop); false after 30 s.
  bool UntilASweepIsTaken(const LaserTurretEnemy& t) {
    int pending = t.sweepCommandsRequested;
    for (int i = 0; i < 60 * 30; ++i) {
      Step();
      if (t.sweepCommandsRequested < pending) return true;
      pending = t.sweepCommandsRequested;
    }
    return false;
  }
  static float Now() { return engine::Time::time(); }
};

struct WindowCase {
  const char* name;
  Kind kind;
  bool right, left;  // the cover's side neighbours
  float opensAfter;  // seconds after the sweep command is taken
};
std::ostream& operator<<(std::ostream& os, const WindowCase& c) {
  return os << c.name;
}

class LaserEnemyWindowTest : public LaserEnemyCoverMovesTest,
                             public ::testing::WithParamInterface<WindowCase> {};

// A side without a neighbour is never touched: the level's own permission there stays open.
TEST_P(LaserEnemyWindowTest, TheSideMovesOpenIntoTheSweepAndCloseAtItsEnd) {
  const WindowCase& c = GetParam();
  LaserTurretEnemy* t = Make(c.kind);
  HoldCover(c.right, c.left);
  if (!c.right) player->CanMovingToRightSpawn(true);
  if (!c.left) player->CanMovingToLeftSpawn(true);
  Wake(bridge);
  Play();
  ASSERT_TRUE(UntilASweepIsTaken(*t));
  const float taken = Now();
  float opened = -1, closed = -1, beamOn = -1, beamOff = -1;
  engine::GameObject* beam = t->Laser->LaserBeam.get();
  // Every side with a neighbour open; none of them open.
  const auto open = [&] {
    return (c.right || c.left) && (!c.right || player->CanMovingToRightSpawn()) &&
           (!c.left || player->CanMovingToLeftSpawn());
  };
  const auto shut = [&] {
    return !(c.right && player->CanMovingToRightSpawn()) &&
           !(c.left && player->CanMovingToLeftSpawn());
  };
  for (int i = 0; i < 60 * 15 && closed < 0; ++i) {
    Step();
    if (beamOn < 0 && beam->activeSelf()) beamOn = Now();
    if (beamOn >= 0 && beamOff < 0 && !beam->activeSelf()) beamOff = Now();
    if (opened < 0 && open()) {
      opened = Now();
      EXPECT_FALSE(player->showChangeCoverMessage) << "the hint is cleared at once";
    }
    if (opened >= 0 && shut()) closed = Now();
    if (!c.right) ASSERT_TRUE(player->CanMovingToRightSpawn()) << "the right side was touched";
    if (!c.left) ASSERT_TRUE(player->CanMovingToLeftSpawn()) << "the left side was touched";
    if (!c.right && !c.left && beamOff >= 0) break;
  }
  if (!c.right && !c.left) return;
  ASSERT_GE(opened, 0) << "the moves never opened";
  EXPECT_NEAR(opened - taken, c.opensAfter, 0.05f);
  ASSERT_GE(closed, 0) << "the moves never closed";
  ASSERT_GE(beamOff, 0);
  EXPECT_GE(closed, beamOff) << "closed before the sweep ended";
  EXPECT_LT(closed - beamOff, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, LaserEnemyWindowTest,
    ::testing::Values(WindowCase{"DownBothSides", Kind::Down, true, true, 2},
                      WindowCase{"DownRightOnly", Kind::Down, true, false, 2},
                      WindowCase{"DownNoNeighbour", Kind::Down, false, false, 2},
                      WindowCase{"SweepBothSides", Kind::Sweep, true, true, 0.5f},
                      WindowCase{"SweepLeftOnly", Kind::Sweep, false, true, 0.5f}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

struct DeathCase {
  const char* name;
  Kind kind;
  bool byHit;       // the killing hit; else the bridge is killed by script
  float killAfter;  // seconds after the sweep command is taken
};
std::ostream& operator<<(std::ostream& os, const DeathCase& c) {
  return os << c.name;
}

class LaserEnemyDeathMidSweepTest : public LaserEnemyCoverMovesTest,
                                    public ::testing::WithParamInterface<DeathCase> {};

// The cover has a right neighbour only; the level had opened the left move on its own.
TEST_P(LaserEnemyDeathMidSweepTest, ATurretDyingMidSweepLeavesOnlyTheLevelsMovesOpen) {
  const DeathCase& c = GetParam();
  LaserTurretEnemy* t = Make(c.kind);
  HoldCover(true, false);
  player->CanMovingToLeftSpawn(true);
  Wake(bridge);
  Play();
  ASSERT_TRUE(UntilASweepIsTaken(*t));
  RunFor(c.killAfter);
  if (c.byHit)
    bridge->ApplyDamage(t->Laser->transform(), 1000, engine::Vector3(0, 0, 1), anchor->position());
  else
    bridge->Kill();
  ASSERT_TRUE(bridge->isDead);
  RunFor(10);
  EXPECT_FALSE(player->CanMovingToRightSpawn()) << "the turret's own window stayed open";
  EXPECT_TRUE(player->CanMovingToLeftSpawn()) << "the level's move was closed";
  EXPECT_FALSE(t->openedRightMove());
  EXPECT_EQ(t->runningRoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, LaserEnemyDeathMidSweepTest,
    ::testing::Values(DeathCase{"DownHitAfterTheWindowOpened", Kind::Down, true, 2.5f},
                      DeathCase{"DownKilledBeforeTheWindowOpened", Kind::Down, false, 1},
                      DeathCase{"SweepHitAfterTheWindowOpened", Kind::Sweep, true, 1},
                      DeathCase{"SweepKilledAfterTheWindowOpened", Kind::Sweep, false, 1},
                      DeathCase{"SweepKilledBeforeTheWindowOpened", Kind::Sweep, false, 0.2f}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

TEST_F(LaserEnemyCoverMovesTest, AVerticalSweepWithoutAlarmSpeedDoesNotStartAndSaysWhy) {
  LaserTurretEnemy* t = Make(Kind::Sweep);
  bridge->speed_onalarm = 0;
  HoldCover(true, true);
  Wake(bridge);
  Play();
  const engine::Quaternion heading = t->Laser->TurretRoot->rotation();
  bool beam = false;
  for (int i = 0; i < 60 * 20; ++i) {
    Step();
    beam = beam || t->Laser->LaserBeam->activeSelf();
    ASSERT_FALSE(player->CanMovingToRightSpawn() || player->CanMovingToLeftSpawn());
    ASSERT_LE(t->sweepCommandsRequested, t->MaxSweepCommandsRequests);
  }
  EXPECT_FALSE(beam);
  int errors = 0;
  for (const std::string& line : LogLines(engine::LogLevel::Error))
    if (line.find("speed_onalarm") != std::string::npos) {
      ++errors;
      EXPECT_NE(line.find("CustomEnemy1_0_0"), std::string::npos) << line;
    }
  EXPECT_EQ(errors, 1);
  EXPECT_NE(t->Laser->TurretRoot->rotation(), heading) << "its moves stopped too";
}

}  // namespace
