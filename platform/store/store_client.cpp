/*
 * Serves in-app purchases from memory, a JSON configuration and a JSON data file, and owns the one
 * client that callers reach. A purchase, a completed held purchase and a delivery all pass through
 * a single answering step, which fails, holds or defers the request, or numbers it and reports it
 * to the listener. A reported record sits in the unconfirmed list, and in the file, until its
 * transaction is confirmed. Saving rewrites the whole file from memory, so the file has to be
 * loaded before anything is changed or numbered. Configuration and data are each read once per
 * client, whether or not the read succeeds.
 */
#include "platform/store/store_client.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/file_write.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"

namespace {

// The client is made on first use, inside the function, so a caller that runs during start-up
// still finds one. The pointer is never left null: the reset hook and Install both put a client in
// it.
std::unique_ptr<StoreClient>& Installed() {
  static std::unique_ptr<StoreClient> client = std::make_unique<LocalStoreClient>();
  return client;
}

// The constant exists for its initializer, which registers the hook as the program starts; its
// value carries nothing.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Installed() = std::make_unique<LocalStoreClient>(); });
  return true;
}();

// The connection answers one frame after it is asked, to the client installed then.
engine::Routine<> AnswerConnectionLater(LocalStoreClient* client) {
  co_await engine::NextFrame();
  // A replaced client has been destroyed, so its address is compared before anything is called
  // through it.
  if (&StoreClient::Get() != client) co_return;  // replaced meanwhile
  client->AnswerConnection();
}

struct Named {
  const char* name;
  StorePurchaseFailure reason;
};
constexpr Named kReasons[] = {
    {"PurchasingUnavailable", StorePurchaseFailure::PurchasingUnavailable},
    {"ExistingPurchasePending", StorePurchaseFailure::ExistingPurchasePending},
    {"ProductUnavailable", StorePurchaseFailure::ProductUnavailable},
    {"SignatureInvalid", StorePurchaseFailure::SignatureInvalid},
    {"UserCancelled", StorePurchaseFailure::UserCancelled},
    {"PaymentDeclined", StorePurchaseFailure::PaymentDeclined},
    {"DuplicateTransaction", StorePurchaseFailure::DuplicateTransaction},
    {"Unknown", StorePurchaseFailure::Unknown},
};

using Kind = LocalStoreClient::PurchaseAnswer::Kind;

// One product's configuration read over `c`; throws std::runtime_error on a bad value.
void ReadProduct(const nlohmann::json& j, LocalStoreClient::ProductConfig& c) {
  // Keys that are absent leave `c` as it came in, which is how a product inherits from the
  // defaults: with a default price of 1.99, a product that gives just a title still costs 1.99. A
  // throw can leave `c` half written, and ApplyConfiguration then discards it.
  if (!j.is_object()) throw std::runtime_error("a product's configuration must be an object");
  if (j.contains("answer")) {
    const std::string answer = j.at("answer").get<std::string>();
    if (answer == "approve") {
      c.answer = {Kind::Complete, StorePurchaseFailure::Unknown};
    } else if (answer == "cancel") {
      c.answer = {Kind::Fail, StorePurchaseFailure::UserCancelled};
    } else if (answer == "pending") {
      c.answer = {Kind::Defer, StorePurchaseFailure::Unknown};
    } else if (answer == "fail") {
      // Unknown stands when no reason is given. The "reason" key is looked at for "fail" alone,
      // and a name outside the table is an error rather than Unknown.
      c.answer = {Kind::Fail, StorePurchaseFailure::Unknown};
      if (j.contains("reason")) {
        const std::string reason = j.at("reason").get<std::string>();
        bool known = false;
        for (const Named& n : kReasons)
          if (reason == n.name) {
            c.answer.reason = n.reason;
            known = true;
          }
        if (!known) throw std::runtime_error("unknown failure reason \"" + reason + "\"");
      }
    } else {
      throw std::runtime_error("unknown answer \"" + answer +
                               "\" (approve, fail, cancel or pending)");
    }
  }
  // A value of the wrong JSON type makes get() throw, and ApplyConfiguration catches that like the
  // errors thrown above.
  if (j.contains("price")) c.price = j.at("price").get<double>();
  if (j.contains("currency")) c.currency = j.at("currency").get<std::string>();
  if (j.contains("title")) c.title = j.at("title").get<std::string>();
  if (j.contains("description")) c.description = j.at("description").get<std::string>();
}

