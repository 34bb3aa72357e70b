#pragma once
// The platform's in-app purchasing service as the game's purchaser drives it. The purchaser
// configures it with the catalogue (product ids and types) and is its listener: the service
// reports the connection (initialised, or failed with a reason), each purchase (bought now,
// delivered late, restored) and each failed purchase. A purchase is reported until the game
// confirms it: ProcessPurchase may answer Pending, and the service reports the purchase again
// at the next connection until ConfirmPendingPurchase names its transaction. All reports come on
// the main thread.
//
// This machine has no platform store: LocalStoreClient stands in for it. It answers as its
// configuration says (content/platform/local_store.json, read at the first connection: by
// default every product is approved at once; per product it can fail with a reason, be
// cancelled, or stay pending until its payment goes through), connects one frame after it is
// asked, and keeps the purchases not confirmed yet in "local_store.json" of the data folder, so
// that a game stopped before confirming hears of them again when it next connects, with the
// latest purchase of each subscription bought (the subscription's record, until cancelled); a
// file that cannot be read, or holds a record of the wrong form, is logged and read as none. Tests
// script it further (a failed or silent connection, answers one purchase at a time, held
// purchases). StoreClient::Get() is the installed client; every engine reset installs a fresh local
// one.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/store_product.h"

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
// How the game took a reported purchase: done with it, or keep it until it is confirmed.
enum class PurchaseProcessingResult { Complete, Pending };

// What the service reports.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
  // A purchase completed (bought now, restored, or delivered late).
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
  virtual void OnInitialized() = 0;
  // The purchase waits for its payment (deferred); it completes later through ProcessPurchase.
  virtual void OnPurchaseDeferred(const StoreProduct& product) = 0;
};

class StoreClient {
 public:
  virtual ~StoreClient() = default;
  // Starts connecting with the catalogue; the listener then gets OnInitialized (followed by
  // the purchases not confirmed yet) or OnInitializeFailed.
  virtual void Initialize(StoreListener* listener,
                          std::vector<StoreProductDefinition> products) = 0;
  // The products the store knows, with their metadata (none before it is initialised).
  virtual const std::vector<StoreProduct>& products() const = 0;
  const StoreProduct* WithID(const std::string& id) const;
  // Buys a product; the answer goes to the listener.
  virtual void Purchase(const std::string& productId) = 0;
  // Restores the purchases of the player's account where the platform can (Apple platforms).
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
  // The game is done with the purchase of this record (its transaction).
  virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
  // The listener that reports go to; Detach forgets it when it is that one.
  virtual void Attach(StoreListener* listener) = 0;
  virtual void Detach(StoreListener* listener) = 0;
  // The latest purchase record (transaction and its date) of a subscription product still
  // running on the player's account; none when it was never bought or has been cancelled.
  virtual std::optional<StoreProduct> LatestSubscriptionPurchase(
      const std::string& productId) const = 0;

  // The installed client.
  static StoreClient& Get();
  static void Install(std::unique_ptr<StoreClient> client);
};

class LocalStoreClient : public StoreClient {
 public:
  static constexpr const char* kConfigurationAsset = "platform/local_store";
  static constexpr const char* kDataFile = "local_store.json";

  // How the store answers a purchase.
  struct PurchaseAnswer {
    enum class Kind { Complete, Fail, Defer, Hold } kind = Kind::Complete;
    StorePurchaseFailure reason = StorePurchaseFailure::Unknown;
  };
  // A product's configuration.
  struct ProductConfig {
    PurchaseAnswer answer;
    double price = 0.99;
    std::string currency = "EUR";
    std::string title, description;
  };

  // The configuration; Initialize reads the content's file over it once, unless
  // `readConfiguration` was cleared.
  bool readConfiguration = true;
  ProductConfig defaults;
  std::map<std::string, ProductConfig> productConfigs;
  // The script, read as the purchaser asks.
  std::optional<StoreInitFailure> initFailure;  // set: the connection fails
  bool initNeverAnswers = false;
  std::deque<PurchaseAnswer> answers;  // one per purchase, front first; none: the configuration
  // The game stops before its confirmations reach the store (they are dropped).
  bool ignoreConfirmations = false;

  // What was asked.
  std::vector<std::string> purchases;
  std::vector<std::string> confirmed;  // transaction ids
  std::vector<std::string> held;       // product ids of purchases kept by a Hold answer
  std::vector<std::string> deferred;   // product ids waiting for their payment

  // Answers the oldest held purchase.
  void CompleteHeld();
  void FailHeld(StorePurchaseFailure reason);
  // The oldest deferred purchase's payment went through: it is reported without a buyer.
  void CompleteDeferred();
  // Delivers a purchase that no buyer waits for (a new transaction); for a subscription, its
  // renewal.
  void Deliver(const std::string& productId);
  // The player cancels a subscription: its record is gone.
  void CancelSubscription(const std::string& productId);
  // Reads a configuration document over the configuration (`file` names it in errors; a bad
  // document is logged and leaves every product approved).
  void ApplyConfiguration(const std::string& text, const std::string& file);
  // The purchases reported and not confirmed yet (what the data folder keeps).
  const std::vector<StoreProduct>& unconfirmed() const { return unconfirmed_; }

  void Initialize(StoreListener* listener, std::vector<StoreProductDefinition> products) override;
  const std::vector<StoreProduct>& products() const override { return products_; }
  void Purchase(const std::string& productId) override;
  void RestoreTransactions(std::function<void(bool)> done) override;
  void ConfirmPendingPurchase(const StoreProduct& product) override;
  void Attach(StoreListener* listener) override { listener_ = listener; }
  void Detach(StoreListener* listener) override;
  std::optional<StoreProduct> LatestSubscriptionPurchase(
      const std::string& productId) const override;
  StoreListener* listener() const { return listener_; }

  // Connection's second half, one frame after Initialize.
  void AnswerConnection();

 private:
  const ProductConfig& ConfigOf(const std::string& id) const;
  void Answer(const std::string& productId, PurchaseAnswer answer);
  StoreProduct RecordOf(const std::string& id) const;
  // Reports a purchase, kept in the data folder until the listener is done with it.
  void Report(StoreProduct record);
  void LoadData();
  void SaveData() const;
  void ReadConfiguration();

  StoreListener* listener_ = nullptr;
  std::vector<StoreProduct> products_;
  std::vector<StoreProductDefinition> definitions_;
  std::vector<StoreProduct> unconfirmed_;
  std::vector<StoreProduct> deferredRecords_;
  std::vector<StoreProduct> subscriptions_;  // the latest purchase of each subscription
  int64_t nextTransaction_ = 1;
  bool dataLoaded_ = false;
  bool configurationRead_ = false;
};
