/*
 * Simulates a small league of bots on the device and ranks the player's tournament points among
 * them. UpdateRankData drives the rest: it loads what is missing, turns the clock into a fraction
 * of the tournament window, gives each bot the points of the plays now due, saves, and sorts a
 * copy of the league to find the player's place. The state is static and shared, so order matters:
 * the names table comes before the bots, which refer to it by row number, and the bots before the
 * league check, which counts them. list_ranking stays in slot order because targets and saved keys
 * go by slot.
 */
#include "meta/tournaments/rival_rank_utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "meta/tournaments/tournament_utils.h"

namespace {

// Runs during static initialisation, so the hook is registered without any call from the game. The
// league lives in static members, which would otherwise keep their values across a runtime reset.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { RivalRankUtils::Reset(); });
  return true;
}();

// random(a, b): a <= x < b, and a for an empty range.
int Draw(int minInclusive, int maxExclusive) {
  return engine::Random::Range(minInclusive, maxExclusive);
}

// The whole text must be one decimal number: "42" and "-3" are read, while "", " 7", "+7", "12a"
// and a value too large for int give nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// "idbot:idname:points", three decimal integers.
std::optional<std::array<int, 3>> ParseSlot(std::string_view value) {
  // "4:17:230" becomes {4, 17, 230}. The first two parts end at a colon and the third takes all
  // that remains, so a missing part fails for want of a colon and "4:17:230:9" fails because
  // "230:9" is not a number.
  std::array<int, 3> parts{};
  for (size_t i = 0; i < 3; ++i) {
    const size_t colon = i < 2 ? value.find(':') : value.size();
    if (colon == std::string_view::npos) return std::nullopt;
    const auto number = ParseInt(value.substr(0, colon));
    if (!number) return std::nullopt;
    parts[i] = *number;
    value = i < 2 ? value.substr(colon + 1) : std::string_view();
  }
  return parts;
}

}  // namespace

void RivalRankBotData::describe(engine::TypeBuilder<RivalRankBotData>& t) {
  // The quoted names are separate from the C++ identifiers: renaming a member does not rename its
  // registered field.
  t.field("EvolutionPointsOverTime", &RivalRankBotData::EvolutionPointsOverTime)
      .field("EvolutionPlaysPorcentage", &RivalRankBotData::EvolutionPlaysPorcentage)
      .field("EvolutionPlaysDateTimeString", &RivalRankBotData::EvolutionPlaysDateTimeString);
}
ENGINE_TYPE(RivalRankBotData);

void RivalRankLeaderboardSim::describe(engine::TypeBuilder<RivalRankLeaderboardSim>& t) {
  using L = RivalRankLeaderboardSim;
  t.field("TargetRankPoints", &L::TargetRankPoints)
      .field("TargetRankPointsDesviation", &L::TargetRankPointsDesviation)
      .field("EvolutionDecisionOverTime", &L::EvolutionDecisionOverTime)
      .field("Rewards", &L::Rewards);
}
ENGINE_TYPE(RivalRankLeaderboardSim);

void RivalRankLeaderboardSimList::describe(engine::TypeBuilder<RivalRankLeaderboardSimList>& t) {
  t.field("list", &RivalRankLeaderboardSimList::list);
}
ENGINE_TYPE(RivalRankLeaderboardSimList);

// Emptying the lists and the league pointer is what makes the next UpdateRankData load everything
// again, since it tests exactly these for being empty.
void RivalRankUtils::Reset() {
  list_ranking.clear();
  list_ranking_ordenada.clear();
  lastCheckTimeSpan = engine::TimeSpan::Zero();
  lastCheckTimePercentage = 0;
  YourRanking = 0;
  list_player_names.clear();
  numbots = 9;
  leaderboardSIM.reset();
}

std::string RivalRankUtils::SlotKey(int slot) {
  return "RR_" + std::to_string(slot);
}

std::shared_ptr<RivalRankBotData> RivalRankUtils::LoadBotData(int id) {
  return engine::Resources::Load<RivalRankBotData>(kBotDataPrefix + std::to_string(id));
}

// --- the names table ---

