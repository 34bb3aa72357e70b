// The scrap market: the currency search, a seeded draw over the game's catalogue, what a saved
// list shows, buying an offer for each currency, the renewals and the settings refused.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_cards_market.h"
#include "meta/economy/canvas_ui_convert_gold_to_cash.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/card_item_shop.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/tests/fake_videos.h"
#include "meta/store/purchase_error_ui.h"
#include "meta/store/purchaser.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using Cur = RuntimeItemShop::Currency;

// --- the currency search ---

CardItemShop Item(int money, int gold, int scraps, bool video, const char* id = "") {
  CardItemShop item;
  item.Money = money;
  item.Gold = gold;
  item.Scraps = scraps;
  item.Video = video;
  item.Id = id;
  return item;
}

struct SearchCase {
  const char* name;
  std::vector<CardItemShop> cards;
  int nv, nm, ng, ns, niap;
  bool solvable;
};

TEST(CardItemProblemTest, EveryCurrencyGetsItsQuotaFromCardsPricedInItOrTheSearchFails) {
  const SearchCase cases[] = {
      {"one card each",
       {Item(0, 0, 0, true), Item(5, 0, 0, false), Item(0, 5, 0, false)},
       1,
       1,
       1,
       0,
       0,
       true},
      // The first card is priced in everything: it must be left to the currency that has
      // nothing else, real money here.
      {"the only real-money card kept for it",
       {Item(5, 5, 5, true, "p"), Item(5, 5, 0, true), Item(5, 5, 0, false), Item(0, 5, 5, false)},
       1,
       1,
       1,
       0,
       1,
       true},
      {"scraps priced on two cards for two slots",
       {Item(5, 0, 5, false), Item(0, 5, 5, false), Item(5, 5, 0, false), Item(5, 5, 0, false)},
       0,
       1,
       1,
       2,
       0,
       true},
      {"more slots than cards", {Item(5, 5, 5, true), Item(5, 5, 5, true)}, 1, 1, 1, 0, 0, false},
      {"a currency no card takes",
       {Item(5, 0, 0, false), Item(5, 0, 0, false)},
       0,
       1,
       1,
       0,
       0,
       false},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    CardItemProblem problem;
    for (const CardItemShop& card : c.cards) {
      if (card.Video) problem.videos.push_back(&card);
      if (card.Money > 0) problem.money.push_back(&card);
      if (card.Gold > 0) problem.gold.push_back(&card);
      if (card.Scraps > 0) problem.scraps.push_back(&card);
      if (!card.Id.empty()) problem.iaps.push_back(&card);
    }
    ASSERT_EQ(problem.Search(c.nv, c.nm, c.ng, c.ns, c.niap), c.solvable);
    if (!c.solvable) continue;
    const auto& filled = problem.state.current;
    ASSERT_EQ(filled.size(), size_t(c.nv + c.nm + c.ng + c.ns + c.niap));
    size_t p = 0;
    for (int k = 0; k < c.nv; ++k) EXPECT_TRUE(filled[p++]->Video);
    for (int k = 0; k < c.nm; ++k) EXPECT_GT(filled[p++]->Money, 0);
    for (int k = 0; k < c.ng; ++k) EXPECT_GT(filled[p++]->Gold, 0);
    for (int k = 0; k < c.ns; ++k) EXPECT_GT(filled[p++]->Scraps, 0);
    for (int k = 0; k < c.niap; ++k) EXPECT_FALSE(filled[p++]->Id.empty());
    for (size_t i = 0; i < filled.size(); ++i)
      for (size_t j = i + 1; j < filled.size(); ++j) EXPECT_NE(filled[i], filled[j]);
  }
}

// --- the screen ---

class ScrapMarketTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeviceClock::SetUtcNow(DateTime(2024, 6, 3, 10, 0, 0, DateTimeKind::Utc));
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    SavedData::SaveInt("tutorialActivated", 999);
  }
  // The stand-alone scrap market, as the market's button opens it.
  CanvasCardsMarket* Open() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasCardsMarket::kTemplate);
    EXPECT_NE(tmpl, nullptr);
    if (!tmpl) return nullptr;
    auto* market = engine::Instantiate(tmpl->root())->GetComponent<CanvasCardsMarket>();
    Step(2);
    return market;
  }
  static std::string Key(const char* format, int i) { return TextFormat::Format(format, i); }
  static void SaveOffer(int i, int id, int qty, Cur currency) {
    SavedData::SaveInt(Key("ScrapStoreItemId_{0}", i), id);
    SavedData::SaveInt(Key("ScrapStoreItemQty_{0}", i), qty);
    SavedData::SaveInt(Key("ScrapStoreItemCur_{0}", i), static_cast<int>(currency));
  }
  static CanvasUIRecompensa* Screen() { return engine::FindObjectOfType<CanvasUIRecompensa>(); }
  // A saved list of the first round of `count` offers, renewing in `secondsLeft` seconds.
  static void SaveList(int count, int64_t secondsLeft = 1000) {
    SavedData::SaveInt(ShopCardsUtils::kRoundKey, 1);
    SavedData::SaveLong(CanvasCardsMarket::kRefreshKey, Centinelas::datetime_now() + secondsLeft);
    SavedData::SaveInt(CanvasCardsMarket::kCountKey, count);
  }
  // The upper bar with its purchaser and error panel, connected to the installed store.
  void OpenUpperBar() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    engine::Instantiate(tmpl->root());
    Step(2);  // the purchaser starts and the store connects
  }
  // The upper bar under a store that answers as the test tells it (`store`).
  void OpenUpperBarWithStore() {
    store = new LocalStoreClient();
    StoreClient::Install(std::unique_ptr<StoreClient>(store));
    OpenUpperBar();
  }
  // The reward screen shows `count` copies of card `id` alone.
  static void ExpectScreenShows(int id, int count) {
    CanvasUIRecompensa* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->RandomSortedCards.size(), 1u);
    EXPECT_EQ(screen->RandomSortedCards[0].card_info->id, id);
    EXPECT_EQ(screen->RandomSortedCards[0].num_cards, count);
  }
  LocalStoreClient* store = nullptr;  // owned by the store client's slot
};

TEST_F(ScrapMarketTest, ASeededDrawGivesEveryCurrencyItsQuotaFromTheCatalogue) {
  SavedData::SaveInt("scrap", 50);
  engine::Random::InitState(7);
  CanvasCardsMarket* market = Open();  // no list yet: the first tick draws one
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(SavedData::LoadInt(ShopCardsUtils::kRoundKey), 1);
  const int n = SavedData::LoadInt(CanvasCardsMarket::kCountKey);
  ASSERT_EQ(n, 8);
  std::map<int, int> perCurrency;
  std::vector<int> ids;
  for (int i = 0; i < n; ++i) {
    const int id = SavedData::LoadInt(Key("ScrapStoreItemId_{0}", i), -1);
    ids.push_back(id);
    ++perCurrency[SavedData::LoadInt(Key("ScrapStoreItemCur_{0}", i), -1)];
    EXPECT_EQ(SavedData::LoadInt(TextFormat::Format("scula_{0}", id)), 1) << id;
  }
  EXPECT_EQ(perCurrency, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}, {3, 1}, {4, 1}}));
  // The seed's list (card id, copies, currency): one energy card, one perk, one skill, two
  // characters and three weapons, every one still locked.
  const int expected[8][3] = {{206, 10, 2}, {9910, 10, 4}, {107, 5, 1}, {208, 10, 1},
                              {106, 5, 3},  {1, 5, 0},     {301, 1, 0}, {205, 10, 2}};
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SavedData::LoadInt(Key("ScrapStoreItemId_{0}", i)), expected[i][0]);
    EXPECT_EQ(SavedData::LoadInt(Key("ScrapStoreItemQty_{0}", i)), expected[i][1]);
    EXPECT_EQ(SavedData::LoadInt(Key("ScrapStoreItemCur_{0}", i)), expected[i][2]);
  }
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]);
  EXPECT_EQ(market->cards_generated.size(), 8u);
  for (const RuntimeItemShop& offer : market->cards_generated) {
    switch (offer.ItemCurrency) {
      case Cur::MONEY:
        EXPECT_GT(offer.Item->Money, 0);
        break;
      case Cur::GOLD:
        EXPECT_GT(offer.Item->Gold, 0);
        break;
      case Cur::SCRAPS:
        EXPECT_GT(offer.Item->Scraps, 0);
        break;
      case Cur::IAP:
        EXPECT_FALSE(offer.Item->Id.empty());
        break;
      case Cur::VIDEO:
        EXPECT_TRUE(offer.Item->Video);
        break;
    }
  }
  const int64_t next = SavedData::LoadLong(CanvasCardsMarket::kRefreshKey);
  EXPECT_EQ(next, Centinelas::datetime_now() + 28800);
}

