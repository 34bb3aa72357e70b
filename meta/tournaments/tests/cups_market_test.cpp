// The cups market: its draw over lists of several lengths and a stale saved index, buying for
// cups, a kill after a purchase, and the renewals.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/combined_data_cards.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/tournaments/canvas_tournament_market.h"
#include "meta/tournaments/data_tournament.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// Plays the market against a small list built in memory and reads the outcome back from the saved
// values, the owned cards and the log. The clock is set and the cards are loaded before each test,
// then Make builds a market around a list from List. The market's start already settles which
// offers stand, so the saved indices and refresh times meant to affect it are written before Make.
// Where a second market follows, the first is destroyed and a frame stepped before it is made.
class CupsMarketTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With the clock set to a known time, refresh times derived from datetime_now can be compared
    // for equality.
    DeviceClock::SetUtcNow(DateTime(2024, 6, 3, 10, 0, 0, DateTimeKind::Utc));
    Prepare();
  }
  void Prepare() {
    // A failed load returns from this helper only: in SetUp gtest then skips the test body, but a
    // test that calls Prepare midway goes on.
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
  }
  // A list of `n` entries: entry k sells 10 copies of skill card 1 + k % 6 for 40 + k cups.
  static std::shared_ptr<DataTournametItemsList> List(int n) {
    auto list = std::make_shared<DataTournametItemsList>();
    // Ids start at 1 while the saved offers hold indices from 0. In a list of eight, entries 0 and
    // 6 both sell card 1, so offers are told apart by index, not by card.
    for (int k = 0; k < n; ++k) list->storeitems.push_back({k + 1, "", 1 + k % 6, 10, 40 + k});
    return list;
  }
  CanvasTournamentMarket* Make(std::shared_ptr<DataTournametItemsList> list) {
    // The root stays inactive until the template and the list are assigned, so the market does not
    // start without them.
    auto* root = engine::GameObject::Create("CupsMarket", nullptr, false);
    auto* market = root->AddComponent<CanvasTournamentMarket>();
    auto* tile = engine::GameObject::Create("ItemTemplate", root->transform(), true);
    tile->AddComponent<engine::Button>();
    engine::GameObject::Create("price", tile->transform(), true)->AddComponent<engine::Text>();
    engine::GameObject::Create("iconcup", tile->transform(), true);
    engine::GameObject::Create("sold", tile->transform(), false);
    market->item_template = tile;
    market->items_list_data = std::move(list);
    root->SetActive(true);
    Step(2);
    return market;
  }
  static std::vector<int> Saved(int n) {
    std::vector<int> out;
    // A position with no saved index reads as -1, which the range check of the renewal test
    // rejects.
    for (int p = 0; p < n; ++p)
      out.push_back(SavedData::LoadInt("TournamentStoreItemId_" + std::to_string(p), -1));
    return out;
  }
  static int Copies(int id) {
    const CombinedDataCards* r = LoadCartas::FindOwnedCard(LoadCartas::GetCardById(id));
    // A card the player does not own has no record and counts as 0 copies, so differences work
    // from the first purchase on.
    return r ? r->count : 0;
  }
};

TEST_F(CupsMarketTest, ARenewalOffersFiveDistinctEntriesOrEveryEntryOfAShorterList) {
  for (int entries : {3, 5, 8}) {
    SCOPED_TRACE(entries);
    CanvasTournamentMarket* market = Make(List(entries));
    market->GenerateNewList();
    // Lists of 3, 5 and 8 entries give 3, 5 and 5 offers.
    const int offers = std::min(entries, 5);
    EXPECT_EQ(market->items_generated.size(), size_t(offers));
    const std::vector<int> saved = Saved(offers);
    const std::set<int> distinct(saved.begin(), saved.end());
    EXPECT_EQ(distinct.size(), size_t(offers));
    for (int k : saved) {
      EXPECT_GE(k, 0);
      EXPECT_LT(k, entries);
    }
    engine::Destroy(market->gameObject());
    Step();
  }
}

