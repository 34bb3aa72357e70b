// Local notifications of this edition: building them only clears and logs, scheduling only
// reports the sent notification; the planners of the free crate, the tournaments and the chapter
// against readers of the game set by each test.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/platform/device_clock.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "services/platform/notifications_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

class NotificationsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
  }
  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
};

TEST_F(NotificationsTest, BuildingClearsFirstAndReportsNothing) {
  // Checks the order of the two lines, not only that they are there: clearing after creating would
  // remove what had just been built.
  NotificationsUtils::CreateNotifications();
  const auto lines = LogLines();
  // Finds the first line equal to the whole text, or the end if there is none.
  auto at = [&](const char* text) { return std::find(lines.begin(), lines.end(), text); };
  // Both lines must be found before their positions are compared. If "Creating notifications" were
  // missing, its position would be the end and the order check would still pass.
  ASSERT_NE(at("Clearing notifications"), lines.end());
  ASSERT_NE(at("Creating notifications"), lines.end());
  EXPECT_LT(at("Clearing notifications"), at("Creating notifications"));
  EXPECT_TRUE(metrics->events.empty());
}

TEST_F(NotificationsTest, EveryScheduledNotificationReportsOneSentOfItsKind) {
  // One time is the lowest a DateTime holds and the other is built from a very large number. Both
  // are reported, so the report does not depend on the time.
  NotificationsUtils::AddScheduledLocalNotification(1, NotificationType::CRATE, "text",
                                                    engine::DateTime::MinValue(), false, "", 0);
  NotificationsUtils::AddScheduledLocalNotification(
      2, NotificationType::CHAPTER, "text", engine::DateTime(int64_t{1} << 60), false, "", 0);
  ASSERT_EQ(metrics->Names(),
            (std::vector<std::string>{"PostNotificationSent", "PostNotificationSent"}));
  // The report carries the enum's number, 1 for CRATE and 8 for CHAPTER, so reordering the enum
  // would change what analytics receives.
  EXPECT_EQ(std::get<int>(*metrics->events[0].Find("n_type")), 1);
  EXPECT_EQ(std::get<int>(*metrics->events[1].Find("n_type")), 8);
  NotificationsUtils::NotificationOpened(NotificationType::SKIRMISH);
  EXPECT_EQ(metrics->Names().back(), "PostNotificationOpened");
}

TEST_F(NotificationsTest, TheEditorServiceKeepsItsSwitchesInTheStore) {
  SavedData::LoadAllData();
  EditorNotificationsImpl impl;
  // Enabled before anything was switched, so on is the state when the test has saved nothing.
  EXPECT_TRUE(impl.Enabled());
  impl.Init();
  EXPECT_TRUE(SavedData::LoadBool("NOTIFICATIONS_ASKED"));
  impl.EnableNotifications(false);
  EXPECT_FALSE(impl.Enabled());
  int opened = 0;
  // The returned id is the only handle to the listener. The second raise comes after its removal,
  // so the count stays at 1.
  const int id = impl.AddNotificationOpened([&](NotificationType) { ++opened; });
  impl.RaiseNotificationOpened(NotificationType::EVENT);
  impl.RemoveNotificationOpened(id);
  impl.RaiseNotificationOpened(NotificationType::EVENT);
  EXPECT_EQ(opened, 1);
}

// --- planners ---

const engine::DateTime kNow(2019, 3, 4, 9, 0, 0, engine::DateTimeKind::Utc);

// Keeps the order of the plan, so comparing the result checks the number, the wording and the
// sequence at once.
std::vector<std::string> Texts(const std::vector<PlannedNotification>& planned) {
  std::vector<std::string> out;
  for (const PlannedNotification& n : planned) out.push_back(n.text);
  return out;
}

