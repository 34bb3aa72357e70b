// The offer popup: its prices with and without the store's data, the description's line breaks,
// the buy through the video (only its success buys), the last-chance question (YES discards the
// offer and lowers the purchaser level, NO keeps it, a back press answers NO), the connecting
// panel lowered once on every road; its contents panel (card slots, markers, the countdown that
// turns the showing into a last chance) and the store's pack and offer tiles.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/offer_popup.h"
#include "meta/store/pack_info.h"
#include "meta/store/pack_tiles.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "meta/store/tests/offers_test_support.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

using Answer = LocalStoreClient::PurchaseAnswer;
using E = ChannelAdEvent;
using U = PurchaseablePackUtils;

// Puts one offer, "kit", on sale and drives the popup through showing, buying and closing, with
// the video and the store answering from scripts. A test queues those answers before it calls Buy,
// because the click sets off the video and a successful video leads to the store. Results are read
// from the popup's texts and flags, the saved purchase state, the reward screen or pending cards,
// the bar's back stack and the connecting count. Time moves only when a test steps or runs it, so
// states between two answers can be checked.
class OfferPopUpTest : public coverline::testing::OffersStage {
 protected:
  // The language is fixed because several expected texts are plain English, while others go
  // through gettext. The offer is unlocked so that its time window is running before a popup or
  // tile reads it.
  void SetUp() override {
    OffersStage::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    offer = Offer("kit");
    Unlock(*offer);
    Purchaser::Instance()->products.push_back(offer);  // the store sells it
  }
  // The raw offer pointer selects the form of ShowPack that also fills the contents panel; the
  // form without it leaves the panel as its template made it. The callback counts closings, so a
  // test can tell one from none or from two.
  void Show(bool lastChance, bool connect = false, bool handleback = true) {
    popup->ShowPack(
        offer, offer.get(), offer->Info, lastChance, connect, [this] { ++closed; }, handleback);
  }
  // Null when the popup holds no contents panel or the panel has no PackInfo. Ask again after
  // another showing, since the panel belongs to the current one.
  PackInfo* Contents() const {
    return popup->currentPackUI ? popup->currentPackUI->GetComponent<PackInfo>() : nullptr;
  }
  // This is a count and not a flag, so zero means that nothing still holds the connecting panel
  // up.
  int Connecting() const { return AppExitManager::Instance()->connectingCount(); }
  // The click alone finishes nothing: the scripted answers must be delivered and some time must
  // pass before the outcome can be read.
  void Buy() {
    popup->Purchase_Click();
    Deliver();
    RunFor(1.1);
  }

  // The purchaser's product list shares this same object, so a change made here, such as new store
  // data, is seen by the popup showing it.
  std::shared_ptr<OfferPack> offer;
  int closed = 0;
};

TEST_F(OfferPopUpTest, WithoutTheStoresDataThePopupShowsTheDefaultPriceAndThreeTimesIt) {
  Show(false);
  EXPECT_EQ(popup->PrizeBtText->text, "2 USD");
  EXPECT_EQ(popup->OldPrizeBtText->text, "6 USD");
  EXPECT_EQ(popup->PackName->text, "kit");
  EXPECT_TRUE(LogContains("OFFERPOPUP Metadata NULL"));
  // The store's data comes after the popup is open, so the popup has to rewrite its texts without
  // being shown again. The old price is three times the current one in both states: 2 gives 6, and
  // 4.99 gives 14.97.
  PurchaseableProductMetadata m;
  m.localizedPrice = 4.99;
  m.isoCurrencyCode = "€";
  m.localizedTitle = "Field kit";
  offer->LocalizeProduct(m);
  EXPECT_EQ(popup->PrizeBtText->text, "4.99€") << "replaced once the data arrives";
  EXPECT_EQ(popup->OldPrizeBtText->text, "14.97 €");
  EXPECT_EQ(popup->PackName->text, "Field kit");
  EXPECT_FALSE(popup->LastChanceText->gameObject()->activeSelf());
}

TEST_F(OfferPopUpTest, ADescriptionKeysBackslashNIsALineBreak) {
  // The doubled backslash puts two characters in the string, a backslash and an n, which the popup
  // must turn into one real line break.
  offer->description = "TWO\\nLINES";
  Show(false);
  EXPECT_EQ(popup->PackDescription->text, "TWO\nLINES");
}

