// The tournaments of content/: the list of definitions (a daily and a weekly one, each with its
// bots, difficulty and ladder of prize packs), the tournament market, the name lists of the
// simulated users and the texts the tournament records show.

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"
#include "engine/scene/template_asset.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "meta/tournaments/tournament_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

// Shared base for the content tests: each test body starts with the engine support that EngineTest
// sets up, and text lookups go through HasText.
class TournamentContentTest : public coverline::testing::EngineTest {
 protected:
  // A row of the text table (checked in Spanish, where no text equals its key).
  static bool HasText(const std::string& key) {
    // The language is set on every call, so a check does not depend on what an earlier step
    // selected. It stays Spanish afterwards. The comparison works because a key without a row
    // comes back as the key itself.
    LoadLanguage::setLanguage("es");
    return LoadLanguage::gettext(key) != key;
  }
};

TEST_F(TournamentContentTest, TheListHoldsADailyAndAWeeklyTournamentReadyToSchedule) {
  const auto list = DataTournaments::Load();
  ASSERT_NE(list, nullptr);
  // A non-null list is not enough: loading may have reported a problem and still returned
  // something, so the error log must be empty before the definitions are looked at.
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  ASSERT_EQ(list->list_tournaments.size(), 2u);
  // Both sets drop duplicates. Two tournaments sharing an id or a period leave a set of size 1,
  // which the checks after the loop catch.
  std::set<TournamentPeriodicity> periods;
  std::set<int> ids;
  for (const DataTournament& t : list->list_tournaments) {
    SCOPED_TRACE(t.id);
    ids.insert(t.id);
    periods.insert(t.Periodicity);
    EXPECT_TRUE(HasText(t.name)) << t.name;
    EXPECT_TRUE(HasText(t.description)) << t.description;
    // Compares the resolved characters with the listed ones: a name that resolves to nothing would
    // make the first list shorter.
    EXPECT_EQ(t.CompatibleCharacters().size(), t.characters_compatibles.size());
    EXPECT_FALSE(t.characters_compatibles.empty());
    // An ASSERT, since the pointer is dereferenced on the next line; a failure leaves the whole
    // test, so the tournaments after it are not checked.
    ASSERT_TRUE(t.BotsConfiguration);
    EXPECT_GT(t.BotsConfiguration->GamesPerHourHard.Evaluate(1), 0);
    ASSERT_TRUE(t.Difficulty);
    EXPECT_LT(t.Difficulty->EasyLevelCombat, t.Difficulty->MediumLevelCombat);
    EXPECT_LT(t.Difficulty->MediumLevelCombat, t.Difficulty->HardLevelCombat);
    EXPECT_GT(t.StepTicks(), 0);
    // Both dates start equal, so a calculation that left them untouched would fail the strict
    // comparison below.
    int64_t start = 0, end = 0;
    TournamentUtils::CalculateNextDates(
        t, engine::DateTime(2026, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc), start, end);
    EXPECT_LT(start, end);
  }
  EXPECT_EQ(ids.size(), 2u) << "ids are unique";
  // With exactly two tournaments, equality of the sets asks for one of each period; two daily ones
  // would fail here even with different ids.
  EXPECT_EQ(periods, (std::set<TournamentPeriodicity>{TournamentPeriodicity::DAILY,
                                                      TournamentPeriodicity::WEEKLY}));
}

