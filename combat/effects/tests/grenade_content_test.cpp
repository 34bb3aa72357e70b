// Grenades and mines in chapter 1: mission_2 sends a soldier to the grenade cover and arms the
// roof's mine once the player fires there; the other missions keep the mine hidden; the ground
// the grenades land on touches nothing; the HUD holds the grenade indicators.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/grenade_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/mine_smart_object.h"
#include "tests/support/engine_fixture.h"
#include "ui/alarmsignui.h"
#include "ui/in_game_hud.h"

namespace {

// Loads chapter1 once for each mission name given as the parameter and checks what that mission
// makes of the shared scene. SetUp puts the name in Centinelas::mission_load, loads the scene,
// runs a step, then takes the scene's controller and the mine on the cover roof. The tests start
// from those two pointers and drive time with Step and RunFor. RoofMineTest borrows the same
// set-up for mission_2 alone.
class GrenadeContentTest : public coverline::testing::EngineTest,
                           public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set ahead of the load, so the scene comes up with this mission already chosen. A failed
    // ASSERT below ends SetUp and gtest then skips the test body, so the tests may use both
    // pointers unchecked.
    Centinelas::mission_load = GetParam();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    Step();
    mission = SceneController::_instance;
    ASSERT_NE(mission, nullptr);
    engine::GameObject* roof = engine::GameObject::Find("SpawnsPlayer/cover_roof");
    ASSERT_NE(roof, nullptr);
    mine = roof->GetComponent<MineSmartObject>();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->Mine);
  }
  void TearDown() override {
    // mission_load is static and outlives the scene, so a name left here would reach the next
    // test's load.
    Centinelas::mission_load.clear();
    EngineTest::TearDown();
  }
  SceneController* mission = nullptr;
  MineSmartObject* mine = nullptr;
};

TEST_P(GrenadeContentTest, TheRoofsMineAndTheGrenadeCoverServeTheSecondMissionOnly) {
  const bool second = std::string(GetParam()) == "mission_2";
  EXPECT_TRUE(mine->IsAvailable()) << "decided once the mission is played";
  mission->isplayingmision = true;
  Step();
  EXPECT_EQ(mine->IsAvailable(), second);
  EXPECT_EQ(mine->Mine->gameObject()->activeInHierarchy(), second);
  // Stays false unless some enemy of the loaded mission lists c_grenade among its preferred
  // covers; there both launch settings must be above zero.
  bool thrower = false;
  for (const EnemyData& e : MLoadMission::enemiesData)
    for (CoberturaEnemy* c : mission->FindCoversFromNames(e.Covers_Preferentes))
      if (c && c->gameObject()->name() == "c_grenade") {
        EXPECT_GT(c->FrecuencyLaunchGrenades, 0);
        EXPECT_GT(c->ProbabilityLaunchGrenades, 0);
        thrower = true;
      }
  EXPECT_EQ(thrower, second);
  ASSERT_TRUE(mission->Hud);
  EXPECT_TRUE(mission->Hud->GrenadesSign_Controller);
  const int ground = engine::Project::NameToLayer("Ground");
  ASSERT_GE(ground, 0);
  EXPECT_EQ(engine::GameObject::Find("grenade_ground")->layer(), ground);
  // Corpses, dropped weapons and the player's body come to rest on it.
  for (const char* other : {"Enemy", "Dead", "Civilian", "PlayerHit", "Default"})
    EXPECT_TRUE(engine::Project::LayersCollide(ground, engine::Project::NameToLayer(other))) << other;
}

INSTANTIATE_TEST_SUITE_P(Chapter1, GrenadeContentTest,
                         ::testing::Values("mission_1", "mission_2", "mission_3", "mission_4",
                                           "mission_5", "mission_6", "mission_7", "mission_8",
                                           "mission_9", "mission_10"),
                         [](const auto& info) { return std::string(info.param); });

// The empty subclass gives the timing test a suite of its own. A TEST_P runs for each parameter of
// its suite, so on the base it would run for all ten missions, nine of which keep the mine hidden.
class RoofMineTest : public GrenadeContentTest {};

TEST_P(RoofMineTest, TheRoofsMineRisesSixSecondsAfterThePlayersFirstShot) {
  PlayerControl* player = mission->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  GrenadeController* m = mine->Mine.get();
  RunFor(2);
  EXPECT_FALSE(m->IsActive()) << "not before the player fires";
  player->isfiring = true;
  // The two checks fall 5.8 and 6.2 s after the first shot, 0.2 s either side of the six.
  RunFor(5.8);
  EXPECT_FALSE(m->IsActive());
  RunFor(0.4);
  EXPECT_TRUE(m->IsActive());
  EXPECT_FALSE(mine->IsAvailable());
  RunFor(2);
  engine::GameObject* up = engine::GameObject::Find("mines_roof/mine_roof_up");
  ASSERT_NE(up, nullptr);
  EXPECT_LT(engine::Vector3::Distance(m->transform()->position(), up->transform()->position()),
            0.01f);
}

INSTANTIATE_TEST_SUITE_P(Chapter1, RoofMineTest, ::testing::Values("mission_2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
