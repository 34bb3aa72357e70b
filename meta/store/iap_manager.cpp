/*
 * Gathers the products on sale into one flat list and answers whether the player has paid before.
 * The list is rebuilt on each call from the catalogue assets, and its entries share ownership with
 * those assets. The payer answer sits in a static cache: IsConsumer fills it through CheckConsumer
 * on first use, SetConsumer writes cache and saved data together, and Reset clears the cache
 * alone.
 */
#include "meta/store/iap_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/card_item_shop.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/subscriptions.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/video_rewards.h"

namespace {

// Shared by the whole process, so it outlives a reset of the runtime unless the hook below clears
// it.
int g_isConsumer = -1;

// The value itself carries no information; initialising it is what registers the reset hook.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { IAPManager::Reset(); });
  return true;
}();

// The product a list element holds, sharing the list asset's ownership.
template <class T>
std::shared_ptr<IPurchaseableProduct> Product(const engine::AssetRef<T>& ref) {
  // Points at the product while sharing the asset's ownership, so an entry stays valid after the
  // list it came from is released.
  return std::shared_ptr<IPurchaseableProduct>(ref.holder(),
                                               static_cast<IPurchaseableProduct*>(ref.get()));
}

// Appends in list order, skipping empty references; a list that did not load adds nothing.
void AddPacks(const std::shared_ptr<PurchaseablePacksList>& list,
              std::vector<std::shared_ptr<IPurchaseableProduct>>& out) {
  if (!list) return;
  for (const auto& pack : list->packs)
    if (pack) out.push_back(Product(pack));
}

// A missing list counts as nothing bought.
bool AnyPackPurchased(const PurchaseablePacksList* list) {
  if (!list) return false;
  for (const auto& pack : list->packs)
    if (pack && PurchaseablePackUtils::IsPackPurchased(*pack)) return true;
  return false;
}

}  // namespace

// Gold products and shop cards are stored by value inside their lists, so their entries point into
// the list's own vector and keep the whole list alive. Resizing such a vector while entries are in
// use would leave them dangling.
std::vector<std::shared_ptr<IPurchaseableProduct>> IAPManager::ObtainPurchaseableProducts() {
  std::vector<std::shared_ptr<IPurchaseableProduct>> products;
  if (const auto gold = GoldPurchasesUtils::LoadProducts())
    for (GoldPurchase& g : gold->Purchases)
      products.push_back(std::shared_ptr<IPurchaseableProduct>(gold, &g));
  AddPacks(PurchaseablePackUtils::LoadPacks(), products);
  AddPacks(PurchaseablePackUtils::LoadPacksAfterGold(), products);
  // The crate speed-up, sold by its own widget: listed so that its grant never waits for it.
  if (auto speed = PurchaseSpeedCrates::CatalogueProduct()) products.push_back(std::move(speed));
  // The scrap market's real-money cards, one entry an id: their grant reads the offer bought.
  if (const auto shop = engine::Resources::Load<ShopCardsList>(ShopCardsList::kPath)) {
    // Tracks ids among these cards only, not against products added earlier. The first card with
    // an id wins: a card "a" with levels "a" and "b" adds two entries.
    std::vector<std::string> ids;
    const auto add = [&](CardItemShop& item) {
      if (item.Id.empty() || std::find(ids.begin(), ids.end(), item.Id) != ids.end()) return;
      ids.push_back(item.Id);
      products.push_back(std::shared_ptr<IPurchaseableProduct>(shop, &item));
    };
    for (CardItemShop& item : shop->Cards) {
      add(item);
      for (CardItemShop& level : item.Levels) add(level);
    }
  }
  if (const auto offers = PurchaseablePackUtils::LoadOffers()) AddOffers(*offers, products);
  if (const auto aus = AdvancedUserUtils::LoadAdvancedUsers())
    for (const auto& au : aus->levels)
      if (au) products.push_back(Product(au));
  // Without a manager, or while it has no list, the catalogue simply ends before the
  // subscriptions.
  const SubscriptionsManager* manager = SubscriptionsManager::Instance();
  if (const SubscriptionsList* subs = manager ? manager->GetSubscriptions() : nullptr) {
    for (const auto& s : subs->subscriptions)
      if (s) products.push_back(Product(s));
    for (const auto& s : subs->local_subscriptions)
      if (s) products.push_back(Product(s));
  }
  return products;
}

void IAPManager::AddOffers(const OffersPackList& offers,
                           std::vector<std::shared_ptr<IPurchaseableProduct>>& out) {
  for (const auto& offer : offers.offers) {
    if (!offer) continue;
    out.push_back(Product(offer));
    // The chain is data: bounded, so that a loop in it cannot hold the game.
    const engine::AssetRef<OfferPack>* next = &offer->NextLevelPack;
    // A chain that loops back on itself adds at most 64 entries after the listed offer, 65 in all
    // for that offer.
    for (int steps = 0; *next && steps < 64; ++steps) {
      out.push_back(Product(*next));
      next = &(*next)->NextLevelPack;
    }
  }
}

bool IAPManager::IsConsumer() {
  if (g_isConsumer == -1) CheckConsumer();
  return g_isConsumer == 1;
}

// Works from the cheapest source to the dearest: the cache, the saved key, then the traces of
// earlier purchases. Later checks are skipped once one succeeds, so their catalogues are not
// loaded for nothing.
void IAPManager::CheckConsumer() {
  if (g_isConsumer >= 0) return;
  // The presence of the key settles the matter, whatever its value, and the purchases are not
  // looked at again.
  if (SavedData::HasData(CONSUMER_KEY)) {
    g_isConsumer = SavedData::LoadInt(CONSUMER_KEY, 0);
    return;
  }
  bool payer = Centinelas::player_VIPPoints() >= 1;
  if (!payer)
    if (const auto gold = GoldPurchasesUtils::LoadProducts())
      for (const GoldPurchase& g : gold->Purchases)
        if (SavedData::LoadInt(g.Id + "_PURCHASED_TIMES", 0) >= 1) {
          // One purchase is enough. The counter's key is the product id plus a suffix, so "gold1"
          // is looked up as "gold1_PURCHASED_TIMES".
          payer = true;
          break;
        }
  if (!payer) payer = AnyPackPurchased(PurchaseablePackUtils::LoadPacks().get());
  if (!payer)
    if (const auto offers = PurchaseablePackUtils::LoadOffers())
      for (const auto& offer : offers->offers)
        if (offer && PurchaseablePackUtils::IsPackPurchased(*offer)) {
          payer = true;
          break;
        }
  if (!payer) payer = AdvancedUserUtils::GetAULevel() > 0;
  // Only a yes is saved. A no stays in the cache for this run; saving it would make the key exist
  // and stop later runs from working the answer out again.
  if (payer)
    SetConsumer();
  else
    g_isConsumer = 0;
}

// Updates the cache as well, so IsConsumer returns true at once even if it had already answered no
// in this run.
void IAPManager::SetConsumer() {
  SavedData::SaveInt(CONSUMER_KEY, 1);
  g_isConsumer = 1;
}

void IAPManager::ProcessPendingPurchase(const IPurchaseableProduct&) {}

// Unlike IsConsumer this never starts the check, so callers must be ready for -1.
int IAPManager::isConsumer() {
  return g_isConsumer;
}

// The saved key stays, so a known payer is recognised again at the next check.
void IAPManager::Reset() {
  g_isConsumer = -1;
}