TEST_F(TournamentContentTest, EachLadderClimbsFourOrFiveTiersOfPacksThatExist) {
  const auto list = DataTournaments::Load();
  ASSERT_NE(list, nullptr);
  for (const DataTournament& t : list->list_tournaments) {
    SCOPED_TRACE(t.id);
    ASSERT_TRUE(t.Rewards);
    // The order of this list matters: tiers are compared with their neighbour, so a new tier has
    // to be inserted at its place by score and not just appended.
    const auto& tiers = t.Rewards->Rewards;
    EXPECT_GE(tiers.size(), 4u);
    EXPECT_LE(tiers.size(), 5u);
    for (size_t i = 0; i < tiers.size(); ++i) {
      SCOPED_TRACE(tiers[i].name);
      // The comparison is strict, so two tiers with the same score fail. The guard on i keeps the
      // unsigned i - 1 from wrapping around at the first tier.
      if (i > 0) EXPECT_LT(tiers[i - 1].score, tiers[i].score) << "ascending score";
      EXPECT_TRUE(HasText(tiers[i].name));
      EXPECT_FALSE(tiers[i].prizes.empty());
      EXPECT_LE(tiers[i].prizes.size(), 4u) << "a reward card has four slots";
      for (const RankedRewardPrizeCategory& prize : tiers[i].prizes) {
        ASSERT_TRUE(prize.reward);
        EXPECT_GT(prize.Quantity, 0);
        EXPECT_TRUE(prize.reward->Icon);
        EXPECT_FALSE(prize.reward->cards.empty());
        // Cards() resolves the listed cards. A pack that lists three and resolves two fails here,
        // while the check above only asks for a non-empty list.
        EXPECT_EQ(prize.reward->Cards().size(), prize.reward->cards.size()) << "cards exist";
      }
    }
  }
}

TEST_F(TournamentContentTest, TheMarketSellsCardsThatExistForCups) {
  const auto market =
      engine::Resources::Load<DataTournametItemsList>(DataTournametItemsList::kResourcePath);
  ASSERT_NE(market, nullptr);
  // Without this an empty market would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(market->storeitems.empty());
  std::set<int> ids;
  for (const DataTournamentItems& item : market->storeitems) {
    SCOPED_TRACE(item.id);
    // insert() reports false when the id is already in the set, so the failure names the repeated
    // item through the trace above.
    EXPECT_TRUE(ids.insert(item.id).second);
    EXPECT_NE(item.Card(), nullptr);
    EXPECT_GT(item.counter_cards, 0);
    EXPECT_GT(item.price_cups, 0);
  }
}

TEST_F(TournamentContentTest, TheFourNameListsHoldAFewHundredNamesOfSingleBlanks) {
  // The files are numbered from 1 up to and including MAX_FILES; raising that constant requires
  // another name file.
  for (int n = 1; n <= UserGenerator::MAX_FILES; ++n) {
    const std::string path = "Tournaments/players" + std::to_string(n);
    SCOPED_TRACE(path);
    const auto names = engine::Resources::Load<engine::TextAsset>(path);
    ASSERT_NE(names, nullptr);
    std::istringstream lines(names->text());
    int count = 0;
    // The count goes up once per line read, blank lines included. A newline at the very end of the
    // file adds no extra line.
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_FALSE(line.empty());
      EXPECT_EQ(line.find("  "), std::string::npos) << line;
      EXPECT_NE(line.front(), ' ');
    }
    EXPECT_GE(count, 200);
    // A population made from the list, as the simulation does.
    std::istringstream reader(names->text());
    // The seed is the file's number, so each list gives its own population, the same one on every
    // run.
    engine::RandomSource r(static_cast<uint32_t>(n));
    const FakeUsersList users = UserGenerator::GenerateFakeUsers(
        reader, r, TriangleCurve{0.1, 0.2, 0.15}, TriangleCurve{0.3, 0.5, 0.4});
    // The reader form adds ANONYMOUS_USERS to the names, one user per line: a list of 200 names
    // gives 200 + ANONYMOUS_USERS users.
    EXPECT_EQ(static_cast<int>(users.users.size()), count + UserGenerator::ANONYMOUS_USERS);
  }
}