// Type, texts, price and signature are not stored. LoadData sets the signature again for every
// record and the type for subscriptions, so a field added here needs its counterpart there.
nlohmann::json ToJson(const StoreProduct& p) {
  return {{"id", p.id},
          {"storeSpecificId", p.storeSpecificId},
          {"transactionID", p.transactionID},
          {"transactionDate", p.transactionDate.ToFileTimeUtc()},
          {"receipt", p.receipt}};
}

std::filesystem::path DataFile() {
  return std::filesystem::path(engine::Application::persistentDataPath()) /
         LocalStoreClient::kDataFile;
}

}  // namespace

// The result points into products(). For the local store it is good until AnswerConnection
// rebuilds that list, so don't keep it across a connection.
const StoreProduct* StoreClient::WithID(const std::string& id) const {
  for (const StoreProduct& p : products())
    if (p.id == id) return &p;
  return nullptr;
}

// The reference lasts until the next Install or engine reset, both of which destroy the client
// behind it.
StoreClient& StoreClient::Get() {
  return *Installed();
}

void StoreClient::Install(std::unique_ptr<StoreClient> client) {
  // Installing null brings back a fresh local client, so Get() can dereference without a check.
  Installed() = client ? std::move(client) : std::make_unique<LocalStoreClient>();
}

// --- the local store ---------------------------------------------------------------------------

void LocalStoreClient::ReadConfiguration() {
  // Set before the attempt, so a missing or bad file is not tried again at a later Initialize.
  configurationRead_ = true;
  if (!readConfiguration) return;
  auto asset = engine::Resources::Load<engine::TextAsset>(kConfigurationAsset);
  if (!asset) return;  // no file: every product approved
  ApplyConfiguration(asset->text(), std::string(kConfigurationAsset) + ".json");
}

void LocalStoreClient::ApplyConfiguration(const std::string& text, const std::string& file) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("must hold a JSON object");
    if (j.contains("initialization")) {
      const std::string init = j.at("initialization").get<std::string>();
      // "ok" changes nothing: a failure already set on the client stays set.
      if (init == "PurchasingUnavailable")
        initFailure = StoreInitFailure::PurchasingUnavailable;
      else if (init == "NoProductsAvailable")
        initFailure = StoreInitFailure::NoProductsAvailable;
      else if (init == "AppNotKnown")
        initFailure = StoreInitFailure::AppNotKnown;
      else if (init != "ok")
        throw std::runtime_error("unknown initialization \"" + init + "\"");
    }
    // The defaults must be read before the products, because each product starts as a copy of
    // them. An id configured by an earlier document is replaced whole, not merged with its old
    // entry.
    if (j.contains("default")) ReadProduct(j.at("default"), defaults);
    if (j.contains("products")) {
      for (const auto& [id, config] : j.at("products").items()) {
        ProductConfig c = defaults;
        ReadProduct(config, c);
        productConfigs[id] = c;
      }
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError("LocalStoreClient: " + file + ": " + e.what() +
                            "; every product is approved");
    // The error may come after the defaults were changed or some products were entered, so both go
    // back to their initial state instead of staying half applied.
    defaults = ProductConfig();
    productConfigs.clear();
  }
}

const LocalStoreClient::ProductConfig& LocalStoreClient::ConfigOf(const std::string& id) const {
  auto it = productConfigs.find(id);
  return it == productConfigs.end() ? defaults : it->second;
}

// An id outside the catalogue still gets a record, so it can be bought, failed or deferred like
// any other. Its type stays Consumable, so Report will not keep it as a subscription.
StoreProduct LocalStoreClient::RecordOf(const std::string& id) const {
  if (const StoreProduct* known = WithID(id)) return *known;
  StoreProduct p;
  p.id = p.storeSpecificId = id;
  p.availableToPurchase = false;
  return p;
}

