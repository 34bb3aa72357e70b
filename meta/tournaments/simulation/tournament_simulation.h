#pragma once
// TournamentSimulation: the scene component that owns the population of simulated users and a
// simulated tournament while the tournament screens are open. It loads or creates the users
// file, starts a tournament for a definition or reloads the saved one, advances it (to the time
// a caller gives, or MINUTES_PER_FRAME minutes a step), keeps the ranking of the leaderboard,
// puts the player's record into the field and saves the tournament file on pause and when it
// is destroyed (and, in the developer scenes, the balancing dumps). The game's own screens only
// load the population (LoadUsersOnAwake, the nickname check); the developer tools start
// tournaments.
//
// Every start and continuation stops the component's routines first, so that nothing else
// changes the field while a step runs. The ranking's pairs point into the tournament's entries
// and the component's rows; both are rebuilt whenever the tournament is replaced.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"
#include "meta/tournaments/simulation/simulation.h"

class DataTournament;
class TournamentsBotsData;
struct FakeUsersList;
struct ParticipantStats;

class TournamentSimulation : public engine::Behaviour {
 public:
  static constexpr const char* kStatisticsFile = "tournament_stats.csv";
  static constexpr const char* kStatistics2File = "tournament_stats2.csv";
  static constexpr const char* kSampleFile = "tournament_stats{0}.csv";
  static constexpr const char* kResultsFile = "tournament_results.csv";
  static constexpr const char* kResultsJsonFile = "tournament_results.json";
  static constexpr int kSlicedSortPiece = 1000;  // rows sorted at once by the sliced ordering

  // --- settings ---
  std::string SimulationScene = "tournament";  // the scene a real-time simulation stays in
  bool LoadUsersOnAwake = false;
  bool RealTime = true;        // steps follow the caller's time; else MINUTES_PER_FRAME a step
  bool SaveSimulation = true;  // save the tournament file on pause and destruction
  bool DumpData = true;        // write the balancing dumps on destruction
  bool FixedSeed = false;
  int Seed = 0;
  float MINUTES_PER_FRAME = 1;
  float UpdateSimulationSeconds = 0;         // between two steps of the real-time loop
  float UpdateLearderboardsSeconds = 0;      // between two orderings of the ordering loop
  float UpdateSimulationElapsedMinutes = 5;  // least lead of `now` over the clock for a step
  TriangleCurve PercentageSimulated;         // simulated share of the participants
  TriangleCurve UsersHardPerc;               // hard share of a new population
  TriangleCurve UsersMidPerc;                // medium share of a new population
  TriangleCurve TournamentEntries;           // number of participants
  TriangleCurve TournamentHardEntriesPerc;   // hard share of the simulated users
  TriangleCurve TournamentMidEntriesPerc;    // medium share of the simulated users
  std::vector<float> NormSamples;            // progress fractions the fast loop samples at
  engine::AssetRef<TournamentsBotsData> BotsConfig;

  // Raised when the tournament ends while it has handlers.
  engine::Event<> Simulation_Finished;

  // --- read-only state ---
  Simulation* Tournament() const { return tournament_.get(); }
  const std::shared_ptr<FakeUsersList>& Users() const { return users_; }
  const std::vector<TournamentEntryData>& LeaderboardsRanking() const { return leaderboards_; }
  // The player's pair; null without a tournament.
  const TournamentEntryData* PlayerEntry() const {
    return playerEntry_.User ? &playerEntry_ : nullptr;
  }
  const std::shared_ptr<engine::RandomSource>& Rng() const { return rng_; }
  int currentSample() const { return currentSample_; }

  // --- population ---
  // Reads "users.json", or makes a new population when it is missing or unreadable.
  void LoadUsers();
  // A new population from one of the name lists, written to "users.json"; the local tournament
  // file goes with the old population. The player's own tournament record stays.
  void createusers();
  void saveusersjson(const FakeUsersList& users, bool remote);
  void saveusersbinary(const FakeUsersList& users, bool remote);
  // The local "users.json" in the engine form; none when the file holds no list at all.
  // Throws std::runtime_error naming the file when it is not valid.
  std::shared_ptr<FakeUsersList> loadusersjson();
  void loadusersbinary();