void RivalRankUtils::LoadAllPlayersData() {
  // Cleared before anything can fail, so each early return leaves an empty table, which
  // UpdateRankData takes as the sign that there is none.
  list_player_names.clear();
  const auto table = engine::Resources::Load<engine::TextAsset>(kNamesTable);
  if (!table) {
    engine::Debug::LogError(std::string("[RivalRank] the names table ") + kNamesTable +
                            " is missing");
    return;
  }
  pugi::xml_document doc;
  if (!doc.load_string(table->text().c_str())) {
    engine::Debug::LogError(std::string("[RivalRank] the names table ") + kNamesTable +
                            " is not well-formed XML");
    return;
  }
  std::vector<RivalRankNaneCountryData> rows;
  // A document without a `database` element gives an empty node and so no rows, not an error at
  // this point. A player without an `index` child yields "", which ParseInt refuses, and the whole
  // table is then dropped.
  for (const pugi::xml_node& player : doc.child("database").children("player")) {
    const auto id = ParseInt(player.child_value("index"));
    if (!id) {
      // The rows' places are the bots' stored name indices: a table with a bad row is not used.
      engine::Debug::LogError(std::string("[RivalRank] row ") + std::to_string(rows.size()) +
                              " of the names table has the index \"" + player.child_value("index") +
                              "\", not a number");
      return;
    }
    // Rows are added in document order. A bot stores its position in this list, not the row's Id,
    // so reordering the table gives saved bots other aliases.
    rows.push_back({*id, player.child_value("userid"), player.child_value("country")});
  }
  // The finished rows are moved in only here, so a table that breaks off half way is never seen by
  // the bots.
  list_player_names = std::move(rows);
  engine::Debug::Log("[LoadAllPlayersData] count:" + std::to_string(list_player_names.size()));
}

// --- the league asset ---

void RivalRankUtils::GetLeaderboarSim() {
  const int level = SavedData::LoadInt(kLeagueLevelKey, 0);
  leaderboardSIM =
      engine::Resources::Load<RivalRankLeaderboardSim>(kLeaguePrefix + std::to_string(level));
  // When the level has no asset, level 0 is loaded and also stored, so the next run starts from
  // it. If level 0 is missing too, leaderboardSIM stays null and LeagueUsable reports it.
  if (!leaderboardSIM) {
    leaderboardSIM =
        engine::Resources::Load<RivalRankLeaderboardSim>(kLeaguePrefix + std::string("0"));
    SavedData::SaveInt(kLeagueLevelKey, 0);
  }
}

// Loads on first use and can still return null when neither the saved level nor level 0 has an
// asset.
std::shared_ptr<RivalRankLeaderboardSim> RivalRankUtils::GetleaderboardSimData() {
  if (!leaderboardSIM) GetLeaderboarSim();
  return leaderboardSIM;
}

bool RivalRankUtils::LeagueUsable(const RivalRankLeaderboardSim* league) {
  if (!league) {
    engine::Debug::LogError(std::string("[RivalRank] no league asset ") + kLeaguePrefix + "0");
    return false;
  }
  // UpdateRankData indexes both target lists by bot slot, so each needs at least as many entries
  // as there are bots. Extra entries do no harm: nine bots pass with ten targets and fail with
  // eight.
  const size_t bots = list_ranking.size();
  if (league->TargetRankPoints.size() < bots || league->TargetRankPointsDesviation.size() < bots) {
    engine::Debug::LogError("[RivalRank] the league asset of level " +
                            std::to_string(SavedData::LoadInt(kLeagueLevelKey, 0)) + " has " +
                            std::to_string(std::min(league->TargetRankPoints.size(),
                                                    league->TargetRankPointsDesviation.size())) +
                            " targets for " + std::to_string(bots) + " bots");
    return false;
  }
  return true;
}

// --- the bots ---

RivalRankRankingData RivalRankUtils::NewBot(int nameIndex) {
  // Points start at 0, and idbotdata and BotData are left for the caller to set. An index outside
  // the table is kept in idNameData but leaves NameData empty.
  RivalRankRankingData bot;
  bot.idNameData = nameIndex;
  if (nameIndex >= 0 && nameIndex < static_cast<int>(list_player_names.size()))
    bot.NameData = list_player_names[static_cast<size_t>(nameIndex)];
  return bot;
}

