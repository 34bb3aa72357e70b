/*
 * Registers the fields of the mission catalogue with the engine's type registry and looks up
 * entries by mission id. Each describe pairs a field name with a member pointer, and ENGINE_TYPE
 * follows it for that type.
 */
#include "missions/definitions/missions_data.h"

#include "engine/registry/type_builder.h"

void MissionData::describe(engine::TypeBuilder<MissionData>& t) {
  using M = MissionData;
  // The names are strings, separate from the members: renaming a member leaves its registered name
  // as it was, and a new member stays unregistered until it is added here.
  t.field("MissionString", &M::MissionString)
      .field("Chapter", &M::Chapter)
      .field("ID", &M::ID)
      .field("Title", &M::Title)
      .field("Description", &M::Description)
      .field("Player", &M::Player)
      .field("SkinPlayer", &M::SkinPlayer)
      .field("IdPlayerForced", &M::IdPlayerForced)
      .field("CombatLevel", &M::CombatLevel)
      .field("RecommendedCL", &M::RecommendedCL)
      .field("CombatLevelPro", &M::CombatLevelPro)
      .field("ShowCombatLevel", &M::ShowCombatLevel)
      .field("Scene", &M::Scene)
      .field("IconName", &M::IconName)
      .field("EnergyNeeded", &M::EnergyNeeded)
      .field("ObjetivesTexts", &M::ObjetivesTexts)
      .field("ProbMoney", &M::ProbMoney)
      .field("ProbGold", &M::ProbGold)
      .field("ProbEnergy", &M::ProbEnergy)
      .field("PotentialRewardsPerc", &M::PotentialRewardsPerc)
      .field("PotentialRewards", &M::PotentialRewards)
      .field("HardPotentialRewards", &M::HardPotentialRewards)
      .field("FirstTimeRewards", &M::FirstTimeRewards)
      .field("FinalBossMission", &M::FinalBossMission)
      .field("SecondaryMission", &M::SecondaryMission)
      .field("Helicopter", &M::Helicopter)
      .field("Replayable", &M::Replayable)
      .field("Jeep", &M::Jeep);
}
ENGINE_TYPE(MissionData);

// Linear search with an exact, case-sensitive match; of duplicate ids the first wins. The pointer
// refers into MissionsList, so it must not be kept once that list is changed or destroyed.
const MissionData* MissionsData::Find(const std::string& missionString) const {
  for (const MissionData& m : MissionsList)
    if (m.MissionString == missionString) return &m;
  return nullptr;
}

void MissionsData::describe(engine::TypeBuilder<MissionsData>& t) {
  t.field("MissionsList", &MissionsData::MissionsList);
}
ENGINE_TYPE(MissionsData);
