// The program's main job: the first campaign mission played by the bot from a fresh data
// folder ends won with its progress saved, a second run plays it again, a seed gives the same
// result frame for frame, the bot plays chapter 1's later missions to their result screens, a
// save that fails is reported with its reason, and a frame budget that cannot run is refused.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "devtools/main_job.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "meta/store/orbis_ads_handler.h"
#include "missions/runtime/objetives_manager.h"
#include "platform/ads/video_ads_client.h"
#include "services/analytics/local_metrics_recorder.h"
#include "tests/support/engine_fixture.h"
#include "ui/tutorial/tutorial_controller.h"

namespace {

class MainJobTest : public coverline::testing::EngineTest {};

TEST_F(MainJobTest, TheFirstMissionIsChapterOnesFirst) {
  EXPECT_EQ(FirstCampaignMission(), "mission_1");
}

// Pins that the bot wins mission_1 with the default seed: a change that makes the first
// mission unwinnable shows here.
TEST_F(MainJobTest, TheBotWinsTheFirstMissionAndASecondRunPlaysItAgain) {
  const MainJobResult first = PlayMainJob({});
  ASSERT_TRUE(first.loaded);
  EXPECT_TRUE(first.ended);
  EXPECT_TRUE(first.won) << first.Line();
  EXPECT_EQ(first.mission, "mission_1");
  EXPECT_EQ(first.objetivesTotal, 2);
  EXPECT_EQ(first.objetivesMet, 2);
  EXPECT_EQ(first.stars, 2);
  EXPECT_EQ(first.kills, 3);
  EXPECT_GE(first.shots, first.kills);
  EXPECT_LT(first.gameTime, 600);
  EXPECT_EQ(first.Line().rfind("mission_1 won objectives 2/2 stars 2 kills 3 shots ", 0), 0u)
      << first.Line();
  EXPECT_EQ(first.Json().rfind(R"({"mission": "mission_1", "result": "won", "ended": true)", 0), 0u)
      << first.Json();
  EXPECT_TRUE(first.saved) << first.saveError;
  EXPECT_TRUE(nlohmann::json::parse(first.Json())["saved"].get<bool>());

  // The save file holds the play and the objective marks.
  RestartEngine();  // a second start of the program
  EXPECT_EQ(SavedData::LoadAllData(), SavedData::kLoaded);
  EXPECT_EQ(SavedData::LoadInt("mission_1_nplayed", 0), 1);
  EXPECT_EQ(SavedData::LoadInt(ObjetivesManager::ObjectiveKey("mission_1", 0, false), 0), 1);
  EXPECT_EQ(SavedData::LoadInt(ObjetivesManager::ObjectiveKey("mission_1", 1, false), 0), 1);

  // The analytics recorded in the data folder: the first-time-user landmarks of the first play,
  // the start and the end.
  // Each line is named after its report; a landmark also by its own name.
  std::vector<std::string> events;
  {
    std::ifstream in(dataDir() / LocalMetricsRecorder::kFileName);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json event = nlohmann::json::parse(line);
      std::string name = event["event"].get<std::string>();
      if (name == "PostFTUELandmark") name += ":" + event["params"]["name"].get<std::string>();
      events.push_back(name);
    }
  }
  for (const char* name : {"PostFTUELandmark:mission1LoadingStart", "PostCampaignStartMission",
                           "PostFTUELandmark:mission1Win", "PostCampaignMissionCompleted"})
    EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;

  const MainJobResult second = PlayMainJob({});
  EXPECT_TRUE(second.ended);
  RestartEngine();
  EXPECT_EQ(SavedData::LoadInt("mission_1_nplayed", 0), 2);
}

