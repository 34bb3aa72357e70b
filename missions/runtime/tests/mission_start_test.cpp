// The start of play: the replays a won mission consumes per mode, the tutorial canvas by saved
// progress, the start event, the arming of the entities, the guard against a second start, the
// sped-up intro and the intro camera's hand-over.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/analytics/analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "meta/tournaments/player_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/tutorial/tutorial_controller.h"

namespace {

// A controller and its player stand alone in the engine, with an almost empty configuration named
// mission_s. A test prepares saved data or configuration flags, calls Start_Mission and reads the
// effects from saved data, static values and the recorded analytics events. A start only takes
// effect while isplayingmision is false, so tests that start more than once go through Restart.
// The saved keys carry the mission's name as their prefix.
class MissionStartTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    config = std::make_shared<MissionConfigData>();
    config->missionstring = "mission_s";
    // The test and the static pointer share one object, so flags that a test sets on config later
    // reach the controller.
    MLoadMission::missionconfigData = config;
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    Step();
    MissionTempData::resetValues();
    player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    controller->myplayercontrol = player;
    // The link is needed in both directions: the controller uses its player, and the player's
    // PreStartMission acts on its controller.
    player->myscenecontroller = controller;
    // Events are copied into the fixture, so a test can count and read them after the start.
    engine::Analytics::AddSink([this](const engine::Analytics::Event& e) { events.push_back(e); });
  }
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    // A static flag that one test switches on; left set, it would turn later tests into hard mode.
    MissionTempData::isModeHard = false;
    EngineTest::TearDown();
  }
  // The default of -100 is no possible count, so it tells "nothing was saved" apart from a saved
  // 0.
  int Replays() const { return SavedData::LoadInt("mission_s_numreplaysdisponibles", -100); }
  // Clears the guard flag first; without that the call would be ignored as a second start.
  void Restart() {
    controller->isplayingmision = false;
    controller->Start_Mission();
  }

  std::shared_ptr<MissionConfigData> config;
  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
  std::vector<engine::Analytics::Event> events;
};

TEST_F(MissionStartTest, AWonMissionConsumesAReplayPerStartUntilNoneAreLeft) {
  // The expected row below begins at this maximum, so a changed limit fails here first.
  ASSERT_EQ(Centinelas::player_MAXreplays(), 3);
  controller->Start_Mission();
  EXPECT_EQ(Replays(), -100);  // never won: nothing consumed
  SavedData::SaveInt("mission_s_nplayed_OK", 1);
  // The first start after the win saves the full 3, and the following starts take one each: 2, 1,
  // 0.
  const std::vector<int> expected{3, 2, 1, 0};
  for (int want : expected) {
    Restart();
    EXPECT_EQ(Replays(), want);
  }
  EXPECT_TRUE(SavedData::HasData("mission_s_replaylasttime"));
}

// The win is saved under the key of the normal mode. In hard mode it neither consumes a replay nor
// appears in the event, whose count of wins stays 0.
TEST_F(MissionStartTest, ANormalWinIsNoWinInHardMode) {
  SavedData::SaveInt("mission_s_nplayed_OK", 1);
  MissionTempData::isModeHard = true;
  controller->Start_Mission();
  EXPECT_EQ(Replays(), -100);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<int>(*events[0].Find("played_before_win")), 0);
}

TEST_F(MissionStartTest, TheStartEventCarriesThePlaysAndWins) {
  SavedData::SaveInt("mission_s_nplayed", 4);
  SavedData::SaveInt("mission_s_nplayed_OK", 2);
  config->IsSecondaryMission = true;
  controller->Start_Mission();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "mission_Start");
  EXPECT_EQ(std::get<std::string>(*events[0].Find("mission")), "mission_s");
  // std::get also checks the type: it throws if the event carries the number as anything but an
  // int.
  EXPECT_EQ(std::get<int>(*events[0].Find("played_before")), 4);
  EXPECT_EQ(std::get<int>(*events[0].Find("played_before_win")), 2);
}

// A tournament duel counts its try before the analytics hear of its start; other missions count
// none.
TEST_F(MissionStartTest, ATournamentMissionStartCountsOneTry) {
  auto backend = std::make_shared<coverline::testing::RecordingMetrics>();
  Metricas::AddMetricsSystem(backend);
  controller->Start_Mission();
  // The ordinary start has posted its campaign event but counted no try.
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTries, 0), 0);
  config->IsMissionTournament = true;
  Restart();
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTries, 0), 1);
  // The exact list shows that the tournament start posts its own event in place of the campaign
  // one, not in addition to it.
  EXPECT_EQ(backend->Names(),
            (std::vector<std::string>{"PostCampaignStartMission", "PostTournamentStartMission"}));
  Restart();
  EXPECT_EQ(PlayerDataHelper::LoadTournamentData().Tries, 2);
}

