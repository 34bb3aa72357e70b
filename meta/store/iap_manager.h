#pragma once
// IAPManager: the product catalogue and whether the player has ever paid.
//
// The catalogue (ObtainPurchaseableProducts), in this order, each list asset skipped when it does
// not load: the gold products of "Data/products/GoldPurchasesList", the packs of
// "Data/products/packs/PacksList", then of "PacksListAfterGold", then for each offer of
// "Data/products/packs/OffersPackList" the offer and its NextLevelPack chain, the advanced-user
// pass levels, then the subscriptions manager's store and local subscriptions. Nothing is
// de-duplicated: an offer both listed and reached as a next level is there twice, and lookups
// take the first match.
//
// The payer: saved int "_i_c" (CONSUMER_KEY), 1 once the player paid; cached for the run (-1
// not yet known). A missing key is worked out from the purchases (VIP points, gold bought,
// packs and offers bought, the advanced-user pass) and saved only when the player paid.

#include <memory>
#include <vector>

class IPurchaseableProduct;
struct OffersPackList;

class IAPManager {
 public:
  static constexpr const char* CONSUMER_KEY = "_i_c";

  static std::vector<std::shared_ptr<IPurchaseableProduct>> ObtainPurchaseableProducts();
  // Step 4 of the catalogue: each offer, then its NextLevelPack chain.
  static void AddOffers(const OffersPackList& offers,
                        std::vector<std::shared_ptr<IPurchaseableProduct>>& out);
  static bool IsConsumer();
  static void CheckConsumer();
  static void SetConsumer();
  static void ProcessPendingPurchase(const IPurchaseableProduct& product);
  // The cached state: -1 not known yet, 0 not a payer, 1 payer.
  static int isConsumer();

  static void Reset();
};