void RivalRankUtils::CreateNewRivalRankBots() {
  list_ranking.clear();
  const std::string country = SavedData::LoadString(kCountryKey, "XX");
  std::vector<const RivalRankNaneCountryData*> sameCountry;
  for (const RivalRankNaneCountryData& row : list_player_names)
    if (row.countrycode == country) sameCountry.push_back(&row);

  std::vector<int> chosen;
  // With no row of the player's country this is 0 and the loop is skipped, which also keeps the
  // draw below from indexing an empty list.
  const int attempts = std::min(11, static_cast<int>(sameCountry.size()));
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::optional<int> pick;
    // Each table row is compared with a fresh draw from the country's rows, so earlier rows are
    // favoured and an attempt may pick nothing. With two such rows of different Ids, the first is
    // picked half the time, the second a quarter of the time, and neither in the remaining
    // quarter.
    for (size_t i = 0; i < list_player_names.size(); ++i) {
      const RivalRankNaneCountryData* drawn =
          sameCountry[static_cast<size_t>(Draw(0, static_cast<int>(sameCountry.size())))];
      if (list_player_names[i].Id == drawn->Id) {
        pick = static_cast<int>(i);
        break;
      }
    }
    // Repeated picks are dropped, so chosen may end up shorter than the number of attempts.
    if (pick && std::find(chosen.begin(), chosen.end(), *pick) == chosen.end())
      chosen.push_back(*pick);
  }

  size_t used = 0;
  const int tableSize = static_cast<int>(list_player_names.size());
  for (int slot = 0; slot < numbots; ++slot) {
    const int idbot = Draw(0, kBotAssets);
    const std::shared_ptr<RivalRankBotData> behaviour = LoadBotData(idbot);
    // Draws 0 to 9: the values 0, 1 and 2 ask for a compatriot, so about three bots in ten get one
    // while the list lasts. With four chosen rows at most three are handed out. The other names
    // come from the whole table and may repeat.
    const int draw = Draw(0, 10);
    int nameIndex = 0;
    // The last chosen alias is never used, so a country with a single row gets no bot of its own.
    if (draw > 2 || chosen.empty() || used + 1 >= chosen.size()) {
      nameIndex = Draw(0, tableSize);
    } else {
      nameIndex = chosen[used++];
      engine::Debug::Log("SAME COUNTRY:" + std::to_string(nameIndex));
    }
    RivalRankRankingData bot = NewBot(nameIndex);
    bot.idbotdata = idbot;
    bot.BotData = behaviour;
    list_ranking.push_back(std::move(bot));
  }
  // A new league has no earlier refresh. Zeroing the percentage makes the first update count plays
  // from the start of the window, and it must happen before the save, which stores it.
  lastCheckTimeSpan = engine::TimeSpan::Zero();
  lastCheckTimePercentage = 0;
  SaveRivalRankData(lastCheckTimeSpan);
}

void RivalRankUtils::LoadRivalRankData() {
  // The first two slots serve as the sign of a saved league; if either is missing, a whole new one
  // is made and saved.
  if (!SavedData::HasData(SlotKey(0)) || !SavedData::HasData(SlotKey(1))) {
    CreateNewRivalRankBots();
    return;
  }
  list_ranking.clear();
  const int tableSize = static_cast<int>(list_player_names.size());
  for (int slot = 0; slot < numbots; ++slot) {
    const std::string value = SavedData::LoadString(SlotKey(slot), "");
    // A blank slot adds no bot, so the league can hold fewer than numbots. LeagueUsable therefore
    // goes by the list's real size.
    if (value.empty()) continue;
    const auto parts = ParseSlot(value);
    // The middle number is a row of the names table, so it is checked against the table's size,
    // and the table must be loaded before this method runs.
    if (!parts || (*parts)[1] < 0 || (*parts)[1] >= tableSize) {
      engine::Debug::LogWarning("[RivalRank] " + SlotKey(slot) + " \"" + value +
                                "\" cannot be read back; a new bot takes the slot");
      // The replacement starts at 0 points and reaches the store with the next SaveRivalRankData.
      RivalRankRankingData bot = NewBot(Draw(0, tableSize));
      bot.idbotdata = Draw(0, kBotAssets);
      bot.BotData = LoadBotData(bot.idbotdata);
      list_ranking.push_back(std::move(bot));
      continue;
    }
    RivalRankRankingData bot = NewBot((*parts)[1]);
    bot.idbotdata = (*parts)[0];
    bot.BotData = LoadBotData(bot.idbotdata);
    bot.points = (*parts)[2];
    list_ranking.push_back(std::move(bot));
  }
  const std::string span = SavedData::LoadString(kLastTimeSpanKey, "00:00");
  if (const auto parsed = engine::TimeSpan::TryParse(span)) {
    lastCheckTimeSpan = *parsed;
  } else {
    engine::Debug::LogWarning("[RivalRank] " + std::string(kLastTimeSpanKey) + " \"" + span +
                              "\" is not a time span");
    lastCheckTimeSpan = engine::TimeSpan::Zero();
  }
  lastCheckTimePercentage = SavedData::LoadFloat(kLastPercentageKey, 0);
}

