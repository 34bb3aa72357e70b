// Simulated play over time: the hours a plan plays as the clock passes them, the split of an
// hour's games by opponent and their points, the completion of a day, the daily plans of
// weekdays and weekends, the steps of a field across days and the copy-cats that follow the
// player. Fields are built by hand, so each case shows one rule.

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using UG = UserGenerator;

// Monday 2 March 2026, midnight UTC.
const DateTime kMonday(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc);
const DateTime kSunday(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc);

// One `level` sets both the VIP level and the player level, so the two agree in the cases below.
// Level and timezone are cast to a byte, so the arguments must lie between 0 and 255.
std::shared_ptr<FakeUser> User(const char* name, int level, int timezone = 0) {
  auto u = std::make_shared<FakeUser>(name);
  u->VIPLevel(static_cast<uint8_t>(level));
  u->PlayerLevel(static_cast<uint8_t>(level));
  u->TimeZone(static_cast<uint8_t>(timezone));
  return u;
}

// A field of `n` simulated users of one level over three days, none planned yet.
std::shared_ptr<Simulation> Field(int n, int level, DateTime start = kMonday, uint32_t seed = 5) {
  auto s = std::make_shared<Simulation>();
  // One random source serves the whole field, for plans and for loss points alike. With a fixed
  // seed a test can copy the source before a step, repeat the expected draws on the copy and
  // compare the two states afterwards.
  s->seed = std::make_shared<engine::RandomSource>(seed);
  s->StartTime = start;
  // The field closes three days after its start. A test whose step goes beyond that must move
  // EndTime itself.
  s->EndTime = start.AddDays(3);
  for (int i = 0; i < n; ++i) {
    FakeUserEntry& e = s->entries.emplace_back();
    e.User(User(("user" + std::to_string(i)).c_str(), level));
    // An empty plan still has to be present: the tests dereference Params() straight away to fill
    // in slots by hand.
    e.Params() = FakeUserBlackboard{};
  }
  // The whole field is counted under its one level: 2 is hardcore, 1 average, 0 casual. The counts
  // must add up to the entries created above.
  s->HardcoreEntries = level == 2 ? n : 0;
  s->AverageEntries = level == 1 ? n : 0;
  s->CasualEntries = level == 0 ? n : 0;
  s->Simulated = s->Total = n;
  return s;
}

// Bots that play every open hour, `games` wins an hour and no losses (a degenerate triangle
// always draws its value).
TournamentsBotsData AlwaysPlay(std::vector<int> weekday, std::vector<int> weekend = {},
                               float games = 3) {
  // The hours are used as indexes into the bucket tables without a check, so they must run from 0
  // to 23. Weekday and weekend tables are separate, and an empty list leaves that kind of day
  // without an open hour.
  TournamentsBotsData bots;
  for (int h : weekday) bots.PlayTimeBuckets[static_cast<size_t>(h)] = true;
  for (int h : weekend) bots.PlayTimeBucketsWeekend[static_cast<size_t>(h)] = true;
  const TriangleCurve always{0.75, 0.75, 0.75};
  bots.BasePlayDecisionEasy = bots.BasePlayDecisionMedium = bots.BasePlayDecisionHard = always;
  for (engine::Curve* c :
       {&bots.GamesPerHourEasy, &bots.GamesPerHourNormal, &bots.GamesPerHourHard})
    *c = engine::Curve::Constant(0, 1, games);
  return bots;
}

// The draws of one AlwaysPlay plan with one open hour, replayed: the plan's distribution and
// offset, the decision, then the games; the planned wins come back.
int ReplayOneHourPlan(engine::RandomSource& r, float games = 3) {
  // The order of these calls is the rule being replayed: each takes its numbers from the same
  // source, so swapping two would change the results. `r` is a reference, which leaves the
  // caller's copy advanced past the plan and ready to compare with the field's seed.
  UG::createEmptyBlackBoard(r);
  UG::NextTriangular(r, 0.75, 0.75, 0.75);
  // The triangle runs from 0 to `games` with its peak at `games`, so high counts are likelier.
  // nearbyint rounds a half to the even number in the default rounding mode: 2.5 gives 2 wins, 1.5
  // gives 2.
  return static_cast<int>(std::nearbyint(UG::NextTriangular(r, 0, games, games)));
}

class SimulatedPlayTest : public coverline::testing::EngineTest {};

