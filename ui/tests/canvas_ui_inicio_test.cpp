// The start screen: its mission texts and the objectives met before, the start button's
// combat-level gate, and the hand-over: the intro's end shows it and pauses, the start closes it.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_inicio.h"

namespace {

class CanvasUIInicioTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    config = std::make_shared<MissionConfigData>();
    config->missionstring = "m1";
    config->capitulo_id = 1;
    config->mission_id = 2;
    config->mission_title = "a title";
    config->RecommendedCL = 0;
    config->CombatLevelPro = 0;
    for (int i = 0; i < 3; ++i) config->objetives.push_back(std::make_unique<MissionObjetive>());
    MLoadMission::missionconfigData = config;
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    Step();
    player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    controller->myplayercontrol = player;
    player->myscenecontroller = controller;
    screen = engine::GameObject::Create("CanvasUIInicio")->AddComponent<CanvasUIInicio>();
    controller->uiinicial = screen;
  }
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    MissionTempData::isModeHard = false;
    EngineTest::TearDown();
  }

  std::shared_ptr<MissionConfigData> config;
  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
  CanvasUIInicio* screen = nullptr;
};

TEST_F(CanvasUIInicioTest, TextsAndTheObjectivesMetBeforePerMode) {
  SavedData::SaveInt("m1_obj_0", 1);
  SavedData::SaveInt("m1_obj_2", 1);
  SavedData::SaveInt("m1_obj_pro_1", 1);
  controller->UpdateCanvasMission();
  EXPECT_EQ(screen->title, "1-2 a title");
  EXPECT_EQ(MissionTempData::PreviousObjetivesCompleted, 2);
  EXPECT_EQ(MissionTempData::PreviousObjetivesCompleted_Hard, 1);
  EXPECT_EQ(screen->objetivesDone, 2);
  MissionTempData::isModeHard = true;
  screen->updateTextMission(*config);
  EXPECT_EQ(screen->objetivesDone, 1);
}

TEST_F(CanvasUIInicioTest, TheStartButtonRefusesAWideCombatLevelGap) {
  config->RecommendedCL = 100000;
  screen->PressStart();
  EXPECT_FALSE(controller->isplayingmision);
  config->RecommendedCL = 0;
  screen->PressStart();
  EXPECT_TRUE(controller->isplayingmision);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_MISSIONS", 0), 1);
}

TEST_F(CanvasUIInicioTest, TheIntroEndShowsItAndPausesAndTheStartClosesIt) {
  player->StartRoutine(&PlayerControl::PreStartMission);
  EXPECT_TRUE(controller->isPaused);
  EXPECT_TRUE(screen->isActivo);
  EXPECT_EQ(screen->TargetAlpha, 1);
  RunFor(1);
  EXPECT_EQ(screen->alpha, 1);
  controller->Start_Mission();
  EXPECT_FALSE(controller->isPaused);
  engine::Ref<CanvasUIInicio> ref(screen);
  RunFor(2);
  EXPECT_FALSE(ref);
}

}  // namespace
