// The local recording backend: every report queued as its event, the queue appended to the data
// folder's file as JSON lines on each flush; a file it cannot write keeps the queue.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/debug.h"
#include "services/analytics/ftue_data.h"
#include "services/analytics/local_metrics_recorder.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

class LocalRecorderTest : public coverline::testing::EngineTest {
 protected:
  // Reads the whole file anew on each call. A file that does not exist yet fails to open, the
  // first getline then fails too, and the result is an empty list, which the check before the
  // first flush relies on.
  static std::vector<std::string> FileLines() {
    std::vector<std::string> lines;
    std::ifstream in(LocalMetricsRecorder::FilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(LocalRecorderTest, AppendsItsQueueAsJsonLinesOnEachFlush) {
  auto local = std::make_shared<LocalMetricsRecorder>();
  Metricas::AddMetricsSystem(local);
  Metricas::Add_StartCampaignMission("mission_1");
  EXPECT_EQ(local->Queued().size(), 1u);
  EXPECT_TRUE(FileLines().empty()) << "nothing written before the flush";
  Metricas::FlushEvents();
  EXPECT_TRUE(local->Queued().empty());
  // stars, attempts, cover and grenade_hit stay unset here, and the expected line shows them
  // written as -1 rather than left out.
  FTUEData skipped;
  skipped.step = 4;
  skipped.name = "mission1CinematicEnd";
  skipped.skip_video = 1;
  skipped.health = 0.5f;
  Metricas::AddFTUEStep(skipped);
  Metricas::FlushEvents();
  Metricas::FlushEvents();  // an empty queue adds nothing
  // The text is compared exactly, key order and number format included. Two lines after three
  // flushes show that the second flush appended and the third wrote nothing.
  EXPECT_EQ(FileLines(),
            (std::vector<std::string>{
                R"({"event":"PostCampaignStartMission","params":{"mission":"mission_1"}})",
                R"({"event":"PostFTUELandmark","params":{"step":4,"name":"mission1CinematicEnd",)"
                R"("skip_video":1,"stars":-1,"attempts":-1,"health":0.5,"cover":-1.0,)"
                R"("grenade_hit":-1}})"}));
}

TEST_F(LocalRecorderTest, AnUnwritableFileEndsTheFlushAndKeepsTheQueue) {
  auto recording = std::make_shared<coverline::testing::RecordingMetrics>();
  auto local = std::make_shared<LocalMetricsRecorder>();
  auto later = std::make_shared<coverline::testing::RecordingMetrics>();
  // Registration order matters: flushing visits the backends in this order, so one sits before the
  // failing recorder and one after it to show where the walk stops.
  Metricas::AddMetricsSystem(recording);
  Metricas::AddMetricsSystem(local);
  Metricas::AddMetricsSystem(later);
  // The record's path taken by a folder.
  std::filesystem::create_directories(LocalMetricsRecorder::FilePath());
  // Gives the flush something to write, and the queue an event whose survival can be counted.
  Metricas::Add_StartCampaignMission("mission_1");
  Metricas::FlushEvents();
  EXPECT_TRUE(LogContains("[FlushEvents] crashed", engine::LogLevel::Error));
  EXPECT_EQ(local->Queued().size(), 1u);
  EXPECT_EQ(recording->flushes, 1);
  EXPECT_EQ(later->flushes, 0) << "the first failure ends the walk";
}

}  // namespace
