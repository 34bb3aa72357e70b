#pragma once
// The gold products: real-money packs of gold, each a record of the catalogue asset
// "Data/products/GoldPurchasesList" (the store's gold panel sells them). A purchase grants the
// base quantity, once a first-purchase bonus (Quantity x FirstTimeBonusPerc, truncated) and the
// VIP level's extra-gold share (Quantity x the extra-gold percentage / 100, rounded down), with
// the product's VIP points: on the reward screen, or, delivered without a buyer or when the
// screen cannot be made, into the pending rewards as (992, base), (9912, VIP points),
// (992, bonus) and (992, extra), the last two only when positive. Per product the saved
// "{id}_PURCHASED" (absent or true while the bonus is due) and "{id}_PURCHASED_TIMES".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/registry/asset_ref.h"
#include "ui/upper_bar/purchaseable_product.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

class GoldPurchase : public IPurchaseableProduct {
 public:
  std::string Id;  // the store product's id, and the saved counters' key
  std::string iOS_Id, Android_Id, Amazon_Id, Test_iOS_Id, Test_Android_Id;
  std::string DefaultName;      // text key of the title
  std::string DefaultCurrency;  // log lines only
  float DefaultPrize = 0;       // log lines only
  int Quantity = 0;             // gold per purchase
  int VIPPoints = 0;
  float FirstTimeBonusPerc = 0.5f;                // of Quantity, granted once
  engine::AssetRef<engine::GameObject> PrefabUI;  // the store tile
  PurchaseType ProductType = PurchaseType::CONSUMABLE;
  std::optional<PurchaseableProductMetadata> metadata;
  engine::Event<> OnLocalize_Product;

  const std::optional<PurchaseableProductMetadata>& Metadata() const { return metadata; }

  std::string GetiOSId() const override { return iOS_Id; }
  std::string GetGPId() const override { return Android_Id; }
  std::string GetAmazonId() const override { return Amazon_Id; }
  std::string GetTestiOSId() const override { return Test_iOS_Id; }
  std::string GetTestGPId() const override { return Test_Android_Id; }
  std::string GetId() const override { return Id; }
  PurchaseType GetPurchaseType() const override { return ProductType; }
  bool IsAssetBundle() const override { return false; }
  ProductTypeHelper GetProductType() const override { return ProductTypeHelper::GOLD; }
  void LocalizeProduct(const PurchaseableProductMetadata& localData) override;
  void OnPurchase() override;   // shown on the reward screen
  void OnRestore() override {}  // gold is consumable
  void OnPending() override;    // into the pending rewards
  bool IsAvailable() const override { return true; }
  std::string GetStoreSpecificId() const override { return Android_Id; }
  bool IsARenew() const override { return false; }
  bool PurchasedOnce() const override { return false; }

  static void describe(engine::TypeBuilder<GoldPurchase>& t);
};

struct GoldPurchasesList {
  std::vector<GoldPurchase> Purchases;

  static void describe(engine::TypeBuilder<GoldPurchasesList>& t);
};

class GoldPurchasesUtils {
 public:
  static constexpr const char* kListPath = "Data/products/GoldPurchasesList";
  static constexpr const char* FIRST_PURCHASE_KEY = "{0}_PURCHASED";
  static constexpr const char* PRODUCT_PURCHASED_TIMES = "{0}_PURCHASED_TIMES";

  // Loads the catalogue on every call (callers keep it); null when the asset is missing.
  static std::shared_ptr<GoldPurchasesList> LoadProducts();
  // The saved bool "{id}_PURCHASED", true when absent.
  static bool IsFirstPurchase(const GoldPurchase& g);
  static void SetFirstPurchase(const GoldPurchase& g);
  static void AddPurchase(const GoldPurchase& g);
  static int PurchasedTimes(const GoldPurchase& g);
  static bool HasBeenPurchased(const GoldPurchase&) { return false; }
  // The bonus a first purchase adds, and the VIP level's extra gold.
  static int FirstTimeBonus(const GoldPurchase& g);
  static int ExtraGold(const GoldPurchase& g);
  // The grant (flags and counter first, then the gold, then the payer mark).
  static void ApplyPurchasedProduct(const GoldPurchase& g, bool showrewardspanel);
  static void ApplyRestoredProduct(const GoldPurchase&) {}
  static void ResetGoldPurchases(const GoldPurchasesList& list);
  static void ResetPurchase(const GoldPurchase& g);
};
