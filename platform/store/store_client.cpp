#include "platform/store/store_client.h"

#include <utility>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"

namespace {

std::unique_ptr<StoreClient>& Installed() {
  static std::unique_ptr<StoreClient> client = std::make_unique<LocalStoreClient>();
  return client;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Installed() = std::make_unique<LocalStoreClient>(); });
  return true;
}();

// The connection answers one frame after it is asked, to the client installed then.
engine::Routine<> AnswerConnection(LocalStoreClient* client) {
  co_await engine::NextFrame();
  if (&StoreClient::Get() != client) co_return;  // replaced meanwhile
  StoreListener* listener = client->listener();
  if (!listener) co_return;
  if (client->initFailure)
    listener->OnInitializeFailed(*client->initFailure);
  else
    listener->OnInitialized();
}

}  // namespace

StoreClient& StoreClient::Get() {
  return *Installed();
}

void StoreClient::Install(std::unique_ptr<StoreClient> client) {
  Installed() = client ? std::move(client) : std::make_unique<LocalStoreClient>();
}

void LocalStoreClient::Initialize(StoreListener* listener, std::vector<std::string>) {
  listener_ = listener;
  if (initNeverAnswers) return;
  engine::Runtime::StartGlobalRoutine(AnswerConnection(this));
}

void LocalStoreClient::Purchase(const std::string& productId) {
  purchases.push_back(productId);
  PurchaseAnswer answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  switch (answer.kind) {
    case PurchaseAnswer::Kind::Hold:
      held.push_back(productId);
      return;
    case PurchaseAnswer::Kind::Defer:
      if (listener_) listener_->OnPurchaseDeferred(productId);
      return;
    case PurchaseAnswer::Kind::Fail:
      if (listener_) listener_->OnPurchaseFailed(productId, answer.reason);
      return;
    case PurchaseAnswer::Kind::Complete:
      if (listener_) listener_->ProcessPurchase(productId);
      return;
  }
}

void LocalStoreClient::CompleteHeld() {
  if (held.empty()) return;
  const std::string id = held.front();
  held.erase(held.begin());
  if (listener_) listener_->ProcessPurchase(id);
}

void LocalStoreClient::FailHeld(StorePurchaseFailure reason) {
  if (held.empty()) return;
  const std::string id = held.front();
  held.erase(held.begin());
  if (listener_) listener_->OnPurchaseFailed(id, reason);
}

void LocalStoreClient::Deliver(const std::string& productId) {
  if (listener_) listener_->ProcessPurchase(productId);
}

// Nothing to restore on the local store.
void LocalStoreClient::RestoreTransactions(std::function<void(bool)> done) {
  if (done) done(true);
}

void LocalStoreClient::ConfirmPendingPurchase(const std::string& productId) {
  confirmed.push_back(productId);
}

void LocalStoreClient::Detach(StoreListener* listener) {
  if (listener_ == listener) listener_ = nullptr;
}
