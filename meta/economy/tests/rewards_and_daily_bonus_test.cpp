// The reward screen's closed list (its entries, kept pending and saved, granted as taken), the
// pending rewards shown five at a time from the main menu, and the daily bonus's day advance on
// the local calendar.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/daily_bonus_ui.h"
#include "meta/economy/rewards_helper.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// Fixture for tests that drive the reward screen directly. Rewards enter by two routes: a closed
// list given to a screen the test makes with Screen(), or slots written by Pend() that
// RewardsHelper turns into a screen of its own.
class RewardScreenTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to look up
    // cards by id in a catalogue that failed to load.
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  // The screen from its template, as a reward source makes it.
  static CanvasUIRecompensa* Screen() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
    return engine::Instantiate(tmpl->root())->GetComponent<CanvasUIRecompensa>();
  }
  // Keeps the screen's order and repeats but drops the quantities, so two entries of one currency
  // show up as the same id twice.
  static std::vector<int> Ids(const CanvasUIRecompensa& s) {
    std::vector<int> ids;
    for (const SortedCards& e : s.RandomSortedCards) ids.push_back(e.card_info->id);
    return ids;
  }
  // Writes the stored layout by hand: slot n holds an id, its _QUANTITY key the amount, with slots
  // numbered from 0 without gaps. The count and the PENDING_REWARDS flag belong with them; a new
  // field in that layout has to be added here too.
  static void Pend(const std::vector<std::pair<int, int>>& pairs) {
    for (size_t n = 0; n < pairs.size(); ++n) {
      SavedData::SaveInt("PENDING_REWARDS_" + std::to_string(n), pairs[n].first);
      SavedData::SaveInt("PENDING_REWARDS_" + std::to_string(n) + "_QUANTITY", pairs[n].second);
    }
    SavedData::SaveInt("NUM_PENDING_REWARDS", static_cast<int>(pairs.size()));
    SavedData::SaveBool("PENDING_REWARDS", true);
  }
};

TEST_F(RewardScreenTest, AClosedListShowsTheCurrenciesFirstKeepsItPendingAndGrantsItAsTaken) {
  const int coins = Centinelas::monedas(), gold = Centinelas::gold();
  const int energy = Centinelas::player_energy();
  CanvasUIRecompensa* screen = Screen();
  // Amounts of zero make no entry. 500 becomes 991, the 10 and the 5 stay two separate 992
  // entries, 2 becomes 9910, and card 1 comes last with 3 copies: five entries in all.
  screen->CreateSortedCardsFromClosedList(500, 10, 0, 5, 0, 2, 0, 0, 0,
                                          {LoadCartas::GetCardById(1)}, {3});
  EXPECT_EQ(Ids(*screen), (std::vector<int>{991, 992, 992, 9910, 1}));
  EXPECT_EQ(screen->totalstars, 5);
  // Saved as pending before anything shows; nothing granted yet.
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", 0), 5);
  EXPECT_EQ(Centinelas::monedas(), coins);
  Step();
  for (const auto& w : screen->CartasSinMostrar) {
    w.get()->ForceOnPointerClick(1);
    Step(4);
  }
  // The test never calls SaveCards, so these balances come from the reveals alone. Gold rises by
  // 15 because both 992 entries, 10 and 5, are granted.
  EXPECT_EQ(Centinelas::monedas(), coins + 500);
  EXPECT_EQ(Centinelas::gold(), gold + 15);
  EXPECT_EQ(Centinelas::player_energy(), energy + 2);
  // Stops before the next line would dereference a null record. That line checks a lower bound
  // because, unlike the balances, the copies owned at the start were not noted.
  ASSERT_NE(LoadCartas::FindOwnedCard(LoadCartas::GetCardById(1)), nullptr);
  EXPECT_GE(LoadCartas::FindOwnedCard(LoadCartas::GetCardById(1))->count, 3);
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
}

