// Going on from a result: the forced main menu after a first clear, the mission map, a next
// mission that cannot be read, and a replay that reads the mission document again.

#include <string>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Screen = Centinelas::SCREENS;

// Each test loads the first mission through the scene manager, makes one controller call that
// leaves it, and reads the outcome from static state: the current screen, the loaded configuration
// and the active scene. On the ways to the menu and the map the screen is checked right after the
// call, but the scene only after a Step.
class MissionNextTest : public coverline::testing::EngineTest {
 protected:
  SceneController* LoadFirstMission() {
    // Set before the load, because the chapter scene builds the mission named here.
    Centinelas::mission_load = "mission_1";
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    RunFor(0.5);
    EXPECT_EQ(CanvasUIUpper::instance(), nullptr) << "a mission scene holds no upper bar";
    // Looked up anew after each load; a pointer from an earlier call belongs to a scene that has
    // been replaced.
    return SceneController::_instance;
  }
};

TEST_F(MissionNextTest, AFirstClearForcesTheMainMenuOnce) {
  SceneController* c = LoadFirstMission();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(MLoadMission::missionconfigData->forceMainFirstTime);
  // Marks the first objective as met. Without this value the same call goes on to mission_2, as a
  // later test shows.
  SavedData::SaveInt("mission_1_obj_0", 1);
  c->LoadNextMission();
  EXPECT_TRUE(SavedData::LoadBool("mission_1_forceMainFirstTime", false));
  EXPECT_EQ(Centinelas::CurrentScreen(), Screen::menu);
  Step();
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "main");
  EXPECT_NE(CanvasUIUpper::instance(), nullptr) << "the main menu holds the bar";
}

TEST_F(MissionNextTest, TheMapAndAnUnreadableNextMissionGoBackToTheMap) {
  SceneController* c = LoadFirstMission();
  ASSERT_NE(c, nullptr);
  auto& config = *MLoadMission::missionconfigData;
  // "menu" names no mission here: it sends the player back to the map.
  config.next_mission = "menu";
  c->LoadNextMission();
  EXPECT_EQ(Centinelas::CurrentScreen(), Screen::battleMap);
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "missions");

  c = LoadFirstMission();
  ASSERT_NE(c, nullptr);
  // The first half left the screen on battleMap, so it is moved away; otherwise the check below
  // could pass without any navigation.
  Centinelas::Navigate(Screen::battleCampaign);
  MLoadMission::missionconfigData->next_mission = "no_such_mission";
  c->LoadNextMission();
  EXPECT_TRUE(LogContains("the next mission 'no_such_mission' could not be read"));
  EXPECT_EQ(Centinelas::CurrentScreen(), Screen::battleMap);
  // A pending call would mean that the failed read had still scheduled the follow-up step.
  EXPECT_FALSE(c->IsInvoking("LoadNextMission2"));
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "missions");
}

TEST_F(MissionNextTest, TheNextMissionIsReadAndItsSceneLoaded) {
  SceneController* c = LoadFirstMission();
  ASSERT_NE(c, nullptr);
  c->LoadNextMission();
  EXPECT_EQ(MLoadMission::missionconfigData->missionstring, "mission_2");
  // The configuration and the mission name have changed by the time the call returns; the screen
  // is checked after a short run.
  EXPECT_EQ(Centinelas::mission_load, "mission_2");
  EXPECT_TRUE(c->previousMissionCamera_bool);
  RunFor(0.3);
  EXPECT_EQ(Centinelas::CurrentScreen(), Screen::battleCampaign);
  // The next mission's scene loads and builds it.
  RunFor(3);
  ASSERT_NE(SceneController::_instance, nullptr);
  EXPECT_NE(SceneController::_instance, c);
  EXPECT_EQ(SceneController::_instance->mission_name, "mission_2");
}

TEST_F(MissionNextTest, AReplayReadsTheDocumentAgainWithEveryObjectiveOpen) {
  SceneController* c = LoadFirstMission();
  ASSERT_NE(c, nullptr);
  const MissionConfigData* played = MLoadMission::missionconfigData.get();
  ASSERT_FALSE(c->objetives.empty());
  // Gives the replay something to clear: a reused objective would still be failed at the last
  // check.
  c->objetives[0]->setFailed(true);
  c->ReloadMission();
  RunFor(0.5);
  SceneController* replay = SceneController::_instance;
  ASSERT_NE(replay, nullptr);
  EXPECT_NE(replay, c);
  EXPECT_NE(MLoadMission::missionconfigData.get(), played);
  ASSERT_FALSE(replay->objetives.empty());
  EXPECT_FALSE(replay->objetives[0]->Failed() || replay->objetives[0]->Accomplished());
}

}  // namespace
