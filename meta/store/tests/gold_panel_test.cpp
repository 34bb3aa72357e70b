// The store panel's strip over the content's products: the sections in their order behind their
// gates, the tiles one after another with the gap and the content's width, a product without a
// tile taking no place, the scroll targets, back closing an open tile popup before the panel,
// and the gold tile's lines.

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/advanced_user_ui.h"
#include "meta/economy/gold_item_product_ui.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/ticketspack_sim_ui.h"
#include "meta/store/gold_panel_ui.h"
#include "meta/store/pack_tiles.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaser.h"
#include "meta/store/subscription_ui.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using K = ProductTypeHelper;

// Builds the store strip inside an upper bar made from its template, then reads the tiles back to
// check which sections appear, where the tiles stand and how their popups open and close. The
// tests save the levels, missions or energy that the strip depends on, then call Build, which
// opens the panel and loads the tiles. Tests that save a value afterwards build or refresh again
// before looking. The helpers turn the panel's item list into product kinds or positions, so that
// a whole strip is compared in one step.
class GoldPanelTest : public coverline::testing::EngineTest {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
  // missing bar template or a null panel.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    Step(2);
    panel = dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get());
    ASSERT_NE(panel, nullptr);
  }
  // The time is the device clock's in both cases; the flag alone tells the panel whether it counts
  // as internet time, which the subscription section needs. A test may call this again to rebuild
  // the strip from changed saved values.
  void Build(bool internet) {
    panel->Open();
    panel->LoadIAPs(engine::DeviceClock::UtcNow(), internet);
  }
  // Keeps the strip's order. A tile of another class, such as a mission pack, adds nothing, so the
  // result can be shorter than the item list.
  std::vector<K> Kinds() const {
    std::vector<K> kinds;
    for (const auto& tile : panel->items) {
      if (dynamic_cast<GoldItemProductUI*>(tile.get())) kinds.push_back(K::GOLD);
      if (dynamic_cast<AdvancedUserItemUI*>(tile.get())) kinds.push_back(K::AU);
      if (dynamic_cast<SubscriptionItemUI*>(tile.get())) kinds.push_back(K::SUBSCRIPTION);
    }
    return kinds;
  }
  // Positions are local to the tile's parent, in the order of the item list.
  std::vector<float> Xs() const {
    std::vector<float> xs;
    for (const auto& tile : panel->items) xs.push_back(tile->transform()->localPosition().x);
    return xs;
  }

  CanvasUIUpper* bar = nullptr;
  GoldPanelUI* panel = nullptr;
};

// Writes an expected strip in short form: two AU and five GOLD become a list of seven kinds in
// that order.
std::vector<K> Run(std::initializer_list<std::pair<K, int>> runs) {
  std::vector<K> out;
  for (const auto& [k, n] : runs) out.insert(out.end(), n, k);
  return out;
}

// One state of the player and the kinds the strip must then hold, in order. The level and build
// are the saved values, not differences.
struct SectionCase {
  const char* name;
  bool mission8, internet, premium;
  int auLevel, build;
  std::vector<K> kinds;
};
// GoogleTest prints the parameter with this when a case fails, instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const SectionCase& c) {
  return os << c.name;
}

class SectionTest : public GoldPanelTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionTest, TheStripHoldsItsSectionsInOrderBehindTheirGates) {
  const SectionCase& c = GetParam();
  // A false flag writes nothing, so the gate meets a missing key and not a saved zero.
  if (c.mission8) SavedData::SaveInt("mission_8_obj_0", 1);
  if (c.premium)
    SavedData::SaveString(SubscriptionsManager::CURRENT_SUBSCRIPTION_KEY, "premiumsubscription2");
  SavedData::SaveInt(AdvancedUserUtils::kLevelKey, c.auLevel);
  SavedData::SaveInt("idbuild", c.build);
  Build(c.internet);
  EXPECT_EQ(Kinds(), c.kinds);
}

