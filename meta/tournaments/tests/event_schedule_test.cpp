// The events screen's schedule on a set device clock, as one table: yearly windows before, inside,
// after and across the new year, an install event two days after install, a chained event and
// its delay, a closed yearly event coming round again, the build limit, the pick's priority and
// the start of the event picked.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/platform/device_clock.h"
#include "meta/tournaments/data_events_list.h"
#include "meta/tournaments/event_schedule.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Runs the schedule once for each row of a table and compares the event picked, the statuses left
// behind and the notification lists with the row. Install and Yearly build the events, and the
// rows give times as seconds before the row's own clock. The test body sets the clock first,
// because the saved install and start times are computed from it, then saves the statuses and
// calls EventSchedule::Run. Statuses, start times and the notification lists live outside the
// schedule object, so the row's starting state has to be stored before the run.
constexpr int kDay = 86400;

// Each chapter lasts one day, so the default three chapters give a started event a length of 3 *
// kDay.
DataEvent Install(const std::string& key, int offsetSeconds, int chapters = 3) {
  DataEvent e;
  e.EventKey = key;
  e.Title = key;
  e.EventType = DataEvent::DataEventType::INSTALL;
  e.SecondsToOpenFromInstall = offsetSeconds;
  e.duracionChapter = kDay;
  e.list_chapters.resize(static_cast<size_t>(chapters));
  return e;
}

// Reuses Install with an offset of zero and then switches the type, so day and month decide the
// opening. Seven chapters from 1 March give a window that is over at midnight on 8 March.
DataEvent Yearly(const std::string& key, int day, int month, int chapters = 7) {
  DataEvent e = Install(key, 0, chapters);
  e.EventType = DataEvent::DataEventType::DATE;
  e.AvailableDateDay = day;
  e.AvailableDateMonth = month;
  return e;
}

// One row: the state before the run, then what is expected after it. An empty list of statuses
// means nothing is saved, or for statusesAfter, nothing is checked.
struct ScheduleCase {
  const char* name;
  DateTime now;
  std::vector<DataEvent> events;
  int installSecondsAgo;
  // These hold the full saved key, such as "Desert_status", while startedSecondsAgo holds the bare
  // event key and the test adds "_timestarted".
  std::vector<std::pair<std::string, int>> statuses;
  std::vector<std::pair<std::string, int>> startedSecondsAgo;
  const char* picked;  // null: none
  bool ended;
  std::vector<std::pair<std::string, int>> statusesAfter;
  // Set only when this run starts the event. An event that was already at status 2 is picked with
  // null here.
  const char* opened;  // EventLocalNotificationUtils::CurrentOpened, or null
  size_t pending;
};

// Noon on 10 March lies inside a yearly window that opens that day. It is defined ahead of kCases
// because the table copies it during initialization.
const DateTime kMarch(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc);

