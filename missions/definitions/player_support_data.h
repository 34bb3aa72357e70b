#pragma once
// The support soldier of a mission: which character is forced, when it changes cover or shoots,
// and the player cover point it starts at.

#include <string>
#include <vector>

struct PlayerSupportData {
  struct SupportChanges {
    int wave = 0;
    int turn = 0;
    bool shoot = false;
    friend bool operator==(const SupportChanges&, const SupportChanges&) = default;
  };
  int id_support_player_forced = 0;
  std::vector<SupportChanges> changes;
  std::string start_cover;
  friend bool operator==(const PlayerSupportData&, const PlayerSupportData&) = default;
};
