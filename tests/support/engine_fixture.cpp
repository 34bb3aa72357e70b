/*
 * Gives each test an engine reset before and after it and a data folder of its own, and wraps the
 * engine's static input, log and frame calls. SetUp makes the folder and loads the project, then
 * leaves the rest to RestartEngine. A test can call RestartEngine again to begin anew over the
 * files it has saved, since that neither empties the folder nor reloads the project. TearDown
 * resets the engine before it deletes the folder.
 */
#include "tests/support/engine_fixture.h"

#include <atomic>
#include <unistd.h>

#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/project.h"

namespace coverline::testing {

std::filesystem::path EngineTest::contentDir() { return COVERLINE_CONTENT_DIR; }
std::filesystem::path EngineTest::fixturesDir() { return COVERLINE_FIXTURES_DIR; }

void EngineTest::SetUp() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised tests have slashes in their names, which would nest folders: Sizes/Menu.Fits/0
  // becomes the single folder Sizes_Menu.Fits_0.
  for (char& c : leaf)
    if (c == '/' || c == '\\') c = '_';
  // The process id keeps test processes running side by side apart, and the counter separates
  // repeats of a test within one process.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("coverline-test-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter++)) / leaf;
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);

  engine::Runtime::LoadProject(contentDir());
  RestartEngine();
}

void EngineTest::RestartEngine() {
  // The reset comes first, so that the settings below are made on the new engine.
  engine::Runtime::Reset();
  engine::Application::setPersistentDataPath(dataDir_.string());
  engine::Resources::AddRoot(fixturesDir());
  engine::Debug::SetEcho(false);
  engine::Debug::SetCapture(true);
}

void EngineTest::TearDown() {
  engine::Runtime::Reset();
  std::error_code ec;
  // The parent goes, not just dataDir_, because SetUp made both levels. The error code keeps a
  // failed deletion from throwing.
  std::filesystem::remove_all(dataDir_.parent_path(), ec);
}

void EngineTest::Step(int frames) { engine::Runtime::StepFrames(frames, dt_); }
void EngineTest::RunFor(double seconds) { engine::Runtime::RunFor(seconds, dt_); }

void EngineTest::PressKey(engine::KeyCode key) { engine::Input::InjectKeyDown(key); }
void EngineTest::ReleaseKey(engine::KeyCode key) { engine::Input::InjectKeyUp(key); }
// The step between press and release puts them in different frames.
void EngineTest::TapKey(engine::KeyCode key) {
  PressKey(key);
  Step();
  ReleaseKey(key);
  Step();
}
void EngineTest::TouchBegin(int finger, float x, float y, float pressure) {
  engine::Input::InjectTouchBegin(finger, engine::Vector2(x, y), pressure);
}
void EngineTest::TouchMove(int finger, float x, float y, float pressure) {
  engine::Input::InjectTouchMove(finger, engine::Vector2(x, y), pressure);
}
void EngineTest::TouchEnd(int finger) { engine::Input::InjectTouchEnd(finger); }

std::vector<std::string> EngineTest::LogLines(std::optional<engine::LogLevel> level) const {
  std::vector<std::string> out;
  for (const auto& l : engine::Debug::CapturedLines())
    if (!level || l.level == *level) out.push_back(l.text);
  return out;
}

bool EngineTest::LogContains(std::string_view text, std::optional<engine::LogLevel> level) const {
  return engine::Debug::HasLine(text, level);
}

size_t EngineTest::CountLog(std::string_view text) const {
  size_t n = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (const auto& l : engine::Debug::CapturedLines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void EngineTest::ClearLog() { engine::Debug::ClearCaptured(); }

bool EngineTest::developerToolsBuilt() {
  return COVERLINE_DEVTOOLS;
}

}  // namespace coverline::testing