// --- the last chance ---

struct LastChanceCase {
  const char* name;
  // Saved as the purchaser level before the popup shows; levelAfter is what must be read once the
  // question is answered.
  int level;
  bool yes;
  bool byBack;  // answered by a back press (always NO)
  int levelAfter;
};
std::ostream& operator<<(std::ostream& os, const LastChanceCase& c) {
  return os << c.name;
}
class LastChanceTest : public OfferPopUpTest,
                       public ::testing::WithParamInterface<LastChanceCase> {};

TEST_P(LastChanceTest, YesDiscardsTheOfferAndLowersTheLevelAndNoKeepsIt) {
  const LastChanceCase& c = GetParam();
  SavedData::SaveInt("p_level", c.level);
  Show(true);
  EXPECT_TRUE(popup->LastChanceText->gameObject()->activeSelf());
  // Closing a last-chance showing asks first: the popup stays open behind the question until an
  // answer arrives.
  popup->Close();
  Step();
  ASSERT_TRUE(popup->isShowingDialog);
  ASSERT_TRUE(popup->RetryPanel->gameObject()->activeSelf());
  EXPECT_EQ(popup->RetryPanel->Title->text, LoadLanguage::gettext("LAST CHANCE"));
  if (c.byBack)
    bar->Press_backButton();
  else if (c.yes)
    popup->RetryPanel->Button1_Click();
  else
    popup->RetryPanel->Button2_Click();
  Step(3);
  EXPECT_FALSE(popup->isShowingDialog);
  EXPECT_EQ(U::PurchaserLevel(), c.levelAfter);
  EXPECT_EQ(popup->isOpen(), !c.yes);
  // Discarding marks both of the offer's messages, 0 and 1, as shown. For NO the check is that
  // they are not both marked.
  EXPECT_EQ(U::IsSetMessageShowed(*offer, 0) && U::IsSetMessageShowed(*offer, 1), c.yes);
  EXPECT_EQ(closed, c.yes ? 1 : 0);
  if (c.yes) {
    EXPECT_TRUE(bar->backStack().empty()) << "off the back stack";
    return;
  }
  // Kept: it can be closed again and asks again.
  popup->Close();
  // The second question proves that NO left the popup able to ask again; answering YES this time
  // also takes it off the back stack.
  Step();
  EXPECT_TRUE(popup->isShowingDialog);
  popup->RetryPanel->Button1_Click();
  Step(3);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_TRUE(bar->backStack().empty());
}

