// The main menu's event and tournament tiles: the event tile's choice on a set device clock, as
// one table; the tournament tile on the main scene against a loopback time host (the switch in
// the frame a window ends with its badge and news, pending rewards, offline), and a tile without
// tournament definitions.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/centinelas.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/store/carrusel_news.h"
#include "meta/tournaments/data_events_list.h"
#include "meta/tournaments/main_menu_tiles.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/tournament_utils.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/raw_http_server.h"
#include "ui/main_menu/main_menu_controller.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

constexpr int kDay = 86400;

// The number of chapters and their length matter only as a product here, the event's duration: 3
// chapters of kDay make a three-day window. The chapters themselves stay empty.
DataEvent Install(const std::string& key, int offsetSeconds, int chapters, int chapterSeconds,
                  const std::string& title = "Desert Storm") {
  DataEvent e;
  e.EventKey = key;
  e.Title = title;
  e.EventType = DataEvent::DataEventType::INSTALL;
  e.SecondsToOpenFromInstall = offsetSeconds;
  e.duracionChapter = chapterSeconds;
  e.list_chapters.resize(static_cast<size_t>(chapters));
  return e;
}

// Starts from an install event with no offset and changes its type, so the opening follows the day
// and month and not the install date.
DataEvent Yearly(const std::string& key, int day, int month, int chapters, int chapterSeconds,
                 const std::string& title = "Winter Siege") {
  DataEvent e = Install(key, 0, chapters, chapterSeconds, title);
  e.EventType = DataEvent::DataEventType::DATE;
  e.AvailableDateDay = day;
  e.AvailableDateMonth = month;
  return e;
}

// Takes the event by value, so any event from the helpers above can be wrapped without altering
// it.
DataEvent Chained(DataEvent e, const std::string& previous, int delaySeconds) {
  e.PreviousEventClosedToOpenThis = previous;
  e.SecondsToOpenFromPreviousEvent = delaySeconds;
  return e;
}

// One row: the events, their saved states (moments as seconds from now), what the tile shows and
// the states saved afterwards.
struct EventCase {
  const char* name;
  std::vector<DataEvent> events;
  int installSecondsAgo;
  // Full keys with their saved values, such as "EvA_status". The list of starts below holds bare
  // event keys instead, and the test adds "_timestarted" to them.
  std::vector<std::pair<std::string, int>> statuses;
  std::vector<std::pair<std::string, int>> startedSecondsAgo;
  std::string shownName;
  std::string shownTime;  // its text key, then what follows
  std::vector<std::pair<std::string, int>> savedAfter;
  // The tile is dimmed to 0.5 when there is no event to show.
  float alpha = 1;
  // How many local notifications are left queued after the run: one for an event about to open,
  // none otherwise.
  size_t pending = 0;
};

// Lets gtest print a failing row by its name; without it the struct would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const EventCase& c) {
  return os << c.name;
}

// Now: Tuesday 10 March 2026, 12:00 (the device's time zone is UTC).
const DateTime kNow(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc);

