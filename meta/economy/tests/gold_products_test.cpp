// The gold products: the base, the first-purchase bonus and the VIP level's extra gold on the
// reward screen and in the pending rewards, the counters written before the grant, two products
// apart, a reset making the bonus due again, and the content's catalogue.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/iap_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;
using G = GoldPurchasesUtils;

// Buys, delivers and restores gold products and compares the resulting (card id, count) pairs,
// where 992 carries gold and 9912 VIP points. The pairs come either from the reward screen or from
// the pending rewards, and the two places order them differently. First-purchase state and
// purchase counts are kept by product id, while the extra gold follows a percentage stored for the
// player. Tests that buy repeatedly empty the screen and the pending list in between, so that one
// purchase's pairs don't mix with the next.
class GoldProductsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The cards are loaded before any purchase, because the reward screen's entries point to card
    // data.
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  // By default 5 VIP points and a bonus of half the base, so a test names only what it varies.
  static GoldPurchase Product(const std::string& id, int quantity, int vip = 5,
                              float bonus = 0.5f) {
    GoldPurchase g;
    g.Id = id;
    g.Quantity = quantity;
    g.VIPPoints = vip;
    g.FirstTimeBonusPerc = bonus;
    return g;
  }
  // Reloads the saved list before reading it, so the result reflects what was stored. Entries
  // worth 0 don't survive this load, so a test that expects them reads PendingRewards directly.
  static Pairs Pending() {
    RewardsHelper::LoadPendingRewards();
    return RewardsHelper::PendingRewards().pendingcards;
  }
  // The reward screen's entries as (card id, count), then the screen gone and the pending
  // rewards emptied.
  static Pairs TakeScreen() {
    // The pairs are copied out before the screen is destroyed. DestroyImmediate removes it at
    // once, so the next purchase can't be confused with this screen.
    Pairs shown;
    if (auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>()) {
      for (const SortedCards& e : screen->RandomSortedCards)
        shown.emplace_back(e.card_info->id, e.num_cards);
      engine::DestroyImmediate(screen->gameObject());
    }
    RewardsHelper::ConsumePendingRewards();
    return shown;
  }
};

TEST_F(GoldProductsTest, TheFirstPurchaseAddsItsBonusOnceAndTheVipShareEveryTime) {
  Centinelas::setplayer_CurrentExtraGold(10);
  GoldPurchase g = Product("gold_test", 100);
  g.OnPurchase();
  // Of 100 gold, the bonus at 0.5 is 50 and the VIP share at 10 percent is 10. The second purchase
  // lacks only the 50.
  EXPECT_EQ(TakeScreen(), (Pairs{{992, 100}, {992, 50}, {992, 10}, {9912, 5}}));
  EXPECT_FALSE(G::IsFirstPurchase(g));
  EXPECT_EQ(G::PurchasedTimes(g), 1);
  g.OnPurchase();
  EXPECT_EQ(TakeScreen(), (Pairs{{992, 100}, {992, 10}, {9912, 5}}));
  EXPECT_EQ(G::PurchasedTimes(g), 2);
  EXPECT_TRUE(IAPManager::IsConsumer());
}

struct AmountCase {
  int quantity;
  float perc;
  int extraPercent;
  int bonus, extra;
};

TEST_F(GoldProductsTest, BonusAndExtraGoldAreTruncated) {
  // Fractions are dropped, never rounded: 33.3 gives 33, 3.5 gives 3, 1.05 gives 1 and 247.5 gives
  // 247.
  const AmountCase cases[] = {
      {100, 0.333f, 0, 33, 0}, {7, 0.5f, 15, 3, 1}, {250, 0.5f, 99, 125, 247}};
  for (const AmountCase& c : cases) {
    Centinelas::setplayer_CurrentExtraGold(c.extraPercent);
    const GoldPurchase g = Product("g", c.quantity, 0, c.perc);
    EXPECT_EQ(G::FirstTimeBonus(g), c.bonus) << c.quantity;
    EXPECT_EQ(G::ExtraGold(g), c.extra) << c.quantity;
  }
}

TEST_F(GoldProductsTest, DeliveredWithoutItsBuyerTheGoldWaitsInFourPairs) {
  Centinelas::setplayer_CurrentExtraGold(10);
  GoldPurchase g = Product("gold_test", 100, 0);
  // This path puts the VIP points right after the base, then the bonus, then the extra gold. The
  // reward screen lists them last.
  g.OnPending();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  // The list as handed over (the pending store's next load leaves out what is worth 0).
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards,
            (Pairs{{992, 100}, {9912, 0}, {992, 50}, {992, 10}}))
      << "VIP points second even when 0";
  RewardsHelper::ConsumePendingRewards();
  // The first delivery used up the bonus, and at 0 percent no extra pair is written at all, unlike
  // the VIP pair, which stays with its 0.
  Centinelas::setplayer_CurrentExtraGold(0);
  g.OnPending();
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{992, 100}, {9912, 0}}))
      << "no bonus, no extra";
}

TEST_F(GoldProductsTest, WithoutItsRewardScreenThePurchaseGoesToThePendingRewards) {
  Centinelas::setplayer_CurrentExtraGold(0);
  GoldPurchase g = Product("gold_test", 100);
  const auto roots = engine::Resources::Roots();
  // With the data folder as the only root, the reward screen's template can't be found, which
  // forces the fallback to the pending rewards.
  engine::Resources::SetRoots({dataDir()});
  g.OnPurchase();
  engine::Resources::SetRoots(roots);
  EXPECT_EQ(Pending(), (Pairs{{992, 100}, {9912, 5}, {992, 50}})) << "not lost";
  // The purchase is counted although no screen appeared, so the fallback can't grant the
  // first-time bonus again.
  EXPECT_FALSE(G::IsFirstPurchase(g));
}

TEST_F(GoldProductsTest, TwoProductsKeepTheirOwnBonusAndAResetMakesOnlyItsBonusDueAgain) {
  GoldPurchase a = Product("gold_a", 100), b = Product("gold_b", 200);
  a.OnPending();
  b.OnPending();
  EXPECT_FALSE(G::IsFirstPurchase(a));
  EXPECT_FALSE(G::IsFirstPurchase(b));
  G::ResetPurchase(a);
  EXPECT_TRUE(G::IsFirstPurchase(a));
  EXPECT_EQ(G::PurchasedTimes(a), 0);
  EXPECT_FALSE(G::IsFirstPurchase(b));
  EXPECT_EQ(G::PurchasedTimes(b), 1);
  b.OnRestore();
  EXPECT_EQ(G::PurchasedTimes(b), 1) << "a restore grants nothing";
}

TEST_F(GoldProductsTest, TheContentsFiveProductsLeadTheCatalogue) {
  const auto list = G::LoadProducts();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Purchases.size(), 5u);
  // The catalogue may hold more than the gold products; only its leading entries are compared, in
  // the order of the content's list.
  const auto products = IAPManager::ObtainPurchaseableProducts();
  for (size_t i = 0; i < list->Purchases.size(); ++i) {
    ASSERT_LT(i, products.size());
    EXPECT_EQ(products[i]->GetId(), list->Purchases[i].Id);
    EXPECT_EQ(products[i]->GetProductType(), ProductTypeHelper::GOLD);
  }
}

}  // namespace
