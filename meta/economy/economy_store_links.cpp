/*
 * Looks up both calls in one table, built on first use, and tests the callback first, since
 * calling an empty std::function throws.
 */
#include "meta/economy/economy_store_links.h"

#include "core/saved_data.h"

EconomyStoreLinks& EconomyStoreLinks::links() {
  static EconomyStoreLinks l;
  return l;
}

void EconomyStoreLinks::SetConsumer() {
  if (const auto& f = links().setConsumer)
    f();
  else
    SavedData::SaveInt("_i_c", 1);
}

void EconomyStoreLinks::LocalizeProduct(IPurchaseableProduct& product) {
  if (const auto& f = links().localizeProduct) f(product);
}