// The saved states are 0 not open, 1 available, 2 started, 3 closed. From 10 March 12:00 to 25
// March 00:00 is 14 d 12 h, within the 20-day limit; 25 April is 45 days off and stays hidden. EvC
// counts from EvA's start a day ago, not from the install: 1 d 30 min 05 s less 1 d leaves 30 min
// 05 s. An event of one day started an hour ago has 23 h left.
const std::vector<EventCase> kEventCases = {
    {"AnInstallEventPastItsWindowNeverStartedIsStillAvailable",
     {Install("EvA", 2 * kDay, 3, kDay)},
     10 * kDay,
     {},
     {},
     "DESERT STORM",
     "AVAILABLE NOW|!",
     {{"EvA_status", 1}}},
    {"AYearlyEventClosedLastYearOpensAgainWithin20Days",
     {Yearly("EvW", 25, 3, 2, 7 * kDay)},
     0,
     {{"EvW_status", 3}},
     {},
     "WINTER SIEGE",
     "THIS EVENT WILL BE OPENED IN| 14 d 12 h",
     {{"EvW_status", 0}},
     1,
     1},
    {"AYearlyEventMoreThan20DaysAwayIsNotShown",
     {Yearly("EvW", 25, 4, 2, 7 * kDay)},
     0,
     {{"EvW_status", 3}},
     {},
     "",
     "Coming soon|",
     {{"EvW_status", 0}},
     0.5f},
    {"AChainedEventWaitsForThePreviousOneToClose",
     {Install("EvA", 40 * kDay, 3, kDay), Chained(Install("EvB", 0, 9, kDay), "EvA", 60)},
     0,
     {},
     {},
     "",
     "Coming soon|",
     {{"EvA_status", 0}, {"EvB_status", 0}},
     0.5f},
    {"AClosedChainedEventHandsItsReferenceToTheEventsAfterIt",
     {Install("EvA", 0, 3, kDay), Chained(Install("EvB", 0, 9, kDay), "EvA", 60),
      Install("EvC", kDay + 30 * 60 + 5, 3, kDay)},
     100 * kDay,
     {{"EvA_status", 3}, {"EvB_status", 3}},
     {{"EvA", kDay}},
     "DESERT STORM",
     "THIS EVENT WILL BE OPENED IN| 30 min 05 s",
     {},
     1,
     1},
    {"AnUpcomingEventTwoDaysAndThreeHoursAway",
     {Install("EvA", 2 * kDay + 3 * 3600, 3, kDay)},
     0,
     {},
     {},
     "DESERT STORM",
     "THIS EVENT WILL BE OPENED IN| 2 d 03 h",
     {{"EvA_status", 0}},
     1,
     1},
    {"AYearlyEventStartingInsideTheFirstRangeWinsTheTie",
     {Install("EvA", 2 * kDay, 6, kDay), Yearly("EvW", 10, 3, 1, 3 * kDay)},
     4 * kDay,
     {},
     {},
     "WINTER SIEGE",
     "AVAILABLE NOW|!",
     {{"EvW_status", 1}, {"EvA_status", 0}}},
    {"AYearlyEventOnALaterDayOfItsWindowLosesTheTie",
     {Install("EvA", 2 * kDay, 6, kDay), Yearly("EvW", 9, 3, 1, 3 * kDay)},
     4 * kDay,
     {},
     {},
     "DESERT STORM",
     "AVAILABLE NOW|!",
     {{"EvA_status", 1}, {"EvW_status", 0}}},
    {"ARunningEventCountsDownToItsEnd",
     {Install("EvA", 2 * kDay, 1, kDay)},
     0,
     {{"EvA_status", 2}},
     {{"EvA", 3600}},
     "DESERT STORM",
     "WILL BE CLOSED IN| 23 h 00 min",
     {{"EvA_status", 2}}},
    {"AnEventStartedLongAgoWaitsForItsRewards",
     {Install("EvA", 2 * kDay, 1, kDay)},
     30 * kDay,
     {{"EvA_status", 2}},
     {{"EvA", 20 * kDay}},
     "DESERT STORM",
     "GET REWARDS|",
     {{"EvA_status", 2}}},
    {"TheUndergroundZombiesTitleShowsInItsOwnScriptInAnyLetterCase",
     {Install("EvZ", 2 * kDay, 3, kDay, "dUZEROZ erazeZIVODO")},
     10 * kDay,
     {},
     {},
     "地下丧尸",
     "AVAILABLE NOW|!",
     {{"EvZ_status", 1}}},
    {"ABuildAboveTheLimitIsNotOffered",
     {[] {
       // The helpers have no parameter for the build limit, so a lambda sets it on the way into
       // the table. The window itself is open, as in the first row, so the limit alone keeps the
       // event from being offered.
       DataEvent e = Install("EvA", 2 * kDay, 3, kDay);
       e.MaxIdBuild = 100;
       return e;
     }()},
     10 * kDay,
     {},
     {},
     "",
     "Coming soon|",
     {{"EvA_status", 0}},
     0.5f},
    {"AClosedInstallEventLeavesNothingToShow",
     {Install("EvA", 2 * kDay, 3, kDay)},
     10 * kDay,
     {{"EvA_status", 3}},
     {},
     "",
     "Coming soon|",
     {{"EvA_status", 3}},
     0.5f},
};

