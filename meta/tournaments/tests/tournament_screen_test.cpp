// The tournament screen, content/scenes/tournament, through the engine's frames against a
// loopback time host whose answers carry a chosen date: offline, no tournament running, a
// running tournament entered, a new tournament, the countdown and its end, the panels; and a
// week's tournament played through to its prize and the next tournament.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/cards/data_card.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/currency_conversion.h"
#include "meta/tournaments/canvas_ui_recompensa_tournament.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/input_field_nickname.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_results_ui.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/raw_http_server.h"
#include "ui/dialogs/canvas_ui_sms.h"

namespace {

using coverline::testing::RawHttpServer;

// Dates of the content's calendar (the daily tournament 1 runs 10:00 to 08:00 the next day, the
// weekly tournament 2 Monday 12:00 to Sunday 20:00, both from Monday 4 March 2019).
constexpr const char* kBothRunning = "Wed, 06 Mar 2019 12:00:00 GMT";       // the weekly is current
// A gap between both: the daily tournament closed at 08:00 and the weekly one, over since Sunday
// 20:00, opens again at 12:00.
constexpr const char* kNoneRunning = "Mon, 11 Mar 2019 09:00:00 GMT";       // daily opens at 10:00
// Close enough to the weekly's end at 20:00:00 for a test to step through it.
constexpr const char* kWeeklyEnding = "Sun, 10 Mar 2019 19:59:58 GMT";      // two seconds left
// The daily tournament has been open for an hour, while the next weekly one starts an hour later,
// so only the daily one runs.
constexpr const char* kDailyAfterWeekly = "Mon, 11 Mar 2019 11:00:00 GMT";  // the weekly is over

// The time is carried by the Date header. The body only has to be well formed: its 6 bytes match
// Content-Length, and Connection: close ends the exchange after one answer.
std::string Answer(const std::string& date) {
  return "HTTP/1.1 200 OK\r\nDate: " + date +
         "\r\nContent-Type: image/gif\r\nContent-Length: 6\r\nConnection: close\r\n\r\nGIF89a";
}

// Fixture that opens the real scene and steps it frame by frame. A test writes its saved data and
// calls Online or Offline first, then OpenScreen, since the screen asks for the time and reads the
// record while it comes up.
class TournamentScreenTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Several tests compare with literal English texts such as "NO CONNECTION", so the language is
    // fixed. It is set after the base fixture has prepared the engine.
    LoadLanguage::setLanguage("en");
  }
  void TearDown() override {
    // The engine goes down before the server, so a request still under way keeps its host until
    // then.
    EngineTest::TearDown();
    server_.reset();
  }

  // Can be called again within a test to move to another date: the new server replaces the old
  // one. The address is taken from the running server, so it is set after the server exists.
  void Online(const std::string& date) {
    server_ = std::make_unique<RawHttpServer>(Answer(date));
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    InternetReachability::setTimeUrl(server_->url("/pixel.png"));
  }
  void Offline() {
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
  }

  // Steps frames (giving the time host a moment each) until `done` or about `seconds` of game
  // time have passed.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    // Game time advances by a fixed amount per frame, while the time host answers in real time on
    // its socket. The short sleep keeps the frames from running out before the answer has arrived.
    const int frames = static_cast<int>(seconds / frameTime());
    for (int i = 0; i < frames; ++i) {
      // Checked before each step, so a condition that already holds costs no frame. Predicates
      // with side effects, such as the ones recording a toast, thereby see the state between all
      // frames.
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // One last look, as the final step may have been the one that fulfilled the condition.
    return done();
  }
  void StepSeconds(double seconds) {
    // The condition never holds, so the full count of frames runs, with the same pauses for the
    // time host as in StepUntil.
    StepUntil([] { return false; }, seconds);
  }

  // Loads the scene and gives it two frames before looking for its controller. The pointer belongs
  // to that load of the scene: after a reload the controller has to be looked up again.
  UITournamentController* OpenScreen() {
    engine::SceneManager::LoadScene(UITournamentController::kSceneName);
    Step(2);
    return engine::FindObjectOfType<UITournamentController>();
  }
  static bool ActiveSceneIs(const std::string& name) {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == name;
  }
  // Gives an empty text while no toast exists, which lets callers poll until the first non-empty
  // one.
  static std::string ToastText() {
    const CanvasUISMS* toast = engine::FindObjectOfType<CanvasUISMS>();
    return toast && toast->smstext ? toast->smstext->text : std::string();
  }
  static bool Shown(const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->activeSelf();
  }
  // A missing label reads as empty text, so callers need no null check of their own.
  static std::string Text(const engine::Ref<engine::Text>& label) {
    return label ? label->text : std::string();
  }

  // Null until Online is called. It lives in the fixture because the screen may ask for the time
  // during any later frame.
  std::unique_ptr<RawHttpServer> server_;
};

