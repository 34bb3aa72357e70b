// The game state's economy: balances and their change events, caps, refills over simulated
// time, rank points and tables, combat and enemy levels.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/platform/device_clock.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;

// The tests that run once share this empty fixture. They rely on starting with no saved values,
// since several of them check what a getter answers for a key that was not written.
class CentinelasEconomyTest : public EngineTest {};

// --- balances and their events ---

struct BalanceCase {
  // Becomes part of the gtest test name, so it must be unique in the list and hold just letters,
  // digits or underscores.
  const char* name;
  // The key in SavedData, which can differ from the label: coins are stored under "monedas".
  const char* key;
  // Fetches the event when the test runs, and returns a reference so that the listener lands on
  // the real event and not on a copy.
  std::function<engine::Event<int, int>&()> event;
  std::function<int()> get;
  std::function<void(int)> add;
  std::function<void(int)> take;
};

// gtest calls this while it registers the tests, before any fixture is set up. It therefore stores
// functions to call later and reads no balance itself.
std::vector<BalanceCase> BalanceCases() {
  // Energy and both kinds of ticket are changed here through a plain setter, so adding and taking
  // are built from a read and a write. Taking 10 from 3 hands the setter -7, which puts its floor
  // at 0 to the test as well.
  auto setBy = [](int (*get)(), void (*set)(int)) {
    return std::pair<std::function<void(int)>, std::function<void(int)>>(
        [get, set](int n) { set(get() + n); }, [get, set](int n) { set(get() - n); });
  };
  auto energy = setBy(&Centinelas::player_energy, &Centinelas::setplayer_energy);
  auto tickets = setBy(&Centinelas::player_tickets, &Centinelas::setplayer_tickets);
  auto events = setBy(&Centinelas::player_eventtickets, &Centinelas::setplayer_eventtickets);
  return {
      {"gold", "gold", &Centinelas::OnGoldChange, &Centinelas::gold, &Centinelas::addgold,
       &Centinelas::quitagold},
      {"coins", "monedas", &Centinelas::OnCoinsChange, &Centinelas::monedas,
       &Centinelas::addcoins, &Centinelas::quitacoins},
      {"cups", "cups", &Centinelas::OnCupsChange, &Centinelas::cups, &Centinelas::addcups,
       &Centinelas::quitacups},
      {"scrap", "scrap", &Centinelas::OnScrapChange, &Centinelas::scrap, &Centinelas::addscraps,
       &Centinelas::quitascraps},
      {"energy", "player_energy", &Centinelas::OnEnergyChange, &Centinelas::player_energy,
       energy.first, energy.second},
      {"tickets", "player_tickets", &Centinelas::OnTicketsChange, &Centinelas::player_tickets,
       tickets.first, tickets.second},
      {"eventtickets", "player_eventtickets", &Centinelas::OnEventTicketsChange,
       &Centinelas::player_eventtickets, events.first, events.second},
  };
}

