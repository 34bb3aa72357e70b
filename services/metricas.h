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

  // The start of a campaign, tournament or event mission: "missionStart" with the "mission"
  // and its "kind".
  static void Add_StartCampaignMission(const std::string& mission);
  static void Add_StartTournamentMission(const std::string& mission);
  static void Add_StartEventMission(const std::string& mission);
  // The end of the mission being played: the local log entry (objectives met, perk used), then
  // "missionCompleted" when its first objective was met, else "missionFailed", with the
  // "mission", its "kind", "missionHealth", "missionLastWave", "missionHealthLastWave" and
  // "missionStarsGained" (the objectives met when it was won).
  static void Add_CampaignCompletedMission(const std::string& mission);
  static void Add_EventMissionCompleted(const std::string& mission);
  static void Add_TournamentFinishedMission(const std::string& mission);

  // Drops every backend (engine reset).
  static void Reset();
};
