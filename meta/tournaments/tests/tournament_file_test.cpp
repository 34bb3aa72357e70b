// The tournament file "tournament.json": a tournament generated with a fixed seed from a fixed
// population and played for a day and a half, written in the engine form and the tree form and
// compared with the golden files of tests/fixtures/tournaments/ (COVERLINE_WRITE_GOLDEN=1 writes
// them again after a deliberate change), then read back equal; the player's entry; the time
// mirrors; the links to the population; files that are not tournaments.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "engine/platform/device_clock.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using nlohmann::ordered_json;
using UG = UserGenerator;

// Starting on a Friday matters: the run of 26.5 hours ends on Saturday at 12:30, so it crosses
// from a weekday into the weekend and meets both sets of play hours.
const DateTime kStart(2026, 3, 6, 10, 0, 0, DateTimeKind::Utc);  // a Friday

// Thirty different names, so linking an entry to its user by name is unambiguous. The names, their
// order, the seed and both triangles all feed the golden files; changing one of them means writing
// those again.
FakeUsersList Population() {
  const std::vector<std::string> names = {
      "Ada",   "Brann", "Cato", "Dara", "Ennis", "Fane", "Gael",  "Hale", "Iris",  "Jory",
      "Kael",  "Lira",  "Mace", "Nell", "Orrin", "Pell", "Quill", "Rhea", "Sable", "Tamsin",
      "Ulric", "Vela",  "Wren", "Xand", "Yara",  "Zane", "Arlo",  "Bex",  "Cora",  "Dune"};
  engine::RandomSource r(11);
  return UG::GenerateFakeUsersFromNames(names, r, TriangleCurve{0.15, 0.35, 0.25},
                                        TriangleCurve{0.3, 0.6, 0.4});
}

TournamentsBotsData Bots() {
  TournamentsBotsData bots;
  // The index is the hour of the day, 0 to 23. Weekdays and weekends get different hours on
  // purpose: 8 is open on weekdays only, 15 at the weekend only.
  for (int h : {8, 9, 12, 13, 18, 19, 20, 21}) bots.PlayTimeBuckets[static_cast<size_t>(h)] = true;
  for (int h : {10, 11, 12, 15, 16, 17, 18, 19, 20})
    bots.PlayTimeBucketsWeekend[static_cast<size_t>(h)] = true;
  bots.BasePlayDecisionEasy = {0.2, 0.7, 0.4};
  bots.BasePlayDecisionMedium = {0.3, 0.8, 0.5};
  bots.BasePlayDecisionHard = {0.4, 0.95, 0.7};
  // The three classes get clearly different curves: the easy one goes from 0.4 at 0 to 0.2 at 1,
  // the hard one from 0.5 to 0.8. A mix-up of classes would thus change the golden text.
  bots.ModeDecisionOverTimeEasy = engine::Curve::Linear(0, 0.4f, 1, 0.2f);
  bots.ModeDecisionOverTimeMedium = engine::Curve::Linear(0, 0.4f, 1, 0.3f);
  bots.ModeDecisionOverTimeHard = engine::Curve::Linear(0, 0.5f, 1, 0.8f);
  bots.GamesPerHourEasy = engine::Curve::Linear(0, 1, 1, 2);
  bots.GamesPerHourNormal = engine::Curve::Linear(0, 2, 1, 3);
  bots.GamesPerHourHard = engine::Curve::Linear(0, 3, 1, 5);
  return bots;
}

// The numbers agree with each other: three victories, one per difficulty, out of five tries, in
// tournament 7, the id that Played generates. The tier is left at its defaults.
PlayerData Player() {
  PlayerData p;
  p.Name = "Me";
  p.Score = 1234;
  p.Victories = 3;
  p.Hard = 1;
  p.Normal = 1;
  p.Easy = 1;
  p.Tries = 5;
  p.TournamentID = 7;
  p.deviceID = "device-1";
  p.deviceName = "Test device";
  return p;
}

// Tournament 7 over the fixed population, three days from Friday 10:00 UTC, with the player,
// played in ten-minute steps to day 1, 02:30:15.5.
struct Played {
  // Kept beside the simulation because the loading tests pass it in again: entries that are read
  // back link to these same user objects.
  FakeUsersList users = Population();
  std::shared_ptr<Simulation> s;
  TournamentsBotsData bots = Bots();

