#pragma once
// Analytics backends for tests: one that records every report (as its event, named after its
// operation) and counts its flushes, one that always fails.

#include <stdexcept>
#include <string>
#include <vector>

#include "services/analytics/metric_event_backend.h"

namespace coverline::testing {

class RecordingMetrics : public MetricEventBackend {
 public:
  std::string Name() const override { return "recording"; }
  void Record(MetricEvent event) override { events.push_back(std::move(event)); }
  void Flush() override { ++flushes; }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }
  // The first-time-user landmarks, each "<name>:<step>".
  std::vector<std::string> Landmarks() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.name == "PostFTUELandmark")
        out.push_back(std::get<std::string>(*e.Find("name")) + ":" +
                      std::to_string(std::get<int>(*e.Find("step"))));
    return out;
  }

  std::vector<MetricEvent> events;
  int flushes = 0;
};

class FailingMetrics : public MetricEventBackend {
 public:
  std::string Name() const override { return "failing"; }
  void Record(MetricEvent event) override {
    throw std::runtime_error("no connection for " + event.name);
  }
  void Flush() override { throw 42; }  // not even an exception type
};

}  // namespace coverline::testing
