#include "services/analytics/ftue_metrics.h"

#include <string>

#include "missions/definitions/ftue_mission_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_data.h"
#include "services/analytics/metricas.h"

namespace {
FTUEData Landmark(std::string name, int step) {
  FTUEData d;
  d.step = step;
  d.name = std::move(name);
  return d;
}

// A wave or win landmark: also the player's life, the cover's strength and the attempts.
FTUEData WithPlayersState(std::string name, int step) {
  FTUEData d = Landmark(std::move(name), step);
  d.health = MissionTempData::PlayerHealth;
  d.cover = MissionTempData::CoverHealth;
  d.attempts = MissionTempData::Attempts;
  return d;
}
}  // namespace

void FTUEMetrics::AddMissionLoadingStart(int mission, int step) {
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionLoadingStarName(mission), step));
}
void FTUEMetrics::AddMissionLoadingEnd(int mission, int step) {
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionLoadingEndName(mission), step));
}
void FTUEMetrics::AddMissionCinematicStart(int mission, int step) {
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionCinematicStartName(mission), step));
}
void FTUEMetrics::AddMissionCinematicEnd(int mission, int step, bool skip) {
  FTUEData d = Landmark(FTUEMissionData::BuildMissionCinematicEndName(mission), step);
  d.skip_video = skip ? 1 : 0;
  Metricas::AddFTUEStep(d);
}
void FTUEMetrics::AddMissionWaveStart(int mission, int step, int wave) {
  Metricas::AddFTUEStep(WithPlayersState(FTUEMissionData::BuildWaveStartName(mission, wave), step));
}
void FTUEMetrics::AddMissionWaveFK(int mission, int step, int wave) {
  Metricas::AddFTUEStep(WithPlayersState(FTUEMissionData::BuildWaveFirstKill(mission, wave), step));
}
void FTUEMetrics::AddMissionWaveEnd(int mission, int step, int wave, int grenadehit) {
  FTUEData d = WithPlayersState(FTUEMissionData::BuildWaveEndName(mission, wave), step);
  d.grenade_hit = grenadehit;
  Metricas::AddFTUEStep(d);
}
void FTUEMetrics::AddMissionWin(int mission, int step) {
  FTUEData d = WithPlayersState(FTUEMissionData::BuildMissionWinName(mission), step);
  d.stars = MissionTempData::ObjetivesCompleted;
  Metricas::AddFTUEStep(d);
}
void FTUEMetrics::AddShowRankStep(int mission, int step) {
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionRankShowName(mission), step));
}
void FTUEMetrics::AddGachaShowStep(int mission, int step) {
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionGachaShowName(mission), step));
}
void FTUEMetrics::AddGachaFirstOpenStep(int mission, int step) {
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionGachaFirstOpenName(mission), step));
}
void FTUEMetrics::AddGachaLastOpenStep(int mission, int step) {
  Metricas::AddFTUEStep(Landmark(FTUEMissionData::BuildMissionGachaLastOpenName(mission), step));
}
void FTUEMetrics::AddShowCharacterStep() {
  Metricas::AddFTUEStep(Landmark("showNewCharacter", kShowCharacterStep));
}