TEST_F(TournamentScreenTest, OfflineTheScreenToastsNoConnectionAndGoesBackToTheMenu) {
  Offline();
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  std::string seen;
  ASSERT_TRUE(StepUntil([&] {
    // Keeps the first toast only and reads it while waiting, since the change to the menu scene
    // can take the toast away before the wait ends.
    if (seen.empty()) seen = ToastText();
    return ActiveSceneIs("main");
  }));
  EXPECT_EQ(seen, "NO CONNECTION");
  EXPECT_FALSE(PlayerDataHelper::HasPlayerTookPlaceInTournament());
}

TEST_F(TournamentScreenTest, WithNoTournamentRunningItToastsNoSkirmishAndGoesBackToTheMenu) {
  Online(kNoneRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  std::string seen;
  int currentId = 0;
  ASSERT_TRUE(StepUntil([&] {
    if (seen.empty()) {
      seen = ToastText();
      // Read at the same moment as the toast, while the tournament screen still decides. -1 stands
      // for no current tournament.
      currentId = Centinelas::CurrentTournamentID;
    }
    return ActiveSceneIs("main");
  }));
  EXPECT_EQ(seen, "NO SKIRMISH");
  EXPECT_EQ(currentId, -1);
  EXPECT_FALSE(PlayerDataHelper::HasPlayerTookPlaceInTournament());
}

TEST_F(TournamentScreenTest, ARunningTournamentEntersThePlayerAndCountsDown) {
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] {
    // The three conditions together mark a screen that has settled: a tournament is chosen, the
    // connection is finished and the info panel is up. The checks below read texts that are filled
    // on the way there.
    return screen->CurrentTournament() && !screen->connecting && Shown(screen->TournamentInfo);
  }));
  // Both run; the one that started first (the weekly) is the current one.
  ASSERT_EQ(screen->CurrentTournament()->id, 2);
  EXPECT_EQ(Centinelas::CurrentTournamentID, 2);
  EXPECT_EQ(Centinelas::CurrentTournamentName, "TOURNAMENT_WEEKLY_NAME");
  EXPECT_TRUE(PlayerDataHelper::HasPlayerTookPlaceInTournament());
  EXPECT_EQ(PlayerDataHelper::LastTournamentPlayed(), 2);
  EXPECT_TRUE(screen->UIRoot->interactable);
  EXPECT_EQ(Text(screen->title_tournament), LoadLanguage::gettext("TOURNAMENT_WEEKLY_NAME"));
  EXPECT_EQ(Text(screen->rr_title_tournament), LoadLanguage::gettext("RANKING POSITION"));
  // Each of them runs its current occurrence: nothing is upcoming.
  EXPECT_EQ(screen->mynexttournament, nullptr);
  EXPECT_EQ(Text(screen->nexttournament_time_text), "");
  // Ends on Sunday 10 March 20:00: 4 days 8 hours after the answer.
  const std::string closeIn = LoadLanguage::gettext("CLOSE IN") + " ";
  EXPECT_EQ(Text(screen->tournament_time_text), closeIn + "4d 8h");
  EXPECT_EQ(Text(screen->currentRankValue), LoadLanguage::gettext("NOT_RANKED"));
  EXPECT_EQ(Text(screen->ActualCrownsText), "0");
  // The screen's own clock moves one tick a second without asking the host again.
  const int requests = server_->requests();
  const engine::DateTime before = screen->last_requested;
  StepSeconds(3);
  // Asks for 2 seconds out of 3 because the ticks need not line up with the start of the wait.
  EXPECT_GE((screen->last_requested - before).TotalSeconds(), 2.0);
  EXPECT_EQ(server_->requests(), requests);
}

