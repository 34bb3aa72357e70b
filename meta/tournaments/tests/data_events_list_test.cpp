// Whether an event is running: the saved status of any event of the list at 1 or 2; the opening
// rules; yearly events whose day some years lack left out of the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saved_data.h"
#include "engine/platform/date_time.h"
#include "meta/tournaments/data_events_list.h"
#include "tests/support/engine_fixture.h"

namespace {

class DataEventsListTest : public coverline::testing::EngineTest {};

DataEvent Keyed(const char* key) {
  DataEvent e;
  e.EventKey = key;
  return e;
}

TEST_F(DataEventsListTest, AnEventIsAvailableWhileAnyStatusIsOneOrTwo) {
  DataEventsList events;
  events.list_events = {Keyed("halloween"), Keyed("winter")};
  EXPECT_FALSE(CreateDataEventsList::EventAvailable(events));
  for (int status : {0, 3, -1}) {
    SavedData::SaveInt("winter_status", status);
    EXPECT_FALSE(CreateDataEventsList::EventAvailable(events)) << status;
  }
  for (int status : {1, 2}) {
    SavedData::SaveInt("winter_status", status);
    EXPECT_TRUE(CreateDataEventsList::EventAvailable(events)) << status;
  }
  EXPECT_FALSE(CreateDataEventsList::EventAvailable(DataEventsList{}));
}

// The opening rules: a yearly day in the reference's year until it has passed, the window of an
// install event counted from the reference, a yearly window that crosses the new year.
TEST_F(DataEventsListTest, TheOpeningRulesOfYearlyAndInstallEvents) {
  using engine::DateTime;
  DataEvent yearly = Keyed("winter");
  yearly.EventType = DataEvent::DataEventType::DATE;
  yearly.AvailableDateDay = 20;
  yearly.AvailableDateMonth = 12;
  yearly.duracionChapter = 7 * 86400;
  yearly.list_chapters.resize(2);
  DataEvent install = Keyed("desert");
  install.SecondsToOpenFromInstall = 2 * 86400;
  install.SecondsToOpenFromPreviousEvent = 3600;
  install.list_chapters.resize(3);
  const DateTime from(2026, 3, 1, 10, 0, 0);
  struct Case {
    DateTime reference, expected;
  };
  for (const Case& c : {Case{DateTime(2026, 12, 20, 23, 0, 0), DateTime(2026, 12, 20)},
                        Case{DateTime(2026, 12, 21), DateTime(2027, 12, 20)},
                        Case{DateTime(2026, 11, 30), DateTime(2026, 12, 20)}})
    EXPECT_EQ(yearly.CalculateOpenDate(c.reference), c.expected) << c.reference.Day();
  EXPECT_EQ(install.CalculateOpenDate(from), from.AddSeconds(2 * 86400 + 3600));
  EXPECT_EQ(install.CalculateEndDateTimeSpan().TotalSeconds(), 3 * 86400);

  const DateTime opening = from.AddSeconds(2 * 86400 + 3600);
  EXPECT_FALSE(install.IsOpen(opening, from));  // strictly after
  EXPECT_TRUE(install.IsOpen(opening.AddSeconds(1), from));
  EXPECT_FALSE(install.IsOpen(from.AddSeconds(3 * 86400), from));  // the end counts from `from`
  EXPECT_TRUE(install.IsOpenLate(from.AddDays(30), from));
  EXPECT_FALSE(yearly.IsOpenLate(DateTime(2026, 12, 25), from));
  EXPECT_TRUE(yearly.IsOpen(DateTime(2026, 12, 30), from));
  // Last year's window (20 December + 14 days) still runs on 2 January and ends on the 3rd.
  EXPECT_TRUE(yearly.IsOpen(DateTime(2027, 1, 2), from));
  EXPECT_FALSE(yearly.IsOpen(DateTime(2027, 1, 3), from));
}

TEST_F(DataEventsListTest, AYearlyEventOnADaySomeYearsLackIsLeftOutWithAnErrorNamingIt) {
  const auto yearly = [](const char* key, int day, int month) {
    DataEvent e = Keyed(key);
    e.EventType = DataEvent::DataEventType::DATE;
    e.AvailableDateDay = day;
    e.AvailableDateMonth = month;
    return e;
  };
  DataEvent install = Keyed("install");
  install.AvailableDateDay = 29;
  install.AvailableDateMonth = 2;  // not read for an install event
  DataEventsList events;
  events.list_events = {yearly("leap", 29, 2),
                        yearly("april", 31, 4),
                        yearly("feb", 28, 2),
                        yearly("month13", 1, 13),
                        install,
                        yearly("dec", 31, 12)};
  DataEventsList::RejectUndatedEvents(events);
  std::vector<std::string> kept;
  for (const DataEvent& e : events.list_events) kept.push_back(e.EventKey);
  EXPECT_EQ(kept, (std::vector<std::string>{"feb", "install", "dec"}));
  EXPECT_TRUE(LogContains("Event 'leap'"));
  EXPECT_EQ(CountLog("is not a date in every year; the event is left out"), 3u);
  // The content's list keeps its three events.
  const auto content = DataEventsList::Load();
  ASSERT_TRUE(content);
  EXPECT_EQ(content->list_events.size(), 3u);
}

}  // namespace
