// The analytics facade: every backend gets each event in registration order, a failing backend
// is logged and skipped, registration is once per backend, and the first-time-user landmarks
// carry their names and steps.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/debug.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::FailingMetrics;
using coverline::testing::RecordingMetrics;

class MetricasTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    first_ = std::make_shared<RecordingMetrics>();
    second_ = std::make_shared<RecordingMetrics>();
  }
  std::shared_ptr<RecordingMetrics> first_, second_;
};

TEST_F(MetricasTest, EveryBackendGetsTheEventWithItsValues) {
  Metricas::RegisterBackend(first_);
  Metricas::RegisterBackend(second_);
  Metricas::RegisterBackend(first_);  // once only
  EXPECT_EQ(Metricas::BackendCount(), 2u);

  Metricas::AddTutorialEvent("perk_tutorial", 3);
  for (const auto* b : {first_.get(), second_.get()}) {
    ASSERT_EQ(b->events.size(), 1u);
    EXPECT_EQ(b->events[0].name, "perk_tutorial");
    ASSERT_NE(b->events[0].Find("step"), nullptr);
    EXPECT_EQ(std::get<int>(*b->events[0].Find("step")), 3);
  }

  Metricas::FlushEvents();
  EXPECT_EQ(first_->flushes, 1);
  EXPECT_EQ(second_->flushes, 1);

  Metricas::UnregisterBackend(first_.get());
  Metricas::AddTutorialEvent("perk_tutorial", 4);
  EXPECT_EQ(first_->events.size(), 1u);
  EXPECT_EQ(second_->events.size(), 2u);
}

TEST_F(MetricasTest, AFailingBackendIsLoggedAndTheOthersStillReceive) {
  Metricas::RegisterBackend(std::make_shared<FailingMetrics>());
  Metricas::RegisterBackend(first_);

  EXPECT_NO_THROW(Metricas::AddTutorialEvent("perk_tutorial", 3));
  EXPECT_EQ(first_->Names(), std::vector<std::string>{"perk_tutorial"});
  EXPECT_TRUE(
      LogContains("backend failing failed on 'perk_tutorial': no connection for perk_tutorial",
                  engine::LogLevel::Error));

  EXPECT_NO_THROW(Metricas::FlushEvents());
  EXPECT_EQ(first_->flushes, 1);
  EXPECT_TRUE(LogContains("backend failing failed on flush", engine::LogLevel::Error));
}

TEST_F(MetricasTest, WithoutBackendsNothingHappens) {
  EXPECT_NO_THROW(Metricas::AddTutorialEvent("perk_tutorial", 3));
  EXPECT_NO_THROW(Metricas::FlushEvents());
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

TEST_F(MetricasTest, TheEngineResetDropsTheBackends) {
  Metricas::RegisterBackend(first_);
  Metricas::Reset();
  Metricas::AddTutorialEvent("perk_tutorial", 3);
  EXPECT_TRUE(first_->events.empty());
}

struct LandmarkCase {
  const char* name;
  void (*send)();
  const char* event;
  int step;
  int skip;  // -1: no "skip" value
};

class FTUELandmarkTest : public MetricasTest, public ::testing::WithParamInterface<LandmarkCase> {};

TEST_P(FTUELandmarkTest, NamedAfterTheMissionWithItsStep) {
  Metricas::RegisterBackend(first_);
  GetParam().send();
  ASSERT_EQ(first_->events.size(), 1u);
  const MetricEvent& e = first_->events[0];
  EXPECT_EQ(e.name, GetParam().event);
  ASSERT_NE(e.Find("step"), nullptr);
  EXPECT_EQ(std::get<int>(*e.Find("step")), GetParam().step);
  if (GetParam().skip < 0) {
    EXPECT_EQ(e.parameters.size(), 1u);
  } else {
    ASSERT_NE(e.Find("skip"), nullptr);
    EXPECT_EQ(std::get<bool>(*e.Find("skip")), GetParam().skip == 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Landmarks, FTUELandmarkTest,
    ::testing::Values(
        LandmarkCase{"LoadingStart", [] { FTUEMetrics::AddMissionLoadingStart(1, 1); },
                     "mission1LoadingStart", 1, -1},
        LandmarkCase{"LoadingEnd", [] { FTUEMetrics::AddMissionLoadingEnd(12, 2); },
                     "mission12LoadingEnd", 2, -1},
        LandmarkCase{"CinematicStart", [] { FTUEMetrics::AddMissionCinematicStart(3, 7); },
                     "mission3CinematicStart", 7, -1},
        LandmarkCase{"CinematicEndSkipped", [] { FTUEMetrics::AddMissionCinematicEnd(1, 4, true); },
                     "mission1CinematicEnd", 4, 1},
        LandmarkCase{"CinematicEndWatched",
                     [] { FTUEMetrics::AddMissionCinematicEnd(1, 4, false); },
                     "mission1CinematicEnd", 4, 0}),
    [](const ::testing::TestParamInfo<LandmarkCase>& info) { return info.param.name; });

// The wave and win landmarks also carry the player's state, the end its grenade hits and the win
// its stars.
struct WaveLandmarkCase {
  const char* name;
  void (*send)();
  const char* event;
  int step;
  const char* extra;  // the one further value, or nullptr
  int extraValue;
};

class FTUEWaveLandmarkTest : public MetricasTest,
                             public ::testing::WithParamInterface<WaveLandmarkCase> {};

TEST_P(FTUEWaveLandmarkTest, CarriesThePlayersState) {
  const WaveLandmarkCase& c = GetParam();
  MissionTempData::PlayerHealth = 321;
  MissionTempData::CoverHealth = 55;
  MissionTempData::Attempts = 2;
  MissionTempData::ObjetivesCompleted = 3;
  Metricas::RegisterBackend(first_);
  c.send();
  ASSERT_EQ(first_->events.size(), 1u);
  const MetricEvent& e = first_->events[0];
  EXPECT_EQ(e.name, c.event);
  EXPECT_EQ(std::get<int>(*e.Find("step")), c.step);
  EXPECT_FLOAT_EQ(std::get<float>(*e.Find("health")), 321);
  EXPECT_FLOAT_EQ(std::get<float>(*e.Find("coverhealth")), 55);
  EXPECT_EQ(std::get<int>(*e.Find("attempts")), 2);
  EXPECT_EQ(e.parameters.size(), c.extra ? 5u : 4u);
  if (c.extra) EXPECT_EQ(std::get<int>(*e.Find(c.extra)), c.extraValue);
}

INSTANTIATE_TEST_SUITE_P(
    WaveLandmarks, FTUEWaveLandmarkTest,
    ::testing::Values(
        WaveLandmarkCase{"WaveStart", [] { FTUEMetrics::AddMissionWaveStart(1, 5, 1); },
                         "mission1Wave1Start", 5, nullptr, 0},
        WaveLandmarkCase{"WaveFirstKill", [] { FTUEMetrics::AddMissionWaveFK(1, 6, 2); },
                         "mission1Wave2FirstKill", 6, nullptr, 0},
        WaveLandmarkCase{"WaveEnd", [] { FTUEMetrics::AddMissionWaveEnd(4, 7, 1, -1); },
                         "mission4Wave1End", 7, "grenadehit", -1},
        WaveLandmarkCase{"Win", [] { FTUEMetrics::AddMissionWin(1, 9); }, "mission1Win", 9, "stars",
                         3}),
    [](const ::testing::TestParamInfo<WaveLandmarkCase>& info) { return info.param.name; });

}  // namespace