// The Subscriptions case opens every gate, and the others change just one of its inputs, so a
// section that goes missing points to one gate. Saving build 150 instead of 169 takes the two
// subscriptions away, while holding a pass takes the two passes away and leaves the subscriptions.
INSTANTIATE_TEST_SUITE_P(
    Gates, SectionTest,
    ::testing::Values(
        SectionCase{"TheBarsBuild", true, false, false, 0, 169, Run({{K::AU, 2}, {K::GOLD, 5}})},
        SectionCase{"Subscriptions", true, true, false, 0, 169,
                    Run({{K::SUBSCRIPTION, 2}, {K::AU, 2}, {K::GOLD, 5}})},
        SectionCase{"BeforeMission8", false, true, false, 0, 169, Run({{K::AU, 2}, {K::GOLD, 5}})},
        SectionCase{"APremiumPlayer", true, true, true, 0, 169, Run({{K::AU, 2}, {K::GOLD, 5}})},
        SectionCase{"AnOldInstall", true, true, false, 0, 150, Run({{K::AU, 2}, {K::GOLD, 5}})},
        SectionCase{"APassHeld", true, true, false, 1, 169,
                    Run({{K::SUBSCRIPTION, 2}, {K::GOLD, 5}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoldPanelTest, ThePacksTheMissionsUnlockedStandBeforeThePassesAndTheSupplyShowsItsRefill) {
  for (const char* m : {"mission_1", "mission_2", "mission_3"})
    SavedData::SaveInt(std::string(m) + "_nplayed_OK", 1);
  // The supply's preview starts from this energy: 4 becomes 19, a refill of 15, while the maximum
  // rises by one.
  Centinelas::setplayer_energy(4);
  Build(false);
  std::vector<std::string> packs, titles;
  // The item count stands for "no pass found yet"; it is above every index, so the first pass
  // always replaces it.
  size_t lastPack = 0, firstPass = panel->items.size();
  for (size_t i = 0; i < panel->items.size(); ++i) {
    if (auto* tile = dynamic_cast<PackItemUI*>(panel->items[i].get()); tile && tile->pack) {
      packs.push_back(tile->pack->Id);
      titles.push_back(tile->ProductTitle->text);
      lastPack = i;
    }
    if (dynamic_cast<AdvancedUserItemUI*>(panel->items[i].get()))
      firstPass = std::min(firstPass, i);
  }
  EXPECT_EQ(packs, (std::vector<std::string>{"pack_recruit", "pack_supply", "pack_vip"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Recruit pack", "Supply drop", "VIP pack"}));
  EXPECT_LT(lastPack, firstPass);

  // The order checked above puts the supply second of three packs, so it stands just before the
  // last one.
  auto* supply = dynamic_cast<PackItemUI*>(panel->items[lastPack - 1].get());
  ASSERT_NE(supply, nullptr);
  Step();  // the preview fills itself when it starts
  auto* refill = supply->gameObject()->GetComponentInChildren<ticketspack_simUI>();
  ASSERT_NE(refill, nullptr);
  // The preview counts against the larger of the two maximums, so the expected text is worked out
  // the same way and not written as a fixed number.
  const int max = std::max(Centinelas::player_MAXenergy(), Centinelas::player_CurrentMAXenergy());
  EXPECT_EQ(refill->actual_value->text, "4/" + std::to_string(max));
  EXPECT_EQ(refill->destino_value->text, "19/" + std::to_string(max + 1));
}

TEST_F(GoldPanelTest, TilesFollowEachOtherWithTheGapAndTheContentIsAFifthLonger) {
  SavedData::SaveInt(AdvancedUserUtils::kLevelKey, 1);  // the gold products alone
  Build(false);
  // Five tiles at a step of 280 take 1400, and the content adds five per cent to that, which makes
  // 1470.
  EXPECT_EQ(Xs(), (std::vector<float>{0, 280, 560, 840, 1120}));
  EXPECT_FLOAT_EQ(panel->contentWidth(), 1400 * 1.05f);
  EXPECT_FLOAT_EQ(panel->items[0]->transform()->localScale().x, 0.85f);
  ASSERT_NE(panel->goldproduct.get(), nullptr);
  EXPECT_EQ(panel->goldproduct.get(), panel->items[0].get()) << "the first gold tile";
}

TEST_F(GoldPanelTest, AProductWithoutATileTakesNoPlace) {
  SavedData::SaveInt(AdvancedUserUtils::kLevelKey, 1);
  // The prefab is cleared in a copy, so the loaded list keeps its own entry.
  auto list = std::make_shared<GoldPurchasesList>(*GoldPurchasesUtils::LoadProducts());
  list->Purchases[1].PrefabUI = {};
  panel->SetGoldProducts(list);
  Build(false);
  // The second product is the one without a tile, yet the third moves up to 280: no hole is left
  // and the strip ends one step earlier.
  EXPECT_EQ(Xs(), (std::vector<float>{0, 280, 560, 840}));
}

TEST_F(GoldPanelTest, TheLevelTwoPassIsTheScrollTargetAndOpensItsPopup) {
  Build(false);
  auto* target = panel->advancedusergold.get();
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target->pass(), nullptr);
  EXPECT_EQ(target->pass()->Level, 2);
  panel->GotoAdvancedUserGold();
  ASSERT_NE(panel->AUPopUp.get(), nullptr);
  EXPECT_TRUE(panel->AUPopUp->gameObject()->activeSelf());
  EXPECT_EQ(panel->AUPopUp->VipPointsText->text, "+50 VIP POINTS");
  // Close answers false when it has used the call to shut a popup and true once the panel itself
  // may go, so two calls are needed here.
  EXPECT_FALSE(panel->Close()) << "the popup closes first";
  EXPECT_FALSE(panel->AUPopUp->gameObject()->activeSelf());
  EXPECT_TRUE(panel->Close());

  // Holding level 1 removes the passes, so the rebuild must also clear the old scroll target; a
  // target left over would open the popup again.
  SavedData::SaveInt(AdvancedUserUtils::kLevelKey, 1);
  Build(false);
  EXPECT_EQ(panel->advancedusergold.get(), nullptr);
  panel->GotoAdvancedUserGold();  // nothing to scroll to
  EXPECT_FALSE(panel->AUPopUp->gameObject()->activeSelf());
}

TEST_F(GoldPanelTest, TheGoldSubscriptionOnlyWithTheInternetTime) {
  // With the mission gate already open, the internet flag is the one thing that differs between
  // the two builds.
  SavedData::SaveInt("mission_8_obj_0", 1);
  Build(false);
  EXPECT_EQ(panel->goldsubscription.get(), nullptr);
  panel->GotoGoldSubscription();
  EXPECT_FALSE(panel->SPopUp->gameObject()->activeSelf());
  Build(true);
  ASSERT_NE(panel->goldsubscription.get(), nullptr);
  panel->GotoGoldSubscription();
  EXPECT_TRUE(panel->SPopUp->gameObject()->activeSelf());
  EXPECT_EQ(panel->SPopUp->ExpirationDateLabel->text, "") << "not current";
  EXPECT_FALSE(panel->Close());
  EXPECT_TRUE(panel->Close());
}

TEST_F(GoldPanelTest, TheGoldTileShowsTheBonusWhileDueAndTheExtraGoldFromVipLevelOne) {
  SavedData::SaveInt(AdvancedUserUtils::kLevelKey, 1);
  // Extra gold is set on purpose: the row must stay hidden at VIP level 0 even when there is an
  // amount to show.
  Centinelas::setplayer_CurrentExtraGold(10);
  Build(false);
  auto* tile = panel->goldproduct.get();
  ASSERT_NE(tile, nullptr);
  const GoldPurchase& g = *tile->gold();
  EXPECT_EQ(tile->PrizeText->text, GoldItemProductUI::kPriceText);
  EXPECT_EQ(tile->GoldCantidadTitle->text, std::to_string(g.Quantity) + " GOLD");
  EXPECT_EQ(tile->VipPointsText->text, "+" + std::to_string(g.VIPPoints) + " VIP POINTS");
  EXPECT_TRUE(tile->FirstTimeGoldRoot->activeSelf());
  EXPECT_EQ(tile->FirstTimeGoldText->text,
            "+" + std::to_string(GoldPurchasesUtils::FirstTimeBonus(g)) + " GOLD");
  EXPECT_FALSE(tile->VipExtraGoldRoot->activeSelf()) << "VIP level 0";
  // The bonus row was drawn before this purchase was recorded, so the tile is refreshed before the
  // row is checked again.
  GoldPurchasesUtils::SetFirstPurchase(g);
  tile->Refresh();
  EXPECT_FALSE(tile->FirstTimeGoldRoot->activeSelf());
}

}  // namespace