TEST_F(ScrapMarketTest, WithoutScrapsOrVideosTheirQuotasGoToGoldAndCoins) {
  Centinelas::setShowVideos(false);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  for (const RuntimeItemShop& offer : market->cards_generated) {
    EXPECT_NE(offer.ItemCurrency, Cur::SCRAPS);
    EXPECT_NE(offer.ItemCurrency, Cur::VIDEO);
  }
  EXPECT_EQ(market->videosLeft, 0);
  EXPECT_EQ(market->moneyItemsLeft, 3) << "two of its own and the video's";
  EXPECT_EQ(market->scrapItemsLeft, 0);
}

TEST_F(ScrapMarketTest, TheListRenewsWhenItsTimeHasComeAndForTenGold) {
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  DeviceClock::Advance(28798.0);
  RunFor(1);
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 1);
  DeviceClock::Advance(2.0);
  RunFor(1);
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 2);
  const int64_t next = SavedData::LoadLong(CanvasCardsMarket::kRefreshKey);
  EXPECT_GE(next, Centinelas::datetime_now() + 28798);
  EXPECT_LE(next, Centinelas::datetime_now() + 28800);

  SavedData::SaveInt("gold", 9);
  market->PressNewItems();
  market->ConfirmNewItems();
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 2) << "short of gold: nothing renews";
  EXPECT_TRUE(market->popup_confirm->activeSelf());
  SavedData::SaveInt("gold", 10);
  market->ConfirmNewItems();
  EXPECT_EQ(Centinelas::gold(), 0);
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 3);
  EXPECT_FALSE(market->popup_confirm->activeSelf());
}

TEST_F(ScrapMarketTest, ASavedListFromBeforeTheRoundsIsNeverShownAndRedrawsAtTheFirstTick) {
  SavedData::SaveLong(CanvasCardsMarket::kRefreshKey, Centinelas::datetime_now() + 1000);
  SaveOffer(0, 1, 5, Cur::MONEY);
  SavedData::SaveInt(CanvasCardsMarket::kCountKey, 1);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  EXPECT_TRUE(ShopCardsUtils::IsUpdatedToNewStore());
  EXPECT_EQ(market->cards_generated.size(), 8u);
}

struct BuyCase {
  Cur currency;
  int coins, gold, scraps;
  int coinsAfter, goldAfter, scrapsAfter;
};

