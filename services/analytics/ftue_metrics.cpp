#include "services/analytics/ftue_metrics.h"

#include <string>

#include "missions/definitions/ftue_mission_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"

namespace {
void SendStep(std::string name, int step) {
  MetricEvent event{std::move(name), {}};
  event.Add("step", step);
  Metricas::SendEvent(event);
}
}  // namespace

void FTUEMetrics::AddMissionLoadingStart(int mission, int step) {
  SendStep(FTUEMissionData::BuildMissionLoadingStarName(mission), step);
}
void FTUEMetrics::AddMissionLoadingEnd(int mission, int step) {
  SendStep(FTUEMissionData::BuildMissionLoadingEndName(mission), step);
}
void FTUEMetrics::AddMissionCinematicStart(int mission, int step) {
  SendStep(FTUEMissionData::BuildMissionCinematicStartName(mission), step);
}
void FTUEMetrics::AddMissionCinematicEnd(int mission, int step, bool skip) {
  MetricEvent event{FTUEMissionData::BuildMissionCinematicEndName(mission), {}};
  event.Add("step", step).Add("skip", skip);
  Metricas::SendEvent(event);
}

namespace {
MetricEvent WaveEvent(std::string name, int step) {
  MetricEvent event{std::move(name), {}};
  event.Add("step", step)
      .Add("health", MissionTempData::PlayerHealth)
      .Add("coverhealth", MissionTempData::CoverHealth)
      .Add("attempts", MissionTempData::Attempts);
  return event;
}
}  // namespace

void FTUEMetrics::AddMissionWaveStart(int mission, int step, int wave) {
  Metricas::SendEvent(WaveEvent(FTUEMissionData::BuildWaveStartName(mission, wave), step));
}
void FTUEMetrics::AddMissionWaveFK(int mission, int step, int wave) {
  Metricas::SendEvent(WaveEvent(FTUEMissionData::BuildWaveFirstKill(mission, wave), step));
}
void FTUEMetrics::AddMissionWaveEnd(int mission, int step, int wave, int grenadehit) {
  MetricEvent event = WaveEvent(FTUEMissionData::BuildWaveEndName(mission, wave), step);
  event.Add("grenadehit", grenadehit);
  Metricas::SendEvent(event);
}
void FTUEMetrics::AddMissionWin(int mission, int step) {
  MetricEvent event = WaveEvent(FTUEMissionData::BuildMissionWinName(mission), step);
  event.Add("stars", MissionTempData::ObjetivesCompleted);
  Metricas::SendEvent(event);
}
