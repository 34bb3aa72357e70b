// The tournament simulation component in a scene stepped through the engine's frames: the
// population file (missing, unreadable, empty, valid), starting, stepping in real time and
// fast, the end of a tournament, saving and loading, the player's record, the ranking and its
// sliced ordering, and the balancing dumps.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournament_leaderboard.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using UG = UserGenerator;

// Most tests pass this as the tournament's start and also as `now`, so the simulation's clock
// begins with no time elapsed.
const DateTime kStart(2026, 3, 2, 10, 0, 0, DateTimeKind::Utc);  // a Monday

// A triangle with its three values equal has no width, so a draw from it can only give x. That
// lets the tests expect exact counts, such as 300 entries from Fixed(300).
TriangleCurve Fixed(double x) {
  return TriangleCurve{x, x, x};
}

// A population of `count` users named "u<i>" written as the users file.
void WriteUsers(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("u" + std::to_string(i));
  // The constant seed makes the same count give the same population on each run.
  engine::RandomSource r(9);
  const FakeUsersList users = UG::GenerateFakeUsersFromNames(names, r, Fixed(0.2), Fixed(0.4));
  // An ASSERT returns from this helper only and needs a void function. A failed write is recorded
  // as a failure, but the calling test still runs on.
  ASSERT_EQ(StorageUtils::WriteAllTextLocal("users.json", UG::SerializeUsersListToJson(users)), 0);
}

// A CSV line's fields: ';' separates, a quoted field may hold ';', quotes doubled and breaks.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // One open row from the start keeps rows.back() valid. A field is stored when ';' or a line
  // break follows it, so the text must end with a line break. For example, `a;"b;c"` and a break
  // give one row with the fields a and b;c.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote has to be tested before the closing one. Otherwise the first of the two
      // would end the field, and a ';' later in the name would split it.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        // Steps over the second quote of the pair, which would otherwise be read as the closing
        // one.
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      rows.back().push_back(field);
      field.clear();
      // A line break opens the next row at once, so after the last line one empty row is left
      // over.
      rows.emplace_back();
    } else {
      field += c;
    }
  }
  // Drops the row opened by the final line break, so rows.size() is the number of lines. An empty
  // text gives no rows.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// Binary mode returns the bytes as they are on disk, with no line break conversion. A file that
// cannot be opened gives an empty string, so a test comparing two reads must first check that the
// text is not empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Fixture holding the tournament data that the tests start from. Make() builds the component on
// top of the engine set up by the base class.
class TournamentSimulationTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // the bots configuration.
    ASSERT_TRUE(tournament_.BotsConfiguration.Load("Data/Tournaments/bots_daily"));
    tournament_.id = 3;
    tournament_.CopyCatsPercentage = 0.5f;
  }

  // The component on a new object, set up before it wakes.
  TournamentSimulation* Make(int participants = 300, bool realTime = false) {
    // Created inactive, so adding the component does not wake it yet and the fields below can be
    // set first.
    engine::GameObject* go = engine::GameObject::Create("TournamentSimulation", nullptr, false);
    auto* sim = go->AddComponent<TournamentSimulation>();
    // With the seed fixed, the draws of a simulation are the same on each run.
    sim->FixedSeed = true;
    sim->Seed = 17;
    sim->RealTime = realTime;
    // Dumps and saves are off by default, because a component with them on writes files when it is
    // destroyed. The tests about those files switch them on again.
    sim->DumpData = false;
    sim->SaveSimulation = false;
    sim->UsersHardPerc = Fixed(0.2);
    sim->UsersMidPerc = Fixed(0.4);
    sim->TournamentEntries = Fixed(participants);
    sim->PercentageSimulated = Fixed(0.8);
    sim->TournamentHardEntriesPerc = Fixed(0.2);
    sim->TournamentMidEntriesPerc = Fixed(0.3);
    sim->BotsConfig = tournament_.BotsConfiguration;
    // Activation wakes the component, so a field read on waking has to be set above this line.
    go->SetActive(true);
    // The game object keeps the component. A test ends its life with engine::Destroy on the object
    // and must not delete the pointer.
    return sim;
  }

  DataTournament tournament_;
};

// --- the population -----------------------------------------------------------------------

TEST_F(TournamentSimulationTest, AValidUsersFileIsReadAsItStands) {
  WriteUsers(50);
  // The text before loading is kept to show at the end that reading a valid file does not write it
  // again.
  const std::string before = StorageUtils::ReadAllTextLocal("users.json");
  TournamentSimulation* sim = Make();
  sim->LoadUsers();
  ASSERT_TRUE(sim->Users());
  EXPECT_EQ(sim->Users()->users.size(), 50u);
  EXPECT_TRUE(LogContains("[TournamentSimulation:LoadUsers] Local file"));
  EXPECT_FALSE(LogContains("[LoadUsers] No local users. Creating..."));
  EXPECT_EQ(StorageUtils::ReadAllTextLocal("users.json"), before);
}