TEST_F(MainJobTest, TheSameSeedGivesTheSameResultFrameForFrame) {
  MainJobOptions options;
  options.seed = 7;
  const MainJobResult a = PlayMainJob(options);
  ASSERT_TRUE(a.ended);
  // The same content and seed from a fresh data folder.
  std::filesystem::remove_all(dataDir());
  std::filesystem::create_directories(dataDir());
  RestartEngine();
  const MainJobResult b = PlayMainJob(options);
  EXPECT_EQ(a.Line(), b.Line());
  EXPECT_EQ(a.frames, b.frames);
}

// A player of a low-tier country ("l_t_c") who never paid: the first mission's end counts toward
// the post-mission video (the first comes at the fifth end) and the play is the same frame for
// frame, its line and JSON unchanged.
TEST_F(MainJobTest, ALowTierPlayerPlaysTheSameFirstMissionAndItsEndCountsTowardTheVideo) {
  MainJobOptions options;
  options.seed = 7;
  const MainJobResult fresh = PlayMainJob(options);
  ASSERT_TRUE(fresh.ended);
  std::filesystem::remove_all(dataDir());
  std::filesystem::create_directories(dataDir());
  RestartEngine();
  SavedData::SaveBool("l_t_c", true);
  SavedData::saveAllDataLocal();
  RestartEngine();
  const MainJobResult lowTier = PlayMainJob(options);
  EXPECT_EQ(lowTier.Json(), fresh.Json());
  EXPECT_EQ(lowTier.frames, fresh.frames);
  const auto* ads = dynamic_cast<const LocalVideoAdsClient*>(&VideoAdsClient::Get());
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->shown.empty()) << "no video at the first end";
  ASSERT_NE(OrbisAdsHandler::Instance(), nullptr);
  EXPECT_EQ(OrbisAdsHandler::Instance()->counter_for_show_video, 3);
}

struct RoadCase {
  const char* mission;
  uint32_t seed;
  bool mustWin;
  bool everyObjective = true;  // with mustWin: the stars of every objective too
};

void PrintTo(const RoadCase& c, std::ostream* os) {
  *os << c.mission << " seed " << c.seed;
}

class MainJobRoadTest : public MainJobTest, public ::testing::WithParamInterface<RoadCase> {};

// The bot keeps its aim on what the wave has left (soldiers off the list, drones, mechs) until
// the mission ends; mission_3's bazooka blasts its soldiers and its jeep, the one its objective
// asks for. Chapter 1's later missions are won by the bot too, all but mission_9, whose mutants
// it does not aim at; the slowest, with the assault weapon, takes nearly two minutes.
TEST_P(MainJobRoadTest, TheBotPlaysTheMissionToItsResultScreen) {
  const RoadCase& c = GetParam();
  MainJobOptions options;
  options.mission = c.mission;
  options.seed = c.seed;
  options.seconds = 240;
  const MainJobResult r = PlayMainJob(options);
  ASSERT_TRUE(r.loaded);
  EXPECT_TRUE(r.ended) << r.Line();
  EXPECT_GT(r.kills, 0) << r.Line();
  if (c.mustWin) {
    EXPECT_TRUE(r.won) << r.Line();
    if (c.everyObjective) EXPECT_EQ(r.objetivesMet, r.objetivesTotal) << r.Line();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chapter1, MainJobRoadTest,
    ::testing::Values(RoadCase{"mission_2", 7, true}, RoadCase{"mission_3", 7, true},
                      RoadCase{"mission_3", 1, true}, RoadCase{"mission_4", 7, true, false},
                      RoadCase{"mission_5", 7, true, false}, RoadCase{"mission_6", 7, true, false},
                      RoadCase{"mission_7", 7, true, false}, RoadCase{"mission_8", 7, true, false},
                      RoadCase{"mission_10", 7, true, false}),
    [](const auto& info) {
      return std::string(info.param.mission) + "_seed" + std::to_string(info.param.seed);
    });

TEST_F(MainJobTest, OutOfTimeTheMissionHasNotEnded) {
  MainJobOptions options;
  options.seconds = 5;
  const MainJobResult r = PlayMainJob(options);
  EXPECT_TRUE(r.loaded);
  EXPECT_FALSE(r.ended);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.frames, 300);
}