// Writes the three numbers in the order ParseSlot reads them. The span comes from the argument but
// the percentage from lastCheckTimePercentage, so callers must set that member first.
void RivalRankUtils::SaveRivalRankData(engine::TimeSpan lastCheck) {
  for (size_t i = 0; i < list_ranking.size(); ++i) {
    const RivalRankRankingData& bot = list_ranking[i];
    SavedData::SaveString(SlotKey(static_cast<int>(i)), std::to_string(bot.idbotdata) + ":" +
                                                            std::to_string(bot.idNameData) + ":" +
                                                            std::to_string(bot.points));
  }
  SavedData::SaveString(kLastTimeSpanKey, lastCheck.ToString());
  SavedData::SaveFloat(kLastPercentageKey, lastCheckTimePercentage);
}

void RivalRankUtils::StartNewRivalRank() {
  CreateNewRivalRankBots();
  const int next = SavedData::LoadInt(kLeagueLevelKey, 0) + 1;
  // The next level is probed by loading its asset. If the last one is level 4, a saved 4 gives 5,
  // which is not found, and the league returns to 0.
  const bool exists = engine::Resources::Load<RivalRankLeaderboardSim>(
                          kLeaguePrefix + std::to_string(next)) != nullptr;
  SavedData::SaveInt(kLeagueLevelKey, exists ? next : 0);
}

int RivalRankUtils::RRLastTournamentID() {
  return SavedData::LoadInt(kLastTournamentKey, -1);
}

// --- the update ---

double RivalRankUtils::WindowFraction(engine::DateTime start, engine::DateTime end,
                                      engine::DateTime now, bool isfinished) {
  // Tested first, so from here on some time is left.
  if (now >= end) return 1;
  const double left = (end - now).TotalSeconds();
  // In a 48 hour window with 12 hours left this gives 1 - 12/48 = 0.75. With 60 hours left, before
  // the start, it gives -0.25, which is returned as 0. With 3 hours left the result is 1 instead
  // of 0.9375, because the final rush has begun.
  double t = 1 - left / (end - start).TotalSeconds();
  if (t > 1 || isfinished || left <= kFinalRushMinutes * 60) return 1;
  if (t < 0) return 0;
  return t;
}

