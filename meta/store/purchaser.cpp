/*
 * Connects the product catalogue to the platform store and turns the store's reports into grants,
 * saves and confirmations. InitializePurchasing hands the product list to StoreClient, and the
 * answer arrives in OnInitialized or OnInitializeFailed. BuyProductID queues a request; outside a
 * restore, the report of a purchase, a failure or a deferral takes the oldest request with the
 * same product id out of the queue. SaveAndConfirm has to come after the grant, because the save
 * must already contain what the confirmation closes. Two lists outlive a single report:
 * openProducts_ feeds the analytics loop, and unconfirmed_ holds granted purchases whose save
 * failed.
 */
#include "meta/store/purchaser.h"

#include <algorithm>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "meta/store/iap_manager.h"
#include "services/analytics/metricas.h"

namespace {

engine::Ref<Purchaser> g_instance;

// The lambda runs once during static initialisation, just to register the hook. After a reset
// g_instance is empty, so the next Instance call builds a new purchaser rather than finding the
// old one.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { g_instance = nullptr; });
  return true;
}();

// Used for the log line only; the text shown to the player is chosen separately in
// OnInitializeFailed.
const char* InitFailureName(StoreInitFailure reason) {
  switch (reason) {
    case StoreInitFailure::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case StoreInitFailure::NoProductsAvailable:
      return "NoProductsAvailable";
    case StoreInitFailure::AppNotKnown:
      return "AppNotKnown";
    default:
      return "Other";
  }
}

const char* PurchaseFailureName(StorePurchaseFailure reason) {
  switch (reason) {
    case StorePurchaseFailure::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case StorePurchaseFailure::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case StorePurchaseFailure::ProductUnavailable:
      return "ProductUnavailable";
    case StorePurchaseFailure::SignatureInvalid:
      return "SignatureInvalid";
    case StorePurchaseFailure::UserCancelled:
      return "UserCancelled";
    case StorePurchaseFailure::PaymentDeclined:
      return "PaymentDeclined";
    case StorePurchaseFailure::DuplicateTransaction:
      return "DuplicateTransaction";
    default:
      return "Unknown";
  }
}

// The text-table key of a purchase failure; none keeps the error already held.
const char* PurchaseFailureKey(StorePurchaseFailure reason) {
  // DuplicateTransaction has a log name above but no key here, so it takes the default and yields
  // null. Unknown, the other way round, has a key here and no log name of its own.
  switch (reason) {
    case StorePurchaseFailure::PurchasingUnavailable:
      return "PURCHASING_UNAVAILABLE_ERROR";
    case StorePurchaseFailure::ExistingPurchasePending:
      return "PENDING_PRODUCT_ERROR";
    case StorePurchaseFailure::ProductUnavailable:
      return "PRODUCT_UNAVAILABLE_ERROR";
    case StorePurchaseFailure::SignatureInvalid:
      return "INVALID_SIGNATURE_ERROR";
    case StorePurchaseFailure::UserCancelled:
      return "USER_CANCELLED_ERROR";
    case StorePurchaseFailure::PaymentDeclined:
      return "PAYMENT_DECLINED_ERROR";
    case StorePurchaseFailure::Unknown:
      return "ERROR_DURING_PURCHASE";
    default:
      return nullptr;
  }
}

// Exact, case-sensitive comparison with the engine's platform names. A name outside these three
// makes RestorePurchases refuse.
bool IsApplePlatform(const std::string& platform) {
  return platform == "IPhonePlayer" || platform == "OSXPlayer" || platform == "OSXEditor";
}

}  // namespace

Purchaser* Purchaser::Instance() {
  if (Purchaser* p = g_instance.get()) return p;
  engine::GameObject* go = engine::GameObject::Create(kObjectName);
  // If Awake has already run inside AddComponent, g_instance holds this same pointer and the
  // assignment below changes nothing; if not, it makes the object visible to Awake as the current
  // one.
  Purchaser* p = go->AddComponent<Purchaser>();
  g_instance = p;
  engine::DontDestroyOnLoad(go);
  return p;
}

bool Purchaser::HasInstance() {
  return static_cast<bool>(g_instance);
}

