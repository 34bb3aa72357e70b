// The market scene through the engine's frames: the crate purchases for coins, gold and free
// credits, the dialogs of a shortfall, the free video crate and its daily allowance, the
// surplus scraps' conversion and the way back; and a bought crate taken on the reward screen
// reaching the collection's file.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/combined_data_cards.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/canvas_cards_market.h"
#include "meta/economy/canvas_ui_convert_gold_to_cash.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/card_item_shop.h"
#include "meta/economy/currency_conversion.h"
#include "meta/economy/market_controller.h"
#include "meta/economy/tests/fake_videos.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/canvas_ui_no_gold.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// Loads the market scene and presses its buttons through MarketController, then reads the outcome
// from saved balances and from whichever reward screen or dialog is open. Balances, renewal times,
// the video source and the store client are put in place before the scene loads, because the scene
// may act on them in its first frames. Purchases, videos and renewals finish over later frames, so
// Step and RunFor separate an action from its checks. One test also restarts the engine to prove
// that a purchase reached the disk.
class MarketSceneTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fixed mid-morning time keeps the day and the four-hour renewals independent of when the
    // tests run.
    DeviceClock::SetUtcNow(DateTime(2024, 6, 3, 10, 0, 0, DateTimeKind::Utc));
    Prepare();
  }
  // Kept apart from SetUp because the restart test has to load the cards again without setting the
  // clock back.
  void Prepare() {
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    SavedData::SaveInt("tutorialActivated", 999);
  }
  MarketController* Load() {
    engine::SceneManager::LoadScene("market");
    // The scene gets two frames before its controller is looked up. A missing controller is
    // reported here but still returned as null, so callers assert on the result.
    Step(2);
    market = engine::FindObjectOfType<MarketController>();
    EXPECT_NE(market, nullptr);
    return market;
  }
  static CanvasUIRecompensa* Screen() { return engine::FindObjectOfType<CanvasUIRecompensa>(); }
  // A card the player doesn't own has no record and counts as 0 copies.
  static int Copies(int id) {
    const CombinedDataCards* r = LoadCartas::FindOwnedCard(LoadCartas::GetCardById(id));
    return r ? r->count : 0;
  }
  MarketController* market = nullptr;
};

struct BuyCase {
  const char* name;
  MarketController::_tipoPremio kind;
  int coins, gold, credits;
  bool opens;  // a reward screen with the crate
  int coinsAfter, goldAfter, creditsAfter;
  bool notGold;   // the not-enough-gold dialog
  bool exchange;  // the gold-to-cash dialog
};

TEST_F(MarketSceneTest, ACrateIsBoughtForItsPriceOrItsShortfallIsOffered) {
  using K = MarketController::_tipoPremio;
  // The prices follow from the balances: 30000 coins for classic, 75 gold for rare, 100 for epic.
  // A free credit is spent before coins, so the second case opens its crate with only 100 coins
  // and leaves them untouched.
  const BuyCase cases[] = {
      {"classic", K::Classic, 40000, 0, 0, true, 10000, 0, 0, false, false},
      {"classic on a free credit", K::Classic, 100, 0, 1, true, 100, 0, 0, false, false},
      {"rare", K::Rare, 0, 100, 0, true, 0, 25, 0, false, false},
      {"epic", K::Epic, 0, 100, 0, true, 0, 0, 0, false, false},
      {"rare short of gold", K::Rare, 0, 10, 0, false, 0, 10, 0, true, false},
      {"classic short of coins", K::Classic, 100, 50, 0, false, 100, 50, 0, false, true},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before Load, and all three every time, so that nothing carries over from the case
    // before.
    SavedData::SaveInt("gold", c.gold);
    SavedData::SaveInt("monedas", c.coins);
    SavedData::SaveInt("frc", c.credits);
    ASSERT_NE(Load(), nullptr);
    switch (c.kind) {
      case K::Classic:
        market->Button_Buy_5_DirectClassic();
        break;
      case K::Rare:
        market->Button_Buy_5_DirectRare();
        break;
      case K::Epic:
        market->Button_Buy_5_DirectEpic();
        break;
    }
    Step();
    CanvasUIRecompensa* screen = Screen();
    EXPECT_EQ(screen != nullptr, c.opens);
    if (screen) EXPECT_FALSE(screen->RandomSortedCards.empty());
    EXPECT_EQ(Centinelas::monedas(), c.coinsAfter);
    EXPECT_EQ(Centinelas::gold(), c.goldAfter);
    EXPECT_EQ(SavedData::LoadInt("frc", 0), c.creditsAfter);
    canvasuinogold* notGold = engine::FindObjectOfType<canvasuinogold>();
    EXPECT_EQ(notGold != nullptr, c.notGold);
    // The dialog asks for what is missing, not for the price: 75 - 10 = 65.
    if (notGold) EXPECT_EQ(notGold->goldneeded, 65);
    auto* exchange = engine::FindObjectOfType<canvasuiconvertgoldtocash>();
    EXPECT_EQ(exchange != nullptr, c.exchange);
    if (exchange) {
      // Missing are 30000 - 100 = 29900 coins, and 29900 / 500 = 59.8 rounds up to 60 gold. The
      // offer appears although the player has only 50.
      EXPECT_EQ(exchange->monedas, 29900);
      EXPECT_EQ(exchange->gold, 60);
    }
  }
}