void RivalRankUtils::UpdateRankData(const DataTournament& currenttournament,
                                    engine::DateTime datenow, bool isfinished) {
  if (list_player_names.empty()) LoadAllPlayersData();
  if (list_player_names.empty()) {
    engine::Debug::LogError("[RivalRank] no names table: the league is not updated");
    return;
  }
  if (list_ranking.empty()) LoadRivalRankData();
  if (!leaderboardSIM) GetLeaderboarSim();
  // An unusable league stops the update before any bot is changed, so the last ranking and
  // YourRanking stay as they were.
  if (!LeagueUsable(leaderboardSIM.get())) return;

  const engine::DateTime start = engine::DateTime::FromFileTimeUtc(
      TournamentUtils::LoadUTCStartDate(currenttournament, datenow));
  const engine::DateTime end = engine::DateTime::FromFileTimeUtc(
      TournamentUtils::LoadUTCEndDate(currenttournament, datenow));
  const double t = WindowFraction(start, end, datenow, isfinished);

  for (size_t i = 0; i < list_ranking.size(); ++i) {
    RivalRankRankingData& bot = list_ranking[i];
    if (!bot.BotData) continue;
    // The goal is drawn again on each refresh: a target of 100 with a deviation of 20 gives 100 to
    // 119. A deviation of 0 adds nothing.
    const int goal = leaderboardSIM->TargetRankPoints[i] +
                     Draw(0, leaderboardSIM->TargetRankPointsDesviation[i]);
    // The most points the curve grants at this moment, rounded up: a goal of 110 at a curve value
    // of 0.33 gives 36.3, so 37.
    const int cap = static_cast<int>(
        std::ceil(static_cast<float>(goal) *
                  bot.BotData->EvolutionPointsOverTime.Evaluate(static_cast<float>(t))));
    // A smaller goal or a dip in the curve can put the cap below what the bot already has. It then
    // keeps its points, so a bot never drops.
    if (bot.points >= cap) continue;
    const std::vector<float>& plays = bot.BotData->EvolutionPlaysPorcentage;
    // Finds the first play not before the last refresh. With plays at 0.1, 0.25, 0.4, 0.6 and 0.8,
    // a last refresh at 0.3 and t at 0.7, the plays at 0.4 and 0.6 earn points and the loop stops
    // at 0.8.
    size_t index = plays.size();
    for (size_t k = 0; k < plays.size(); ++k)
      if (plays[k] >= lastCheckTimePercentage) {
        index = k;
        break;
      }
    // The first entry of the list earns nothing; counting begins at the second.
    if (index == 0) index = 1;
    int points = bot.points;
    for (;; ++index) {
      // With no plays left the bot gets its full goal at once, even where the curve's cap is still
      // lower.
      if (index >= plays.size()) {
        points = std::max(cap, goal);
        break;
      }
      if (plays[index] > t) break;
      // Each play is worth 1 to 3 points, and the cap is tested afterwards, so the last play may
      // pass it by up to two: 54 plus 3 is 57 against a cap of 55.
      points += Draw(1, 4);
      if (points >= cap) break;
    }
    bot.points = points;
  }
  // Changed only after the loop, because each bot's search starts from the previous percentage,
  // and before the save that writes it.
  lastCheckTimePercentage = static_cast<float>(t);
  lastCheckTimeSpan = datenow - start;
  SaveRivalRankData(lastCheckTimeSpan);

  list_ranking_ordenada = list_ranking;
  RivalRankRankingData player;
  player.points = SavedData::LoadInt(kPlayerPointsKey, 0);
  list_ranking_ordenada.push_back(std::move(player));
  // Ascending and stable: the player was added last, so on equal points it stays behind the bots
  // in the list and therefore ranks above them.
  std::stable_sort(list_ranking_ordenada.begin(), list_ranking_ordenada.end(),
                   [](const RivalRankRankingData& a, const RivalRankRankingData& b) {
                     return a.points < b.points;
                   });
  int playerAt = 0;
  for (size_t i = 0; i < list_ranking_ordenada.size(); ++i)
    if (!list_ranking_ordenada[i].BotData) playerAt = static_cast<int>(i);
  // Turns the ascending index into a place from the top: of ten entries, index 7 gives 10 - 1 - 7
  // = 2, the third place.
  YourRanking = static_cast<int>(list_ranking_ordenada.size()) - 1 - playerAt;
}

int RivalRankUtils::SortByPoints(const RivalRankRankingData& rankA,
                                 const RivalRankRankingData& rankB) {
  return rankA.points < rankB.points ? -1 : 1;
}

std::string RivalRankUtils::GetOrdinal(int num) {
  if (num < 1) return std::to_string(num);
  // The teens are tested before the last digit: 11 and 112 take "th", while 21 takes "st" and 102
  // takes "nd".
  switch (num % 100) {
    case 11:
    case 12:
    case 13:
      return "th";
    default:
      break;
  }
  switch (num % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}
