// The first mission played through with acting soldiers: the alarm relayed from the first
// soldier makes the civilian of the wave flee, and the alarmed soldier's bursts wear the
// player's health down.

#include <gtest/gtest.h>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "missions/runtime/scene_controller.h"

namespace {

class MissionPlayTest : public coverline::testing::ChapterMissionTest {
 protected:
  void SetUp() override {
    ChapterMissionTest::SetUp();
    player_ = StartMission();
    ASSERT_NE(player_, nullptr);
    controller_ = SceneController::_instance;
  }
  // The first soldier of the wave has seen the player: the scene is detected and the alarm is
  // relayed from where it stands.
  void RaiseTheAlarm() {
    ASSERT_FALSE(controller_->map_enemies_OleadaActual.empty());
    EnemyController* first = controller_->map_enemies_OleadaActual.front().get();
    ASSERT_NE(first, nullptr);
    controller_->PlayerDetected();
    controller_->AvisarOtherEnemiesPlayerDetected(first->transform()->position());
  }
  PlayerControl* player_ = nullptr;
  SceneController* controller_ = nullptr;
};

TEST_F(MissionPlayTest, OnTheAlarmTheCivilianFlees) {
  ASSERT_EQ(controller_->map_civilians.size(), 1u);
  civilianController* civilian = controller_->map_civilians.front().get();
  RunFor(2);
  EXPECT_FALSE(civilian->isHuyendo);
  RaiseTheAlarm();
  for (int i = 0; i < 60 * 5 && !civilian->isHuyendo; ++i) Step();
  EXPECT_TRUE(civilian->isHuyendo);
}

TEST_F(MissionPlayTest, AlarmedSoldiersFireWearsThePlayersHealthDown) {
  const float full = player_->actual_life;
  RunFor(2);
  RaiseTheAlarm();
  RunFor(45);
  EXPECT_LT(player_->actual_life, full);
  EXPECT_EQ(player_->lastOrigenDamage, PlayerControl::origenDamage::enemigo);
  EXPECT_FALSE(player_->isDead) << "a player in cover outlives three quarters of a minute of it";
}

}  // namespace