TEST_F(ScrapMarketTest, EveryCurrencyGrantsItsOfferOnceAndMarksItsOwnTile) {
  coverline::testing::FakeVideos videos;
  // Position 0 names a card the catalogue lacks: its tile stays hidden, the others keep
  // their positions.
  SaveList(6);
  SaveOffer(0, 777, 5, Cur::MONEY);
  SaveOffer(1, 1, 5, Cur::MONEY);     // 2500 coins
  SaveOffer(2, 2, 10, Cur::GOLD);     // 9 gold
  SaveOffer(3, 3, 20, Cur::SCRAPS);   // 35 scraps
  SaveOffer(4, 9910, 5, Cur::VIDEO);  // 5 energy
  SaveOffer(5, 101, 5, Cur::IAP);
  SavedData::SaveInt("monedas", 3000);
  SavedData::SaveInt("gold", 10);
  SavedData::SaveInt("scrap", 40);
  Centinelas::setplayer_energy(0);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  ASSERT_EQ(market->cards_generated.size(), 5u);
  EXPECT_EQ(market->cards_generated[0].Item->Card.Card, 1);

  struct Expect {
    int card, count;
    int saved;  // the saved position marked bought
  };
  const Expect expects[] = {{1, 5, 1}, {2, 10, 2}, {3, 20, 3}, {9910, 5, 4}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    market->PressThisItem(i);
    Step(3);
    ASSERT_NO_FATAL_FAILURE(ExpectScreenShows(expects[i].card, expects[i].count));
    engine::Destroy(Screen()->gameObject());
    Step();
    EXPECT_TRUE(SavedData::LoadBool(Key("ScrapStoreItemId_{0}_sold", expects[i].saved), false));
    EXPECT_FALSE(market->items_cards[size_t(i)]->isActiva);
    market->PressThisItem(i);  // bought: nothing more
    Step(3);
    EXPECT_EQ(Screen(), nullptr);
  }
  EXPECT_EQ(Centinelas::monedas(), 500);
  EXPECT_EQ(Centinelas::gold(), 1);
  EXPECT_EQ(Centinelas::scrap(), 5);
  EXPECT_EQ(videos.shown, 1);
}

TEST_F(ScrapMarketTest, ARealMoneyOfferBoughtIsGrantedAndMarkedBoughtOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenUpperBar());
  ASSERT_TRUE(Purchaser::Instance()->IsInitialized());
  SaveList(1);
  SaveOffer(0, 105, 10, Cur::IAP);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  market->PressThisItem(0);
  Step(3);
  ASSERT_NO_FATAL_FAILURE(ExpectScreenShows(105, 10));
  CanvasUIRecompensa* screen = Screen();
  EXPECT_TRUE(SavedData::LoadBool("ScrapStoreItemId_0_sold", false));
  EXPECT_EQ(CanvasUIUpper::instance()->backStack().size(), 1u) << "the market is still open";
  engine::Destroy(screen->gameObject());
  Step();
  market->PressThisItem(0);
  Step(3);
  EXPECT_EQ(Screen(), nullptr) << "bought: not sold again";
}

// A real-money offer whose payment the store defers: once the store has said so, the market
// takes touches and the back key again, where it waited for good for an answer that never came.
TEST_F(ScrapMarketTest, ARealMoneyOfferWhosePaymentIsDeferredLeavesTheMarketUsable) {
  ASSERT_NO_FATAL_FAILURE(OpenUpperBarWithStore());
  SaveList(1);
  SaveOffer(0, 105, 10, Cur::IAP);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  store->answers.push_back({LocalStoreClient::PurchaseAnswer::Kind::Defer});
  market->PressThisItem(0);
  Step(3);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(market->rootCanvas->interactable);
  EXPECT_TRUE(market->CanHandleBack());
  EXPECT_FALSE(SavedData::LoadBool("ScrapStoreItemId_0_sold", false));
}