TEST_F(TournamentContentTest, EachTournamentsBotsPlayEveryClassTheHardestMost) {
  const auto list = DataTournaments::Load();
  ASSERT_NE(list, nullptr);
  for (const DataTournament& t : list->list_tournaments) {
    SCOPED_TRACE(t.id);
    ASSERT_TRUE(t.BotsConfiguration);
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) names.push_back("u" + std::to_string(i));
    // Fixed seeds, 5 here and 8 for the tournament, make the averages below the same on every run,
    // so comparing them does not depend on luck.
    engine::RandomSource r(5);
    FakeUsersList users = UserGenerator::GenerateFakeUsersFromNames(
        names, r, TriangleCurve{0.1, 0.25, 0.15}, TriangleCurve{0.3, 0.5, 0.4});
    // The first occurrence after a Monday noon, played whole in quarter hours.
    int64_t start = 0, end = 0;
    TournamentUtils::CalculateNextDates(
        t, engine::DateTime(2026, 3, 2, 12, 0, 0, engine::DateTimeKind::Utc), start, end);
    const auto from = engine::DateTime::FromFileTimeUtc(start);
    const auto to = engine::DateTime::FromFileTimeUtc(end);
    auto s = UserGenerator::GenerateTournament(
        t.id, users, std::make_shared<engine::RandomSource>(8), from, to, t.NumberOfParcipants,
        t.SimulatedPercentage, t.HardCompetitorsPercentage, t.AverageCompetitorsPercentage,
        t.CopyCatsPercentage, *t.BotsConfiguration);
    // The loop has no other limit than Ended, which the time step has to set once the clock
    // reaches the end. One day of tournament takes 96 of these steps.
    for (engine::DateTime clock = from; !s->Ended; clock = clock.AddMinutes(15))
      UserGenerator::SimulateCompleteTimeStep(*s, clock, clock.AddMinutes(15),
                                              *t.BotsConfiguration);
    double wins[3] = {}, count[3] = {};
    // Stops at Simulated: the copy-cats and padding users behind that index have no planned hours
    // and would distort the averages.
    for (int i = 0; i < s->Simulated; ++i) {
      const FakeUserEntry& e = s->entries[static_cast<size_t>(i)];
      // Level() serves as the index: 0 is easy, 1 medium and 2 hard.
      wins[e.Level()] += e.Wins();
      count[e.Level()] += 1;
    }
    for (int level = 0; level < 3; ++level) {
      // Checked before the divisions, which would otherwise be 0/0 for a class without users.
      ASSERT_GT(count[level], 0) << level;
      EXPECT_GT(wins[level] / count[level], 1) << "class " << level << " plays";
    }
    // Averages are compared and not sums, because the blocks differ in size: a large easy block
    // could win more in total than a small hard one.
    EXPECT_GT(wins[2] / count[2], wins[1] / count[1]) << "hard users play most";
    EXPECT_GT(wins[1] / count[1], wins[0] / count[0]);
  }
}

TEST_F(TournamentContentTest, TheSimulationTemplateLoadsThePopulationAndWritesNoDumps) {
  const auto tmpl = engine::Resources::Load<engine::Template>(
      "CentinelasPrefabs/Tournaments/TournamentSimulation");
  ASSERT_TRUE(tmpl);
  // A plain pointer into the template's object tree, so tmpl has to stay alive for as long as sim
  // is used.
  const auto* sim = tmpl->root()->GetComponent<TournamentSimulation>();
  ASSERT_NE(sim, nullptr);
  EXPECT_TRUE(sim->LoadUsersOnAwake);
  EXPECT_FALSE(sim->DumpData);
  EXPECT_TRUE(sim->SaveSimulation);
  EXPECT_EQ(sim->SimulationScene, "tournament");
  ASSERT_TRUE(sim->BotsConfig);
  EXPECT_EQ(sim->BotsConfig.path(), "Data/Tournaments/bots_daily");
  // A triangle needs its mode between its ends. Equal values are allowed and give a fixed draw.
  EXPECT_LE(sim->TournamentEntries.Min, sim->TournamentEntries.Mode);
  EXPECT_LE(sim->TournamentEntries.Mode, sim->TournamentEntries.Max);
  for (const char* key : {"LEADERBOARD", "LEADERBOARD_TOP", "LEADERBOARD_GLOBAL"})
    EXPECT_TRUE(HasText(key)) << key;
}

TEST_F(TournamentContentTest, TheTextsTheRecordsShowAreInTheTable) {
  // The keys are matched literally, with case and blanks: "Cards" and "CARDS" are two rows, as are
  // "th" and "th or better".
  for (const char* key : {"Saving", "Syncing", "Progress", "Cards", "GET_MORE_THAN", "CARDS",
                          "CURRENT RANK", "Place", "th or better", "Current place", "th"})
    EXPECT_TRUE(HasText(key)) << key;
}

}  // namespace
