// The first campaign mission scene of the content: it loads, builds mission_1 and runs; mission_3
// builds its convoy vehicle and rides the scene's player vehicle; a secondary mission is found
// under the chapter folder of the scene.

#include <gtest/gtest.h>

#include "app/screen_fade_in_out.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/vehicle_player_path_system.h"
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

// The mission id goes into the static before the scene load because the scene's controller reads
// it when it builds. RunFor(1.0) then covers the frames in which the controller starts, the title
// panel opens and the loading screen fades; a single Step would be too short for the alpha check
// further down.
TEST_F(ChapterSceneTest, TheFirstMissionBuildsAndRunsInItsScene) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(1.0);
  SceneController* c = SceneController::_instance;
  // Fatal on purpose: the controller is dereferenced by the checks that follow, so a scene without
  // one has to end the test here.
  ASSERT_NE(c, nullptr);
  ASSERT_NE(MLoadMission::missionconfigData, nullptr);
  EXPECT_EQ(c->mission_name, "mission_1");
  EXPECT_NE(TIMESCALING::_instance, nullptr);
  EXPECT_NE(c->Hud.get(), nullptr);
  EXPECT_EQ(c->map_enemies.size(), 3u);
  EXPECT_EQ(c->total_enemigos_mision, 3);
  ASSERT_EQ(c->map_civilians.size(), 1u);
  EXPECT_EQ(c->map_civilians[0]->name(), "civilian1_0_0");
  EXPECT_EQ(c->map_coberturas.size(), 2u);
  ASSERT_NE(c->myplayercontrol.get(), nullptr);
  // The weapon flag and the start cover come from the mission document, so these two checks show
  // that its player settings reached the player and not just that a player exists.
  EXPECT_TRUE(c->myplayercontrol->hasfrancotirador);
  EXPECT_EQ(c->myplayercontrol->myspawnplayer->name(), "cover_start");
  EXPECT_NE(MissionTempData::Difficulty, nullptr);
  EXPECT_TRUE(c->Hud->PanelTitle_obj->activeSelf());
  // The loading screen has faded out.
  ASSERT_NE(c->myscreenfade.get(), nullptr);
  // Compared exactly with 0, so a fade that is still under way after the one second fails here.
  EXPECT_EQ(c->myscreenfade->GetComponent<engine::CanvasGroup>()->alpha, 0);
  EXPECT_EQ(c->mytimescaling.get(), TIMESCALING::_instance);
  // An error logged at any point of the load, the build or the run fails the test, which catches
  // content problems that the counts above would not show.
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

// The vehicle path system belongs to the scene, so it is listed even in a mission that does not
// ride it. The build switches its object off instead of removing it, and the list still has one
// entry. One Step is enough, as nothing timed is checked.
TEST_F(ChapterSceneTest, TheFirstMissionSendsThePlayerVehicleAway) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->_vehiclePlayerPathSystems.size(), 1u);
  EXPECT_FALSE(c->_vehiclePlayerPathSystems[0]->gameObject()->activeSelf());
  EXPECT_TRUE(c->jeeps.empty());
}

// Same scene as in the tests above, with the opposite outcome for the player vehicle: what is
// active and where the player starts depend on the mission document, not on the scene.
TEST_F(ChapterSceneTest, TheThirdMissionBuildsItsConvoyAndRidesThePlayerVehicle) {
  Centinelas::mission_load = "mission_3";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->myplayercontrol.get(), nullptr);
  EXPECT_EQ(c->myplayercontrol->myspawnplayer->name(), "cover_hill");
  // The convoy's driver, soldier 5, brings the vehicle.
  ASSERT_EQ(c->jeeps.size(), 1u);
  // Reading element 0 relies on the size assertion just before it; the other list reads in this
  // test are guarded in the same way.
  JeepControllerAni* jeep = c->jeeps[0].get();
  EXPECT_EQ(jeep->name(), "vehicle_5");
  EXPECT_EQ(jeep->jeepPath, "convoy_a");
  EXPECT_FLOAT_EQ(jeep->TimeCarPath, 20);
  EXPECT_TRUE(jeep->isWayLoop);
  // The path name taken from the jeep is also collected in the controller's own list, once for the
  // single jeep.
  EXPECT_EQ(c->jeep_paths, std::vector<std::string>{"convoy_a"});
  ASSERT_EQ(c->_vehiclePlayerPathSystems.size(), 1u);
  VehiclePlayerPathSystem* ride = c->_vehiclePlayerPathSystems[0].get();
  EXPECT_TRUE(ride->gameObject()->activeSelf());
  EXPECT_TRUE(ride->isActivo);
  EXPECT_EQ(ride->pointsPathIdActivo, 1);
  EXPECT_FLOAT_EQ(ride->counterTotal, 35.5f);
  // The ride starts at the mission's clock and has run the build's frame.
  EXPECT_FLOAT_EQ(ride->OffsetPathInitial, 0.5f);
  // The clock does not start at zero. It begins at the offset of 0.5 and the one Step adds one
  // frame, so at 60 frames a second it would read about 0.5167. The tolerance takes up float
  // rounding.
  EXPECT_NEAR(ride->countertime, 0.5f + frameTime(), 1e-4);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

// Without a campaign document the campaign path is passed over quietly.
TEST_F(ChapterSceneTest, ASecondaryMissionIsReadFromTheChapterFolderOfTheScene) {
  // The id alone does not say where the document lies. The chapter folder is derived from the
  // loaded scene, so chapter1 leads to Chapter1 in the path expected below, and another scene
  // would lead to another folder.
  Centinelas::mission_load = "runtime_secondary";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  ASSERT_NE(MLoadMission::missionconfigData, nullptr);
  EXPECT_EQ(MLoadMission::missionconfigData->missionstring, "runtime_secondary");
  EXPECT_EQ(MLoadMission::missionconfigData->mission_file_path,
            "missions/Secondaries/Chapter1/runtime_secondary");
  // The controller keeps the bare id as its mission name, without the folder that was put in front
  // of it to find the document.
  EXPECT_EQ(SceneController::_instance->mission_name, "runtime_secondary");
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

}  // namespace
