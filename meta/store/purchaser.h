#pragma once
// Purchaser: the one object through which the game buys real-money products. It lives for the
// whole run on its own object "OrbisPurchaser", kept across scenes, and listens to the
// platform's purchasing service (platform/store/store_client.h). The upper bar's purchase entry
// asks BuyProductID, whose callback gets an empty text on success or the error text; the store
// connection (InitializePurchasing) answers later, one connection at a time. A purchase the
// store defers raises OnPendingPurchase (the bar tells the player it waits).
//
// The purchaser leaves the store when it is destroyed (OnDestroy) and never from its destructor:
// an engine reset frees it without callbacks, and the reset then installs a new store client, so
// no report reaches a freed purchaser and nothing touches the store's state at exit.
//
// Error texts are text-table entries: "PURCHASING_NOT_AVAILABLE", "NO_PRODUCTS", "UNKNOWN_APP"
// (connection) and "PURCHASING_UNAVAILABLE_ERROR", "PENDING_PRODUCT_ERROR",
// "PRODUCT_UNAVAILABLE_ERROR", "INVALID_SIGNATURE_ERROR", "USER_CANCELLED_ERROR",
// "PAYMENT_DECLINED_ERROR", "ERROR_DURING_PURCHASE" (purchase).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "platform/store/store_client.h"
#include "ui/upper_bar/upper_bar_links.h"

class Purchaser : public engine::Behaviour, public StoreListener {
 public:
  static constexpr const char* kObjectName = "OrbisPurchaser";

  // The purchaser, made (and kept across scenes) on first use.
  static Purchaser* Instance();
  static bool HasInstance();

  // Clears the last error and starts the store connection, unless connected or connecting.
  void InitializePurchasing();
  // Forgets the connection and starts it again.
  void Reconnect();
  bool IsConnecting() const { return connecting; }
  bool IsInitialized() const { return initialized_; }
  // The last connection or purchase error; none after a success.
  const std::optional<std::string>& GetLastError() const { return error; }

  // Buys the product; the callback gets "" on success or the error text. A callback is needed.
  void BuyProductID(const std::string& productId, std::function<void(const std::string&)> callback);
  void ConfirmPendingPurchase(const std::string& productId);
  // Restores the account's purchases where the platform can (Apple platforms); elsewhere logs
  // that it cannot.
  engine::Routine<> RestorePurchases();

  // Raised when the store defers a purchase until its payment.
  engine::Event<> OnPendingPurchase;

  // The catalogue the store is told of.
  std::vector<std::shared_ptr<IPurchaseableProduct>> products;

  // The store's reports.
  void OnInitializeFailed(StoreInitFailure reason) override;
  void ProcessPurchase(const std::string& productId) override;
  void OnPurchaseFailed(const std::string& productId, StorePurchaseFailure reason) override;
  void OnInitialized() override;
  void OnPurchaseDeferred(const std::string& productId) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<Purchaser>& t);

 private:
  struct PurchaseRequest {
    std::string productId;
    std::function<void(const std::string&)> callback;
  };
  bool connecting = false;
  bool initialized_ = false;
  bool restoring = false;
  bool duplicate_ = false;  // a second purchaser, going away
  std::optional<std::string> error;
  std::vector<PurchaseRequest> requests;
};
