#pragma once
// The player's selected character of each skin a mission configuration names (the assault one
// for any skin without its own).

#include "missions/definitions/mission_config_data.h"

class DataCharacter;

const DataCharacter* CharacterOfSkin(MissionConfigData::list_skin_player skin);
