#pragma once
// One simulated tournament (Simulation): the field of participants with their scores and daily
// play plans, the counts of each kind of participant, the start, end and simulated clock, the
// seeded source every draw of the tournament comes from, and its two events. The field is laid
// out in blocks:
//
//   0 .. H-1        simulated hard users          (HardcoreEntries = H)
//   H .. H+M-1      simulated medium users        (AverageEntries = M)
//   H+M .. S-1      simulated easy users          (CasualEntries, Simulated = S)
//   S .. S+C-1      copy-cats                     (CopyCatsEntries = C)
//   S+C .. P-1      padding users                 (PaddingEntries, Total = P)
//   P               the player, once added
//
// The leaderboard row (FakeUserLeaderboardEntry) and the pair of participant and row
// (TournamentEntryData) make the ranking that the simulation component keeps.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/date_time.h"
#include "meta/tournaments/player_data.h"

namespace engine {
class RandomSource;
}
class FakeUser;

// A participant's play plan for the current simulated day.
struct FakeUserBlackboard {
  int8_t lasthourplayed = -1;       // last hour slot of the day already played
  uint8_t minutesoffset = 0;        // minute of an hour from which that hour counts as reached
  std::array<uint8_t, 24> Wins{};   // planned wins per hour slot, cleared when played
  std::array<uint8_t, 24> Loses{};  // planned losses per hour slot
  int totalwins = 0;
  // Shares of games against medium [0], hard [1] and easy [2] opponents.
  std::array<double, 3> GamesDistribution{};

  int8_t LastHourPlayed() const { return lasthourplayed; }
  void LastHourPlayed(int8_t v) { lasthourplayed = v; }
  uint8_t MinutesOffset() const { return minutesoffset; }
  void MinutesOffset(uint8_t v) { minutesoffset = v; }
  int TotalWins() const { return totalwins; }
  void TotalWins(int v) { totalwins = v; }

  friend bool operator==(const FakeUserBlackboard&, const FakeUserBlackboard&) = default;
};

// One participant: its user, scores and plan. A simulated user's score is always its wins'
// points plus its losses' points; the player's entry carries the player's own record.
class FakeUserEntry {
 public:
  int Score() const { return score_; }
  void Score(int v) { score_ = v; }
  int Easy() const { return easy_; }
  void Easy(int v) { easy_ = v; }
  int Medium() const { return medium_; }
  void Medium(int v) { medium_ = v; }
  int Hard() const { return hard_; }
  void Hard(int v) { hard_ = v; }
  int Wins() const { return wins_; }
  void Wins(int v) { wins_ = v; }
  int LosesScore() const { return losesscore_; }
  void LosesScore(int v) { losesscore_ = v; }
  int WinsScore() const { return winsscore_; }
  void WinsScore(int v) { winsscore_ = v; }
  const std::string& Username() const { return username_; }
  void Username(std::string v) { username_ = std::move(v); }
  // Setting the user also sets the name to the user's.
  const std::shared_ptr<FakeUser>& User() const { return user_; }
  void User(std::shared_ptr<FakeUser> user);
  // The plan; none on a new player's entry.
  std::optional<FakeUserBlackboard>& Params() { return blackboard_; }
  const std::optional<FakeUserBlackboard>& Params() const { return blackboard_; }
  // The user's strength class (0 easy, 1 medium, 2 hard) and time zone, kept from the user when
  // it is set (a simulated user never changes); 0 without a user.
  int Level() const { return level_; }
  int TimeZone() const { return timezone_; }

 private:
  int score_ = 0;
  int easy_ = 0;
  int medium_ = 0;
  int hard_ = 0;
  int wins_ = 0;
  int losesscore_ = 0;
  int winsscore_ = 0;
  std::string username_;
  std::shared_ptr<FakeUser> user_;
  std::optional<FakeUserBlackboard> blackboard_;
  uint8_t level_ = 0;
  uint8_t timezone_ = 0;
};

// One leaderboard row. Positions are 1-based ranks: after the last ordering and before it.
struct FakeUserLeaderboardEntry {
  std::string name;
  int score = 0;
  int Position = 0;
  int PrevPosition = 0;

  const std::string& Name() const { return name; }
  int Score() const { return score; }
};

// A participant and its row. Both point into the simulation component's records, which stay
// put while the ranking exists.
struct TournamentEntryData {
  FakeUserEntry* User = nullptr;
  FakeUserLeaderboardEntry* Entry = nullptr;

  friend bool operator==(const TournamentEntryData&, const TournamentEntryData&) = default;
};

class Simulation {
 public:
  int id = 0;  // the tournament definition simulated
  std::vector<FakeUserEntry> entries;
  // The player's record as last given; its tier gives the win points of the simulated games.
  std::optional<PlayerData> player;
  int HardcoreEntries = 0;
  int AverageEntries = 0;
  int CasualEntries = 0;
  int Simulated = 0;
  int Total = 0;                // generated participants, the player not counted
  int LevelCombatEntered = -1;  // the player's combat level when opponents were first drawn
  int CopyCatsEntries = 0;
  int PaddingEntries = 0;
  engine::TimeSpan ElapsedTime;  // the clock is StartTime + ElapsedTime
  engine::DateTime StartTime;
  engine::DateTime EndTime;
  // Mirrors of the times, filled just before the file's engine form is written.
  int64_t StartTimeFileTime = 0;
  int64_t EndTimeFileTime = 0;
  std::string ElapsedTimeString;
  std::shared_ptr<engine::RandomSource> seed;  // every draw of this tournament
  int SimulationDays = 0;  // whole days of ElapsedTime at the end of the last step
  bool Ended = false;
  int StepSize = 1000;  // simulated users stepped per frame

  // Raised when a simulated day has passed and when the tournament ends. A handler added
  // twice runs twice.
  engine::Event<> SimulationDayEvent;
  engine::Event<> SimulationEnded;

  void NotifyDayPassed();
  void NotifyEndSimulation();

  engine::DateTime Clock() const { return StartTime + ElapsedTime; }
};