void LocalStoreClient::LoadData() {
  dataLoaded_ = true;
  std::ifstream in(DataFile());
  if (!in) return;
  // With exceptions turned off, bad syntax gives a discarded value, which is tested below along
  // with a document that is not an object.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("LocalStoreClient: " + DataFile().string() + " cannot be read");
    return;
  }
  // Read whole or not at all: a record of the wrong form (a text for a number, a list of
  // numbers, a date out of range) leaves the store as a file that cannot be read does.
  int64_t next = 1;
  // Everything is read into locals first and moved into the members after the last check, so an
  // error in the third list also drops the first two.
  std::vector<StoreProduct> unconfirmed, subscriptions, deferredRecords;
  // A whole number of the record; a fraction or a number beyond 64 bits is of the wrong form.
  const auto whole = [](const nlohmann::json& e, const char* key, int64_t fallback) {
    const auto it = e.find(key);
    if (it == e.end()) return fallback;
    // get<int64_t>() would quietly truncate 1.5 and wrap a large unsigned number, hence the checks
    // first. Non-negative integers are parsed as unsigned: 7 passes, while 9223372036854775808 is
    // one above the int64_t maximum and is refused.
    if (it->is_number_integer() &&
        !(it->is_number_unsigned() &&
          it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())))
      return it->get<int64_t>();
    throw std::runtime_error(std::string("\"") + key + "\" is " + it->dump());
  };
  try {
    next = whole(j, "nextTransaction", 1);
    const auto read = [&whole](const nlohmann::json& e) {
      StoreProduct p;
      p.id = e.value("id", "");
      p.storeSpecificId = e.value("storeSpecificId", p.id);
      p.transactionID = e.value("transactionID", "");
      p.transactionDate = engine::DateTime::FromFileTimeUtc(whole(e, "transactionDate", 0));
      p.receipt = e.value("receipt", "");
      p.receiptSignature = "local";
      return p;
    };
    const auto list = [&j, &read](const char* key, std::vector<StoreProduct>& out) {
      // A missing list counts as empty; a list of another type is an error.
      if (!j.contains(key)) return;
      const nlohmann::json& records = j.at(key);
      if (!records.is_array())
        throw std::runtime_error(std::string("\"") + key + "\" is not a list");
      for (const auto& e : records) {
        if (!e.is_object())
          throw std::runtime_error(std::string("a record of \"") + key + "\" is not an object");
        out.push_back(read(e));
      }
    };
    list("unconfirmed", unconfirmed);
    list("subscriptions", subscriptions);
    list("deferred", deferredRecords);
  } catch (const std::exception& e) {
    engine::Debug::LogError("LocalStoreClient: " + DataFile().string() +
                            " cannot be read: " + e.what());
    return;
  }
  nextTransaction_ = next;
  unconfirmed_ = std::move(unconfirmed);
  subscriptions_ = std::move(subscriptions);
  // The file holds no type, so it is restored from the list the record came from.
  for (StoreProduct& p : subscriptions_) p.type = StoreProductType::Subscription;
  deferredRecords_ = std::move(deferredRecords);
  // `deferred` mirrors deferredRecords_ entry for entry; CompleteDeferred relies on this when it
  // removes the front of both.
  for (const StoreProduct& p : deferredRecords_) deferred.push_back(p.id);
}

void LocalStoreClient::SaveData() const {
  nlohmann::json j = {{"nextTransaction", nextTransaction_},
                      {"unconfirmed", nlohmann::json::array()},
                      {"deferred", nlohmann::json::array()},
                      {"subscriptions", nlohmann::json::array()}};
  for (const StoreProduct& p : unconfirmed_) j["unconfirmed"].push_back(ToJson(p));
  for (const StoreProduct& p : deferredRecords_) j["deferred"].push_back(ToJson(p));
  for (const StoreProduct& p : subscriptions_) j["subscriptions"].push_back(ToJson(p));
  const std::filesystem::path file = DataFile();
  std::error_code ec;
  // The error code keeps this call from throwing. If the folder could not be made, the write below
  // is what reports the problem.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (const std::string problem = engine::WriteFileAtomically(file.string(), j.dump());
      !problem.empty())
    engine::Debug::LogError("LocalStoreClient: " + file.string() +
                            " cannot be written: " + problem);
}

