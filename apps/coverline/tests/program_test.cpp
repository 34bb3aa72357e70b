// The command-line program, run as a player runs it: what it prints and the exit code it gives
// for a wrong command line and for a play whose progress could not be saved.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using coverline::testing::ProgramRun;
using coverline::testing::ProgramTest;

// A command line that cannot run is a usage error (64), with a message naming what is wrong.
struct UsageCase {
  const char* name;
  const char* args;
  const char* message;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgramUsageTest : public ProgramTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ProgramUsageTest, IsRefusedWithTheUsageExitCode) {
  const ProgramRun r = Program(dir_ / "data", GetParam().args);
  EXPECT_EQ(r.exitCode, 64) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgramUsageTest,
    ::testing::Values(
        UsageCase{"SecondsBeyondTheFrameCount", "play --seconds 40000000", "--seconds 40000000"},
        UsageCase{"SecondsHuge", "play --seconds 1e300", "--seconds 1e+300"},
        UsageCase{"SecondsNaN", "play --seconds nan", "--seconds: nan is not a finite number"},
        UsageCase{"SecondsNegative", "play --seconds -1", "--seconds: -1 is out of range"},
        UsageCase{"FpsNaN", "play --fps nan", "--fps: nan is not a finite number"},
        UsageCase{"FpsAboveTheRange", "play --fps 5000", "--fps: 5000 is out of range"},
        UsageCase{"FramesBeyondAnInt", "play --frames 99999999999",
                  "--frames: 99999999999 is out of range: from 1 to 2147483647"},
        UsageCase{"FramesZero", "play --frames 0", "--frames: 0 is out of range: from 1 to"},
        UsageCase{"FramesNotWhole", "play --frames 2.5", "--frames: 2.5 is not a whole number"},
        UsageCase{"UnknownOptionBeforeTheSubcommand", "--bogus play", "--bogus"},
        UsageCase{"UnknownOptionOfPlay", "play --bogus", "--bogus"},
        UsageCase{"UnknownOptionAlone", "--bogus", "--bogus"},
        UsageCase{"NoSubcommand", "", "a subcommand is required"},
        UsageCase{"MenuRoadWithAScene", "play engine_demo --menu", "--menu plays the main job"},
        UsageCase{"MenuRoadWithAMission", "play --menu --mission mission_2",
                  "--menu: the campaign map chooses the mission"}),
    [](const auto& info) { return std::string(info.param.name); });

// An input script with a line that is no event: refused as the command line's fault, naming the
// file and the line, before the game starts (no save written), in each form that takes --input.
TEST_F(ProgramTest, AnInputScriptThatCannotBeReadIsRefusedBeforeTheGameStarts) {
  const fs::path script = dir_ / "bad.jsonl";
  std::ofstream(script) << "{\"t\": 0.5, \"touch\": \"begin\", \"id\": 0, \"x\": 1, \"y\": 2}\n"
                        << "not an event\n";
  for (const char* form : {"play", "play --menu", "play chapter1 --mission mission_1"}) {
    const fs::path data = dir_ / "data";
    fs::remove_all(data);
    const ProgramRun r = Program(data, std::string(form) + " --input '" + script.string() + "'");
    EXPECT_EQ(r.exitCode, 64) << form << "\n" << r.err;
    EXPECT_NE(r.err.find("--input: " + script.string() + ":2: "), std::string::npos)
        << form << "\n" << r.err;
    EXPECT_EQ(r.out, "") << form;
    EXPECT_FALSE(fs::exists(data / "misdatos.dat")) << form;
  }
}