// One state of the users file and the log line that loading it must produce. A null text means no
// file, while an empty string means a file of no bytes, and the two are logged differently.
struct UsersFileCase {
  const char* name;
  const char* text;  // nullptr: no file
  const char* line;
};

class UsersFileRegenerationTest : public TournamentSimulationTest,
                                  public ::testing::WithParamInterface<UsersFileCase> {};

// Four kinds of bad content and a missing file must end alike: a new population in memory and on
// disk, no tournament file, and the player's saved values untouched.
TEST_P(UsersFileRegenerationTest, MakesANewPopulationDropsTheTournamentAndKeepsThePlayersRecord) {
  if (GetParam().text) ASSERT_EQ(StorageUtils::WriteAllTextLocal("users.json", GetParam().text), 0);
  // The content does not matter here. The file just has to exist so that its removal can be seen.
  ASSERT_EQ(StorageUtils::WriteAllTextLocal("tournament.json", "{}"), 0);
  // The player is in the middle of a tournament.
  SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, 2500);
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, 2500);
  SavedData::SaveInt(PlayerDataHelper::kVictories, 4);
  SavedData::SaveInt(PlayerDataHelper::kTournamentID, 1);
  SavedData::SaveInt(PlayerDataHelper::kRank, 2);

  TournamentSimulation* sim = Make();
  sim->LoadUsers();
  EXPECT_TRUE(LogContains(GetParam().line)) << GetParam().line;
  EXPECT_TRUE(LogContains("[LoadUsers] No local users. Creating..."));
  ASSERT_TRUE(sim->Users());
  EXPECT_GE(sim->Users()->users.size(), 2000u) << "a name list and the anonymous users";
  // Reading the file back shows that the new population was also written, so the next load finds
  // it.
  EXPECT_EQ(UG::LoadUsersListFromJson("users.json").users.size(), sim->Users()->users.size());
  EXPECT_FALSE(StorageUtils::ExistsLocal("tournament.json"));
  // Making a new population differs from starting a tournament, which sets these points back to 0.
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kPlayerTournamentPoints), 2500);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints), 2500);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kVictories), 4);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentID), 1);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kRank), 2);
}

// A cut-off JSON text takes the error branch. An empty file and a JSON null both count as a list
// that is null, so they share one log line.
INSTANTIATE_TEST_SUITE_P(
    Files, UsersFileRegenerationTest,
    ::testing::Values(
        UsersFileCase{"Missing", nullptr,
                      "[TournamentSimulation:LoadUsers] No Local file, creating it"},
        UsersFileCase{"Unreadable", "{\"users\": [",
                      "[TournamentSimulation:LoadUsers] Error when loading users, creating it"},
        UsersFileCase{"Empty", "",
                      "[TournamentSimulation:LoadUsers] Local file created a null users list, "
                      "creating a new one"},
        UsersFileCase{"Null", "null\n",
                      "[TournamentSimulation:LoadUsers] Local file created a null users list, "
                      "creating a new one"},
        // An hour offset past the day would shift the play plan's hour slots out of the day.
        UsersFileCase{"ATimeZoneOutsideTheDay",
                      R"({"users":[{"name":"Ada","timezone":24,"viplevel":2,"playerlevel":2}],)"
                      R"("hard":[{"name":"Ada","timezone":24,"viplevel":2,"playerlevel":2}]})",
                      "[TournamentSimulation:LoadUsers] Error when loading users, creating it"}),
    [](const ::testing::TestParamInfo<UsersFileCase>& info) { return info.param.name; });

TEST_F(TournamentSimulationTest, WakingLoadsThePopulationOnlyWhenAsked) {
  WriteUsers(40);
  EXPECT_FALSE(Make()->Users());
  // Built by hand and not through Make(), because LoadUsersOnAwake has to be set before the object
  // is activated.
  engine::GameObject* go = engine::GameObject::Create("Other", nullptr, false);
  auto* sim = go->AddComponent<TournamentSimulation>();
  sim->LoadUsersOnAwake = true;
  go->SetActive(true);
  ASSERT_TRUE(sim->Users());
  EXPECT_EQ(sim->Users()->users.size(), 40u);
  EXPECT_TRUE(sim->Rng());
}

TEST_F(TournamentSimulationTest, TheBinaryUsersFileReadsBackItsTree) {
  WriteUsers(30);
  TournamentSimulation* sim = Make();
  sim->LoadUsers();
  // Taken by value: loadusersbinary replaces the component's list, and a reference would end up
  // comparing the new list with itself.
  const FakeUsersList users = *sim->Users();
  sim->saveusersbinary(users, false);
  sim->loadusersbinary();
  EXPECT_EQ(UG::SerializeUsers(*sim->Users()), UG::SerializeUsers(users));
}

// --- starting and the ranking ---------------------------------------------------------------

