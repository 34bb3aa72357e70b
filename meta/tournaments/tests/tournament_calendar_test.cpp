// The tournament calendar: occurrences stored until their end has passed, then moved on by
// whole steps of their period; the pure form that skips a running occurrence; the order of
// competing tournaments; definitions without a step refused when the list loads; the tier
// table by points.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "engine/platform/date_time.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/tournament_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The kind is set to UTC so that turning the date into a file time does not shift it by the zone
// of the machine running the test.
DateTime Utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}
int64_t FileTime(const DateTime& d) {
  return d.ToFileTimeUtc();
}

// The strings are read as day/month/year, so the default occurrence runs from 1 to 2 March 2019,
// 10:00 to 10:00. `next` counts periods: DAILY with 2 means a step of two days.
DataTournament Tournament(int id, TournamentPeriodicity periodicity, int next,
                          std::string start = "01/03/2019 10:00:00",
                          std::string end = "02/03/2019 10:00:00") {
  DataTournament t;
  t.id = id;
  t.Periodicity = periodicity;
  t.Next = next;
  t.DateTimeStringStart = std::move(start);
  t.DateTimeStringEnd = std::move(end);
  return t;
}

class TournamentCalendarTest : public coverline::testing::EngineTest {
 protected:
  // Reads the saved pair back through the same keys the calendar writes, so the tests compare what
  // was stored and not a returned value.
  static std::pair<DateTime, DateTime> Stored(int id) {
    return {DateTime::FromFileTimeUtc(SavedData::LoadLong(TournamentUtils::StartKey(id))),
            DateTime::FromFileTimeUtc(SavedData::LoadLong(TournamentUtils::EndKey(id)))};
  }
};

struct CalendarCase {
  const char* name;
  TournamentPeriodicity periodicity;
  int next;
  DateTime now;
  DateTime start, end;  // the stored occurrence
};

class CalendarTableTest : public TournamentCalendarTest,
                          public ::testing::WithParamInterface<CalendarCase> {};

// Start and end move together by whole steps while the end lies before now. Every two days from 1
// March the ends are 2, 4 and 6 March at 10:00; at 9:00 on the 6th the third has not passed, so 5
// to 6 March is stored. The comparison is strict: an end equal to now is kept, and one tick later
// it moves on.
TEST_P(CalendarTableTest, TheStoredOccurrenceIsTheFirstWhoseEndIsNotBeforeNow) {
  const CalendarCase& c = GetParam();
  TournamentUtils::CalculateNextDates(Tournament(1, c.periodicity, c.next), c.now);
  const auto [start, end] = Stored(1);
  EXPECT_EQ(start, c.start) << start.ToString("s");
  EXPECT_EQ(end, c.end) << end.ToString("s");
}

// Weekly from Friday 1 March the starts are 1, 8, 15 and 22 March. On the 20th the third has ended
// on the 16th, so the 22nd is stored. A month is a fixed 28 days, which takes 1 March to 29 March
// and keeps the weekday.
INSTANTIATE_TEST_SUITE_P(
    Periods, CalendarTableTest,
    ::testing::Values(
        // 01/03 to 02/03 every two days: 03/03-04/03, then 05/03-06/03 runs at 09:00 on the 6th.
        CalendarCase{"DailyEveryTwoDaysWhileRunning", TournamentPeriodicity::DAILY, 2,
                     Utc(2019, 3, 6, 9), Utc(2019, 3, 5, 10), Utc(2019, 3, 6, 10)},
        CalendarCase{"AnEndEqualToNowStillRuns", TournamentPeriodicity::DAILY, 2,
                     Utc(2019, 3, 6, 10), Utc(2019, 3, 5, 10), Utc(2019, 3, 6, 10)},
        CalendarCase{"OneTickLaterTheNextOne", TournamentPeriodicity::DAILY, 2,
                     Utc(2019, 3, 6, 10).AddTicks(1), Utc(2019, 3, 7, 10), Utc(2019, 3, 8, 10)},
        CalendarCase{"BeforeTheFirstEndTheAuthoredOne", TournamentPeriodicity::WEEKLY, 1,
                     Utc(2019, 2, 1, 0), Utc(2019, 3, 1, 10), Utc(2019, 3, 2, 10)},
        CalendarCase{"WeeklyKeepsTheWeekday", TournamentPeriodicity::WEEKLY, 1,
                     Utc(2019, 3, 20, 12), Utc(2019, 3, 22, 10), Utc(2019, 3, 23, 10)},
        CalendarCase{"EveryThreeWeeks", TournamentPeriodicity::WEEKLY, 3, Utc(2019, 3, 3, 0),
                     Utc(2019, 3, 22, 10), Utc(2019, 3, 23, 10)},
        CalendarCase{"AMonthIsTwentyEightDays", TournamentPeriodicity::MONTHLY, 1,
                     Utc(2019, 3, 3, 0), Utc(2019, 3, 29, 10), Utc(2019, 3, 30, 10)},
        CalendarCase{"ManyPeriodsInThePastInOneCall", TournamentPeriodicity::DAILY, 1,
                     Utc(2024, 7, 15, 12), Utc(2024, 7, 15, 10), Utc(2024, 7, 16, 10)}),
    [](const ::testing::TestParamInfo<CalendarCase>& info) { return info.param.name; });