// Entering weekly 2 over a record of daily 1 sets points, victories and hard points back to zero,
// while the nickname belongs to the player and stays.
TEST_F(TournamentScreenTest, ANewTournamentResetsTheOldRecordAndDoesNotWriteItBack) {
  // The daily tournament was entered last, without taking part (so no results wait).
  SavedData::SaveInt(PlayerDataHelper::kTournamentID, 1);
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, 700);
  SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, 700);
  SavedData::SaveInt(PlayerDataHelper::kVictories, 5);
  SavedData::SaveInt(PlayerDataHelper::kHardPoints, 3);
  SavedData::SaveString(PlayerDataHelper::kNickname, "Halcon");
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil(
      [&] { return PlayerDataHelper::HasPlayerTookPlaceInTournament() && !screen->connecting; }));
  EXPECT_EQ(PlayerDataHelper::LastTournamentPlayed(), 2);
  // The default of -1 tells a stored zero from a missing key: the reset has to write 0, not just
  // drop the entry.
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, -1), 0);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kPlayerTournamentPoints, -1), 0);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kVictories, -1), 0);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kHardPoints, -1), 0);
  EXPECT_EQ(SavedData::LoadString(PlayerDataHelper::kNickname, ""), "Halcon");
  // Pending results need the took-place flag, which the old record lacked, so the 700 points left
  // over from the daily one lead to no results panel.
  EXPECT_FALSE(PlayerDataHelper::HasTournamentPendingRewards());
}

TEST_F(TournamentScreenTest, TheSameTournamentKeepsThePlayersPoints) {
  // The saved id equals the running tournament's, so the record is continued and 350 points
  // survive the opening.
  SavedData::SaveInt(PlayerDataHelper::kTournamentID, 2);
  SavedData::SaveBool(PlayerDataHelper::kTookPlace, true);
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, 350);
  SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, 350);
  SavedData::SaveInt(UITournamentController::kCrownsKey, 23);
  SavedData::SaveInt(UITournamentController::kPendingChestsKey, 2);
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(screen->TournamentInfo) && !screen->connecting; }));
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, -1), 350);
  EXPECT_FALSE(PlayerDataHelper::HasTournamentPendingRewards());
  // 23 crowns mean 3 on the bar of ten: 0.3 filled and 7 more to the next chest.
  EXPECT_EQ(Text(screen->NextChest), "7");
  EXPECT_FLOAT_EQ(screen->imagepointfilled->fillAmount(), 0.3f);
  EXPECT_EQ(Text(screen->PendingChests), "x2");
  // While a chest waits no duel starts.
  EXPECT_FALSE(screen->StartBt->interactable);
  EXPECT_TRUE(screen->PendingChestBt->interactable);
  // Opening the screen also stores the current points under their own key, here the same 350.
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kLastPointsKey, -1), 350);
}

TEST_F(TournamentScreenTest, WhenTheTimeIsUpTheScreenReloadsItself) {
  Online(kWeeklyEnding);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(screen->TournamentInfo) && !screen->connecting; }));
  // Exactly one entry so far, made before the weekly tournament ran out.
  ASSERT_EQ(CountLog("[EnterTournament]"), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // the label. The remaining time behind it changes with the ticks and is left out of the
  // comparison.
  EXPECT_EQ(Text(screen->tournament_time_text).rfind(LoadLanguage::gettext("CLOSE IN"), 0), 0u);
  // Two seconds later the end equals the screen's clock: the time is up (strictly earlier runs)
  // and the scene loads again; the weekly tournament is over there, the daily one runs, so the
  // weekly's results wait for the player.
  ASSERT_TRUE(StepUntil([&] { return LogContains("Loading scene: tournament"); }, 8));
  ASSERT_TRUE(StepUntil([&] { return PlayerDataHelper::HasTournamentPendingRewards(); }, 8));
  // The id stays at the weekly one although the daily one runs, because the new tournament is not
  // entered while results are waiting.
  EXPECT_EQ(PlayerDataHelper::LastTournamentPlayed(), 2);
}