// Serves both the table and the plain tests after it. The plain ones must not call GetParam, which
// has no value outside a TEST_P.
class EventTileTest : public coverline::testing::EngineTest,
                      public ::testing::WithParamInterface<EventCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    DeviceClock::SetUtcOffset(engine::TimeSpan::Zero());
    DeviceClock::SetUtcNow(kNow);
    // The menu is put together by hand with just the objects the event tile writes to, so no scene
    // is loaded and the tournament side stays out of it.
    menu = engine::GameObject::Create("Menu")->AddComponent<MainMenuController>();
    menu->event_canvasgroup =
        engine::GameObject::Create("Tile")->AddComponent<engine::CanvasGroup>();
    menu->event_image = engine::GameObject::Create("Picture")->AddComponent<engine::Image>();
    menu->event_name_text = engine::GameObject::Create("Name")->AddComponent<engine::Text>();
    menu->event_time_text = engine::GameObject::Create("Time")->AddComponent<engine::Text>();
  }

  MainMenuController* menu = nullptr;
};

TEST_P(EventTileTest, TheTileShowsTheEventThatMattersMost) {
  const EventCase& c = GetParam();
  // Taken once, so that every saved moment of a row is counted from the same second.
  const int64_t now = Centinelas::datetime_now();
  SavedData::SaveInt("install_date", static_cast<int>(now - c.installSecondsAgo));
  for (const auto& [key, status] : c.statuses) SavedData::SaveInt(key, status);
  for (const auto& [key, ago] : c.startedSecondsAgo)
    SavedData::SaveInt(key + "_timestarted", static_cast<int>(now - ago));
  MainMenuTiles tiles;
  // A list set beforehand is used as it is; left null, checkEvents loads the one of the content.
  tiles.eventslist = std::make_shared<DataEventsList>();
  tiles.eventslist->list_events = c.events;
  // With this entry already queued, an expected count of 0 shows that the queue was emptied, and a
  // count of 1 that it was emptied and then filled anew.
  EventLocalNotificationUtils::Pending.push_back(DataEvent{});  // emptied by every run

  tiles.checkEvents(*menu);

  const std::string shown = c.shownTime;
  // The part before the bar is translated and the part after it is taken literally: "GET REWARDS|"
  // is a key with nothing after it. The expected text so follows the language files.
  const size_t bar = shown.find('|');
  EXPECT_EQ(menu->event_time_text->text,
            LoadLanguage::gettext(shown.substr(0, bar)) + shown.substr(bar + 1));
  EXPECT_EQ(menu->event_name_text->text, c.shownName);
  EXPECT_FLOAT_EQ(menu->event_canvasgroup->alpha, c.alpha);
  // An empty name in the row also means that no event is selected.
  EXPECT_EQ(tiles.eventoSeleccionado != nullptr, !c.shownName.empty());
  // A key that was not saved reads as 0, the same as an event saved as not open.
  for (const auto& [key, status] : c.savedAfter)
    EXPECT_EQ(SavedData::LoadInt(key, 0), status) << key;
  EXPECT_EQ(EventLocalNotificationUtils::Pending.size(), c.pending);
}

// gtest accepts only letters, digits and underscores in these names and needs them to be unique,
// hence the long names in the table.
INSTANTIATE_TEST_SUITE_P(Cases, EventTileTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The list is empty, so the zombie event's state comes from the desert event's saved state and not
// from the choice among events.
TEST_F(EventTileTest, TheLegacyZombieEventIsClosedWithTheDesertOne) {
  SavedData::SaveInt("EventDesert01_status", 3);
  MainMenuTiles tiles;
  tiles.eventslist = std::make_shared<DataEventsList>();
  tiles.checkEvents(*menu);
  EXPECT_EQ(SavedData::LoadInt("EventZombie01_status", 0), 3);
}

TEST_F(EventTileTest, TheContentsInstallEventOpensTwoDaysAfterInstallAndItsPreviewShowsTheTime) {
  // Installed 90 seconds less than two days ago, so the event opens in 90 seconds: 01 min 30 s.
  SavedData::SaveInt("install_date", static_cast<int>(Centinelas::datetime_now() - 2 * kDay + 90));
  MainMenuTiles tiles;  // the list of content/
  tiles.checkEvents(*menu);
  ASSERT_NE(tiles.eventslist, nullptr);
  EXPECT_EQ(menu->event_name_text->text, "DESERT STORM");
  EXPECT_EQ(menu->event_time_text->text,
            LoadLanguage::gettext("THIS EVENT WILL BE OPENED IN") + " 01 min 30 s");
  ASSERT_NE(menu->event_image->sprite.get(), nullptr);
  // The event isn't open yet, so going to it brings up the preview of its rewards and not the
  // events scene.
  tiles.GotoEvents(*menu);
  auto* preview = engine::FindObjectOfType<canvasui_event_showrewards>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->openin_text->text, menu->event_time_text->text);
}