TEST_F(NotificationsTest, TheFreeCrateIsPlannedForTheEndOfItsWait) {
  // The clock is fixed so that planned times can be compared exactly.
  engine::DeviceClock::SetUtcNow(kNow);
  // The readers are shared by all the planners. Emptying them leaves every reader unset, and a
  // planner must then return an empty plan instead of calling one.
  NotificationsUtils::readers() = {};
  EXPECT_TRUE(NotificationsUtils::PlanCrates().empty()) << "no readers, no plan";
  for (const int seconds : {0, 1, 3600}) {
    SCOPED_TRACE(seconds);
    // Captured by value because the reader outlives this pass of the loop: the create call after
    // the loop still uses the last one, with 3600 seconds.
    NotificationsUtils::readers().crateSeconds = [=] { return seconds; };
    NotificationsUtils::readers().crateStartDate = [] { return kNow; };
    const std::vector<PlannedNotification> planned = NotificationsUtils::PlanCrates();
    // With no second left the crate is ready and nothing is planned; 1 is the shortest wait that
    // gives a notification.
    if (seconds < 1) {
      EXPECT_TRUE(planned.empty());
      continue;
    }
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].type, NotificationType::CRATE);
    EXPECT_EQ(planned[0].text, "New free crate! Claim it!");
    EXPECT_EQ(planned[0].time, kNow.AddSeconds(seconds));
  }
  metrics->events.clear();
  // Takes the first free id and returns the next one. One crate is planned, so 4 gives 5.
  EXPECT_EQ(NotificationsUtils::create_crates_notifications(4), 5);
  EXPECT_EQ(metrics->Names(), std::vector<std::string>{"PostNotificationSent"});
}

