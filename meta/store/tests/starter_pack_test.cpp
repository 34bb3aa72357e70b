// The result screen's offers: the starter pack panel (its gate, the offer unlocked and open by
// the device clock, its price and time left set once, a purchase hiding it), the discount label
// of the starter's contents, and the revenge pack (shown by itself only to the players it is
// meant for, reopened by its button as a last chance, or the gold store).

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/store/offer_popup.h"
#include "meta/store/pack_info.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/starter_pack_buy_on_canvas_final.h"
#include "meta/store/tests/offers_test_support.h"
#include "ui/canvas_ui_final.h"
#include "ui/dialogs/dialog_modal.h"

namespace {

using U = PurchaseablePackUtils;

// The result screen comes from its real template, so the starter panel and the revenge offer are
// the ones its layout binds.
class StarterPackTest : public coverline::testing::OffersStage {
 protected:
  void SetUp() override {
    OffersStage::SetUp();
    // The language is set before the screen is made, because the tests compare English texts.
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIFinal");
    ASSERT_TRUE(tmpl);
    screen = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIFinal>();
    // The screen holds these two through other types. A cast gives null if the layout binds a
    // different component, which the assertions below catch before a test uses the pointer.
    starter = dynamic_cast<StarterPackBuyOnCanvasFinal*>(screen->mystarterpack.get());
    manual = dynamic_cast<ShowManualIAPOffer*>(screen->mymanualoffer.get());
    ASSERT_NE(starter, nullptr);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(starter->offerPack);
  }
  // Reads the panel's root, which is not the same check as the component's own object, the one a
  // purchase turns off.
  bool PanelShown() const { return starter->rootobj->gameObject()->activeSelf(); }
  void Result() { screen->ShowCanvas(0); }

