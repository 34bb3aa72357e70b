#pragma once
// The gold products: real-money packs of gold, each a record of the catalogue asset
// "Data/products/GoldPurchasesList" (the store's gold panel sells them). The product's grant
// comes with the purchase path; here are the record and the catalogue's load.

#include <memory>
#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

class GoldPurchase {
 public:
  std::string Id;           // the store product's id
  std::string DefaultName;  // text key of the title
  int Quantity = 0;         // gold per purchase
  int VIPPoints = 0;
  float FirstTimeBonusPerc = 0.5f;  // of Quantity, granted once

  static void describe(engine::TypeBuilder<GoldPurchase>& t);
};

struct GoldPurchasesList {
  std::vector<GoldPurchase> Purchases;

  static void describe(engine::TypeBuilder<GoldPurchasesList>& t);
};

class GoldPurchasesUtils {
 public:
  static constexpr const char* kListPath = "Data/products/GoldPurchasesList";
  // Loads the catalogue on every call (callers keep it); null when the asset is missing.
  static std::shared_ptr<GoldPurchasesList> LoadProducts();
  // The saved bool g.Id + "_PURCHASED", true when absent.
  static bool IsFirstPurchase(const GoldPurchase& g);
};