TEST_F(MarketSceneTest, TheExchangePaysTheShortfallAndBuysTheCrateAfterIt) {
  SavedData::SaveInt("monedas", 22500);
  SavedData::SaveInt("gold", 20);
  ASSERT_NE(Load(), nullptr);
  market->Button_Buy_5_DirectClassic();
  Step();
  auto* exchange = engine::FindObjectOfType<canvasuiconvertgoldtocash>();
  ASSERT_NE(exchange, nullptr);
  EXPECT_EQ(exchange->gold, 16) << "7500 cash cost 16 gold in single precision";
  // One call does both steps: 20 - 16 leaves 4 gold, and 22500 + 7500 exactly pays for the crate,
  // which is then opened without another press.
  exchange->Purchase();
  Step();
  EXPECT_EQ(Centinelas::gold(), 4);
  EXPECT_EQ(Centinelas::monedas(), 0) << "7500 exchanged, then the 30000 of the crate";
  EXPECT_NE(Screen(), nullptr);
}

struct VideoCase {
  const char* name;
  int result;
  bool opens;
  // Free crates remaining out of three; only a finished video lowers it.
  int left;
};

TEST_F(MarketSceneTest, OnlyAFinishedVideoOpensTheFreeCrateAndUsesTheAllowance) {
  const VideoCase cases[] = {{"finished", IRewardedVideos::kFinished, true, 2},
                             {"skipped", IRewardedVideos::kSkipped, false, 3},
                             {"failed", IRewardedVideos::kFailed, false, 3}};
  // Declared outside the loop so that the source stays installed across the scene loads and is put
  // back when the test ends.
  coverline::testing::FakeVideos videos;
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the stored allowance, so each case starts from the full three whatever the last one
    // used.
    SavedData::RemoveData("cvpdl");
    videos.result = c.result;
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(market->VideoButton->activeSelf());
    market->RequestVideo();
    // Hidden within the request itself, so a second video can't be asked for while the first one
    // runs.
    EXPECT_FALSE(market->VideoButton->activeSelf());
    // The fake video ends one frame after it starts; three frames leave time for its result to be
    // handled.
    Step(3);
    EXPECT_EQ(Screen() != nullptr, c.opens);
    EXPECT_EQ(SavedData::LoadInt("cvpdl", 3), c.left);
    // The button returns after about two seconds, also when the video was skipped or failed.
    RunFor(2.1);
    EXPECT_TRUE(market->VideoButton->activeSelf());
  }
}

TEST_F(MarketSceneTest, TheThirdVideoOfTheDayHidesTheButtonUntilTheNextLocalDay) {
  coverline::testing::FakeVideos videos;
  ASSERT_NE(Load(), nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(market->VideoButton->activeSelf()) << i;
    market->RequestVideo();
    Step(3);
    // Removes the reward screen by hand, so the next round starts on a bare market; the wait then
    // lets the button come back.
    if (CanvasUIRecompensa* s = Screen()) engine::Destroy(s->gameObject());
    RunFor(2.1);
  }
  EXPECT_FALSE(market->VideoButton->activeSelf());
  DeviceClock::Advance(engine::TimeSpan::FromHours(24));
  // The new day is noticed through this call: the button is back and the stored allowance is three
  // again.
  market->checkVideos();
  EXPECT_TRUE(market->VideoButton->activeSelf());
  // The fallback of 0 makes sure that the three is really stored and not just assumed for a
  // missing value.
  EXPECT_EQ(SavedData::LoadInt("cvpdl", 0), 3);
}

