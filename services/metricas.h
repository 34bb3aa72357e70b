#pragma once
// The game's analytics facade: every event goes to each registered backend in registration
// order. A backend that fails (throws) is logged and skipped; the others still get the event and
// the caller never sees the failure.

#include <memory>
#include <string>

#include "services/bulwark_game_metrics.h"

class Metricas {
 public:
  // A backend is registered once; registering it again changes nothing.
  static void RegisterBackend(std::shared_ptr<BulwarkGameMetrics> backend);
  static void UnregisterBackend(const BulwarkGameMetrics* backend);
  static size_t BackendCount();

  // Hands `event` to every backend.
  static void SendEvent(const MetricEvent& event);
  // The tutorial event `tutorialName` with its "step".
  static void AddTutorialEvent(const std::string& tutorialName, int step);
  // Every backend sends its queued events now.
  static void FlushEvents();

  // Drops every backend (engine reset).
  static void Reset();
};
