// The road of a purchase from a buy button to the grant: the channel's video first (only its
// success goes on, answered on the main thread though the channel reports on its own), a second
// later the bar's purchase through the purchaser and the store, the grant once; the failures and
// their texts, a purchase waiting for its payment, a game killed around the grant's save, and a
// pack bought in the main scene reaching the reward screen and the card collection.

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/cards/carta_ui.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/advanced_user_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/gold_item_product_ui.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/gold_panel_ui.h"
#include "meta/store/purchase_error_ui.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "meta/store/tests/test_product.h"
#include "platform/channel/channel_ad_bridge.h"
#include "platform/store/store_client.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/purchaseable_item_ui.h"
#include "ui/upper_bar/video_first_buy.h"

namespace {

using coverline::testing::RecordingMetrics;
using coverline::testing::TestProduct;
using Answer = LocalStoreClient::PurchaseAnswer;
using Pairs = std::vector<std::pair<int, int>>;
using E = ChannelAdEvent;

// A store tile as the pack tiles are: its buy button takes the video-first road.
class TileStandIn : public PurchaseableItemUI {
 public:
  std::shared_ptr<IPurchaseableProduct> product;
  // Holds every result the road hands to this button's callback, in order, so a test can compare
  // the whole vector and catch a missing or repeated answer as well as a wrong one.
  std::vector<bool> answers;
  void SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct> p) override {
    product = std::move(p);
  }
  void Refresh() override {}
  bool CanBeClosed() override { return true; }
  void Close() override {}
  void Open() override {}
  // The callback captures this tile, so the road must not call it once the tile's object is gone.
  // AButtonGoneBeforeTheAnswerBuysNothing destroys the tile while the answer is still on its way.
  void Buy() {
    VideoFirstBuy::Buy(*this, product, [this](bool ok) { answers.push_back(ok); });
  }
};

// A product that notes the thread of its grant.
class ThreadProduct : public TestProduct {
 public:
  using TestProduct::TestProduct;
  // The thread is noted before the base class writes the grant to the story. The size of the
  // vector therefore also counts the grants.
  void OnPurchase() override {
    granted.push_back(std::this_thread::get_id());
    TestProduct::OnPurchase();
  }
  std::vector<std::thread::id> granted;
};

class BuyRoadTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  // Kept apart from SetUp because Restart runs it again on the new engine. A failed ASSERT in here
  // leaves only this function: after SetUp the test body is then skipped, but after Restart the
  // test carries on with whatever was set so far.
  void Prepare() {
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    metrics = std::make_shared<RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
    // The casts reach the local store and channel, whose scripted answers and records the tests
    // use. Both pointers are looked up on each Prepare and are not checked here, so any other
    // implementation would leave them null.
    store = dynamic_cast<LocalStoreClient*>(&StoreClient::Get());
    bridge = dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    Step(2);  // the purchaser starts and the store connects
    ASSERT_TRUE(Purchaser::Instance()->IsInitialized());
  }
  // A new start of the game over the same files.
  void Restart() {
    // The fixture lets go of the old recorder, and Prepare registers a new one, so event counts
    // start from zero after a restart. The story is not cleared. Tiles, packs and screens obtained
    // before the restart belong to the previous start and have to be fetched again.
    metrics.reset();
    RestartEngine();
    Prepare();
  }
  TileStandIn* Tile(std::shared_ptr<IPurchaseableProduct> p) {
    auto* tile = engine::GameObject::Create("PackTile")->AddComponent<TileStandIn>();
    tile->SetPurchaseableItem(std::move(p));
    return tile;
  }
  // The channel's reports handed over to the main thread.
  void Deliver() {
    // The order matters. The bridge must first finish reporting on its own thread, and only then
    // does a frame run what was handed to the main thread. Stepping first could run a frame with
    // nothing in it yet.
    bridge->WaitIdle();
    Step();
  }
  int Count(const std::string& name) const {
    int n = 0;
    // The comparison is a bool that adds 0 or 1, so n ends as the number of recorded events with
    // exactly this name.
    for (const auto& e : metrics->events) n += e.name == name;
    return n;
  }
  int Connecting() const { return AppExitManager::Instance()->connectingCount(); }
  PurchaseErrorUI* ErrorPanel() const {
    return dynamic_cast<PurchaseErrorUI*>(bar->PErrorUI.get());
  }
  static Pairs Pending() {
    // The list is loaded again before each read, so the result reflects what was saved and not
    // what an earlier call left in memory. In each pair the first number is the reward's id and
    // the second its amount: {101, 10} is ten copies of card 101.
    RewardsHelper::LoadPendingRewards();
    return RewardsHelper::PendingRewards().pendingcards;
  }
  static std::shared_ptr<PurchaseablePack> ContentPack(const std::string& id) {
    // The first product with this id decides. The result is null both when the id is not listed
    // and when the product is not a PurchaseablePack, which is why callers assert on it before
    // use.
    for (const auto& p : Purchaser::Instance()->products)
      if (p->GetId() == id) return std::dynamic_pointer_cast<PurchaseablePack>(p);
    return nullptr;
  }

  std::shared_ptr<RecordingMetrics> metrics;
  LocalStoreClient* store = nullptr;
  LocalChannelAdBridge* bridge = nullptr;
  CanvasUIUpper* bar = nullptr;
  // Test products write their grants here through a raw pointer. It lives in the fixture so that
  // it is still there for a product the purchaser or the store holds on to during the test.
  std::vector<std::string> story;
};