  Played() {
    // Fixed triangles ask for 24 places, 24 * 0.75 = 18 of them simulated: 18 * 0.25 = 4.5,
    // truncated to 4 hard, 6 medium and the other 8 easy, if the population holds enough of each
    // class. The remaining 6 places split by 0.5 into copy-cats and padding.
    s = UG::GenerateTournament(7, users, std::make_shared<engine::RandomSource>(21), kStart,
                               kStart.AddDays(3), TriangleCurve{24, 24, 24},
                               TriangleCurve{0.75, 0.75, 0.75}, TriangleCurve{0.25, 0.25, 0.25},
                               TriangleCurve{0.35, 0.35, 0.35}, 0.5f, bots);
    // Appends one entry behind the generated ones. Total does not count it, which is why the tests
    // below tell Total and entries.size() apart.
    UG::AddPlayerDataToSimulation(*s, Player());
    // The odd half second is there to show in the text of the elapsed time, which must keep the
    // fraction.
    const DateTime until = kStart + TimeSpan(1, 2, 30, 15) + TimeSpan::FromMilliseconds(500);
    DateTime clock = kStart;
    while (clock < until) {
      // The minimum cuts the last step short: 159 full steps reach 26:30:00 and the last one
      // covers 15.5 seconds. Without it the clock would run on to 26:40:00.
      const DateTime next = std::min(clock.AddMinutes(10), until);
      UG::SimulateCompleteTimeStep(*s, clock, next, bots);
      clock = next;
    }
    // Any value other than the default of -1, so that reading it back proves it was stored.
    s->LevelCombatEntered = 420;
  }
};

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, which ExpectGolden takes as missing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class TournamentFileTest : public coverline::testing::EngineTest {
 protected:
  // Compares `text` with the golden file, or writes it when asked to.
  static void ExpectGolden(const std::string& name, const std::string& text) {
    const auto path = fixturesDir() / "tournaments" / name;
    // The variable only has to exist; its value is not read, so "0" also writes. In this mode
    // nothing is compared and the helper passes.
    if (std::getenv("COVERLINE_WRITE_GOLDEN")) {
      std::ofstream(path, std::ios::binary) << text;
      return;
    }
    const std::string golden = ReadFile(path);
    // An ASSERT in a helper leaves the helper and not the test, so the checks after the call still
    // run.
    ASSERT_FALSE(golden.empty()) << path << " is missing";
    EXPECT_EQ(text, golden) << "differs from " << path;
  }
};

