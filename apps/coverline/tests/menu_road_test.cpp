// `coverline play --menu`, run as a player runs it on a data folder: the menu road from the
// game's start (a new profile by the first-run benchmark into the first mission, a returning one
// to the main menu) by the campaign map and the briefing, the mission played by the bot, its
// result, the free picks of the reward screen, and back to the map, for a new profile, the same
// one coming back, a profile that won every mission it can start, a replay past the eighth
// mission, one the daily bonus is offered to, one short of energy, and a data folder that cannot
// be written.

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::ProgramRun;
using coverline::testing::ProgramTest;

constexpr auto npos = std::string::npos;

class MenuRoadTest : public ProgramTest {
 protected:
  fs::path Data() const { return dir_ / "data"; }

  // A profile written by hand, as the game writes its store: {key, type, value} entries, after
  // the install date that the game's first start writes.
  struct Entry {
    std::string key, type, value;
  };
  void WriteProfile(const std::vector<Entry>& entries) const {
    fs::create_directories(Data());
    std::ofstream out(Data() / "misdatos.dat");
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<datas>\n";
    out << "  <data id=\"install_date\" type=\"long\">" << std::time(nullptr) - 86400
        << "</data>\n";
    for (const Entry& e : entries)
      out << "  <data id=\"" << e.key << "\" type=\"" << e.type << "\">" << e.value << "</data>\n";
    out << "</datas>\n";
  }
  // A card collection written by hand: {card id, copies, level} records.
  struct Card {
    int id, count, level;
  };
  void WriteCards(const std::vector<Card>& cards) const {
    fs::create_directories(Data());
    std::ofstream out(Data() / "miscartas.dat");
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cartas>\n";
    for (const Card& c : cards)
      out << "  <carta id=\"" << c.id << "\" count=\"" << c.count << "\" level=\"" << c.level
          << "\" />\n";
    out << "</cartas>\n";
  }
  // The level of a card in the collection file; -1 when it holds no record of it.
  int Level(int card) const {
    const std::string file = Read(Data() / "miscartas.dat");
    const std::regex record("<carta id=\"" + std::to_string(card) +
                            "\" count=\"[0-9]+\" level=\"([0-9]+)\"");
    std::smatch m;
    return std::regex_search(file, m, record) ? std::stoi(m[1].str()) : -1;
  }
  // The missions up to `last` of chapter 1 won once, the next one unlocked, as the result
  // screens leave them.
  static std::vector<Entry> WonUpTo(int last) {
    std::vector<Entry> entries;
    for (int i = 1; i <= last; ++i) {
      const std::string m = "mission_" + std::to_string(i);
      entries.push_back({m + "_obj_0", "int", "1"});
      entries.push_back({m + "_isplayed", "bool", "True"});
      entries.push_back({m + "_nplayed", "int", "1"});
      entries.push_back({m + "_nplayed_OK", "int", "1"});
    }
    entries.push_back({"mission_1_forceMainFirstTime", "bool", "True"});
    const std::string next = "mission_" + std::to_string(last + 1);
    entries.push_back({next + "_available", "bool", "True"});
    entries.push_back({next + "_actionunlock", "bool", "True"});
    return entries;
  }

