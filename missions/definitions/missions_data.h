#pragma once
// The menu catalogue of campaign missions, resource "missions/MissionsDataCatalogue" (a data
// asset of type MissionsData).

#include <string>
#include <vector>

#include "engine/registry/type_info.h"

struct MissionData {
  std::string MissionString;  // mission id
  int Chapter = 0;            // 0: not a campaign mission
  int ID = 0;
  std::string Title;
  std::string Description;
  int Player = 0;  // player mode (MissionConfigData::list_modes_player)
  int SkinPlayer = 0;
  int IdPlayerForced = 0;
  int CombatLevel = 500;
  int RecommendedCL = 500;
  int CombatLevelPro = 500;
  bool ShowCombatLevel = false;
  std::string Scene;
  std::string IconName;
  int EnergyNeeded = 1;
  std::vector<std::string> ObjetivesTexts;
  float ProbMoney = 0;
  float ProbGold = 0;
  float ProbEnergy = 0;
  float PotentialRewardsPerc = 0;
  std::vector<int> PotentialRewards;      // card ids
  std::vector<int> HardPotentialRewards;  // card ids
  std::vector<int> FirstTimeRewards;      // card ids
  bool FinalBossMission = false;
  bool SecondaryMission = false;
  bool Helicopter = false;
  bool Replayable = false;
  bool Jeep = false;

  static void describe(engine::TypeBuilder<MissionData>& t);
};

struct MissionsData {
  static constexpr const char* kResourcePath = "missions/MissionsDataCatalogue";
  std::vector<MissionData> MissionsList;

  // The entry of a mission id, or null.
  const MissionData* Find(const std::string& missionString) const;

  static void describe(engine::TypeBuilder<MissionsData>& t);
};