// --- the road as a table over the channel's answer and the store's ---

struct RoadCase {
  const char* name;
  // The reports the channel makes for the one video of the case, in this order. They need not end
  // with a success, and a success may come twice.
  std::vector<E> channel;
  std::optional<Answer> store;  // none: the content's configuration (approve)
  std::vector<std::string> story;
  const char* errorKey;  // the error panel's text, or none
};
// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RoadCase& c) {
  return os << c.name;
}

class BuyRoadTableTest : public BuyRoadTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(BuyRoadTableTest, OnlyASuccessfulVideoBuysAndTheStoresAnswerDecidesTheGrant) {
  const RoadCase& c = GetParam();
  bridge->scripted = {c.channel};
  // The store's answer has to be queued before the buy, since the store takes it when the purchase
  // reaches it a second after the video.
  if (c.store) store->answers.push_back(*c.store);
  TileStandIn* tile = Tile(std::make_shared<TestProduct>("pack_x", &story));
  tile->Buy();
  Deliver();
  // The two waits stand on either side of the one-second delay: at 0.9 seconds nothing may have
  // reached the store, and at 1.1 seconds the purchase must be through. Changing the delay means
  // changing both numbers.
  RunFor(0.9);
  EXPECT_TRUE(store->purchases.empty()) << "not before a second";
  EXPECT_TRUE(story.empty());
  RunFor(0.2);
  EXPECT_EQ(story, c.story);
  // Any success among the reports counts, wherever it stands. For Show, Succ, Succ, Close the
  // count is 2, which becomes true, and the store must still see one purchase.
  const bool bought = !c.channel.empty() && std::count(c.channel.begin(), c.channel.end(), E::Succ);
  EXPECT_EQ(store->purchases.size(), bought ? 1u : 0u);
  // Comparing with bought checks both directions: at least one report after a successful video,
  // and none at all when the video failed, was closed or was only clicked.
  EXPECT_EQ(Count("PostUIEvent") >= 1, bought) << "the buy is reported only after the video";
  EXPECT_EQ(Connecting(), 0) << "no connecting panel left";
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
  // With an error text, the button must have been told false exactly once. The button is told true
  // only where a grant is expected. The deferred purchase matches neither branch, as it has no
  // error and an empty story, so its answer is left open here, as are the answers after a failed
  // video.
  if (c.errorKey) {
    ASSERT_TRUE(ErrorPanel()->gameObject()->activeSelf());
    EXPECT_EQ(ErrorPanel()->ContentText->text, LoadLanguage::gettext(c.errorKey));
    EXPECT_EQ(tile->answers, std::vector<bool>{false});
  } else if (bought && c.story.size() == 1) {
    EXPECT_EQ(tile->answers, std::vector<bool>{true});
  }
  // Three more seconds leave time for a late second grant, for instance from the repeated success
  // report, to show up in the story.
  RunFor(3);
  EXPECT_EQ(story, c.story) << "granted once";
}

