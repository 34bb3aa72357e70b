// Purchases through the upper bar over the purchaser and the local store (scripted here): the
// order of a purchase's answer, the error panel and its retry, the error-text form, the
// pending-purchase notice, the store connection behind the gold panel, and the offers the shop
// tab announces.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "meta/economy/fill_panel_ui.h"
#include "meta/store/gold_panel_ui.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchase_error_ui.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "meta/store/tests/test_product.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/error_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using Answer = LocalStoreClient::PurchaseAnswer;

using Product = coverline::testing::TestProduct;

// Buys products through the upper bar against a store whose answers are scripted, and writes what
// happens into one shared story: back presses, grants, pending grants and, where a test adds them,
// callbacks. Comparing the whole story checks the order of events as well as that nothing extra
// happened. The store is installed before the bar is created, because the bar's first frames start
// the purchaser, which connects to whichever client is installed then.
class PurchaseTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    store = new LocalStoreClient();
    // Ownership passes to StoreClient here. The raw pointer is kept only for scripting answers and
    // reading the purchases, and stays valid while this client is installed.
    StoreClient::Install(std::unique_ptr<StoreClient>(store));
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    Step(2);  // the purchaser starts and the store connects
  }
  // The product writes its own grants into story, "grant" for a normal one and "pending" for one
  // sent to the pending rewards, followed by its id.
  std::shared_ptr<Product> MakeProduct(const std::string& id) {
    return std::make_shared<Product>(id, &story);
  }
  // A screen that back closes, telling the story.
  void PushScreen() {
    auto* screen = engine::GameObject::Create("Popup")->AddComponent<Screen>();
    screen->story = &story;
    // Gives the bar something to close, so that a purchase's back press shows up in the story.
    // story has to be set before this call, as OnBack uses it without a check.
    bar->show_backButton(screen);
  }
  // The smallest screen the bar can send back to: it agrees to every back press, lowers its
  // counter and records the press.
  class Screen : public engine::Behaviour, public IBackButtonHandler {
   public:
    std::vector<std::string>* story = nullptr;
    int BacksCounter() const override { return counter; }
    void setBacksCounter(int v) override { counter = v; }
    bool CanHandleBack() override { return true; }
    void OnBack() override {
      --counter;
      story->push_back("back");
    }
    int counter = 0;
  };
  PurchaseErrorUI* ErrorPanel() const {
    return dynamic_cast<PurchaseErrorUI*>(bar->PErrorUI.get());
  }
  // A count and not a flag: shows and hides must balance, so 0 after a purchase means that each
  // show was matched by a hide.
  int Connecting() const { return AppExitManager::Instance()->connectingCount(); }

  LocalStoreClient* store = nullptr;
  CanvasUIUpper* bar = nullptr;
  std::vector<std::string> story;
};

// SetUp has already connected the store, so the call made here is the second one. It must change
// nothing but the log and must leave no error behind.
TEST_F(PurchaseTest, TheStoreConnectsOnceAndASecondRequestIsIgnored) {
  ASSERT_TRUE(Purchaser::HasInstance());
  EXPECT_TRUE(Purchaser::Instance()->IsInitialized());
  EXPECT_TRUE(LogContains("OnInitialized: PASS"));
  Purchaser::Instance()->InitializePurchasing();
  EXPECT_TRUE(LogContains("Ignoring the subsequent call to InitializePurchasing"));
  EXPECT_FALSE(Purchaser::Instance()->GetLastError());
}

TEST_F(PurchaseTest, AFailedConnectionLeavesItsErrorText) {
  // The store connected during SetUp, so the failure is set first and then a new connection is
  // asked for. Its answer comes a frame later, which is why IsConnecting is still true before
  // Step.
  store->initFailure = StoreInitFailure::NoProductsAvailable;
  Purchaser::Instance()->Reconnect();
  EXPECT_TRUE(Purchaser::Instance()->IsConnecting());
  Step();
  EXPECT_FALSE(Purchaser::Instance()->IsConnecting());
  ASSERT_TRUE(Purchaser::Instance()->GetLastError());
  EXPECT_EQ(*Purchaser::Instance()->GetLastError(), LoadLanguage::gettext("NO_PRODUCTS"));
}