TEST_F(TournamentCalendarTest, AStoredOccurrenceStaysUntilItsEndHasPassed) {
  const DataTournament t = Tournament(3, TournamentPeriodicity::DAILY, 1);
  // The saved pair differs from the authored strings in both dates and length, so the checks can
  // tell which of the two the calendar used.
  TournamentUtils::SaveTournamentDates(3, FileTime(Utc(2019, 3, 4, 0)),
                                       FileTime(Utc(2019, 3, 9, 0)));
  TournamentUtils::CalculateNextDates(t, Utc(2019, 3, 8, 0));
  EXPECT_EQ(Stored(3).first, Utc(2019, 3, 4, 0)) << "not recomputed from the strings";
  // Past its end it moves on by whole days from the stored pair.
  TournamentUtils::CalculateNextDates(t, Utc(2019, 3, 10, 12));
  // The end of 9 March moves to the 10th at 0:00, still before 12:00, and then to the 11th. That
  // makes two steps, which the start repeats from the 4th to the 6th, so the length of five days
  // is kept.
  EXPECT_EQ(Stored(3).first, Utc(2019, 3, 6, 0));
  EXPECT_EQ(Stored(3).second, Utc(2019, 3, 11, 0));
}

// This form compares the start with now, not the end. The starts are 1, 3, 5 and 7 March: on the
// 6th at 9:00 the occurrence of the 5th is running, and the 7th is returned. The form that saves
// would keep the 5th.
TEST_F(TournamentCalendarTest, ThePureFormSkipsARunningOccurrenceAndSavesNothing) {
  const DataTournament t = Tournament(1, TournamentPeriodicity::DAILY, 2);
  int64_t start = 0, end = 0;
  TournamentUtils::CalculateNextDates(t, Utc(2019, 3, 6, 9), start, end);
  EXPECT_EQ(DateTime::FromFileTimeUtc(start), Utc(2019, 3, 7, 10));
  EXPECT_EQ(DateTime::FromFileTimeUtc(end), Utc(2019, 3, 8, 10));
  TournamentUtils::CalculateNextDates(t, Utc(2019, 3, 7, 10), start, end);
  EXPECT_EQ(DateTime::FromFileTimeUtc(start), Utc(2019, 3, 7, 10)) << "a start equal to now";
  // The results come back only through the two output arguments, so asking for the next occurrence
  // cannot disturb the stored one.
  EXPECT_FALSE(SavedData::HasData(TournamentUtils::StartKey(1)));
}

TEST_F(TournamentCalendarTest, TheLoadersFallBackToTheStringsOrToNow) {
  const DataTournament t = Tournament(4, TournamentPeriodicity::DAILY, 1);
  const DateTime now = Utc(2020, 1, 1, 0);
  // Given a definition, the loader can fall back to its date strings. Given only an id, as further
  // down, it has none and returns the now that was passed in.
  EXPECT_EQ(TournamentUtils::LoadUTCStartDate(t, now), FileTime(Utc(2019, 3, 1, 10)));
  EXPECT_EQ(TournamentUtils::LoadUTCEndDate(t, now), FileTime(Utc(2019, 3, 2, 10)));
  EXPECT_EQ(TournamentUtils::LoadLocalStartDate(t), FileTime(Utc(2019, 3, 1, 10)));
  EXPECT_EQ(TournamentUtils::LoadUTCStartDate(4, now), FileTime(now));
  EXPECT_EQ(TournamentUtils::LoadUTCEndDate(4, now), FileTime(now));
  TournamentUtils::GenerateNextDates({t}, now);
  // The daily occurrence current at midnight on 1 January 2020 began on 31 December at 10:00. A
  // result other than now therefore shows that the id form found a stored date.
  EXPECT_NE(TournamentUtils::LoadUTCStartDate(4, now), FileTime(now));
  TournamentUtils::ClearDates({t});
  EXPECT_FALSE(SavedData::HasData(TournamentUtils::StartKey(4)));
  EXPECT_FALSE(SavedData::HasData(TournamentUtils::EndKey(4)));
}