TEST_F(TournamentSimulationTest, StartingPutsThePlayerLastAndRanksEveryoneByTheInitialScores) {
  WriteUsers(400);
  SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, 900);  // reset by the start
  SavedData::SaveString(PlayerDataHelper::kNickname, "Kestrel");
  TournamentSimulation* sim = Make(300);
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  const Simulation* t = sim->Tournament();
  ASSERT_TRUE(t);
  // Total counts the users without the player, who is added as one more entry at the end. Hence
  // 300 here and 301 entries.
  EXPECT_EQ(t->Total, 300);
  ASSERT_EQ(t->entries.size(), 301u);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kPlayerTournamentPoints), 0);
  const TournamentEntryData* me = sim->PlayerEntry();
  ASSERT_TRUE(me);
  EXPECT_EQ(me->User, &t->entries.back());
  EXPECT_EQ(me->Entry->name, "Kestrel");
  EXPECT_EQ(me->User->Score(), 0);
  const auto& ranking = sim->LeaderboardsRanking();
  ASSERT_EQ(ranking.size(), 301u);
  int above = 0;
  // The comparison adds 1 or 0, which counts the entries that already have points.
  for (const FakeUserEntry& e : t->entries) above += e.Score() > 0;
  // This is a lower bound only. Users who also have 0 points are placed by the later tie-break
  // steps and may come before the player. With 290 entries above 0, the player is at 291 or lower
  // down.
  EXPECT_GE(me->Entry->Position, above + 1) << "everyone with points is above";
  for (size_t i = 0; i < ranking.size(); ++i) {
    EXPECT_EQ(ranking[i].Entry->Position, static_cast<int>(i) + 1);
    // The first ordering has no earlier position to keep, so both positions are the same after a
    // start.
    EXPECT_EQ(ranking[i].Entry->PrevPosition, static_cast<int>(i) + 1);
    EXPECT_EQ(ranking[i].Entry->score, ranking[i].User->Score());
    // CompareParticipants(a, b) means that a comes strictly before b. The ranking is in order when
    // no row comes before the one above it.
    if (i > 0) EXPECT_FALSE(TournamentSimulation::CompareParticipants(ranking[i], ranking[i - 1]));
  }
}

TEST_F(TournamentSimulationTest, OrderingMovesPositionsToPreviousAndGivesTheRowsTheirScores) {
  WriteUsers(100);
  TournamentSimulation* sim = Make(40);
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  // Stops the routines begun by the start, so that no simulation step changes scores or order
  // between the checks.
  sim->StopAllRoutines();
  // A copy of the pair of pointers. It keeps naming the player's entry and row while the ranking
  // is rearranged.
  const TournamentEntryData me = *sim->PlayerEntry();
  const int before = me.Entry->Position;
  // Were the player first already, the move to position 1 below would show nothing.
  ASSERT_GT(before, 1);
  me.User->Score(1'000'000);
  EXPECT_EQ(me.Entry->score, 0) << "rows take scores only when ordered";
  sim->OrderParticipants();
  EXPECT_EQ(me.Entry->Position, 1);
  EXPECT_EQ(me.Entry->PrevPosition, before);
  EXPECT_EQ(me.Entry->score, 1'000'000);
  EXPECT_EQ(sim->LeaderboardsRanking().front(), me);
  sim->OrderParticipants();
  // The scores did not change, so the position stays 1 and the second ordering just moves that 1
  // into PrevPosition.
  EXPECT_EQ(me.Entry->PrevPosition, 1);
}

// Two participants, with index 0 the one that must come first. In the cases decided by a number,
// the later criteria favour index 1, so a step that is skipped or taken out of order gives the
// wrong winner.
struct TieCase {
  const char* name;
  int score[2], hard[2], medium[2], winsScore[2];
  const char* names[2];
};

class TieBreakTest : public TournamentSimulationTest,
                     public ::testing::WithParamInterface<TieCase> {};

TEST_P(TieBreakTest, TheFirstComesFirst) {
  const TieCase& c = GetParam();
  FakeUserEntry e[2];
  FakeUserLeaderboardEntry rows[2];
  for (int i = 0; i < 2; ++i) {
    e[i].User(std::make_shared<FakeUser>(c.names[i]));
    e[i].Score(c.score[i]);
    e[i].Hard(c.hard[i]);
    e[i].Medium(c.medium[i]);
    e[i].WinsScore(c.winsScore[i]);
  }
  const TournamentEntryData a{&e[0], &rows[0]}, b{&e[1], &rows[1]};
  EXPECT_TRUE(TournamentSimulation::CompareParticipants(a, b));
  // The reverse must be false as well. A comparison that is true both ways is not a valid ordering
  // for std::sort.
  EXPECT_FALSE(TournamentSimulation::CompareParticipants(b, a));
}