TEST_F(TournamentFileTest, AFixedSeedWritesTheGoldenEngineFormAndReadsItBackEqual) {
  Played played;
  Simulation& s = *played.s;
  const std::string text = UG::SerializeSimulationJson(s);
  ExpectGolden("tournament.engine.json", text + "\n");
  // Parsing and dumping again keeps the key order in an ordered_json, so equality means the writer
  // adds no blanks and formats numbers as the library does.
  EXPECT_EQ(text, ordered_json::parse(text).dump()) << "compact";

  // The random source has another seed than the 21 used for generating. The text written again is
  // still the same, so it does not depend on that source.
  const auto back =
      UG::LoadSimulationFromJson(text, played.users, std::make_shared<engine::RandomSource>(1));
  EXPECT_EQ(UG::SerializeSimulationJson(*back), text);
  EXPECT_EQ(back->ElapsedTime, s.ElapsedTime);
  EXPECT_EQ(back->StartTime, s.StartTime);
  EXPECT_EQ(back->StartTime.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(back->EndTime, s.EndTime);
  ASSERT_EQ(back->entries.size(), s.entries.size());
  // Runs to Total and not to entries.size(): the player's entry comes after it and has no user to
  // compare once read.
  for (int i = 0; i < s.Total; ++i) {
    const FakeUserEntry& a = s.entries[static_cast<size_t>(i)];
    const FakeUserEntry& b = back->entries[static_cast<size_t>(i)];
    ASSERT_TRUE(b.User()) << i;
    EXPECT_EQ(b.User()->Name(), a.User()->Name());
    EXPECT_EQ(b.Score(), a.Score());
    EXPECT_EQ(b.WinsScore(), a.WinsScore());
    EXPECT_EQ(b.LosesScore(), a.LosesScore());
    // Dereferenced, so the contents of the two plans are compared and not their addresses, which
    // differ.
    EXPECT_EQ(*b.Params(), *a.Params()) << i;
  }
  // The player's entry is read without a user and without a plan; its record is read whole.
  EXPECT_FALSE(back->entries.back().User());
  EXPECT_FALSE(back->entries.back().Params());
  EXPECT_EQ(back->entries.back().Username(), "Me");
  ASSERT_TRUE(back->player);
  EXPECT_EQ(back->player->deviceName, "Test device");
  // Player() sets no tier, so 900 is a default that went through the nested record.
  EXPECT_EQ(back->player->tier.winPointsOp3, 900);
  EXPECT_EQ(back->LevelCombatEntered, 420);
}

TEST_F(TournamentFileTest, TheEngineFormKeepsItsKeyOrderAndTheTimeMirrors) {
  Played played;
  Simulation& s = *played.s;
  // Needs ordered_json: the library's plain json sorts object keys, and the order checked below
  // would be lost.
  const ordered_json j = ordered_json::parse(UG::SerializeSimulationJson(s));
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "id", "entries", "player", "HardcoreEntries", "AverageEntries",
                      "CasualEntries", "Simulated", "Total", "LevelCombatEntered",
                      "CopyCatsEntries", "PaddingEntries", "StartTimeFileTime", "EndTimeFileTime",
                      "ElapsedTimeString", "SimulationDays", "Ended", "StepSize"}));
  EXPECT_EQ(j["entries"].size(), static_cast<size_t>(s.Total) + 1) << "and the player's";
  // 26 hours, 30 minutes and 15.5 seconds read as days.hours:minutes:seconds with seven decimals,
  // so the 26 hours become 1 day and 02.
  EXPECT_EQ(j["ElapsedTimeString"], "1.02:30:15.5000000");
  EXPECT_EQ(s.ElapsedTimeString, "1.02:30:15.5000000");
  EXPECT_EQ(j["StartTimeFileTime"].get<int64_t>(), kStart.ToFileTimeUtc());
  EXPECT_EQ(s.EndTimeFileTime, kStart.AddDays(3).ToFileTimeUtc());
  EXPECT_EQ(j["StepSize"], 1000);
  std::vector<std::string> player;
  for (const auto& [key, value] : j["player"].items()) player.push_back(key);
  EXPECT_EQ(player, (std::vector<std::string>{"Score", "Victories", "Name", "Hard", "Normal",
                                              "Easy", "Tries", "TournamentID", "deviceID",
                                              "deviceName", "tier", "CL"}));
  const ordered_json& mine = j["entries"].back();
  EXPECT_EQ(mine["username"], "Me");
  // A missing plan is written as a plan with empty lists, not as null and not left out. Generated
  // entries have one slot per hour in theirs, 24 in all.
  EXPECT_EQ(mine["blackboard"].dump(),
            R"({"lasthourplayed":0,"minutesoffset":0,"Wins":[],"Loses":[],"totalwins":0,)"
            R"("GamesDistribution":[]})");
  EXPECT_EQ(j["entries"][0]["blackboard"]["Wins"].size(), 24u);
}

TEST_F(TournamentFileTest, ADateWithoutAZoneIsWrittenAsLocalTimeInUtc) {
  // With the device two hours ahead of UTC, 12:00 local is 10:00 UTC. An offset of zero would hide
  // a missing conversion.
  engine::DeviceClock::SetUtcOffset(TimeSpan(2, 0, 0));
  Simulation s;
  s.StartTime = DateTime(2026, 3, 6, 12, 0, 0);  // no zone: local
  // The same clock time as the start but marked as UTC, so it must not be shifted; the two file
  // times end up two hours apart.
  s.EndTime = DateTime(2026, 3, 6, 12, 0, 0, DateTimeKind::Utc);
  s.ElapsedTime = TimeSpan(2, 3, 4, 5) + TimeSpan::FromMilliseconds(500);
  // Called for its side effect: serializing fills the mirror fields of s, which is why the result
  // is dropped and the fields are checked next.
  UG::SerializeSimulationJson(s);
  EXPECT_EQ(s.StartTimeFileTime, DateTime(2026, 3, 6, 10, 0, 0, DateTimeKind::Utc).ToFileTimeUtc());
  EXPECT_EQ(s.EndTimeFileTime, s.EndTime.ToFileTimeUtc());
  EXPECT_EQ(s.ElapsedTimeString, "2.03:04:05.5000000");
  // The tree form stores the same file time as text, under a lower-case key.
  EXPECT_EQ(UG::SerializeSimulation(s)["starttime"], std::to_string(s.StartTimeFileTime));
}