// Back comes first, so the screen that started the purchase is closed before the grant; the
// callback comes last and can rely on the product having been granted. All of it happens within
// PurchaseProduct, without a frame in between.
TEST_F(PurchaseTest, ASuccessfulPurchasePressesBackThenGrantsThenCalls) {
  PushScreen();
  bar->PurchaseProduct(MakeProduct("gold_100"),
                       [&](bool ok) { story.push_back(ok ? "callback true" : "callback false"); });
  EXPECT_EQ(story, (std::vector<std::string>{"back", "grant gold_100", "callback true"}));
  EXPECT_EQ(store->purchases, std::vector<std::string>{"gold_100"});
  EXPECT_EQ(Connecting(), 0) << "the connecting panel is put back";
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
}

TEST_F(PurchaseTest, AFailedPurchaseShowsTheErrorPanelWhoseRetryBuysAgain) {
  // Scripted answers are used up one per purchase. Only the first attempt fails; the retry finds
  // the list empty and the store lets it through.
  store->answers.push_back({Answer::Kind::Fail, StorePurchaseFailure::PaymentDeclined});
  // Starts as true, so that a false afterwards proves that the callback was called.
  bool answered = true;
  bar->PurchaseProduct(MakeProduct("pack_1"), [&](bool ok) { answered = ok; });
  EXPECT_FALSE(answered);
  EXPECT_TRUE(story.empty()) << "nothing granted, no back";
  PurchaseErrorUI* panel = ErrorPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->TitleText->text, LoadLanguage::gettext("PURCHASE ERROR"));
  EXPECT_EQ(panel->ContentText->text, "The payment was declined.");
  panel->OnRetry();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(story, std::vector<std::string>{"grant pack_1"});
  // The product id appears twice because OnRetry sends a new purchase to the store instead of
  // repeating the old answer.
  EXPECT_EQ(store->purchases, (std::vector<std::string>{"pack_1", "pack_1"}));
}

// The result has to come from the store's failure itself. This kind of failure brings no error
// text, so treating an empty text as success would grant a product that was not bought.
TEST_F(PurchaseTest, AFailureWithoutAnErrorTextOfItsOwnIsNoSuccess) {
  store->answers.push_back({Answer::Kind::Fail, StorePurchaseFailure::DuplicateTransaction});
  bool answered = true;
  bar->PurchaseProduct(MakeProduct("pack_1"), [&](bool ok) { answered = ok; });
  EXPECT_FALSE(answered);
  EXPECT_TRUE(story.empty());
}

// This overload answers with a text: empty for success, otherwise the error. It closes the open
// store panel but grants nothing itself, so a caller that ignores the empty text leaves the buyer
// without the product.
TEST_F(PurchaseTest, TheErrorTextFormClosesTheStoreAndLeavesTheGrantToTheCaller) {
  bar->ShowGoldPanel();
  auto* gold = dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get());
  ASSERT_TRUE(gold && gold->gameObject()->activeSelf());
  // A held answer stays with the store until CompleteHeld, which lets the test look at the moment
  // before the answer.
  store->answers.push_back({Answer::Kind::Hold});
  std::vector<std::string> answers;
  bar->PurchaseProduct(MakeProduct("chapter_3"),
                       [&](const std::string& error) { answers.push_back(error); });
  EXPECT_TRUE(answers.empty()) << "the store has not answered yet";
  store->CompleteHeld();
  EXPECT_EQ(answers, std::vector<std::string>{""});
  EXPECT_FALSE(gold->gameObject()->activeSelf()) << "the gold panel closed by back";
  EXPECT_TRUE(story.empty()) << "the caller grants";
  store->answers.push_back({Answer::Kind::Fail, StorePurchaseFailure::UserCancelled});
  // This form also takes a bare product id. With no product object there is nothing the bar could
  // grant, which is why granting is left to the caller.
  bar->PurchaseProduct("chapter_3", [&](const std::string& error) { answers.push_back(error); });
  EXPECT_EQ(answers.back(), LoadLanguage::gettext("USER_CANCELLED_ERROR"));
  EXPECT_FALSE(ErrorPanel()->gameObject()->activeSelf()) << "no error panel on this form";
}

