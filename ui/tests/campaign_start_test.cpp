// Starting a mission from the campaign map through the scene's upper bar (the energy, the
// refill panel, the infinite-energy boost, god mode and its gold, one start per screen), and the
// scene "missions" played through the engine's frames: built, preselected, an entry and its
// briefing's start clicked by path, the mission's scene loaded; back to the main menu.

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/episodio_ui.h"
#include "ui/campaign/mission_ui.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

using coverline::testing::EngineTest;

// An energy refill panel that records its opening.
class RecordingFillPanel : public engine::Behaviour, public IUpperBarFillPanel {
 public:
  void Open(std::function<void()>) override { ++opened; }
  void Close() override {}
  bool isOpened() const override { return opened > 0; }
  int opened = 0;
};

void SetGold(int n) {
  Centinelas::quitagold(Centinelas::gold());
  Centinelas::addgold(n);
}

constexpr const char* kMap = "CanvasUIMissions/Canvas/ScrollView/Viewport/Content/";

// The scene "missions" for a profile; chapter 1's first mission won unless the profile is new.
class MissionsSceneTest : public EngineTest {
 protected:
  void TearDown() override {
    MissionTempData::isModeHard = false;
    Centinelas::MODE_DIOS = false;
    LoadCartas::forzarEmpezarSinCartas = false;
    EngineTest::TearDown();
  }
  // The profile after the first win, as the result screen leaves it: the next mission
  // unlocked and announced; with `strongTeam` the team's cards upgraded twice (combat level
  // 470), enough for the second mission's 400.
  void Load(bool firstMissionWon, bool strongTeam = false) {
    Centinelas::resetgamevalues();
    if (firstMissionWon) {
      SavedData::SaveBool("mission_1_isplayed", true);
      SavedData::SaveInt("mission_1_obj_0", 1);
      SavedData::SaveInt("mission_1_nplayed", 1);
      SavedData::SaveBool("mission_2_available", true);
      SavedData::SaveBool("mission_2_actionunlock", true);
    }
    if (strongTeam) {
      std::ofstream cards(dataDir() / LoadCartas::kFileName);
      cards << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cartas>\n";
      for (int id : {1, 2, 3, 4, 5, 6, 101, 102, 103, 104, 201, 202, 203, 204})
        cards << "  <carta id=\"" << id << "\" count=\"20\" level=\"2\"/>\n";
      cards << "</cartas>\n";
    }
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("missions"));
    map = engine::FindObjectOfType<CanvasUIMissions>();
    ASSERT_NE(map, nullptr);
    bar = CanvasUIUpper::instance();
    Step();
    bar = CanvasUIUpper::instance();
    ASSERT_NE(bar, nullptr);
    panel = bar->gameObject()->AddComponent<RecordingFillPanel>();
    bar->FillEnergyPanel = panel;
    RunFor(1.5);  // the preselection opens the new mission's chapter
  }
  MissionUI* Entry(const std::string& id) const {
    for (const auto& e : map->MissionUIs)
      if (e && e->missionstring == id) return e.get();
    return nullptr;
  }
  void Select(const std::string& id) {
    Entry(id)->SelectThis(true);
    ASSERT_TRUE(map->currentMissionData);
  }

  CanvasUIMissions* map = nullptr;
  CanvasUIUpper* bar = nullptr;
  RecordingFillPanel* panel = nullptr;
};

TEST_F(MissionsSceneTest, AStartSpendsTheEnergyThroughTheBarAndLoadsTheMissionsSceneOnce) {
  Load(true);
  Select("mission_2");
  const int energy = Centinelas::player_energy();
  map->StartMission();
  EXPECT_EQ(Centinelas::player_energy(), energy - 1);
  EXPECT_EQ(Centinelas::mission_load, "mission_2");
  EXPECT_TRUE(LoadCartas::forzarEmpezarSinCartas);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_MISSIONS", 0), 1);
  ASSERT_NE(MissionTempData::Difficulty, nullptr);  // chapter 1's
  // A second start on the same screen spends nothing and loads nothing more.
  map->StartMission();
  EXPECT_EQ(Centinelas::player_energy(), energy - 1);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_MISSIONS", 0), 1);
  RunFor(0.3);
  EXPECT_EQ(CountLog("Loading scene: chapter1"), 1u);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleCampaign);
}

