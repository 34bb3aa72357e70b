/*
 * Keeps reported events in memory until a flush writes them out as JSON text. Record only queues;
 * Flush turns each queued event into a line with ToJsonLine and appends it to the file that
 * FilePath names.
 */
#include "services/analytics/local_metrics_recorder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/application.h"

void LocalMetricsRecorder::Record(MetricEvent event) {
  queued_.push_back(std::move(event));
}

std::string LocalMetricsRecorder::ToJsonLine(const MetricEvent& event) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : event.parameters)
    std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["params"] = std::move(params);
  return line.dump();
}

std::string LocalMetricsRecorder::FilePath() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
}

void LocalMetricsRecorder::Flush() {
  if (queued_.empty()) return;
  std::ofstream out(FilePath(), std::ios::app);
  if (!out) throw std::runtime_error("cannot write " + FilePath());
  for (const MetricEvent& event : queued_) out << ToJsonLine(event) << '\n';
  // Buffered output may fail only when it is pushed out, so the stream is checked once more before
  // the queue is cleared.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + FilePath());
  queued_.clear();
}