TEST_F(TournamentFileTest, TheTreeFormHoldsTheGeneratedEntriesAsTextAndReadsBackEqual) {
  Played played;
  Simulation& s = *played.s;
  const ordered_json tree = UG::SerializeSimulation(s);
  ExpectGolden("tournament.tree.json", tree.dump(1) + "\n");
  EXPECT_EQ(tree["entries"].size(), static_cast<size_t>(s.Total)) << "no entry for the player";
  // A std::function, because the lambda has to call itself by name. Iterating an object visits its
  // values, so each leaf at any depth is checked, and a number, a boolean or a null fails.
  std::function<void(const ordered_json&)> allText = [&](const ordered_json& node) {
    if (node.is_structured()) {
      for (const auto& item : node) allText(item);
    } else {
      EXPECT_TRUE(node.is_string()) << node.dump();
    }
  };
  allText(tree);

  // Goes through text and back, so the loader gets what a file would give it and not the tree
  // still in memory.
  const auto back = UG::LoadSimulation(ordered_json::parse(tree.dump()), played.users,
                                       std::make_shared<engine::RandomSource>(1));
  EXPECT_EQ(UG::SerializeSimulation(*back).dump(), tree.dump());
  EXPECT_EQ(back->Total, s.Total);
  EXPECT_EQ(back->Simulated, s.Simulated);
  EXPECT_EQ(back->LevelCombatEntered, 420);
  EXPECT_EQ(back->id, 7);
  EXPECT_EQ(back->entries.size(), static_cast<size_t>(s.Total));
  // Compares pointers: the entry must hold the very user object of the population, and a copy with
  // the same name would fail.
  EXPECT_EQ(back->entries[3].User(), s.entries[3].User()) << "linked to the same user";
}

TEST_F(TournamentFileTest, AnEntryLinksToTheFirstUserOfItsNameAndAnUnknownNameToNone) {
  FakeUsersList users;
  // Two users share a name, so only the comparison of pointers below can tell the first from the
  // second.
  for (const char* name : {"Twin", "Twin", "Solo"}) {
    auto u = std::make_shared<FakeUser>(name);
    users.users.push_back(u);
    users.easy.push_back(u);
  }
  // Total is 2 with three entries: the last one stands where the player's entry goes, behind the
  // generated ones.
  const std::string text =
      R"({"id":1,"entries":[{"username":"Twin"},{"username":"Nobody"},{"username":"Me"}],)"
      R"("Total":2,"ElapsedTimeString":"00:00:00","StartTimeFileTime":0,"EndTimeFileTime":0})";
  // No random source is given; loading these entries and reading their fields draws no number.
  const auto s = UG::LoadSimulationFromJson(text, users, nullptr);
  EXPECT_EQ(s->entries[0].User(), users.users[0]);
  EXPECT_FALSE(s->entries[1].User());
  EXPECT_EQ(s->entries[1].Username(), "Nobody");
  EXPECT_FALSE(s->entries[2].User()) << "the player's entry is added again by its caller";
  EXPECT_EQ(s->StepSize, 1000) << "a missing key keeps its default";
  EXPECT_EQ(s->LevelCombatEntered, -1);
}

struct BadTournamentCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  const char* text;
};

class BadTournamentFileTest : public TournamentFileTest,
                              public ::testing::WithParamInterface<BadTournamentCase> {};

TEST_P(BadTournamentFileTest, IsRefusedWithAnError) {
  // One exception type covers all cases. The JSON library's own exceptions do not derive from
  // std::runtime_error, so for broken JSON or a score of the wrong type the loader has to turn
  // them into one.
  EXPECT_THROW(UG::LoadSimulationFromJson(GetParam().text, FakeUsersList{}, nullptr),
               std::runtime_error);
}