TEST_F(TournamentScreenTest, BackOnTheMarketReportsTheCancelAndBackOnTheInfoDoesNothing) {
  // Registered before the scene opens so that it receives the events sent from then on. The shared
  // pointer stays here for reading the events back.
  auto metrics = std::make_shared<coverline::testing::RecordingMetrics>();
  Metricas::AddMetricsSystem(metrics);
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(screen->TournamentInfo) && !screen->connecting; }));
  // The info panel is the bottom of the panel stack: back neither closes it nor leaves the
  // tournament state.
  screen->PressBackButton();
  EXPECT_TRUE(Shown(screen->TournamentInfo));
  EXPECT_TRUE(screen->InTournament());

  screen->EnterStore();
  EXPECT_TRUE(Shown(screen->Market));
  EXPECT_FALSE(screen->InTournament());
  screen->PressBackButton();
  EXPECT_FALSE(Shown(screen->Market));
  // Leaving the market ends on tournamentsMenu, while leaving the opponent panel further down ends
  // on tournament. Both show the info panel's level, so the two values are checked separately.
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::tournamentsMenu);
  const MetricEvent* cancel = nullptr;
  // The loop runs on without a break, so the last PostUIEvent is kept. That is the one sent by the
  // back button, whatever opening the market may have reported before it.
  for (const auto& e : metrics->events)
    if (e.name == "PostUIEvent") cancel = &e;
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(std::get<std::string>(*cancel->Find("control")), "tournamentMarket");
  EXPECT_EQ(std::get<std::string>(*cancel->Find("screen")), "market");
  EXPECT_EQ(std::get<std::string>(*cancel->Find("interaction")), "cancel");

  screen->SelectOpponent();
  EXPECT_TRUE(Shown(screen->SelectOpponentInfo));
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::showEnemies);
  screen->OnBack();
  EXPECT_TRUE(Shown(screen->TournamentInfo));
  EXPECT_FALSE(Shown(screen->SelectOpponentInfo));
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::tournament);

  screen->SeeRankedRewards();
  EXPECT_TRUE(Shown(screen->RankedRewardsInfo));
  // The reward rows are built from the ladder in the frames after the panel opens, one row for
  // each tier.
  Step(2);
  const RankedRewardsList* ladder = screen->CurrentTournament()->Rewards.get();
  ASSERT_NE(ladder, nullptr);
  EXPECT_EQ(screen->rewardsUI.size(), ladder->Rewards.size());
  screen->PressBackButton();
  EXPECT_TRUE(Shown(screen->TournamentInfo));
  EXPECT_FALSE(Shown(screen->RankedRewardsInfo));
}

