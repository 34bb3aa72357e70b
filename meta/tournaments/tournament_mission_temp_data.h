#pragma once
// The tournament duel being played, carried from the tournament scene to the mission scene and
// back (static: it survives the scene changes), and the running event mission.

#include <memory>
#include <string>

class DataCharacter;
class DataWeapon;
class MissionConfigData;
class TournamentOpponentDifficultyLevel;

// One generated opponent of a duel.
struct TournamentOpponentData {
  int id = 0;
  std::string name;  // shown over the rival in the mission
  int icon_id = 0;   // avatar, 0 to 5
  int tier = 0;
  int LevelCombat = 0;
  // Default looks and weapons per player mode.
  std::string player_submachine = "Player_American";
  std::string player_submachine_weapon = "ak47";
  std::string player_sniper = "Player_Girl";
  std::string player_sniper_weapon = "AWM";
  std::string player_bazooka = "Player_Ruso";
  std::string player_bazooka_weapon = "RPG";
  const DataCharacter* selected_character = nullptr;  // none: the plain enemy look
  const DataWeapon* selected_weapon = nullptr;
};
using OpponentData = TournamentOpponentData;

class TournamentMissionTempData {
 public:
  using OpponentData = TournamentOpponentData;

  static inline bool isactive = false;  // a duel is set up
  static inline OpponentData opponentData;
  static inline int OpponentType = 0;  // 0 easy, 1 medium, 2 hard
  static inline int opponent_selected_difficult = 0;
  // The points a win against opponent 0, 1 and 2 is worth, and against the chosen one.
  static inline int Points1 = 250;
  static inline int Points2 = 500;
  static inline int Points3 = 900;
  static inline int rankedpointsWin = 0;
  static inline std::shared_ptr<TournamentOpponentDifficultyLevel> DifficultyParams;
  static inline int player_lc = 0;  // the player's combat level when the duel was set up
  static inline bool isWIN = false;
  static inline bool isTimeOut = false;
  static inline float completion = 0;  // 0 to 1
  static inline int Crowns = 0;        // crowns earned in the duel
  static inline int Points = 0;        // read by the reward screen; nothing sets it

  // The outcome and the set-up cleared (entering a tournament): not active, no opponent, no
  // ranked points, lost, no completion, no difficulty, no crowns, no time-out. The opponent's
  // type, the player's level and the three win points keep the previous duel's values.
  static void ClearValues();
  // Every member back to its start (engine reset).
  static void Reset();

  // Developer aids that set up a duel without the opponent panel (a mission played on its own).
  static constexpr const char* kTestOpponentName = "RIVAL";
  static constexpr int kTestOpponentLevel = 500;
  // An easy opponent of level 500 under the placeholder name.
  static void CreateTestData();
  // The duel the loaded mission document's debug values describe: the tournament of
  // `DebugTournamentId` (else the list's first), a player of `DebugLevelCombat` at
  // `DebugPositionTournament` of 5000, and the opponent `DebugTournamentOpponentToSimulate` at
  // its level without the random term. The values are read into `missionconfig`.
  static void CreateTestData(MissionConfigData& missionconfig);
};

class EventMissionTempData {
 public:
  static inline std::string EventName;
  static void Reset() { EventName.clear(); }
};