// A data folder that takes no save: the mission still plays to its result screen, and the
// result says that nothing was saved and why.
struct FailedSaveCase {
  const char* name;
  void (*prepare)(const std::filesystem::path& dataDir);
  const char* reason;  // the start of MainJobResult::saveError
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) {
  *os << c.name;
}

class MainJobFailedSaveTest : public MainJobTest,
                              public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(MainJobFailedSaveTest, TheResultSaysNothingWasSavedAndWhy) {
  GetParam().prepare(dataDir());
  const MainJobResult r = PlayMainJob({});
  StorageUtils::SetWriteFaultForTesting(nullptr);
  ASSERT_TRUE(r.loaded);
  EXPECT_TRUE(r.ended && r.won) << r.Line();
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.saveError.rfind(GetParam().reason, 0), 0u) << r.saveError;
  EXPECT_NE(r.Line().find(" not saved: " + r.saveError), std::string::npos) << r.Line();
  const nlohmann::json json = nlohmann::json::parse(r.Json());
  EXPECT_TRUE(json["ended"].get<bool>());
  EXPECT_FALSE(json["saved"].get<bool>());
  EXPECT_EQ(json["save_error"], r.saveError);
}

INSTANTIATE_TEST_SUITE_P(
    DataFolders, MainJobFailedSaveTest,
    ::testing::Values(FailedSaveCase{"DataFolderIsAFile",
                                     [](const std::filesystem::path& dir) {
                                       std::ofstream(dir / "file") << "x";
                                       engine::Application::setPersistentDataPath(
                                           (dir / "file").string());
                                     },
                                     "could not write "},
                      FailedSaveCase{"EveryWriteFails",
                                     [](const std::filesystem::path&) {
                                       StorageUtils::SetWriteFaultForTesting(
                                           [](const std::string&) { return true; });
                                     },
                                     "could not write "},
                      FailedSaveCase{
                          "BothSaveFilesDamaged",
                          [](const std::filesystem::path& dir) {
                            for (const char* f : {SavedData::kFileName, SavedData::kBackupFileName})
                              std::ofstream(dir / f) << "<datas><data";
                          },
                          "the store is not loaded"}),
    [](const auto& info) { return std::string(info.param.name); });

// Frame budgets that cannot be run are refused before anything loads.
struct FramesCase {
  const char* name;
  double seconds;
  double fps;
  std::optional<int> frames;
};

void PrintTo(const FramesCase& c, std::ostream* os) {
  *os << c.name;
}

