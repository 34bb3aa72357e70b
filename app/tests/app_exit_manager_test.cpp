// The application manager: one persistent object with the shared dialogs made hidden, the
// connecting panel that counts its shows, hides when every show is matched and goes with every
// scene change; the focus handling, the resume check and the clock checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/app_exit_manager.h"
#include "app/replace_save_dialog.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene_manager.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "services/platform/notifications_utils.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/raw_http_server.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

class AppExitManagerTest : public coverline::testing::EngineTest {};

TEST_F(AppExitManagerTest, OneManagerKeepsTheSharedDialogsHidden) {
  AppExitManager* m = AppExitManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(AppExitManager::Instance(), m);
  ASSERT_NE(m->ModalDialog(), nullptr);
  ASSERT_NE(m->Error(), nullptr);
  EXPECT_FALSE(m->ModalDialog()->gameObject()->activeSelf());
  EXPECT_FALSE(m->Error()->gameObject()->activeSelf());
  EXPECT_FALSE(m->isConnectingPanelShown());
  // A second manager destroys itself.
  engine::Ref<AppExitManager> second(
      engine::GameObject::Create("Other")->AddComponent<AppExitManager>());
  // One frame is enough for the second manager to go. `second` is an engine::Ref, which tests
  // false once its object is destroyed, so the check below needs no pointer to a dead object.
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(AppExitManager::Instance(), m);
}

TEST_F(AppExitManagerTest, TheConnectingPanelHidesOnceEveryShowIsMatched) {
  AppExitManager* m = AppExitManager::Instance();
  // The count runs 1, 2, then 1 after the first hide with the panel still up, and 0 after the
  // second. The third hide has no show to match; if it took the count to -1, the next show would
  // only bring it back to 0.
  m->ShowConnectingPanel();
  m->ShowConnectingPanel();
  m->HideConnectingPanel();
  EXPECT_TRUE(m->isConnectingPanelShown());
  m->HideConnectingPanel();
  m->HideConnectingPanel();
  EXPECT_FALSE(m->isConnectingPanelShown());
  EXPECT_EQ(m->connectingCount(), 0) << "surplus hides never go below 0";
}

TEST_F(AppExitManagerTest, ASceneChangeHidesTheConnectingPanelWhateverTheCount) {
  AppExitManager* m = AppExitManager::Instance();
  // Three shows without a single hide leave the count at 3, so the reset to 0 checked below can
  // only come from the scene change.
  m->ShowConnectingPanel();
  m->ShowConnectingPanel();
  m->ShowConnectingPanel();
  engine::SceneManager::LoadScene("main");
  Step(2);
  EXPECT_EQ(AppExitManager::Instance(), m) << "kept across the load";
  EXPECT_FALSE(m->isConnectingPanelShown());
  EXPECT_EQ(m->connectingCount(), 0);
}

TEST_F(AppExitManagerTest, TheNativePopupFlagAndTheRemoteStorageOfThisEdition) {
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
  AppExitManager::setIsNativePopupOnForeground(true);
  EXPECT_TRUE(AppExitManager::IsNativePopupOnForeground());
  AppExitManager* m = AppExitManager::Instance();
  engine::RoutineHandle h = m->StartRoutine(m->InitRemoteStorage());
  // The two runs put the looks at 1.9 s and 2.1 s, one on each side of the 2 s wait.
  RunFor(1.9);
  EXPECT_FALSE(h.done()) << "the set-up settles for 2 s";
  RunFor(0.2);
  EXPECT_TRUE(h.finished()) << "no remote store: nothing more";
}

TEST_F(AppExitManagerTest, TheManagerCarriesEveryDialogAndStartsTheNotifications) {
  AppExitManager* m = AppExitManager::Instance();
  ASSERT_NE(m->ReplaceDialog(), nullptr);
  EXPECT_FALSE(m->ReplaceDialog()->gameObject()->activeSelf());
  EXPECT_NE(m->NotificationUI(), nullptr);
  EXPECT_NE(m->NotificationUILocal(), nullptr);
  EXPECT_TRUE(NotificationsUtils::IsInitialised());
}

