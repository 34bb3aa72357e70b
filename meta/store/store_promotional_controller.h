#pragma once
// The store's promotions hook, called when the time is known and after a purchase: this edition
// runs no promotions, so both do nothing.

#include <cstdint>

class IPurchaseableProduct;

class StorePromotionalController {
 public:
  static void UpdatePromotions(int64_t /*now*/, int64_t /*internet_time*/) {}
  static void UpdatePromotion_OnPurchase(const IPurchaseableProduct& /*product*/) {}
};