// The nickname typed into the tournament screen's field, against a population holding "Kestrel":
// refused when empty or taken (letter case counts), otherwise stored and the player renamed in
// the running simulation.
TEST_F(TournamentScreenTest, ANewNicknameIsRefusedWhenEmptyOrTakenAndOtherwiseRenamesThePlayer) {
  // A fixed seed gives the same three users on each run. The file is written before the screen
  // opens, because the simulator takes its population from there, as the count of 3 below
  // confirms.
  engine::RandomSource r(3);
  const TriangleCurve share{0.3, 0.3, 0.3};
  const FakeUsersList users =
      UserGenerator::GenerateFakeUsersFromNames({"Kestrel", "Merlin", "Osprey"}, r, share, share);
  ASSERT_EQ(StorageUtils::WriteAllTextLocal(UserGenerator::USER_GENERATED_FILENAME,
                                            UserGenerator::SerializeUsersListToJson(users)),
            0);
  SavedData::SaveString(PlayerDataHelper::kNickname, "Halcon");
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(screen->TournamentInfo) && !screen->connecting; }));
  inputfieldnickname* control = screen->NickNameControl.get();
  ASSERT_NE(control, nullptr);
  engine::InputField* field = control->MainInputField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "Halcon");
  TournamentSimulation* sim = screen->Simulator.get();
  ASSERT_NE(sim, nullptr);
  ASSERT_EQ(sim->Users()->users.size(), 3u);
  // The simulation is started by hand with a window around the screen's own time, an hour back to
  // two days ahead, so that a tournament with a player object exists for the renaming to reach.
  const engine::DateTime now = screen->last_requested;
  sim->StartSimulation(screen->CurrentTournament()->id, now.AddHours(-1), now.AddDays(2), now,
                       TriangleCurve{3, 3, 3}, share, share, share, 0, sim->BotsConfig);
  ASSERT_NE(sim->Tournament(), nullptr);

  // One entry typed into the field. The cases share the screen and run in order, so `stored` also
  // depends on what the earlier cases left behind.
  struct Case {
    const char* typed;
    const char* error;   // shown in ErrorMessage, or null
    const char* stored;  // the nickname afterwards
  };
  // The first two are refused and leave "Halcon" in place. "kestrel" differs from the taken
  // "Kestrel" by one letter's case and is accepted, then "Falke" replaces it.
  const Case cases[] = {
      {"", "EMPTY NICKNAME", "Halcon"},
      {"Kestrel", "NICKNAME IN USE", "Halcon"},
      {"kestrel", nullptr, "kestrel"},
      {"Falke", nullptr, "Falke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Activate, set, deactivate stands for a whole edit. The nickname is judged when editing ends,
    // so setting the text alone would not be enough.
    field->ActivateInputField();
    field->SetText(c.typed);
    field->DeactivateInputField();  // the end of editing
    const bool shown = screen->ErrorMessage->gameObject()->activeSelf();
    EXPECT_EQ(shown, c.error != nullptr);
    if (c.error) EXPECT_EQ(screen->ErrorMessage->text, c.error);
    EXPECT_EQ(SavedData::LoadString(PlayerDataHelper::kNickname), c.stored);
    // An accepted name must reach both the saved data and the player in the simulation, otherwise
    // the ranking would go on showing the old name.
    if (!c.error) EXPECT_EQ(sim->Tournament()->player->Name, c.stored);
    // After a taken name the field gets the focus back, so the player can type another one at
    // once.
    if (c.error && std::string(c.error) == "NICKNAME IN USE") EXPECT_TRUE(field->isFocused());
  }
  // The error line hides itself after two seconds.
  field->ActivateInputField();
  field->SetText("");
  field->DeactivateInputField();
  ASSERT_TRUE(screen->ErrorMessage->gameObject()->activeSelf());
  // 0.2 s more than the two seconds, so the last frame of the timer is surely included.
  StepSeconds(2.2);
  EXPECT_FALSE(screen->ErrorMessage->gameObject()->activeSelf());
}

TEST_F(TournamentScreenTest, TheOpponentPanelShowsTheRulesOfTheNextDuelOfTheRotation) {
  // The saved value is the index of the last duel played. From 34, the end of the list, the next
  // index wraps to 0.
  SavedData::SaveInt(SelectOpponentController::kLastMissionKey, 34);  // the rotation's last
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(screen->TournamentInfo) && !screen->connecting; }));
  screen->SelectOpponent();
  Step(2);
  SelectOpponentController* panel = screen->oponentController.get();
  ASSERT_NE(panel, nullptr);
  // The rotation starts again at its first duel, whose document is the current mission.
  EXPECT_EQ(SavedData::LoadInt(SelectOpponentController::kLastMissionKey, -1), 0);
  EXPECT_EQ(panel->sm.mission, DataTournament::missions()[0].mission);
  ASSERT_TRUE(MLoadMission::missionconfigData);
  EXPECT_TRUE(MLoadMission::missionconfigData->IsMissionTournament);
  // The first opponent allows 10 seconds more than the third. If the mission gave 30 seconds, the
  // labels would read "0:40" and "0:30".
  const int t = static_cast<int>(MLoadMission::missionconfigData->initialTimeAttack);
  EXPECT_EQ(Text(panel->LevelCombat01), "0:" + std::to_string(t + 10));
  EXPECT_EQ(Text(panel->LevelCombat03), "0:" + std::to_string(t));
  EXPECT_EQ(Text(panel->extraTimeEnemy1), "+0:04");
  EXPECT_EQ(Text(panel->extraTimeHeadshot3), "+0:04");
  EXPECT_EQ(Text(panel->win03),
            LoadLanguage::gettext("WIN") + " 900 " + LoadLanguage::gettext("POINTS"));
  EXPECT_EQ(LoadOpponents::opponents_selected.size(), 3u);
  // The medium opponent is chosen when the panel starts; pressing it again clears the choice.
  EXPECT_EQ(panel->opponent_selected_id, 1);
  EXPECT_TRUE(panel->select02->activeSelf());
  panel->Press2();
  EXPECT_EQ(panel->opponent_selected_id, -1);
  EXPECT_FALSE(panel->button_start->gameObject()->activeSelf());
  // The next duel takes the next entry.
  panel->SelectMission();
  EXPECT_EQ(SavedData::LoadInt(SelectOpponentController::kLastMissionKey, -1), 1);
  EXPECT_EQ(panel->sm.mission, DataTournament::missions()[1].mission);
}

