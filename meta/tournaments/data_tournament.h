#pragma once
// Tournament definitions: the list asset "Data/tournament_listRivezoRezaro" (DataTournaments)
// of DataTournament records, each with its identity, allowed characters, player mode, a
// recurring calendar (two date strings and a period), the simulated field's shape, the built-in
// rotation of duel missions, the bots, the opponents' difficulty and the ranked rewards; the tier
// records by points; the tournament market's offers ("Data/tournamentstoreitems_list").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/registry/asset_ref.h"

namespace engine {
class TextAsset;
template <class T>
class TypeBuilder;
}  // namespace engine
class DataCard;
class DataCharacter;
class TournamentOpponentDifficultyLevel;
class TournamentsBotsData;
struct RankedRewardsList;

// The parameters of a triangular distribution.
struct TriangleCurve {
  double Min = 0;
  double Max = 0;
  double Mode = 0;

  static void describe(engine::TypeBuilder<TriangleCurve>& t);
};

enum class TournamentPeriodicity { DAILY = 0, WEEKLY = 1, MONTHLY = 2 };

// One duel of the rotation: the scene to load and the mission document read in it.
struct SceneMissionTournament {
  std::string scene;
  std::string mission;
};

class DataTournament {
 public:
  enum class list_modes {
    submachine = 0,
    sniper = 1,
    bazooka = 2,
    drone = 3,
    jeep = 4,
    helicopter = 5
  };

  int id = 0;
  std::string name;  // text key
  std::string description;
  engine::AssetRef<engine::TextAsset> imageloading;  // the banner's image bytes
  std::vector<int> characters_compatibles;           // character ids
  bool DefaultEnemyAvailable = true;  // the plain enemy look is among the opponents' looks
  list_modes mode_player = list_modes::submachine;
  // First occurrence, "dd/MM/yyyy HH:mm:ss" in UTC.
  std::string DateTimeStringStart = "31/01/1978 00:00:00";
  std::string DateTimeStringEnd;
  // The simulated field's shape: authored, read by no operation.
  TriangleCurve NumberOfParcipants;
  TriangleCurve HardCompetitorsPercentage;
  TriangleCurve AverageCompetitorsPercentage;
  TriangleCurve SimulatedPercentage;
  float CopyCatsPercentage = 0.5f;
  TournamentPeriodicity Periodicity = TournamentPeriodicity::DAILY;
  int Next = 0;  // periods between two occurrences; a definition needs at least 1
  engine::AssetRef<TournamentsBotsData> BotsConfiguration;
  engine::AssetRef<TournamentOpponentDifficultyLevel> Difficulty;
  engine::AssetRef<RankedRewardsList> Rewards;

  // The duel rotation, the same 35 entries for every tournament, walked one entry per duel.
  static const std::vector<SceneMissionTournament>& missions();
  // The allowed characters that exist, in order.
  std::vector<const DataCharacter*> CompatibleCharacters() const;
  // The length of one step of the calendar in file-time ticks: Next days, weeks or blocks of 28
  // days; 0 when Next is below 1 or the periodicity is unknown (such a definition is never
  // scheduled).
  int64_t StepTicks() const;

  static void describe(engine::TypeBuilder<DataTournament>& t);
};

struct DataTournaments {
  static constexpr const char* kResourcePath = "Data/tournament_listRivezoRezaro";
  std::vector<DataTournament> list_tournaments;  // authored order

  // The list asset, without the definitions the calendar cannot step (each named in an error).
  // None (logged) when the resource is missing.
  static std::shared_ptr<DataTournaments> Load(std::string_view path = kResourcePath);

  static void describe(engine::TypeBuilder<DataTournaments>& t);
};

// One tier by points, and the win points of each opponent in it.
struct rankedtiertypes {
  int id = 0;  // its position in the list
  int minPoints = 0;
  int reward_cup = 0;
  int winPointsOp1 = 250;
  int winPointsOp2 = 500;
  int winPointsOp3 = 900;

  static void describe(engine::TypeBuilder<rankedtiertypes>& t);
};

// A table of tiers by points (an alternative to the ranked rewards, which the screens use).
struct DataTournamentRankedTier {
  std::vector<rankedtiertypes> rankedtiers_list;  // ascending minPoints; at least one
  rankedtiertypes Increment;  // minPoints: the step, reward_cup: the cups, of every tier beyond

  // The last tier whose minPoints is at most `points`; the first when even that one exceeds.
  rankedtiertypes CalculateRank(int points) const;
  // The next tier, made from Increment beyond the list.
  rankedtiertypes CalculateNextRank(const rankedtiertypes& current) const;
  // The previous tier (position 0 at least), made from Increment beyond the list.
  rankedtiertypes CalculatePreviousRank(const rankedtiertypes& current) const;
  // The first tier with the id; none when there is no such tier.
  const rankedtiertypes* FindRankedTier(int id) const;

  static void describe(engine::TypeBuilder<DataTournamentRankedTier>& t);
};

// The win points of the player's tier (constant in effect: the screens always set these).
struct Tier {
  int winPointsOp1 = 250;
  int winPointsOp2 = 500;
  int winPointsOp3 = 900;
};

// One offer of the tournament market: `counter_cards` copies of a card for cups.
struct DataTournamentItems {
  int id = 0;
  std::string name;
  int mycard = 0;  // card id
  int counter_cards = 0;
  int price_cups = 0;

  const DataCard* Card() const;  // null when no card has the id

  static void describe(engine::TypeBuilder<DataTournamentItems>& t);
};

struct DataTournametItemsList {
  static constexpr const char* kResourcePath = "Data/tournamentstoreitems_list";
  std::vector<DataTournamentItems> storeitems;

  static void describe(engine::TypeBuilder<DataTournametItemsList>& t);
};

// The calendar's working record: a tournament and an occurrence (file times UTC).
struct DataTournamentSearch {
  const DataTournament* tournament = nullptr;
  int64_t start = 0;
  int64_t end = 0;
};