TEST_F(MissionStartTest, ASecondStartWhilePlayingDoesNothing) {
  SavedData::SaveInt("mission_s_nplayed_OK", 1);
  controller->Start_Mission();
  controller->Start_Mission();
  // A second start that got through would have brought this down to 2.
  EXPECT_EQ(Replays(), 3);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(CountLog("MODE HARD:False"), 1u);
}

TEST_F(MissionStartTest, StartsPlayArmsTheEntitiesAndChecksEverySecond) {
  auto* soldier = engine::GameObject::Create("s")->AddComponent<EnemyController>();
  soldier->OleadaAsignada = 3;  // every wave is armed
  controller->map_enemies.emplace_back(soldier);
  auto* spawner = engine::GameObject::Create("sp")->AddComponent<Spawner>();
  controller->map_spawners.emplace_back(spawner);
  // The controller is paused and time passes before the start, so the checks below show that the
  // start lifts the pause and that play time begins at 0.
  controller->isPaused = true;
  RunFor(2);
  controller->Start_Mission();
  EXPECT_TRUE(controller->isplayingmision);
  EXPECT_FALSE(controller->isPaused || controller->isShowCanvas);
  EXPECT_EQ(MissionTempData::tiempojuego, 0);
  EXPECT_TRUE(soldier->isActivoToShooting);
  EXPECT_TRUE(spawner->CanSpawn);
  EXPECT_TRUE(controller->IsInvoking("CheckObjetives"));
}

TEST_F(MissionStartTest, TheTutorialCanvasFollowsTheSavedProgress) {
  struct Row {
    int saved;
    int tutorial;
    bool shown;
  };
  // The canvas shows when the mission has a tutorial and the saved progress is not past it. Saved
  // 0 with tutorial 0 shows it again, saved 2 is past tutorial 1, and -1 as the tutorial means
  // there is none.
  for (Row r : {Row{-1, 0, true}, Row{0, 0, true}, Row{2, 1, false}, Row{-1, -1, false}}) {
    SavedData::SaveInt("tutorialActivated", r.saved);
    config->idtutorial = r.tutorial;
    for (TutorialController* canvas : engine::FindObjectsOfType<TutorialController>(true))
      engine::Destroy(canvas->gameObject());
    // Lets the destruction finish; a canvas left from the row before would otherwise be found
    // below.
    Step();
    Restart();
    EXPECT_EQ(engine::FindObjectOfType<TutorialController>(true) != nullptr, r.shown)
        << r.saved << " " << r.tutorial;
    // Progress moves only when the canvas is shown: the third row keeps its 2.
    EXPECT_EQ(SavedData::LoadInt("tutorialActivated", -1), r.shown ? r.tutorial : r.saved);
    // tutID holds the progress as it was before this start changed it.
    EXPECT_EQ(controller->tutID, r.saved);
  }
}

TEST_F(MissionStartTest, TheIntroSpeedsUpOnceAfterTheFirstSecondWhereAllowed) {
  player->show_skipintro = true;
  RunFor(0.5);
  controller->playfastintro();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Now 1.1 seconds in, so time no longer holds the speed-up back and only the cleared flag does.
  RunFor(0.6);
  player->show_skipintro = false;
  controller->playfastintro();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  player->show_skipintro = true;
  config->IsFTUEMission = true;
  controller->playfastintro();
  EXPECT_EQ(engine::Time::timeScale(), 3);
  EXPECT_TRUE(controller->skip_intro && controller->has_pressed_playing_fast);
  // Put back by hand so that a second speed-up would be visible; the next call must leave it at 1.
  engine::Time::setTimeScale(1);
  controller->playfastintro();
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(MissionStartTest, TheIntroCameraHandsOverToPlayOrToTheStartCanvas) {
  // Stands for an intro that was sped up; the hand-over has to restore the global scale before
  // play.
  engine::Time::setTimeScale(3);
  player->StartRoutine(&PlayerControl::PreStartMission);
  EXPECT_EQ(engine::Time::timeScale(), Centinelas::TIMESCALE_GLOBAL);
  EXPECT_TRUE(controller->isShowCanvas);
  EXPECT_FALSE(controller->isplayingmision);

  config->IsMissionTournament = true;
  player->StartRoutine(&PlayerControl::PreStartMission);
  EXPECT_TRUE(controller->isplayingmision);

  // Cleared again, or the last case would pass on the result of the tournament case.
  controller->isplayingmision = false;
  config->IsMissionTournament = false;
  // Works once: the hand-over starts play without the canvas and lowers the flag, so the next
  // mission shows its canvas again.
  LoadCartas::forzarEmpezarSinCartas = true;
  player->StartRoutine(&PlayerControl::PreStartMission);
  EXPECT_TRUE(controller->isplayingmision);
  EXPECT_FALSE(LoadCartas::forzarEmpezarSinCartas);
}

}  // namespace