// YES takes four levels away, so 10 becomes 6, but the result stops at zero: 2 becomes 0 and not
// -2.
INSTANTIATE_TEST_SUITE_P(Answers, LastChanceTest,
                         ::testing::Values(LastChanceCase{"Yes", 10, true, false, 6},
                                           LastChanceCase{"YesBelowTheDecline", 2, true, false, 0},
                                           LastChanceCase{"No", 10, false, false, 10},
                                           LastChanceCase{"BackAnswersNo", 10, false, true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- buying and the connecting panel ---

struct RoadCase {
  const char* name;
  bool errorPanel;  // the error-text road (the content's popup) or the bar's
  // The video's events in the order they arrive; an empty list means no event at all.
  std::vector<E> channel;
  // Without a value the local store gives its default answer, which completes the purchase.
  std::optional<Answer> store;
  bool closeEarly;
  bool bought;
};
std::ostream& operator<<(std::ostream& os, const RoadCase& c) {
  return os << c.name;
}
class PopUpRoadTest : public OfferPopUpTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(PopUpRoadTest, EveryRoadLeavesTheConnectingPanelDownAndBuysOnlyOnASuccess) {
  const RoadCase& c = GetParam();
  // Without an error panel of its own the popup buys through the bar, so this one pointer picks
  // the road.
  if (!c.errorPanel) popup->ErrorPanel = nullptr;
  // The outer braces hold one script, for one video. It and the store's answer must be in place
  // before Buy.
  bridge->scripted = {c.channel};
  if (c.store) store->answers.push_back(*c.store);
  Show(true, true);  // a last-chance showing: a bought one is not asked about
  EXPECT_GE(Connecting(), 1);
  if (c.closeEarly) {
    // A last-chance popup would stop to ask, and the close under test would not happen yet;
    // without a retry panel it closes at once.
    popup->RetryPanel = nullptr;  // closes without the question
    popup->Close();
    EXPECT_EQ(Connecting(), 0) << "hidden by the close";
    // The connection is still under way when the popup closes, so time has to pass to show that
    // its end does not lower the count a second time.
    RunFor(1);
    EXPECT_EQ(Connecting(), 0) << "and not again when the connection ends";
    return;
  }
  Step(2);
  EXPECT_EQ(Connecting(), 0) << "the connection ended";
  Buy();
  RunFor(0.5);
  EXPECT_EQ(Connecting(), 0);
  EXPECT_FALSE(popup->isShowingDialog) << "never asked on a purchase";
  // The reward screen, the saved purchase and the closed popup must agree: all three follow a
  // purchase, and none of them a failure or an unfinished video.
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>() != nullptr, c.bought);
  EXPECT_EQ(U::IsPackPurchased(*offer), c.bought);
  EXPECT_EQ(popup->isOpen(), !c.bought);
  if (c.bought) {
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(bar->backStack().empty());
  }
  // Among the cases here only FailedWithItsErrorPanel has both, so this checks that a declined
  // payment is told in the popup's own panel.
  if (c.errorPanel && c.store) {
    ASSERT_TRUE(popup->ErrorPanel->gameObject()->activeSelf());
    EXPECT_EQ(popup->ErrorPanel->TitleText->text, LoadLanguage::gettext("PURCHASE ERROR"));
  }
}

Answer Fail() {
  return {Answer::Kind::Fail, StorePurchaseFailure::PaymentDeclined};
}
// The failed cases let the video succeed and the store decline, while the two video cases end
// before the store is asked. ClosedEarly needs no events because it returns before buying.
INSTANTIATE_TEST_SUITE_P(
    Roads, PopUpRoadTest,
    ::testing::Values(
        RoadCase{"BoughtWithItsErrorPanel", true, {E::Succ}, std::nullopt, false, true},
        RoadCase{"BoughtThroughTheBar", false, {E::Succ}, std::nullopt, false, true},
        RoadCase{"FailedWithItsErrorPanel", true, {E::Succ}, Fail(), false, false},
        RoadCase{"FailedThroughTheBar", false, {E::Succ}, Fail(), false, false},
        RoadCase{"VideoClosed", true, {E::Show, E::Close}, std::nullopt, false, false},
        RoadCase{"VideoError", true, {E::Error}, std::nullopt, false, false},
        RoadCase{"ClosedEarly", true, {}, std::nullopt, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The popup goes (its scene changed, say) while the store answers for its offer on the error-text
// road: the offer paid for still reaches the player, once, through the pending rewards, where
// the answer found no popup to grant it.
TEST_F(OfferPopUpTest, AnOfferPaidForAfterItsPopupWentIsGrantedOnce) {
  bridge->scripted = {{E::Succ}};
  // A held answer stays with the store until CompleteHeld, which leaves room to destroy the popup
  // in between.
  store->answers.push_back({Answer::Kind::Hold});
  Show(false);
  Step(2);
  Buy();
  // Checked before the popup goes, because the test says nothing if the purchase had not yet
  // reached the store.
  ASSERT_EQ(store->held.size(), 1u) << "the purchase waits for the store";
  engine::Destroy(popup->gameObject());
  Step();
  store->CompleteHeld();
  Step(2);
  EXPECT_TRUE(U::IsPackPurchased(*offer));
  const auto& pending = RewardsHelper::PendingRewards().pendingcards;
  // The reward screen may already have come up by now, so either place counts as granted.
  const bool onScreen = engine::FindObjectOfType<CanvasUIRecompensa>() != nullptr;
  EXPECT_TRUE(onScreen || !pending.empty()) << "granted";
  // The expected number is one entry for each card pair of the offer, so entries added by a second
  // grant would make the list too long.
  EXPECT_EQ(pending.size(), U::PairsOf(offer->GetCards()).size()) << "once";
}

// --- the other showings ---

TEST_F(OfferPopUpTest, APlainTemplateMakesAnUnfilledPanelThatTheCloseDestroys) {
  // This form takes the template without the offer's raw pointer, so the card label keeps its
  // placeholder while the popup still shows the prices.
  popup->ShowPack(
      offer, offer->Info, false, false, [this] { ++closed; }, false);
  PackInfo* info = Contents();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->CardsLbls[0]->text, "x{0}") << "not filled";
  EXPECT_EQ(popup->PrizeBtText->text, "2 USD");
  EXPECT_EQ(popup->OldPrizeBtText->text, "6 USD");
  EXPECT_FALSE(LogContains("OFFERPOPUP Metadata NULL"));
  EXPECT_TRUE(bar->backStack().empty()) << "off the back stack without handleback";
  // A Ref turns false when its object is destroyed, so it can still be asked after the popup has
  // let the panel go.
  engine::Ref<engine::GameObject> panel(popup->currentPackUI.get());
  popup->Close();
  Step();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel) << "the panel was the popup's";
}

struct PromoCase {
  const char* name;
  bool packInfo;  // the PackInfo form, which fills the given panel first
  bool metadata;  // the store's data without a price text
  const char* price;
};
std::ostream& operator<<(std::ostream& os, const PromoCase& c) {
  return os << c.name;
}
class PromoTest : public OfferPopUpTest, public ::testing::WithParamInterface<PromoCase> {};

// The same store data that gives 4.99€ in the ordinary showing leaves the default 2 USD here,
// because this form wants the store's ready-made price text, which is left empty. The title is
// taken from the data all the same.
TEST_P(PromoTest, AGivenPanelIsKeptTheBarHoldsThePopupAndNoOldPriceIsWritten) {
  const PromoCase& c = GetParam();
  if (c.metadata) {
    PurchaseableProductMetadata m;
    m.localizedPrice = 4.99;
    m.isoCurrencyCode = "€";
    m.localizedTitle = "Field kit";
    offer->LocalizeProduct(m);
  }
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Store/PackInfoOffer");
  ASSERT_TRUE(tmpl);
  engine::GameObject* given = engine::Instantiate(tmpl->root());
  PackInfo* info = given->GetComponent<PackInfo>();
  // A mark that no price could produce: if it is still there at the end, nothing wrote to the old
  // price.
  popup->OldPrizeBtText->text = "-";
  // The two overloads differ in filling: given a PackInfo the popup writes the cards into it,
  // given a plain object it leaves the placeholders.
  if (c.packInfo)
    popup->ShowPackPromoUI(offer, info, false, false, [this] { ++closed; });
  else
    popup->ShowPackPromoUI(offer, given, false, false, [this] { ++closed; });
  EXPECT_EQ(popup->currentPackUI.get(), given);
  EXPECT_EQ(info->CardsLbls[0]->text, c.packInfo ? "x500" : "x{0}");
  EXPECT_EQ(popup->PrizeBtText->text, c.price);
  EXPECT_EQ(popup->OldPrizeBtText->text, "-");
  EXPECT_EQ(popup->PackName->text, c.metadata ? "Field kit" : "kit");
  ASSERT_EQ(bar->backStack().size(), 1u);
  popup->Close();
  Step();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(bar->backStack().empty());
  EXPECT_TRUE(engine::Ref<engine::GameObject>(given)) << "kept: the panel was not the popup's";
}

INSTANTIATE_TEST_SUITE_P(Forms, PromoTest,
                         ::testing::Values(PromoCase{"AnObject", false, false, "2 USD"},
                                           PromoCase{"APackInfo", true, false, "2 USD"},
                                           PromoCase{"StoreDataWithoutAPriceText", false, true,
                                                     "2 USD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfferPopUpTest, TheManualPackIsShownOnItsParentAndItsPurchaseIsToldOnce) {
  std::vector<bool> outcomes;
  // With no manual pack set the call must return without opening anything, and neither callback is
  // expected to have run.
  popup->ShowManualPack([this] { ++closed; }, [&outcomes](bool ok) { outcomes.push_back(ok); });
  EXPECT_FALSE(popup->isOpen()) << "nothing without a manual pack";

  auto manual = std::make_shared<PurchaseablePack>();
  manual->packname = "manual";
  manual->Id = "pack_manual";
  manual->defaultPrize = 3;
  manual->defaultCurrency = "USD";
  manual->Cards = {{991, 100, "", PurchaseType::CONSUMABLE}};
  // The purchaser has to know the product as well, since the popup's own reference only decides
  // what is shown.
  Purchaser::Instance()->products.push_back(manual);
  popup->ManualPack = engine::AssetRef<PurchaseablePack>(manual);
  popup->gameObject()->SetActive(true);  // a screen that holds the popup, its panel hidden
  popup->PackParent->SetActive(false);
  popup->ShowManualPack([this] { ++closed; }, [&outcomes](bool ok) { outcomes.push_back(ok); });
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(popup->pack(), manual.get());
  EXPECT_TRUE(popup->PackParent->activeSelf());
  EXPECT_EQ(popup->PrizeBtText->text, "3 USD");
  EXPECT_GE(Connecting(), 1) << "it always connects";
  Step(2);
  popup->ErrorPanel = nullptr;  // the bar's road, which tells the bool answer
  bridge->scripted = {{E::Succ}};
  Buy();
  RunFor(0.5);
  // Comparing the whole list rejects a second call as well as a false answer.
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_TRUE(U::IsPackPurchased(*manual));
  EXPECT_EQ(Connecting(), 0);
}

// --- the contents panel ---

TEST_F(OfferPopUpTest, TheContentsFillTheirCardSlotsOnlyWhenThereAreEnough) {
  Show(false);
  PackInfo* info = Contents();
  ASSERT_NE(info, nullptr);
  // Three slots for the offer's two cards: the spare one has its label disabled and its image
  // hidden instead of showing a placeholder.
  ASSERT_EQ(info->CardsLbls.size(), 3u);
  EXPECT_EQ(info->CardsLbls[0]->text, "x500");
  EXPECT_EQ(info->CardsLbls[1]->text, "x3");
  EXPECT_FALSE(info->CardsLbls[2]->enabled());
  EXPECT_FALSE(info->CardsImg[2]->gameObject()->activeSelf());
  EXPECT_EQ(info->PrizeText->text, "2USD");
  EXPECT_EQ(info->PreviousFakePrize->text,
            LoadLanguage::gettext("PURCHASE IT SEPARATELY COST") + " 6USD");
  // One label for two cards: nothing filled.
  auto* lone = engine::GameObject::Create("Lone")->AddComponent<PackInfo>();
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  label->text = "x{0}";
  lone->CardsLbls = {label};
  // With fewer labels than cards the fill is given up as a whole, so even the first label keeps
  // its placeholder.
  lone->FillPackInfo(*offer, nullptr);
  EXPECT_EQ(label->text, "x{0}");
}

TEST_F(OfferPopUpTest, ABlackFridayOfferIsTitledInChineseWhateverTheLanguage) {
  // The description picks the title, and the fixture's language is English, so a translated title
  // would fail here.
  offer->description = "BLACK FRIDAY";
  Show(false);
  EXPECT_EQ(Contents()->ProductTitle->text, "黑色星期五");
}

TEST_F(OfferPopUpTest, AnOfferAlreadyOverShowsItsLastChanceMarkerAtOnce) {
  // The second argument is the offer's age in minutes: 1500 against a window of 1440 puts it an
  // hour past its end.
  Unlock(*offer, 25 * 60);
  Show(false);
  PackInfo* info = Contents();
  EXPECT_TRUE(info->LastChanceObj->activeSelf());
  EXPECT_FALSE(info->AvailableObj->activeSelf());
}

TEST_F(OfferPopUpTest, TheCountdownReachingZeroTurnsTheShowingIntoTheLastChance) {
  // The window is 1440 minutes, and 0.05 of a minute is three seconds.
  Unlock(*offer, 24 * 60 - 0.05);  // three seconds left
  Show(false);
  PackInfo* info = Contents();
  // After 1.1 seconds about 1.9 are left, so the offer still counts as available; the further 2.5
  // seconds below carry it past zero.
  RunFor(1.1);
  EXPECT_TRUE(info->AvailableObj->activeSelf());
  EXPECT_EQ(info->TimeExpired->text.rfind(LoadLanguage::gettext("Available"), 0), 0u);
  EXPECT_FALSE(popup->isLastChance);
  RunFor(2.5);
  EXPECT_TRUE(info->LastChanceObj->activeSelf());
  EXPECT_FALSE(info->AvailableObj->activeSelf());
  // The popup was shown as an ordinary offer, so it is the countdown in its contents panel that
  // changed this, and with it what closing does.
  EXPECT_TRUE(popup->isLastChance);
  popup->Close();
  Step();
  EXPECT_TRUE(popup->isShowingDialog) << "closing now asks";
}

// --- the tiles ---

TEST_F(OfferPopUpTest, AnOfferTileShowsItsTimeLeftAndOpensThePopupOffTheBackStack) {
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Store/OfferPackItem");
  ASSERT_TRUE(tmpl);
  auto* tile = engine::Instantiate(tmpl->root())->GetComponent<OfferPackItemUI>();
  // The tile opens whichever popup it is given here, so it must be set before the click.
  tile->DefaultPopUp = popup;
  offer->description = "BLACK FRIDAY";
  tile->SetPurchaseableItem(offer);
  EXPECT_EQ(tile->ProductTitle->text, "黑色星期五");
  EXPECT_EQ(tile->PrizeText->text, "看视频得奖励");
  EXPECT_EQ(tile->expireTimeText->text, "1d 0h");
  tile->MoreInfo_Click();
  EXPECT_TRUE(popup->isOpen());
  // While its popup is open the tile holds the store panel back; the Close below shuts the popup,
  // and after that the tile no longer objects.
  EXPECT_FALSE(tile->CanBeClosed());
  EXPECT_TRUE(bar->backStack().empty()) << "a tile's popup closes by itself";
  tile->Close();
  EXPECT_FALSE(popup->isOpen());
  EXPECT_TRUE(tile->CanBeClosed());
  // A full day uses up the whole window, and the text changes when the tile is refreshed.
  engine::DeviceClock::Advance(24 * 3600.0);
  tile->Refresh();
  EXPECT_EQ(tile->expireTimeText->text, LoadLanguage::gettext("Not Available"));
}

TEST_F(OfferPopUpTest, APiggyTileShowsTheBankAndItsDayCycleRestartsOnceOver) {
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Store/PackItemPiggy");
  ASSERT_TRUE(tmpl);
  auto pack = engine::Resources::Load<PurchaseablePack>("Data/products/packs/piggy/PiggyPack250");
  ASSERT_TRUE(pack);
  // The bank is saved before the pack is set on the tile, whose value text is then read as 30
  // gold.
  SavedData::SaveInt("piggy", 30);
  auto* tile = engine::Instantiate(tmpl->root())->GetComponent<PackItemUI>();
  tile->SetPurchaseableItem(pack);
  EXPECT_EQ(tile->PrizeText->text, "看广告得奖励");
  EXPECT_EQ(tile->ValueTitle->text, "30 " + LoadLanguage::gettext("GOLD"));
  Step();
  EXPECT_EQ(tile->TimeLeftText->text, "1d 00:00:00") << "never saved: a full cycle";
  EXPECT_FALSE(SavedData::HasData("piggy_lastime")) << "and the tile does not save it";
  // The step lets the destruction finish, so the second tile starts by itself with the saved time
  // written below.
  engine::Destroy(tile->gameObject());
  Step();

  // Twenty-five hours back is an hour more than the one-day cycle, so the tile finds it already
  // over.
  SavedData::SaveInt("piggy_lastime", static_cast<int>(Centinelas::datetime_now() - 25 * 3600));
  tile = engine::Instantiate(tmpl->root())->GetComponent<PackItemUI>();
  tile->SetPurchaseableItem(pack);
  Step(2);
  EXPECT_EQ(tile->TimeLeftText->text, "00:00:00");
  EXPECT_FALSE(tile->timeobj->activeSelf());
  // The tile still shows the finished cycle at zero, but the saved start has moved to the present,
  // from which the next cycle counts.
  EXPECT_EQ(SavedData::LoadInt("piggy_lastime"), static_cast<int>(Centinelas::datetime_now()));
}

}  // namespace