TEST_F(MissionsSceneTest, BackWhileTheStartWaitsStillLoadsTheMissionStarted) {
  Load(true);
  Select("mission_2");
  map->StartMission();
  // Back closes the briefing beside the map and deselects the mission.
  bar->Press_backButton();
  EXPECT_FALSE(map->currentMissionData);
  RunFor(0.3);
  EXPECT_EQ(CountLog("Loading scene: chapter1"), 1u);
  EXPECT_EQ(Centinelas::mission_load, "mission_2");
}

TEST_F(MissionsSceneTest, ShortOfEnergyTheRefillPanelOpensAndNothingIsSpent) {
  Load(true, true);
  Select("mission_2");
  Centinelas::setplayer_energy(0);
  map->StartMission();
  EXPECT_EQ(panel->opened, 1);
  EXPECT_TRUE(LogContains("no tienes sufiente energia!", engine::LogLevel::Error));
  EXPECT_FALSE(map->isloading);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_MISSIONS", 0), 0);
  // The briefing's start opens the panel without asking the map.
  CanvasUIInicio* briefing = map->uiinicial.get();
  briefing->PressStart();
  EXPECT_EQ(panel->opened, 2);
  EXPECT_FALSE(briefing->has_pressed_startmission);
}

TEST_F(MissionsSceneTest, TheInfiniteEnergyBoostStartsWithNoEnergySaved) {
  Load(true);
  Select("mission_2");
  Centinelas::setplayer_energy(0);
  Centinelas::hooks().isBoostActive = [](int boost) {
    return boost == Centinelas::kBoostInfiniteEnergy;
  };
  map->StartMission();
  // While the boost runs the balance reads full: no refill to offer, and nothing spent.
  EXPECT_EQ(panel->opened, 0);
  EXPECT_EQ(SavedData::LoadInt("player_energy", -1), 0);
  EXPECT_TRUE(map->isloading);
}

TEST_F(MissionsSceneTest, GodModeIsFreeTheFirstTimeThenCostsItsGold) {
  Load(true);
  Select("mission_2");
  SetGold(0);
  const int energy = Centinelas::player_energy();
  map->StartMissionGodMode(30);
  EXPECT_TRUE(Centinelas::MODE_DIOS);
  EXPECT_EQ(SavedData::LoadInt("GMC", 0), 1);
  EXPECT_EQ(Centinelas::player_energy(), energy);
  EXPECT_TRUE(map->isloading);
}

TEST_F(MissionsSceneTest, GodModeAfterTheFirstNeedsItsGoldOrOpensTheGoldPanel) {
  SavedData::SaveInt("GMC", 1);
  Load(true);
  Select("mission_2");
  SetGold(0);
  map->StartMissionGodMode(30);
  EXPECT_FALSE(map->isloading);
  EXPECT_EQ(SavedData::LoadInt("GMC", 0), 1);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::store);
  SetGold(40);
  map->StartMissionGodMode(30);
  EXPECT_TRUE(map->isloading);
  EXPECT_EQ(SavedData::LoadInt("GMC", 0), 2);
  EXPECT_EQ(Centinelas::gold(), 10);
}

TEST_F(MissionsSceneTest, AChaptersContinueStartsItsFirstMissionWithoutStars) {
  Load(true);
  EpisodioUI* card = map->episodes.front().get();
  ASSERT_EQ(card->continue_mission.get(), Entry("mission_2"));  // the first without a star
  card->Continue();
  EXPECT_EQ(Centinelas::mission_load, "mission_2");
  RunFor(0.3);
  EXPECT_EQ(CountLog("Loading scene: chapter1"), 1u);
}

TEST_F(MissionsSceneTest, AFreshProfileStartsTheFirstMissionFromTheMapByItsButtons) {
  Load(false);
  // The map preselected and opened chapter 1 for its new first mission.
  EXPECT_EQ(map->currentDetailedChapter, 0);
  EXPECT_EQ(map->mission_newunlocked.get(), Entry("mission_1"));
  ASSERT_TRUE(
      engine::EventSystem::Click(std::string(kMap) + "Chapter1/DetailedView/Missions/mission_1"));
  ASSERT_TRUE(map->currentMissionData);
  CanvasUIInicio* briefing = map->uiinicial.get();
  RunFor(0.5);
  EXPECT_TRUE(briefing->showingcanvas);
  EXPECT_EQ(briefing->title_text->text.substr(0, 4), "1-1 ");
  EXPECT_EQ(briefing->energyneeded_text->text, "0");
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIInicio/Screen/Panel/Start"));
  EXPECT_TRUE(briefing->has_pressed_startmission);
  // 0.25 s later the mission's scene loads, and it builds the mission without its own briefing.
  for (int i = 0; i < 600 && !IMission::Current(); ++i) Step();
  IMission* mission = IMission::Current();
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "chapter1");
  EXPECT_EQ(MLoadMission::missionconfigData->missionstring, "mission_1");
  for (int i = 0; i < 1800 && !mission->isplayingmision(); ++i) Step();
  EXPECT_TRUE(mission->isplayingmision());
}