// --- the tournament tile ---

std::string Answer(const std::string& date) {
  // The menu takes its time from the Date header. The body is there to make a complete answer, and
  // Content-Length must match its six bytes "GIF89a".
  return "HTTP/1.1 200 OK\r\nDate: " + date +
         "\r\nContent-Type: image/gif\r\nContent-Length: 6\r\nConnection: close\r\n\r\nGIF89a";
}

// The content's calendar: the daily tournament 1 runs 10:00 to 08:00 the next day, the weekly
// tournament 2 Monday 12:00 to Sunday 20:00, from Monday 4 March 2019.
constexpr const char* kDailyEnding = "Mon, 11 Mar 2019 07:59:56 GMT";  // only the daily runs
// Wednesday noon lies inside both windows: the daily one that opened at 10:00 and the weekly one
// that runs from Monday to Sunday.
constexpr const char* kBothRunning = "Wed, 06 Mar 2019 12:00:00 GMT";

// Runs the real main scene, which asks a server on this machine for the time. The answer comes in
// real time while the frames are stepped by hand, so the tests wait for a state and not for a
// number of frames.
class TournamentTileTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    // Holds scene loads back from activation, so the main scene stays loaded while the tests read
    // its menu.
    Centinelas::OnLoadSceneAsync().AddListener(
        [](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          if (op) op->setAllowSceneActivation(false);
        });
  }
  // The engine is taken down first, so a request still under way has its server until the engine
  // is gone.
  void TearDown() override {
    EngineTest::TearDown();
    server_.reset();
  }
  // Must be called before LoadMain, because the menu asks for the time as it starts. The server is
  // created first since the address comes from it, and a second call replaces the server of the
  // first.
  void Online(const std::string& date) {
    server_ = std::make_unique<coverline::testing::RawHttpServer>(Answer(date));
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    InternetReachability::setTimeUrl(server_->url("/pixel.png"));
  }
  // Checks before each step, so it returns in the very frame in which the condition came true,
  // with no further frame run. The limit counts simulated seconds; the sleep gives the server's
  // thread real time to answer between frames. The last check covers the final frame.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    const int frames = static_cast<int>(seconds / frameTime());
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  MainMenuController* LoadMain() {
    engine::SceneManager::LoadScene("main");
    Step(2);
    return engine::FindObjectOfType<MainMenuController>();
  }
  static std::string Label(const MainMenuController* m) {
    return m->tournament_time_text ? m->tournament_time_text->text : "<none>";
  }
  static bool Badge(const MainMenuController* m) {
    return m->TournamentNotification && m->TournamentNotification->activeSelf();
  }
  // Gives -1 without a panel, which can't be taken for an empty one.
  static int NewsCount(const MainMenuController* m) {
    return m->NewsPanel ? m->NewsPanel->NewsCount() : -1;
  }

  std::unique_ptr<coverline::testing::RawHttpServer> server_;
};