// The resume check against recording doubles of its neighbours.
engine::Routine<TimeRequestResponse> Answer(TimeRequestResponse r) {
  // Ends with its value without waiting for a frame, so the clock question is answered with no
  // network. The record is taken by value because the coroutine keeps its own copy; a reference
  // could outlive what it refers to.
  co_return r;
}
// The co_return is what makes this a coroutine. With an empty body it would be a plain function
// that returns no Routine.
engine::Routine<> Nothing() {
  co_return;
}

// The doubles append their names to `calls`, so a test can compare a whole sequence of steps with
// one list. They hold `this` and read the fixture's fields when they are called, so a test may
// change an answer after SetUp.
class ResumeCheckTest : public AppExitManagerTest {
 protected:
  void SetUp() override {
    AppExitManagerTest::SetUp();
    SavedData::LoadAllData();
    // Taken by reference: the assignments below have to reach the manager's own record, and a copy
    // would leave its functions in place.
    AppExitNeighbours& n = AppExitManager::neighbours();
    auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    n.inMission = [this] { return inMission; };
    // The timeout, cut to whole seconds, becomes part of the recorded name: 10.0f is noted as
    // "internetTime(10)". The variant without a timeout is noted as "internetTime()", so a list
    // shows which of the two was asked.
    n.internetTimeWithin = [this](float timeout) {
      calls.push_back("internetTime(" + std::to_string(static_cast<int>(timeout)) + ")");
      return Answer(internet);
    };
    n.internetTime = [this] {
      calls.push_back("internetTime()");
      return Answer(internet);
    };
    n.clearAllActiveBoosts = rec("clearAllActiveBoosts");
    n.checkVip = rec("checkVip");
    n.checkAdvancedUsers = rec("checkAdvancedUsers");
    n.checkDailyBonusBoost = rec("checkDailyBonusBoost");
    n.refreshSubscription = rec("refreshSubscription");
    n.checkCustomSubscription = rec("checkCustomSubscription");
    n.videoViewerRequest = [this] {
      calls.push_back("videoViewerRequest");
      return Nothing();
    };
    // Also samples the panel at the moment the upper bar is asked for, since a panel shown and
    // hidden within one frame would escape the look AwayFor takes after each step. `manager` is
    // tested because the lambda is installed before the pointer is set.
    n.hasUpperBar = [this] {
      shownConnecting |= manager && manager->isConnectingPanelShown();
      return true;
    };
    n.upperBarCanHandleBack = [] { return true; };
    n.canCollectPendingRewards = [] { return true; };
    n.upperBarCleanUI = rec("cleanUI");
    n.showPendingRewards = rec("showPendingRewards");
    n.checkEquipoNotifications = rec("checkEquipoNotifications");
    n.checkNotifFreeCrates = rec("checkNotifFreeCrates");
    n.reenterTournament = rec("reenterTournament");
    manager = AppExitManager::Instance();
    internet = {true, engine::DeviceClock::UtcNow()};
  }
  // Away for `seconds` of device time, then back; the frames run until the check is over.
  void AwayFor(double seconds) {
    engine::Application::InjectFocus(false);
    Step();
    // The clock moves only after the focus is lost, because losing it takes the stamp (`bgTime`)
    // from which the absence is counted.
    engine::DeviceClock::Advance(seconds);
    // The internet's answer has to follow the clock just moved. Left at its old value, an absence
    // of six minutes would read as a device clock six minutes ahead, beyond the five that the
    // resume check tolerates.
    internet.time = engine::DeviceClock::UtcNow();
    engine::Application::InjectFocus(true);
    // `i == 0` forces one frame even if the check has not begun yet, and the limit of 600 frames
    // ends the loop if the check never does.
    for (int i = 0; i < 600 && (i == 0 || manager->isCheckingCoherence()); ++i) {
      Step();
      shownConnecting |= manager->isConnectingPanelShown();
    }
  }
  std::vector<std::string> calls;
  bool inMission = false;
  // Only ever set, never cleared by the helpers, so a panel that has already gone again still
  // counts as shown.
  bool shownConnecting = false;
  // The answer of both clock doubles. AwayFor renews only its `time`; the `internet` flag stays as
  // the test set it.
  TimeRequestResponse internet;
  AppExitManager* manager = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(ResumeCheckTest, AnAbsenceOfFourMinutesFiftyNineChecksNothing) {
  // 299 s here and 300 s in the next test pin the limit: an absence of exactly five minutes
  // already counts as long enough.
  AwayFor(4 * 60 + 59);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(shownConnecting);
  EXPECT_FALSE(manager->isCheckingCoherence());
}

TEST_F(ResumeCheckTest, AfterFiveMinutesEveryStepRunsInOrder) {
  AwayFor(5 * 60);
  // Neither "cleanUI" nor "showPendingRewards" is in the list, although the doubles for the upper
  // bar, its back handling and the collecting of rewards all answer true.
  EXPECT_EQ(calls, (Calls{"internetTime(10)", "clearAllActiveBoosts", "checkVip",
                          "checkAdvancedUsers", "checkDailyBonusBoost", "refreshSubscription",
                          "checkCustomSubscription", "videoViewerRequest",
                          "checkEquipoNotifications", "checkNotifFreeCrates", "reenterTournament"}))
      << "the pending rewards are the main menu's only";
  EXPECT_TRUE(shownConnecting);
  EXPECT_FALSE(manager->isConnectingPanelShown());
  EXPECT_EQ(manager->connectingCount(), 0);
  EXPECT_TRUE(LogContains("[AppExitManager:CheckCoherence] Elapsed minutes: 5"));
}

TEST_F(ResumeCheckTest, OfflineTheEngagementRequestIsSkipped) {
  internet.internet = false;
  AwayFor(6 * 60);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "videoViewerRequest"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "checkCustomSubscription"), 1);
}