void Purchaser::Awake() {
  // A second purchaser marks itself before it is destroyed. The mark keeps Start from connecting
  // and OnDestroy from detaching the first one's listener. Only the component is destroyed here,
  // not its game object.
  if (g_instance && g_instance.get() != this) {
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  g_instance = this;
  engine::DontDestroyOnLoad(gameObject());
  StoreClient::Get().Attach(this);
}

void Purchaser::Start() {
  // Code that reached the purchaser through Instance may have connected it before Start runs. A
  // connection still under way is caught by the check inside InitializePurchasing.
  if (!duplicate_ && !initialized_) InitializePurchasing();
}

void Purchaser::OnDestroy() {
  if (duplicate_) return;
  // Cleared only when it still refers to this object, so a successor already registered is kept.
  if (g_instance.get() == this) g_instance = nullptr;
  products.clear();
  StoreClient::Get().Detach(this);
}

StoreProductType Purchaser::getOrbisProductType(const IPurchaseableProduct& product) {
  switch (product.GetPurchaseType()) {
    case PurchaseType::SUBSCRIPTION:
      return StoreProductType::Subscription;
    case PurchaseType::NONCONSUMABLE:
      return StoreProductType::NonConsumable;
    // A purchase type without a case of its own is sold as a consumable, the same as CONSUMABLE.
    case PurchaseType::CONSUMABLE:
    default:
      return StoreProductType::Consumable;
  }
}

void Purchaser::InitializePurchasing() {
  engine::Debug::Log("[Purchaser:InitializePurchasing]");
  // Cleared before the early return, so even an ignored call drops the last error.
  error.reset();
  if (initialized_ || connecting) {
    engine::Debug::Log(
        "[Purchaser:InitializePurchasing]Ignoring the subsequent call to InitializePurchasing");
    return;
  }
  engine::Debug::Log("[Purchaser:configureStore]");
  // Replacing the vector releases the previous catalogue's shared pointers. Raw pointers obtained
  // from FirstProduct must not be kept across a reconnection.
  products = IAPManager::ObtainPurchaseableProducts();
  std::vector<StoreProductDefinition> definitions;
  definitions.reserve(products.size());
  for (const auto& p : products)
    if (p) definitions.push_back({p->GetId(), p->GetStoreSpecificId(), getOrbisProductType(*p)});
  // Set before the call: if the store answers from inside Initialize, its report clears the flag,
  // and setting it afterwards would leave the purchaser connecting for good.
  connecting = true;
  StoreClient::Get().Initialize(this, std::move(definitions));
}

void Purchaser::Reconnect() {
  // Both flags must be down, or InitializePurchasing would return early. Waiting requests,
  // unconfirmed purchases and queued analytics records are left in place.
  initialized_ = false;
  error.reset();
  connecting = false;
  InitializePurchasing();
}

// Linear search in catalogue order that skips null entries; of two products with the same id the
// earlier one wins. The pointer stays owned by products.
IPurchaseableProduct* Purchaser::FirstProduct(const std::string& id) const {
  for (const auto& p : products)
    if (p && p->GetId() == id) return p.get();
  return nullptr;
}

void Purchaser::OnInitialized() {
  connecting = false;
  error.reset();
  engine::Debug::Log("OnInitialized: PASS");
  // Must precede the loop: LocalizeProduct goes through GetIAPById, which returns null while
  // initialized_ is false, and no product would get its texts.
  initialized_ = true;
  for (const StoreProduct& known : StoreClient::Get().products())
    if (IPurchaseableProduct* p = FirstProduct(known.id)) LocalizeProduct(*p);
  // OnInitialized runs again after each successful Reconnect. The analytics routine never ends, so
  // a second start would drain the queue at double speed.
  if (!analyticsStarted_) {
    analyticsStarted_ = true;
    StartRoutine(&Purchaser::PurchaseAnalyticsQueue);
  }
}

void Purchaser::OnInitializeFailed(StoreInitFailure reason) {
  // Lowered for every reason, so a later InitializePurchasing is free to try again.
  connecting = false;
  engine::Debug::Log(std::string("OnInitializeFailed InitializationFailureReason:") +
                     InitFailureName(reason));
  switch (reason) {
    case StoreInitFailure::PurchasingUnavailable:
      error = LoadLanguage::gettext("PURCHASING_NOT_AVAILABLE");
      break;
    case StoreInitFailure::NoProductsAvailable:
      error = LoadLanguage::gettext("NO_PRODUCTS");
      break;
    case StoreInitFailure::AppNotKnown:
      error = LoadLanguage::gettext("UNKNOWN_APP");
      break;
    default:
      break;
  }
}

void Purchaser::BuyProductID(const std::string& productId,
                             std::function<void(const std::string&)> callback) {
  // Refused before anything is queued, because the reports call the stored callback without
  // testing it, and calling an empty std::function throws.
  if (!callback) {
    engine::Debug::LogError("[Purchaser] BuyProductID '" + productId + "' without a callback");
    return;
  }
  ispurchasing = true;
  // Queued before the store is asked, so a report made from inside Purchase already finds its
  // buyer. Two requests for one product are answered in the order they were made.
  requests.push_back({productId, std::move(callback)});
  StoreClient::Get().Purchase(productId);
}

void Purchaser::BuyConsumable(const std::string& productId,
                              std::function<void(const std::string&)> cb) {
  BuyProductID(productId, std::move(cb));
}
void Purchaser::BuyNonConsumable(const std::string& productId,
                                 std::function<void(const std::string&)> cb) {
  BuyProductID(productId, std::move(cb));
}
void Purchaser::BuySubscription(const std::string& productId,
                                std::function<void(const std::string&)> cb) {
  BuyProductID(productId, std::move(cb));
}

bool Purchaser::ExistsProduct(const std::string& id) const {
  if (!initialized_) return false;
  const StoreProduct* p = StoreClient::Get().WithID(id);
  // A product the store knows but does not sell at the moment counts as missing here, while
  // GetIAPById still returns it.
  return p && p->availableToPurchase;
}

const StoreProduct* Purchaser::GetIAPById(const std::string& id) const {
  return initialized_ ? StoreClient::Get().WithID(id) : nullptr;
}

void Purchaser::LocalizeProduct(IPurchaseableProduct& product) const {
  const StoreProduct* known = GetIAPById(product.GetId());
  if (!known) return;
  PurchaseableProductMetadata m;
  // A currency code without a conversion leaves the symbol empty; the other texts are still passed
  // on.
  m.isoCurrencyCode = Centinelas::convertCurrencyToSymbol(known->isoCurrencyCode).value_or("");
  m.localizedDescription = known->localizedDescription;
  m.localizedPrice = known->localizedPrice;
  m.localizedTitle = known->localizedTitle;
  product.LocalizeProduct(m);
}

PurchaseProcessingResult Purchaser::ProcessPurchase(const PurchaseEventArgs& args) {
  const StoreProduct& bought = args.purchasedProduct;
  engine::Debug::Log("Product bought: " + bought.storeSpecificId);
  engine::Debug::Log("[Purchaser] ProcessPurchase");
  ispurchasing = false;
  // One key per transaction, not per product: transaction "A17" is stored under "IAP_TX_A17", so
  // buying the same consumable again gets a new key and a new grant.
  const std::string key = kTransactionKeyPrefix + bought.transactionID;
  if (SavedData::LoadBool(key, false)) {
    // Reported again, granted already: it only waits for its confirmation.
    engine::Debug::Log("[Purchaser] transaction " + bought.transactionID + " of '" + bought.id +
                       "' was granted before");
    SaveAndConfirm(bought);
    return PurchaseProcessingResult::Pending;
  }
  // The transaction goes into the saved store with the grant, before anything can save it.
  SavedData::SaveBool(key, true);
  // While a restore runs, a new transaction goes to the product's OnRestore. It answers no waiting
  // buyer and adds no analytics record.
  if (restoring) {
    if (IPurchaseableProduct* p = FirstProduct(bought.id)) p->OnRestore();
    SaveAndConfirm(bought);
    return PurchaseProcessingResult::Pending;
  }
  {
    auto waiting = std::find_if(requests.begin(), requests.end(),
                                [&](const PurchaseRequest& r) { return r.productId == bought.id; });
    if (waiting != requests.end()) {
      // The callback is moved out and its request erased before the call. The callback may buy the
      // same product again, and a report arriving then must not find the finished request first.
      const auto callback = std::move(waiting->callback);
      requests.erase(waiting);
      callback("");
    } else if (IPurchaseableProduct* p = FirstProduct(bought.id)) {
      // No buyer waits: the grant goes to the pending rewards, once, whatever the catalogue
      // lists twice.
      p->OnPending();
    } else {
      engine::Debug::LogWarning("[Purchaser] no product '" + bought.id +
                                "' in the catalogue: its purchase grants nothing");
    }
  }
  // At most one record per product id waits at a time. Once the analytics routine has taken it, a
  // further purchase of that product is queued again.
  if (std::none_of(openProducts_.begin(), openProducts_.end(),
                   [&](const StoreProduct& o) { return o.id == bought.id; }))
    openProducts_.push_back(bought);
  SaveAndConfirm(bought);
  return PurchaseProcessingResult::Pending;
}

void Purchaser::SaveAndConfirm(const StoreProduct& record) {
  // The order is save, check, confirm. Confirming first would let the store close a purchase whose
  // grant could still be lost with the unsaved game.
  Centinelas::savegame(false);
  if (!SavedData::lastSaveSucceeded()) {
    engine::Debug::LogError("[Purchaser] the purchase of '" + record.id +
                            "' is not confirmed: the game could not be saved (" +
                            SavedData::lastSaveError() + ")");
    // The same transaction can be reported and fail to save more than once, so it is listed by
    // transaction id only once.
    if (std::none_of(unconfirmed_.begin(), unconfirmed_.end(), [&](const StoreProduct& u) {
          return u.transactionID == record.transactionID;
        }))
      unconfirmed_.push_back(record);
    return;
  }
  // A success after an earlier failure takes the transaction off the waiting list, so
  // ConfirmPendingPurchase will not confirm it a second time.
  std::erase_if(unconfirmed_,
                [&](const StoreProduct& u) { return u.transactionID == record.transactionID; });
  StoreClient::Get().ConfirmPendingPurchase(record);
}

void Purchaser::OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) {
  ispurchasing = false;
  engine::Debug::Log(
      TextFormat::Format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                         product.id, PurchaseFailureName(reason)));
  // The error is stored even when no buyer waits, so GetLastError can still report it.
  if (const char* key = PurchaseFailureKey(reason)) error = LoadLanguage::gettext(key);
  auto waiting = std::find_if(requests.begin(), requests.end(),
                              [&](const PurchaseRequest& r) { return r.productId == product.id; });
  if (waiting == requests.end()) return;
  const auto callback = std::move(waiting->callback);
  requests.erase(waiting);
  // A failure kept without an error text of its own must not read as a success.
  callback(error && !error->empty() ? *error : LoadLanguage::gettext("ERROR_DURING_PURCHASE"));
}

