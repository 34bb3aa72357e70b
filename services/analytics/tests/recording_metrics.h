#pragma once
// Analytics backends for tests: one that records every event, flush and upload switch, one that
// always fails.

#include <stdexcept>
#include <string>
#include <vector>

#include "services/analytics/bulwark_game_metrics.h"

namespace coverline::testing {

class RecordingMetrics : public BulwarkGameMetrics {
 public:
  std::string Name() const override { return "recording"; }
  void SendEvent(const MetricEvent& event) override { events.push_back(event); }
  void FlushEvents() override { ++flushes; }
  void SetBackgroundUploading(bool on) override { uploadSwitches.push_back(on); }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }

  std::vector<MetricEvent> events;
  int flushes = 0;
  std::vector<bool> uploadSwitches;  // each background upload switch, in order
};

class FailingMetrics : public BulwarkGameMetrics {
 public:
  std::string Name() const override { return "failing"; }
  void SendEvent(const MetricEvent& event) override {
    throw std::runtime_error("no connection for " + event.name);
  }
  void FlushEvents() override { throw 42; }  // not even an exception type
  void SetBackgroundUploading(bool) override { throw std::runtime_error("no client"); }
};

}  // namespace coverline::testing
