// The local store's purchases file (local_store.json in the data folder): read at the store's
// first connection, whatever it holds, then asked for a subscription's record.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/platform/application.h"
#include "fuzz/fuzz_support.h"
#include "platform/store/store_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  coverline::fuzz::WriteFile(std::filesystem::path(engine::Application::persistentDataPath()) /
                                 LocalStoreClient::kDataFile,
                             coverline::fuzz::Text(data, size));
  LocalStoreClient store;
  store.readConfiguration = false;
  store.initNeverAnswers = true;
  store.Initialize(nullptr, {});
  (void)store.LatestSubscriptionPurchase("vip");
  return 0;
}