TEST_F(ResumeCheckTest, InAMissionOnlyTheNotificationsAreClearedAndTheScreenRestored) {
  // Gives the manager a known screen to come back to: losing the focus puts `background` in its
  // place, and regaining it must bring `menu` back.
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  inMission = true;
  engine::Application::InjectFocus(false);
  Step();
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::background);
  // Emptied here so that the line looked for below can only come from regaining the focus. The
  // hour that follows is far beyond five minutes, so the empty `calls` is due to the mission and
  // not to a short absence.
  ClearLog();
  engine::DeviceClock::Advance(3600.0);
  engine::Application::InjectFocus(true);
  Step(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(LogContains("Clearing notifications"));
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu);
}

TEST_F(ResumeCheckTest, ANativePopupInFrontLeavesOnlyThePanelTheBadgesAndTheTournament) {
  AppExitManager::setIsNativePopupOnForeground(true);
  // A shared save normally runs the cloud checks, which log "Remote storage not available" when
  // there is no store. Setting it here makes the absence of that line show that the popup flag
  // holds them back.
  SavedData::SaveBool("multidevice", true);
  AwayFor(10 * 60);
  EXPECT_EQ(calls,
            (Calls{"checkEquipoNotifications", "checkNotifFreeCrates", "reenterTournament"}));
  EXPECT_TRUE(shownConnecting);
  EXPECT_FALSE(LogContains("Remote storage not available"));
}

TEST_F(ResumeCheckTest, ASharedSaveRunsTheCloudChecksFirst) {
  SavedData::SaveBool("multidevice", true);
  AwayFor(5 * 60);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "internetTime(10)");
  // The cloud flows are not among the recording doubles, so the log is their trace. With no store
  // installed each of the two logs this line once and ends.
  EXPECT_EQ(CountLog("Remote storage not available"), 2u) << "the session lock and the question";
}