TEST_F(MarketSceneTest, LeftoverScrapsAreTakenOnlyWhenThePrizeIsAccepted) {
  SavedData::SaveInt("scrap", 30);
  ASSERT_NE(Load(), nullptr);
  CurrencyConversion* conversion = market->ConversionUI.get();
  ASSERT_NE(conversion, nullptr);
  EXPECT_TRUE(conversion->gameObject()->activeSelf());
  // Ten for each scrap: 30 make 300.
  EXPECT_EQ(conversion->prizeQty, 300);
  EXPECT_EQ(Centinelas::scrap(), 30) << "shown, not yet taken";
  conversion->Close();
  EXPECT_EQ(Centinelas::scrap(), 30) << "closing keeps them";
  // Closing ended the first offer, so it has to be shown again before it can be accepted.
  conversion->Show("scrap", 30);
  conversion->GetRewardsConversion();
  EXPECT_EQ(Centinelas::scrap(), 0);
  CanvasUIRecompensa* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->RandomSortedCards.size(), 1u);
  EXPECT_EQ(screen->RandomSortedCards[0].card_info->id, 991);
  EXPECT_EQ(screen->RandomSortedCards[0].num_cards, 300);
  // At ten for each scrap this would come to 700000, so the cap decides the amount.
  conversion->Show("scrap", 70000);
  EXPECT_EQ(conversion->prizeQty, 50000) << "at most MAX_PRIZE_QTY";
}

TEST_F(MarketSceneTest, TheRewardScreensContinueGivesTheCrateButtonsBack) {
  SavedData::SaveInt("monedas", 40000);
  ASSERT_NE(Load(), nullptr);
  // Selecting hides the crate buttons and only picks the crate; Button_Buy_5 then buys the one
  // selected, unlike the Direct calls used in the other tests.
  market->SelectCrateClassic();
  EXPECT_FALSE(market->buttonboxcanvas->activeSelf());
  market->Button_Buy_5();
  Step();
  CanvasUIRecompensa* screen = Screen();
  ASSERT_NE(screen, nullptr);
  screen->PressContinue();
  Step();
  EXPECT_TRUE(market->buttonboxcanvas->activeSelf());
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(MarketSceneTest, ABoughtCrateTakenOnTheRewardScreenReachesTheCollectionsFile) {
  SavedData::SaveInt("monedas", 40000);
  ASSERT_NE(Load(), nullptr);
  market->Button_Buy_5_DirectClassic();
  Step();
  CanvasUIRecompensa* screen = Screen();
  ASSERT_NE(screen, nullptr);
  // Holds plain values, because the screen and its card pointers don't outlive the engine restart.
  struct Entry {
    int id;
    bool money, card;
    int count;
  };
  std::vector<Entry> list;
  for (const SortedCards& e : screen->RandomSortedCards)
    list.push_back({e.card_info->id, e.card_info->rareza == DataCard::_tiposrareza::money,
                    static_cast<int>(e.card_info->rareza) <= 4, e.num_cards});
  RunFor(3);  // the crate opens
  // Every card still face down is turned by a click with a few frames for each, as the test wants
  // the whole crate taken before the restart.
  for (const auto& w : screen->CartasSinMostrar) {
    w.get()->ForceOnPointerClick(1);
    Step(4);
  }
  RunFor(1);
  // Checked before the restart, so a missing file is told apart from one that fails to load.
  ASSERT_TRUE(std::filesystem::exists(dataDir() / LoadCartas::kFileName));

  // A new start over the same files.
  RestartEngine();
  Prepare();
  // 40000 less the 30000 of the crate; coins found inside it are added in the loop.
  int coins = 10000;
  for (const Entry& e : list) {
    if (e.money) coins += e.count;
    // At least, not exactly, because the collection may already hold copies of the card. The coins
    // below have to match to the unit.
    if (e.card) EXPECT_GE(Copies(e.id), e.count) << e.id;
  }
  EXPECT_EQ(Centinelas::monedas(), coins);
}

TEST_F(MarketSceneTest, TheCardShopRenewsEveryFourHoursAndForTenGold) {
  // Ten seconds in the past, so a renewal is already due when the scene loads.
  SavedData::SaveLong("nextRefreshScrapMarket", Centinelas::datetime_now() - 10);
  ASSERT_NE(Load(), nullptr);
  // A saved renewal time in the past (and no rounds yet): the first tick draws.
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 1);
  const int64_t next = SavedData::LoadLong("nextRefreshScrapMarket");
  // Four hours are 14400 seconds; the two seconds of slack cover the frames run since the draw.
  EXPECT_GE(next, Centinelas::datetime_now() + 14398);
  EXPECT_LE(next, Centinelas::datetime_now() + 14400);
  EXPECT_EQ(SavedData::LoadLong("nextScrapMarket"), next) << "written on the first entry";
  EXPECT_EQ(market->CardsShop->cards_generated.size(), 8u);

  SavedData::SaveInt("gold", 10);
  // Only asks for confirmation. The gold is taken and the cards are drawn in ConfirmNewItems.
  market->RefreshShop();
  EXPECT_TRUE(market->popup_confirm->activeSelf());
  // Sets the two renewal times apart: an unchanged one would now lie at most 14300 seconds ahead
  // and fail the last check.
  DeviceClock::Advance(100.0);
  market->ConfirmNewItems();
  EXPECT_EQ(Centinelas::gold(), 0);
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 2);
  EXPECT_FALSE(market->popup_confirm->activeSelf());
  EXPECT_GE(SavedData::LoadLong("nextRefreshScrapMarket"), Centinelas::datetime_now() + 14398);
}