void LocalStoreClient::Initialize(StoreListener* listener,
                                  std::vector<StoreProductDefinition> definitions) {
  listener_ = listener;
  definitions_ = std::move(definitions);
  // The content's file is applied here over whatever was set on the client before, so a script
  // that must win over it is set afterwards or clears readConfiguration.
  if (!configurationRead_) ReadConfiguration();
  if (!dataLoaded_) LoadData();
  if (initNeverAnswers) return;
  engine::Runtime::StartGlobalRoutine(AnswerConnectionLater(this));
}

void LocalStoreClient::AnswerConnection() {
  // The listener may have detached during the frame in between.
  if (!listener_) return;
  if (initFailure) {
    listener_->OnInitializeFailed(*initFailure);
    return;
  }
  products_.clear();
  for (const StoreProductDefinition& d : definitions_) {
    // WithID searches the list being built, which is why it is cleared first. With definitions a,
    // b, a, the second a is skipped and the first one's type and store id stand.
    if (WithID(d.id)) continue;  // the store lists each product once
    const ProductConfig& c = ConfigOf(d.id);
    StoreProduct p;
    p.id = d.id;
    p.storeSpecificId = d.storeSpecificId.empty() ? d.id : d.storeSpecificId;
    p.type = d.type;
    p.localizedTitle = c.title.empty() ? d.id : c.title;
    p.localizedDescription = c.description;
    p.isoCurrencyCode = c.currency;
    p.localizedPrice = c.price;
    products_.push_back(std::move(p));
  }
  // The callbacks may detach or replace the listener. The pointer kept here lets the loop notice
  // and stop, leaving the remaining purchases unconfirmed for the next connection.
  StoreListener* listener = listener_;
  listener->OnInitialized();
  // The purchases the game has not confirmed are reported again, oldest first.
  const std::vector<StoreProduct> again = unconfirmed_;
  // The loop runs over a copy because confirming a purchase erases it from unconfirmed_.
  for (const StoreProduct& p : again) {
    if (listener_ != listener) return;
    PurchaseEventArgs args{p};
    if (listener->ProcessPurchase(args) == PurchaseProcessingResult::Complete)
      ConfirmPendingPurchase(p);
  }
}

void LocalStoreClient::Report(StoreProduct record) {
  if (!listener_) return;
  // Kept first, so that a game stopped before it is done hears of the purchase again.
  unconfirmed_.push_back(record);
  if (record.type == StoreProductType::Subscription) {
    // The older record of the same product goes first, so a renewal replaces it and
    // LatestSubscriptionPurchase finds one record per id.
    std::erase_if(subscriptions_, [&](const StoreProduct& p) { return p.id == record.id; });
    subscriptions_.push_back(record);
  }
  SaveData();
  PurchaseEventArgs args{std::move(record)};
  // If the listener has already confirmed the transaction inside ProcessPurchase, the second
  // confirmation finds no record and does nothing.
  if (listener_->ProcessPurchase(args) == PurchaseProcessingResult::Complete)
    ConfirmPendingPurchase(args.purchasedProduct);
}

void LocalStoreClient::Purchase(const std::string& productId) {
  purchases.push_back(productId);
  PurchaseAnswer answer = ConfigOf(productId).answer;
  // A scripted answer takes precedence over the configuration and is used up by this purchase,
  // even when a failed connection then overrides it in Answer.
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  Answer(productId, answer);
}

