// The first campaign mission played through its screens: the intro flight of the start cover
// point ends on the start screen, a touch on its button starts the mission, holding the fire
// button shoots, and the end of the mission opens the result screen, whose button tries again.

#include <fstream>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_final.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/in_game_hud.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using MissionRoadTest = coverline::testing::EngineTest;

// Screen pixels (1334 x 750) of the result screen's button and of the fire button.
constexpr float kStartX = 667, kStartY = 175;
constexpr float kFireX = 1194, kFireY = 140;

TEST_F(MissionRoadTest, TheStartScreenStartsTheMissionTheFireButtonShootsAndTheResultScreenCloses) {
  // A player past the in-mission tutorial, whose grip screen would cover the buttons.
  SavedData::SaveInt("tutorialActivated", 999);
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(1.0);
  SceneController* scene = SceneController::_instance;
  ASSERT_NE(scene, nullptr);
  PlayerControl* p = scene->myplayercontrol.get();
  ASSERT_NE(p, nullptr);
  // The intro flight from the start cover point to the next one.
  p->myspawnplayer->DoInitialTransitionPlayerToCamera = false;
  p->isPlayingIntro = true;
  p->nextSpawnFront();
  for (int i = 0; i < 60 * 10 && !scene->uiinicial; ++i) Step();
  ASSERT_NE(scene->uiinicial.get(), nullptr) << "the intro ended on no start screen";
  RunFor(0.5);
  EXPECT_TRUE(scene->isPaused);
  EXPECT_FALSE(scene->isplayingmision);
  EXPECT_FALSE(scene->uiinicial->title_text->text.empty());

  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIInicio(Clone)/Screen/Panel/Start"));
  Step(2);
  EXPECT_TRUE(scene->isplayingmision);
  EXPECT_FALSE(scene->isPaused);
  RunFor(1.0);

  const int before = MissionTempData::num_disparos;
  const std::string rounds = scene->Hud->txt_bulletsRemain->text;
  TouchBegin(1, kFireX, kFireY);
  RunFor(2.0);
  TouchEnd(1);
  RunFor(1.0);
  EXPECT_GT(MissionTempData::num_disparos, before);
  EXPECT_NE(scene->Hud->txt_bulletsRemain->text, rounds);  // the shots took rounds from the clip

  // The end of the mission opens the result screen, which saves the progress; the mission was
  // not won, and its button tries again.
  scene->FinalMission_step2();
  CanvasUIFinal* result = scene->uifinal.get();
  ASSERT_NE(result, nullptr) << "the end of the mission found no result screen";
  EXPECT_TRUE(result->partidaGuardada);
  RunFor(1.0);
  ASSERT_FALSE(result->iscompleted);
  TouchBegin(0, kStartX, kStartY);
  Step(2);
  TouchEnd(0);
  Step(2);
  EXPECT_TRUE(result->has_pressed_tryagain);
}

// The second mission's briefing after the intro, for a profile whose team was upgraded twice
// (combat level 470 against the mission's 400), its Start clicked by path: through a bar made
// from its template the mission's energy is spent; a mission scene without a bar spends none.
TEST_F(MissionRoadTest, TheBriefingsStartSpendsTheEnergyOnlyThroughABarThatIsThere) {
  {
    std::ofstream cards(dataDir() / LoadCartas::kFileName);
    cards << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cartas>\n";
    for (int id : {1, 2, 3, 4, 5, 6, 101, 102, 103, 104, 201, 202, 203, 204})
      cards << "  <carta id=\"" << id << "\" count=\"20\" level=\"2\"/>\n";
    cards << "</cartas>\n";
  }
  for (const bool withBar : {true, false}) {
    SCOPED_TRACE(withBar ? "with a bar" : "without a bar");
    Centinelas::mission_load = "mission_2";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    RunFor(1.0);
    SceneController* scene = SceneController::_instance;
    ASSERT_NE(scene, nullptr);
    PlayerControl* p = scene->myplayercontrol.get();
    ASSERT_NE(p, nullptr);
    p->StartRoutine(&PlayerControl::PreStartMission);  // the intro's end
    Step();
    ASSERT_NE(scene->uiinicial.get(), nullptr);
    RunFor(0.5);
    EXPECT_TRUE(scene->isPaused);
    EXPECT_EQ(scene->uiinicial->mycanvas->alpha, 1);
    if (withBar) ASSERT_NE(CanvasUIUpper::FindOrCreate(), nullptr);
    Step();
    const int energy = Centinelas::player_energy();
    ASSERT_GE(energy, 1);
    ASSERT_TRUE(engine::EventSystem::Click("CanvasUIInicio(Clone)/Screen/Panel/Start"));
    Step(2);
    EXPECT_TRUE(scene->isplayingmision);
    EXPECT_FALSE(scene->isPaused);
    EXPECT_EQ(Centinelas::player_energy(), withBar ? energy - 1 : energy);
    // The bot's own start after the player's is ignored.
    scene->Start_Mission();
    EXPECT_EQ(Centinelas::player_energy(), withBar ? energy - 1 : energy);
  }
}

}  // namespace
