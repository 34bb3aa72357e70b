// The rival rank league against a small league of its own (written under the test's data folder
// ahead of the content): every bot aims at 10 points along a straight curve and plays at the
// tenths of the window. The window fractions before and inside the final rush, the caps the
// bots climb to, the player's place, the saved slots read back (good, malformed, beyond the
// names table) and the same-country aliases; and the league the game ships.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/resources/texture.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/rival_rank_utils.h"
#include "meta/tournaments/tournament_rival_rank.h"
#include "meta/tournaments/tournament_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

// A ten-day window from Monday 4 March 2019.
const DateTime kStart = DateTime(2019, 3, 4, 0, 0, 0, engine::DateTimeKind::Utc);
// Ten days are 14400 minutes, so 60 hours in is a fraction of 0.25 and day 5 is 0.5, the values
// the cases below build on.
const DateTime kEnd = kStart.AddDays(10);

// Each test gets its own content root with the names table, the bot behaviours and league level 0.
// The shipped roots stay behind it, so a file not written here, such as a second league level,
// still comes from the content.
class RivalRankLeagueTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = dataDir() / "league";
    std::filesystem::create_directories(root_ / "Data/RivalRank");
    // Twelve aliases: one Spanish, four French, seven American.
    std::string table = "<database>";
    // Position i becomes alias number i with Id 100 + i. The counts per country matter to the test
    // of the player's country, which needs exactly one ES and four FR.
    const char* countries[] = {"US", "FR", "US", "FR", "ES", "US",
                               "FR", "US", "US", "FR", "US", "US"};
    for (int i = 0; i < 12; ++i)
      table += "<player><index>" + std::to_string(100 + i) + "</index><userid>alias" +
               std::to_string(i) + "</userid><country>" + countries[i] + "</country></player>";
    Write("Data/RivalRank/rr_userdata.xml", table + "</database>");
    // All behaviours are identical, so the points a new bot can reach do not depend on which asset
    // it draws.
    for (int n = 0; n < RivalRankUtils::kBotAssets; ++n)
      Write("Data/RivalRank/RivalRankBotData" + std::to_string(n) + ".asset.json",
            R"({"format": "asset/1", "type": "RivalRankBotData", "fields": {
                "EvolutionPointsOverTime": [[0, 0], [1, 1]],
                "EvolutionPlaysPorcentage": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9]}})");
    // A deviation of 0 for each of the nine targets fixes the goal at exactly 10, which lets the
    // tests state exact bounds for the points.
    Write("Data/RivalRank/RivalRankLeaderboardSim0.asset.json",
          R"({"format": "asset/1", "type": "RivalRankLeaderboardSim", "fields": {
              "TargetRankPoints": [10, 10, 10, 10, 10, 10, 10, 10, 10],
              "TargetRankPointsDesviation": [0, 0, 0, 0, 0, 0, 0, 0, 0],
              "Rewards": [{"cartas_probables": [{"categories": "carta_otras", "oddity": "money",
                           "num_value_min": 500, "num_value_max": 501}]}]}})");
    std::vector<std::filesystem::path> roots = engine::Resources::Roots();
    roots.insert(roots.begin(), root_);
    engine::Resources::SetRoots(roots);

    tournament_.id = 41;
    // The update gets only the tournament, so the window has to be saved under its id before the
    // first Update.
    TournamentUtils::SaveTournamentDates(tournament_.id, kStart.ToFileTimeUtc(),
                                         kEnd.ToFileTimeUtc());
    // A fixed seed makes the drawn aliases and the points of each play repeat from run to run.
    engine::Random::InitState(7);
  }

  void Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path) << text;
  }
  // Nine stored bots of asset 0 with the given points, and the stored fraction.
  static void StoreBots(const std::vector<int>& points, float fraction = 0) {
    // A slot reads behaviour, alias, points, so bot 4 with 5 points is stored as "0:4:5". Nine
    // points values are needed to fill the whole league.
    for (size_t i = 0; i < points.size(); ++i)
      SavedData::SaveString(RivalRankUtils::SlotKey(static_cast<int>(i)),
                            "0:" + std::to_string(i) + ":" + std::to_string(points[i]));
    // The stored fraction is where the next update resumes: only the plays after it, up to the
    // current fraction, are still to be made.
    SavedData::SaveFloat(RivalRankUtils::kLastPercentageKey, fraction);
  }
  void Update(DateTime now, bool finished = false) {
    RivalRankUtils::UpdateRankData(tournament_, now, finished);
  }

  std::filesystem::path root_;
  DataTournament tournament_;
};