TEST_F(ProgramTest, HelpListsTheExitCodes) {
  const ProgramRun r = Program(dir_ / "data", "--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* line :
       {"Exit codes:", "  3   the progress could not be saved", "  64  the command line"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// The main job on a data folder that is a file: the mission is won, but nothing reaches the disk,
// so the line says so and the exit code is not 0.
TEST_F(ProgramTest, APlayWhoseSaveFailsSaysSoAndExitsWithItsOwnCode) {
  const fs::path notAFolder = dir_ / "data";
  std::ofstream(notAFolder) << "a file";
  const ProgramRun r = Program(notAFolder, "play --seed 7");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_EQ(r.out.rfind("mission_1 won ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" not saved: could not write " + (notAFolder / "misdatos.dat").string()),
            std::string::npos)
      << r.out;

  const ProgramRun json = Program(notAFolder, "play --seed 7 --json");
  EXPECT_EQ(json.exitCode, 3);
  EXPECT_NE(json.out.find(R"("saved": false, "save_error": "could not write )"), std::string::npos)
      << json.out;
}

// The time runs out while the mission still goes on: the line says it did not end (not that it
// was lost) and the exit code is 1, in the main job and on the menu road.
TEST_F(ProgramTest, AMissionTheTimeRunsOutOnIsNotCalledLost) {
  for (const char* form : {"play --seconds 5", "play --menu --seconds 25"}) {
    fs::remove_all(dir_ / "data");
    const ProgramRun r = Program(dir_ / "data", form);
    EXPECT_EQ(r.exitCode, 1) << form << "\n" << r.err;
    EXPECT_EQ(r.out.rfind("mission_1 not ended objectives 0/2 ", 0), 0u) << form << "\n" << r.out;
    fs::remove_all(dir_ / "data");
    const ProgramRun json = Program(dir_ / "data", std::string(form) + " --json");
    EXPECT_NE(json.out.find(R"("ended": false)"), std::string::npos) << form << "\n" << json.out;
  }
}

TEST_F(ProgramTest, APlayThatSavesExitsZero) {
  const ProgramRun r = Program(dir_ / "data", "play --seed 7");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("mission_1 won ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("not saved"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir_ / "data" / "misdatos.dat"));
}

// The scripted touch road of the first mission, as the README runs it: its first tap lands on the
// start screen's button, so the mission starts.
TEST_F(ProgramTest, TheTouchRoadPressesTheStartButton) {
  const fs::path road =
      fs::path(COVERLINE_CONTENT_DIR).parent_path() / "scripts" / "road.input.jsonl";
  const ProgramRun r =
      Program(dir_ / "data",
              "play chapter1 --mission mission_1 --frames 1200 --input '" + road.string() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Start_Mission"), std::string::npos) << r.err;
}

// The first mission holds the fire button behind its grip screen and its aiming lesson: the road's
// own touches close the one and pass the other, so that its fire presses shoot a soldier down.
// In the scene form nothing answers a lesson but the script; the main job counts the shots.
TEST_F(ProgramTest, TheTouchRoadPassesTheFirstLessonsAndItsFirePressesShoot) {
  const std::string road =
      (fs::path(COVERLINE_CONTENT_DIR).parent_path() / "scripts" / "road.input.jsonl").string();
  const ProgramRun scene = Program(
      dir_ / "scene", "play chapter1 --mission mission_1 --frames 1200 --input '" + road + "'");
  EXPECT_EQ(scene.exitCode, 0) << scene.err;
  for (const char* step :
       {"AddTutorialGripEndStep", "AddTutorialAimStep", "AddTutorialShootKillStep"})
    EXPECT_NE(scene.err.find(step), std::string::npos) << step << "\n" << scene.err;

  const ProgramRun job =
      Program(dir_ / "job", "play --mission mission_1 --frames 1200 --input '" + road + "' --json");
  EXPECT_NE(job.out.find(R"("kills": 1, )"), std::string::npos) << job.out;
  EXPECT_EQ(job.out.find(R"("shots": 0,)"), std::string::npos) << job.out;
}

}  // namespace

namespace {

// The black market is a menu scene of its own: a plain run of it plays its frames (the crate
// timer, the card shop's first draw, the video checks) without an error line.
TEST_F(ProgramTest, APlainRunOfTheMarketSceneLogsNoError) {
  const ProgramRun r = Program(dir_ / "data", "play market");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("of game time in scene 'market'"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The developer scenes are played in a developer build only; a release program refuses them
// plainly, while the engine's demonstration scene plays in both.
TEST_F(ProgramTest, ADeveloperSceneRunsOnlyInADeveloperBuild) {
  const ProgramRun dev = Program(dir_ / "data", "play dev/test_bezier --frames 30");
  if (COVERLINE_DEVTOOLS) {
    EXPECT_EQ(dev.exitCode, 0) << dev.err;
    EXPECT_NE(dev.err.find("in scene 'dev/test_bezier'"), std::string::npos) << dev.err;
  } else {
    EXPECT_EQ(dev.exitCode, 1) << dev.err;
    EXPECT_NE(dev.err.find("dev/test_bezier: scene not available in this build"), std::string::npos)
        << dev.err;
  }
  const ProgramRun demo = Program(dir_ / "data", "play engine_demo --frames 30");
  EXPECT_EQ(demo.exitCode, 0) << demo.err;
}

}  // namespace