// The last hour may go from -1, no hour played, to 23, so -2 and 24 lie just outside. In the last
// case the start is one tick below the end refused earlier, and the elapsed time, read as days, is
// about 9.22e18 ticks of 100 ns: it barely fits a signed 64-bit integer, and adding the start
// would overflow, so the check has to come before the sum.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTournamentFileTest,
    ::testing::Values(
        BadTournamentCase{"NotJson", R"({"id":1,"entries":[)"},
        BadTournamentCase{"NotAnObject", "[]"},
        BadTournamentCase{"NoElapsedTime", R"({"entries":[]})"},
        BadTournamentCase{"ATimeThatDoesNotParse", R"({"ElapsedTimeString":"25:00:00"})"},
        BadTournamentCase{"MoreGeneratedThanEntries",
                          R"({"Total":3,"entries":[],"ElapsedTimeString":"00:00:00"})"},
        BadTournamentCase{"AScoreThatIsText",
                          R"({"Total":0,"entries":[{"score":"7"}],"ElapsedTimeString":"0"})"},
        BadTournamentCase{"APlanWithAShortDay",
                          R"({"entries":[{"blackboard":{"Wins":[1,2]}}],"ElapsedTimeString":"0"})"},
        // The simulated play indexes the day's hour slots from the last hour played.
        BadTournamentCase{
            "ALastHourBeforeTheDay",
            R"({"entries":[{"blackboard":{"lasthourplayed":-2}}],"ElapsedTimeString":"0"})"},
        BadTournamentCase{
            "ALastHourAfterTheDay",
            R"({"entries":[{"blackboard":{"lasthourplayed":24}}],"ElapsedTimeString":"0"})"},
        // The simulation adds its steps to these dates: they must leave it room.
        BadTournamentCase{"AnEndPastTheGamesDates",
                          R"({"ElapsedTimeString":"0","EndTimeFileTime":2618911008000000000})"},
        BadTournamentCase{"AStartPastTheGamesDates",
                          R"({"ElapsedTimeString":"0","StartTimeFileTime":2650467743999999999})"},
        BadTournamentCase{"AClockPastTheGamesDates",
                          R"({"ElapsedTimeString":"3040000","StartTimeFileTime":0})"},
        BadTournamentCase{
            "AClockBeyondAnyDate",
            R"({"ElapsedTimeString":"10675199","StartTimeFileTime":2618911007999999999})"}),
    [](const ::testing::TestParamInfo<BadTournamentCase>& info) { return info.param.name; });

// Numbers are text in this form, so "two" is a valid string that must fail on conversion. Among
// the counts further down, twice 2147483647 does not fit in a 32-bit int: a sum taken in that type
// could come out negative and slip past a comparison with the size of the list.
TEST_F(TournamentFileTest, ATreeWithABadTimeOrNumberIsRefused) {
  EXPECT_THROW(UG::LoadSimulation(ordered_json::parse(R"({"elapsedtime":"x"})"), {}, nullptr),
               std::runtime_error);
  EXPECT_THROW(UG::LoadSimulation(ordered_json::parse(R"({"elapsedtime":"0","hardcore":"two"})"),
                                  {}, nullptr),
               std::runtime_error);
  EXPECT_THROW(UG::LoadSimulation(ordered_json::parse(R"({"elapsedtime":"0","entries":)"
                                                      R"([{"tempdata":{"lasthour":"24"}}]})"),
                                  {}, nullptr),
               std::runtime_error);
  // Counts of more entries than the list holds, or fewer than none: the player's entry would be
  // looked for past the list.
  for (const char* counts : {R"("hardcore":"2","entries":[{}])", R"("padding":"-1","entries":[])",
                             R"("hardcore":"2147483647","average":"2147483647","entries":[])"})
    EXPECT_THROW(
        UG::LoadSimulation(
            ordered_json::parse(std::string(R"({"elapsedtime":"0",)") + counts + "}"), {}, nullptr),
        std::runtime_error)
        << counts;
  // The elapsed time alone makes a loadable tree; the other keys fall back to their defaults.
  const auto s =
      UG::LoadSimulation(ordered_json::parse(R"({"elapsedtime":"01:00:00"})"), {}, nullptr);
  EXPECT_EQ(s->LevelCombatEntered, -1) << "kept without the key";
  EXPECT_EQ(s->ElapsedTime, TimeSpan(1, 0, 0));
}

}  // namespace
