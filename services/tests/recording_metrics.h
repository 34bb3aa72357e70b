#pragma once
// Analytics backends for tests: one that records every event and flush, one that always fails.

#include <stdexcept>
#include <string>
#include <vector>

#include "services/bulwark_game_metrics.h"

namespace coverline::testing {

class RecordingMetrics : public BulwarkGameMetrics {
 public:
  std::string Name() const override { return "recording"; }
  void SendEvent(const MetricEvent& event) override { events.push_back(event); }
  void FlushEvents() override { ++flushes; }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }

  std::vector<MetricEvent> events;
  int flushes = 0;
};

class FailingMetrics : public BulwarkGameMetrics {
 public:
  std::string Name() const override { return "failing"; }
  void SendEvent(const MetricEvent& event) override {
    throw std::runtime_error("no connection for " + event.name);
  }
  void FlushEvents() override { throw 42; }  // not even an exception type
};

}  // namespace coverline::testing