// The briefing's next and previous buttons show by the mode's own flags while the steps read the
// normal flags in both modes: in hard mode, with no hard flag set, the next button is hidden and
// the step still goes on to the mission the normal campaign opened.
TEST_F(MissionsSceneTest, NextAndPreviousShowByTheModesFlagsAndStepByTheNormalOnes) {
  Load(true);
  Select("mission_1");
  CanvasUIInicio* briefing = map->uiinicial.get();
  ASSERT_NE(briefing, nullptr);
  EXPECT_TRUE(briefing->btn_next->activeSelf());
  EXPECT_FALSE(briefing->btn_previous->activeSelf());
  briefing->PressNextMission();
  EXPECT_EQ(map->currentMissionData->MissionString, "mission_2");
  EXPECT_TRUE(briefing->btn_previous->activeSelf());
  briefing->PressPreviousMission();
  EXPECT_EQ(map->currentMissionData->MissionString, "mission_1");
  MissionTempData::isModeHard = true;
  briefing->CheckNextPrevious();
  EXPECT_FALSE(briefing->btn_next->activeSelf());
  briefing->PressNextMission();
  EXPECT_EQ(map->currentMissionData->MissionString, "mission_2");
  EXPECT_FALSE(briefing->btn_previous->activeSelf());
}

TEST_F(MissionsSceneTest, TheStartButtonSpendsOneEnergyThroughTheBar) {
  Load(true, true);
  EXPECT_EQ(map->currentDetailedChapter, 0);
  ASSERT_TRUE(
      engine::EventSystem::Click(std::string(kMap) + "Chapter1/DetailedView/Missions/mission_2"));
  RunFor(0.5);
  const int energy = Centinelas::player_energy();
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIInicio/Screen/Panel/Start"));
  EXPECT_EQ(Centinelas::player_energy(), energy - 1);
  RunFor(0.2);
  EXPECT_EQ(CountLog("Loading scene: chapter1"), 0u);
  RunFor(0.1);
  EXPECT_EQ(CountLog("Loading scene: chapter1"), 1u);
  EXPECT_EQ(Centinelas::mission_load, "mission_2");
}

TEST_F(MissionsSceneTest, BackFromTheBareMapReturnsToTheMainMenuAndFromTheBriefingDeselects) {
  Load(true);
  Select("mission_2");
  RunFor(0.5);
  bar->Press_backButton();
  EXPECT_FALSE(map->currentMissionData);
  EXPECT_FALSE(map->uiinicial->showingcanvas);
  EXPECT_EQ(CountLog("Loading scene: main"), 0u);
  bar->Press_backButton();
  for (int i = 0; i < 120 && engine::SceneManager::GetActiveScene()->name() != "main"; ++i) Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "main");
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu);
}

// After a won mission the mission controller goes to the map when its document says "menu"
// or when its next mission cannot be read.
struct NextCase {
  const char* name;
  const char* next;
};

class NextMissionRouteTest : public EngineTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextMissionRouteTest, ReachesTheMap) {
  auto config = std::make_shared<MissionConfigData>();
  config->missionstring = "mission_10";
  config->next_mission = GetParam().next;
  MLoadMission::missionconfigData = config;
  SceneController* controller =
      engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
  Step();
  controller->LoadNextMission();
  for (int i = 0; i < 120 && !engine::FindObjectOfType<CanvasUIMissions>(); ++i) Step();
  const CanvasUIMissions* map = engine::FindObjectOfType<CanvasUIMissions>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "missions");
  EXPECT_FALSE(map->episodes.empty());
  MLoadMission::missionconfigData.reset();
}

INSTANTIATE_TEST_SUITE_P(Routes, NextMissionRouteTest,
                         ::testing::Values(NextCase{"Menu", "menu"},
                                           NextCase{"Unreadable", "no_such_mission"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
