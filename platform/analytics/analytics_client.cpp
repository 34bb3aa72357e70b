/*
 * Owns the single analytics client and drives it from an engine module. The pointer stays null
 * until Install, and an engine reset empties it again.
 */
#include "platform/analytics/analytics_client.h"

#include "engine/core/runtime.h"

namespace {

std::unique_ptr<AnalyticsClient>& Instance() {
  static std::unique_ptr<AnalyticsClient> instance;
  return instance;
}

// Pumps the installed client in step 1 of every frame.
class AnalyticsModule : public engine::RuntimeModule {
 public:
  void PumpAsync(float unscaledDt) override {
    // Looked up again every frame, so a client may be installed, replaced or dropped between
    // frames.
    if (AnalyticsClient* c = AnalyticsClient::Get()) c->Pump(unscaledDt);
  }
};

const bool kModule = engine::Runtime::RegisterModule(
    typeid(AnalyticsModule), 150, [] { return std::make_unique<AnalyticsModule>(); });

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { AnalyticsClient::Reset(); });
  return true;
}();

}  // namespace

AnalyticsClient* AnalyticsClient::Get() {
  return Instance().get();
}

void AnalyticsClient::Install(std::unique_ptr<AnalyticsClient> client) {
  Instance() = std::move(client);
}

void AnalyticsClient::Reset() {
  Instance().reset();
}
