// The main menu, content/scenes/main loaded by name through the engine's frames: its gauges, the
// unlock table with the tournament's first-time step, the compensation for old tournament
// points, the one-shot navigation, the options, the "not available" notice, the exit question
// on the back key (and a stacked screen keeping the key), the daily bonus and the pending
// rewards.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/daily_bonus_ui.h"
#include "meta/economy/rewards_helper.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/canvas_ui_sms.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/main_menu/main_menu_controller.h"
#include "ui/menu_links.h"
#include "ui/options/options_menu.h"
#include "ui/tests/upper_bar_fakes.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Drives the real menu scene from the outside. A test first writes progress keys into the save
// store, then loads the scene and lets frames or seconds pass, and last reads the controller's
// fields, the active objects, the store or the log. The order matters: the menu works out its
// gauges, locks and offers while it starts, so a key saved after loading is not seen until the
// next load. Scene changes are recorded and held back by the fixture, which keeps the menu alive
// after a navigation click.
constexpr const char* kMenu = "MainMenu/";

class MainMenuTest : public coverline::testing::EngineTest {
 protected:
  // Sets English first because several tests compare whole on-screen sentences.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    // Notes the scene name of each asynchronous load and then blocks its activation. With the
    // change held back, a test can still click the menu, press keys and read its fields after a
    // navigation. A null operation is recorded as an empty name, so it still shows up when the
    // list is compared.
    Centinelas::OnLoadSceneAsync().AddListener(
        [this](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          requested.push_back(op ? op->sceneName() : "");
          if (op) op->setAllowSceneActivation(false);  // the scenes it leads to come later
        });
  }
  // Takes every card of the reward screen on show, as the player taps them.
  void TakeRewards() {
    // Needs the reward screen to be on show already. A failed assertion here returns from this
    // helper only, not from the test that called it, so the caller's later checks on gold or coins
    // fail as well.
    auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
    ASSERT_NE(screen, nullptr);
    Step();
    for (const auto& w : screen->CartasSinMostrar) {
      w.get()->ForceOnPointerClick(1);
      Step(4);
    }
  }
  // Loads the scene afresh and points the fixture's menu at the new controller. Pointers kept from
  // an earlier load must not be used after calling it again. It checks with EXPECT because gtest's
  // ASSERT macros work only in functions returning void; callers assert on the returned pointer
  // instead.
  MainMenuController* LoadMain() {
    engine::SceneManager::LoadScene("main");
    Step(2);
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    EXPECT_TRUE(active && active->name() == "main");
    menu = engine::FindObjectOfType<MainMenuController>();
    return menu;
  }
  // The application manager's question, hidden until asked.
  static DialogModal* Question() {
    // Tests take this pointer before loading the menu and go on using it afterwards, so they rely
    // on the manager and its dialog outliving the scene change.
    AppExitManager* manager = AppExitManager::Instance();
    return manager ? manager->ModalDialog() : nullptr;
  }
  // Takes a path below the menu's root object. A path that matches nothing reads the same as a
  // hidden object, so a renamed entry makes a "not shown" check pass by itself; pair it with a
  // check that expects the entry to be visible.
  static bool Shown(const char* path) {
    const engine::GameObject* go = engine::GameObject::Find(std::string(kMenu) + path);
    return go != nullptr;  // Find sees active objects only
  }
  // An unassigned reference gives a marker text, so a comparison fails with a readable message and
  // not with a null access.
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }

  // Scene names in the order they were asked for, filled by the listener set in SetUp.
  std::vector<std::string> requested;
  MainMenuController* menu = nullptr;
};

