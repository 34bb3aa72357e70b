// The scene history: it starts with the first load after the logger's own scene started, holds
// the last five loads across loads, answers the scene before the current one ("main" below two)
// and stays one when its scene loads again.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

// Loads real scenes one after another and reads the history from the one logger that the static
// instance holds. The history is two parallel lists, names and build indexes, with the newest load
// last. The logger outlives the scene it came from, so a pointer taken once stays valid through
// the later loads of a test.
class SceneNameLoggerTest : public coverline::testing::EngineTest {
 protected:
  // Returns void because gtest's ASSERT macros need that. The Step gives the new scene's objects
  // their first frame.
  void Load(const char* scene) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << engine::SceneManager::lastError();
    Step();
  }
};

TEST_F(SceneNameLoggerTest, KeepsTheLastFiveLoadsAfterItsStartAndAnswersTheOneBefore) {
  Load("history_logger");
  SceneNameLogger* logger = SceneNameLogger::_instance.get();
  ASSERT_NE(logger, nullptr);
  EXPECT_TRUE(logger->LastScenesName.empty()) << "its own scene loaded before it started";
  EXPECT_EQ(logger->getlastscene(), "main");

  Load("engine_demo");
  EXPECT_EQ(SceneNameLogger::_instance.get(), logger) << "it survives the load";
  EXPECT_EQ(logger->getlastscene(), "main") << "one load logged";
  Load("history_other");
  EXPECT_EQ(logger->getlastscene(), "engine_demo");
  EXPECT_EQ(logger->LastScenes,
            (std::vector<int>{engine::SceneManager::GetBuildIndexByName("engine_demo"), -1}))
      << "build indexes, -1 off the list";

  for (const char* scene : {"engine_demo", "history_other", "engine_demo", "history_other"})
    Load(scene);
  // Six loads have been logged by now, demo and other in turn. The oldest, engine_demo, has
  // dropped out, so the list begins with history_other.
  EXPECT_EQ(logger->LastScenesName,
            (std::vector<std::string>{"history_other", "engine_demo", "history_other",
                                      "engine_demo", "history_other"}));
  EXPECT_EQ(logger->LastScenes.size(), 5u);
  EXPECT_EQ(logger->getlastscene(), "engine_demo");
}

TEST_F(SceneNameLoggerTest, ItsSceneLoadedAgainBringsASecondLoggerThatDestroysItself) {
  Load("history_logger");
  SceneNameLogger* logger = SceneNameLogger::_instance.get();
  ASSERT_NE(logger, nullptr);
  Load("history_other");
  // The running logger logs this load, while the copy that comes with the scene has to go. The
  // extra Step lets its destruction complete before the count.
  Load("history_logger");
  Step();
  EXPECT_EQ(SceneNameLogger::_instance.get(), logger);
  EXPECT_EQ(engine::FindObjectsOfType<SceneNameLogger>().size(), 1u);
  // Unlike at the first load, history_logger is in the list: this time a logger was already
  // running.
  EXPECT_EQ(logger->LastScenesName, (std::vector<std::string>{"history_other", "history_logger"}));
  Load("history_other");
  EXPECT_EQ(logger->getlastscene(), "history_logger") << "the history goes on";
}

}  // namespace
