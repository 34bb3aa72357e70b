#pragma once
// What the platform's purchasing service tells of a product: the catalogue id the game knows it
// by, the id in the store, its type, the store's localised texts and price, and, for a purchase,
// its transaction id, date and receipt. The receipt (its payload and signature) goes only to the
// analytics service and is never written to a log.

#include <string>

#include "engine/platform/date_time.h"

// The store's kinds of product.
enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// A product as the game configures the store with it.
struct StoreProductDefinition {
  std::string id;               // catalogue id
  std::string storeSpecificId;  // the store's id; the catalogue id when empty
  StoreProductType type = StoreProductType::Consumable;
};

class StoreProduct {
 public:
  std::string id;               // catalogue id
  std::string storeSpecificId;  // the store's id of the product
  StoreProductType type = StoreProductType::Consumable;
  bool availableToPurchase = true;
  // The store's localised metadata.
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;  // "EUR", "USD"...
  double localizedPrice = 0;    // in that currency, as shown (1.99)
  std::string localizedPriceString;
  // The purchase, when the record reports one.
  std::string transactionID;
  engine::DateTime transactionDate;  // UTC
  std::string receipt;               // the receipt's payload
  std::string receiptSignature;      // the store's signature of it
  bool hasReceipt() const { return !receipt.empty(); }
};

// The purchase-completed notice of the service.
class PurchaseEventArgs {
 public:
  StoreProduct purchasedProduct;
};