TEST_F(CupsMarketTest, TheFirstStartShowsTheFirstEntriesAndAStaleIndexDrawsAgain) {
  CanvasTournamentMarket* market = Make(List(8));
  ASSERT_EQ(market->items_generated.size(), 5u);
  // With no index saved, position p shows entry p, whose id is p + 1: no draw takes place.
  for (int p = 0; p < 5; ++p) EXPECT_EQ(market->items_generated[size_t(p)]->id, p + 1);
  engine::Destroy(market->gameObject());
  Step();

  // Index 6 fits the list of eight but not one of three, whose indices end at 2.
  SavedData::SaveInt("TournamentStoreItemId_1", 6);  // the list below has three entries
  market = Make(List(3));
  EXPECT_TRUE(LogContains("the offers are drawn again"));
  ASSERT_EQ(market->items_generated.size(), 3u);
  for (int k : Saved(3)) EXPECT_LT(k, 3);
}

TEST_F(CupsMarketTest, ABuyWithExactlyThePriceLeavesNoCupsAndMarksTheOfferBought) {
  SavedData::SaveInt("cups", 40);
  CanvasTournamentMarket* market = Make(List(5));
  const int before = Copies(1);
  market->PressThisItem(1);  // 41 cups: short
  EXPECT_EQ(Centinelas::cups(), 40);
  EXPECT_TRUE(LogContains("BUY cups!!"));
  market->PressThisItem(0);
  EXPECT_EQ(Centinelas::cups(), 0);
  EXPECT_EQ(Copies(1), before + 10);
  EXPECT_TRUE(SavedData::LoadBool("TournamentStoreItemId_0_sold"));
  // With cups to spare, only the sold flag can be the reason the second press is refused.
  SavedData::SaveInt("cups", 100);
  market->PressThisItem(0);  // bought already
  EXPECT_EQ(Centinelas::cups(), 100);
  EXPECT_EQ(Copies(1), before + 10);
}

TEST_F(CupsMarketTest, AKillAfterAPurchaseKeepsTheCardAndTheCupsTaken) {
  SavedData::SaveInt("cups", 100);
  CanvasTournamentMarket* market = Make(List(5));
  const int before = Copies(3);
  market->PressThisItem(2);  // 10 copies of card 3 for 42 cups
  // Nothing is saved explicitly between the purchase and the restart, so 100 - 42 = 58 cups and
  // the ten copies must already be stored by then.
  RestartEngine();
  Prepare();
  EXPECT_EQ(Centinelas::cups(), 58);
  EXPECT_EQ(Copies(3), before + 10);
  EXPECT_TRUE(SavedData::LoadBool("TournamentStoreItemId_2_sold"));
}

TEST_F(CupsMarketTest, TheRenewalComesAtItsTimeOrForTenGoldAndClearsTheBoughtFlags) {
  // A refresh time five seconds in the past makes the renewal due as soon as the market starts.
  SavedData::SaveLong(CanvasTournamentMarket::kRefreshKey, Centinelas::datetime_now() - 5);
  SavedData::SaveBool("TournamentStoreItemId_0_sold", true);
  CanvasTournamentMarket* market = Make(List(8));
  EXPECT_FALSE(SavedData::HasData("TournamentStoreItemId_0_sold"));
  EXPECT_EQ(SavedData::LoadLong(CanvasTournamentMarket::kRefreshKey),
            Centinelas::datetime_now() + 28800);

  SavedData::SaveBool("TournamentStoreItemId_3_sold", true);
  // One gold short of the price: the confirmation must leave the bought flag in place.
  SavedData::SaveInt("gold", 9);
  market->PressNewItems();
  market->ConfirmNewItems();
  EXPECT_TRUE(SavedData::HasData("TournamentStoreItemId_3_sold")) << "short of gold";
  SavedData::SaveInt("gold", 10);
  // Moving the clock makes the new refresh time differ from the one the first renewal stored, so
  // the last check proves that the paid renewal sets it again.
  DeviceClock::Advance(100.0);
  market->ConfirmNewItems();
  EXPECT_EQ(Centinelas::gold(), 0);
  EXPECT_FALSE(SavedData::HasData("TournamentStoreItemId_3_sold"));
  EXPECT_EQ(SavedData::LoadLong(CanvasTournamentMarket::kRefreshKey),
            Centinelas::datetime_now() + 28800);
}

}  // namespace
