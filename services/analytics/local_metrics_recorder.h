#pragma once
// The local recording backend of the analytics: every report is queued as its event (named after
// its operation, MetricEventBackend), and a flush appends the queue to a file in the persistent
// data folder, one JSON object a line ({"event": name, "params": {key: value, ...}}), in the
// order reported. The headless program registers it; with no analytics service the file is where
// the reports can be read.

#include <string>
#include <vector>

#include "services/analytics/metric_event_backend.h"

class LocalMetricsRecorder : public MetricEventBackend {
 public:
  static constexpr const char* kFileName = "metrics.jsonl";

  std::string Name() const override { return "local"; }
  void Record(MetricEvent event) override;
  // Appends the queued events to the file; throws when the file cannot be written (the queue is
  // kept for the next flush).
  void Flush() override;

  const std::vector<MetricEvent>& Queued() const { return queued_; }
  // One event as its line, without the line break.
  static std::string ToJsonLine(const MetricEvent& event);
  // The file in the persistent data folder.
  static std::string FilePath();

 private:
  std::vector<MetricEvent> queued_;
};
