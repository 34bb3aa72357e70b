#pragma once
// EngineTest: a fresh engine for every test. The project of content/ is loaded, the fixture
// folder is a second resource root, the data folder is a new temporary folder, and log lines
// are captured. Frames step at a fixed rate (60 per second unless a test sets another).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/log/debug.h"

namespace coverline::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Frame stepping at 1 / frameRate seconds a frame.
  void SetFrameRate(double framesPerSecond) { dt_ = 1.0 / framesPerSecond; }
  double frameTime() const { return dt_; }
  void Step(int frames = 1);
  // Steps until `seconds` of real time have passed.
  void RunFor(double seconds);
  // A new start of the game over the same data folder: the engine reset and set as SetUp left
  // it (the data folder, the fixture root, the log captured and not echoed).
  void RestartEngine();

  // Input, seen from the next frame on.
  void PressKey(engine::KeyCode key);
  void ReleaseKey(engine::KeyCode key);
  void TapKey(engine::KeyCode key);  // press, one frame, release, one frame
  void TouchBegin(int finger, float x, float y, float pressure = 1);
  void TouchMove(int finger, float x, float y, float pressure = 1);
  void TouchEnd(int finger);

  // Captured log.
  std::vector<std::string> LogLines(std::optional<engine::LogLevel> level = {}) const;
  bool LogContains(std::string_view text, std::optional<engine::LogLevel> level = {}) const;
  size_t CountLog(std::string_view text) const;
  void ClearLog();

  const std::filesystem::path& dataDir() const { return dataDir_; }
  static std::filesystem::path contentDir();
  static std::filesystem::path fixturesDir();
  // Whether this tree builds the developer tools (COVERLINE_DEVTOOLS): a release tree leaves
  // them and their scenes (content/scenes/dev/) out.
  static bool developerToolsBuilt();

 private:
  double dt_ = 1.0 / 60.0;
  std::filesystem::path dataDir_;
};

}  // namespace coverline::testing