// --- hours played as the clock passes them -----------------------------------------------------

struct HourCase {
  const char* name;
  // The last hour already played, where -1 means that the day has none yet.
  int lastPlayed;
  TimeSpan clock;  // the simulation's elapsed time
  int lastAfter;
};

class HourPlayTest : public SimulatedPlayTest, public ::testing::WithParamInterface<HourCase> {};

// Hour h counts as played once the clock reaches h:40, the offset set below. At 7:10 with hour 4
// played last, 5:40 and 6:40 have passed but 7:40 has not, so one call moves the mark to 6. A
// clock of one day and 5:40 gives hour 5, as whole days are dropped.
TEST_P(HourPlayTest, AnHourIsReachedAtItsMinuteOffset) {
  auto s = Field(1, 0);
  FakeUserBlackboard& plan = *s->entries[0].Params();
  plan.minutesoffset = 40;
  plan.lasthourplayed = static_cast<int8_t>(GetParam().lastPlayed);
  s->ElapsedTime = GetParam().clock;
  // Default bots are enough here, since the step plays a plan that exists and makes no new one.
  UG::SimulateUserTimeStep(s->entries[0], s->ElapsedTime, *s, TournamentsBotsData{});
  EXPECT_EQ(plan.lasthourplayed, GetParam().lastAfter);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clock, HourPlayTest,
    ::testing::Values(HourCase{"OneMinuteBeforeTheOffset", 4, TimeSpan(5, 39, 0), 4},
                      HourCase{"AtTheOffset", 4, TimeSpan(5, 40, 0), 5},
                      HourCase{"TwoHoursLaterBothAtOnceTheThirdWaits", 4, TimeSpan(7, 10, 0), 6},
                      HourCase{"TheThirdAtItsOffset", 4, TimeSpan(7, 40, 0), 7},
                      HourCase{"TheHourOfTheDayNotSinceTheStart", 4, TimeSpan(1, 5, 40, 0), 5},
                      HourCase{"BeforeTheFirstHour", -1, TimeSpan(0, 10, 0), -1},
                      HourCase{"TheFirstHour", -1, TimeSpan(0, 45, 0), 0},
                      HourCase{"TheLastHourIsTheEnd", 22, TimeSpan(23, 59, 0), 23}),
    [](const ::testing::TestParamInfo<HourCase>& info) { return info.param.name; });

// --- one hour's games ----------------------------------------------------------------------

struct SplitCase {
  const char* name;
  int level;
  int wins;
  // The order is medium, hard, easy, and differs from the order of the point values, which run
  // easy, medium, hard.
  std::array<double, 3> shares;  // medium, hard, easy
  int medium, hard, easy;        // wins against each
  int points;                    // their points at 250, 500, 900
};

class HourSplitTest : public SimulatedPlayTest, public ::testing::WithParamInterface<SplitCase> {};

// Medium takes its rounded share first, hard then takes its part of what is left, and easy gets
// the remainder, so no win is lost to rounding. With 7 wins at 0.5, 0.25, 0.25: medium is
// round(3.5) = 4, hard is round(3 * 0.5) = 2, easy is 1, which makes 2000 + 1800 + 250 = 4050
// points.
TEST_P(HourSplitTest, WinsSplitByTheSharesAndScoreByOpponentAndLevel) {
  const SplitCase& c = GetParam();
  auto s = Field(1, c.level);
  FakeUserEntry& e = s->entries[0];
  FakeUserBlackboard& plan = *e.Params();
  plan.GamesDistribution = c.shares;
  plan.Wins[0] = static_cast<uint8_t>(c.wins);
  // At 0:59 hour 0 has been reached for an offset of any minute in the hour, so slot 0 is played
  // whatever the plan's offset is.
  UG::SimulateUserTimeStep(e, TimeSpan(0, 59, 0), *s, TournamentsBotsData{});
  EXPECT_EQ(e.Medium(), c.medium);
  EXPECT_EQ(e.Hard(), c.hard);
  EXPECT_EQ(e.Easy(), c.easy);
  EXPECT_EQ(e.Wins(), c.wins);
  EXPECT_EQ(e.WinsScore(), c.points);
  EXPECT_EQ(e.Score(), c.points) << "no losses";
  // Clearing the slot keeps its games from being counted twice if the hour is visited again.
  EXPECT_EQ(plan.Wins[0], 0) << "a played slot is cleared";
}