TEST_F(RivalRankLeagueTest, TheWindowRunsFromStartToEndAndTheLastThreeHoursCountAsOver) {
  struct Case {
    const char* name;
    DateTime now;
    bool finished;
    double fraction;
  };
  // The step into the final rush lies between the two minute cases: 181 minutes left gives 1 -
  // 181/14400, about 0.9874, while 180 gives a full 1. The last case shows that the finished flag
  // overrides a clock still at 0.25.
  const Case cases[] = {
      {"before the start", kStart.AddDays(-1), false, 0},
      {"at the start", kStart, false, 0},
      {"a quarter in", kStart.AddHours(60), false, 0.25},
      {"181 minutes left", kEnd.AddMinutes(-181), false, 1 - 181.0 / (10 * 24 * 60)},
      {"180 minutes left", kEnd.AddMinutes(-180), false, 1},
      {"at the end", kEnd, false, 1},
      {"past the end", kEnd.AddDays(3), false, 1},
      {"finished early", kStart.AddHours(60), true, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(RivalRankUtils::WindowFraction(kStart, kEnd, c.now, c.finished), c.fraction, 1e-12)
        << c.name;
}

TEST_F(RivalRankLeagueTest, BotsClimbTowardTheirCapAndReachTheirGoalOnceTheWindowIsOver) {
  // Goal 10 on a straight curve: the cap is ceil(10 t); plays of 1 to 3 points from the second
  // play on, each moment at most t, until the cap; a walk past the last play lands on the goal.
  struct Case {
    const char* name;
    double days;    // into the window
    float stored;   // the fraction of the last update
    int before;     // each bot's points
    int low, high;  // where every bot must stand
  };
  // Half way, the cap is 5 and the moments 0.1 to 0.5 have passed. The first earns nothing, so
  // four plays of at least 1 give 4. A play is made only below the cap, so the most is 4 + 3 = 7.
  // From 0.45 with 3 points only the play at 0.5 remains, hence 4 to 6. At 9.95 days 72 minutes
  // are left, which counts as over: the top is 9 + 3 = 12, and eight plays of 1 would stop at 8
  // without the final step to 10.
  const Case cases[] = {
      {"at the start nothing is allowed", 0, 0, 0, 0, 0},
      {"the first play never earns", 1.5, 0, 0, 0, 0},
      {"half way, four plays toward 5", 5, 0, 0, 4, 7},
      {"half way after 0.45, one more play", 5, 0.45f, 3, 4, 6},
      {"a bot already at its cap waits", 5, 0.3f, 6, 6, 6},
      {"inside the final rush, the goal or a little past it", 9.95, 0, 0, 10, 12},
  };
  for (const Case& c : cases) {
    // The league lives in static members that outlast a case. Reset empties them but leaves the
    // saved slots, so the following Update reads what StoreBots has just written.
    RivalRankUtils::Reset();
    StoreBots(std::vector<int>(9, c.before), c.stored);
    Update(kStart + TimeSpan::FromDays(c.days));
    ASSERT_EQ(RivalRankUtils::list_ranking.size(), 9u) << c.name;
    for (const RivalRankRankingData& bot : RivalRankUtils::list_ranking) {
      EXPECT_GE(bot.points, c.low) << c.name;
      EXPECT_LE(bot.points, c.high) << c.name;
    }
  }
}

TEST_F(RivalRankLeagueTest, AnUpdateSavesTheBotsAndTheMomentItReached) {
  StoreBots(std::vector<int>(9, 0));
  Update(kStart.AddDays(5));
  const RivalRankRankingData& first = RivalRankUtils::list_ranking[0];
  EXPECT_EQ(SavedData::LoadString("RR_0"), "0:0:" + std::to_string(first.points));
  // The moment is saved twice, as the time since the start of the window and as the fraction of
  // it: five days of ten give 0.5.
  EXPECT_EQ(SavedData::LoadString("RRlastts"), "5.00:00:00");
  EXPECT_FLOAT_EQ(SavedData::LoadFloat("RRlasttsp"), 0.5f);

  // A new run reads them back and goes on from there.
  const std::vector<RivalRankRankingData> before = RivalRankUtils::list_ranking;
  RivalRankUtils::Reset();
  Update(kStart.AddDays(5));
  ASSERT_EQ(RivalRankUtils::list_ranking.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(RivalRankUtils::list_ranking[i].idNameData, before[i].idNameData);
    // The second update happens at the same moment as the first, and the check asks only that no
    // bot loses points by being read back.
    EXPECT_GE(RivalRankUtils::list_ranking[i].points, before[i].points);
  }
  EXPECT_EQ(RivalRankUtils::lastCheckTimeSpan, TimeSpan::FromDays(5));
}

TEST_F(RivalRankLeagueTest, ThePlayersPlaceCountsFromTheTopWithBotsWithoutBehaviourAmongThem) {
  // Before the start no bot moves: the stored points stand.
  struct Case {
    const char* name;
    std::vector<std::string> slots;
    int player;
    int place;
  };
  const std::vector<std::string> nine = {"0:0:2",  "0:1:4",  "0:2:6",  "0:3:8", "0:4:10",
                                         "0:5:12", "0:6:14", "0:7:16", "0:8:18"};
  std::vector<std::string> ghost = nine;
  ghost[8] = "7:8:50";  // no behaviour asset 7: it stands in the ranking as the player does
  // The place counts from 0 at the top. With 13 points the bots at 14, 16 and 18 stand above the
  // player, so the place is 3. In the last case the player has 0 points, yet the entry with 50 and
  // no behaviour is found first from the top and gives place 0.
  const Case cases[] = {
      {"above every bot", nine, 19, 0},
      {"below every bot", nine, 0, 9},
      {"between the sixth and the seventh bot", nine, 13, 3},
      {"the highest entry without behaviour decides", ghost, 0, 0},
  };
  for (const Case& c : cases) {
    RivalRankUtils::Reset();
    for (size_t i = 0; i < c.slots.size(); ++i)
      SavedData::SaveString(RivalRankUtils::SlotKey(static_cast<int>(i)), c.slots[i]);
    SavedData::SaveInt("PlayerTournamentPoints", c.player);
    Update(kStart.AddDays(-1));
    EXPECT_EQ(RivalRankUtils::YourRanking, c.place) << c.name;
    // The sorted list holds the nine bots and the player, lowest points first, whereas
    // list_ranking holds the bots alone.
    ASSERT_EQ(RivalRankUtils::list_ranking_ordenada.size(), 10u) << c.name;
    for (size_t i = 1; i < RivalRankUtils::list_ranking_ordenada.size(); ++i)
      EXPECT_LE(RivalRankUtils::list_ranking_ordenada[i - 1].points,
                RivalRankUtils::list_ranking_ordenada[i].points)
          << c.name;
  }
}

TEST_F(RivalRankLeagueTest, ASlotThatCannotBeReadBackIsLoggedAndMadeAnew) {
  struct Case {
    const char* name;
    std::string value;
    bool kept;
  };
  // A readable slot has exactly three numbers, and its alias must lie within the table's twelve
  // rows, 0 to 11. So 11 is the last one kept and 12 the first one refused.
  const Case cases[] = {
      {"good", "3:11:17", true},
      {"not numbers", "x:1:2", false},
      {"two parts", "1:2", false},
      {"four parts", "1:2:3:4", false},
      {"an alias beyond the table", "1:12:40", false},
      {"a negative alias", "1:-1:40", false},
  };
  for (const Case& c : cases) {
    RivalRankUtils::Reset();
    // Without clearing the log, the message of an earlier bad slot would satisfy the check for a
    // later one.
    ClearLog();
    StoreBots(std::vector<int>(9, 0));
    // Only slot 4 is spoiled, and the check on index 4 shows that the replacement takes the same
    // position while the league keeps nine bots.
    SavedData::SaveString("RR_4", c.value);
    Update(kStart.AddDays(-1));
    ASSERT_EQ(RivalRankUtils::list_ranking.size(), 9u) << c.name;
    const RivalRankRankingData& bot = RivalRankUtils::list_ranking[4];
    ASSERT_TRUE(bot.NameData.has_value()) << c.name;
    // Holds for kept and replaced bots alike: the alias number is a position in the table, and the
    // row there carries Id 100 plus that position.
    EXPECT_EQ(bot.NameData->Id, 100 + bot.idNameData) << c.name;
    if (c.kept) {
      EXPECT_EQ(bot.idNameData, 11) << c.name;
      EXPECT_EQ(bot.points, 17) << c.name;
    } else {
      // The replacement starts from nothing. The update runs before the start, when no bot can
      // earn, so other points here would have come from the rejected text.
      EXPECT_EQ(bot.points, 0) << c.name;
      EXPECT_TRUE(LogContains("cannot be read back")) << c.name;
    }
    EXPECT_EQ(SavedData::LoadString("RR_4").empty(), false) << c.name;
  }
}

TEST_F(RivalRankLeagueTest, AnEmptySlotIsSkippedAndMissingFirstSlotsMakeANewLeague) {
  StoreBots(std::vector<int>(9, 5));
  SavedData::SaveString("RR_6", "");
  Update(kStart.AddDays(-1));
  EXPECT_EQ(RivalRankUtils::list_ranking.size(), 8u);

  RivalRankUtils::Reset();
  // With the key of slot 1 gone the remaining slots are not reused: all nine bots are drawn again,
  // and their points are 0 instead of the stored 5.
  SavedData::RemoveData("RR_1");
  Update(kStart.AddDays(-1));
  ASSERT_EQ(RivalRankUtils::list_ranking.size(), 9u);
  for (const RivalRankRankingData& bot : RivalRankUtils::list_ranking) {
    EXPECT_EQ(bot.points, 0);
    EXPECT_TRUE(bot.BotData);
  }
  // The saved moment may be negative: a day before the start is stored as minus one day.
  EXPECT_EQ(SavedData::LoadString("RRlastts"), "-1.00:00:00");
}

TEST_F(RivalRankLeagueTest, NewBotsTakeSomeAliasesOfThePlayersCountryButNeverTheLastOneChosen) {
  int french = 0;
  // Aliases are drawn at random, so the upper limits must hold for each seed, while the check that
  // French aliases are used at all looks at the sum of twenty runs, since one run may draw none.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    RivalRankUtils::Reset();
    ClearLog();
    SavedData::SaveString("countrycode", "ES");  // a single Spanish alias
    Update(kStart.AddDays(-1));
    // The log line is counted as the sign of an alias picked for its country. One alias of a
    // country is always left over, so a country with a single alias yields 0 and one with four
    // yields at most 3.
    EXPECT_EQ(CountLog("SAME COUNTRY:"), 0u) << seed;
    // Reset alone would not do here: the saved slots would be read back and no new bots drawn for
    // the next country or seed.
    for (int slot = 0; slot < 9; ++slot) SavedData::RemoveData(RivalRankUtils::SlotKey(slot));

    RivalRankUtils::Reset();
    ClearLog();
    SavedData::SaveString("countrycode", "FR");  // four French aliases: at most three used
    Update(kStart.AddDays(-1));
    EXPECT_LE(CountLog("SAME COUNTRY:"), 3u) << seed;
    french += static_cast<int>(CountLog("SAME COUNTRY:"));
    for (int slot = 0; slot < 9; ++slot) SavedData::RemoveData(RivalRankUtils::SlotKey(slot));
  }
  EXPECT_GT(french, 0);
}

TEST_F(RivalRankLeagueTest, ALeagueWithFewerTargetsThanBotsLeavesTheLeagueAsItWas) {
  Write("Data/RivalRank/RivalRankLeaderboardSim0.asset.json",
        R"({"format": "asset/1", "type": "RivalRankLeaderboardSim", "fields": {
            "TargetRankPoints": [10, 10], "TargetRankPointsDesviation": [0, 0]}})");
  StoreBots(std::vector<int>(9, 5));
  // At the end of the window the bots would move on to their goal of 10, so slot 0 still holding 5
  // points shows that the update stopped before it saved anything.
  Update(kEnd);
  EXPECT_TRUE(LogContains("targets for 9 bots", engine::LogLevel::Error));
  // The player is not placed either, so whoever reads the sorted list after a failed update must
  // cope with an empty one.
  EXPECT_TRUE(RivalRankUtils::list_ranking_ordenada.empty());
  EXPECT_EQ(SavedData::LoadString("RR_0"), "0:0:5");
}

