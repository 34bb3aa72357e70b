#pragma once
// What the economy's products (gold, the advanced pass, subscriptions) and their tiles reach of
// the store above them (meta/store/) without including it: the payer mark and the purchaser's
// localisation of a product. The store installs the table once when the game starts
// (meta/store/store_services.cpp); the engine reset keeps it.

#include <functional>

class IPurchaseableProduct;

struct EconomyStoreLinks {
  // IAPManager::SetConsumer. Unset: the payer key "_i_c" is saved as the store would.
  std::function<void()> setConsumer;
  // Purchaser::LocalizeProduct. Unset: nothing (the tile keeps its default texts).
  std::function<void(IPurchaseableProduct&)> localizeProduct;

  static EconomyStoreLinks& links();
  // The two calls with their neutral answers.
  static void SetConsumer();
  static void LocalizeProduct(IPurchaseableProduct& product);
};
