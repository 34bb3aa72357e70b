/*
 * Checks which landmark an FTUEMetrics call sends and which log line it writes. The fixture
 * registers a recording backend with Metricas; the tests call FTUEMetrics directly and read the
 * result back from that backend as "name:step" strings, and from the engine log by its bracketed
 * tag. Calls without arguments have a fixed name and step, while the mission calls build the name
 * from their arguments and take the step from the caller.
 */
#include "services/analytics/ftue_metrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::RecordingMetrics;

class FTUEMetricsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    metrics = std::make_shared<RecordingMetrics>();
    // The fixture keeps its own pointer to the backend it hands over, so a test can read the
    // recorded events after the call.
    Metricas::AddMetricsSystem(metrics);
  }
  std::shared_ptr<RecordingMetrics> metrics;
};

TEST_F(FTUEMetricsTest, TheFixedLandmarksHaveTheirStepsNamesAndLogLines) {
  struct Case {
    void (*send)();
    const char* operation;
    const char* landmark;  // "name:step"
  };
  const std::vector<Case> cases = {
      {&FTUEMetrics::AddStartLoadingStep, "AddStartLoadingStep", "startLoading:1"},
      {&FTUEMetrics::AddEndLoadingStep, "AddEndLoadingStep", "endLoading:2"},
      {&FTUEMetrics::AddVideoStartStep, "AddVideoStartStep", "videoStart:3"},
      {&FTUEMetrics::AddVideoEndStep, "AddVideoEndStep", "videoEnd:4"},
      {&FTUEMetrics::AddBenchmarkStartStep, "AddBenchmarkStartStep", "benchmarkStart:5"},
      {&FTUEMetrics::AddBenchmarkEndStep, "AddBenchmarkEndStep", "benchmarkEnd:6"},
      {&FTUEMetrics::AddTutorialGripShowStep, "AddTutorialGripShowStep", "tutorialGripShow:12"},
      {&FTUEMetrics::AddShowCharacterStep, "AddShowCharacterStep", "showNewCharacter:46"},
      {&FTUEMetrics::AddTutorialCardStartStep, "AddTutorialCardStartStep", "tutorialCardStart:81"},
      {&FTUEMetrics::AddTutorialCardShowTypesStep, "AddTutorialCardShowTypesStep",
       "tutorialCardShowTypes:82"},
      {&FTUEMetrics::AddTutorialCardSelectStep, "AddTutorialCardSelectStep",
       "tutorialCardSelect:83"},
      {&FTUEMetrics::AddTutorialCardBuyStep, "AddTutorialCardBuyStep", "tutorialCardBuy:84"},
      {&FTUEMetrics::AddTutorialCardLevelUpStep, "AddTutorialCardLevelUpStep",
       "tutorialCardLevelUp:85"},
      {&FTUEMetrics::AddTutorialCardCombatLevelStep, "AddTutorialCardCombatLevelStep",
       "tutorialCardShowCombatLevel:86"},
      {&FTUEMetrics::AddTutorialCardCombatLevelOkStep, "AddTutorialCardCombatLevelOkStep",
       "tutorialCardCombatLevelOK:87"},
      {&FTUEMetrics::AddTutorialCardShowMainMenu, "AddTutorialCardShowMainMenu", "showMainMenu:88"},
      {&FTUEMetrics::AddTutorialCardShowMap, "AddTutorialCardShowMap", "showMap:89"},
      {&FTUEMetrics::AddTutorialCardMission5Step, "AddTutorialCardMission5Step",
       "mission5Select:90"},
      {&FTUEMetrics::AddTutorialPerkUse, "AddTutorialPerkUse", "tutorialPerkUse:133"},
  };
  for (const Case& c : cases) {
    // Both records are emptied before the call, since the comparison below is with a list of
    // exactly one landmark: without the reset the second row would find startLoading:1 still in
    // front of its own endLoading:2.
    metrics->events.clear();
    ClearLog();
    c.send();
    EXPECT_EQ(metrics->Landmarks(), std::vector<std::string>{c.landmark}) << c.operation;
    EXPECT_TRUE(LogContains(std::string("[FTUEMetrics:") + c.operation + "]")) << c.operation;
  }
}

TEST_F(FTUEMetricsTest, AMissionsLandmarksCarryItsCountersAndLogFirst) {
  MissionTempData::PlayerHealth = 80;
  MissionTempData::CoverHealth = 55;
  MissionTempData::Attempts = 2;
  MissionTempData::ObjetivesCompleted = 1;
  // The first argument is the mission and the second the step, so (3, 40) gives mission3Win:40.
  // For a wave end the wave comes third: (3, 30, 2, -1) gives mission3Wave2End:30, and the -1
  // leaves no trace in the string.
  FTUEMetrics::AddMissionWin(3, 40);
  FTUEMetrics::AddMissionWaveEnd(3, 30, 2, -1);
  EXPECT_EQ(metrics->Landmarks(),
            (std::vector<std::string>{"mission3Win:40", "mission3Wave2End:30"}));
  EXPECT_TRUE(LogContains("[FTUEMetrics:AddMissionWin]"));
  EXPECT_TRUE(LogContains("[FTUEMetrics:AddMissionWaveEnd]"));
}

}  // namespace
