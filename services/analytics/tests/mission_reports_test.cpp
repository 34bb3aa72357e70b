// The mission reports of the analytics facade, and the local recording backend that writes the
// reports into the data folder.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/local_metrics_recorder.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

// Gives each test a recording backend inside the facade and mission values at their defaults,
// since both are static state that an earlier test could have changed. The base set-up comes
// first: an engine reset empties the backend list, so a backend registered before one would be
// lost.
class MissionReportsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    recording_ = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::RegisterBackend(recording_);
    MissionTempData::resetValues();
  }
  // A file that cannot be opened gives an empty list, because the first read fails at once. A
  // missing record and an empty one therefore look the same to the tests.
  static std::vector<std::string> FileLines() {
    std::vector<std::string> lines;
    std::ifstream in(LocalMetricsRecorder::FilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The same object the facade holds, so a test can read the events and flush count after calling
  // only Metricas.
  std::shared_ptr<coverline::testing::RecordingMetrics> recording_;
};

TEST_F(MissionReportsTest, EachStartNamesItsMissionAndKind) {
  Metricas::Add_StartCampaignMission("mission_1");
  Metricas::Add_StartTournamentMission("t_1");
  Metricas::Add_StartEventMission("halloween");
  // An ASSERT, not an EXPECT, because the loop below indexes three events.
  ASSERT_EQ(recording_->events.size(), 3u);
  const char* kinds[] = {"campaign", "tournament", "event"};
  const char* missions[] = {"mission_1", "t_1", "halloween"};
  for (size_t i = 0; i < 3; ++i) {
    const MetricEvent& e = recording_->events[i];
    EXPECT_EQ(e.name, "missionStart");
    EXPECT_EQ(std::get<std::string>(*e.Find("mission")), missions[i]);
    EXPECT_EQ(std::get<std::string>(*e.Find("kind")), kinds[i]);
  }
}

TEST_F(MissionReportsTest, TheEndIsCompletedWhenTheFirstObjectiveWasMetElseFailed) {
  using M = MissionTempData;
  M::PlayerHealth = 420;
  M::CurrentWaveInMission = 2;
  M::PlayerHealthBeforeWave = 480;
  // The count and the flags are set separately. The report takes the outcome from the first flag
  // alone and the stars from this count.
  M::ObjetivesCompleted = 2;
  M::ObjetiveCompleted = {true, false, true};
  M::idPerksUsed = "perk_7";
  Metricas::Add_CampaignCompletedMission("mission_1");
  // Now only the second objective is met, so the two missions ended below count as failed even
  // with a count of 1.
  M::ObjetiveCompleted = {false, true, false};
  M::ObjetivesCompleted = 1;
  Metricas::Add_EventMissionCompleted("halloween");
  Metricas::Add_TournamentFinishedMission("t_1");
  ASSERT_EQ(recording_->Names(),
            (std::vector<std::string>{"missionCompleted", "missionFailed", "missionFailed"}));
  const MetricEvent& won = recording_->events[0];
  EXPECT_EQ(std::get<std::string>(*won.Find("kind")), "campaign");
  // The current health is sent as a float and the health before the wave as an int, so each is
  // read back with its own type.
  EXPECT_FLOAT_EQ(std::get<float>(*won.Find("missionHealth")), 420);
  EXPECT_EQ(std::get<int>(*won.Find("missionLastWave")), 2);
  EXPECT_EQ(std::get<int>(*won.Find("missionHealthLastWave")), 480);
  EXPECT_EQ(std::get<int>(*won.Find("missionStarsGained")), 2);
  // The count was 1, but a lost mission reports 0 stars.
  EXPECT_EQ(std::get<int>(*recording_->events[1].Find("missionStarsGained")), 0);
  EXPECT_EQ(std::get<std::string>(*recording_->events[2].Find("kind")), "tournament");
  // The local log entry: objectives met and the perk used.
  EXPECT_TRUE(
      LogContains("campaign mission mission_1 completed, objectives met 2, perk used 'perk_7'"));
}

TEST_F(MissionReportsTest, TheLocalRecorderAppendsItsQueueAsJsonLinesOnEachFlush) {
  auto local = std::make_shared<LocalMetricsRecorder>();
  Metricas::RegisterBackend(local);
  Metricas::Add_StartCampaignMission("mission_1");
  EXPECT_EQ(local->Queued().size(), 1u);
  EXPECT_TRUE(FileLines().empty()) << "nothing written before the flush";
  Metricas::FlushEvents();
  EXPECT_TRUE(local->Queued().empty());
  // One parameter each of int, float and bool shows how the types are written. 0.5 is exact in
  // binary, so its text has no rounding digits.
  MetricEvent tutorial{"perk_tutorial", {}};
  tutorial.Add("step", 3).Add("ratio", 0.5f).Add("skip", true);
  Metricas::SendEvent(tutorial);
  Metricas::FlushEvents();
  Metricas::FlushEvents();  // an empty queue adds nothing
  // Both lines are there in order, so the second flush appended to the file and did not repeat the
  // event written by the first.
  EXPECT_EQ(FileLines(),
            (std::vector<std::string>{
                R"({"event":"missionStart","params":{"mission":"mission_1","kind":"campaign"}})",
                R"({"event":"perk_tutorial","params":{"step":3,"ratio":0.5,"skip":true}})"}));
}

TEST_F(MissionReportsTest, AnUnwritableFileIsLoggedAndTheQueueKept) {
  auto local = std::make_shared<LocalMetricsRecorder>();
  Metricas::RegisterBackend(local);
  // The record's path taken by a folder.
  std::filesystem::create_directories(LocalMetricsRecorder::FilePath());
  Metricas::Add_StartCampaignMission("mission_1");
  Metricas::FlushEvents();
  // The facade catches the failure, so the flush above returns normally and the log entry is what
  // shows it.
  EXPECT_TRUE(LogContains("Metricas: backend local failed on flush", engine::LogLevel::Error));
  EXPECT_EQ(local->Queued().size(), 1u);
  EXPECT_EQ(recording_->flushes, 1);  // the other backend still flushed
}

}  // namespace