TEST_F(RewardScreenTest, NothingAboveZeroGivesAnEmptyListAndMismatchedCountsAreLogged) {
  CanvasUIRecompensa* screen = Screen();
  screen->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {});
  EXPECT_TRUE(screen->RandomSortedCards.empty());
  EXPECT_EQ(screen->totalstars, 0);
  // One card against no counts: the mismatch must reach the log. The same screen is reused after
  // its empty list.
  screen->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, 0, 0, 0, 0, {LoadCartas::GetCardById(1)},
                                          {});
  EXPECT_TRUE(LogContains("el numero de cartas de la lista no coincide"));
}

TEST_F(RewardScreenTest, PendingRewardsShowFiveAtATimeAndLeaveTheStoreAsTaken) {
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
  EXPECT_FALSE(RewardsHelper::ShowPendingRewards());
  // Eight slots, of which the third has id 0 and stands for nothing.
  Pend({{991, 10}, {992, 1}, {0, 4}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 1}});
  ASSERT_TRUE(RewardsHelper::ExistsPendingRewards());
  ASSERT_TRUE(RewardsHelper::ShowPendingRewards());
  auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Ids(*screen), (std::vector<int>{991, 992, 1, 2, 3}));  // the empty slot skipped
  // While a reward screen is open the rest waits.
  EXPECT_FALSE(RewardsHelper::ShowPendingRewards());
  Step();
  for (const auto& w : screen->CartasSinMostrar) {
    w.get()->ForceOnPointerClick(1);
    Step(4);
  }
  // Of eight slots, one was empty and five were taken, which leaves two. They move down to the
  // front: card 4 with its 2 copies is now slot 0 and card 6 slot 1, so the numbering again starts
  // at 0 without gaps.
  EXPECT_EQ(SavedData::LoadInt("NUM_PENDING_REWARDS", 0), 2);
  EXPECT_EQ(SavedData::LoadInt("PENDING_REWARDS_0", 0), 4);
  EXPECT_EQ(SavedData::LoadInt("PENDING_REWARDS_0_QUANTITY", 0), 2);
  EXPECT_EQ(SavedData::LoadInt("PENDING_REWARDS_1", 0), 6);
  RunFor(0.4);
  // The same ShowPendingRewards call returned false while this screen was open, so it must be
  // closed before the second batch can show. The path depends on the "(Clone)" name of the
  // instantiated template.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIRecompensa(Clone)/Panel/Continue"));
  Step();
  ASSERT_TRUE(RewardsHelper::ShowPendingRewards());
  EXPECT_EQ(Ids(*engine::FindObjectOfType<CanvasUIRecompensa>()), (std::vector<int>{4, 6}));
}