// The bar is destroyed while its purchase is under way. Its callback must not run, since it may
// refer to things that went with the bar, but the bought product still has to be granted and the
// connecting panel released.
TEST_F(PurchaseTest, AnAnswerAfterTheBarWentGrantsToThePendingRewardsAndPutsThePanelBack) {
  store->answers.push_back({Answer::Kind::Hold});
  bool called = false;
  bar->PurchaseProduct(MakeProduct("gold_100"), [&](bool) { called = true; });
  EXPECT_EQ(Connecting(), 1);
  EXPECT_TRUE(AppExitManager::IsNativePopupOnForeground());
  engine::Destroy(bar->gameObject());
  // A frame for the destruction to take effect, so that the answer really finds the bar gone.
  Step();
  store->CompleteHeld();
  EXPECT_FALSE(called);
  EXPECT_EQ(story, std::vector<std::string>{"pending gold_100"}) << "bought: not lost";
  EXPECT_EQ(Connecting(), 0);
  EXPECT_FALSE(AppExitManager::IsNativePopupOnForeground());
}

// A deferred purchase is neither granted nor failed: the story never gets a grant. The back press
// hangs on the player closing the notice, and a full second without OK must not cause one.
TEST_F(PurchaseTest, APendingPurchaseNoticeWaitsForOkBeforeItPressesBack) {
  PushScreen();
  store->answers.push_back({Answer::Kind::Defer});
  bar->PurchaseProduct(MakeProduct("gold_500"));
  ErrorUI* notice = bar->ErrorDialog.get();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->gameObject()->activeSelf());
  EXPECT_EQ(notice->TitleText->text, "PURCHASE PENDING");
  RunFor(1.0);
  EXPECT_TRUE(story.empty()) << "no back before OK";
  notice->Close();
  // The back press follows the closing within these frames, not inside Close itself.
  Step(2);
  EXPECT_EQ(story, std::vector<std::string>{"back"});
}

// --- the gold store ---

TEST_F(PurchaseTest, TheGoldStoreOpensGreysTheBarAndLoadsOnceTheStoreAnswers) {
  bar->ShowGoldPanel();
  auto* gold = dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get());
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::store);
  EXPECT_TRUE(bar->btn_tienda_selected->activeSelf());
  EXPECT_TRUE(bar->isTemporalDisabled());
  EXPECT_TRUE(gold->gameObject()->activeSelf());
  EXPECT_TRUE(bar->btn_back->activeSelf());
  // The gold panel is the bar's own and is not pushed onto the stack, yet the back button shows
  // and Back closes it. A panel pushed as well would need two presses.
  EXPECT_TRUE(bar->backStack().empty()) << "the bar closes its own panel";
  EXPECT_FALSE(bar->isConnectedAndShow());
  // The panel asks for the store and becomes ready only once the answer arrives, so both
  // connection flags are read after these frames and not right after opening.
  Step(2);
  EXPECT_TRUE(bar->isConnectedAndShow());
  EXPECT_TRUE(bar->isConnectedAndShowSuccess());
  EXPECT_EQ(Connecting(), 0) << "the store start hides its own show";
  // One press has to undo everything opening did: the panel, the greyed bar and the back button.
  bar->Back();
  EXPECT_FALSE(gold->gameObject()->activeSelf());
  EXPECT_FALSE(bar->isTemporalDisabled());
  EXPECT_FALSE(bar->btn_back->activeSelf());
}

TEST_F(PurchaseTest, AStoreThatNeverConnectsKeepsItsPanelUntilTheSceneChanges) {
  // The store already connected in SetUp, so Reconnect is needed to get a request that stays open.
  // The count then stays at 1, where an answered request would bring it back to 0.
  store->initNeverAnswers = true;
  Purchaser::Instance()->Reconnect();
  bar->ShowGoldPanel();
  Step(3);
  EXPECT_EQ(Connecting(), 1);
  EXPECT_TRUE(AppExitManager::Instance()->isConnectingPanelShown());
}

