/*
 * Builds the landmark names of the guided first play from a mission id, and for wave landmarks
 * also a wave number. Every public builder passes its own fixed ending to one of two helpers, so
 * the common format is changed in one place.
 */
#include "missions/definitions/ftue_mission_data.h"

namespace {
// Mission 3 with "Win" gives "mission3Win". The view is turned into a string first because the two
// types have no common + operator before C++26.
std::string MissionName(int missionId, std::string_view what) {
  return "mission" + std::to_string(missionId) + std::string(what);
}
// The word between the numbers keeps them apart: mission 1, wave 12 and mission 11, wave 2 give
// different names.
std::string WaveName(int missionId, int wave, std::string_view what) {
  return "mission" + std::to_string(missionId) + "Wave" + std::to_string(wave) + std::string(what);
}
}  // namespace

std::string FTUEMissionData::BuildMissionLoadingStarName(int id) { return MissionName(id, "LoadingStart"); }
std::string FTUEMissionData::BuildMissionLoadingEndName(int id) { return MissionName(id, "LoadingEnd"); }
std::string FTUEMissionData::BuildMissionCinematicStartName(int id) { return MissionName(id, "CinematicStart"); }
std::string FTUEMissionData::BuildMissionCinematicEndName(int id) { return MissionName(id, "CinematicEnd"); }
std::string FTUEMissionData::BuildMissionWinName(int id) { return MissionName(id, "Win"); }
std::string FTUEMissionData::BuildMissionStarsShowName(int id) { return MissionName(id, "StarsShow"); }
std::string FTUEMissionData::BuildMissionRankShowName(int id) { return MissionName(id, "RankShow"); }
std::string FTUEMissionData::BuildMissionGachaShowName(int id) { return MissionName(id, "GachaShow"); }
std::string FTUEMissionData::BuildMissionGachaFirstOpenName(int id) { return MissionName(id, "GachaFirstOpen"); }
std::string FTUEMissionData::BuildMissionGachaLastOpenName(int id) { return MissionName(id, "GachaLastOpen"); }
// The wave number is written as passed, with no range check, so callers supply the 1-based wave:
// mission 2, wave 1 gives "mission2Wave1Start".
std::string FTUEMissionData::BuildWaveStartName(int id, int wave) { return WaveName(id, wave, "Start"); }
std::string FTUEMissionData::BuildWaveFirstKill(int id, int wave) { return WaveName(id, wave, "FirstKill"); }
std::string FTUEMissionData::BuildWaveEndName(int id, int wave) { return WaveName(id, wave, "End"); }