TEST_F(TournamentTileTest, WhenTheOpenTournamentEndsTheLabelBadgeAndNewsSwitchInThatFrame) {
  // The answer's time is four seconds before the daily tournament ends at 08:00, so the end comes
  // within the test's own frames.
  Online(kDailyEnding);
  MainMenuController* menu = LoadMain();
  ASSERT_NE(menu, nullptr);
  // Taken before the time arrives, because the content may have news of its own; the tests compare
  // against this count.
  const int newsBefore = NewsCount(menu);
  const std::string closeIn = LoadLanguage::gettext("CLOSE IN") + " ";
  const std::string openIn = LoadLanguage::gettext("OPEN IN") + " ";
  // Waits for the badge as well as the active flag, so the label and news checked below have been
  // updated too.
  ASSERT_TRUE(StepUntil([&] { return menu->tournamentActived && Badge(menu); }));
  EXPECT_TRUE(menu->tournamentAvailable);
  EXPECT_EQ(Centinelas::CurrentTournamentID, 1);
  // rfind with position 0 tests for a beginning. Fewer than ten seconds are left, so the seconds
  // start with 0 whichever frame this is.
  EXPECT_EQ(Label(menu).rfind(closeIn + "00m 0", 0), 0u) << Label(menu);
  // A tournament nobody played yet is announced.
  EXPECT_EQ(NewsCount(menu), newsBefore + 1);
  // newsIdx is -1 when the menu has no news in the panel, so it is checked before it is used as an
  // index.
  ASSERT_GE(menu->newsIdx, 0);
  auto* ticker = dynamic_cast<CarruselNews*>(menu->NewsPanel.get());
  ASSERT_NE(ticker, nullptr);
  EXPECT_EQ(ticker->News[static_cast<size_t>(menu->newsIdx)].text,
            LoadLanguage::gettext("NEW_SKIRMISH"));
  EXPECT_EQ(ticker->News[static_cast<size_t>(menu->newsIdx)].sceneToLoad, "tournament");

  // Copied, because after the end the same field holds the date of the next opening, and the wait
  // would then chase a moving date.
  const DateTime end = menu->currentTournamentEndDate;
  // Ends in the first frame whose time is past the end. No Step may come between this and the
  // checks below, or they would allow the switch to be a frame late.
  ASSERT_TRUE(StepUntil([&] { return menu->last_requested_time > end; }));
  // The same frame: the next start, no badge, no news of the menu's own.
  EXPECT_FALSE(menu->tournamentAvailable);
  // Nothing runs just after 08:00 on this Monday: the daily one opens again at 10:00 and the
  // weekly one at 12:00.
  EXPECT_EQ(Centinelas::CurrentTournamentID, -1);
  EXPECT_EQ(Label(menu).rfind(openIn, 0), 0u) << Label(menu);
  EXPECT_FALSE(Badge(menu));
  EXPECT_EQ(menu->newsIdx, -1);
  EXPECT_EQ(NewsCount(menu), newsBefore);
}

TEST_F(TournamentTileTest, PendingRewardsShowGetRewardsOrNothingWithoutPoints) {
  // Both amounts give the badge and the news; only the label differs, being empty at 0 points and
  // asking to collect at 5.
  for (const int points : {0, 5}) {
    SavedData::SaveBool(PlayerDataHelper::kPendingRewards, true);
    SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, points);
    // A new server for each pass, set up before the scene loads again.
    Online(kBothRunning);
    MainMenuController* menu = LoadMain();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(StepUntil([&] { return menu->tournamentActived && Badge(menu); })) << points;
    // One more frame for the label to follow the badge.
    Step();
    EXPECT_EQ(Label(menu), points < 1 ? "" : LoadLanguage::gettext("GET REWARDS")) << points;
    auto* ticker = dynamic_cast<CarruselNews*>(menu->NewsPanel.get());
    ASSERT_NE(ticker, nullptr);
    ASSERT_GE(menu->newsIdx, 0);
    EXPECT_EQ(ticker->News[static_cast<size_t>(menu->newsIdx)].text,
              LoadLanguage::gettext("SKIRMISH_FINISHED_NOTIF"));
  }
}

TEST_F(TournamentTileTest, OfflineTheTileAsksForAConnection) {
  engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
  MainMenuController* menu = LoadMain();
  ASSERT_NE(menu, nullptr);
  // No answer will come, so there is no state to wait for; a fixed number of frames gives the menu
  // time to settle.
  Step(40);
  EXPECT_FALSE(menu->tournamentActived);
  EXPECT_FALSE(menu->tournamentAvailable);
  // The text is the menu's own constant, compared without translation.
  EXPECT_EQ(Label(menu), MainMenuController::kNoInternetText);
  EXPECT_FALSE(Badge(menu));
}