TEST_F(TournamentScreenTest, ADuelTakesATicketAndWithoutOneOpensTheRefill) {
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(screen->TournamentInfo) && !screen->connecting; }));
  screen->SelectOpponent();
  Step(2);
  SelectOpponentController* panel = screen->oponentController.get();
  ASSERT_NE(panel, nullptr);
  panel->Press3();
  // Set after the panel is up, just before the press, so StartPlay itself must look at the
  // tickets.
  Centinelas::setplayer_tickets(0);
  panel->StartPlay();
  EXPECT_TRUE(LogContains("consume mas tickets!"));
  // A refused start leaves the duel data untouched and keeps the third opponent chosen, so the
  // player can go on after a refill without choosing again.
  EXPECT_FALSE(TournamentMissionTempData::isactive);
  EXPECT_EQ(panel->opponent_selected_id, 2);

  Centinelas::setplayer_tickets(2);
  panel->StartPlay();
  panel->StartPlay();  // a second press while the first runs does nothing
  // 2 - 1 = 1: the second press took no ticket. It has to be blocked at once, since the duel scene
  // loads only some frames later.
  EXPECT_EQ(Centinelas::player_tickets(), 1);
  EXPECT_TRUE(TournamentMissionTempData::isactive);
  EXPECT_EQ(TournamentMissionTempData::OpponentType, 2);
  // The same 900 points the panel promises for the third opponent, now handed to the duel through
  // the static data together with the opponent's own record.
  EXPECT_EQ(TournamentMissionTempData::rankedpointsWin, 900);
  EXPECT_EQ(TournamentMissionTempData::opponentData.LevelCombat,
            LoadOpponents::opponents_selected[2].LevelCombat);
  EXPECT_EQ(panel->opponent_selected_id, -1);
  // The name is copied before stepping, because the panel may be gone once the duel's scene loads.
  const std::string scene = panel->sm.scene;
  ASSERT_TRUE(StepUntil([&] { return LogContains("Loading scene: " + scene); }, 1));
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleTournament);
  // The daily counter stands at 1: neither the attempt without tickets nor the second press was
  // counted.
  EXPECT_EQ(SavedData::LoadInt(SelectOpponentController::kDailyCounter, 0), 1);
}

// The player took part in the weekly tournament, which is over; the daily one runs now.
void FinishedWeekly(int points) {
  // Has to run before OpenScreen. The took-place flag is what makes results wait; the same record
  // without it would simply be reset on entering the next tournament.
  SavedData::SaveInt(PlayerDataHelper::kTournamentID, 2);
  SavedData::SaveBool(PlayerDataHelper::kTookPlace, true);
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, points);
  SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, points);
}

