#pragma once
// First-time-user data of a mission: the step numbers of the guided first play, and the names
// of the landmarks reported at each step.

#include <array>
#include <string>
#include <string_view>

struct FTUEMissionData {
  static constexpr int kWaveEntries = 5;  // indexed by the 1-based wave; entry 0 is unused

  int missionLoadingStart_step = -1;
  int missionLoadingEnd_step = -1;
  int missionCinematicStart_step = -1;
  int missionCinematicEnd_step = -1;
  int missionWin_step = -1;
  int missionStarsShow_step = -1;
  int missionRankShow_step = -1;
  int missionGachaShow_step = -1;
  int missionGachaFirstOpen_step = -1;
  int missionGachaLastOpen_step = -1;
  std::array<int, kWaveEntries> waves_start_step{-1, -1, -1, -1, -1};
  std::array<int, kWaveEntries> waves_fk_step{-1, -1, -1, -1, -1};
  std::array<int, kWaveEntries> waves_end_step{-1, -1, -1, -1, -1};
  std::array<bool, kWaveEntries> notify_grenades{};

  friend bool operator==(const FTUEMissionData&, const FTUEMissionData&) = default;

  // Landmark names, numbers in plain decimal: "mission{id}LoadingStart", ...
  static std::string BuildMissionLoadingStarName(int missionId);
  static std::string BuildMissionLoadingEndName(int missionId);
  static std::string BuildMissionCinematicStartName(int missionId);
  static std::string BuildMissionCinematicEndName(int missionId);
  static std::string BuildMissionWinName(int missionId);
  static std::string BuildMissionStarsShowName(int missionId);
  static std::string BuildMissionRankShowName(int missionId);
  static std::string BuildMissionGachaShowName(int missionId);
  static std::string BuildMissionGachaFirstOpenName(int missionId);
  static std::string BuildMissionGachaLastOpenName(int missionId);
  static std::string BuildWaveStartName(int missionId, int wave);
  static std::string BuildWaveFirstKill(int missionId, int wave);
  static std::string BuildWaveEndName(int missionId, int wave);
};