// Uses a bare menu and calls the tile's methods directly. With an empty list every index is
// outside it, so each method has to check before reading a definition.
TEST_F(TournamentTileTest, WithoutDefinitionsNoTournamentIsReadAndTheIndexStaysOutside) {
  auto* menu = engine::GameObject::Create("Menu")->AddComponent<MainMenuController>();
  menu->tournament_time_text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  menu->TournamentNotification = engine::GameObject::Create("Badge");
  MainMenuTiles tiles;
  tiles.alltournaments = std::make_shared<DataTournaments>();
  // The player took part in tournament 1, an id that the empty list can't resolve.
  SavedData::SaveInt(PlayerDataHelper::kTournamentID, 1);
  SavedData::SaveBool(PlayerDataHelper::kTookPlace, true);
  menu->tournamentActived = true;
  menu->tournamentAvailable = true;
  menu->currentTournamentIdx = -1;
  const DateTime now(2019, 3, 11, 9, 0, 0, DateTimeKind::Utc);
  // One second in the past, so the countdown below finds the running tournament already over.
  menu->currentTournamentEndDate = now.AddSeconds(-1);

  // Without a tournament to choose, the result is -1 and not the first index.
  EXPECT_EQ(tiles.updateCurrentTournamentTime(*menu, now), -1);
  tiles.CheckTournamentNotifications(*menu);  // the last played id names no definition
  EXPECT_FALSE(PlayerDataHelper::HasTournamentPendingRewards());
  // The ended tournament's id is unknown: it counts as another one, so its rewards wait.
  tiles.updateTournamentCountdown(*menu, now);
  // The saved id 1 is compared with an ended tournament that has no id. They differ, so the one
  // the player took part in counts as over and its rewards become pending.
  EXPECT_TRUE(PlayerDataHelper::HasTournamentPendingRewards());
  EXPECT_EQ(menu->currentTournamentIdx, -1);
}

// Stored dates that look wrong are generated again from the calendar: a next start three whole
// days away with nothing running, or two tournaments running at once; a start 2 days 23 hours
// away is kept. (The time host's answer is the same in every case: the menu keeps the time it
// was last told for a while.)
TEST_F(TournamentTileTest, InconsistentStoredDatesAreGeneratedAgainFromTheCalendar) {
  struct Case {
    const char* name;
    double startInHours;  // the window stored for both tournaments, from the answer's time
    double endInHours;
    // Null means that the stored dates are kept, and the number of resets in the log must then be
    // 0.
    const char* repair;     // the log line, or null
    int current;            // Centinelas::CurrentTournamentID afterwards
    double countdownHours;  // from the answer's time to the date counted down to
  };
  // At 09:00 the daily opens at 10:00 and the weekly at 12:00 by the calendar.
  const DateTime nine(2019, 3, 11, 9, 0, 0, DateTimeKind::Utc);
  // At 72 h the stored start is three whole days away and the dates are made again, so the
  // countdown becomes 1 h, to the daily opening at 10:00. At 71 h it is 2 d 23 h, the dates stay
  // and the countdown is 71 h. A window from -1 h to 5 h for both ids means two running at once,
  // and making the dates again leaves none running.
  const Case cases[] = {
      {"three days away", 72, 94, "There is a problem with the time. RESET TIME TOURNAMENTS", -1,
       1},
      {"2 d 23 h away", 71, 93, nullptr, -1, 71},
      {"two running", -1, 5,
       "There is a problem with the number of tournaments. RESET TIME TOURNAMENTS", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<DataTournaments> calendar = DataTournaments::Load();
    ASSERT_TRUE(calendar);
    // The dates are saved data and outlast the scene, so those of the case before are removed
    // first.
    TournamentUtils::ClearDates(calendar->list_tournaments);
    ClearLog();
    // Both tournaments get the same window, so neither offers an earlier date that would hide the
    // effect of the other.
    for (const int id : {1, 2})
      TournamentUtils::SaveTournamentDates(id, nine.AddHours(c.startInHours).ToFileTimeUtc(),
                                           nine.AddHours(c.endInHours).ToFileTimeUtc());
    Online("Mon, 11 Mar 2019 09:00:00 GMT");
    MainMenuController* menu = LoadMain();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(StepUntil([&] { return menu->tournamentActived; }));
    // Gives the menu one more frame to act on the time it has received before the log and dates
    // are read.
    Step();
    EXPECT_TRUE(LogContains("Response: "));
    // Counted, not just searched for, so a reset repeated in each frame would fail as well.
    EXPECT_EQ(CountLog("RESET TIME TOURNAMENTS"), c.repair ? 1u : 0u);
    if (c.repair) EXPECT_TRUE(LogContains(c.repair));
    EXPECT_EQ(Centinelas::CurrentTournamentID, c.current);
    // With no tournament running this field holds the next start, so the difference is the
    // countdown's target in hours.
    const double hours = (menu->currentTournamentEndDate - nine).TotalSeconds() / 3600;
    // A hundredth of an hour is 36 seconds, far less than the gap between the right date and any
    // other in the table.
    EXPECT_NEAR(hours, c.countdownHours, 0.01);
  }
}

}  // namespace