TEST_F(ResumeCheckTest, LosingFocusRenewsTheStampAndSchedulesTheNotifications) {
  // Read just before the focus goes, with no frame in between, so that `bgTime` can be compared
  // for equality.
  const engine::DateTime lost = engine::DeviceClock::Now();
  engine::Application::InjectFocus(false);
  EXPECT_TRUE(LogContains("[GameSessionUtils:RenewSession]Saving game session"));
  EXPECT_TRUE(LogContains("Creating notifications"));
  EXPECT_EQ(manager->bgTime(), lost);
}

// The clock checks, at their limits.
class ClockCheckTest : public ResumeCheckTest {
 protected:
  // Runs the check, closing the time-traveller dialog when it shows; true when it showed.
  bool Run(engine::Routine<> check) {
    engine::RoutineHandle h = manager->StartRoutine(std::move(check));
    bool shown = false;
    // A check that shows the dialog goes on only once it is closed, so it is closed in the frame
    // that finds it active. After ten frames the loop gives up and the `finished()` check fails
    // instead of the test hanging.
    for (int i = 0; i < 10 && !h.done(); ++i) {
      Step();
      if (manager->Error()->gameObject()->activeSelf()) {
        shown = true;
        manager->Error()->Close();
      }
    }
    EXPECT_TRUE(h.finished());
    return shown;
  }
  TimeRequestResponse Ahead(double seconds) {
    // Puts the internet time behind the device clock, which is the same as the device running
    // ahead. A second is 10,000,000 ticks, so Ahead(300) subtracts 3,000,000,000; a negative
    // argument such as Ahead(-301) makes the device run behind.
    return {true, engine::DeviceClock::UtcNow().AddTicks(-static_cast<int64_t>(seconds * 1e7))};
  }
};

TEST_F(ClockCheckTest, TheResumeCheckToleratesFiveMinutesAndNoMore) {
  // This form of CheckTime is handed its answer, so `internet` plays no part. 300 s passes and 301
  // s does not, and each failure adds one to TimeTravels.
  EXPECT_FALSE(Run(manager->CheckTime(Ahead(300))));
  EXPECT_EQ(Centinelas::TimeTravels(), 0);
  EXPECT_TRUE(Run(manager->CheckTime(Ahead(301))));
  EXPECT_EQ(Centinelas::TimeTravels(), 1);
  EXPECT_TRUE(Run(manager->CheckTime(Ahead(-301)))) << "behind counts as much as ahead";
  EXPECT_EQ(Centinelas::TimeTravels(), 2);
  EXPECT_TRUE(LogContains("[AppExitManager:CheckTime] done!"));
}

TEST_F(ClockCheckTest, TheStartUpCheckToleratesOneMinute) {
  internet = Ahead(59.5);  // the frames of the check move the clock on
  EXPECT_FALSE(Run(manager->CheckTime()));
  // 120 s lies between the two limits. The form without an argument gets it through `internet` and
  // reports a jump; the form given the same answer, with its limit of 300 s, lets it pass.
  internet = Ahead(120);
  EXPECT_TRUE(Run(manager->CheckTime())) << "two minutes ahead";
  EXPECT_EQ(Centinelas::TimeTravels(), 1);
  EXPECT_FALSE(Run(manager->CheckTime(Ahead(120)))) << "the resume check lets it pass";
}

TEST_F(ClockCheckTest, OfflineADeviceClockBeforeTheLastSaveIsAJump) {
  const TimeRequestResponse offline{false, engine::DeviceClock::UtcNow()};
  EXPECT_FALSE(Run(manager->CheckTime(offline))) << "no save yet";
  // Stores a last save one second (10,000,000 ticks) in the device's future. A clock that reads
  // earlier than its own last save has been put back, which can be told without the internet; both
  // forms of CheckTime must report it, hence the total of 2.
  SavedData::SaveLong(SavedData::kTimestampKey,
                      engine::DeviceClock::UtcNow().AddTicks(10'000'000).ToFileTimeUtc());
  EXPECT_TRUE(Run(manager->CheckTime(offline)));
  internet = offline;
  EXPECT_TRUE(Run(manager->CheckTime()));
  EXPECT_EQ(Centinelas::TimeTravels(), 2);
}

}  // namespace