class MainJobFramesTest : public MainJobTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(MainJobFramesTest, FramesForSecondsRefusesWhatCannotRun) {
  const FramesCase& c = GetParam();
  EXPECT_EQ(FramesForSeconds(c.seconds, c.fps), c.frames);
  if (c.frames) return;
  MainJobOptions options;
  options.seconds = c.seconds;
  options.fps = c.fps;
  const MainJobResult r = PlayMainJob(options);
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.frames, 0);
  EXPECT_TRUE(LogContains("main job: cannot run", engine::LogLevel::Error));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Budgets, MainJobFramesTest,
    ::testing::Values(FramesCase{"TheDefault", 600, 60, 36000}, FramesCase{"Rounded", 0.51, 10, 5},
                      FramesCase{"TheLargestCount", 2147483.647, 1000, 2147483647},
                      FramesCase{"OneFrameTooMany", 2147483.648, 1000, std::nullopt},
                      FramesCase{"SecondsBeyondAnInt", 40000000, 60, std::nullopt},
                      FramesCase{"SecondsHuge", 1e300, 60, std::nullopt},
                      FramesCase{"SecondsNaN", kNaN, 60, std::nullopt},
                      FramesCase{"SecondsInfinite", kInf, 60, std::nullopt},
                      FramesCase{"SecondsNegative", -1, 60, std::nullopt},
                      FramesCase{"FpsNaN", 10, kNaN, std::nullopt},
                      FramesCase{"FpsZero", 10, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A secondary mission has no campaign document: it is read from its chapter's folder without an
// error on the way, and its own result screen, made at its end, ends the job with its progress.
TEST_F(MainJobTest, ASecondaryMissionIsPlayedFromItsChaptersFolderToItsOwnResultScreen) {
  MainJobOptions options;
  options.mission = "secondary_1";
  options.seed = 7;
  const MainJobResult r = PlayMainJob(options);
  ASSERT_TRUE(r.loaded);
  EXPECT_TRUE(r.ended) << r.Line();
  EXPECT_TRUE(r.saved) << r.saveError;
  for (const engine::LogLine& line : engine::Debug::CapturedLines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  RestartEngine();
  EXPECT_EQ(SavedData::LoadInt("secondary_1_nplayed", 0), 1);
}

TEST_F(MainJobTest, AMissionThatDoesNotReadIsNotLoaded) {
  MainJobOptions options;
  options.mission = "mission_none";
  const MainJobResult r = PlayMainJob(options);
  EXPECT_FALSE(r.loaded);
  EXPECT_FALSE(r.ended);
}

// Missions start the lessons of the in-mission tutorial they teach; the main job does what each
// shown lesson asks (the grip screen's continue, the perk cards' start, the left cover arrow
// while the cover lesson holds the pause) and the bot plays on to the result.
struct LessonRoadCase {
  const char* mission;
  int progressBefore;
  int progressAfter;
};

void PrintTo(const LessonRoadCase& c, std::ostream* os) {
  *os << c.mission << " from lesson " << c.progressBefore;
}

class MainJobLessonTest : public MainJobTest,
                          public ::testing::WithParamInterface<LessonRoadCase> {};

TEST_P(MainJobLessonTest, TheShownLessonsAreAnsweredAndTheMissionIsWon) {
  const LessonRoadCase& c = GetParam();
  if (c.progressBefore >= 0) SavedData::SaveInt("tutorialActivated", c.progressBefore);
  MainJobOptions options;
  options.mission = c.mission;
  options.seed = 7;
  options.seconds = 240;
  const MainJobResult r = PlayMainJob(options);
  EXPECT_TRUE(r.ended && r.won) << r.Line();
  EXPECT_EQ(SavedData::LoadInt("tutorialActivated", -5), c.progressAfter) << r.Line();
}

INSTANTIATE_TEST_SUITE_P(Lessons, MainJobLessonTest,
                         ::testing::Values(LessonRoadCase{"mission_1", -1, 3},
                                           LessonRoadCase{"mission_4", 3, 5},
                                           LessonRoadCase{"mission_6", 5, 7},
                                           LessonRoadCase{"mission_8", 7, 999}),
                         [](const auto& info) { return std::string(info.param.mission); });

// The perk lesson's start button stays shown through the lessons after it: the main job touches
// it once, while the perk lesson waits for it, and not in every later frame of the mission (each
// such touch went through the whole interface as a click).
TEST_F(MainJobTest, ThePerkLessonsStartIsTouchedOnceThroughTheMission) {
  SavedData::SaveInt("tutorialActivated", 5);
  MainJobOptions options;
  options.mission = "mission_6";
  options.seed = 7;
  MainJobResult r;
  ASSERT_TRUE(BeginMainJob(options, r));
  int startTouches = 0, frames = 0;
  for (; frames < 60 * 240 && !MainJobEnded(); ++frames) {
    Step();
    const engine::GameObject* touched = AnswerShownLesson();
    if (!touched) continue;
    const auto* lesson = engine::FindObjectOfType<TutorialController>();
    if (lesson && touched == lesson->btn_start.get()) ++startTouches;
  }
  EXPECT_TRUE(MainJobEnded()) << "after " << frames << " frames";
  EXPECT_EQ(startTouches, 1);
  EXPECT_EQ(SavedData::LoadInt("tutorialActivated", -5), 7);
}

}  // namespace