// Two panels of the bar must not be open together. The refill panel is opened and checked first,
// as the test would prove nothing if it had never opened.
TEST_F(PurchaseTest, TheAdvancedPassEntryClosesAnOpenRefillPanelFirst) {
  auto* refill = dynamic_cast<FillPanelUI*>(bar->FillEnergyPanel.get());
  ASSERT_NE(refill, nullptr);
  Centinelas::setplayer_energy(2);
  refill->Open(nullptr);
  ASSERT_TRUE(refill->isOpened());
  bar->OpenAdvancedUserGold();
  EXPECT_FALSE(refill->isOpened());
  EXPECT_TRUE(bar->GoldPanel &&
              dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get())->gameObject()->activeSelf());
}

// The store panel gives way to the VIP panel, but the bar stays greyed throughout. A single Back
// from the VIP panel must lift the greying left over from the store as well, or the bar would
// remain disabled with no panel open.
TEST_F(PurchaseTest, TheVipPanelOpenedFromTheStoreGivesTheBarBackWhenItCloses) {
  bar->ShowGoldPanel();
  bar->ShowVIPPanel();
  auto* gold = dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get());
  EXPECT_FALSE(gold->gameObject()->activeSelf()) << "the store closed";
  EXPECT_TRUE(bar->isTemporalDisabled());
  bar->Back();
  EXPECT_FALSE(bar->isTemporalDisabled()) << "the store's greying is given back";
  EXPECT_FALSE(bar->btn_back->activeSelf());
}

TEST_F(PurchaseTest, NotAvailableShowsANoticeUnlessTheBarIsGreyed) {
  bar->notavailable();
  EXPECT_NE(engine::GameObject::Find("CanvasUISMS(Clone)"), nullptr);
  RunFor(1.2);
  // Also needed for the last check: a notice still present from the first call would be found
  // there and hide the fact that the greyed bar creates none.
  EXPECT_EQ(engine::GameObject::Find("CanvasUISMS(Clone)"), nullptr) << "gone after its second";
  bar->temporalDisabled(true);
  bar->notavailable();
  EXPECT_EQ(engine::GameObject::Find("CanvasUISMS(Clone)"), nullptr);
}

// --- offers ---

class OffersTest : public coverline::testing::EngineTest {
 protected:
  static std::shared_ptr<OfferPack> Offer(const char* name, OfferPack::EOfferType type) {
    auto o = std::make_shared<OfferPack>();
    o->packname = name;
    o->Id = std::string(name) + "_id";
    o->OfferType = type;
    return o;
  }
};

// Opens at 24 December 00:00:00 and, two days later, still includes 26 December 00:00:00; one
// second more and it is closed.
TEST_F(OffersTest, ADatedOfferIsOpenFromItsLocalMidnightForItsLengthAndOneSecond) {
  auto o = Offer("xmas", OfferPack::EOfferType::EVENT);
  o->AvailableDateMonth = 12;
  o->AvailableDateDay = 24;
  o->AvailableDays = 2;
  const auto at = [](int d, int h, int m, int s) {
    return DateTime(2024, 12, d, h, m, s, DateTimeKind::Utc);
  };
  EXPECT_FALSE(PurchaseablePackUtils::IsOfferAvailable(*o, at(23, 23, 59, 59), false));
  EXPECT_TRUE(PurchaseablePackUtils::IsOfferAvailable(*o, at(24, 0, 0, 0), false));
  EXPECT_TRUE(PurchaseablePackUtils::IsOfferAvailable(*o, at(26, 0, 0, 0), false));
  EXPECT_FALSE(PurchaseablePackUtils::IsOfferAvailable(*o, at(26, 0, 0, 1), false));
  // From here the offer needs internet time. The same moment is refused when the last argument is
  // false and accepted when it is true.
  o->InternetConnection = true;
  EXPECT_FALSE(PurchaseablePackUtils::IsOfferAvailable(*o, at(24, 12, 0, 0), false));
  EXPECT_TRUE(PurchaseablePackUtils::IsOfferAvailable(*o, at(24, 12, 0, 0), true));
  // The arguments are the ones just accepted, so the saved purchase alone closes the offer.
  SavedData::SaveBool("xmas_purchased", true);
  EXPECT_FALSE(PurchaseablePackUtils::IsOfferAvailable(*o, at(24, 12, 0, 0), true))
      << "bought once, sold once";
}