// Rows sit in pairs around a limit where they can: 2 * kDay + 1 seconds after install opens
// Desert, 2 * kDay - 1 only announces it. A start 2 * kDay ago is still running with three
// chapters, and one exactly 3 * kDay ago has ended. Status 2 marks a started event and 3 a closed
// one.
const ScheduleCase kCases[] = {
    {"AYearlyEventBeforeItsDayIsOnlyAnnounced",
     DateTime(2026, 2, 27, 12, 0, 0, DateTimeKind::Utc),
     {Yearly("Spring", 1, 3)},
     0,
     {},
     {},
     nullptr,
     false,
     {{"Spring_status", 0}},
     nullptr,
     1},
    {"AYearlyEventInsideItsWindowStarts",
     DateTime(2026, 3, 1, 0, 0, 1, DateTimeKind::Utc),
     {Yearly("Spring", 1, 3)},
     0,
     {},
     {},
     "Spring",
     false,
     {{"Spring_status", 2}},
     "Spring",
     0},
    {"AtMidnightOfItsDayItIsNotOpenYet",
     DateTime(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc),
     {Yearly("Spring", 1, 3)},
     0,
     {},
     {},
     nullptr,
     false,
     {{"Spring_status", 0}},
     nullptr,
     1},
    {"AfterItsWindowItWaitsForNextYear",
     DateTime(2026, 3, 8, 0, 0, 0, DateTimeKind::Utc),
     {Yearly("Spring", 1, 3)},
     0,
     {},
     {},
     nullptr,
     false,
     {{"Spring_status", 0}},
     nullptr,
     1},
    {"AWindowAcrossTheNewYearStartsInJanuary",
     DateTime(2027, 1, 2, 12, 0, 0, DateTimeKind::Utc),
     {Yearly("Winter", 28, 12)},
     0,
     {},
     {},
     "Winter",
     false,
     {{"Winter_status", 2}},
     "Winter",
     0},
    {"AClosedYearlyEventComesRoundAgain",
     DateTime(2026, 2, 27, 12, 0, 0, DateTimeKind::Utc),
     {Yearly("Spring", 1, 3)},
     0,
     {{"Spring_status", 3}},
     {},
     nullptr,
     false,
     {{"Spring_status", 3}},
     nullptr,
     1},
    {"AnInstallEventOpensTwoDaysAfterInstall",
     kMarch,
     {Install("Desert", 2 * kDay)},
     2 * kDay + 1,
     {},
     {},
     "Desert",
     false,
     {{"Desert_status", 2}},
     "Desert",
     0},
    {"ASecondBeforeItIsOnlyAnnounced",
     kMarch,
     {Install("Desert", 2 * kDay)},
     2 * kDay - 1,
     {},
     {},
     nullptr,
     false,
     {{"Desert_status", 0}},
     nullptr,
     1},
    {"AnInstallEventNeverStartedStaysAvailableLate",
     kMarch,
     {Install("Desert", 2 * kDay)},
     30 * kDay,
     {{"Desert_status", 1}},
     {},
     "Desert",
     false,
     {{"Desert_status", 2}},
     "Desert",
     0},
    {"AStartedEventRunsForItsChaptersFromItsStart",
     kMarch,
     {Install("Desert", 2 * kDay)},
     30 * kDay,
     {{"Desert_status", 2}},
     {{"Desert", 2 * kDay}},
     "Desert",
     false,
     {{"Desert_status", 2}},
     nullptr,
     0},
    {"AStartedEventPastItsLengthHasEnded",
     kMarch,
     {Install("Desert", 2 * kDay)},
     30 * kDay,
     {{"Desert_status", 2}},
     {{"Desert", 3 * kDay}},
     "Desert",
     true,
     {{"Desert_status", 2}},
     nullptr,
     0},
    {"AChainedEventWaitsForThePreviousToClose",
     kMarch,
     {Install("Desert", 2 * kDay),
      [] {
        DataEvent e = Install("Zombie", 2 * kDay, 4);
        // Desert is still at status 2 here, so Zombie stays at 0 and is not even announced,
        // although the install is 60 days old.
        e.PreviousEventClosedToOpenThis = "Desert";
        e.SecondsToOpenFromPreviousEvent = 3 * kDay;
        return e;
      }()},
     60 * kDay,
     {{"Desert_status", 2}},
     {{"Desert", kDay}},
     "Desert",
     false,
     {{"Zombie_status", 0}},
     nullptr,
     0},
    {"AChainedEventCountsItsDelayFromThePreviousStart",
     kMarch,
     {Install("Desert", 2 * kDay),
      [] {
        DataEvent e = Install("Zombie", 2 * kDay, 4);
        e.PreviousEventClosedToOpenThis = "Desert";
        // The offset and the delay add up to 5 * kDay from Desert's start, and the row puts that
        // start 5 * kDay + 1 seconds back, one second past the opening.
        e.SecondsToOpenFromPreviousEvent = 3 * kDay;
        return e;
      }()},
     60 * kDay,
     {{"Desert_status", 3}},
     {{"Desert", 5 * kDay + 1}},
     "Zombie",
     false,
     {{"Zombie_status", 2}},
     "Zombie",
     0},
    {"AnInstallPastTheBuildLimitIsNotOffered",
     kMarch,
     [] {
       DataEvent e = Install("Desert", 2 * kDay);
       // The test saves build 169, above this limit. The row otherwise matches the late install
       // event that is picked, so the limit alone keeps Desert out and its status at 1.
       e.MaxIdBuild = 100;
       return std::vector<DataEvent>{e};
     }(),
     30 * kDay,
     {{"Desert_status", 1}},
     {},
     nullptr,
     false,
     {{"Desert_status", 1}},
     nullptr,
     0},
    {"TheEndedEventComesBeforeTheRunningOne",
     kMarch,
     {Install("A", 2 * kDay), Install("B", 2 * kDay)},
     30 * kDay,
     {{"A_status", 2}, {"B_status", 2}},
     {{"A", kDay}, {"B", 4 * kDay}},
     "B",
     true,
     {},
     nullptr,
     0},
    {"AYearlyEventInsideTheEarliestWindowIsPicked",
     kMarch,
     {Install("Desert", 2 * kDay), Yearly("Spring", 10, 3)},
     3 * kDay,
     {},
     {},
     "Spring",
     false,
     {{"Spring_status", 2}, {"Desert_status", 0}},
     "Spring",
     0},
};

// EngineTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EventScheduleTest : public coverline::testing::EngineTest,
                          public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(EventScheduleTest, TheEventsAreSortedAndTheOneShownIsPicked) {
  const ScheduleCase& c = GetParam();
  // With no offset, local dates equal the UTC dates of the table, which the rows at midnight and
  // one second after it depend on.
  engine::DeviceClock::SetUtcOffset(engine::TimeSpan::Zero());
  engine::DeviceClock::SetUtcNow(c.now);
  SavedData::SaveInt("idbuild", 169);
  const int64_t now = Centinelas::datetime_now();
  // Taken from the clock just set, so the install lies exactly the row's number of seconds in the
  // past.
  SavedData::SaveInt("install_date", static_cast<int>(now - c.installSecondsAgo));
  for (const auto& [key, status] : c.statuses) SavedData::SaveInt(key, status);
  for (const auto& [key, ago] : c.startedSecondsAgo)
    SavedData::SaveInt(key + "_timestarted", static_cast<int>(now - ago));
  DataEventsList list;
  list.list_events = c.events;
  // If the run kept this entry, the list would hold one more than the row expects, which shows
  // most plainly in rows expecting 0.
  EventLocalNotificationUtils::Pending.push_back(DataEvent{});  // emptied by every run

  const EventSchedule s = EventSchedule::Run(list);

  EXPECT_EQ(s.picked ? s.picked->EventKey : std::string("<none>"),
            c.picked ? std::string(c.picked) : std::string("<none>"));
  EXPECT_EQ(s.pickedEnded, c.ended);
  for (const auto& [key, status] : c.statusesAfter)
    EXPECT_EQ(SavedData::LoadInt(key), status) << key;
  const auto& opened = EventLocalNotificationUtils::CurrentOpened;
  EXPECT_EQ(opened ? opened->EventKey : std::string("<none>"),
            c.opened ? std::string(c.opened) : std::string("<none>"));
  // The start time is checked only for an event this run started; it must equal the clock value
  // read before the run.
  if (c.opened) EXPECT_EQ(SavedData::LoadInt(std::string(c.opened) + "_timestarted"), now);
  EXPECT_EQ(EventLocalNotificationUtils::Pending.size(), c.pending);
}

// The row names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, EventScheduleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
