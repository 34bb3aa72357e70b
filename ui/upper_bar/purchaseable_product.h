#pragma once
// The product interface: every real-money product of the game (gold products, packs, timed
// offers, advanced-user pass levels, subscriptions, shop card items) answers it. The purchaser
// holds the catalogue as a list of them, finds products by GetId and calls their grants; the
// upper bar buys them and calls OnPurchase once bought. It lives here, under the store that owns
// it (meta/store/), because the bar takes products; the analytics facade below reads a product's
// kind through the views the store installs (Metricas::productViews()).

#include <string>

// The kind of store product.
enum class PurchaseType { CONSUMABLE = 0, SUBSCRIPTION = 1, NONCONSUMABLE = 2 };
// The kind of game product (analytics and tiles).
enum class ProductTypeHelper { GOLD = 0, PACK = 1, SUBSCRIPTION = 2, AU = 3 };

// The store's localised texts and price of a product.
struct PurchaseableProductMetadata {
  std::string isoCurrencyCode;  // already a symbol where one is known ("€", "$")
  std::string localizedDescription;
  double localizedPrice = 0;
  std::string localizedPriceString;  // never filled by the purchaser
  std::string localizedTitle;
};

class IPurchaseableProduct {
 public:
  virtual ~IPurchaseableProduct() = default;
  virtual std::string GetiOSId() const = 0;
  virtual std::string GetGPId() const = 0;
  virtual std::string GetAmazonId() const = 0;
  virtual std::string GetTestiOSId() const = 0;
  virtual std::string GetTestGPId() const = 0;
  // The catalogue id; purchases and the store's product list are matched on it alone.
  virtual std::string GetId() const = 0;
  virtual PurchaseType GetPurchaseType() const = 0;
  virtual bool IsAssetBundle() const = 0;
  virtual ProductTypeHelper GetProductType() const = 0;
  // Receives the store's texts and price.
  virtual void LocalizeProduct(const PurchaseableProductMetadata& localData) = 0;
  // The grant of a purchase the player has just made.
  virtual void OnPurchase() = 0;
  // Grant or re-check after a restore of purchases.
  virtual void OnRestore() = 0;
  // The grant of a purchase that completed without a waiting buyer (to the pending rewards).
  virtual void OnPending() = 0;
  virtual bool IsAvailable() const = 0;
  // Every product of this edition answers its Google Play id.
  virtual std::string GetStoreSpecificId() const = 0;
  virtual bool IsARenew() const = 0;
  virtual bool PurchasedOnce() const = 0;
};