// After 61 minutes both entries, at 0 and 60 minutes, are due, and the latest one, 1, is returned.
// Asking also marks the earlier one as shown, but not the returned one: it keeps coming back until
// SetMessageShowed marks it, and then the answer is -1.
TEST_F(OffersTest, AnnouncementsAreDueInOrderAndTheEarlierOnesAreMarkedShown) {
  auto o = Offer("launch", OfferPack::EOfferType::INGAME);
  o->TimesToShow = {{0, 0, 0}, {0, 0, 60}};
  const DateTime start(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc);
  // The unlock moment is kept as a UTC file time under packname + "_unlocked_date". Writing it
  // directly sets the start that the announcement times are counted from.
  SavedData::SaveLong("launch_unlocked_date", start.ToFileTimeUtc());
  EXPECT_EQ(PurchaseablePackUtils::IsMessageAvailable(*o, start.AddMinutes(61)), 1);
  EXPECT_TRUE(PurchaseablePackUtils::IsSetMessageShowed(*o, 0));
  EXPECT_EQ(PurchaseablePackUtils::IsMessageAvailable(*o, start.AddMinutes(61)), 1);
  PurchaseablePackUtils::SetMessageShowed(*o, 1);
  EXPECT_EQ(PurchaseablePackUtils::IsMessageAvailable(*o, start.AddMinutes(61)), -1);
  auto soon = Offer("soon", OfferPack::EOfferType::INGAME);
  soon->TimesToShow = {{0, 0, 10}};
  SavedData::SaveLong("soon_unlocked_date", start.ToFileTimeUtc());
  EXPECT_EQ(PurchaseablePackUtils::IsMessageAvailable(*soon, start.AddSeconds(580)), 0)
      << "20 seconds ahead counts as due";
  EXPECT_EQ(PurchaseablePackUtils::IsMessageAvailable(*soon, start.AddSeconds(560)), -1);
}

// The offer is unlocked and its start saved by hand, then two bars are created one after the
// other. What they share is the saved id of the last announced offer, so the second bar knows the
// offer and stays quiet.
TEST_F(OffersTest, TheShopTabAnnouncesEachNewOfferOnce) {
  auto list = std::make_shared<OffersPackList>();
  auto o = Offer("weekend", OfferPack::EOfferType::INGAME);
  list->offers.emplace_back(o);
  SavedData::SaveBool("weekend_unlocked", true);
  SavedData::SaveLong("weekend_unlocked_date", engine::DeviceClock::UtcNow().ToFileTimeUtc());
  SavedData::SaveInt("mission_4_obj_0", 1);
  // Set before any bar exists, so that the first one already gets this list. The lambda holds its
  // own shared pointer, so the list lives as long as the hook does.
  upperBarServices().loadOffers = [list]() -> std::shared_ptr<const OffersPackList> {
    return list;
  };
  auto make = [&] {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    CanvasUIUpper* bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    bar->btn_tienda_selected->SetActive(false);
    // Gives a new bar time to load the offers and update its shop tab before the checks.
    RunFor(0.2);
    return bar;
  };
  CanvasUIUpper* bar = make();
  EXPECT_TRUE(bar->shop_notification->activeSelf());
  EXPECT_EQ(bar->shop_text->text, "NEW OFFER!");
  // The offer's Id is remembered here, not its packname, unlike the unlocked and purchased keys.
  EXPECT_EQ(SavedData::LoadString("previousoffer", ""), "weekend_id");
  engine::Destroy(bar->gameObject());
  // Lets the first bar disappear before the second is created, so that just one is at work.
  Step();
  bar = make();
  EXPECT_FALSE(bar->shop_notification->activeSelf()) << "the same offer on the next bar";
  EXPECT_EQ(bar->shop_text->text, LoadLanguage::gettext("特殊包") + "!");
}

}  // namespace