// The buyer's callback is dropped without being called, as a deferral is neither a success nor a
// failure. OnPendingPurchase is what announces it.
void Purchaser::OnPurchaseDeferred(const StoreProduct& product) {
  ispurchasing = false;
  engine::Debug::Log("[Purchaser] purchase of '" + product.id + "' waits for its payment");
  // It completes later without its buyer; the grant then goes to the pending rewards.
  auto waiting = std::find_if(requests.begin(), requests.end(),
                              [&](const PurchaseRequest& r) { return r.productId == product.id; });
  if (waiting != requests.end()) requests.erase(waiting);
  OnPendingPurchase.Invoke();
}

void Purchaser::ConfirmPendingPurchase(const IPurchaseableProduct& product) {
  const std::string id = product.GetId();
  auto it = std::find_if(unconfirmed_.begin(), unconfirmed_.end(),
                         [&](const StoreProduct& u) { return u.id == id; });
  if (it == unconfirmed_.end()) return;
  // Copied because erase destroys the element that the iterator points to, and the store call
  // still needs it.
  const StoreProduct record = *it;
  unconfirmed_.erase(it);
  StoreClient::Get().ConfirmPendingPurchase(record);
}

void Purchaser::RestorePurchases(std::function<void(bool)> callback) {
  // The callback is called only for a restore that really starts; each refusal below just logs and
  // returns.
  if (!initialized_) {
    engine::Debug::Log("RestorePurchases FAIL. Not initialized.");
    return;
  }
  if (restoring) {
    engine::Debug::Log("Already restoring");
    return;
  }
  const std::string& platform = engine::Application::platform();
  if (!IsApplePlatform(platform)) {
    engine::Debug::Log("RestorePurchases FAIL. Not supported on this platform. Current = " +
                       platform);
    return;
  }
  engine::Debug::Log("RestorePurchases started ...");
  // Raised before the store is asked, since ProcessPurchase reads it to treat the incoming
  // transactions as restored ones.
  restoring = true;
  // The answer may come after the purchaser is gone. The reference is then empty and the flag is
  // skipped, but the caller's callback still runs.
  engine::Ref<Purchaser> self(this);
  StoreClient::Get().RestoreTransactions([self, callback = std::move(callback)](bool ok) {
    if (Purchaser* p = self.get()) p->restoring = false;
    if (callback) callback(ok);
  });
}

engine::Routine<> Purchaser::RestorePurchases() {
  // The typed empty function selects the callback overload; without an argument the routine would
  // call itself. If the restore was refused, the loop below ends at once, and if one was already
  // running, it waits for that one.
  RestorePurchases(std::function<void(bool)>());
  while (restoring) co_await engine::NextFrame();
}

engine::Routine<> Purchaser::PurchaseAnalyticsQueue() {
  for (;;) {
    co_await engine::WaitRealSeconds(1.0f);
    if (openProducts_.empty()) continue;
    // Copied before pop_front destroys the front element. One record leaves per pass, so three
    // queued purchases need about three seconds; a record whose product is no longer in the
    // catalogue is dropped.
    const StoreProduct record = openProducts_.front();
    openProducts_.pop_front();
    if (IPurchaseableProduct* p = FirstProduct(record.id))
      Metricas::AddPurchaseTransaction(record, *p);
  }
}

void Purchaser::describe(engine::TypeBuilder<Purchaser>&) {}
ENGINE_TYPE(Purchaser);
