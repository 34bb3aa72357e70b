/*
 * Turns a gold purchase into its rewards and keeps the saved record of what was bought. OnPurchase
 * and OnPending both end in ApplyPurchasedProduct and differ in whether the reward screen is
 * tried; the pending rewards take over when it is not tried or cannot be made. The record lives in
 * SavedData under keys built from the product's Id, so two products sharing an Id would share
 * their bonus and their count.
 */
#include "meta/economy/gold_purchases.h"

#include <utility>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/economy_store_links.h"
#include "meta/economy/rewards_helper.h"

namespace {

constexpr int kGold = 992;
constexpr int kVipPoints = 9912;

// The key is part of the saved data: another spelling would make every product look unbought and
// its bonus due again.
std::string FirstKey(const GoldPurchase& g) {
  return g.Id + "_PURCHASED";
}

std::string TimesKey(const GoldPurchase& g) {
  return g.Id + "_PURCHASED_TIMES";
}

// The reward screen with the three gold portions and the VIP points; false when it cannot be
// made.
bool ShowRewardScreen(int base, int bonus, int extra, int vipPoints) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) {
    // An instance without the screen component is removed, so a failed attempt leaves no stray
    // object in the scene.
    if (go) engine::Destroy(go);
    return false;
  }
  screen->CreateSortedCardsFromClosedList(0, base, bonus, extra, 0, 0, 0, 0, vipPoints, {}, {});
  return true;
}

}  // namespace

void GoldPurchase::LocalizeProduct(const PurchaseableProductMetadata& localData) {
  // Stored before the event fires, because the listening tile reads metadata in its handler and
  // returns early when it is empty.
  metadata = localData;
  OnLocalize_Product.Invoke();
}

void GoldPurchase::OnPurchase() {
  GoldPurchasesUtils::ApplyPurchasedProduct(*this, true);
}

void GoldPurchase::OnPending() {
  GoldPurchasesUtils::ApplyPurchasedProduct(*this, false);
}

void GoldPurchase::describe(engine::TypeBuilder<GoldPurchase>& t) {
  t.field("Id", &GoldPurchase::Id)
      .field("iOS_Id", &GoldPurchase::iOS_Id)
      .field("Android_Id", &GoldPurchase::Android_Id)
      .field("Amazon_Id", &GoldPurchase::Amazon_Id)
      .field("Test_iOS_Id", &GoldPurchase::Test_iOS_Id)
      .field("Test_Android_Id", &GoldPurchase::Test_Android_Id)
      .field("DefaultName", &GoldPurchase::DefaultName)
      .field("DefaultCurrency", &GoldPurchase::DefaultCurrency)
      .field("DefaultPrize", &GoldPurchase::DefaultPrize)
      .field("Quantity", &GoldPurchase::Quantity)
      .field("VIPPoints", &GoldPurchase::VIPPoints)
      .field("FirstTimeBonusPerc", &GoldPurchase::FirstTimeBonusPerc)
      .field("PrefabUI", &GoldPurchase::PrefabUI)
      .field("ProductType", &GoldPurchase::ProductType);
}
ENGINE_TYPE(GoldPurchase);

void GoldPurchasesList::describe(engine::TypeBuilder<GoldPurchasesList>& t) {
  t.field("Purchases", &GoldPurchasesList::Purchases);
}
ENGINE_TYPE(GoldPurchasesList);

std::shared_ptr<GoldPurchasesList> GoldPurchasesUtils::LoadProducts() {
  return engine::Resources::Load<GoldPurchasesList>(kListPath);
}

bool GoldPurchasesUtils::IsFirstPurchase(const GoldPurchase& g) {
  return SavedData::LoadBool(FirstKey(g), true);
}

void GoldPurchasesUtils::SetFirstPurchase(const GoldPurchase& g) {
  SavedData::SaveBool(FirstKey(g), false);
}

void GoldPurchasesUtils::AddPurchase(const GoldPurchase& g) {
  SavedData::SaveInt(TimesKey(g), PurchasedTimes(g) + 1);
}

int GoldPurchasesUtils::PurchasedTimes(const GoldPurchase& g) {
  return SavedData::LoadInt(TimesKey(g), 0);
}

int GoldPurchasesUtils::FirstTimeBonus(const GoldPurchase& g) {
  // The fraction is cut off: a Quantity of 25 at 0.5 gives 12.5 and so 12.
  return static_cast<int>(static_cast<float>(g.Quantity) * g.FirstTimeBonusPerc);
}

int GoldPurchasesUtils::ExtraGold(const GoldPurchase& g) {
  // The multiplication is done in whole numbers first and the fraction is cut once at the end: 250
  // gold at 5 percent is 1250, then 12.5, then 12.
  const int product = g.Quantity * Centinelas::player_CurrentExtraGold();
  return static_cast<int>(static_cast<float>(product) * 0.01f);
}

void GoldPurchasesUtils::ApplyPurchasedProduct(const GoldPurchase& g, bool showrewardspanel) {
  const int base = g.Quantity;
  int bonus = 0;
  // The bonus has to be worked out before the flag is cleared. With Quantity 500, a bonus share of
  // 0.5 and 10 percent extra, the first purchase gives 500, 250 and 50, and later ones 500, 0 and
  // 50.
  if (IsFirstPurchase(g)) {
    bonus = FirstTimeBonus(g);
    SetFirstPurchase(g);
  }
  AddPurchase(g);
  const int extra = ExtraGold(g);
  bool shown = false;
  if (showrewardspanel) {
    shown = ShowRewardScreen(base, bonus, extra, g.VIPPoints);
    // Without its screen the purchase's gold would be lost: it waits in the pending rewards.
    if (!shown)
      engine::Debug::LogWarning(std::string("[GoldPurchasesUtils] no reward screen '") +
                                CanvasUIRecompensa::kTemplate + "': the gold of '" + g.Id +
                                "' goes to the pending rewards");
  }
  if (!shown) {
    // Gold may appear in up to three separate pairs, which keeps the base, bonus and extra
    // portions apart.
    std::vector<std::pair<int, int>> pairs{{kGold, base}, {kVipPoints, g.VIPPoints}};
    if (bonus > 0) pairs.emplace_back(kGold, bonus);
    if (extra > 0) pairs.emplace_back(kGold, extra);
    RewardsHelper::AddPendingRewards(pairs);
  }
  EconomyStoreLinks::SetConsumer();
}

void GoldPurchasesUtils::ResetGoldPurchases(const GoldPurchasesList& list) {
  for (const GoldPurchase& g : list.Purchases) ResetPurchase(g);
}

void GoldPurchasesUtils::ResetPurchase(const GoldPurchase& g) {
  // Writes true, which reads the same as an absent key. Gold already granted is not taken back.
  SavedData::SaveBool(FirstKey(g), true);
  SavedData::SaveInt(TimesKey(g), 0);
}