  // A saved value of the data folder's store as written ("" when the key is not there).
  std::string Saved(const std::string& key) const {
    const std::string file = Read(Data() / "misdatos.dat");
    const std::regex entry("<data id=\"" + key + "\" type=\"[a-z]+\">([^<]*)</data>");
    std::smatch m;
    return std::regex_search(file, m, entry) ? m[1].str() : std::string();
  }
  // The copies of a card the collection file holds; -1 when it holds no record of it.
  int Copies(int card) const {
    const std::string file = Read(Data() / "miscartas.dat");
    const std::regex record("<carta id=\"" + std::to_string(card) + "\" count=\"([0-9]+)\"");
    std::smatch m;
    return std::regex_search(file, m, record) ? std::stoi(m[1].str()) : -1;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  static int Field(const std::string& json, const std::string& name) {
    const std::regex field("\"" + name + "\": ([0-9]+)");
    std::smatch m;
    return std::regex_search(json, m, field) ? std::stoi(m[1].str()) : -1;
  }
  // The store keeps no reward pending once the picks were taken.
  void ExpectNothingPending() const {
    EXPECT_EQ(Saved("NUM_PENDING_REWARDS"), "0");
    EXPECT_EQ(Saved("PENDING_REWARDS"), "False");
  }
};

// A new profile starts the game at "intro", which writes the first install (its date, the
// benchmark's graphics level) and goes by the benchmark into the first mission; the bot takes
// its two free picks (the first-time card among them; the menu tutorial's first lesson asks for
// them), goes on to the main menu that the first win opens and by the campaign to the map. The
// same folder again: the start-up leads to the main menu, the map preselects the second mission,
// which is played, and after a win its continue loads the third mission, whose briefing's back
// leads to the map.
TEST_F(MenuRoadTest, ANewProfileAndThenTheSameOneComingBackEndOnTheMap) {
  const ProgramRun fresh = Program(Data(), "play --menu --seed 7");
  ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
  EXPECT_EQ(fresh.out.rfind("mission_1 won objectives 2/2 stars 2 ", 0), 0u) << fresh.out;
  EXPECT_EQ(fresh.out.substr(fresh.out.size() - 5), " map\n") << fresh.out;
  EXPECT_EQ(Count(fresh.err, "menu road: reward pick "), 2u);
  EXPECT_EQ(Copies(1), 3);  // the first mission's first-time card
  ExpectNothingPending();
  EXPECT_EQ(Saved("mission_1_obj_0"), "1");
  EXPECT_EQ(Saved("mission_1_forceMainFirstTime"), "True");
  EXPECT_NE(fresh.err.find("Loading scene: main"), npos);
  EXPECT_EQ(Saved("mission_2_available"), "True");
  EXPECT_NE(fresh.err.find("menu road: mission_1 started by the start-up"), npos);
  EXPECT_LT(fresh.err.find("Loading scene: BenchMark"), fresh.err.find("Loading scene: chapter1"));
  EXPECT_NE(Saved("install_date"), "");
  EXPECT_EQ(Saved("LevelGraphics"), "0") << "a headless run measures 60 frames a second";
  EXPECT_EQ(Saved("tutorialMenuActivated"), "1") << "the menu tutorial's picks were taken";

  const ProgramRun back = Program(Data(), "play --menu --seed 7 --json");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  EXPECT_NE(back.out.find(R"("mission": "mission_2")"), npos) << back.out;
  EXPECT_NE(back.out.find(R"("saved": true)"), npos) << back.out;
  EXPECT_NE(back.out.find(R"("back_on_map": true)"), npos) << back.out;
  EXPECT_EQ(back.err.find("Loading scene: BenchMark"), npos);
  EXPECT_LT(back.err.find("Loading scene: main"), back.err.find("Loading scene: missions"));
  EXPECT_EQ(Saved("mission_2_isplayed"), "True");
  ExpectNothingPending();
  if (back.out.find(R"("result": "won")") != npos) {
    EXPECT_EQ(Count(back.err, "menu road: reward pick "), size_t(Field(back.out, "stars")));
    EXPECT_NE(back.err.find("menu road: the next mission's briefing, back to the map"), npos);
    EXPECT_EQ(Saved("mission_3_available"), "True");
  }
}

// Past the missions a new team's combat level can start, the map's last startable mission is
// played again, and the log says once which mission the level keeps closed; it was won before,
// so its win goes straight back to the map.
TEST_F(MenuRoadTest, WithEveryStartableMissionWonTheLastOfThemIsPlayedAgain) {
  WriteProfile(WonUpTo(4));
  const ProgramRun r = Program(Data(), "play --menu --seed 7 --json");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(R"("mission": "mission_4")"), npos) << r.out;
  EXPECT_EQ(Count(r.err,
                  "menu road: mission_5 asks combat level 250, the team stands at 200 "
                  "(a start needs 231)"),
            1u)
      << r.err;
  EXPECT_NE(r.out.find(R"("back_on_map": true)"), npos) << r.out;
  EXPECT_EQ(Saved("mission_4_nplayed"), "2");
  ExpectNothingPending();
}