  CanvasUIFinal* screen = nullptr;
  StarterPackBuyOnCanvasFinal* starter = nullptr;
  ShowManualIAPOffer* manual = nullptr;
};

// One player's state before the result screen and whether the panel should then show.
struct GateCase {
  const char* name;
  bool missionFive;
  const char* bought;    // a starter pack bought before, or none
  double unlockedHours;  // < 0: not unlocked; the window is three days
  bool shown;
};
// Without this operator gtest would print a failing case as raw bytes.
std::ostream& operator<<(std::ostream& os, const GateCase& c) {
  return os << c.name;
}
class StarterGateTest : public StarterPackTest, public ::testing::WithParamInterface<GateCase> {};

// "Open" meets each condition, and every other case breaks just one of them, so a failure names
// the condition at fault.
TEST_P(StarterGateTest, ThePanelShowsOnlyWhileTheStarterOfferIsOpenToThisPlayer) {
  const GateCase& c = GetParam();
  if (c.missionFive) SavedData::SaveInt("mission_5_obj_0", 1);
  if (c.bought) SavedData::SaveBool(c.bought, true);
  // Unlock takes minutes: 0.5 hours become 30, and 73 hours become 4380, one hour past the window
  // of 72. A negative value leaves the offer locked.
  if (c.unlockedHours >= 0) Unlock(*starter->offerPack, c.unlockedHours * 60);
  // The saved state has to be in place before this call, since showing the canvas decides about
  // the panel.
  Result();
  EXPECT_EQ(PanelShown(), c.shown);
  if (!c.shown) return;
  EXPECT_EQ(starter->PrizeBtText->text, "2.99 €") << "the store's price";
  const std::string left = starter->TimeLeftText->text;
  // 72 hours less the half hour gone are 71.5, shown as 2 days and 23 hours with the minutes
  // dropped.
  EXPECT_EQ(left, "2d 23h");
  RunFor(1.1);
  EXPECT_EQ(starter->TimeLeftText->text, left) << "set once";
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Gates, StarterGateTest,
    ::testing::Values(GateCase{"Open", true, nullptr, 0.5, true},
                      GateCase{"BeforeMissionFive", false, nullptr, 0.5, false},
                      GateCase{"NotUnlocked", true, nullptr, -1, false},
                      GateCase{"WindowOver", true, nullptr, 73, false},
                      GateCase{"StarterBought", true, "STARTER_PACK_purchased", 0.5, false},
                      GateCase{"VipTwinBought", true, "STARTER_PACK_VIP_purchased", 0.5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StarterPackTest, ADatedStarterThatNeedsTheInternetClockNeverShowsHere) {
  auto dated = Offer("dated");
  dated->OfferType = OfferPack::EOfferType::EVENT;
  dated->InternetConnection = true;
  // The event is dated with today's day and month, so the test holds on whatever day it runs.
  const engine::DateTime today = engine::DeviceClock::Now();
  dated->AvailableDateDay = today.Day();
  dated->AvailableDateMonth = today.Month();
  Unlock(*dated);
  // The template's offer is swapped for the dated one, and Activate is called directly instead of
  // through the result screen.
  starter->offerPack = engine::AssetRef<OfferPack>(dated);
  starter->Activate(3);
  EXPECT_FALSE(PanelShown());
  // Only this flag changes between the two calls, so it alone accounts for the panel showing the
  // second time.
  dated->InternetConnection = false;
  starter->Activate(3);
  EXPECT_TRUE(PanelShown()) << "the same offer on the device clock";
}

TEST_F(StarterPackTest, ABoughtStarterHidesThePanelShowsThePackAndClosesTheGate) {
  SavedData::SaveInt("mission_5_obj_0", 1);
  Unlock(*starter->offerPack);
  Result();
  ASSERT_TRUE(PanelShown());
  // The click only begins the purchase. The reward screen is looked for after the delivery and a
  // little more than a second of running time.
  starter->Purchase_Click();
  Deliver();
  RunFor(1.2);
  auto* rewards = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->InvokerScene, "PACK");
  EXPECT_FALSE(starter->gameObject()->activeSelf());
  // The same answer keeps the panel shut at the next result, as in the gate's "StarterBought"
  // case.
  EXPECT_TRUE(Centinelas::STARTERPACK_PURCHASED());
}

TEST_F(StarterPackTest, TheStartersContentsOfferSeventyFivePercentOnceThePackIsPriced) {
  auto pack = OfferPopUp::PackOf(starter->offerPack);
  popup->ShowPack(pack, starter->offerPack.get(), starter->offerPack->Info, false, false, nullptr,
                  false);
  // The label is read after a step, once the pack's contents have had a frame to run.
  Step();
  auto* promo = popup->currentPackUI->GetComponentInChildren<starterpackpromo>();
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(promo->DescriptionDiscount->text, "SAVE 75% OF THE ORIGINAL PRICE");
}

// --- the revenge pack ---

TEST_F(StarterPackTest, TheRevengePackNeverShowsByItselfAndItsButtonReopensItAsALastChance) {
  // Two steps give the offer component time to make its popup, which must exist yet stay closed.
  Step(2);
  ASSERT_TRUE(manual->OfferPopUp) << "made from its template";
  EXPECT_FALSE(manual->OfferPopUp->isOpen()) << "no announcement of its own";
  screen->Press_OpenRevengePack();
  OfferPopUp* revenge = manual->OfferPopUp.get();
  ASSERT_TRUE(revenge->isOpen());
  EXPECT_TRUE(revenge->isLastChance);
  revenge->Close();
  Step();
  EXPECT_TRUE(revenge->isShowingDialog) << "closing asks the last-chance question";
  // Close() alone only raises the question. The popup is shut once this button has answered it and
  // a few steps have passed.
  revenge->RetryPanel->Button1_Click();
  Step(3);
  EXPECT_FALSE(revenge->isOpen());
  SavedData::SaveBool("revenge_purchased", true);  // sold once: the button opens the store
  screen->Press_OpenRevengePack();
  EXPECT_FALSE(revenge->isOpen());
  // The bar holds the gold panel through another type, so a cast is needed to reach its game
  // object.
  auto* gold = dynamic_cast<engine::Component*>(bar->GoldPanel.get());
  ASSERT_NE(gold, nullptr);
  EXPECT_TRUE(gold->gameObject()->activeSelf());
}

// A purchaser level and whether the offer may then open without the button.
struct ManualCase {
  const char* name;
  int purchaserLevel;
  bool shown;
};
std::ostream& operator<<(std::ostream& os, const ManualCase& c) {
  return os << c.name;
}
class ManualOfferTest : public StarterPackTest, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualOfferTest, AManualOfferShowsByItselfOnlyUpToItsPurchaserLevel) {
  const ManualCase& c = GetParam();
  // The level is saved before the component starts, so it is there when the offer decides whether
  // to show.
  SavedData::SaveInt("p_level", c.purchaserLevel);
  auto offer = Offer("manual");
  auto* go = engine::GameObject::Create("Manual");
  // The object stays inactive while its fields are set. Switching it on afterwards starts the
  // component with its offer and delay already in place.
  go->SetActive(false);
  auto* m = go->AddComponent<ShowManualIAPOffer>();
  m->currentOffer = engine::AssetRef<OfferPack>(offer);
  m->TimeToShow = 1;
  go->SetActive(true);
  Step();
  // The delay is 1 second: 0.5 is still before it, and the further 0.7 makes 1.2, just after it.
  RunFor(0.5);
  ASSERT_TRUE(m->OfferPopUp);
  EXPECT_FALSE(m->OfferPopUp->isOpen()) << "not before its delay";
  RunFor(0.7);
  EXPECT_EQ(m->OfferPopUp->isOpen(), c.shown);
  EXPECT_FALSE(U::IsSetMessageShowed(*offer, 0)) << "due again at the next showing";
  if (c.shown) return;
  // Only the case that stayed closed gets here, so the button opens an offer this player has not
  // seen.
  m->ReOpenOffer();
  EXPECT_TRUE(m->OfferPopUp->isOpen()) << "the button still reopens it";
  // This reopening is no last chance, unlike the revenge pack's button above.
  EXPECT_FALSE(m->OfferPopUp->isLastChance);
}

// The two levels lie on either side of the limit: 0 still sees the offer, 1 no longer does.
INSTANTIATE_TEST_SUITE_P(Levels, ManualOfferTest,
                         ::testing::Values(ManualCase{"NewPlayer", 0, true},
                                           ManualCase{"APayerAlready", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