// The card shop's four-hour renewal falls due while the store answers for its real-money offer:
// the shop renews once the answer is in, and the card paid for is the one granted.
TEST_F(MarketSceneTest, TheCardShopRenewsOnlyOnceTheStoreHasAnsweredForItsOffer) {
  // Install takes ownership, so this plain pointer is only for steering the store and must not be
  // deleted here.
  auto* store = new LocalStoreClient();
  StoreClient::Install(std::unique_ptr<StoreClient>(store));
  SavedData::SaveLong("nextRefreshScrapMarket", Centinelas::datetime_now() - 10);
  ASSERT_NE(Load(), nullptr);
  ASSERT_EQ(ShopCardsUtils::GetCurrentRound(), 1);
  CanvasCardsMarket* shop = market->CardsShop.get();
  ASSERT_NE(shop, nullptr);
  // Stays -1 when no tile sells for real money, which the assertion below catches before it is
  // used as an index.
  int tile = -1;
  for (size_t i = 0; i < shop->cards_generated.size(); ++i)
    if (shop->cards_generated[i].ItemCurrency == RuntimeItemShop::Currency::IAP)
      tile = static_cast<int>(i);
  ASSERT_GE(tile, 0);
  // Remembered before the purchase, because the tiles change at a renewal and the grant has to
  // match what was pressed.
  const CardItemShop* bought = shop->cards_generated[size_t(tile)].Item;
  // Makes the store hold its answer until CompleteHeld, which leaves the purchase open for as long
  // as the test needs.
  store->answers.push_back({LocalStoreClient::PurchaseAnswer::Kind::Hold});
  shop->PressThisItem(tile);
  Step(3);
  // Ten seconds past the four hours, so the renewal is overdue while the purchase is still open.
  DeviceClock::Advance(4.0 * 3600.0 + 10.0);
  RunFor(2);
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 1) << "the answer is awaited";
  store->CompleteHeld();
  Step(3);
  CanvasUIRecompensa* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->RandomSortedCards.size(), 1u);
  EXPECT_EQ(screen->RandomSortedCards[0].card_info->id, bought->Card.Card);
  EXPECT_EQ(screen->RandomSortedCards[0].num_cards, bought->Card.Quantity);
  engine::Destroy(screen->gameObject());
  // The overdue renewal was postponed, not dropped: it follows without the clock being moved
  // again.
  RunFor(2);
  EXPECT_EQ(ShopCardsUtils::GetCurrentRound(), 2) << "renewed once answered";
}

TEST_F(MarketSceneTest, BackGoesToTheSceneThePlayerCameFrom) {
  ASSERT_NE(Load(), nullptr);
  SceneNameLogger* logger = SceneNameLogger::_instance.get();
  ASSERT_NE(logger, nullptr);
  // Written by hand as a path ending in the current scene, so the way back is the entry before it,
  // "equipo", which is the teamCards screen.
  logger->LastScenesName = {"equipo", "market"};
  market->PressBackButton();
  RunFor(1);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::teamCards);
}

}  // namespace
