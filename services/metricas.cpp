#include "services/metricas.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"

namespace {
std::vector<std::shared_ptr<BulwarkGameMetrics>>& Backends() {
  static std::vector<std::shared_ptr<BulwarkGameMetrics>> backends;
  return backends;
}
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Metricas::Reset(); });
  return true;
}();

// Runs `call` on every backend; a failure is logged with the backend and the action.
template <class Call>
void ForEachBackend(const std::string& action, Call call) {
  // A copy: a backend may register or unregister others while it runs.
  const std::vector<std::shared_ptr<BulwarkGameMetrics>> backends = Backends();
  for (const auto& backend : backends) {
    try {
      call(*backend);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Metricas: backend " + backend->Name() + " failed on " + action +
                              ": " + e.what());
    } catch (...) {
      engine::Debug::LogError("Metricas: backend " + backend->Name() + " failed on " + action);
    }
  }
}
}  // namespace

void Metricas::RegisterBackend(std::shared_ptr<BulwarkGameMetrics> backend) {
  if (!backend) return;
  auto& backends = Backends();
  if (std::find(backends.begin(), backends.end(), backend) == backends.end())
    backends.push_back(std::move(backend));
}

void Metricas::UnregisterBackend(const BulwarkGameMetrics* backend) {
  auto& backends = Backends();
  std::erase_if(backends, [backend](const auto& b) { return b.get() == backend; });
}

size_t Metricas::BackendCount() {
  return Backends().size();
}

void Metricas::SendEvent(const MetricEvent& event) {
  ForEachBackend("'" + event.name + "'", [&event](BulwarkGameMetrics& b) { b.SendEvent(event); });
}

void Metricas::AddTutorialEvent(const std::string& tutorialName, int step) {
  MetricEvent event{tutorialName, {}};
  event.Add("step", step);
  SendEvent(event);
}

void Metricas::FlushEvents() {
  ForEachBackend("flush", [](BulwarkGameMetrics& b) { b.FlushEvents(); });
}

void Metricas::Reset() {
  Backends().clear();
}
