// The store's answers as its configuration gives them (platform/local_store.json): read over the
// defaults, then the store connected with a catalogue, every product bought once and each
// purchase's record taken as the game takes it (its price in the analytics' smallest units).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "fuzz/fuzz_support.h"
#include "platform/analytics/analytics_event.h"
#include "platform/store/store_client.h"

namespace {

class Listener : public StoreListener {
 public:
  void OnInitializeFailed(StoreInitFailure) override {}
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
    const StoreProduct& p = args.purchasedProduct;
    AnalyticsProduct product;
    product.SetRealCurrency(p.isoCurrencyCode, p.localizedPrice);
    return PurchaseProcessingResult::Complete;
  }
  void OnPurchaseFailed(const StoreProduct&, StorePurchaseFailure) override {}
  void OnInitialized() override {}
  void OnPurchaseDeferred(const StoreProduct&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  std::filesystem::remove(std::filesystem::path(engine::Application::persistentDataPath()) /
                          LocalStoreClient::kDataFile);
  LocalStoreClient store;
  store.readConfiguration = false;
  store.ApplyConfiguration(std::string(coverline::fuzz::Text(data, size)), "local_store.json");
  std::vector<StoreProductDefinition> catalogue = {
      {"gold_pouch", "", StoreProductType::Consumable},
      {"pack_vip", "", StoreProductType::NonConsumable},
      {"premiumsubscription2", "", StoreProductType::Subscription}};
  for (const auto& [id, config] : store.productConfigs)
    if (catalogue.size() < 6) catalogue.push_back({id, "", StoreProductType::Consumable});
  Listener listener;
  store.Initialize(&listener, catalogue);
  store.AnswerConnection();  // what the next frame does for the installed store
  for (const StoreProductDefinition& d : catalogue) store.Purchase(d.id);
  store.CompleteDeferred();
  engine::Runtime::StepFrames(2, 1.f / 30);
  store.Detach(&listener);
  return 0;
}