TEST_F(MainMenuTest, TheGaugesFillLinearlyInOneSecond) {
  const std::vector<std::string> missions = MLoadMission::GetListMissionsString();
  // The first three missions are given progress, so at least four are needed to keep the mission
  // gauge below full.
  ASSERT_GE(missions.size(), 4u);
  // Two missions won with all three objectives, one with its first only.
  for (int i = 0; i < 3; ++i) SavedData::SaveInt(missions[0] + "_obj_" + std::to_string(i), 1);
  for (int i = 0; i < 3; ++i) SavedData::SaveInt(missions[1] + "_obj_" + std::to_string(i), 1);
  SavedData::SaveInt(missions[2] + "_obj_0", 1);
  ASSERT_NE(LoadMain(), nullptr);
  const float n = static_cast<float>(missions.size());
  // Stars count every objective: 3 + 3 + 1 = 7 out of three per mission. Missions count as won on
  // their first objective alone, so the third one counts too and the other gauge aims at 3 out of
  // n.
  EXPECT_FLOAT_EQ(menu->targetfill_stars, 7 / (3 * n));
  EXPECT_FLOAT_EQ(menu->targetfill_missions, 3 / n);
  // Halfway through the second, a linear fill stands near half its target. The band from 40 to 60
  // percent leaves room for whole frames while still ruling out a fill that jumps or has not
  // started.
  RunFor(0.5);
  const float half = menu->campaign_fillimage_missions->fillAmount();
  EXPECT_GT(half, 0.4f * 3 / n);
  EXPECT_LT(half, 0.6f * 3 / n);
  RunFor(0.6);
  EXPECT_FALSE(menu->isfilling);
  EXPECT_FLOAT_EQ(menu->campaign_fillimage_missions->fillAmount(), 3 / n);
  // The percentage is rounded up: with 40 missions, 3 / 40 is 7.5 percent and the text would read
  // "8%".
  EXPECT_EQ(Text(menu->campaign_porcentaje_missions_text),
            std::to_string(static_cast<int>(std::ceil(3 / n * 100))) + "%");
}

TEST_F(MainMenuTest, HardModeGaugesReadTheirOwnKeysInPurple) {
  const std::vector<std::string> missions = MLoadMission::GetListMissionsString();
  // One win is stored under the hard mode key and another under the normal key. Hard mode must
  // count just the first, giving 1 / n; mixing both sets of keys would give 2 / n.
  SavedData::SaveInt(missions[0] + "_obj_pro_0", 1);
  SavedData::SaveInt(missions[1] + "_obj_0", 1);
  MissionTempData::isModeHard = true;
  ASSERT_NE(LoadMain(), nullptr);
  // Cleared straight after loading, since the flag is static. The checks below read targets and
  // colours the menu has already worked out.
  MissionTempData::isModeHard = false;
  EXPECT_FLOAT_EQ(menu->targetfill_missions, 1.0f / missions.size());
  EXPECT_EQ(menu->campaign_fillimage_missions->color,
            Centinelas::palette(Centinelas::enumcolores::morado));
  EXPECT_EQ(menu->campaign_fillimage_stars->color,
            Centinelas::palette(Centinelas::enumcolores::morado_claro));
}

// The three numbers are the stored values of the first objective of missions 4, 5 and 8. The shown
// list must follow the order in which the test body walks the entries, open ones first and locked
// ones after, because the two lists are compared element by element.
struct UnlockCase {
  const char* name;
  int m4, m5, m8;
  std::vector<const char*> shown;
  const char* teamLockText;  // "" when the entry is open
};
// gtest prints a failing case through this operator; without it the parameter would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const UnlockCase& c) {
  return os << c.name;
}
class MainMenuUnlockTest : public MainMenuTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MainMenuUnlockTest, ExactlyOneOpensTheEntriesOfItsMission) {
  const UnlockCase& c = GetParam();
  SavedData::SaveInt("mission_4_obj_0", c.m4);
  SavedData::SaveInt("mission_5_obj_0", c.m5);
  SavedData::SaveInt("mission_8_obj_0", c.m8);
  // Without this flag, the row that opens everything would find the tournament still locked,
  // because its first unlock takes one more visit.
  SavedData::SaveBool("mf_t", true);  // the tournament's first unlock was seen
  ASSERT_NE(LoadMain(), nullptr);
  std::vector<const char*> shown;
  // Open entries and their locked twins are separate objects, so both are listed. An entry showing
  // both forms, or neither, makes the collected list differ from the expected one.
  for (const char* entry : {"Team", "BlackMarket", "Crates", "CardCollection", "Tournament",
                            "Events", "TeamLocked", "BlackMarketLocked", "CratesLocked",
                            "CardCollectionLocked", "TournamentLocked", "EventsLocked"})
    if (Shown(entry)) shown.push_back(entry);
  // Converted to strings because comparing vectors of character pointers would compare addresses
  // and not the text.
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.end()),
            std::vector<std::string>(c.shown.begin(), c.shown.end()));
  if (*c.teamLockText) EXPECT_EQ(Text(menu->locked_team_text), c.teamLockText);
}