INSTANTIATE_TEST_SUITE_P(
    Games, HourSplitTest,
    ::testing::Values(
        // mw = round(2.5) = 2, q = 0.6, hw = round(1.8) = 2, ew = 1.
        SplitCase{"FiveWinsHalvesToEven", 0, 5, {0.5, 0.3, 0.2}, 2, 2, 1, 2 * 500 + 2 * 900 + 250},
        SplitCase{"OneHardWinLevelTwoCountsDouble", 2, 1, {0, 1, 0}, 0, 1, 0, 1800},
        SplitCase{"OneHardWinLevelOne", 1, 1, {0, 1, 0}, 0, 1, 0, 900},
        SplitCase{"OneHardWinLevelZero", 0, 1, {0, 1, 0}, 0, 1, 0, 900},
        // mw = round(3.5) = 4, no wins left for the others.
        SplitCase{
            "SevenWinsMostlyMedium", 0, 7, {0.5, 0.25, 0.25}, 4, 2, 1, 4 * 500 + 2 * 900 + 250}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// With a player set, the player's tier replaces the 250, 500 and 900 of the other cases. The
// shares send both wins to hard opponents, worth the tier's third value: 2 * 300 = 600.
TEST_F(SimulatedPlayTest, WinPointsComeFromThePlayersTierOnceTheFieldHasAPlayer) {
  auto s = Field(1, 0);
  FakeUserEntry& e = s->entries[0];
  e.Params()->GamesDistribution = {0, 1, 0};
  e.Params()->Wins[0] = 2;
  PlayerData p;
  p.tier = Tier{100, 200, 300};
  s->player = p;
  UG::SimulateUserTimeStep(e, TimeSpan(0, 59, 0), *s, TournamentsBotsData{});
  EXPECT_EQ(e.WinsScore(), 600);
}

TEST_F(SimulatedPlayTest, LossesDrawTheirPointsHardThenMediumThenEasy) {
  auto s = Field(1, 1);
  FakeUserEntry& e = s->entries[0];
  e.Params()->GamesDistribution = {0.5, 0.3, 0.2};
  e.Params()->Loses[0] = 4;  // ml = round(2) = 2, hl = round(2 * 0.6) = 1, el = 1
  // The copy has to be taken before the step, while the source still stands where the step will
  // begin to draw.
  engine::RandomSource replay = *s->seed;
  const double v = 1;
  // Each loss earns a fraction of the opponent's points, drawn from a triangle on 0 to 1. With v =
  // 1 the peak is 0.5 - 0.2 = 0.3 for hard and 0.6 - 0.1 = 0.5 for medium. Every product is
  // truncated on its own before it is added; truncating only the sum could give a different total.
  int want = static_cast<int>(900 * UG::NextTriangular(replay, 0, 1, 0.5 - (v * (-0.2) + 0.4)));
  for (int i = 0; i < 2; ++i)
    want += static_cast<int>(500 * UG::NextTriangular(replay, 0, 1, 0.6 - (v * (-0.1) + 0.2)));
  want += static_cast<int>(250 * UG::NextTriangular(replay, 0, 1, 0.5));
  UG::SimulateUserTimeStep(e, TimeSpan(0, 59, 0), *s, TournamentsBotsData{});
  EXPECT_EQ(e.LosesScore(), want);
  EXPECT_EQ(e.Score(), want);
  EXPECT_EQ(e.Wins(), 0) << "losses count no game";
  // Equal states show that the number of draws matches too: one hard, two medium and one easy
  // loss.
  EXPECT_EQ(*s->seed, replay) << "four draws, no more";
}

// Hour 10 was played last, so slots 11 to 23 are played: 1 + 2 = 3 wins, all easy by the shares,
// for 750 points. The loss in slot 12 takes its fraction from one uniform draw, where an hour step
// uses a triangle.
TEST_F(SimulatedPlayTest, CompletingADayPlaysTheRestWithPlainDrawsAndKeepsTheLastHour) {
  auto s = Field(1, 0);
  FakeUserEntry& e = s->entries[0];
  FakeUserBlackboard& plan = *e.Params();
  plan.GamesDistribution = {0, 0, 1};
  plan.lasthourplayed = 10;
  plan.Wins[5] = 9;  // already behind: not played again
  plan.Wins[11] = 1;
  plan.Wins[23] = 2;
  plan.Loses[12] = 1;
  engine::RandomSource replay = *s->seed;
  const int lossPoints = static_cast<int>(250 * replay.NextDouble());
  UG::SimulateCompleteDay(e, *s, TournamentsBotsData{});
  EXPECT_EQ(e.Easy(), 3);
  EXPECT_EQ(e.WinsScore(), 3 * 250);
  EXPECT_EQ(e.LosesScore(), lossPoints);
  // The mark stays at 10 although the later slots have been emptied, so a caller cannot read from
  // it that the day was completed.
  EXPECT_EQ(plan.lasthourplayed, 10);
  EXPECT_EQ(plan.Wins[5], 9);
  EXPECT_EQ(plan.Wins[23], 0);
  EXPECT_EQ(*s->seed, replay);

  // With the mark on 23 no later slot remains, and a second completion adds nothing to the totals.
  plan.lasthourplayed = 23;
  plan.Wins[5] = 0;
  UG::SimulateCompleteDay(e, *s, TournamentsBotsData{});
  EXPECT_EQ(e.Easy(), 3) << "a day played to its end has nothing left";
}

// --- plans ----------------------------------------------------------------------------------

struct BucketCase {
  const char* name;
  int timezone;
  int bucket;
};

class PlanBucketTest : public SimulatedPlayTest,
                       public ::testing::WithParamInterface<BucketCase> {};

// The bucket is looked up by the user's hour less the timezone, wrapped into 0 to 23, and the
// games go to the slot of that same number. In zone 23 the user's hour 23 reads bucket 23 - 23 = 0
// and fills slot 0.
TEST_P(PlanBucketTest, AnOpenBucketFillsItsOwnSlot) {
  auto s = Field(1, 2);
  FakeUserEntry& e = s->entries[0];
  e.User(User("zoned", 2, GetParam().timezone));
  const TournamentsBotsData bots = AlwaysPlay({GetParam().bucket});
  engine::RandomSource replay = *s->seed;
  // The plan draws from the source passed in, which is the field's own, so the copy made above can
  // follow it.
  UG::RecalculateParams(*s->seed, e, *s, bots);
  const int wins = ReplayOneHourPlan(replay);
  // With no wins planned the open slot would look like the closed ones in the check of Wins, so
  // the seed has to give at least one.
  ASSERT_GT(wins, 0) << "a seed that plans some games";
  const FakeUserBlackboard& plan = *e.Params();
  for (int slot = 0; slot < 24; ++slot) {
    const bool open = slot == GetParam().bucket;
    EXPECT_EQ(plan.Wins[static_cast<size_t>(slot)], open ? wins : 0) << slot;
    // Three games are planned for the open hour, and those not won are lost: 2 wins leave 1 loss.
    EXPECT_EQ(plan.Loses[static_cast<size_t>(slot)], open ? 3 - wins : 0) << slot;
  }
  EXPECT_EQ(plan.TotalWins(), wins);
  // A new plan starts with no hour played, so its hour 0 can still be reached.
  EXPECT_EQ(plan.LastHourPlayed(), -1);
  EXPECT_EQ(*s->seed, replay) << "the plan's three draws, the decision and the games";
}

// A user three hours ahead reads the bucket of slot 21 at hour 0 of its day (0 - 3 + 24).
INSTANTIATE_TEST_SUITE_P(Zones, PlanBucketTest,
                         ::testing::Values(BucketCase{"NoOffset", 0, 9},
                                           BucketCase{"ThreeAheadAtHourZero", 3, 21},
                                           BucketCase{"LastZone", 23, 0}),
                         [](const ::testing::TestParamInfo<BucketCase>& info) {
                           return info.param.name;
                         });

// Closed hours must leave the random source untouched, or opening and closing buckets would shift
// the draws of the hours and users that follow.
TEST_F(SimulatedPlayTest, AClosedHourDrawsNothingAndANeverHourDrawsOnlyTheDecision) {
  auto s = Field(1, 0);
  TournamentsBotsData bots = AlwaysPlay({});
  engine::RandomSource replay = *s->seed;
  UG::RecalculateParams(*s->seed, s->entries[0], *s, bots);
  UG::createEmptyBlackBoard(replay);
  EXPECT_EQ(*s->seed, replay) << "no open hour: the plan's three draws";

  bots = AlwaysPlay({4, 5});
  // The field is of level 0, which reads the easy curves. A decision fixed at 0.25 declines to
  // play, where the 0.75 of AlwaysPlay accepts.
  bots.BasePlayDecisionEasy = TriangleCurve{0.25, 0.25, 0.25};
  UG::RecalculateParams(*s->seed, s->entries[0], *s, bots);
  // `replay` is not copied again: it stands level with the seed after the first plan and simply
  // continues with the second.
  UG::createEmptyBlackBoard(replay);
  // A decision costs one draw even when its triangle has a single possible value, so two open
  // hours move the source on by two.
  replay.NextDouble();
  replay.NextDouble();
  EXPECT_EQ(*s->seed, replay) << "two open hours not played: one decision each";
  EXPECT_EQ(s->entries[0].Params()->TotalWins(), 0);
}

TEST_F(SimulatedPlayTest, TheGamesOfAnHourAreARoundedDrawUpToTheCapAndTheRestLosses) {
  // A cap of 4.6 games: wins from 0 to 5 (a draw of 4.5 or more rounds to 5, whose loss count
  // truncate(4.6 - 5) is 0).
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    auto s = Field(1, 1, kMonday, seed);
    const TournamentsBotsData bots = AlwaysPlay({6}, {}, 4.6f);
    engine::RandomSource replay = *s->seed;
    UG::RecalculateParams(*s->seed, s->entries[0], *s, bots);
    // The cap is passed as the same float that the curve holds. The double 4.6 differs slightly
    // and could change a draw that lies close to a rounding edge.
    const int wins = ReplayOneHourPlan(replay, 4.6f);
    EXPECT_GE(wins, 0);
    EXPECT_LE(wins, 5);
    EXPECT_EQ(s->entries[0].Params()->Wins[6], wins);
    // The losses are what remains of the cap, truncated towards zero: 2 wins leave 2.6, so 2
    // losses, and 5 wins leave -0.4, so 0.
    EXPECT_EQ(s->entries[0].Params()->Loses[6], static_cast<int>(4.6f - static_cast<float>(wins)));
  }
}

// Counting back from Sunday 1 March 2026, one day gives Saturday 28 February and two give Friday
// the 27th, so both edges of the weekend are tested.
TEST_F(SimulatedPlayTest, WeekendsAreSaturdaysAndSundays) {
  EXPECT_TRUE(UG::isWeekend(kSunday));
  EXPECT_TRUE(UG::isWeekend(kSunday.AddDays(-1)));
  EXPECT_FALSE(UG::isWeekend(kMonday));
  EXPECT_FALSE(UG::isWeekend(kSunday.AddDays(-2)));
}

// --- stepping a field -------------------------------------------------------------------------

TEST_F(SimulatedPlayTest, AStepAcrossDaysCompletesTheOldDayPlaysTheSkippedOneAndPlansTheNew) {
  // Weekdays play at hour 9; Monday's plan holds one win there, played when the day completes.
  auto s = Field(1, 0, kMonday);
  const TournamentsBotsData bots = AlwaysPlay({9});
  FakeUserEntry& e = s->entries[0];
  e.Params()->GamesDistribution = {0, 0, 1};
  // The win sits at hour 9, after the step's start at 8:00, so it is still unplayed when the day
  // changes.
  e.Params()->Wins[9] = 1;
  // The clock jumps from Monday 08:00 to Wednesday 08:30: Monday is completed, Tuesday (day 1,
  // Monday 08:00 + 1 day) planned and played whole, Wednesday planned and played to 08:30.
  const DateTime from = kMonday.AddHours(8);
  const DateTime to = kMonday.AddDays(2).AddHours(8.5);
  // The elapsed time must be set to the end of the step by hand, here 2 days and 8:30, because
  // this form of the step is given its times by the caller.
  s->ElapsedTime = to - kMonday;
  engine::RandomSource replay = *s->seed;
  // The replay can begin with Tuesday's plan because completing Monday draws nothing: it holds a
  // win and no loss, and wins have fixed points. Wednesday's plan draws after Tuesday's and is not
  // replayed.
  const int tuesday = ReplayOneHourPlan(replay);
  UG::SimulateTimeStep(*s, 0, 1, from, to, bots);
  EXPECT_EQ(e.Wins(), 1 + tuesday) << "Monday's win and Tuesday's";
  EXPECT_EQ(e.Params()->TotalWins(), e.Params()->Wins[9]) << "Wednesday planned, not played";
  // At 8:30 hour 8 has been reached only if the plan's offset is 30 minutes or less; otherwise
  // hour 7 is the last. The offset is drawn with the plan, so both answers are valid.
  EXPECT_EQ(e.Params()->LastHourPlayed(), e.Params()->MinutesOffset() <= 30 ? 8 : 7);
  EXPECT_EQ(s->SimulationDays, 0) << "the range step leaves the day count to its caller";
}

TEST_F(SimulatedPlayTest, ASkippedDaysKindIsTheStepsStartPlusItsDayNumber) {
  // A field started on Friday, weekdays playing at hour 9 and weekends never. The step starts
  // on Sunday and reaches day 3; skipped day 2 counts as Sunday + 2 days, a Tuesday, and plays.
  const DateTime friday = kMonday.AddDays(-3);
  auto s = Field(1, 0, friday);
  // The usual three days would end at Monday midnight, one hour before this step stops, so the
  // field is given five.
  s->EndTime = friday.AddDays(5);
  const TournamentsBotsData bots = AlwaysPlay({9}, {});
  FakeUserEntry& e = s->entries[0];
  // Day 1 counts as the current one and its plan is empty, so completing it adds no win and takes
  // no draw. Day 2 is then the one skipped, and day 3 the one planned at the end.
  s->SimulationDays = 1;
  s->ElapsedTime = TimeSpan(3, 1, 0, 0);
  const DateTime from = friday.AddDays(2);
  const DateTime to = friday.AddDays(3).AddHours(1);
  engine::RandomSource replay = *s->seed;
  const int skipped = ReplayOneHourPlan(replay);
  ASSERT_GT(skipped, 0) << "a seed whose skipped day has games";
  UG::SimulateTimeStep(*s, 0, 1, from, to, bots);
  EXPECT_EQ(e.Wins(), skipped);
  // The sum does not hang on the seed: w wins in hour 9 leave 3 - w losses. The clock stands at
  // 1:00, so hour 9 is still to come and its slot is full.
  EXPECT_GT(e.Params()->TotalWins() + e.Params()->Loses[9], 0) << "Monday (to) is a weekday";
}

TEST_F(SimulatedPlayTest, TheOneShotStepRaisesTheDayEventAndEndsPastTheEnd) {
  auto s = Field(3, 2, kMonday);
  const TournamentsBotsData bots = AlwaysPlay({9}, {10});
  // The first day has to be planned here, as the steps plan a day only when it begins.
  for (FakeUserEntry& e : s->entries) UG::RecalculateParams(*s->seed, e, *s, bots);
  int days = 0, ends = 0;
  s->SimulationDayEvent.AddListener([&days] { ++days; });
  s->SimulationEnded.AddListener([&ends] { ++ends; });
  DateTime clock = kMonday;
  // The loop has no count of its own and depends on the step to set Ended, which takes 72 steps of
  // one hour for the three days.
  while (!s->Ended) {
    const DateTime next = clock.AddHours(1);
    UG::SimulateCompleteTimeStep(*s, clock, next, bots);
    clock = next;
  }
  EXPECT_EQ(days, 3) << "days 1 and 2 began, and day 3 with the step that reached the end";
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(s->Clock(), s->EndTime);
  for (const FakeUserEntry& e : s->entries) {
    EXPECT_GT(e.Wins(), 0);
    EXPECT_EQ(e.Wins(), e.Easy() + e.Medium() + e.Hard());
    EXPECT_EQ(e.Score(), e.WinsScore() + e.LosesScore());
  }
  // A further step after the end must leave the clock on EndTime and raise no second event.
  UG::SimulateCompleteTimeStep(*s, clock, clock.AddHours(1), bots);
  EXPECT_EQ(ends, 1) << "an ended tournament is not ended again";
  EXPECT_EQ(s->Clock(), s->EndTime);
}

// --- the player and the copy-cats ---------------------------------------------------------------

std::shared_ptr<Simulation> WithCopyCats(int copycats) {
  // The entries lie in a fixed order that the tests index by: two simulated users at 0 and 1, the
  // copy-cats from 2 on, and the player last.
  auto s = Field(2, 1);
  for (int i = 0; i < copycats; ++i) {
    FakeUserEntry& e = s->entries.emplace_back();
    e.User(User(("cc" + std::to_string(i)).c_str(), i % 3));
    e.Params() = FakeUserBlackboard{};
    // With hour 5 played last, a game handed to a copy-cat lands in hour 6 first.
    e.Params()->lasthourplayed = 5;
  }
  s->CopyCatsEntries = copycats;
  s->Total = 2 + copycats;
  PlayerData p;
  p.Name = "Me";
  // The player is added after the copy-cats so that entries.back() is the player's entry.
  UG::AddPlayerDataToSimulation(*s, p);
  return s;
}

// A copy-cat's game may be planned as a win or as a loss, so only the sum of both tells how many
// games were handed out.
int PlannedGames(const FakeUserEntry& e) {
  const FakeUserBlackboard& plan = *e.Params();
  return std::accumulate(plan.Wins.begin(), plan.Wins.end(), 0) +
         std::accumulate(plan.Loses.begin(), plan.Loses.end(), 0);
}

TEST_F(SimulatedPlayTest, APlayersGainGivesEveryCopyCatOneGameWhateverItsSize) {
  auto s = WithCopyCats(5);
  // The update starts from a copy of the stored player, so the score and victories set below are
  // the only changes.
  PlayerData p = *s->player;
  p.Score = 2000;
  p.Victories = 3;
  UG::UpdatePlayerData(*s, p);
  for (int i = 2; i < 7; ++i) {
    EXPECT_EQ(PlannedGames(s->entries[static_cast<size_t>(i)]), 1) << i;
    // The hours after the last played take it first.
    const FakeUserBlackboard& plan = *s->entries[static_cast<size_t>(i)].Params();
    EXPECT_EQ(plan.Wins[6] + plan.Loses[6], 1) << i;
  }
  EXPECT_EQ(PlannedGames(s->entries[0]), 0) << "simulated users do not follow";
  EXPECT_EQ(s->entries.back().Score(), 2000);
  EXPECT_EQ(s->entries.back().Wins(), 3);

  // The gain is measured against the score stored by the previous update, so sending the same data
  // again is a gain of 0.
  UG::UpdatePlayerData(*s, p);
  EXPECT_EQ(PlannedGames(s->entries[2]), 1) << "no gain, no game";
  p.Score = 1500;
  UG::UpdatePlayerData(*s, p);
  EXPECT_EQ(PlannedGames(s->entries[2]), 1) << "a loss of points, no game";
}

// An hour holds 12 games, wins and losses together. With 7 + 5 in all 24 hours there is no room,
// and the total stays at 288.
TEST_F(SimulatedPlayTest, ACopyCatWithEveryHourFullDropsItsGame) {
  auto s = WithCopyCats(1);
  FakeUserBlackboard& plan = *s->entries[2].Params();
  plan.Wins.fill(7);
  plan.Loses.fill(5);
  UG::UpdateCopycats(*s);
  EXPECT_EQ(PlannedGames(s->entries[2]), 24 * 12);
}

TEST_F(SimulatedPlayTest, GamesFillTheHoursAfterTheLastPlayedThenFromTheFirst) {
  auto s = Field(1, 0);
  FakeUserBlackboard& plan = *s->entries[0].Params();
  plan.lasthourplayed = 21;
  plan.Wins[22] = 10;
  plan.Loses[23] = 12;
  // Hour 22 has room for 12 - 10 = 2 wins and hour 23, full of losses, for none. The other 3 wrap
  // round to hour 0.
  UG::DistributeWinsAlongHours(s->entries[0], *s, 5);
  EXPECT_EQ(plan.Wins[22], 12);
  EXPECT_EQ(plan.Wins[23], 0);
  EXPECT_EQ(plan.Wins[0], 3) << "played hours take the rest, from the first";
  // Hours 22 and 23 are full by now. Hour 0 holds 3 wins and takes 9 losses, and the last 3 go to
  // hour 1.
  UG::DistributeLosesAlongHours(s->entries[0], *s, 12);
  EXPECT_EQ(plan.Loses[0], 9);
  EXPECT_EQ(plan.Loses[1], 3);
}

TEST_F(SimulatedPlayTest, UpdatingAFieldWithoutThePlayerFails) {
  auto s = Field(2, 0);
  // The message is part of what is checked, which EXPECT_THROW cannot do, hence the catch.
  // ADD_FAILURE covers a call that returns without throwing.
  try {
    UG::UpdatePlayerData(*s, PlayerData{});
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The player is not part of the simulation");
  }
  EXPECT_THROW(UG::UpdatePlayerName(*s, PlayerData{}), std::logic_error);
}

}  // namespace
