// Chapter 1's turret station, played through the engine's frames in mission_3: the hill's side
// move opens a moment after the start, the player runs to the rock and mans the turret there,
// holds fire until the gun overheats and cools, and runs back with its own weapon.

#include <string>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/torreta_controller.h"
#include "combat/player/turrets/player_turrent_smart_object.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

class TurretContentTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Chosen before the scene is loaded, so the chapter starts with this mission already selected.
    Centinelas::mission_load = "mission_3";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    RunFor(1.0);
    mission = SceneController::_instance;
    ASSERT_NE(mission, nullptr);
    player = mission->myplayercontrol.get();
    ASSERT_NE(player, nullptr);
    // The frame limits here and below keep a stuck intro or run from hanging the test; the first
    // wait also ends once the mission canvas is up.
    for (int i = 0; player->isPlayingIntro && !mission->isShowCanvas && i < 600; ++i) Step();
    mission->Start_Mission();
    for (int i = 0; (player->isMovingBetweenSpawns || player->isPlayingIntro) && i < 1200; ++i)
      Step();
    ASSERT_FALSE(player->isMovingBetweenSpawns);
    station =
        engine::GameObject::Find("hill_turret_station")->GetComponent<PlayerTurrentSmartObject>();
    ASSERT_NE(station, nullptr);
  }
  void TearDown() override {
    // The mission name is static and would otherwise carry over into the next test.
    Centinelas::mission_load.clear();
    EngineTest::TearDown();
  }
  // Runs frames until the player has settled in the named cover.
  bool RunTo(const std::string& cover) {
    // At most 600 frames, ten seconds at 60 frames a second. The cover's name is checked along
    // with the movement flags because a player still standing in the old cover also counts as
    // settled.
    for (int i = 0; i < 60 * 10; ++i) {
      Step();
      const SpawnPlayerValues* sp = player->myspawnplayer.get();
      if (!player->isMovingBetweenSpawns && !player->isRotatingToSpawn && sp &&
          sp->gameObject()->name() == cover)
        return true;
    }
    return false;
  }

  SceneController* mission = nullptr;
  PlayerControl* player = nullptr;
  PlayerTurrentSmartObject* station = nullptr;
};

TEST_F(TurretContentTest, ThePlayerMansTheHillTurretOverheatsItAndRunsBackWithItsWeapon) {
  ASSERT_EQ(player->myspawnplayer->gameObject()->name(), "cover_hill");
  // Kept as a pointer so the end of the test can prove that the very same weapon came back, not an
  // equal one.
  PlayerWeapon* own = player->CurrentWeapon;
  TorretaController* turret = station->turret.get();
  ASSERT_NE(turret, nullptr);
  EXPECT_FALSE(turret->isActivo);
  EXPECT_FALSE(turret->CanvasTorreta->activeSelf());
  RunFor(1.2);
  ASSERT_TRUE(player->CanMovingToRightSpawn());
  player->nextSpawnRight();
  ASSERT_TRUE(RunTo("cover_hill_rock"));
  EXPECT_EQ(player->WeaponControl(), station);
  EXPECT_EQ(player->CurrentWeapon, &turret->Weapon);
  EXPECT_TRUE(turret->isActivo);
  EXPECT_TRUE(turret->CanvasTorreta->activeSelf());

  player->WeaponControl()->SendShootCommand();
  bool fired = false;
  // At 60 frames a second this allows 8 s, enough for about a second of spin-up and the default 5
  // s of heat.
  for (int i = 0; i < 60 * 8 && !station->overheat; ++i) {
    Step();
    // Latched inside the loop: the step that sets overheat also clears firing, so reading it
    // afterwards would give false.
    fired = fired || station->firing;
  }
  EXPECT_TRUE(fired);
  ASSERT_TRUE(station->overheat);
  EXPECT_GT(turret->counterbalas, 10);
  // Fire is released before the wait, so no new shot can add heat once the gun is free again.
  player->WeaponControl()->SendStopShootCommand();
  // The extra 0.2 s covers timers that end on whole frames.
  RunFor(station->OverheatWait + station->CooldownTime + 0.2);
  EXPECT_FALSE(station->overheat);
  // An exact comparison holds because Cooldown assigns zero instead of counting down to it.
  EXPECT_EQ(station->time_firing, 0);

  ASSERT_TRUE(player->CanMovingToLeftSpawn());
  player->nextSpawnLeft();
  ASSERT_TRUE(RunTo("cover_hill"));
  EXPECT_EQ(player->WeaponControl(), player);
  EXPECT_EQ(player->CurrentWeapon, own);
  EXPECT_FALSE(turret->isActivo);
  EXPECT_FALSE(turret->CanvasTorreta->activeSelf());
}

}  // namespace