// The case name becomes the end of the test's name, so it must be unique within the table and hold
// no spaces or punctuation. The row with a 2 for mission 4 proves that the stored value must equal
// 1: the team stays locked although the value is not zero.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainMenuUnlockTest,
    ::testing::Values(UnlockCase{"Fresh",
                                 0,
                                 0,
                                 0,
                                 {"TeamLocked", "BlackMarketLocked", "CratesLocked",
                                  "CardCollectionLocked", "TournamentLocked", "EventsLocked"},
                                 "Unlock after mission 4"},
                      UnlockCase{"MissionFour",
                                 1,
                                 0,
                                 0,
                                 {"Team", "BlackMarketLocked", "CratesLocked",
                                  "CardCollectionLocked", "TournamentLocked", "EventsLocked"},
                                 ""},
                      UnlockCase{"ATwoIsNotAOne",
                                 2,
                                 1,
                                 0,
                                 {"BlackMarket", "Crates", "TeamLocked", "CardCollectionLocked",
                                  "TournamentLocked", "EventsLocked"},
                                 "Unlock after mission 4"},
                      UnlockCase{"All",
                                 1,
                                 1,
                                 1,
                                 {"Team", "BlackMarket", "Crates", "CardCollection", "Tournament",
                                  "Events"},
                                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, TheTournamentLooksLockedForOneMoreVisitWhileItsUnlockPlays) {
  // Mission 8 is won but the "mf_t" flag is not set. The first load keeps the locked look, plays
  // the unlock and stores the flag; the second load finds the flag and shows the entry open.
  SavedData::SaveInt("mission_8_obj_0", 1);
  ASSERT_NE(LoadMain(), nullptr);
  EXPECT_FALSE(Shown("Tournament"));
  EXPECT_TRUE(Shown("TournamentLocked"));
  EXPECT_TRUE(Shown("UnlockAnimation"));
  EXPECT_TRUE(SavedData::LoadBool("mf_t", false));
  LoadMain();
  EXPECT_TRUE(Shown("Tournament"));
  EXPECT_FALSE(Shown("TournamentLocked"));
  EXPECT_FALSE(Shown("UnlockAnimation"));
}

// Points and build are the stored values the offer depends on, and gold is the exact amount that
// collecting must add.
struct CompensationCase {
  const char* name;
  int points, build;
  bool panel;
  int gold;  // -1: nothing to collect
};
std::ostream& operator<<(std::ostream& os, const CompensationCase& c) {
  return os << c.name;
}
class MainMenuCompensationTest : public MainMenuTest,
                                 public ::testing::WithParamInterface<CompensationCase> {};

TEST_P(MainMenuCompensationTest, OldTournamentPointsAreCompensatedOnce) {
  const CompensationCase& c = GetParam();
  SavedData::SaveInt("mission_8_obj_0", 1);
  SavedData::SaveInt("TournamentPoints", c.points);
  SavedData::SaveInt("idbuild", c.build);
  // Set beforehand so that the check after collecting proves the flag was cleared, not merely
  // never written.
  SavedData::SaveBool("Tournament_PendingRewards", true);
  ASSERT_NE(LoadMain(), nullptr);
  EXPECT_EQ(Shown("TournamentPointsReward"), c.panel);
  // Loading alone must not mark the compensation as done, whether the panel is offered or the
  // build is too late for it. The mark appears when the player collects.
  EXPECT_FALSE(SavedData::HasData("rwolsk"));
  if (!c.panel) return;
  // Read before the click, so that the check measures just what the collected cards add.
  const int gold = Centinelas::gold();
  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/TournamentPointsReward/Collect"));
  EXPECT_FALSE(Shown("TournamentPointsReward"));
  TakeRewards();
  EXPECT_EQ(Centinelas::gold(), gold + c.gold);
  // Here and on the next line the default is the opposite of the expected value, so a key that was
  // never written fails the check.
  EXPECT_TRUE(SavedData::LoadBool("rwolsk", false));
  EXPECT_FALSE(SavedData::LoadBool("Tournament_PendingRewards", true));
  // Collected once: the next visit offers nothing.
  LoadMain();
  EXPECT_FALSE(Shown("TournamentPointsReward"));
}

// Points are doubled within limits: 20 gives 40, 3 gives 10 and not 6, 30 gives 50 and not 60, and
// 50 gives 80 and not 100. Build 151 still gets the offer and 152 does not, which fixes the
// boundary.
INSTANTIATE_TEST_SUITE_P(Points, MainMenuCompensationTest,
                         ::testing::Values(CompensationCase{"Twenty", 20, 150, true, 40},
                                           CompensationCase{"ThreeAtLeastTen", 3, 151, true, 10},
                                           CompensationCase{"ThirtyAtMostFifty", 30, 100, true, 50},
                                           CompensationCase{"FiftyEighty", 50, 151, true, 80},
                                           CompensationCase{"ALaterBuildNeverOffers", 50, 152,
                                                            false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, WithoutOldPointsTheCompensationIsMarkedDone) {
  ASSERT_NE(LoadMain(), nullptr);
  // No points were saved here, so there is nothing to collect and the load itself writes the mark,
  // unlike the cases above that have points.
  EXPECT_TRUE(SavedData::LoadBool("rwolsk", false));
}

TEST_F(MainMenuTest, OnlyTheFirstNavigationChangesTheSceneAndTheCampaignRecordsItsScreen) {
  // Opens the team entry; the second click needs a visible target to prove that it is ignored.
  SavedData::SaveInt("mission_4_obj_0", 1);
  ASSERT_NE(LoadMain(), nullptr);
  // Both clicks land before a frame passes. The first wins: a single scene is requested, and the
  // recorded screen stays the campaign's and is not overwritten by the team's.
  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Campaign"));
  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Team"));
  Step();
  EXPECT_EQ(requested, std::vector<std::string>{"missions"});
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleMap);
}

TEST_F(MainMenuTest, TheOptionsOpenOverTheMenuAndTheNotAvailableNoticeWaitsItsTime) {
  ASSERT_NE(LoadMain(), nullptr);
  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Options"));
  ASSERT_NE(menu->UIOptions.get(), nullptr);
  EXPECT_TRUE(menu->UIOptions->isShown());
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::options);
  ASSERT_TRUE(engine::EventSystem::Click("CanvasOptions/Panel/Close"));
  EXPECT_FALSE(menu->UIOptions->isShown());

  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Ranking"));
  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Ranking"));
  // Pressing twice in a row must not stack two notices.
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUISMS>().size(), 1u);
  EXPECT_EQ(engine::FindObjectOfType<CanvasUISMS>()->smstext->text,
            "OPTION NOT AVAILABLE IN THIS BUILD");
  // After this wait the old notice has gone and a new press is accepted, so the count is one again
  // and not two.
  RunFor(1.1);
  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Ranking"));
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUISMS>().size(), 1u);  // the first one is gone
}