// The name cases separate folding from byte order. By bytes "Beta" would come before "alpha",
// since 'B' is 66 and 'a' is 97, but folded the a comes first. "Ana" and "ana" are equal when
// folded, so there the bytes decide.
INSTANTIATE_TEST_SUITE_P(
    Steps, TieBreakTest,
    ::testing::Values(
        TieCase{"HigherScore", {10, 9}, {0, 5}, {0, 5}, {0, 9}, {"b", "a"}},
        TieCase{"MoreHardWins", {10, 10}, {2, 1}, {0, 5}, {0, 9}, {"b", "a"}},
        TieCase{"MoreMediumWins", {10, 10}, {1, 1}, {3, 2}, {0, 9}, {"b", "a"}},
        TieCase{"HigherWinsScore", {10, 10}, {1, 1}, {2, 2}, {8, 7}, {"b", "a"}},
        TieCase{"NameAscending", {10, 10}, {1, 1}, {2, 2}, {8, 8}, {"Ada", "Bo"}},
        TieCase{"NameCaseFolded", {10, 10}, {1, 1}, {2, 2}, {8, 8}, {"alpha", "Beta"}},
        TieCase{"EqualFoldedNamesByteOrder", {1, 1}, {0, 0}, {0, 0}, {0, 0}, {"Ana", "ana"}},
        TieCase{"APrefixFirst", {1, 1}, {0, 0}, {0, 0}, {0, 0}, {"Ann", "anna"}}),
    [](const ::testing::TestParamInfo<TieCase>& info) { return info.param.name; });

TEST_F(TournamentSimulationTest, StatisticsRecordsGoByPositionThenNameAndSampleTheirRow) {
  // The values are name, score, position and previous position. The records a and b share position
  // 2 so that their names have to decide, while c is alone at 1.
  FakeUserLeaderboardEntry a{"bea", 300, 2, 5}, b{"Ann", 900, 2, 1}, c{"cal", 100, 1, 1};
  ParticipantStats sa{&a, {}}, sb{&b, {}}, sc{&c, {}};
  EXPECT_LT(TournamentSimulation::orderStats(sc, sa), 0) << "the lower position first";
  EXPECT_GT(TournamentSimulation::orderStats(sa, sb), 0) << "then the names";
  EXPECT_EQ(TournamentSimulation::orderStats(sa, sa), 0);
  // A sample stores the row's position and score as they are at that moment. The changes below
  // therefore show in the second sample and leave the first at 2 and 300.
  sa.AddSample();
  a.Position = 4;
  a.score = 700;
  sa.AddSample();
  EXPECT_EQ(sa.Samples, (std::vector<std::pair<int, int>>{{2, 300}, {4, 700}}));
}

class SlicedOrderTest : public TournamentSimulationTest,
                        public ::testing::WithParamInterface<int> {};

TEST_P(SlicedOrderTest, TheMergeOverFramesGivesTheOrderOfOneFullSort) {
  const int n = GetParam();
  // Scores in few values, so that every tie-break step decides somewhere; names unique.
  engine::RandomSource r(static_cast<uint32_t>(n));
  // Sized once before the loop, because the ranking holds pointers into both vectors. Growing them
  // along the way would move the elements and leave those pointers dangling.
  std::vector<FakeUserEntry> entries(static_cast<size_t>(n));
  std::vector<FakeUserLeaderboardEntry> rows(static_cast<size_t>(n));
  std::vector<TournamentEntryData> ranking;
  for (int i = 0; i < n; ++i) {
    FakeUserEntry& e = entries[static_cast<size_t>(i)];
    // The number keeps the names unique even when folded. The random case of the first letter
    // brings the folding into play.
    e.User(std::make_shared<FakeUser>((r.Next(2) ? "U" : "u") + std::to_string(i)));
    e.Score(r.Next(0, 5) * 250);
    e.Hard(r.Next(3));
    e.Medium(r.Next(3));
    e.WinsScore(r.Next(2) * 100);
    ranking.push_back({&e, &rows[static_cast<size_t>(i)]});
  }
  std::vector<TournamentEntryData> sorted = ranking;
  // Unique names leave no two rows equal, so just one order is correct. The result can be compared
  // directly although std::sort is not stable.
  std::sort(sorted.begin(), sorted.end(), TournamentSimulation::CompareParticipants);

  TournamentSimulation* sim = Make();
  // The routine gets a pointer to the list, so `ranking` has to stay alive and unchanged until the
  // routine is done.
  const std::vector<TournamentEntryData>* list = &ranking;
  // StartRoutine runs the routine at once up to its first wait, which is why a list of one piece
  // is finished before any Step().
  engine::RoutineHandle h = sim->StartRoutine(&TournamentSimulation::mergesortSliced, list, 0, n);
  int frames = 0;
  // The limit turns a routine that never ends into a failed ASSERT below instead of a hanging
  // test.
  while (!h.done() && frames < 100) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(h.finished());
  const auto* result = h.result<std::vector<TournamentEntryData>>();
  ASSERT_TRUE(result);
  EXPECT_TRUE(*result == sorted);
  if (n <= TournamentSimulation::kSlicedSortPiece)
    EXPECT_EQ(frames, 0) << "one piece is sorted at once";
  else
    EXPECT_GT(frames, 0) << "the halves are merged in later frames";
}