// Follows a finished tournament from the results panel to the collected prize. Collecting closes
// the panel, clears the pending state and the points, and opens the reward dialog with the tier's
// cards.
TEST_F(TournamentScreenTest, AFinishedTournamentShowsItsResultsAndCollectingGrantsTheTierOnce) {
  auto metrics = std::make_shared<coverline::testing::RecordingMetrics>();
  Metricas::AddMetricsSystem(metrics);
  FinishedWeekly(2500);  // silver (2000): skills 4, 5, 6 six each and weapon 204 three times
  Online(kDailyAfterWeekly);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  TournamentResultsUI* results = screen->TournamentResults.get();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(StepUntil([&] { return results->gameObject()->activeSelf(); }));
  EXPECT_EQ(Text(results->TournamentName), "TOURNAMENT_WEEKLY_NAME");
  EXPECT_EQ(Text(results->ScoreLabel), "2500");
  EXPECT_EQ(Text(results->RankLabel), LoadLanguage::gettext("RANK_TIER_SILVER"));
  EXPECT_TRUE(results->HasPendingRewards());
  EXPECT_TRUE(screen->UIRoot->interactable);
  EXPECT_FALSE(Shown(screen->TournamentInfo)) << "the results come before the new tournament";

  screen->ShowRewards();
  EXPECT_FALSE(results->gameObject()->activeSelf());
  EXPECT_FALSE(results->HasPendingRewards());
  EXPECT_FALSE(PlayerDataHelper::HasTournamentPendingRewards());
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, -1), 0);
  const CanvasUIRecompensa* reward = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(reward, nullptr);
  std::vector<std::pair<int, int>> granted;
  // The dialog holds the cards in shuffled order, so they are gathered as pairs of id and amount
  // and sorted before comparing. Entries without card data are passed over.
  for (const SortedCards& c : reward->RandomSortedCards)
    if (c.card_info) granted.emplace_back(c.card_info->id, c.num_cards);
  std::sort(granted.begin(), granted.end());
  EXPECT_EQ(granted, (std::vector<std::pair<int, int>>{{4, 6}, {5, 6}, {6, 6}, {204, 3}}));
  int rewards = 0;
  // Several sources report to the same metrics, so only events whose source is the end of the
  // tournament are counted. The whole tier makes one event, not one for each of its four cards.
  for (const auto& e : metrics->events)
    if (e.Find("source") && std::get<std::string>(*e.Find("source")) == "TOURNAMENT_END") ++rewards;
  EXPECT_EQ(rewards, 1);

  // Still one reward dialog after the second press, because the pending state was cleared by the
  // first.
  results->ShowRewards();  // pressed again: no second grant, the scene loads again
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUIRecompensa>().size(), 1u);
}

TEST_F(TournamentScreenTest, BelowTheFirstTierTheResultsSayNotRankedAndCollectingReloads) {
  // 300 points lie below the lowest tier: the results are shown, but there is no prize to collect.
  FinishedWeekly(300);
  Online(kDailyAfterWeekly);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  TournamentResultsUI* results = screen->TournamentResults.get();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(StepUntil([&] { return results->gameObject()->activeSelf(); }));
  EXPECT_EQ(Text(results->RankLabel), LoadLanguage::gettext("NOT_RANKED"));
  EXPECT_FALSE(results->HasPendingRewards());
  // A reference turns empty when its object is destroyed, which a plain pointer cannot show. It
  // serves below to see that the old scene went away with its results panel.
  const engine::Ref<TournamentResultsUI> shown(results);
  screen->ShowRewards();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  // The finished record is cleared even without a prize, otherwise the reloaded scene would show
  // the same results again.
  EXPECT_FALSE(PlayerDataHelper::HasTournamentPendingRewards());
  EXPECT_TRUE(StepUntil([&] { return !shown; }, 1)) << "the scene loads again";
}