TEST_F(MainMenuTest, BackAsksWhetherToQuitASecondPressAnswersNoAndYesQuits) {
  DialogModal* question = Question();
  ASSERT_NE(question, nullptr);
  ASSERT_NE(LoadMain(), nullptr);
  RunFor(0.3);  // the menu has its bar
  TapKey(engine::KeyCode::Escape);
  ASSERT_TRUE(question->gameObject()->activeSelf());
  EXPECT_EQ(question->Title->text, "塔恩守望者");  // the dialog's whole-text form of "TARNWATCH"
  EXPECT_EQ(question->Content->text, "Would you like to exit?");
  EXPECT_EQ(question->TextBt1->text, "NO");
  EXPECT_EQ(question->TextBt2->text, "YES");
  EXPECT_TRUE(menu->ispressbackbutton);
  RunFor(0.6);
  // With the question open, the back key counts as its "NO": the dialog closes, and within two
  // frames the menu logs the cancel and clears its flag, ready to ask again.
  TapKey(engine::KeyCode::Escape);
  EXPECT_FALSE(question->gameObject()->activeSelf());
  Step(2);
  EXPECT_TRUE(LogContains("PRESS BACK BUTTON: CANCEL"));
  EXPECT_FALSE(menu->ispressbackbutton);
  EXPECT_FALSE(engine::Application::isQuitting());

  RunFor(0.6);
  TapKey(engine::KeyCode::Escape);
  // The second button carries "YES", as checked above. The path ends in "(Clone)" because the
  // dialog is an instance of a template placed under the manager.
  ASSERT_TRUE(
      engine::EventSystem::Click("AppExitManager/GenericDialogUICanvas(Clone)/Panel/Button2"));
  Step(2);
  EXPECT_TRUE(LogContains("PRESS BACK BUTTON: YES"));
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(MainMenuTest, AScreenStackedOnTheBarKeepsTheBackKeyFromTheMenu) {
  DialogModal* question = Question();
  ASSERT_NE(question, nullptr);
  ASSERT_NE(LoadMain(), nullptr);
  RunFor(0.3);
  // The popup keeps a pointer to this list, so the list has to live as long as the popup can still
  // receive the key.
  std::vector<std::string> heard;
  auto* screen = coverline::testing::MakeComponent<coverline::testing::BackScreen>("Popup");
  screen->label = "popup";
  screen->heard = &heard;
  // Registering the popup with the bar is what gives it the back key; the menu's flag staying
  // false shows that the menu did not react as well.
  CanvasUIUpper::instance()->show_backButton(screen);
  TapKey(engine::KeyCode::Escape);
  Step(2);
  EXPECT_EQ(heard, std::vector<std::string>{"popup"});
  EXPECT_FALSE(question->gameObject()->activeSelf());
  EXPECT_FALSE(menu->ispressbackbutton);
}

TEST_F(MainMenuTest, AnOpenDailyBonusDayShowsItsPopup) {
  SavedData::SaveBool("db_active", true);
  SavedData::SaveInt("mission_7_obj_0", 1);
  ASSERT_NE(LoadMain(), nullptr);
  RunFor(0.6);
  auto* popup = engine::FindObjectOfType<DailyBonusUI>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  // The default of -5 tells a stored day 0 apart from a key that was never written.
  EXPECT_EQ(SavedData::LoadInt("dbd", -5), 0);
  // Claimed today: the next visit shows nothing.
  SavedData::SaveBool("dbg", true);
  // The claim date is taken from the device clock in file time, the same clock the test runs on,
  // so the claim falls on the current day.
  SavedData::SaveLong("dbate", engine::DeviceClock::UtcNow().ToFileTimeUtc());
  LoadMain();
  RunFor(0.6);
  EXPECT_EQ(engine::FindObjectOfType<DailyBonusUI>(), nullptr);
}

TEST_F(MainMenuTest, PendingRewardsOpenTheRewardScreenAtStart) {
  // A stored reward queue is made of an id and a quantity per index, the number of entries, and a
  // flag saying that something is waiting. Taking the card adds the quantity, 7, to the gold and
  // clears the flag.
  SavedData::SaveInt("PENDING_REWARDS_0", 992);
  SavedData::SaveInt("PENDING_REWARDS_0_QUANTITY", 7);
  SavedData::SaveInt("NUM_PENDING_REWARDS", 1);
  SavedData::SaveBool("PENDING_REWARDS", true);
  const int gold = Centinelas::gold();
  ASSERT_NE(LoadMain(), nullptr);
  ASSERT_NE(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  TakeRewards();
  EXPECT_EQ(Centinelas::gold(), gold + 7);
  EXPECT_FALSE(SavedData::LoadBool("PENDING_REWARDS", true));
}

TEST_F(MainMenuTest, TheCountersAndTheCombatLevelShowAtStart) {
  ASSERT_NE(LoadMain(), nullptr);
  EXPECT_NE(Text(menu->characters_counter_text).find('/'), std::string::npos);
  // The text has the form "unlocked/total", and stoi stops at the slash: "12/40" reads as 12,
  // which must match the number the menu saved.
  EXPECT_EQ(SavedData::LoadInt("num_characters_unlock", -1),
            std::stoi(Text(menu->characters_counter_text)));
  EXPECT_EQ(Text(menu->levelcombat_text), std::to_string(LoadCartas::ActualLevelCombat()));
}

// A returning player's save file, read as the game reads it, then the menu through its frames:
// the gauges reach the save's progress in one second, the campaign button leads to the map, and
// the back key's question quits on "YES".
TEST_F(MainMenuTest, AReturningPlayersSaveThroughTheMenusFrames) {
  // The file must be in place before the store is reset and read again; the reset drops what is in
  // memory, so the values checked below come from the file.
  std::filesystem::copy_file(fixturesDir() / "ui" / "main_menu" / "misdatos.dat",
                             dataDir() / SavedData::kFileName);
  SavedData::Reset();
  ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  DialogModal* question = Question();
  ASSERT_NE(question, nullptr);
  ASSERT_NE(LoadMain(), nullptr);
  const float missions = static_cast<float>(MLoadMission::GetListMissionsString().size());
  RunFor(1.05);
  // The save holds 8 won missions and 16 objectives, the latter measured against three per
  // mission.
  EXPECT_FLOAT_EQ(menu->campaign_fillimage_missions->fillAmount(), 8 / missions);
  EXPECT_FLOAT_EQ(menu->campaign_fillimage_stars->fillAmount(), 16 / (3 * missions));
  EXPECT_EQ(Text(menu->campaign_porcentaje_missions_text),
            std::to_string(static_cast<int>(std::ceil(8 / missions * 100))) + "%");
  for (const char* entry :
       {"Team", "BlackMarket", "Crates", "CardCollection", "Tournament", "Events"})
    EXPECT_TRUE(Shown(entry)) << entry;

  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Campaign"));
  Step();
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleMap);
  EXPECT_EQ(requested, std::vector<std::string>{"missions"});

  // The map's loading is still held back by the fixture's listener, so the menu is there to answer
  // the key.
  TapKey(engine::KeyCode::Escape);
  ASSERT_TRUE(question->gameObject()->activeSelf());
  ASSERT_TRUE(
      engine::EventSystem::Click("AppExitManager/GenericDialogUICanvas(Clone)/Panel/Button2"));
  Step(2);
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(MainMenuTest, WithoutOptionsInTheSceneTheMenuMakesThemAndShowsThemALittleLater) {
  // A controller on its own, without the scene around it, so its options reference starts empty.
  auto* bare = coverline::testing::MakeComponent<MainMenuController>("Menu");
  Step();
  ASSERT_EQ(bare->UIOptions.get(), nullptr);
  bare->OpenOptions();
  Step();
  OptionsMenu* options = engine::FindObjectOfType<OptionsMenu>();
  ASSERT_NE(options, nullptr);
  // One frame after the request the options exist but stay hidden; the short wait below lets the
  // menu take hold of them and show them.
  EXPECT_FALSE(options->isShown());
  RunFor(0.15);
  EXPECT_EQ(bare->UIOptions.get(), options);
  EXPECT_TRUE(options->isShown());
}

TEST_F(MainMenuTest, AClosedCardDetailChecksTheTimedUpgradesFinishedMeanwhile) {
  // The tables have to be loaded before the cards are set up, and both before a card is looked up
  // by id. The fresh data folder holds no card file, hence the expected result below.
  LoadCartas::SetTablesFolder("cards/small");
  ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  SavedData::SaveInt("fucards", 1);
  const DataCard* finished = LoadCartas::GetCardById(1);
  const DataCard* without = LoadCartas::GetCardById(2);
  // This card gets copies and is brought to level 1 before its timed upgrade starts. The other one
  // has its timer started too but owns no copies, so the same check must leave it alone.
  LoadCartas::AddSpecificCard(finished, 6);
  LoadCartas::MejoraNivelCartaNow(finished, true, 0, 0);
  LoadCartas::SetInitialUpgrade(finished, 0, 0);
  LoadCartas::SetInitialUpgrade(without, 0, 0);  // no copies: nothing to upgrade
  // Moves the device clock past the end of the upgrade without waiting; the level does not change
  // until the menu makes its check.
  engine::DeviceClock::Advance(121.0);
  auto metrics = std::make_shared<coverline::testing::RecordingMetrics>();
  Metricas::AddMetricsSystem(metrics);
  auto* bare = coverline::testing::MakeComponent<MainMenuController>("Menu");
  engine::GameObject* done = engine::GameObject::Create("UpgradeCompleted");
  // Starts inactive, so finding it active at the end proves that the menu played the completion.
  done->SetActive(false);
  bare->animationUpgradeCompleted = done;
  Step();
  bare->NewCheckUpgradeCards();
  Step();
  EXPECT_EQ(LoadCartas::LevelCard(finished), 1) << "0.1 s later";
  RunFor(0.15);
  EXPECT_EQ(LoadCartas::LevelCard(finished), 2);
  EXPECT_TRUE(LogContains("CARTA MEJORADA!!:" + finished->name));
  EXPECT_TRUE(LogContains("La carta no tiene porque mejorarse:" + without->name));
  EXPECT_TRUE(done->activeSelf());
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_UPGRADE", 0), 1);
  const std::vector<std::string> names = metrics->Names();
  // Two timers ran out but one upgrade took place, so one reward is reported and the daily counter
  // stands at 1.
  EXPECT_EQ(std::count(names.begin(), names.end(), "PostReward"), 1);
}

}  // namespace

// Several days of play on the menu: each day the popup offers the open day, its claim opens the
// reward screen, and once the cards are taken the save file holds the grant and the claim.
TEST_F(MainMenuTest, OverSeveralDaysThePopupOffersEachDayAndTheFileHoldsItsGrant) {
  SavedData::SaveBool("db_active", true);
  SavedData::SaveInt("mission_7_obj_0", 1);
  SavedData::SaveInt("tutorialMenuActivated", 999);
  // Each day is worked out from this fixed start and not from the previous round, so time spent
  // inside a round does not add up: day 2 is always the start plus 49 hours.
  const int64_t start = engine::DeviceClock::UtcNow().ToFileTimeUtc();
  const std::pair<int, int> kPrizes[] = {{991, 500}, {9910, 5}, {991, 1000}};  // first entries
  // Number of queued entries per day, indexed like the prizes above: the third day queues two, and
  // its first is 1000 of id 991.
  const int kEntries[] = {1, 1, 2};
  const int coins = Centinelas::monedas();
  for (int day = 0; day < 3; ++day) {
    SCOPED_TRACE(day);
    engine::DeviceClock::SetUtcNow(
        engine::DateTime::FromFileTimeUtc(start).AddDays(day).AddHours(1));
    ASSERT_NE(LoadMain(), nullptr);
    RunFor(0.6);
    auto* popup = engine::FindObjectOfType<DailyBonusUI>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(SavedData::LoadInt("dbd", -5), day);
    ASSERT_TRUE(engine::EventSystem::Click("CanvasUIDailyBonus(Clone)/Panel/Days/Day" +
                                           std::to_string(day + 1) + "/Claim"));
    // The reward screen saved the store: the file read back holds the claim and the prize.
    SavedData::Reset();
    // Reading the file back proves that the claim was written to disk before any card was taken,
    // so closing the game at this point would not lose the prize.
    ASSERT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
    EXPECT_TRUE(SavedData::LoadBool("dbg", false));
    EXPECT_EQ(SavedData::LoadInt("dbd", -5), day);
    EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", 0), kEntries[day]);
    EXPECT_EQ(SavedData::LoadInt("PENDING_REWARDS_0", 0), kPrizes[day].first);
    EXPECT_EQ(SavedData::LoadInt("PENDING_REWARDS_0_QUANTITY", 0), kPrizes[day].second);
    TakeRewards();
    EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
    // Later the same day nothing more is offered.
    ASSERT_NE(LoadMain(), nullptr);
    RunFor(0.6);
    auto* again = engine::FindObjectOfType<DailyBonusUI>();
    // Either no popup exists or it exists hidden; both mean that nothing is offered.
    EXPECT_TRUE(again == nullptr || !again->gameObject()->activeSelf());
  }
  // Days 1 and 3 pay 500 and 1000 coins; the second day's prize, id 9910, does not add to this
  // balance.
  EXPECT_EQ(Centinelas::monedas(), coins + 500 + 1000);
}