TEST_F(NotificationsTest, TheTournamentPlannerRemindsOfWhatTheRecordAndTheCalendarHold) {
  SavedData::LoadAllData();
  engine::DeviceClock::SetUtcNow(kNow);
  const engine::DateTime now = engine::DeviceClock::Now();
  // Local time, while the fixed clock is set in UTC. The planned times are compared with the local
  // now, so both must be of the same kind.
  const engine::DateTime ends(2019, 3, 10, 20, 0, 0, engine::DateTimeKind::Local);
  const engine::DateTime unset = engine::DateTime::MinValue();
  struct Case {
    const char* what;
    int played;
    bool pending;
    int entered, current;
    engine::DateTime date;
    std::vector<std::string> texts;
    std::vector<engine::DateTime> times;
  };
  const std::string finished = "The skirmish has finished: collect your rewards";
  const std::string almost = "The skirmish ends soon: climb the ranking while you can";
  const std::string takePart = "A skirmish is running: take part before it ends";
  const std::string next = "A new skirmish has begun! Join it now";
  // The rewards row gives two reminders: rewards one hour from now, and the end, since the
  // tournament entered is also the running one. Twelve hours before 20:00 on 10 March is 08:00
  // that day. An id of -1 stands for none. With 3 entered and 4 running nothing is planned, and
  // neither is it when the end date is unset.
  const Case cases[] = {
      {"before the tournaments open", 0, true, 3, 3, ends, {}, {}},
      {"rewards of the running one entered",
       1,
       true,
       3,
       3,
       ends,
       {finished, almost},
       {now.AddHours(1), ends.AddHours(-12)}},
      {"another one entered", 1, false, 3, 4, ends, {}, {}},
      {"the running one without its end", 1, false, 3, 3, unset, {}, {}},
      {"none entered while one runs", 1, false, -1, 2, ends, {takePart}, {ends.AddHours(-12)}},
      {"none running", 1, false, -1, -1, ends, {next}, {ends}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With 0 here the tournaments are not open yet, and the first row plans nothing although
    // rewards are pending.
    SavedData::SaveInt("mission_10_nplayed_OK", c.played);
    NotificationsUtils::readers().tournamentRewardsPending = [&] { return c.pending; };
    NotificationsUtils::readers().tournamentEntered = [&] { return c.entered; };
    Centinelas::CurrentTournamentID = c.current;
    Centinelas::CurrentTournamentDate = c.date;
    const std::vector<PlannedNotification> planned = NotificationsUtils::PlanTournaments();
    EXPECT_EQ(Texts(planned), c.texts);
    // Bounded by both lists, so a plan of the wrong length is reported by the comparison of texts
    // and never read past its end.
    for (size_t i = 0; i < planned.size() && i < c.times.size(); ++i) {
      EXPECT_EQ(planned[i].type, NotificationType::SKIRMISH);
      EXPECT_EQ(planned[i].time, c.times[i]) << i;
    }
  }
  // Each is logged before it is scheduled, its time and date in long form.
  ClearLog();
  metrics->events.clear();
  // The last row's readers are still set and say that none was entered. Setting a running
  // tournament turns this into the take-part case, with a single reminder, so id 10 gives 11.
  Centinelas::CurrentTournamentID = 2;
  EXPECT_EQ(NotificationsUtils::create_tournaments_notifications(10), 11);
  EXPECT_TRUE(
      LogContains("Tournament incitation to play notification: 08:00:00 Sunday, 10 March 2019"));
  EXPECT_EQ(metrics->Names().size(), 1u);
}

TEST_F(NotificationsTest, TheChapterIsPlannedOnlyWhileItsUnlockIsToCome) {
  engine::DeviceClock::SetUtcNow(kNow);
  const engine::DateTime now = engine::DeviceClock::Now();
  // Only the first row has both a chapter and an unlock ahead. In the others there is no chapter,
  // the unlock was an hour ago, or it is exactly now, which no longer counts as to come.
  const struct {
    int chapter;
    double inHours;
    bool planned;
  } cases[] = {{1, 2, true}, {-1, 2, false}, {2, -1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chapter << " in " << c.inHours << " h");
    NotificationsUtils::readers().pendingChapter = [&] { return c.chapter; };
    NotificationsUtils::readers().pendingChapterUnlock = [&] { return now.AddHours(c.inHours); };
    const std::vector<PlannedNotification> planned = NotificationsUtils::PlanChapter();
    ASSERT_EQ(planned.size(), c.planned ? 1u : 0u);
    if (!c.planned) continue;
    EXPECT_EQ(planned[0].type, NotificationType::CHAPTER);
    // The number in the text is the chapter from the reader, and the first row alone gets this
    // far.
    EXPECT_EQ(planned[0].text, "Chapter 1 is open: play it now!");
    EXPECT_EQ(planned[0].time, now.AddHours(2));
  }
}

// The events' planner, counted from the install: the days after the first of the event just
// opened and the openings of the events waiting, each only while it is to come.
TEST_F(NotificationsTest, TheEventsPlannerPlansTheDaysAndOpeningsStillToCome) {
  engine::DeviceClock::SetUtcNow(kNow);
  const int64_t now = Centinelas::datetime_now();
  constexpr int kDay = 86400;
  SavedData::SaveInt("install_date", static_cast<int>(now - 3 * kDay));  // opened a day ago
  // The event opens two days after an install of three days ago, so its second day begins right
  // now and is not planned. Three chapters leave day 3, five leave days 3, 4 and 5. Of the waiting
  // events, the one at five days opens in two days and the one at two days opened yesterday.
  const struct {
    const char* name;
    int openedChapters;  // 0: no event opened
    std::vector<int> pendingOffsets;
    size_t planned;
  } cases[] = {
      {"three chapters: the third day is to come", 3, {}, 1},
      {"five chapters: days 3 to 5", 5, {}, 3},
      {"one chapter: none", 1, {}, 0},
      {"waiting: one to come, one passed", 0, {5 * kDay, 2 * kDay}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotificationsUtils::readers().eventOpened = [&]() -> std::optional<EventNotificationSource> {
      // No value, as opposed to an event with no chapters, tells the planner that nothing has
      // opened.
      if (c.openedChapters < 1) return std::nullopt;
      return EventNotificationSource{"Desert Storm", 2 * kDay, kDay, c.openedChapters};
    };
    NotificationsUtils::readers().eventsPending = [&] {
      std::vector<EventNotificationSource> pending;
      for (const int offset : c.pendingOffsets)
        pending.push_back({"Winter Siege", offset, kDay, 2});
      return pending;
    };
    const std::vector<PlannedNotification> planned = NotificationsUtils::PlanEvents();
    ASSERT_EQ(planned.size(), c.planned);
    for (const PlannedNotification& n : planned) {
      EXPECT_EQ(n.type, NotificationType::EVENT);
      // Strictly later than now: a day starting at this very moment must not be in the plan.
      EXPECT_GT(n.time, engine::DeviceClock::Now());
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // the line begins with this text.
      EXPECT_EQ(n.logLine.rfind(c.openedChapters ? "Event open notification, day: "
                                                 : "Event pending notification, name: Winter Siege",
                                0),
                0u);
    }
  }
  metrics->events.clear();
  // Runs on the readers of the last row, which leave one opening to come, so id 4 gives 5.
  EXPECT_EQ(NotificationsUtils::create_events_notifications(4), 5);
  EXPECT_EQ(metrics->Names(), std::vector<std::string>{"PostNotificationSent"});
}

}  // namespace