// One row is the smallest list, three sizes lie next to each other around 1000, and 25000 needs
// merging. The frame check above compares with kSlicedSortPiece, so a case may change sides if
// that constant changes.
INSTANTIATE_TEST_SUITE_P(Rows, SlicedOrderTest, ::testing::Values(1, 999, 1000, 1001, 25000),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Rows" + std::to_string(info.param);
                         });

TEST_F(TournamentSimulationTest, TheSlicedOrderingReplacesTheRankingAndLeavesThePositions) {
  WriteUsers(3000);
  TournamentSimulation* sim = Make(2500);
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  sim->StopAllRoutines();
  // A copy, because the routine replaces the component's own ranking and the expected order has to
  // survive that.
  std::vector<TournamentEntryData> ranking = sim->LeaderboardsRanking();
  std::reverse(ranking.begin(), ranking.end());
  // The old position becomes the score, so the last of the 2501 rows gets 2501 points and must
  // come first. With all scores different, no tie-break is involved.
  for (const TournamentEntryData& pair : ranking) pair.User->Score(pair.Entry->Position);
  std::vector<int> positions;
  for (const TournamentEntryData& pair : ranking) positions.push_back(pair.Entry->Position);
  sim->StartRoutine(&TournamentSimulation::orderParticipantsSliced);
  // Gives the merge frames enough to finish. A sort still running after them would show as the old
  // order below.
  for (int i = 0; i < 20; ++i) Step();
  const auto& now = sim->LeaderboardsRanking();
  // std::equal takes its length from the first range alone, so the sizes must be known to match
  // before it is called.
  ASSERT_EQ(now.size(), ranking.size());
  EXPECT_TRUE(std::equal(now.begin(), now.end(), ranking.begin())) << "reversed by the scores";
  std::vector<int> after;
  for (const TournamentEntryData& pair : now) after.push_back(pair.Entry->Position);
  EXPECT_EQ(after, positions) << "positions are not touched";
}

// --- stepping -------------------------------------------------------------------------------

struct RealTimeCase {
  const char* name;
  double minutesAfter;  // `now` after the simulation's clock
  bool steps;
};

class RealTimeStepTest : public TournamentSimulationTest,
                         public ::testing::WithParamInterface<RealTimeCase> {};

TEST_P(RealTimeStepTest, StepsOnlyWithEnoughLeadOrPastTheEnd) {
  WriteUsers(200);
  TournamentSimulation* sim = Make(100, true);
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  Step(5);
  const Simulation* t = sim->Tournament();
  // The updates below measure their lead from this clock, so it has to stand exactly at the start.
  ASSERT_EQ(t->ElapsedTime, TimeSpan::Zero()) << "the start's step at the start time";
  // The time is passed in, so the test can jump ahead without waiting for real time to pass.
  sim->StartRoutine(sim->UpdateTournament(kStart.AddMinutes(GetParam().minutesAfter)));
  Step(5);
  // The clock moves to the given time but stops at the tournament's end: 24 * 60 + 3 is 1443
  // minutes, cut to the 1440 of one day.
  const TimeSpan want = GetParam().steps ? std::min(TimeSpan::FromMinutes(GetParam().minutesAfter),
                                                    TimeSpan(1, 0, 0, 0))
                                         : TimeSpan::Zero();
  EXPECT_EQ(t->ElapsedTime, want);
}

// Four and five minutes enclose the smallest lead that steps, and five is already enough. A time
// behind the clock must not turn it back.
INSTANTIATE_TEST_SUITE_P(
    Leads, RealTimeStepTest,
    ::testing::Values(RealTimeCase{"FourMinutesOnlyOrders", 4, false},
                      RealTimeCase{"FiveMinutesSteps", 5, true},
                      RealTimeCase{"PastTheEndStepsToTheEnd", 24 * 60 + 3, true},
                      RealTimeCase{"BeforeTheClockDoesNothing", -30, false}),
    [](const ::testing::TestParamInfo<RealTimeCase>& info) { return info.param.name; });

TEST_F(TournamentSimulationTest, APlayersRecordFromBeforeTheClockTakesTheSimulationsScore) {
  WriteUsers(200);
  TournamentSimulation* sim = Make(100, true);
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  PlayerData p = *sim->Tournament()->player;
  p.Score = 750;
  // The clock still stands at the start, so a record from one minute later is news and its 750
  // points go into the player's entry, the last one.
  sim->UpdatePlayerData(p, kStart.AddMinutes(1));
  EXPECT_EQ(sim->Tournament()->entries.back().Score(), 750);
  sim->StartRoutine(sim->UpdateTournament(kStart.AddHours(2)));
  Step(5);
  PlayerData late = p;
  late.Score = 5000;
  // The clock is now at two hours, so a record from one hour lies in the past. The simulation's
  // score wins, and the passed record is changed by the call.
  sim->UpdatePlayerData(late, kStart.AddHours(1));
  EXPECT_EQ(late.Score, 750) << "set back to the simulation's";
  EXPECT_EQ(sim->Tournament()->entries.back().Score(), 750) << "the field is unchanged";
  EXPECT_EQ(sim->Tournament()->player->Score, 750);
}