  // --- simulation life ---
  void StartSimulation(const DataTournament& t, engine::DateTime start, engine::DateTime end,
                       engine::DateTime now);
  void StartSimulation(int id, engine::DateTime start, engine::DateTime end, engine::DateTime now,
                       const TriangleCurve& numParticipants,
                       const TriangleCurve& percentageSimulated,
                       const TriangleCurve& hardcoreParticipantsPerc,
                       const TriangleCurve& averageParticipantsPerc, float copycatsPercentage,
                       engine::AssetRef<TournamentsBotsData> botsConfig);
  // Drops the tournament and deletes the local tournament file.
  void CleanSimulation();
  void PauseCurrentSimulation();
  void SaveSimulationState();
  void savejson(bool remote);
  void savebinary(bool remote);
  void ContinueSimulation(engine::DateTime now);
  // The saved tournament with the player's record put in; false (the component left without a
  // tournament) when there is no file or it cannot be read or linked to the population.
  bool LoadSimulation();
  void loadlocalbinary();
  void loadremotebinary();
  // The player's new record, once the simulation's clock has reached `now`; with an earlier
  // `now`, p.Score is set back to the simulation's.
  void UpdatePlayerData(PlayerData& p, engine::DateTime now);
  void UpdatePlayerName(const PlayerData& p);
  void OrderParticipants();

  // --- routines ---
  // One step (real time to `now`, or a fast one) and an ordering.
  engine::Routine<> UpdateTournament(engine::DateTime now);
  // The same to the internet clock's time.
  engine::Routine<> UpdateTournament();
  engine::Routine<> updateAndOrder(engine::DateTime now);
  engine::Routine<> fakeupdateAndOrder();
  // The continuous loops: real time on the device's clock, fast, and the periodic ordering.
  engine::Routine<> update();
  engine::Routine<> fakeupdate();
  engine::Routine<> updateorder();
  // The ranking sorted by a merge sort whose 1000-row pieces and merges advance across frames.
  engine::Routine<> orderParticipantsSliced();
  // A sorted copy of list[from, to): pieces of 1000 rows or fewer sorted at once, larger ones
  // split in two halves that advance side by side and are merged (ties to the first half).
  engine::Routine<std::vector<TournamentEntryData>> mergesortSliced(
      const std::vector<TournamentEntryData>* list, int from, int to);

  // The ranking's order: higher score, more hard wins, more medium wins, higher wins score,
  // then the names (case-folded, then byte by byte). True when `a` comes first.
  static bool CompareParticipants(const TournamentEntryData& a, const TournamentEntryData& b);
  static int CompareNames(const std::string& a, const std::string& b);
  // The order of statistics records: the lower position first, then the names; <0, 0 or >0.
  static int orderStats(const ParticipantStats& s1, const ParticipantStats& s2);

  // --- dumps ---
  void dump();
  void checkSamples(const Simulation& s);
  static std::string buildSimulationPersistantPath();
  static std::string buildStatisticsPersistantPath();
  static std::string buildStatistics2PersistantPath();
  static std::string buildResultsPersistantPath();
  static std::string buildResultsJsonPersistantPath();
  bool exists() const;

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<TournamentSimulation>& t);

 private:
  void createLeaderBoardsEntries();
  void orderParticipants();
  // Replaces the tournament: the end handler leaves the old one and the ranking is dropped.
  void SetTournament(std::shared_ptr<Simulation> tournament);
  void Subscribe();
  void Unsubscribe();
  void Begin(engine::DateTime now);
  void Simulation_OnEnd();
  void notifyTournamentEnd();
  void deletetournament();
  std::shared_ptr<const TournamentsBotsData> Bots() const;

  std::shared_ptr<Simulation> tournament_;
  std::shared_ptr<FakeUsersList> users_;
  std::shared_ptr<engine::RandomSource> rng_;
  std::vector<FakeUserLeaderboardEntry> leaderboardEntries_;  // in entry order
  std::vector<TournamentEntryData> leaderboards_;             // the ranking
  TournamentEntryData playerEntry_;
  int currentSample_ = 0;
  int endListener_ = -1;  // the end handler's id on the tournament's event
};