// Runs the same sequence of changes for each currency, so a currency added to BalanceCases is held
// to the same rules.
class CentinelasBalanceTest : public EngineTest,
                              public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(CentinelasBalanceTest, EachChangeRaisesTheEventOnceAndNothingGoesBelowZero) {
  const BalanceCase& c = GetParam();
  // A stored 0 is needed because energy and tickets without a saved value read as full, which
  // would shift the expected pairs.
  SavedData::SaveInt(c.key, 0);
  std::vector<std::pair<int, int>> seen;
  c.event().AddListener([&](int before, int after) { seen.emplace_back(before, after); });

  c.add(5);
  c.take(2);
  c.take(10);  // more than the balance: it stops at 0
  c.take(1);   // nothing left to take: no change, no event
  c.add(0);    // no change, no event

  // Five calls give three events: 0 + 5 = 5, 5 - 2 = 3, and 3 - 10 stopped at 0. The event reports
  // the balance really reached, not the amount asked for.
  const std::vector<std::pair<int, int>> expected = {{0, 5}, {5, 3}, {3, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(c.get(), 0);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(SavedData::LoadInt(c.key, -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Currencies, CentinelasBalanceTest, ::testing::ValuesIn(BalanceCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CentinelasEconomyTest, NegativeAmountsAreRefusedAndAStoredNegativeReadsZero) {
  SavedData::SaveInt("gold", 10);
  // A negative amount must not turn adding into spending or spending into adding, so both calls
  // leave the 10 as it is.
  Centinelas::addgold(-4);
  Centinelas::quitagold(-4);
  EXPECT_EQ(Centinelas::gold(), 10);
  EXPECT_TRUE(LogContains("[Centinelas:addgold] negative amount -4 refused"));

  SavedData::SaveInt("monedas", -300);  // an old save spent below zero
  EXPECT_EQ(Centinelas::monedas(), 0);
  // The sum starts from the 0 that is read, not from the stored -300, so the player gets the full
  // 50 instead of staying at -250.
  Centinelas::addcoins(50);
  EXPECT_EQ(Centinelas::monedas(), 50);

  // Adding 10 to INT_MAX - 1 would overflow an int, so the balance stops at INT_MAX.
  SavedData::SaveInt("cups", INT_MAX - 1);
  Centinelas::addcups(10);
  EXPECT_EQ(Centinelas::cups(), INT_MAX);
}

TEST_F(CentinelasEconomyTest, InfiniteEnergyReadsTenAndIgnoresWrites) {
  SavedData::SaveInt("player_energy", 3);
  int events = 0;
  Centinelas::OnEnergyChange().AddListener([&](int, int) { ++events; });
  // The hook answers for one boost type, so the test also fails if the energy code asks about
  // another one.
  Centinelas::hooks().isBoostActive = [](int type) {
    return type == Centinelas::kBoostInfiniteEnergy;
  };
  EXPECT_EQ(Centinelas::player_energy(), 10);
  // A write during the boost is dropped without an event. The stored 3 must survive it, as it
  // becomes visible again when the boost ends.
  Centinelas::setplayer_energy(0);
  EXPECT_EQ(events, 0);
  Centinelas::hooks().isBoostActive = [](int) { return false; };
  EXPECT_EQ(Centinelas::player_energy(), 3);
}

TEST_F(CentinelasEconomyTest, DefaultsOfEnergyAndTicketsFollowTheirCaps) {
  EXPECT_EQ(Centinelas::player_energy(), 10);
  EXPECT_EQ(Centinelas::player_tickets(), 5);
  // An unsaved balance takes its current cap as the default, so raising the cap to 8 makes the
  // unwritten event tickets read 8.
  Centinelas::setplayer_CurrentMAXeventtickets(8);
  EXPECT_EQ(Centinelas::player_eventtickets(), 8);
  Centinelas::setplayer_tickets(40);  // no upper bound on writing
  EXPECT_EQ(Centinelas::player_tickets(), 40);
}

// --- caps ---

struct CapCase {
  const char* name;
  const char* key;
  std::function<int()> get;
  std::function<void(int)> set;
  int written;
  int expected;
};

class CentinelasCapTest : public EngineTest, public ::testing::WithParamInterface<CapCase> {};

// Reading the key directly as well as through the getter proves that the setter clamps before it
// stores. A clamp on reading alone would pass the first check and fail the second.
TEST_P(CentinelasCapTest, TheStoredValueIsTheValueReadBack) {
  const CapCase& c = GetParam();
  c.set(c.written);
  EXPECT_EQ(c.get(), c.expected);
  EXPECT_EQ(SavedData::LoadInt(c.key, -1), c.expected);
}

// Rows come from both ends of a range: a maximum energy of 3 is stored as 10 and one of 150 as 99,
// while 25 passes unchanged. player_RankPoints is wrapped in a lambda because it takes an optional
// argument, and a pointer to it cannot be called with none.
INSTANTIATE_TEST_SUITE_P(
    Caps, CentinelasCapTest,
    ::testing::Values(
        CapCase{"MaxEnergyFloor", "player_MAXenergy", &Centinelas::player_MAXenergy,
                &Centinelas::setplayer_MAXenergy, 3, 10},
        CapCase{"MaxEnergyTop", "player_MAXenergy", &Centinelas::player_MAXenergy,
                &Centinelas::setplayer_MAXenergy, 150, 99},
        CapCase{"CurrentEnergy", "player_CurrentMAXenergy", &Centinelas::player_CurrentMAXenergy,
                &Centinelas::setplayer_CurrentMAXenergy, 25, 25},
        CapCase{"CurrentEnergyTop", "player_CurrentMAXenergy",
                &Centinelas::player_CurrentMAXenergy, &Centinelas::setplayer_CurrentMAXenergy,
                1000, 99},
        CapCase{"MaxTicketsFloor", "player_MAXtickets", &Centinelas::player_MAXtickets,
                &Centinelas::setplayer_MAXtickets, 0, 5},
        CapCase{"CurrentTicketsTop", "player_CurrentMAXtickets",
                &Centinelas::player_CurrentMAXtickets, &Centinelas::setplayer_CurrentMAXtickets,
                100, 99},
        CapCase{"MaxEventTicketsFloor", "player_MAXeventtickets",
                &Centinelas::player_MAXeventtickets, &Centinelas::setplayer_MAXeventtickets, -7, 5},
        CapCase{"CurrentEventTickets", "player_CurrentMAXeventtickets",
                &Centinelas::player_CurrentMAXeventtickets,
                &Centinelas::setplayer_CurrentMAXeventtickets, 12, 12},
        CapCase{"MaxReplaysFloor", "player_MAXreplays", &Centinelas::player_MAXreplays,
                &Centinelas::setplayer_MAXreplays, 1, 3},
        CapCase{"CurrentReplaysTop", "player_CurrentMaxReplays",
                &Centinelas::player_CurrentMaxReplays, &Centinelas::setplayer_CurrentMaxReplays,
                120, 99},
        CapCase{"ExtraGoldFloor", "player_MAXExtraGold", &Centinelas::player_MAXExtraGold,
                &Centinelas::setplayer_MAXExtraGold, -5, 0},
        CapCase{"CurrentExtraGoldTop", "player_CurrentExtraGold",
                &Centinelas::player_CurrentExtraGold, &Centinelas::setplayer_CurrentExtraGold,
                300, 99},
        CapCase{"RankPointsFloor", "rankpoints",
                [] { return Centinelas::player_RankPoints(); }, &Centinelas::setplayer_RankPoints,
                -50, 0},
        CapCase{"RankPointsTop", "rankpoints", [] { return Centinelas::player_RankPoints(); },
                &Centinelas::setplayer_RankPoints, INT_MAX, Centinelas::kMaxRankPoints}),
    [](const auto& p) { return std::string(p.param.name); });

// Values are written past the setters to stand for a save that holds bad numbers. Reading has a
// lower floor than writing: -3 tickets read as 0, while the setter raises a 0 to 5.
TEST_F(CentinelasEconomyTest, StoredCapsOutsideTheRangeReadClamped) {
  SavedData::SaveInt("player_MAXenergy", 500);
  SavedData::SaveInt("player_MAXtickets", -3);
  EXPECT_EQ(Centinelas::player_MAXenergy(), 99);
  EXPECT_EQ(Centinelas::player_MAXtickets(), 0);
  // The current caps default to the base caps.
  EXPECT_EQ(Centinelas::player_CurrentMAXenergy(), 99);
  EXPECT_EQ(Centinelas::player_CurrentMAXtickets(), 0);
}

TEST_F(CentinelasEconomyTest, BaseCapsCarryTheirCurrentCapsAndEachChangeRaisesItsEventOnce) {
  // There is one counter for each event, so a setter that raises a neighbour's event shows up as
  // well as one that raises none.
  int energy = 0, tickets = 0, eventTickets = 0, replays = 0;
  Centinelas::MaxEnergy_OnChange().AddListener([&] { ++energy; });
  Centinelas::MaxTickets_OnChange().AddListener([&] { ++tickets; });
  Centinelas::MaxEventTickets_OnChange().AddListener([&] { ++eventTickets; });
  Centinelas::MaxReplays_OnChange().AddListener([&] { ++replays; });

  Centinelas::setplayer_MAXenergy(15);  // the current cap rises to the new base
  EXPECT_EQ(Centinelas::player_CurrentMAXenergy(), 15);
  EXPECT_EQ(energy, 1);
  // This call and the next add one event between them, taking the count from 1 to 2.
  Centinelas::setplayer_CurrentMAXenergy(20);
  Centinelas::setplayer_MAXenergy(12);  // a lower base leaves the higher current cap
  EXPECT_EQ(Centinelas::player_CurrentMAXenergy(), 20);
  EXPECT_EQ(Centinelas::player_MAXenergy(), 12);
  EXPECT_EQ(energy, 2);
  Centinelas::setplayer_CurrentMAXenergy(20);  // unchanged: no event
  EXPECT_EQ(energy, 2);

  Centinelas::setplayer_MAXeventtickets(7);  // the event-ticket event, not the ticket one
  EXPECT_EQ(eventTickets, 1);
  EXPECT_EQ(tickets, 0);
  Centinelas::setplayer_MAXtickets(6);
  EXPECT_EQ(tickets, 1);

  Centinelas::setplayer_MAXreplays(5);  // the current replay cap follows the base
  EXPECT_EQ(Centinelas::player_CurrentMaxReplays(), 5);
  EXPECT_EQ(replays, 1);

  // Extra gold follows the same rule as the other caps: the current value rises with its base.
  Centinelas::setplayer_MAXExtraGold(30);
  EXPECT_EQ(Centinelas::player_CurrentExtraGold(), 30);
}

// --- refills over simulated time ---

struct RefillCase {
  const char* name;
  int energy;          // balance before
  int cap;             // current energy cap
  int64_t elapsed;     // seconds since the stamp (negative: the clock went back)
  bool premium;
  int exfes;           // extra seconds of the period
  int expectedEnergy;
  int64_t stampMoves;  // how far the stamp moved on; -1: it became now
};

class CentinelasRefillTest : public EngineTest, public ::testing::WithParamInterface<RefillCase> {};

// Both the balance and the stamp are checked, because the stamp carries the part of a period
// already waited. Were it set to now after each refill, that time would be lost.
TEST_P(CentinelasRefillTest, EnergyComesBackByWholePeriodsUpToTheCap) {
  const RefillCase& c = GetParam();
  Centinelas::setplayer_CurrentMAXenergy(c.cap);
  // The balance goes straight into the store, so the case starts from exactly this number without
  // the setter taking part.
  SavedData::SaveInt("player_energy", c.energy);
  SavedData::SaveInt("exfes", c.exfes);
  Centinelas::hooks().isPremiumSubscriptionActive = [p = c.premium] { return p; };
  const int64_t stamp = Centinelas::datetime_now();
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(stamp);

  // A negative number moves the clock back, which leaves the stamp in the future.
  engine::DeviceClock::Advance(static_cast<double>(c.elapsed));
  const int added = Centinelas::RefillEnergy();

  EXPECT_EQ(Centinelas::player_energy(), c.expectedEnergy);
  // The return value is the number of units gained, not the new balance. It is 0 at or above the
  // cap.
  EXPECT_EQ(added, std::max(0, c.expectedEnergy - c.energy));
  // The clock is read again after the advance, so -1 means the moment of the refill. Otherwise the
  // stamp moves by whole periods: 3000 s hold two periods of 1200, so it moves 2400 and the
  // remaining 600 s count towards the next unit.
  const int64_t expectedStamp = c.stampMoves < 0 ? Centinelas::datetime_now() : stamp + c.stampMoves;
  EXPECT_EQ(SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP(), expectedStamp);
}

// The normal period is 1200 s plus exfes, and 300 s for premium, so 650 s give two premium units
// and keep 50 s. After 40 periods just 8 units fit under the cap, yet the stamp moves over all 40.
// An exfes of -1200 makes the period 0, which must give nothing and not be divided by. With the
// clock set back, the stamp stays where it was.
INSTANTIATE_TEST_SUITE_P(
    Energy, CentinelasRefillTest,
    ::testing::Values(
        RefillCase{"NothingYet", 4, 10, 0, false, 0, 4, 0},
        RefillCase{"OneSecondShort", 4, 10, 1199, false, 0, 4, 0},
        RefillCase{"OnePeriod", 4, 10, 1200, false, 0, 5, 1200},
        RefillCase{"RemainderKept", 4, 10, 3000, false, 0, 6, 2400},
        RefillCase{"LongAbsenceStopsAtTheCap", 2, 10, 40 * 1200, false, 0, 10, 40 * 1200},
        RefillCase{"LastUnitFillsTheCap", 9, 10, 1300, false, 0, 10, 1200},
        RefillCase{"AtTheCapTheStampIsNow", 10, 10, 5000, false, 0, 10, -1},
        RefillCase{"AboveTheCapNothingIsTaken", 14, 10, 5000, false, 0, 14, -1},
        RefillCase{"ClockSetBack", 4, 10, -2400, false, 0, 4, 0},
        RefillCase{"PremiumPeriod", 4, 10, 650, true, 0, 6, 600},
        RefillCase{"ExtraSecondsLengthenThePeriod", 4, 10, 1499, false, 300, 4, 0},
        RefillCase{"ExtraSecondsOnePeriod", 4, 10, 1500, false, 300, 5, 1500},
        RefillCase{"ZeroPeriodGivesNothing", 4, 10, 5000, false, -1200, 4, 0},
        RefillCase{"NegativePeriodGivesNothing", 4, 10, 5000, false, -1500, 4, 0},
        RefillCase{"RaisedCap", 10, 20, 2 * 1200, false, 0, 12, 2400}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CentinelasEconomyTest, PolledEverySecondAUnitComesBackOnePeriodAfterTheSpend) {
  SavedData::SaveInt("player_energy", 10);
  Centinelas::RefillEnergy();  // full: the stamp follows the clock
  engine::DeviceClock::Advance(500.0);
  Centinelas::RefillEnergy();
  // The refill just before found the balance full and set the stamp to this moment, 500 s in. The
  // first unit is therefore due 1200 s after the spend and not after 700 s.
  Centinelas::setplayer_energy(8);  // a mission start spends two

  std::vector<int> unitsAt;
  for (int second = 1; second <= 2500; ++second) {
    engine::DeviceClock::Advance(1.0);
    // Polling each second must not push the stamp forward while no period is complete, or no unit
    // would ever come back.
    if (Centinelas::RefillEnergy() > 0) unitsAt.push_back(second);
  }
  EXPECT_EQ(unitsAt, (std::vector<int>{1200, 2400}));
  EXPECT_EQ(Centinelas::player_energy(), 10);
  // At the cap there is no next unit to wait for, so the countdown reads 0.
  EXPECT_EQ(Centinelas::SecondsToNextEnergy(), 0);
}

TEST_F(CentinelasEconomyTest, TicketsRefillHourlyAndStampsHoldPast2038) {
  // Seconds since 1970 no longer fit a signed 32-bit number in 2040, so a stamp narrowed to int
  // anywhere on its way through the store would come back wrong.
  engine::DeviceClock::SetUtcNow(engine::DateTime(2040, 6, 1, 0, 0, 0, engine::DateTimeKind::Utc));
  const int64_t now = Centinelas::datetime_now();
  EXPECT_GT(now, int64_t{INT32_MAX});
  SavedData::SaveInt("player_tickets", 1);
  SavedData::VAR_SET_LONG_LASTTICKETSUP_TIMESTAMP(now);
  SavedData::SaveInt("player_eventtickets", 0);
  SavedData::VAR_SET_LONG_LASTEVENTTICKETSUP_TIMESTAMP(now);

  // 7210 s are two full hours and 10 s. Two tickets come back and the stamp moves 7200 s, which
  // leaves the 10 s to count towards the third.
  engine::DeviceClock::Advance(2 * 3600.0 + 10);
  EXPECT_EQ(Centinelas::RefillTickets(), 2);
  EXPECT_EQ(Centinelas::player_tickets(), 3);
  EXPECT_EQ(SavedData::VAR_GET_LONG_LASTTICKETSUP_TIMESTAMP(), now + 2 * 3600);
  // Event tickets have a stamp of their own, so the ticket refill above has not used up their
  // time.
  EXPECT_EQ(Centinelas::RefillEventTickets(), 2);
  EXPECT_EQ(Centinelas::player_eventtickets(), 2);
}

TEST_F(CentinelasEconomyTest, RefillPeriodAndCountdown) {
  EXPECT_EQ(Centinelas::seconds_newenergy(), 1200);
  SavedData::SaveInt("exfes", 60);
  EXPECT_EQ(Centinelas::seconds_newenergy(), 1260);
  // The 60 extra seconds are still saved here, yet the period is 300 and not 360: they do not
  // apply to the premium period.
  Centinelas::hooks().isPremiumSubscriptionActive = [] { return true; };
  EXPECT_EQ(Centinelas::seconds_newenergy(), 300);

  SavedData::SaveInt("player_energy", 3);
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(Centinelas::datetime_now());
  engine::DeviceClock::Advance(120.0);
  // 120 s of the 300 have passed since the stamp, which leaves 180.
  EXPECT_EQ(Centinelas::SecondsToNextEnergy(), 180);
}

// --- rank ---

TEST_F(CentinelasEconomyTest, FractionalRankOnTheClassicTable) {
  const std::vector<int>& t = Centinelas::ClassicRankTable();
  // The addresses are compared, so this proves which table is in use and not merely that the
  // contents are equal. Without the saved flag it is the classic one.
  ASSERT_EQ(&Centinelas::getRank(), &t);
  struct Case {
    int points;
    float rank;
  };
  // The rank is the index of the last threshold reached plus the share of the way to the next. 200
  // points lie halfway between 100 and 300, which gives 1.5. The 5.25 row divides integers, so it
  // needs a step from t[5] to t[6] that divides by four or comes close to it.
  const Case cases[] = {
      {0, 0.0f},
      {50, 0.5f},
      {100, 1.0f},
      {200, 1.5f},
      {t[5], 5.0f},
      {t[5] + (t[6] - t[5]) / 4, 5.25f},
      {t.back() - 1,
       static_cast<float>(t.size() - 2) + static_cast<float>(t.back() - 1 - t[t.size() - 2]) /
                                              static_cast<float>(t.back() - t[t.size() - 2])},
      // At or past the last threshold: the top rank exactly, not a fraction beyond it.
      {t.back(), static_cast<float>(t.size() - 1)},
      {t.back() + 5000, static_cast<float>(t.size() - 1)},
      // Below the first threshold the index falls back to 1.
      {-10, 1.0f + static_cast<float>(-10 - t[1]) / static_cast<float>(t[2] - t[1])},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Centinelas::CalculateRangoByPoints(c.points), c.rank) << c.points;
}

// The fraction comes near the top rank but must not round up to it, so one point short is still
// not the top, while the largest allowed number of points is.
TEST_F(CentinelasEconomyTest, OnlyTheLastThresholdReachesTheTopRank) {
  const std::vector<int>& t = Centinelas::getRank();
  EXPECT_FALSE(Centinelas::IsTopRank(Centinelas::CalculateRangoByPoints(t.back() - 1)));
  EXPECT_TRUE(Centinelas::IsTopRank(Centinelas::CalculateRangoByPoints(t.back())));
  EXPECT_TRUE(
      Centinelas::IsTopRank(Centinelas::CalculateRangoByPoints(Centinelas::kMaxRankPoints)));
}

TEST_F(CentinelasEconomyTest, TheNewRankFlagChoosesTheOtherTable) {
  SavedData::SaveBool("newrank", true);
  const std::vector<int>& t = Centinelas::getRank();
  EXPECT_EQ(&t, &Centinelas::NewRankTable());
  // Thresholds must rise strictly: two equal ones would make the divisor of the fraction 0.
  for (size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1], t[i]);
  EXPECT_FLOAT_EQ(Centinelas::CalculateRangoByPoints(t[3]), 3.0f);
}

TEST_F(CentinelasEconomyTest, RankPointsDefaultToZeroUnlessTheCallerGivesOne) {
  EXPECT_EQ(Centinelas::player_RankPoints(), 0);
  // The argument is the answer for a player without saved points. Once a value is stored, as
  // below, the store decides.
  EXPECT_EQ(Centinelas::player_RankPoints(100), 100);
  // Written past the setter, so it is the read that brings the 95,000,000 down to the limit.
  SavedData::SaveInt("rankpoints", 95'000'000);
  EXPECT_EQ(Centinelas::player_RankPoints(), Centinelas::kMaxRankPoints);
}

// --- levels ---

TEST_F(CentinelasEconomyTest, EnemyLevelBoundaries) {
  struct Case {
    float health;
    int level;
  };
  // Upper limits belong to the lower level: 80 is still level 2, and 80.5 would be level 3. A
  // level spans 40 health up to 400, then 50 up to 600, then 200 up to 1200. Level 18 runs to
  // 1500, and anything beyond is 20. Health of 0 or less counts as level 1.
  const Case cases[] = {
      {-5, 1},    {0, 1},     {40, 1},    {40.5f, 2}, {80, 2},      {81, 3},     {120, 3},
      {160, 4},   {200, 5},   {240, 6},   {280, 7},   {320, 8},     {360, 9},    {400, 10},
      {401, 11},  {450, 11},  {500, 12},  {550, 13},  {600, 14},    {601, 15},   {800, 15},
      {1000, 16}, {1200, 17}, {1201, 18}, {1500, 18}, {1500.5f, 20}, {99999, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(Centinelas::levelenemy(c.health), c.level) << c.health;
  // The levels jump from 18 to 20, so code that walks through them must not expect a 19.
  for (int h = 0; h <= 3000; ++h) EXPECT_NE(Centinelas::levelenemy(static_cast<float>(h)), 19);
}

TEST_F(CentinelasEconomyTest, FinalCombatLevelBoundaries) {
  // The two values differ so that the results show which of them was added.
  SavedData::SaveInt("aclr", 7);
  SavedData::SaveInt("aclrpt", 3);
  struct Case {
    int recommended;
    int required;
  };
  // Up to 510 nothing is added. From 511 to 529 aclr applies, so 511 + 7 = 518. From 530 aclrpt
  // comes on top, so 530 + 7 + 3 = 540.
  const Case cases[] = {{0, 0}, {510, 510}, {511, 518}, {529, 536}, {530, 540}, {900, 910}};
  for (const Case& c : cases)
    EXPECT_EQ(Centinelas::finalCombatLevelRequired(c.recommended), c.required) << c.recommended;

  SavedData::SaveInt("aclr", -20);  // each extra counts as at least 0
  SavedData::SaveInt("aclrpt", -20);
  EXPECT_EQ(Centinelas::finalCombatLevelRequired(520), 520);
  EXPECT_EQ(Centinelas::finalCombatLevelRequired(600), 600);
  // The setter also floors at 0 before storing, so the negative number does not reach the save.
  Centinelas::setaditionalCombatLevelRequired(-4);
  EXPECT_EQ(SavedData::LoadInt("aclr", -1), 0);
}

// --- new game ---

TEST_F(CentinelasEconomyTest, NewGameValues) {
  Centinelas::resetgamevalues();
  EXPECT_EQ(Centinelas::monedas(), 12500);
  EXPECT_EQ(Centinelas::gold(), 0);
  EXPECT_EQ(Centinelas::player_RankPoints(), 500);
  EXPECT_EQ(Centinelas::player_energy(), 10);
  EXPECT_EQ(Centinelas::player_CurrentMAXenergy(), 10);
  EXPECT_EQ(Centinelas::player_tickets(), 5);
  EXPECT_EQ(Centinelas::player_eventtickets(), 5);
  // The build is recorded at the reset, so a new game counts as installed with the current
  // version.
  EXPECT_EQ(Centinelas::InstallBuild(), Centinelas::CONTROL_VERSION);
  EXPECT_TRUE(SavedData::LoadBool("fef", false));
  // The fallback of -1 proves that the reset writes this 0 and does not merely leave the key out.
  EXPECT_EQ(SavedData::LoadInt("exfes", -1), 0);
  EXPECT_EQ(SavedData::LoadInt("tutorialActivated", -1), 0);
  EXPECT_TRUE(SavedData::VAR_GET_BOOL_CHARACTERID_IS_UNLOCKED(1));
  // A new game turns on the new rank table, whereas a save without the flag stays on the classic
  // one.
  EXPECT_EQ(&Centinelas::getRank(), &Centinelas::NewRankTable());
  // The stamp starts at now, so no energy is owed for the time before the game began. The exact
  // comparison relies on the simulated clock standing still between the two reads.
  EXPECT_EQ(SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP(), Centinelas::datetime_now());
}

// --- crate copies ---

TEST_F(CentinelasEconomyTest, CrateCopiesStayWithinTheirDistribution) {
  struct Case {
    int tipo, categoria, rareza;
    bool one;
    int low, high;
  };
  // low and high are the exact ends of each distribution. Where two rows differ in just the one
  // flag, the flag lowers the top: 5 to 11 against 5 to 13.
  const Case cases[] = {
      {1, 3, 0, false, 1, 2},    {2, 3, 0, false, 1, 3},   {0, 3, 0, false, 1, 2},
      {1, 0, 1, false, 3, 7},    {3, 0, 1, false, 3, 7},   {2, 0, 1, true, 5, 11},
      {2, 0, 1, false, 5, 13},   {0, 0, 1, false, 1, 3},   {1, 4, 9910, false, 1, 6},
      {1, 4, 2, false, 1, 3},    {2, 1, 2, true, 1, 5},    {2, 1, 2, false, 1, 10},
      {3, 5, 2, false, 1, 4},    {0, 5, 9910, false, 1, 2}, {0, 5, 2, false, 1, 3},
  };
  for (const Case& c : cases) {
    // The start values lie beyond any result, so the first draw replaces both.
    int seenLow = INT_MAX, seenHigh = INT_MIN;
    // Both ends have to turn up, so a range that is too narrow fails as well as one that is too
    // wide. With 2000 draws even an end that comes up once in a hundred is missed about twice in a
    // billion runs.
    for (int i = 0; i < 2000; ++i) {
      const int n = Centinelas::randomDistNumCards(c.tipo, c.categoria, c.rareza, c.one);
      seenLow = std::min(seenLow, n);
      seenHigh = std::max(seenHigh, n);
    }
    EXPECT_EQ(seenLow, c.low) << c.tipo << "/" << c.categoria << "/" << c.rareza;
    EXPECT_EQ(seenHigh, c.high) << c.tipo << "/" << c.categoria << "/" << c.rareza;
  }
  // An empty list also gives 0, so a caller must check for entries before using the result as an
  // index.
  EXPECT_EQ(Centinelas::PickWeightedIndex({}), 0);
  // Entries of weight 0 cannot be picked, which leaves index 2 as the one possible answer and
  // makes the random choice testable.
  EXPECT_EQ(Centinelas::PickWeightedIndex({0, 0, 5}), 2);
}

}  // namespace