TEST_F(TournamentSimulationTest, AnEndNobodyHearsOutsideTheSimulationSceneIsAnnouncedAgain) {
  WriteUsers(200);
  TournamentSimulation* sim = Make(100, true);
  sim->StartSimulation(tournament_, kStart, kStart.AddHours(2), kStart);
  // An hour past the end of a two-hour tournament: the clock stops at two hours, but the end is
  // not marked as announced.
  sim->StartRoutine(sim->UpdateTournament(kStart.AddHours(3)));
  Step(5);
  EXPECT_EQ(sim->Tournament()->Clock(), kStart.AddHours(2));
  EXPECT_FALSE(sim->Tournament()->Ended) << "the active scene is not \"tournament\"";
  int finished = 0;
  // The listener is added after the first end, so what it counts can come only from the
  // continuation below.
  sim->Simulation_Finished.AddListener([&finished] { ++finished; });
  sim->ContinueSimulation(kStart.AddHours(4));
  Step(5);
  EXPECT_TRUE(sim->Tournament()->Ended);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(sim->Tournament()->Clock(), kStart.AddHours(2)) << "no time beyond the end";
}

TEST_F(TournamentSimulationTest, TheFastLoopRunsAThreeDayTournamentToItsEndAndTheFileReadsBack) {
  WriteUsers(2400);
  SavedData::SaveString(PlayerDataHelper::kNickname, "Me");  // else a new name each load
  TournamentSimulation* sim = Make(2000);
  // Three days are 4320 minutes, so 216 steps of 20 minutes reach the end.
  sim->MINUTES_PER_FRAME = 20;
  sim->SaveSimulation = true;
  int finished = 0;
  sim->Simulation_Finished.AddListener([&finished] { ++finished; });
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(3), kStart);
  Step(10);  // the start's one fast step
  ASSERT_EQ(sim->Tournament()->ElapsedTime, TimeSpan(0, 20, 0));
  // A second continuation must not make the end heard twice.
  sim->ContinueSimulation(kStart);
  Step(10);
  // Leaves the loop started below as the one routine that moves the clock.
  sim->StopAllRoutines();
  sim->StartRoutine(&TournamentSimulation::fakeupdate);
  int frames = 0;
  // The limit lies far above the 216 steps needed and serves only to end a loop that never
  // finishes.
  while (!sim->Tournament()->Ended && frames < 20000) {
    Step();
    ++frames;
  }
  const Simulation& t = *sim->Tournament();
  ASSERT_TRUE(t.Ended) << frames << " frames";
  // A few more frames after the end, so that a second announcement arriving late would still be
  // counted.
  Step(5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(t.Clock(), t.EndTime);
  EXPECT_EQ(t.SimulationDays, 3);
  int played = 0;
  // The simulated users take the first t.Simulated places in the entries. The loop stops there and
  // so leaves out the rest and the player at the back.
  for (int i = 0; i < t.Simulated; ++i) played += t.entries[static_cast<size_t>(i)].Wins() > 0;
  EXPECT_GT(played, t.Simulated / 2) << "most simulated users played some games";
  const auto& ranking = sim->LeaderboardsRanking();
  for (size_t i = 1; i < ranking.size(); ++i)
    ASSERT_FALSE(TournamentSimulation::CompareParticipants(ranking[i], ranking[i - 1])) << i;

  // The text, the entry count and the order of names are copied here, because `t` and `ranking`
  // refer into the component and must not be used after it is destroyed.
  const std::string saved = UG::SerializeSimulationJson(*sim->Tournament());
  const size_t entries = t.entries.size();
  std::vector<std::string> order;
  for (const TournamentEntryData& pair : ranking) order.push_back(pair.Entry->name);
  engine::Destroy(sim->gameObject());
  Step();
  ASSERT_TRUE(StorageUtils::ExistsLocal("tournament.json")) << "saved on destruction";
  EXPECT_EQ(StorageUtils::ReadAllTextLocal("tournament.json"), saved);
  // Make() leaves SaveSimulation off, so this second component does not write the file again.
  TournamentSimulation* again = Make(2000);
  ASSERT_TRUE(again->LoadSimulation());
  EXPECT_TRUE(again->Tournament()->Ended);
  EXPECT_EQ(again->Tournament()->entries.size(), entries);
  std::vector<std::string> reread;
  for (const TournamentEntryData& pair : again->LeaderboardsRanking())
    reread.push_back(pair.Entry->name);
  EXPECT_EQ(reread, order) << "the same standings";
}