// The first date string puts the year first, and parsing it throws. The error leaves the loop over
// the list, so tournaments behind the bad one get no dates: the order of the list decides which
// are refreshed.
TEST_F(TournamentCalendarTest, ABadDateStringEndsTheRefreshThere) {
  const std::vector<DataTournament> list = {
      Tournament(1, TournamentPeriodicity::DAILY, 1, "2019-03-01 10:00"),
      Tournament(2, TournamentPeriodicity::DAILY, 1)};
  EXPECT_THROW(TournamentUtils::GenerateNextDates(list, Utc(2019, 3, 6, 9)), std::runtime_error);
  EXPECT_FALSE(SavedData::HasData(TournamentUtils::StartKey(2)));
}

TEST_F(TournamentCalendarTest, ADefinitionWithoutAStepIsRefusedWhenTheListLoads) {
  const auto list = DataTournaments::Load("tournaments/calendar_list");
  ASSERT_NE(list, nullptr);
  // Tournaments 5 and 7 are dropped with an error in the log, while number 6 stays: one bad
  // definition does not cost the whole list.
  ASSERT_EQ(list->list_tournaments.size(), 1u);
  EXPECT_EQ(list->list_tournaments[0].id, 6);
  EXPECT_TRUE(LogContains("tournament 5 is left out", engine::LogLevel::Error));
  EXPECT_TRUE(LogContains("tournament 7 is left out", engine::LogLevel::Error));
  // Given directly, it is not scheduled either, and the call ends.
  TournamentUtils::CalculateNextDates(Tournament(5, TournamentPeriodicity::DAILY, 0),
                                      Utc(2019, 3, 6, 9));
  // A step of 0 would leave the end in the past however often it was added. The definition is
  // therefore passed over before any date is saved.
  EXPECT_FALSE(SavedData::HasData(TournamentUtils::StartKey(5)));
}

// The rules apply in turn, each only when the ones before it tie: earlier start, longer period,
// mode, then lower id. Daily against weekly gives -1 when daily starts first, but 1 when both
// start at 5.
TEST_F(TournamentCalendarTest, CompetingTournamentsSortByStartPeriodModeAndId) {
  DataTournament daily = Tournament(1, TournamentPeriodicity::DAILY, 1);
  DataTournament weekly = Tournament(2, TournamentPeriodicity::WEEKLY, 1);
  DataTournament sniper = Tournament(3, TournamentPeriodicity::WEEKLY, 1);
  sniper.mode_player = DataTournament::list_modes::sniper;
  DataTournament weeklyLater = Tournament(4, TournamentPeriodicity::WEEKLY, 1);
  const auto S = [](const DataTournament& t, int64_t start) {
    // The search entry keeps a pointer to the tournament, so the tournaments must outlive the
    // entries made from them. Here they are locals of the test.
    return DataTournamentSearch{&t, start, start + 10};
  };
  EXPECT_EQ(TournamentUtils::SortAvailableDataTournamentSearch(S(daily, 1), S(weekly, 2)), -1);
  EXPECT_EQ(TournamentUtils::SortAvailableDataTournamentSearch(S(daily, 5), S(weekly, 5)), 1);
  EXPECT_EQ(TournamentUtils::SortAvailableDataTournamentSearch(S(weekly, 5), S(sniper, 5)), -1);
  EXPECT_EQ(TournamentUtils::SortAvailableDataTournamentSearch(S(weekly, 5), S(weeklyLater, 5)),
            -1);
  EXPECT_EQ(TournamentUtils::SortAvailableDataTournamentSearch(S(weekly, 5), S(weekly, 5)), 1)
      << "never 0";
}

// The spacing check over the list of content/ (tournaments 1 and 2, in that order).
TEST_F(TournamentCalendarTest, TournamentsCloserThanAnHourAreBothNarrowedByAnHour) {
  const DateTime now = Utc(2019, 3, 1, 0);
  TournamentUtils::SaveTournamentDates(1, FileTime(Utc(2019, 3, 4, 10)),
                                       FileTime(Utc(2019, 3, 5, 8)));
  TournamentUtils::SaveTournamentDates(2, FileTime(Utc(2019, 3, 5, 8, 30)),
                                       FileTime(Utc(2019, 3, 6, 8)));
  // Tournament 1 ends at 8:00 and tournament 2 starts at 8:30, a gap of 30 minutes. Both starts
  // move an hour later and both ends an hour earlier, so the gap becomes 7:00 to 9:30.
  TournamentUtils::CheckVerficationDates(now);
  EXPECT_TRUE(LogContains("tournament A tiene una diferencia de menos de 1 hora con B:"));
  EXPECT_EQ(Stored(1).first, Utc(2019, 3, 4, 11));
  EXPECT_EQ(Stored(1).second, Utc(2019, 3, 5, 7));
  EXPECT_EQ(Stored(2).first, Utc(2019, 3, 5, 9, 30));
  EXPECT_EQ(Stored(2).second, Utc(2019, 3, 6, 7));
  // A check that had to change dates does not count as passed, even though the new gap is wide
  // enough.
  EXPECT_FALSE(SavedData::LoadBool(TournamentUtils::kVerifiedKey, false));
  // Two hours apart they pass, and the check remembers it.
  TournamentUtils::SaveTournamentDates(2, FileTime(Utc(2019, 3, 5, 10)),
                                       FileTime(Utc(2019, 3, 6, 8)));
  // Tournament 1 keeps the end of 7:00 from the first check, so the gap to the new start at 10:00
  // is more than an hour.
  TournamentUtils::CheckVerficationDates(now);
  EXPECT_TRUE(LogContains("tournaments correctos en fecha y HORA"));
  EXPECT_TRUE(SavedData::LoadBool(TournamentUtils::kVerifiedKey, false));
  // Overlapping ones are only reported.
  TournamentUtils::SaveTournamentDates(2, FileTime(Utc(2019, 3, 5, 0)),
                                       FileTime(Utc(2019, 3, 6, 8)));
  // Tournament 2 now starts at 0:00, before the other ends at 7:00. The flag saved by the passed
  // check is still set, which is why the log also speaks of an earlier verification, and the dates
  // are left as they are.
  TournamentUtils::CheckVerficationDates(now);
  EXPECT_TRUE(LogContains("tournaments INCORRECTOS en fecha 1"));
  EXPECT_TRUE(LogContains("[CheckVerficationDates] Previously Verified!"));
  EXPECT_EQ(Stored(2).first, Utc(2019, 3, 5, 0));
}