// A real-money offer paid for when no market waits for the answer: the payment that comes after
// a deferral, and the store's answer once the market has gone. Either way its card comes to the
// pending rewards, once, and the offer is marked bought.
TEST_F(ScrapMarketTest, ARealMoneyOfferPaidWithNoMarketWaitingGrantsItsCardOnce) {
  using Answer = LocalStoreClient::PurchaseAnswer;
  ASSERT_NO_FATAL_FAILURE(OpenUpperBarWithStore());
  SaveList(2);
  SaveOffer(0, 105, 10, Cur::IAP);
  SaveOffer(1, 105, 10, Cur::IAP);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  using Pairs = std::vector<std::pair<int, int>>;

  store->answers.push_back({Answer::Kind::Defer});
  market->PressThisItem(0);
  Step(3);
  store->CompleteDeferred();
  Step(3);
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{105, 10}}));
  EXPECT_TRUE(SavedData::LoadBool("ScrapStoreItemId_0_sold", false));

  store->answers.push_back({Answer::Kind::Hold});
  market->PressThisItem(1);
  Step(3);
  engine::Destroy(market->gameObject());
  Step();
  store->CompleteHeld();
  Step(3);
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{105, 10}, {105, 10}}));
  EXPECT_TRUE(SavedData::LoadBool("ScrapStoreItemId_1_sold", false));
  EXPECT_EQ(Screen(), nullptr);
}

// A real-money offer whose payment fails, bought again by the error panel's retry: the retry
// has no market callback, so the card comes through the product itself (to the pending
// rewards), once, and the offer is marked bought, where the second payment gave nothing.
TEST_F(ScrapMarketTest, ARealMoneyOfferBoughtByTheErrorPanelsRetryGrantsItsCardOnce) {
  using Answer = LocalStoreClient::PurchaseAnswer;
  ASSERT_NO_FATAL_FAILURE(OpenUpperBarWithStore());
  SaveList(1);
  SaveOffer(0, 105, 10, Cur::IAP);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  store->answers.push_back({Answer::Kind::Fail, StorePurchaseFailure::PaymentDeclined});
  market->PressThisItem(0);
  Step(3);
  EXPECT_EQ(Screen(), nullptr);
  auto* panel = dynamic_cast<PurchaseErrorUI*>(CanvasUIUpper::instance()->PErrorUI.get());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  panel->OnRetry();
  Step(3);
  using Pairs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{105, 10}}));
  EXPECT_TRUE(SavedData::LoadBool("ScrapStoreItemId_0_sold", false));
  EXPECT_EQ(store->purchases, (std::vector<std::string>(2, store->purchases.front())));
}

// The list renews while the store or a video is still answering for an offer: the card paid
// for (or watched for) is still the one granted, once, and nothing of the new list is marked
// bought, where the answer sold whatever the new list held at the old place or nothing at all.
class ScrapMarketRenewalTest : public ScrapMarketTest, public ::testing::WithParamInterface<Cur> {};

TEST_P(ScrapMarketRenewalTest, AnOfferPaidForAsTheListRenewsIsTheOneGranted) {
  using Answer = LocalStoreClient::PurchaseAnswer;
  const Cur currency = GetParam();
  coverline::testing::FakeVideos videos;
  videos.frames = 90;  // three seconds at the test's frame rate: over a renewal tick
  ASSERT_NO_FATAL_FAILURE(OpenUpperBarWithStore());
  SaveList(1, 1);
  SaveOffer(0, currency == Cur::IAP ? 105 : 9910, 5, currency);
  Centinelas::setplayer_energy(0);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  ASSERT_EQ(market->cards_generated.size(), 1u);
  const int card = market->cards_generated[0].Item->Card.Card;
  if (currency == Cur::IAP) store->answers.push_back({Answer::Kind::Hold});
  market->PressThisItem(0);
  Step(3);
  DeviceClock::Advance(5.0);
  RunFor(1.5);  // the renewal's time has come while the answer is awaited
  if (currency == Cur::IAP) store->CompleteHeld();
  RunFor(2);
  ASSERT_NO_FATAL_FAILURE(ExpectScreenShows(card, 5)) << "the card paid for is granted";
  CanvasUIRecompensa* screen = Screen();
  using Pairs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(RewardsHelper::PendingRewards().pendingcards, (Pairs{{card, 5}})) << "once";
  engine::Destroy(screen->gameObject());
  Step();
  RunFor(2);  // the renewal comes once the answer is in
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 2);
  for (size_t i = 0; i < market->cards_generated.size(); ++i)
    EXPECT_FALSE(SavedData::LoadBool(Key("ScrapStoreItemId_{0}_sold", int(i)), false))
        << "the new list's offer " << i << " was not bought";
}

