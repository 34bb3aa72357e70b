// The first campaign mission scene of the content: it loads, builds mission_1 and runs; a
// secondary mission is found under the chapter folder of the scene.

#include <gtest/gtest.h>

#include "app/screen_fade_in_out.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

namespace {

using ChapterSceneTest = coverline::testing::EngineTest;

TEST_F(ChapterSceneTest, TheFirstMissionBuildsAndRunsInItsScene) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(1.0);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_NE(MLoadMission::missionconfigData, nullptr);
  EXPECT_EQ(c->mission_name, "mission_1");
  EXPECT_NE(TIMESCALING::_instance, nullptr);
  EXPECT_NE(c->Hud.get(), nullptr);
  EXPECT_EQ(c->map_enemies.size(), 3u);
  EXPECT_EQ(c->total_enemigos_mision, 3);
  ASSERT_EQ(c->map_civilians.size(), 1u);
  EXPECT_EQ(c->map_civilians[0]->name(), "civilian1_1_0");
  EXPECT_EQ(c->map_coberturas.size(), 2u);
  ASSERT_NE(c->myplayercontrol.get(), nullptr);
  EXPECT_TRUE(c->myplayercontrol->hasfrancotirador);
  EXPECT_EQ(c->myplayercontrol->myspawnplayer->name(), "cover_start");
  EXPECT_NE(MissionTempData::Difficulty, nullptr);
  EXPECT_TRUE(c->Hud->PanelTitle_obj->activeSelf());
  // The loading screen has faded out.
  ASSERT_NE(c->myscreenfade.get(), nullptr);
  EXPECT_EQ(c->myscreenfade->GetComponent<engine::CanvasGroup>()->alpha, 0);
  EXPECT_EQ(c->mytimescaling.get(), TIMESCALING::_instance);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

TEST_F(ChapterSceneTest, ASecondaryMissionIsReadFromTheChapterFolderOfTheScene) {
  Centinelas::mission_load = "runtime_secondary";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  ASSERT_NE(MLoadMission::missionconfigData, nullptr);
  EXPECT_EQ(MLoadMission::missionconfigData->missionstring, "runtime_secondary");
  EXPECT_EQ(MLoadMission::missionconfigData->mission_file_path,
            "missions/Secondaries/Chapter1/runtime_secondary");
  EXPECT_EQ(SceneController::_instance->mission_name, "runtime_secondary");
}

}  // namespace
