#include "meta/store/purchaser.h"

#include <algorithm>

#include "core/load_language.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"

namespace {

engine::Ref<Purchaser> g_instance;

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { g_instance = nullptr; });
  return true;
}();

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

bool IsApplePlatform(const std::string& platform) {
  return platform == "IPhonePlayer" || platform == "OSXPlayer" || platform == "OSXEditor";
}

}  // namespace

Purchaser* Purchaser::Instance() {
  if (Purchaser* p = g_instance.get()) return p;
  engine::GameObject* go = engine::GameObject::Create(kObjectName);
  Purchaser* p = go->AddComponent<Purchaser>();
  g_instance = p;
  engine::DontDestroyOnLoad(go);
  return p;
}

bool Purchaser::HasInstance() {
  return static_cast<bool>(g_instance);
}

void Purchaser::Awake() {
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
  if (!duplicate_ && !initialized_) InitializePurchasing();
}

void Purchaser::OnDestroy() {
  if (duplicate_) return;
  if (g_instance.get() == this) g_instance = nullptr;
  products.clear();
  StoreClient::Get().Detach(this);
}

void Purchaser::InitializePurchasing() {
  engine::Debug::Log("[Purchaser:InitializePurchasing]");
  error.reset();
  if (initialized_ || connecting) {
    engine::Debug::Log(
        "[Purchaser:InitializePurchasing]Ignoring the subsequent call to InitializePurchasing");
    return;
  }
  engine::Debug::Log("[Purchaser:configureStore]");
  std::vector<std::string> ids;
  for (const auto& p : products)
    if (p) ids.push_back(p->GetId());
  connecting = true;
  StoreClient::Get().Initialize(this, std::move(ids));
}

void Purchaser::Reconnect() {
  initialized_ = false;
  error.reset();
  connecting = false;
  InitializePurchasing();
}

void Purchaser::OnInitialized() {
  connecting = false;
  error.reset();
  engine::Debug::Log("OnInitialized: PASS");
  initialized_ = true;
}

void Purchaser::OnInitializeFailed(StoreInitFailure reason) {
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
  if (!callback) {
    engine::Debug::LogError("[Purchaser] BuyProductID '" + productId + "' without a callback");
    return;
  }
  requests.push_back({productId, std::move(callback)});
  StoreClient::Get().Purchase(productId);
}

void Purchaser::ProcessPurchase(const std::string& productId) {
  engine::Debug::Log("Product bought: " + productId);
  engine::Debug::Log("[Purchaser] ProcessPurchase");
  if (restoring) return;
  auto waiting = std::find_if(requests.begin(), requests.end(),
                              [&](const PurchaseRequest& r) { return r.productId == productId; });
  if (waiting == requests.end()) {
    engine::Debug::Log("[Purchaser] ProcessPurchase: no buyer waits for '" + productId + "'");
    return;
  }
  const auto callback = std::move(waiting->callback);
  requests.erase(waiting);
  callback("");
}

void Purchaser::OnPurchaseFailed(const std::string& productId, StorePurchaseFailure reason) {
  engine::Debug::Log(
      TextFormat::Format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                         productId, PurchaseFailureName(reason)));
  if (const char* key = PurchaseFailureKey(reason)) error = LoadLanguage::gettext(key);
  auto waiting = std::find_if(requests.begin(), requests.end(),
                              [&](const PurchaseRequest& r) { return r.productId == productId; });
  if (waiting == requests.end()) return;
  const auto callback = std::move(waiting->callback);
  requests.erase(waiting);
  // A failure kept without an error text of its own must not read as a success.
  callback(error && !error->empty() ? *error : LoadLanguage::gettext("ERROR_DURING_PURCHASE"));
}

void Purchaser::OnPurchaseDeferred(const std::string& productId) {
  engine::Debug::Log("[Purchaser] purchase of '" + productId + "' waits for its payment");
  OnPendingPurchase.Invoke();
}

void Purchaser::ConfirmPendingPurchase(const std::string& productId) {
  StoreClient::Get().ConfirmPendingPurchase(productId);
}

engine::Routine<> Purchaser::RestorePurchases() {
  if (!initialized_) {
    engine::Debug::Log("RestorePurchases FAIL. Not initialized.");
    co_return;
  }
  if (restoring) {
    engine::Debug::Log("Already restoring");
    co_return;
  }
  const std::string& platform = engine::Application::platform();
  if (!IsApplePlatform(platform)) {
    engine::Debug::Log("RestorePurchases FAIL. Not supported on this platform. Current = " +
                       platform);
    co_return;
  }
  engine::Debug::Log("RestorePurchases started ...");
  restoring = true;
  engine::Ref<Purchaser> self(this);
  StoreClient::Get().RestoreTransactions([self](bool) {
    if (Purchaser* p = self.get()) p->restoring = false;
  });
  while (restoring) co_await engine::NextFrame();
}

void Purchaser::describe(engine::TypeBuilder<Purchaser>&) {}
ENGINE_TYPE(Purchaser);