TEST_F(RewardScreenTest, TheDailyBonusPopupShowsAndItsButtonClosesIt) {
  auto tmpl = engine::Resources::Load<engine::Template>(DailyBonusUI::kTemplate);
  ASSERT_NE(tmpl, nullptr);
  auto* popup = engine::Instantiate(tmpl->root())->GetComponent<DailyBonusUI>();
  ASSERT_NE(popup, nullptr);
  // Hidden first, so that the active state checked below can only come from Show().
  popup->gameObject()->SetActive(false);
  static_cast<IDailyBonusScreen*>(popup)->Show();
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  // Closing must deactivate the popup and not destroy it, since the pointer is read again
  // afterwards.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIDailyBonus(Clone)/Panel/Close"));
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// --- the daily bonus ---

class DailyBonusTest : public coverline::testing::EngineTest {
 protected:
  // Month and year are fixed, so the cases differ by day, hour and minute alone.
  static void At(int day, int hour, int minute) {
    DeviceClock::SetUtcNow(DateTime(2026, 3, day, hour, minute, 0, DateTimeKind::Utc));
  }
  // Stamps the claim with the device clock's current time, so At() has to come first. The stamp is
  // in UTC; a local offset does not alter it.
  static void Claim() {
    SavedData::SaveBool("dbg", true);
    SavedData::SaveLong("dbate", DeviceClock::UtcNow().ToFileTimeUtc());
  }
  // The defaults stand for missing keys: -1 for the day and false for the claim. A day of -1
  // therefore reads the same whether it was stored or never written.
  static std::pair<int, bool> State() {
    return {SavedData::LoadInt("dbd", -1), SavedData::LoadBool("dbg", false)};
  }
};

TEST_F(DailyBonusTest, OnlyOldInstallsOrPlayersSwitchedOnHaveTheBonus) {
  // Either condition is enough: with nothing stored there is no bonus, db_active alone turns it
  // on, and idbuild 46 does so even while db_active is false.
  EXPECT_FALSE(DailyBonusCollection::IsUserWithDailyBonus());
  SavedData::SaveBool("db_active", true);
  EXPECT_TRUE(DailyBonusCollection::IsUserWithDailyBonus());
  SavedData::SaveBool("db_active", false);
  SavedData::SaveInt("idbuild", 46);
  EXPECT_TRUE(DailyBonusCollection::IsUserWithDailyBonus());
}

TEST_F(DailyBonusTest, AFreshInstallOpensDayOneAtItsFirstCheck) {
  At(10, 0, 5);
  DailyBonusCollection::UpdateDailyBonus();
  // The stored day counts from zero, so 0 is day one, open and not yet claimed.
  EXPECT_EQ(State(), std::make_pair(0, false));
  EXPECT_FALSE(DailyBonusCollection::IsDailyBonusPrizeGranted());
}

// One claim and one later check. The fields follow the order of the brace initialisers in the
// table below, so reordering them silently changes the cases.
struct DayCase {
  const char* name;
  int utcOffsetHours;
  int claimDay, claimHour, claimMinute;
  int checkDay, checkHour, checkMinute;
  bool claimed;  // the open day was claimed before the check
  // Expected State(): the day index, then whether that day is claimed.
  std::pair<int, bool> after;
};
// Lets GoogleTest print the case's name in failure messages instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const DayCase& c) {
  return os << c.name;
}
class DailyBonusDayTest : public DailyBonusTest, public ::testing::WithParamInterface<DayCase> {};

// Local dates decide, not elapsed hours. At offset 9, 00:00 and 14:00 UTC on the 10th are 09:00
// and 23:00 that same day, so nothing opens. At offset -8, 09:00 on the 10th and 07:00 on the 11th
// are 01:00 and 23:00 on the 10th: the UTC date changes, the local one does not. Two minutes
// across midnight at offset 0 do open a day, and three days away still move the index by one, from
// 2 to 3.
TEST_P(DailyBonusDayTest, ADayOpensOnlyOnALaterLocalDayAfterAClaim) {
  const DayCase& c = GetParam();
  DeviceClock::SetUtcOffset(engine::TimeSpan(c.utcOffsetHours, 0, 0));
  // Day 3 of the ladder is open.
  SavedData::SaveInt("dbd", 2);
  At(c.claimDay, c.claimHour, c.claimMinute);
  Claim();
  // Clears just the claimed flag and leaves the time stamp, so the unclaimed case differs from the
  // others in that flag and not in a missing date.
  if (!c.claimed) SavedData::SaveBool("dbg", false);
  At(c.checkDay, c.checkHour, c.checkMinute);
  DailyBonusCollection::UpdateDailyBonus();
  EXPECT_EQ(State(), c.after);
}

// Times are UTC; the offset moves the local calendar.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyBonusDayTest,
    ::testing::Values(
        DayCase{"JustAfterMidnight", 0, 10, 23, 59, 11, 0, 1, true, {3, false}},
        DayCase{"LaterTheSameDay", 0, 10, 8, 0, 10, 20, 0, true, {2, true}},
        DayCase{"LaterTheSameLocalDayEastOfUtc", 9, 10, 0, 0, 10, 14, 0, true, {2, true}},
        DayCase{"LaterTheSameLocalDayWestOfUtc", -8, 10, 9, 0, 11, 7, 0, true, {2, true}},
        DayCase{"ThreeDaysAwayOpenOneDay", 0, 10, 12, 0, 13, 12, 0, true, {3, false}},
        DayCase{"AnUnclaimedDayStaysOpen", 0, 3, 12, 0, 10, 12, 0, false, {2, false}},
        DayCase{"TheClockSetBackResets", 0, 10, 12, 0, 9, 12, 0, true, {-1, true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