// Once the eighth mission is won, a replay's reward screen shows the retry group in place of its
// continue button (the energy a further replay asks beside it); its own continue still leads the
// road back to the map.
TEST_F(MenuRoadTest, AReplayAfterTheEighthMissionGoesOnByTheRetryGroupsContinue) {
  WriteProfile(WonUpTo(8));
  const ProgramRun r = Program(Data(), "play --menu --seed 7 --json");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(R"("mission": "mission_4")"), npos) << r.out;
  EXPECT_NE(r.out.find(R"("back_on_map": true)"), npos) << r.out;
}

// Once the fourth mission's win has opened the team screen, the copies and money won go into
// the skill upgrades before the next mission, as a player raises the combat level: the first
// skill (three copies, level 1) is upgraded for its 100 coins, the one short of copies is not.
TEST_F(MenuRoadTest, TheSkillsTheCopiesAndMoneyPayForAreUpgradedBeforeTheNextMission) {
  std::vector<Entry> profile = WonUpTo(4);
  profile.push_back({"monedas", "int", "1000"});
  profile.push_back({"tutorialMenuActivated", "int", "999"});
  WriteProfile(profile);
  WriteCards({{1, 3, 0}, {2, 1, 0}});
  const ProgramRun r = Program(Data(), "play --menu --seed 7");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Count(r.err, "menu road: to the skills screen for the upgrades"), 1u) << r.err;
  EXPECT_LT(r.err.find("menu road: back from the skills screen"),
            r.err.find("started from the map"));
  EXPECT_EQ(Level(1), 1);
  EXPECT_EQ(Level(2), 0);
}

// A mission won while a lesson of the in-mission tutorial still waits (the perk lesson's grenade
// that no soldier threw) still leads from its result screen back to the map.
TEST_F(MenuRoadTest, AMissionWonWhileTheGrenadeLessonWaitsGoesOnToTheMap) {
  std::vector<Entry> profile = WonUpTo(5);
  profile.push_back({"tutorialActivated", "int", "5"});
  profile.push_back({"tutorialMenuActivated", "int", "999"});
  WriteProfile(profile);
  // Characters and weapons a level up: the team's level reaches the sixth mission.
  WriteCards({{101, 0, 1},
              {102, 0, 1},
              {103, 0, 1},
              {104, 0, 1},
              {201, 0, 1},
              {202, 0, 1},
              {203, 0, 1},
              {204, 0, 1}});
  const ProgramRun r = Program(Data(), "play --menu --seed 7");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("mission_6 won ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 5), " map\n") << r.out;
  EXPECT_NE(r.err.find("AddTutorialPerkStart"), npos) << "the perk lesson ran";
  EXPECT_EQ(Saved("tutorialActivated"), "7");
}

// With the daily bonus on ("db_active") and the seventh mission won, the main menu offers the
// day: the bot claims it, takes its reward screen and still goes on to the map.
TEST_F(MenuRoadTest, TheDailyBonusIsClaimedOnTheMainMenuAndTheRoadGoesOn) {
  WriteProfile({{"db_active", "bool", "True"}, {"mission_7_obj_0", "int", "1"}});
  const ProgramRun r = Program(Data(), "play --menu --seed 7");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.size() - 5), " map\n") << r.out;
  EXPECT_EQ(Count(r.err, "menu road: the daily bonus claimed"), 1u);
  EXPECT_EQ(Saved("dbd"), "0");
  EXPECT_EQ(Saved("dbg"), "True");
  ExpectNothingPending();
}

// Short of energy at the map: the refill panel's free refill is taken and the mission played;
// without it and without the gold, the road stops there.
struct EnergyCase {
  const char* name;
  bool freeRefill;
  int exitCode;
  const char* line;
};

