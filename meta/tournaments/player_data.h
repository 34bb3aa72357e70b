#pragma once
// The player's side of a tournament: a handful of keys in the saved store (the points and
// victories in the tournament being played, the id of the tournament entered and when, the
// flags that the player took part and that rewards are pending, the rank and tier reached, the
// nickname). PlayerDataHelper owns the keys: it resets them for a new tournament, loads them into
// a PlayerData record, saves the record back and reads or writes each remaining key. Missing keys
// read as their defaults; nothing here fails.

#include <string>

#include "engine/platform/date_time.h"
#include "meta/tournaments/data_tournament.h"

struct PlayerData {
  int Score = 0;      // tournament points of the current tournament
  int Victories = 0;  // duels won in it
  std::string Name;   // the nickname on the leaderboard
  // Counters per opponent kind, carried into the player's simulation entry.
  int Hard = 0;
  int Normal = 0;
  int Easy = 0;
  int Tries = 0;         // tournament duels started, over all tournaments
  int TournamentID = 0;  // the tournament entered, -1 for none
  std::string deviceID;
  std::string deviceName;
  Tier tier;
  int CL = 500;  // the base combat level the opponents' levels come from
};

class PlayerDataHelper {
 public:
  // Keys.
  static constexpr const char* kPlayerTournamentPoints = "PlayerTournamentPoints";
  static constexpr const char* kTournamentPoints = "TournamentPoints";
  static constexpr const char* kVictories = "Victories";
  static constexpr const char* kHardPoints = "HardPoints";
  static constexpr const char* kMediumPoints = "MediumPoints";
  static constexpr const char* kEasyPoints = "EasyPoints";
  static constexpr const char* kTries = "Tournament_Tries";
  static constexpr const char* kNickname = "nickname";
  static constexpr const char* kTournamentID = "TournamentID";
  static constexpr const char* kTookPlace = "Tournament_TookPlace";
  static constexpr const char* kPendingRewards = "Tournament_PendingRewards";
  static constexpr const char* kTimestamp = "Tournament_TS";
  static constexpr const char* kDeviceID = "Tournament_device_ID";
  static constexpr const char* kDevice = "Tournament_device";
  static constexpr const char* kRank = "Tournament_Rank";
  static constexpr const char* kTier = "Tournament_Tier";
  static constexpr const char* kLastScenario = "Tournament_lc";
  static constexpr const char* kPosition = "Tournament_position";
  static constexpr const char* kBaseLevelCombat = "basecl";

  // The keys of a new tournament: the points, counters and victories 0, "basecl" 500, no
  // tournament (-1), not taken part, no pending rewards, rank 999, tier -1; the device keys and
  // "Tournament_lc" removed. The tries, the nickname, the entry's time and the position stay.
  static void ResetTournamentData();
  // A new record from the keys; its tier and CL keep their defaults. The nickname defaults to a
  // generated one, the device to this one.
  static PlayerData LoadTournamentData();
  // Writes the points (both keys the record's Score), victories, counters and nickname; shows
  // "Saving" when cloud saving is usable, then writes the whole store.
  static void SaveTournamentData(const PlayerData& p);
  static void SetBaseLevelCombat(int lc);
  // p.Score = "TournamentPoints".
  static void UpdateTournamentResult(PlayerData& p);
  // Took part, the tournament's id, `now` as a file time, this device.
  static void SetPlayerEntry(int tournamentID, engine::DateTime now);
  static void SetPendingRewards(bool pending);
  static bool HasPlayerTookPlaceInTournament();
  static bool HasTournamentPendingRewards();
  static int LastTournamentPlayed();
  // One more tournament duel started.
  static void AddTry();
  // "Tournament_TS" as a UTC date; now without one.
  static engine::DateTime LastTournamentTimestamp();
  static int GetTournamentRank();  // the ranked-reward step reached, -1 unranked
  static void SetTournamentRank(int rank);
  static int GetTournamentTier();
  static void SetTournamentTier(int tier);
  static int LastScenarioSelected();
  static void SetLastScenarioSelected(int choice);
  static int LastPosition();
  static void SetTournamentPosition(int position);
  static std::string GetCurrentDeviceID();
  static std::string GetCurrentDeviceName();
};
