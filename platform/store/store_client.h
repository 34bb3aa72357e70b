#pragma once
// The platform's in-app purchasing service as the game's purchaser drives it: it connects with
// the product ids, buys a product and reports back through a StoreListener on the main thread.
// This machine has no platform store: LocalStoreClient stands in for it (a store that knows every
// product, connects one frame after it is asked and completes a purchase at once), and tests
// script its answers (a failed connection, one that never answers, failed, deferred or held
// purchases). StoreClient::Get() is the installed client; every engine reset installs a fresh
// local one.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown, Other };
enum class StorePurchaseFailure {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

// What the service reports.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
  // A purchase completed (bought now, restored, or delivered late).
  virtual void ProcessPurchase(const std::string& productId) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, StorePurchaseFailure reason) = 0;
  virtual void OnInitialized() = 0;
  // The purchase waits for its payment (deferred); it completes later through ProcessPurchase.
  virtual void OnPurchaseDeferred(const std::string& productId) = 0;
};

class StoreClient {
 public:
  virtual ~StoreClient() = default;
  // Starts connecting; the listener then gets OnInitialized or OnInitializeFailed.
  virtual void Initialize(StoreListener* listener, std::vector<std::string> productIds) = 0;
  // Buys a product; the answer goes to the listener given to Initialize (or the attached one).
  virtual void Purchase(const std::string& productId) = 0;
  // Restores the purchases of the player's account where the platform can (Apple platforms).
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
  virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
  // The listener that reports go to; Detach forgets it when it is that one.
  virtual void Attach(StoreListener* listener) = 0;
  virtual void Detach(StoreListener* listener) = 0;

  // The installed client.
  static StoreClient& Get();
  static void Install(std::unique_ptr<StoreClient> client);
};

class LocalStoreClient : public StoreClient {
 public:
  struct PurchaseAnswer {
    enum class Kind { Complete, Fail, Defer, Hold } kind = Kind::Complete;
    StorePurchaseFailure reason = StorePurchaseFailure::Unknown;
  };

  // The script, read as the purchaser asks.
  std::optional<StoreInitFailure> initFailure;  // set: the connection fails
  bool initNeverAnswers = false;
  std::deque<PurchaseAnswer> answers;  // one per purchase, front first; none: complete at once

  // What was asked.
  std::vector<std::string> purchases;
  std::vector<std::string> confirmed;
  std::vector<std::string> held;  // purchases kept by a Hold answer, oldest first

  // Answers the oldest held purchase.
  void CompleteHeld();
  void FailHeld(StorePurchaseFailure reason);
  // Delivers a purchase that no buyer waits for (a deferred payment that went through).
  void Deliver(const std::string& productId);

  void Initialize(StoreListener* listener, std::vector<std::string> productIds) override;
  void Purchase(const std::string& productId) override;
  void RestoreTransactions(std::function<void(bool)> done) override;
  void ConfirmPendingPurchase(const std::string& productId) override;
  void Attach(StoreListener* listener) override { listener_ = listener; }
  void Detach(StoreListener* listener) override;
  StoreListener* listener() const { return listener_; }

 private:
  StoreListener* listener_ = nullptr;
};
