/*
 * Checks the process-wide state behind Application, Screen, QualitySettings and SystemInfo: the
 * data folders, the focus, pause and quit listeners, the recorded requests and the defaults. That
 * state is static and outlives a test, so the fixture resets the four classes before and after
 * each one. Tests change it through setters and Inject calls, then read it back through the
 * getters. Listeners run inside the Inject or Quit call, so results can be checked on the next
 * line.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/quality.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
 protected:
  // The process id and the test name keep parallel runs out of each other's folders. The path is
  // cleared but not created, because the tests check who creates it.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("coverline_app_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    ResetAll();
  }
  // The variable must go before the reset, since Application::Reset takes the data folder from it.
  // The other way round, the next test would inherit this one's folder.
  void TearDown() override {
    ::unsetenv("COVERLINE_DATA_DIR");
    ResetAll();
    fs::remove_all(root_);
  }
  static void ResetAll() {
    Application::Reset();
    Screen::Reset();
    QualitySettings::Reset();
    SystemInfo::Reset();
  }
  fs::path root_;
};

// Setting the path touches no disk; reading it creates the folder. The check that the folder is
// absent therefore has to come before the first call of the getter.
TEST_F(ApplicationTest, DataFolderIsCreatedOnFirstUse) {
  const fs::path data = root_ / "set";
  Application::setPersistentDataPath(data.string());
  EXPECT_FALSE(fs::exists(data));
  EXPECT_EQ(Application::persistentDataPath(), data.string());
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(Application::temporaryCachePath(), (data / "cache").string());
  EXPECT_TRUE(fs::is_directory(data / "cache"));
}

TEST_F(ApplicationTest, DataFolderComesFromTheEnvironmentAfterReset) {
  const fs::path data = root_ / "env";
  ::setenv("COVERLINE_DATA_DIR", data.c_str(), 1);
  // This explicit path has to lose: the reset drops it and the environment variable decides again.
  Application::setPersistentDataPath((root_ / "other").string());
  Application::Reset();
  EXPECT_EQ(Application::persistentDataPath(), data.string());
  EXPECT_TRUE(fs::is_directory(data));
}

// Focus listeners run in the order they were added. Focus and pause are separate flags, so losing
// focus does not change the pause state and each change reaches its own kind of listener.
TEST_F(ApplicationTest, FocusAndPauseReachListenersInOrder) {
  std::vector<std::string> seen;
  Application::AddFocusListener([&](bool f) { seen.push_back(f ? "focus1" : "blur1"); });
  const int second =
      Application::AddFocusListener([&](bool f) { seen.push_back(f ? "focus2" : "blur2"); });
  Application::AddPauseListener([&](bool p) { seen.push_back(p ? "pause" : "resume"); });

  Application::InjectPause(true);
  Application::InjectFocus(false);
  EXPECT_FALSE(Application::isFocused());
  EXPECT_TRUE(Application::isPaused());
  // The id returned by AddFocusListener removes just that listener, so the next focus change
  // records focus1 without focus2.
  Application::RemoveListener(second);
  Application::InjectFocus(true);
  Application::InjectPause(false);
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur1", "blur2", "focus1", "resume"}));
}

// The second Quit finds the application already quitting and calls nobody. The flag is set before
// the listeners run, so a listener can already see it.
TEST_F(ApplicationTest, QuitCallsQuitListenersOnce) {
  int quits = 0;
  bool quittingSeen = false;
  Application::AddQuitListener([&] {
    ++quits;
    quittingSeen = Application::isQuitting();
  });
  EXPECT_FALSE(Application::isQuitting());
  Application::Quit();
  Application::Quit();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(quittingSeen);

  Application::Reset();
  EXPECT_FALSE(Application::isQuitting());
  // The reset cleared the quitting flag, so this Quit takes effect again, yet the count stays at
  // 1.
  Application::Quit();
  EXPECT_EQ(quits, 1);  // listeners went with the reset
}

// Requests are kept in lists for the tests to inspect. A quality level beyond the last name is
// clamped before it is recorded, so asking for 9 with three names stores 2.
TEST_F(ApplicationTest, RequestsAreRecorded) {
  Application::OpenURL("https://example.org/support");
  Screen::SetResolution(1280, 720, false);
  QualitySettings::SetQualityLevel(0, false);
  QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://example.org/support"});
  ASSERT_EQ(Screen::resolutionRequests().size(), 1u);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FALSE(Screen::fullScreen());
  ASSERT_EQ(QualitySettings::levelChanges().size(), 2u);
  EXPECT_EQ(QualitySettings::levelChanges()[0].level, 0);
  EXPECT_FALSE(QualitySettings::levelChanges()[0].applyExpensiveChanges);
  EXPECT_EQ(QualitySettings::levelChanges()[1].level, 2);  // clamped to the top level
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);

  // With two names the top level is 1, so the current level 2 is pulled down without a
  // SetQualityLevel call.
  QualitySettings::setNames({"Fast", "Fancy"});
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

// The values set here differ from the defaults checked below, so a field that the reset forgets
// makes its check fail. A new setting needs a line in both halves.
TEST_F(ApplicationTest, ResetRestoresStartUpState) {
  Application::setPlatform("Android");
  Application::setVersion("2.3.4");
  Application::setSystemLanguage("German");
  Application::setDeviceUniqueIdentifier("abc");
  Application::setInternetReachability(NetworkReachability::NotReachable);
  Application::setTargetFrameRate(30);
  Application::OpenURL("x");
  Application::InjectFocus(false);
  Application::InjectPause(true);
  Screen::setSize(640, 480);
  Screen::setDpi(160.0f);
  Screen::setOrientation(ScreenOrientation::Portrait);
  Screen::setSleepTimeout(SleepTimeout::NeverSleep);
  // Coming after setSize, this also replaces the size, turns full screen off and leaves a request
  // in the list, so the reset has to undo all three.
  Screen::SetResolution(1, 1, false);
  QualitySettings::setNames({"Only"});
  QualitySettings::setVSyncCount(0);
  QualitySettings::setAntiAliasing(4);
  SystemInfo::setDeviceModel("Phone");
  SystemInfo::setSystemMemorySize(1024);
  SystemInfo::setProcessorCount(8);
  SystemInfo::setSupportsImageEffects(false);
  SystemInfo::setUsesReversedZBuffer(true);

  // Called by hand because the reset in TearDown would come too late for the checks.
  ResetAll();

  EXPECT_EQ(Application::platform(), "Linux");
  EXPECT_EQ(Application::version(), "1.0.0");
  EXPECT_EQ(Application::systemLanguage(), "English");
  // The default identifier is not pinned to a value; it just has to exist and not be the one set
  // above.
  EXPECT_FALSE(Application::deviceUniqueIdentifier().empty());
  EXPECT_NE(Application::deviceUniqueIdentifier(), "abc");
  EXPECT_FALSE(Application::isEditor());
  EXPECT_NE(Application::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_TRUE(Application::openedUrls().empty());
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
  EXPECT_EQ(Screen::width(), 1334);
  EXPECT_EQ(Screen::height(), 750);
  EXPECT_EQ(Screen::dpi(), 326.0f);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_TRUE(Screen::resolutionRequests().empty());
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  // Level 2 is the last of the three restored names; the single name set above left room for level
  // 0 alone.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_TRUE(QualitySettings::levelChanges().empty());
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
  EXPECT_EQ(QualitySettings::antiAliasing(), 0);
  EXPECT_EQ(SystemInfo::deviceModel(), "Headless");
  EXPECT_EQ(SystemInfo::systemMemorySize(), 4096);
  EXPECT_EQ(SystemInfo::processorCount(), 4);
  EXPECT_TRUE(SystemInfo::supportsImageEffects());
  EXPECT_FALSE(SystemInfo::usesReversedZBuffer());
}

}  // namespace
}  // namespace engine
