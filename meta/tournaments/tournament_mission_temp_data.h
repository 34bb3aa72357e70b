#pragma once
// The running tournament or event mission, as the menus set it up and the mission reads it.

#include <memory>
#include <string>

class DataCharacter;
class DataWeapon;
class TournamentOpponentDifficultyLevel;

// The rival of the running tournament mission.
struct TournamentOpponentData {
  std::string name;
  int LevelCombat = 0;
  const DataCharacter* selected_character = nullptr;
  const DataWeapon* selected_weapon = nullptr;
};

class TournamentMissionTempData {
 public:
  using OpponentData = TournamentOpponentData;

  static inline int OpponentType = 0;  // 0, 1 or 2
  static inline bool isactive = false;
  static inline float completion = 0;  // 0 to 1
  static inline bool isWIN = false;
  static inline bool isTimeOut = false;
  static inline OpponentData opponentData;
  static inline int player_lc = 0;
  static inline std::shared_ptr<TournamentOpponentDifficultyLevel> DifficultyParams;

  static void Reset();
};

class EventMissionTempData {
 public:
  static inline std::string EventName;
  static void Reset() { EventName.clear(); }
};