TEST_F(RivalRankLeagueTest, ANamesTableThatCannotBeReadMakesNoBots) {
  // The first table lacks its closing database tag and fails as XML. The second is sound XML and
  // fails only when the index is turned into a number.
  const std::pair<const char*, const char*> cases[] = {
      {"<database><player><index>x</index></player>", "not well-formed"},
      {"<database><player><index>x</index></player></database>", "not a number"},
  };
  for (const auto& [table, error] : cases) {
    RivalRankUtils::Reset();
    engine::Resources::UnloadUnusedAssets();  // the table is read again
    Write("Data/RivalRank/rr_userdata.xml", table);
    Update(kEnd);
    EXPECT_TRUE(LogContains(error, engine::LogLevel::Error)) << table;
    EXPECT_TRUE(RivalRankUtils::list_ranking.empty()) << table;
    // No slot may be written on failure, since a stored slot would be taken for an existing league
    // by the next run.
    EXPECT_FALSE(SavedData::HasData("RR_0")) << table;
  }
}

TEST_F(RivalRankLeagueTest, AMissingLeagueLevelFallsBackToTheFirst) {
  // No league asset exists for level 4, so the getter loads level 0 and also corrects the saved
  // level, which the next line reads.
  SavedData::SaveInt("RRLS", 4);
  ASSERT_TRUE(RivalRankUtils::GetleaderboardSimData());
  EXPECT_EQ(SavedData::LoadInt("RRLS"), 0);

  // A new league goes up a level (the content's second), and after the last back to the first.
  RivalRankUtils::LoadAllPlayersData();
  RivalRankUtils::StartNewRivalRank();
  EXPECT_EQ(SavedData::LoadInt("RRLS"), 1);
  RivalRankUtils::StartNewRivalRank();
  // Relies on the content having two levels: after level 1 there is no next one and the count
  // wraps to 0. Adding a third level to the content would change this number.
  EXPECT_EQ(SavedData::LoadInt("RRLS"), 0);
  EXPECT_EQ(RivalRankUtils::RRLastTournamentID(), -1);
}