TEST_F(TournamentSimulationTest, LoadingWithoutAReadableTournamentFileHoldsNoTournament) {
  WriteUsers(100);
  TournamentSimulation* sim = Make();
  // No tournament file has been written yet, so the load fails, but it has already loaded the
  // users it would need.
  EXPECT_FALSE(sim->LoadSimulation());
  EXPECT_FALSE(sim->Tournament());
  EXPECT_TRUE(LogContains("[TournamentSimulation:LoadSimulation] No users, loading them"));
  // A tree-form file is no engine-form file: its entries link to no user.
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  ASSERT_EQ(StorageUtils::WriteAllTextLocal("tournament.json",
                                            UG::SerializeSimulation(*sim->Tournament()).dump()),
            0);
  // A load that fails also drops the tournament held until now, with its ranking and player entry,
  // and does not leave the old one in place.
  EXPECT_FALSE(sim->LoadSimulation());
  EXPECT_FALSE(sim->Tournament());
  EXPECT_TRUE(sim->LeaderboardsRanking().empty());
  EXPECT_FALSE(sim->PlayerEntry());
}

TEST_F(TournamentSimulationTest, CleaningDropsTheTournamentAndItsFile) {
  WriteUsers(100);
  TournamentSimulation* sim = Make(50);
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  // Saved by hand, since Make() switches saving on destruction off.
  sim->SaveSimulationState();
  ASSERT_TRUE(sim->exists());
  sim->CleanSimulation();
  EXPECT_FALSE(sim->Tournament());
  EXPECT_FALSE(sim->exists());
  EXPECT_TRUE(sim->LeaderboardsRanking().empty());
}

// A save of the tournament that does not reach the disk (a full device) leaves the tournament
// saved before it to load, where the file was cut and then removed, and the tournament lost.
TEST_F(TournamentSimulationTest, ASaveThatCannotBeWrittenLeavesTheSavedTournamentToLoad) {
  WriteUsers(100);
  TournamentSimulation* sim = Make(50);
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  sim->SaveSimulationState();
  const std::string saved = ReadFile(StorageUtils::BuildLocalPath(UG::TOURNAMENT_FILENAME));
  // ReadFile gives an empty string for a missing file, so without this check two missing files
  // would pass as equal below.
  ASSERT_FALSE(saved.empty());
  // The fault applies to this file name alone, so writes to other files still succeed.
  StorageUtils::SetWriteFaultForTesting(
      [](const std::string& file) { return file == UG::TOURNAMENT_FILENAME; });
  sim->SaveSimulationState();
  // Removed before anything else is written, since a fault left in place would go on failing
  // writes of this file.
  StorageUtils::SetWriteFaultForTesting(nullptr);
  EXPECT_EQ(ReadFile(StorageUtils::BuildLocalPath(UG::TOURNAMENT_FILENAME)), saved);
  TournamentSimulation* again = Make(50);
  ASSERT_TRUE(again->LoadSimulation());
  EXPECT_EQ(again->Tournament()->entries.size(), sim->Tournament()->entries.size());
}

// --- dumps ----------------------------------------------------------------------------------

TEST_F(TournamentSimulationTest, DumpsQuoteNamesThatWouldBreakTheirLineAndParseBack) {
  WriteUsers(60);
  // The nickname holds a ';', quotes and a line break, the characters that ReadCsv treats
  // specially. If one were written unquoted, the row or field counts below would be off.
  SavedData::SaveString(PlayerDataHelper::kNickname, "Semi;colon \"Q\"\nline");
  TournamentSimulation* sim = Make(30);
  sim->DumpData = true;
  sim->StartSimulation(tournament_, kStart, kStart.AddDays(1), kStart);
  // Names and scores are copied now, as the dumps are written when the component is destroyed and
  // the ranking is gone by then.
  std::vector<std::pair<std::string, int>> want;
  for (const TournamentEntryData& pair : sim->LeaderboardsRanking())
    want.emplace_back(pair.Entry->name, pair.Entry->score);
  engine::Destroy(sim->gameObject());
  Step();
  const auto stats = ReadCsv(ReadFile(TournamentSimulation::buildStatisticsPersistantPath()));
  ASSERT_EQ(stats.size(), want.size() + 1);
  EXPECT_EQ(stats[0], (std::vector<std::string>{"name", "score"}));
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(stats[i + 1],
              (std::vector<std::string>{want[i].first, std::to_string(want[i].second)}));
  const auto results = ReadCsv(ReadFile(TournamentSimulation::buildResultsPersistantPath()));
  ASSERT_EQ(results.size(), want.size() + 1);
  EXPECT_EQ(results[0], (std::vector<std::string>{"score", "position"}));
  // The last row carries the last position, 31 here: 30 users and the player.
  EXPECT_EQ(results.back()[1], std::to_string(want.size()));
  TournamentLeaderboard mean;
  TournamentLeaderboard::Load("tournament_results.json", mean);
  // One finished run counts as one sample, so the stored mean is simply that run's scores.
  EXPECT_EQ(mean.samples, 1);
  ASSERT_EQ(mean.entries.size(), want.size());
  // A plain name is written as it is.
  EXPECT_EQ(TournamentLeaderboard::CsvField("u12"), "u12");
  EXPECT_EQ(TournamentLeaderboard::CsvField("a;b"), "\"a;b\"");
}

