#pragma once
// The rival rank: a small league shown beside the tournament, the player against nine bots
// ranked by tournament points, computed on the device.
//
// Each bot has an alias and a country from the names table ("Data/RivalRank/rr_userdata", XML:
// `database` of `player` rows with `index`, `userid`, `country`) and a behaviour from one of six
// bot assets ("Data/RivalRank/RivalRankBotData0".."5"); the league asset of the saved level
// ("Data/RivalRank/RivalRankLeaderboardSim<RRLS>") gives each slot the points it aims at by the
// end of the tournament and the prizes per final place. Every refresh works out how far the
// tournament window has run and lets each bot catch up with the plays it would have made since
// the last refresh, never beyond what its curve allows at that moment; in the last three hours
// every bot reaches its final points.
//
// The bots persist in the saved store ("RR_<slot>" as "idbot:idname:points", "RRlastts",
// "RRlasttsp", "RRLS"), in memory only until the game's next save. A slot that cannot be read
// back (an edited save, an alias beyond the table) is logged and made anew. The draws come from
// the engine's shared random source, seeded where the program starts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/crates_data.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class DataTournament;

// One row of the names table.
struct RivalRankNaneCountryData {
  int Id = 0;
  std::string namealias;
  std::string countrycode;  // two letters; also names the flag picture
};

// A bot's behaviour (data asset).
class RivalRankBotData {
 public:
  // The fraction of its goal the bot may have reached by the fraction of the window run.
  engine::Curve EvolutionPointsOverTime;
  // The moments the bot plays, as ascending fractions of the window.
  std::vector<float> EvolutionPlaysPorcentage;
  std::vector<std::string> EvolutionPlaysDateTimeString;  // carried, not read

  static void describe(engine::TypeBuilder<RivalRankBotData>& t);
};

// One league level (data asset): per bot slot its target and the bound of its random addition,
// and per final place from the top the reward entries of that place.
class RivalRankLeaderboardSim {
 public:
  std::vector<int> TargetRankPoints;
  std::vector<int> TargetRankPointsDesviation;  // exclusive upper bound of the addition
  engine::Curve EvolutionDecisionOverTime;      // carried, not read
  std::vector<CrateCardList> Rewards;

  static void describe(engine::TypeBuilder<RivalRankLeaderboardSim>& t);
};

class RivalRankLeaderboardSimList {
 public:
  std::vector<engine::AssetRef<RivalRankLeaderboardSim>> list;  // carried, not read

  static void describe(engine::TypeBuilder<RivalRankLeaderboardSimList>& t);
};

// One entry of the ranking; the player's is the one without bot data.
struct RivalRankRankingData {
  int idbotdata = 0;
  int idNameData = 0;
  std::optional<RivalRankNaneCountryData> NameData;
  std::shared_ptr<RivalRankBotData> BotData;
  int points = 0;
};

class RivalRankUtils {
 public:
  static constexpr const char* kFolder = "Data/RivalRank/";
  static constexpr const char* kNamesTable = "Data/RivalRank/rr_userdata";
  static constexpr const char* kBotDataPrefix = "Data/RivalRank/RivalRankBotData";
  static constexpr const char* kLeaguePrefix = "Data/RivalRank/RivalRankLeaderboardSim";
  static constexpr const char* kLastTimeSpanKey = "RRlastts";
  static constexpr const char* kLastPercentageKey = "RRlasttsp";
  static constexpr const char* kLeagueLevelKey = "RRLS";
  static constexpr const char* kLastTournamentKey = "RRLastTournamentID";
  static constexpr const char* kPlayerPointsKey = "PlayerTournamentPoints";
  static constexpr const char* kCountryKey = "countrycode";
  static constexpr int kBotAssets = 6;
  // Minutes before the end from which every bot stands at its final points.
  static constexpr double kFinalRushMinutes = 180;

  // --- state (one league per run) ---
  static inline std::vector<RivalRankRankingData> list_ranking;           // bots, slot order
  static inline std::vector<RivalRankRankingData> list_ranking_ordenada;  // ascending points
  static inline engine::TimeSpan lastCheckTimeSpan;
  static inline float lastCheckTimePercentage = 0;
  static inline int YourRanking = 0;  // the player's place from the top, 0 first
  static inline std::vector<RivalRankNaneCountryData> list_player_names;
  static inline int numbots = 9;
  static inline std::shared_ptr<RivalRankLeaderboardSim> leaderboardSIM;

  // Advances the bots to `datenow` (UTC) of the tournament's window (`isfinished`: the window is
  // over), saves them and rebuilds the sorted ranking and the player's place. Loads what is
  // missing first; without a names table or a usable league asset it logs an error and leaves
  // the league as it was.
  static void UpdateRankData(const DataTournament& currenttournament, engine::DateTime datenow,
                             bool isfinished);
  static std::shared_ptr<RivalRankLeaderboardSim> GetleaderboardSimData();
  // The league asset of the saved level, or level 0 (stored) when that level has none.
  static void GetLeaderboarSim();
  // Reads the names table; an unreadable one leaves the table empty, with an error.
  static void LoadAllPlayersData();
  static void LoadRivalRankData();
  static void SaveRivalRankData(engine::TimeSpan lastCheck);
  static void CreateNewRivalRankBots();
  // New bots and the next league level (level 0 after the last); nothing in the game calls it.
  static void StartNewRivalRank();
  static int RRLastTournamentID();
  // -1 when A has fewer points than B, else 1.
  static int SortByPoints(const RivalRankRankingData& rankA, const RivalRankRankingData& rankB);
  // The English ordinal suffix of a place ("st", "nd", "rd", "th"); below 1 the number itself.
  static std::string GetOrdinal(int num);

  // The fraction of the window [start, end] run at `now`: 1 at or after the end, inside the
  // final rush or when finished, else clamped to [0, 1].
  static double WindowFraction(engine::DateTime start, engine::DateTime end, engine::DateTime now,
                               bool isfinished);
  // "RR_<slot>".
  static std::string SlotKey(int slot);
  // Forgets the league held in memory (the saved keys stay).
  static void Reset();

 private:
  static std::shared_ptr<RivalRankBotData> LoadBotData(int id);
  static RivalRankRankingData NewBot(int nameIndex);
  static bool LeagueUsable(const RivalRankLeaderboardSim* league);
};
