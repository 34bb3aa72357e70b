#pragma once
// What the platform's purchasing service tells of a product it sold: the catalogue id the game
// knows it by, the id in the store, the purchase's transaction id and receipt, and the price as
// the store shows it. The receipt (its payload and signature) goes only to the analytics
// service and is never written to a log.

#include <string>

class StoreProduct {
 public:
  std::string id;               // catalogue id
  std::string storeSpecificId;  // the store's id of the product
  std::string transactionID;
  std::string receipt;           // the receipt's payload
  std::string receiptSignature;  // the store's signature of it
  std::string isoCurrencyCode;   // "EUR", "USD"...
  double localizedPrice = 0;     // in that currency, as shown (1.99)
};

// The purchase-completed notice of the service.
class PurchaseEventArgs {
 public:
  StoreProduct purchasedProduct;
};