// The weekly tournament played through: entered on Wednesday, two duels whose reward screens
// book their crowns and lead back to the screen, the results on the next Monday with the prize
// of the tier reached, then the daily tournament entered from nothing. Each duel and the prize
// count once however often the screen opens again.
TEST_F(TournamentScreenTest, AWeekPlayedThroughBooksEachDuelOnceAndGrantsItsPrizeOnce) {
  // Moves the whole test to another date. Reset drops the time state kept from the earlier answer,
  // the new server gives the new date, and the device clock is set to match, so both sources of
  // time agree.
  const auto at = [this](const char* answer, engine::DateTime device) {
    InternetReachability::Reset();
    Online(answer);
    engine::DeviceClock::SetUtcNow(device);
  };
  // Looks the controller up on each call, since every return to the screen creates a new one, and
  // hands it out only when it has connected and shows the info panel.
  const auto opened = [] {
    UITournamentController* screen = engine::FindObjectOfType<UITournamentController>();
    return screen && !screen->connecting && Shown(screen->TournamentInfo) ? screen : nullptr;
  };
  at(kBothRunning, engine::DateTime(2019, 3, 6, 12, 0, 0, engine::DateTimeKind::Utc));
  ASSERT_NE(OpenScreen(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return opened() != nullptr; }));
  ASSERT_EQ(PlayerDataHelper::LastTournamentPlayed(), 2);
  // A profile 6 crowns short of the silver tier (2000).
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, 1994);
  SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, 1994);

  for (int crowns : {4, 2}) {
    SCOPED_TRACE(crowns);
    TournamentMissionTempData::isactive = true;
    TournamentMissionTempData::isWIN = true;
    TournamentMissionTempData::Crowns = crowns;
    TournamentMissionTempData::OpponentType = 1;
    // The duel's scene (one without the tournament screen) ends on the reward screen.
    engine::SceneManager::LoadScene("room_Tren");
    Step();
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensaTournament::kTemplate);
    ASSERT_TRUE(tmpl && tmpl->root());
    engine::GameObject* go = engine::Instantiate(tmpl->root());
    go->setName(CanvasUIRecompensaTournament::kObjectName);
    // The reward screen books the crowns in this frame, from the static data set above.
    Step();
    CanvasUIRecompensaTournament* reward = go->GetComponent<CanvasUIRecompensaTournament>();
    ASSERT_NE(reward, nullptr);
    StepSeconds(1);
    // The weekly tournament still runs on this date, so the button leads back to the tournament
    // screen and not to the menu.
    reward->CloseRecompensaUI();
    ASSERT_TRUE(StepUntil([&] { return opened() != nullptr; }));
    // An extra second on the reopened screen, so that a late second booking would appear in the
    // totals checked after the loop.
    StepSeconds(1);
  }
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, -1), 2000);
  // Opening the screen again books nothing more.
  ASSERT_NE(OpenScreen(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return opened() != nullptr; }));
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, -1), 2000);
  // 0 + 4 + 2 crowns, still below the ten of a crate, so no chest holds up the start of the second
  // duel.
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kCrownsKey, -1), 6);

  // The next Monday: the weekly is over, the daily runs.
  at(kDailyAfterWeekly, engine::DateTime(2019, 3, 11, 11, 0, 0, engine::DateTimeKind::Utc));
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  TournamentResultsUI* results = screen->TournamentResults.get();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(StepUntil([&] { return results->gameObject()->activeSelf(); }));
  // 2000 points already count as silver: a tier includes its own threshold.
  EXPECT_EQ(Text(results->RankLabel), LoadLanguage::gettext("RANK_TIER_SILVER"));
  screen->ShowRewards();
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUIRecompensa>().size(), 1u);
  results->ShowRewards();  // continue: the screen opens again, on the daily tournament
  ASSERT_TRUE(StepUntil([&] {
    UITournamentController* s = opened();
    // The id is checked as well, since an open info panel alone would not tell the daily
    // tournament from the weekly one.
    return s && s->CurrentTournament() && s->CurrentTournament()->id == 1;
  }));
  EXPECT_EQ(PlayerDataHelper::LastTournamentPlayed(), 1);
  // The weekly's 2000 points are not carried over; the daily one starts from zero.
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, -1), 0);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kPlayerTournamentPoints, -1), 0);
  EXPECT_FALSE(PlayerDataHelper::HasTournamentPendingRewards());
  // Opened again, the finished weekly shows no second results.
  screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return opened() != nullptr; }));
  EXPECT_FALSE(screen->TournamentResults->gameObject()->activeSelf());
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
}

TEST_F(TournamentScreenTest, LeftoverCupsOpenOnlyTheirConversion) {
  // Cups left in the saved data are dealt with first: while any remain, the screen opens the
  // conversion panel and stops short of entering the tournament, although one is running.
  SavedData::SaveInt(UITournamentController::kCupsKey, 3);
  Online(kBothRunning);
  UITournamentController* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  CurrencyConversion* conversion = screen->ConversionUI.get();
  ASSERT_NE(conversion, nullptr);
  ASSERT_TRUE(StepUntil([&] { return conversion->gameObject()->activeSelf(); }));
  // Gives the panel a second to bring its numbers to their final values before they are read.
  StepSeconds(1);
  EXPECT_EQ(Text(conversion->CupsQty), "3");
  EXPECT_EQ(Text(conversion->MoneyQty), std::to_string(3 * conversion->FactorConversion));
  EXPECT_FALSE(Shown(screen->TournamentInfo));
  // No entry was logged and no toast appeared, so the conversion is a stop of its own and not an
  // error that leads back to the menu.
  EXPECT_EQ(CountLog("[EnterTournament]"), 0u);
  EXPECT_EQ(ToastText(), "");
  conversion->GetRewardsConversion();
  // Accepting uses up all cups and hands the money over through the common reward dialog.
  EXPECT_EQ(Centinelas::cups(), 0);
  EXPECT_NE(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
}

}  // namespace