TEST_F(TournamentSimulationTest, TheResultsFileKeepsTheTruncatedMeanByRank) {
  TournamentLeaderboard first;
  first.entries = {{"a", 1000, 1, 1}, {"b", 800, 2, 2}, {"c", 10, 3, 3}};
  TournamentLeaderboard second;
  second.entries = {{"x", 1501, 1, 1}, {"y", 600, 2, 2}};
  // Ranks are averaged by their index and names play no part. Rank one gives (1000 + 1501) / 2 =
  // 1250.5, cut to 1250, and rank two (800 + 600) / 2 = 700. The names of the first board stay.
  first.AddScore(second);
  EXPECT_EQ(first.samples, 2);
  EXPECT_EQ(first.entries[0].score, 1250);
  EXPECT_EQ(first.entries[1].score, 700);
  EXPECT_EQ(first.entries[2].score, 10) << "ranks the second did not reach keep their score";
  EXPECT_EQ(first.entries[0].name, "a");

  ASSERT_TRUE(TournamentLeaderboard::Save("r.json", first));
  TournamentLeaderboard back;
  TournamentLeaderboard::Load("r.json", back);
  EXPECT_EQ(back.samples, 2);
  ASSERT_EQ(back.entries.size(), 3u);
  EXPECT_EQ(back.entries[1].name, "b");
  EXPECT_EQ(back.entries[1].score, 700);
  EXPECT_EQ(back.entries[1].Position, 0) << "positions are not written";
  EXPECT_NE(StorageUtils::ReadAllTextLocal("r.json").find('\n'), std::string::npos) << "indented";

  const std::string path = StorageUtils::BuildLocalPath("s.csv");
  ASSERT_TRUE(TournamentLeaderboard::DumpCSVScore(path, first));
  EXPECT_EQ(ReadFile(path), "score;position\n1250;1\n700;2\n10;3\n");
  // Writing to the same path again replaces the content, so no line of the score dump remains.
  ASSERT_TRUE(TournamentLeaderboard::DumpCSV(path, second));
  EXPECT_EQ(ReadFile(path), "name;score\nx;1501\ny;600\n");
}

TEST_F(TournamentSimulationTest, ADumpThatCannotBeWrittenIsLogged) {
  const std::string path = StorageUtils::BuildLocalPath("blocked");
  // Opening a folder for writing fails, which gives a write error without needing special
  // permissions or a full disk.
  std::filesystem::create_directories(path);  // a folder where the file should go
  TournamentLeaderboard board;
  board.entries = {{"a", 1, 1, 1}};
  EXPECT_FALSE(TournamentLeaderboard::DumpCSV(path, board));
  EXPECT_FALSE(TournamentLeaderboard::DumpCSVScore(path, board));
  EXPECT_TRUE(LogContains("[TournamentLeaderboard:DumpCSV] cannot write", engine::LogLevel::Error));
  EXPECT_TRUE(
      LogContains("[TournamentLeaderboard:DumpCSVScore] cannot write", engine::LogLevel::Error));
  // Loading reports a missing file with an exception, unlike the dumps, which log and return
  // false. A caller has to handle both ways.
  EXPECT_THROW(TournamentLeaderboard::Load("missing.json", board), std::runtime_error);
}

TEST_F(TournamentSimulationTest, TheFastLoopTakesOneSampleAPointOnceReached) {
  WriteUsers(100);
  TournamentSimulation* sim = Make(50);
  sim->MINUTES_PER_FRAME = 60;
  // A step is 60 minutes of 8 hours, or 1/8 of the tournament. The second point lies between 2/8
  // and 3/8, so it is taken at the first step past it and not at an exact match.
  sim->NormSamples = {0.25f, 0.26f, 0.5f};
  sim->StartSimulation(tournament_, kStart, kStart.AddHours(8), kStart);
  // The start takes one fast step of its own, to 1/8, which is still below the first point.
  Step(5);
  const auto sample = [](int i) {
    return StorageUtils::BuildLocalPath("tournament_stats" + std::to_string(i) + ".csv");
  };
  sim->StopAllRoutines();
  sim->StartRoutine(&TournamentSimulation::fakeupdate);
  // The loop's first step, taken as it starts, reaches 2/8 (the first point); the next 3/8
  // (the second point, which lay between two steps), the next 4/8 (the third).
  EXPECT_TRUE(std::filesystem::exists(sample(0)));
  EXPECT_FALSE(std::filesystem::exists(sample(1)));
  // currentSample() is the index of the next point to take, so it is 1 after the first sample and
  // equals the number of points once the last is taken.
  EXPECT_EQ(sim->currentSample(), 1);
  Step(1);
  EXPECT_TRUE(std::filesystem::exists(sample(1)));
  EXPECT_FALSE(std::filesystem::exists(sample(2)));
  Step(1);
  EXPECT_TRUE(std::filesystem::exists(sample(2)));
  EXPECT_EQ(sim->currentSample(), 3);
  EXPECT_EQ(ReadCsv(ReadFile(sample(2))).size(), 52u) << "header, 50 users and the player";
}

}  // namespace