void PrintTo(const EnergyCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuRoadEnergyTest : public MenuRoadTest, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(MenuRoadEnergyTest, TakesTheRefillOrStops) {
  std::vector<Entry> profile = WonUpTo(1);
  profile.push_back({"player_energy", "int", "0"});
  // The last energy point came now (Unix seconds): none comes back during the run.
  profile.push_back({"energylastup", "long", std::to_string(std::time(nullptr))});
  profile.push_back({"gold", "int", "0"});
  profile.push_back({"fef", "bool", GetParam().freeRefill ? "True" : "False"});
  WriteProfile(profile);
  const ProgramRun r = Program(Data(), "play --menu --seed 7");
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
  EXPECT_EQ(r.out.rfind(GetParam().line, 0), 0u) << r.out;
  EXPECT_EQ(Saved("fef"), "False");
}

INSTANTIATE_TEST_SUITE_P(Refills, MenuRoadEnergyTest,
                         ::testing::Values(EnergyCase{"Free", true, 0, "mission_2 "},
                                           EnergyCase{"NoGold", false, 1, "no energy\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last startable mission's replays used up: its briefing offers the refill instead of Start.
// The first refill is free and taken, and the mission played again; a later one without the gold
// sends the player to another won mission, and with every won mission's replays used up the road
// stops there.
struct ReplaysCase {
  const char* name;
  bool refilledBefore;
  bool othersSpent;  // the replays of missions 1 and 2 used up too
  int exitCode;
  const char* logLine;
  const char* played;  // the start of the result line; "" when the road stops
};

void PrintTo(const ReplaysCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuRoadReplaysTest : public MenuRoadTest,
                            public ::testing::WithParamInterface<ReplaysCase> {};

TEST_P(MenuRoadReplaysTest, TakesTheFreeRefillOrStops) {
  std::vector<Entry> profile = WonUpTo(4);
  std::vector<std::string> spent = {"mission_4"};
  if (GetParam().othersSpent) spent.insert(spent.end(), {"mission_1", "mission_2", "mission_3"});
  for (const std::string& m : spent) {
    profile.push_back({m + "_numreplaysdisponibles", "int", "0"});
    // The last replay went now (Unix seconds): none comes back during the run.
    profile.push_back({m + "_replaylasttime", "int", std::to_string(std::time(nullptr))});
  }
  profile.push_back({"firstrefill", "bool", GetParam().refilledBefore ? "True" : "False"});
  profile.push_back({"gold", "int", "0"});
  WriteProfile(profile);
  const ProgramRun r = Program(Data(), "play --menu --seed 7");
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
  EXPECT_NE(r.err.find(GetParam().logLine), npos) << r.err;
  EXPECT_EQ(r.out.rfind(GetParam().played, 0), 0u) << r.out;
  if (r.exitCode != 0) EXPECT_NE(r.err.find("no replays left for any mission won"), npos) << r.err;
  EXPECT_EQ(Saved("firstrefill"), "True");
}

INSTANTIATE_TEST_SUITE_P(
    Refills, MenuRoadReplaysTest,
    ::testing::Values(ReplaysCase{"Free", false, false, 0, "menu road: the replays refilled",
                                  "mission_4 won "},
                      ReplaysCase{"NoGold", true, false, 0,
                                  "menu road: no replays left for mission_4", "mission_3 "},
                      ReplaysCase{"NoGoldAnywhere", true, true, 1,
                                  "menu road: no replays left for mission_1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A data folder that is a file: the road still goes round, but nothing reaches the disk.
TEST_F(MenuRoadTest, ARoadWhoseSaveFailsSaysSoAndExitsWithItsOwnCode) {
  std::ofstream(Data()) << "a file";
  const ProgramRun r = Program(Data(), "play --menu --seed 7");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_EQ(r.out.rfind("mission_1 won ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" not saved: could not write " + (Data() / "misdatos.dat").string()), npos)
      << r.out;
}

}  // namespace
