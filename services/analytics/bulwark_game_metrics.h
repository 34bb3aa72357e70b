#pragma once
// An analytics backend: it receives every event the game reports through `Metricas`, and may
// queue events until it is told to send them.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using MetricValue = std::variant<int, float, bool, std::string>;

// One analytics event: its name and its named values, in the order they were added.
struct MetricEvent {
  std::string name;
  std::vector<std::pair<std::string, MetricValue>> parameters;

  MetricEvent& Add(std::string key, MetricValue value) {
    parameters.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // The value named `key`, or null.
  const MetricValue* Find(std::string_view key) const {
    for (const auto& [k, v] : parameters)
      if (k == key) return &v;
    return nullptr;
  }
};

class BulwarkGameMetrics {
 public:
  virtual ~BulwarkGameMetrics() = default;
  // Named in log lines.
  virtual std::string Name() const = 0;
  // May throw; the facade logs the failure and goes on with the next backend.
  virtual void SendEvent(const MetricEvent& event) = 0;
  // Sends the queued events now.
  virtual void FlushEvents() = 0;
  // Sends queued events on its own from time to time while on; a backend that only sends
  // when flushed ignores it.
  virtual void SetBackgroundUploading(bool /*on*/) {}
};
