#pragma once
// The local recording backend of the analytics: every event the game reports is queued, and a
// flush appends the queue to a file in the persistent data folder, one JSON object a line
// ({"event": name, "params": {key: value, ...}}), in the order reported. The headless program
// registers it; with no platform analytics the file is where the reports can be read.

#include <string>
#include <vector>

#include "services/analytics/bulwark_game_metrics.h"

class LocalMetricsRecorder : public BulwarkGameMetrics {
 public:
  static constexpr const char* kFileName = "metrics.jsonl";

  std::string Name() const override { return "local"; }
  void SendEvent(const MetricEvent& event) override;
  // Appends the queued events to the file; throws when the file cannot be written (the queue is
  // kept for the next flush).
  void FlushEvents() override;

  const std::vector<MetricEvent>& Queued() const { return queued_; }
  // One event as its line, without the line break.
  static std::string ToJsonLine(const MetricEvent& event);
  // The file in the persistent data folder.
  static std::string FilePath();

 private:
  std::vector<MetricEvent> queued_;
};