TEST(RivalRankOrdinal, TheSuffixFollowsTheEnglishRules) {
  // The last two digits decide before the last one: 11, 12, 13, 111 and 112 take "th", while 21
  // and 101 take "st". For 0 and negative numbers the result is the number itself as text.
  const std::pair<int, const char*> cases[] = {
      {1, "st"},  {2, "nd"},  {3, "rd"},   {4, "th"}, {11, "th"}, {12, "th"},  {13, "th"},
      {21, "st"}, {22, "nd"}, {111, "th"}, {0, "0"},  {-5, "-5"}, {101, "st"}, {112, "th"}};
  for (const auto& [num, suffix] : cases) EXPECT_EQ(RivalRankUtils::GetOrdinal(num), suffix) << num;
}

}  // namespace

namespace {

// The league the game ships: every alias has a flag, every league level a target for each bot,
// every behaviour plays in order, and the texts the screens show are in the table.
class RivalRankContentTest : public coverline::testing::EngineTest {};

TEST_F(RivalRankContentTest, TheShippedLeagueIsCompleteAndEveryAliasHasAFlag) {
  RivalRankUtils::LoadAllPlayersData();
  ASSERT_GE(RivalRankUtils::list_player_names.size(), 30u);
  for (const RivalRankNaneCountryData& row : RivalRankUtils::list_player_names) {
    EXPECT_FALSE(row.namealias.empty()) << row.Id;
    // A flag is found by its file name alone, the country code appended to the folder, so a new
    // country in the table needs a texture of that name.
    EXPECT_TRUE(engine::Resources::Load<engine::Texture2D>(
        std::string(CanvasRivalRankUserItem::kFlagsFolder) + row.countrycode))
        << row.countrycode;
  }
  for (int n = 0; n < RivalRankUtils::kBotAssets; ++n) {
    const auto bot = engine::Resources::Load<RivalRankBotData>(RivalRankUtils::kBotDataPrefix +
                                                               std::to_string(n));
    ASSERT_TRUE(bot) << n;
    EXPECT_GE(bot->EvolutionPlaysPorcentage.size(), 2u) << n;
    // The moments must ascend because they mark a bot's successive plays along the window.
    EXPECT_TRUE(
        std::is_sorted(bot->EvolutionPlaysPorcentage.begin(), bot->EvolutionPlaysPorcentage.end()))
        << n;
    // The curve must end at 1, so that a bot's full goal is due when the window is over.
    EXPECT_FLOAT_EQ(bot->EvolutionPointsOverTime.Evaluate(1), 1) << n;
  }
  // Levels are numbered from 0 without gaps, and the first missing number ends the loop. A level
  // after a gap would go unchecked here, and the check inside demands that at least level 0
  // exists.
  for (int level = 0;; ++level) {
    const auto league = engine::Resources::Load<RivalRankLeaderboardSim>(
        RivalRankUtils::kLeaguePrefix + std::to_string(level));
    if (!league) {
      EXPECT_GE(level, 1);
      break;
    }
    // One target and one deviation for each of the nine bots: with fewer targets the update logs
    // an error and leaves the league as it was.
    EXPECT_EQ(league->TargetRankPoints.size(), 9u) << level;
    EXPECT_EQ(league->TargetRankPointsDesviation.size(), 9u) << level;
    EXPECT_FALSE(league->Rewards.empty()) << level;
  }
  // A text counts as present when it differs from its key. That calls for a language other than
  // English, whose words may equal keys such as "You".
  LoadLanguage::setLanguage("es");
  for (const char* key : {"st", "nd", "rd", "th", "You", TournamentRivalRank::kPromoteText})
    EXPECT_NE(LoadLanguage::gettext(key), key) << key;
}

}  // namespace