void LocalStoreClient::Answer(const std::string& productId, PurchaseAnswer answer) {
  // A purchase can come before Initialize. Without the load, numbering would start again at 1 and
  // the next save would overwrite the records already in the file.
  if (!dataLoaded_) LoadData();
  StoreProduct record = RecordOf(productId);
  // A store that could not connect sells nothing.
  if (initFailure)
    answer = {PurchaseAnswer::Kind::Fail, StorePurchaseFailure::PurchasingUnavailable};
  switch (answer.kind) {
    case PurchaseAnswer::Kind::Hold:
      // A held purchase has no transaction yet and is not written to the file; it takes its number
      // when CompleteHeld answers it.
      held.push_back(productId);
      return;
    case PurchaseAnswer::Kind::Fail:
      if (listener_) listener_->OnPurchaseFailed(record, answer.reason);
      return;
    case PurchaseAnswer::Kind::Defer:
    case PurchaseAnswer::Kind::Complete:
      break;
  }
  // With nextTransaction_ at 7 this gives "local-7" and leaves 8 for the next one. The counter is
  // saved with the records, so ids go on across restarts.
  record.transactionID = "local-" + std::to_string(nextTransaction_++);
  record.transactionDate = engine::DeviceClock::UtcNow();
  record.receipt = "{\"Store\":\"Local\",\"TransactionID\":\"" + record.transactionID +
                   "\",\"Payload\":\"" + productId + "\"}";
  record.receiptSignature = "local";
  if (answer.kind == PurchaseAnswer::Kind::Defer) {
    deferred.push_back(productId);
    // The record is stored with its transaction already assigned, so CompleteDeferred later
    // reports the same id, date and receipt.
    deferredRecords_.push_back(record);
    SaveData();
    if (listener_) listener_->OnPurchaseDeferred(record);
    return;
  }
  Report(std::move(record));
}

void LocalStoreClient::CompleteHeld() {
  if (held.empty()) return;
  const std::string id = held.front();
  // Taken off the list before answering, since the answer calls the listener, which may come back
  // into this client.
  held.erase(held.begin());
  Answer(id, {PurchaseAnswer::Kind::Complete, StorePurchaseFailure::Unknown});
}

void LocalStoreClient::FailHeld(StorePurchaseFailure reason) {
  if (held.empty()) return;
  const std::string id = held.front();
  held.erase(held.begin());
  // No transaction is numbered and nothing is saved, because a held purchase never reached the
  // file.
  if (listener_) listener_->OnPurchaseFailed(RecordOf(id), reason);
}

void LocalStoreClient::CompleteDeferred() {
  if (deferredRecords_.empty()) return;
  StoreProduct record = deferredRecords_.front();
  // Removed before Report, whose save then writes the record as unconfirmed and no longer as
  // deferred in the same file.
  deferredRecords_.erase(deferredRecords_.begin());
  deferred.erase(deferred.begin());
  Report(std::move(record));
}

void LocalStoreClient::Deliver(const std::string& productId) {
  // Goes around Purchase, so the delivery is not listed in `purchases` and takes no scripted
  // answer.
  Answer(productId, {PurchaseAnswer::Kind::Complete, StorePurchaseFailure::Unknown});
}

void LocalStoreClient::CancelSubscription(const std::string& productId) {
  // The save below writes all lists, so the stored ones must be in memory first. A subscription
  // purchase still unconfirmed is not touched and will be reported again.
  if (!dataLoaded_) LoadData();
  std::erase_if(subscriptions_, [&](const StoreProduct& p) { return p.id == productId; });
  SaveData();
}

std::optional<StoreProduct> LocalStoreClient::LatestSubscriptionPurchase(
    const std::string& productId) const {
  // The question may come before Initialize, so a const call also loads the file on demand; the
  // cast is there for that alone.
  if (!dataLoaded_) const_cast<LocalStoreClient*>(this)->LoadData();
  for (const StoreProduct& p : subscriptions_)
    if (p.id == productId) return p;
  return std::nullopt;
}

// Nothing to restore on the local store.
void LocalStoreClient::RestoreTransactions(std::function<void(bool)> done) {
  if (done) done(true);
}

void LocalStoreClient::ConfirmPendingPurchase(const StoreProduct& product) {
  // The record stays in the list and the file, so the next connection reports it again.
  if (ignoreConfirmations) return;
  // Matched by transaction, not by product: two unconfirmed purchases of one consumable are
  // confirmed separately.
  const auto it =
      std::find_if(unconfirmed_.begin(), unconfirmed_.end(),
                   [&](const StoreProduct& p) { return p.transactionID == product.transactionID; });
  if (it == unconfirmed_.end()) return;
  confirmed.push_back(product.transactionID);
  unconfirmed_.erase(it);
  SaveData();
}

void LocalStoreClient::Detach(StoreListener* listener) {
  // A listener that has already been replaced can detach late without cutting off its successor.
  if (listener_ == listener) listener_ = nullptr;
}