INSTANTIATE_TEST_SUITE_P(RealMoneyAndVideo, ScrapMarketRenewalTest,
                         ::testing::Values(Cur::IAP, Cur::VIDEO));

// A damaged save's offer count of two billion: the market shows the offers a draw can hold, in
// their saved positions, and names the key, where it set out to make two billion tiles.
TEST_F(ScrapMarketTest, ADamagedOfferCountShowsNoMoreOffersThanADrawHolds) {
  SaveList(2000000000);
  SaveOffer(0, 1, 5, Cur::MONEY);
  SaveOffer(1, 2, 10, Cur::GOLD);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  const size_t most = static_cast<size_t>(market->VideosPerRefresh + market->MoneyItemsPerRefresh +
                                          market->GoldItemsPerRefresh +
                                          market->ScrapItemsPerRefresh + market->IAPsPerRefresh);
  EXPECT_LE(market->cards_generated.size(), most);
  ASSERT_GE(market->cards_generated.size(), 2u);
  EXPECT_EQ(market->cards_generated[0].Item->Card.Card, 1);
  EXPECT_EQ(market->cards_generated[1].Item->Card.Card, 2);
  EXPECT_TRUE(LogContains("\"ScrapStoreItems\" 2000000000", engine::LogLevel::Warning));
}

TEST_F(ScrapMarketTest, AShortfallTakesNothingAndAnUnlockedCharacterCannotBeBought) {
  SaveList(3);
  SaveOffer(0, 1, 5, Cur::MONEY);
  SaveOffer(1, 2, 5, Cur::SCRAPS);
  SaveOffer(2, 101, 5, Cur::GOLD);
  LoadCartas::AddSpecificCard(LoadCartas::GetCardById(101), 200);
  SavedData::SaveInt("monedas", 2400);
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  for (int i = 0; i < 3; ++i) {
    market->PressThisItem(i);
    Step(2);
    EXPECT_EQ(Screen(), nullptr) << i;
  }
  EXPECT_EQ(Centinelas::monedas(), 2400);
  ASSERT_NE(market->convertToGold.get(), nullptr);
  EXPECT_TRUE(market->convertToGold->gameObject()->activeSelf());
  EXPECT_EQ(market->convertToGold->monedas, 100) << "the 100 coins missing";
  EXPECT_FALSE(market->items_cards[2]->isActiva) << "an unlocked character is not for sale";
}

TEST_F(ScrapMarketTest, AMarketWithoutASkillCapIsRefusedAndKeepsItsList) {
  CanvasCardsMarket* market = Open();
  ASSERT_NE(market, nullptr);
  const int round = ShopCardsUtils::GetCurrentRound();
  market->PreferableCard_SkillMax = 0;
  ClearLog();
  EXPECT_FALSE(market->generate_new_cards());
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), round);
  EXPECT_TRUE(LogContains("PreferableCard_SkillMax must be above 0"));

  market->PreferableCard_SkillMax = 5;
  market->ScrapItemsPerRefresh = 5;  // more slots than cards
  SavedData::SaveInt("scrap", 50);
  const int before = SavedData::LoadInt(TextFormat::Format("ScrapStoreItemId_{0}", 0));
  EXPECT_FALSE(market->generate_new_cards());
  EXPECT_TRUE(LogContains("the list is kept"));
  EXPECT_EQ(SavedData::LoadInt(TextFormat::Format("ScrapStoreItemId_{0}", 0)), before);
  EXPECT_EQ(market->cards_generated.size(), 8u);
}

}  // namespace
