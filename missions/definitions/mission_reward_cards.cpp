// The cards each campaign mission may reward, for the card collection's card-to-missions index
// (LoadCartas::GetlistCardsMissions). The collection sits below the mission definitions and does
// not read mission documents, so this side installs the source when the game starts.
//
// The missions are those of the chapter list (MLoadMission::GetListMissionsString), in campaign
// order; each mission's cards are the potential rewards of its menu record
// (MLoadMission::carga_mission_formenu of "missions/" + id). A mission whose document is missing
// or does not read rewards nothing.

#include <string>
#include <vector>

#include "core/cards/load_cartas.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"

namespace {

std::vector<LoadCartas::MissionRewardCards> CampaignRewardCards() {
  std::vector<LoadCartas::MissionRewardCards> out;
  for (std::string& id : MLoadMission::GetListMissionsString()) {
    auto config = MLoadMission::carga_mission_formenu(MLoadMission::kMissionsFolder + id);
    out.push_back({std::move(id), config->cards_potencialrewards});
  }
  return out;
}

const bool kInstalled = [] {
  LoadCartas::SetMissionRewardsSource(&CampaignRewardCards);
  return true;
}();

}  // namespace
