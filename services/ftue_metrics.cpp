/*
 * Turns each loading or cinematic landmark into an event, named by FTUEMissionData for the
 * mission, and passes it straight to Metricas; nothing is kept between calls.
 */
#include "services/ftue_metrics.h"

#include <string>

#include "missions/definitions/ftue_mission_data.h"
#include "services/metricas.h"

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
// Builds its event directly because SendStep carries only the step, and the skip flag has to
// travel in the same event.
void FTUEMetrics::AddMissionCinematicEnd(int mission, int step, bool skip) {
  MetricEvent event{FTUEMissionData::BuildMissionCinematicEndName(mission), {}};
  event.Add("step", step).Add("skip", skip);
  Metricas::SendEvent(event);
}