// Missions recur within the rotation: entry 15 repeats entry 0, and entry 19 repeats entry 3. A
// duel is therefore identified by its position and not by its mission name.
TEST_F(TournamentCalendarTest, EveryTournamentWalksTheSameThirtyFiveDuels) {
  const auto& rotation = DataTournament::missions();
  ASSERT_EQ(rotation.size(), 35u);
  EXPECT_EQ(rotation[0].scene, "scene_firingSelva");
  EXPECT_EQ(rotation[0].mission, "SK1_S_Mission_firingSelva");
  EXPECT_EQ(rotation[15].mission, rotation[0].mission);
  EXPECT_EQ(rotation[19].mission, rotation[3].mission);
  EXPECT_EQ(rotation[34].mission, "SK10_S_Mission_firingIndustry");
}

TEST_F(TournamentCalendarTest, TheTierTableByPoints) {
  DataTournamentRankedTier table;
  for (int i = 0; i < 3; ++i) {
    rankedtiertypes tier;
    tier.id = i;
    // The thresholds are 100, 200 and 300 for ids 0, 1 and 2. The list is in ascending order.
    tier.minPoints = 100 * (i + 1);
    tier.reward_cup = i;
    table.rankedtiers_list.push_back(tier);
  }
  table.Increment.minPoints = 150;
  table.Increment.reward_cup = 9;
  // The rank is the last tier whose minimum is not above the points: 299 reaches 200 but not 300,
  // so it is id 1. Points outside the table go to its nearest end.
  EXPECT_EQ(table.CalculateRank(50).id, 0) << "below the first: the first";
  EXPECT_EQ(table.CalculateRank(200).id, 1);
  EXPECT_EQ(table.CalculateRank(299).id, 1);
  EXPECT_EQ(table.CalculateRank(5000).id, 2) << "above the last: the last";
  // Past the last tier a new one is built from Increment: the id goes up by one and the minimum is
  // 300 + 150 = 450. The cup is taken from Increment as it is, 9, and not added to the last tier's
  // 2.
  const rankedtiertypes beyond = table.CalculateNextRank(table.rankedtiers_list[2]);
  EXPECT_EQ(beyond.id, 3);
  EXPECT_EQ(beyond.minPoints, 450);
  EXPECT_EQ(beyond.reward_cup, 9);
  EXPECT_EQ(beyond.winPointsOp3, 900);
  EXPECT_EQ(table.CalculateNextRank(table.rankedtiers_list[0]).id, 1);
  // The first tier has none below it and is returned itself, so callers going down never get an
  // empty result.
  EXPECT_EQ(table.CalculatePreviousRank(table.rankedtiers_list[0]).id, 0);
  EXPECT_EQ(table.CalculatePreviousRank(beyond).id, 2);
  rankedtiertypes far = beyond;
  far.id = 6;
  far.minPoints = 900;
  // Between tiers beyond the table the way down subtracts the same increment: 900 - 150 = 750.
  // From id 3 the way down leads back into the list, to id 2.
  EXPECT_EQ(table.CalculatePreviousRank(far).minPoints, 750);
  EXPECT_EQ(table.FindRankedTier(1)->minPoints, 200);
  // The lookup goes by id and gives a null pointer when there is no such tier, so a caller must
  // test the result. Tiers built beyond the table are not added to the list.
  EXPECT_EQ(table.FindRankedTier(7), nullptr);
}

}  // namespace
