#pragma once
// Purchaser: the one object through which the game buys real-money products. It lives for the
// whole run on its own object "OrbisPurchaser", kept across scenes, holds the catalogue
// (IAPManager::ObtainPurchaseableProducts), hands it to the platform's purchasing service
// (platform/store/store_client.h) when it connects and is the service's listener. The upper
// bar's purchase entry asks BuyProductID, whose callback gets an empty text on success or the
// error text; on success the caller grants the product.
//
// A purchase is granted once, whatever stops the game. When the service reports a purchase, its
// transaction id is recorded in the saved store (bool "IAP_TX_<transaction id>") together with
// the grant: the waiting buyer's callback (which grants) or, with no buyer waiting, OnPending of
// the first catalogue product of that id. The purchaser answers the service "pending", makes one
// full save, and only once that save reached the file confirms the purchase to the service. A
// purchase the service reports again (at the next connection, after a stop before the confirm)
// whose transaction is recorded is only confirmed; one that is not recorded (a stop before the
// save) is granted through OnPending. A purchase the store defers until its payment has no buyer
// any more: it is granted through OnPending when it completes, and OnPendingPurchase tells the
// bar it waits.
//
// Once connected the purchaser localises the catalogue (the store's texts and price reach each
// product) and, once a second, reports the next purchase made to the analytics
// (Metricas::AddPurchaseTransaction).
//
// The purchaser leaves the store when it is destroyed (OnDestroy) and never from its destructor:
// an engine reset frees it without callbacks, and the reset then installs a new store client.
//
// Error texts are text-table entries: "PURCHASING_NOT_AVAILABLE", "NO_PRODUCTS", "UNKNOWN_APP"
// (connection) and "PURCHASING_UNAVAILABLE_ERROR", "PENDING_PRODUCT_ERROR",
// "PRODUCT_UNAVAILABLE_ERROR", "INVALID_SIGNATURE_ERROR", "USER_CANCELLED_ERROR",
// "PAYMENT_DECLINED_ERROR", "ERROR_DURING_PURCHASE" (purchase).

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "platform/store/store_client.h"
#include "ui/upper_bar/purchaseable_product.h"

class Purchaser : public engine::Behaviour, public StoreListener {
 public:
  static constexpr const char* kObjectName = "OrbisPurchaser";
  static constexpr const char* kTransactionKeyPrefix = "IAP_TX_";

  // The purchaser, made (and kept across scenes) on first use.
  static Purchaser* Instance();
  static bool HasInstance();

  // Clears the last error and starts the store connection (with a fresh catalogue), unless
  // connected or connecting.
  void InitializePurchasing();
  // Forgets the connection and starts it again.
  void Reconnect();
  bool IsConnecting() const { return connecting; }
  bool IsInitialized() const { return initialized_; }
  // The last connection or purchase error; none after a success.
  const std::optional<std::string>& GetLastError() const { return error; }
  // The store's type for the product's PurchaseType.
  static StoreProductType getOrbisProductType(const IPurchaseableProduct& product);

  // Buys the product; the callback gets "" on success or the error text. A callback is needed.
  void BuyProductID(const std::string& productId, std::function<void(const std::string&)> callback);
  void BuyConsumable(const std::string& productId, std::function<void(const std::string&)> cb);
  void BuyNonConsumable(const std::string& productId, std::function<void(const std::string&)> cb);
  void BuySubscription(const std::string& productId, std::function<void(const std::string&)> cb);
  // Whether the connected store knows the product and sells it now.
  bool ExistsProduct(const std::string& id) const;
  const StoreProduct* GetIAPById(const std::string& id) const;
  // Passes the store's texts and price to the product (once connected).
  void LocalizeProduct(IPurchaseableProduct& product) const;
  // Confirms the purchase of this product still waiting for its confirmation (one whose save
  // failed), when there is one.
  void ConfirmPendingPurchase(const IPurchaseableProduct& product);
  // Restores the account's purchases where the platform can (Apple platforms); elsewhere logs
  // that it cannot. The routine form waits until the store has answered.
  void RestorePurchases(std::function<void(bool)> callback);
  engine::Routine<> RestorePurchases();

  // Raised when the store defers a purchase until its payment.
  engine::Event<> OnPendingPurchase;

  // The catalogue.
  std::vector<std::shared_ptr<IPurchaseableProduct>> products;

  // The store's reports.
  void OnInitializeFailed(StoreInitFailure reason) override;
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override;
  void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) override;
  void OnInitialized() override;
  void OnPurchaseDeferred(const StoreProduct& product) override;

  // Purchases waiting for their analytics record.
  const std::deque<StoreProduct>& openProducts() const { return openProducts_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<Purchaser>& t);

 private:
  struct PurchaseRequest {
    std::string productId;
    std::function<void(const std::string&)> callback;
  };
  IPurchaseableProduct* FirstProduct(const std::string& id) const;
  // The grant and its transaction are in memory: one full save, then the confirm.
  void SaveAndConfirm(const StoreProduct& record);
  engine::Routine<> PurchaseAnalyticsQueue();

  bool connecting = false;
  bool initialized_ = false;
  bool restoring = false;
  bool ispurchasing = false;
  bool duplicate_ = false;  // a second purchaser, going away
  bool analyticsStarted_ = false;
  std::optional<std::string> error;
  std::list<PurchaseRequest> requests;
  std::deque<StoreProduct> openProducts_;
  std::vector<StoreProduct> unconfirmed_;  // granted, their save not on file yet
};