namespace {

// The main menu carries the manager: six minutes away, through the engine's frames, run the
// resume check, which refreshes the upper bar's badges.
TEST_F(AppExitManagerTest, TheMainMenuChecksTheGameAfterSixMinutesAway) {
  engine::SceneManager::LoadScene("main");
  Step(2);
  AppExitManager* m = AppExitManager::Instance();
  ASSERT_EQ(m->gameObject()->name(), AppExitManager::kObjectName);
  ASSERT_NE(CanvasUIUpper::instance(), nullptr);
  AppExitNeighbours& n = AppExitManager::neighbours();
  int refreshed = 0;
  // Counts and then calls the game's own function. `game` is a copy made before the assignment;
  // calling `n.checkNotifFreeCrates` from inside the lambda instead would call the lambda itself
  // without end.
  n.checkNotifFreeCrates = [&refreshed, game = n.checkNotifFreeCrates] {
    ++refreshed;
    game();
  };
  // The counter is already in place during these 3 s, so a refresh made by the scene's own start
  // would count too. The total of exactly 1 below leaves room for the resume check's alone.
  RunFor(3);
  engine::Application::InjectFocus(false);
  Step();
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::background);
  engine::DeviceClock::Advance(6 * 60.0);
  engine::Application::InjectFocus(true);
  RunFor(2);
  EXPECT_FALSE(m->isCheckingCoherence());
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(LogContains("[AppExitManager] getting the internet time"));
  EXPECT_TRUE(LogContains("[AppExitManager:CheckTime] done!"));
  EXPECT_FALSE(m->isConnectingPanelShown());
  EXPECT_NE(Centinelas::CurrentScreen(), Centinelas::SCREENS::background);
}

// Back on the tournament screen after six minutes away, the resume check enters the running
// tournament again. The internet clock (a loopback host) and the device agree on the time.
TEST_F(AppExitManagerTest, BackOnTheTournamentScreenTheResumeCheckEntersTheTournamentAgain) {
  // Six minutes behind the 12:00:00 that the host gives every time. The six minutes added during
  // the absence bring the device level with it, so the resume check finds no time travel.
  engine::DeviceClock::SetUtcNow(
      engine::DateTime(2019, 3, 6, 11, 54, 0, engine::DateTimeKind::Utc));
  // The Date header carries the time, and Content-Length has to match the body, the six characters
  // "GIF89a".
  coverline::testing::RawHttpServer server(
      "HTTP/1.1 200 OK\r\nDate: Wed, 06 Mar 2019 12:00:00 GMT\r\nContent-Type: image/gif\r\n"
      "Content-Length: 6\r\nConnection: close\r\n\r\nGIF89a");
  engine::Application::setInternetReachability(
      engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  InternetReachability::setTimeUrl(server.url("/pixel.png"));
  // The host answers over a real socket while the frames follow the game's own time, so each frame
  // pauses 300 microseconds to let the answer arrive. `seconds` is game time, turned into a number
  // of frames; `done` is asked once more at the end, so a condition met in the last frame counts.
  const auto until = [this](const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / frameTime()) && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  };
  engine::SceneManager::LoadScene(UITournamentController::kSceneName);
  Step(2);
  const UITournamentController* screen = engine::FindObjectOfType<UITournamentController>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(until([&] { return screen->InTournament() && !screen->connecting; }, 10));
  // The first entry is the screen's own. It has to be in the log before the focus goes, because
  // the resume check's entry is recognised below as the second.
  ASSERT_EQ(CountLog("[EnterTournament]"), 1u);
  AppExitManager* m = AppExitManager::Instance();
  engine::Application::InjectFocus(false);
  Step();
  engine::DeviceClock::Advance(6 * 60.0);
  engine::Application::InjectFocus(true);
  ASSERT_TRUE(until([&] { return CountLog("[EnterTournament]") == 2; }, 15));
  EXPECT_TRUE(until([&] { return !m->isCheckingCoherence(); }, 2));
  EXPECT_EQ(Centinelas::TimeTravels(), 0);
}

}  // namespace