// Builds a refusal with its reason. Each row of the table pairs such a reason with the text key
// the panel must show.
Answer Fail(StorePurchaseFailure reason) {
  return {Answer::Kind::Fail, reason};
}

using F = StorePurchaseFailure;
// Two reasons, Unknown and DuplicateTransaction, share the general text ERROR_DURING_PURCHASE,
// while the other refusals have their own. The Pending row expects neither a grant nor an error,
// because a deferred payment is not a failure.
INSTANTIATE_TEST_SUITE_P(
    Road, BuyRoadTableTest,
    ::testing::Values(
        RoadCase{"SuccessApproved", {E::Succ}, std::nullopt, {"grant pack_x"}, nullptr},
        RoadCase{"ShownThenSuccessThenClosed",
                 {E::Show, E::Succ, E::Succ, E::Close},
                 std::nullopt,
                 {"grant pack_x"},
                 nullptr},
        RoadCase{"Error", {E::Error}, std::nullopt, {}, nullptr},
        RoadCase{"Closed", {E::Show, E::Close}, std::nullopt, {}, nullptr},
        RoadCase{"Clicked", {E::Click}, std::nullopt, {}, nullptr},
        RoadCase{"Cancelled", {E::Succ}, Fail(F::UserCancelled), {}, "USER_CANCELLED_ERROR"},
        RoadCase{"Unavailable",
                 {E::Succ},
                 Fail(F::PurchasingUnavailable),
                 {},
                 "PURCHASING_UNAVAILABLE_ERROR"},
        RoadCase{"AlreadyPending",
                 {E::Succ},
                 Fail(F::ExistingPurchasePending),
                 {},
                 "PENDING_PRODUCT_ERROR"},
        RoadCase{"ProductUnavailable",
                 {E::Succ},
                 Fail(F::ProductUnavailable),
                 {},
                 "PRODUCT_UNAVAILABLE_ERROR"},
        RoadCase{
            "BadSignature", {E::Succ}, Fail(F::SignatureInvalid), {}, "INVALID_SIGNATURE_ERROR"},
        RoadCase{"Declined", {E::Succ}, Fail(F::PaymentDeclined), {}, "PAYMENT_DECLINED_ERROR"},
        RoadCase{"Unknown", {E::Succ}, Fail(F::Unknown), {}, "ERROR_DURING_PURCHASE"},
        RoadCase{
            "Duplicate", {E::Succ}, Fail(F::DuplicateTransaction), {}, "ERROR_DURING_PURCHASE"},
        RoadCase{"Pending", {E::Succ}, Answer{Answer::Kind::Defer}, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuyRoadTest, APurchaseWaitingForItsPaymentIsGrantedOnceThroughOnPendingWhenItGoesThrough) {
  auto product = std::make_shared<TestProduct>("pack_x", &story);
  // The product is listed with the purchaser because the payment completes after the buyer has
  // been answered, and the grant then has to find the product by its id. The table's products are
  // not listed, since their grant comes through the buyer.
  Purchaser::Instance()->products.push_back(product);
  store->answers.push_back({Answer::Kind::Defer});
  TileStandIn* tile = Tile(product);
  tile->Buy();
  Deliver();
  RunFor(1.1);
  EXPECT_TRUE(story.empty());
  EXPECT_EQ(bar->ErrorDialog->TitleText->text, "PURCHASE PENDING");
  EXPECT_EQ(Connecting(), 0);
  // No frame runs between this call and the checks, so completing the payment must grant, save and
  // confirm before it returns.
  store->CompleteDeferred();
  EXPECT_EQ(story, std::vector<std::string>{"pending pack_x"}) << "no buyer: the pending grant";
  ASSERT_EQ(store->confirmed.size(), 1u);
  // The confirmed transaction's id, behind the prefix, is a saved flag. It records that this
  // transaction has been granted, so that a repeated report of it can be told from a new purchase.
  EXPECT_TRUE(SavedData::LoadBool(Purchaser::kTransactionKeyPrefix + store->confirmed[0]));
  RunFor(2);
  EXPECT_EQ(story.size(), 1u);
}

TEST_F(BuyRoadTest, AProductListedTwiceIsGrantedOnceWithoutABuyer) {
  auto product = std::make_shared<TestProduct>("offer_x", &story);
  // The twin shares both the id and the story, so a grant to either one, or to both, would show. A
  // single line in the story proves that the delivery stops at one product.
  auto twin = std::make_shared<TestProduct>("offer_x", &story);
  Purchaser::Instance()->products.push_back(product);
  Purchaser::Instance()->products.push_back(twin);
  store->Deliver("offer_x");
  EXPECT_EQ(story, std::vector<std::string>{"pending offer_x"});
}

TEST_F(BuyRoadTest, TheChannelsAnswerOnItsThreadRunsTheButtonOnTheMainThread) {
  auto product = std::make_shared<ThreadProduct>("pack_x", &story);
  TileStandIn* tile = Tile(product);
  tile->Buy();
  bridge->WaitIdle();
  Step();
  RunFor(1.1);
  ASSERT_EQ(product->granted.size(), 1u);
  // The test body runs on the main thread, so its own thread id is the expected one. The next
  // check makes sure that the channel really did report from another thread, without which the
  // first would prove little.
  EXPECT_EQ(product->granted[0], std::this_thread::get_id());
  EXPECT_NE(product->granted[0], bridge->reportingThread());
}

TEST_F(BuyRoadTest, AButtonGoneBeforeTheAnswerBuysNothing) {
  TileStandIn* tile = Tile(std::make_shared<TestProduct>("pack_x", &story));
  tile->Buy();
  // The video has been asked for but its answer is not yet delivered. From here on the tile must
  // not be used. The wait of 1.5 seconds outlasts the delay, so a purchase that was merely late
  // would be seen.
  engine::Destroy(tile->gameObject());
  Deliver();
  RunFor(1.5);
  EXPECT_TRUE(store->purchases.empty());
}

TEST_F(BuyRoadTest, ThePurchaseReachesTheAnalyticsASecondLaterWithItsPack) {
  auto pack = ContentPack("pack_sniper");
  ASSERT_NE(pack, nullptr);
  // Goes straight to the bar, so no video is involved and the second measured here is that of the
  // analytics alone. The product stays among the open products until its event is posted.
  bar->PurchaseProduct(pack, [](bool) {});
  EXPECT_EQ(Purchaser::Instance()->openProducts().size(), 1u);
  RunFor(1.1);
  ASSERT_EQ(Count("PostPackPurchaseTransactionEvent"), 1);
  EXPECT_TRUE(Purchaser::Instance()->openProducts().empty());
  for (const auto& e : metrics->events)
    if (e.name == "PostPackPurchaseTransactionEvent")
      EXPECT_TRUE(std::get<bool>(*e.Find("product")));
  // The price is compared exactly, so the store's value must arrive without rounding or conversion
  // on the way.
  EXPECT_EQ(pack->Metadata()->localizedPrice, 4.99) << "the store's price reached the pack";
  EXPECT_EQ(pack->Metadata()->isoCurrencyCode, "€");
}

// --- a game killed around the grant ---

enum class Kill { AfterTheSaveBeforeTheConfirm, BeforeTheSave };
struct KillCase {
  const char* name;
  // The two moments call for opposite behaviour at the next start. If the grant was saved but not
  // confirmed, the repeated report must only be confirmed. If the save failed, it must be granted
  // again.
  Kill at;
};
std::ostream& operator<<(std::ostream& os, const KillCase& c) {
  return os << c.name;
}

class KillTest : public BuyRoadTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, TheNextStartGrantsThePackExactlyOnce) {
  auto pack = ContentPack("pack_recruit");
  ASSERT_NE(pack, nullptr);
  if (GetParam().at == Kill::AfterTheSaveBeforeTheConfirm)
    store->ignoreConfirmations = true;
  else
    SavedData::SetSaveFaultForTesting([](std::string_view) { return true; });
  // The purchase runs to its end inside this call, as the next line checks the store without a
  // frame in between. In both cases the store must be left with one unconfirmed purchase, or the
  // restart would have nothing to report.
  bar->PurchaseProduct(pack, [](bool) {});
  ASSERT_EQ(store->unconfirmed().size(), 1u) << "the store still holds the purchase";

  Restart();  // the purchase is reported again as the store connects
  EXPECT_TRUE(store->unconfirmed().empty()) << "confirmed this time";
  EXPECT_EQ(Pending(), (Pairs{{991, 5000}, {992, 50}, {101, 10}})) << "the pack, once";
  EXPECT_TRUE(SavedData::LoadBool("recruit_purchased"));
  EXPECT_EQ(PurchaseablePackUtils::PurchaserLevel(), 10);

  // The purchase is confirmed by now, so this start has nothing to deliver. The rewards are still
  // listed because no reward screen has been opened, and an extra grant would show as added pairs.
  Restart();
  EXPECT_EQ(Pending(), (Pairs{{991, 5000}, {992, 50}, {101, 10}})) << "and never again";
}

TEST_P(KillTest, TheNextStartGrantsTheGoldAndItsFirstBonusExactlyOnce) {
  // Searched by hand because ContentPack returns only a PurchaseablePack, and this test needs the
  // gold product through its general interface.
  std::shared_ptr<IPurchaseableProduct> gold;
  for (const auto& p : Purchaser::Instance()->products)
    if (p->GetId() == "gold_pouch") gold = p;
  ASSERT_NE(gold, nullptr);
  if (GetParam().at == Kill::AfterTheSaveBeforeTheConfirm)
    store->ignoreConfirmations = true;
  else
    SavedData::SetSaveFaultForTesting([](std::string_view) { return true; });
  bar->PurchaseProduct(gold, [](bool) {});
  ASSERT_EQ(store->unconfirmed().size(), 1u);

  // The screen lists the gold portions before the VIP points, the pending road after the base.
  const auto sorted = [](Pairs p) {
    // Pairs sort by id and then by amount, so {992, 40} always comes before {992, 80}, whichever
    // road produced the list. The argument is a copy, and the caller's list keeps its order.
    std::sort(p.begin(), p.end());
    return p;
  };
  Restart();
  EXPECT_TRUE(store->unconfirmed().empty());
  // The pouch is 80 gold and its first-purchase bonus 40, both under id 992, and {9912, 5} is five
  // VIP points. A second grant would add pairs, and a lost bonus would drop the 40.
  EXPECT_EQ(sorted(Pending()), (Pairs{{992, 40}, {992, 80}, {9912, 5}})) << "with its bonus, once";
  EXPECT_EQ(SavedData::LoadInt("gold_pouch_PURCHASED_TIMES"), 1);
  Restart();
  EXPECT_EQ(sorted(Pending()), (Pairs{{992, 40}, {992, 80}, {9912, 5}})) << "and never again";
}

INSTANTIATE_TEST_SUITE_P(Kills, KillTest,
                         ::testing::Values(KillCase{"AfterTheSave",
                                                    Kill::AfterTheSaveBeforeTheConfirm},
                                           KillCase{"BeforeTheSave", Kill::BeforeTheSave}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- in the main scene ---

TEST_F(BuyRoadTest, APackBoughtInTheMainSceneOpensThePackScreenAndItsCardsReachTheCollection) {
  engine::SceneManager::LoadScene("main");
  Step(2);
  // The fixture's pointer is moved to the bar now in force, because the one set in Prepare was
  // created before this scene was loaded.
  bar = CanvasUIUpper::instance();
  ASSERT_NE(bar, nullptr);
  auto pack = ContentPack("pack_recruit");
  ASSERT_NE(pack, nullptr);
  // Read before the purchase, so that the check after the restart is a difference and does not
  // depend on what the scene starts with.
  const int coins = Centinelas::monedas();
  TileStandIn* tile = Tile(pack);
  tile->Buy();
  Deliver();
  RunFor(1.1);
  auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->InvokerScene, "PACK");
  EXPECT_EQ(tile->answers, std::vector<bool>{true});
  Step();
  // Each reward has to be clicked open on the screen, with a few frames for it to react. Without
  // this the rewards would stay pending and the last check would fail.
  for (const auto& w : screen->CartasSinMostrar) {
    w.get()->ForceOnPointerClick(1);
    Step(4);
  }
  RunFor(1);
  // The collection and the coins are read after a restart, so the test proves that they were saved
  // and not merely changed in memory.
  Restart();
  const CombinedDataCards* owned = LoadCartas::FindOwnedCard(LoadCartas::GetCardById(101));
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->count, 10);
  EXPECT_EQ(Centinelas::monedas(), coins + 5000);
  EXPECT_TRUE(Pending().empty());
}

TEST_F(BuyRoadTest, TheMainScenesStoreListsTheProductsAndAGoldTileBuysAfterItsVideo) {
  engine::SceneManager::LoadScene("main");
  Step(2);
  bar = CanvasUIUpper::instance();
  ASSERT_NE(bar, nullptr);
  bar->ShowGoldPanel();
  RunFor(0.5);  // connected, the strip built
  auto* panel = dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get());
  ASSERT_NE(panel, nullptr);
  std::vector<std::string> listed;
  // Tiles of other kinds are passed over, so the list holds only gold and passes, in the order the
  // panel shows them.
  for (const auto& tile : panel->items)
    if (auto* gold = dynamic_cast<GoldItemProductUI*>(tile.get()))
      listed.push_back(gold->gold()->Id);
    else if (auto* pass = dynamic_cast<AdvancedUserItemUI*>(tile.get()))
      listed.push_back(pass->pass()->Id);
  EXPECT_EQ(listed,
            (std::vector<std::string>{"advanceduser_1", "advanceduser_2", "gold_pouch", "gold_sack",
                                      "gold_chest", "gold_vault", "gold_hoard"}));
  GoldItemProductUI* pouch = panel->goldproduct.get();
  ASSERT_NE(pouch, nullptr);
  // Both balances are taken before the click: the expected values are this start plus 80 and 40
  // gold, and plus 5 VIP points.
  const int gold = Centinelas::gold();
  const int vip = Centinelas::player_VIPPoints();
  pouch->Purchase_Click();
  Deliver();
  RunFor(1.1);
  auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(screen, nullptr) << "the gold on the reward screen";
  Step();
  for (const auto& w : screen->CartasSinMostrar) {
    w.get()->ForceOnPointerClick(1);
    Step(4);
  }
  RunFor(1);
  EXPECT_EQ(Centinelas::gold(), gold + 80 + 40) << "the pouch and its first-purchase bonus";
  EXPECT_EQ(Centinelas::player_VIPPoints(), vip + 5);
  // The pouch must now count as bought before, so the first-purchase state is used up by this one
  // purchase.
  EXPECT_FALSE(GoldPurchasesUtils::IsFirstPurchase(*pouch->gold()));
}

}  // namespace
