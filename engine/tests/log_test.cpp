/*
 * Checks the static Debug logger through its captured lines, its listeners and its echo to stderr.
 * The logger's state is shared by all tests of the process, so the fixture resets it before and
 * after each one and starts every test with echo off and capture on. A test logs through a Debug
 * call and then reads back CapturedLines(), a listener's own record or the captured stderr text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/debug.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset turns capture off, so it has to come before SetCapture(true).
    Debug::Reset();
    Debug::SetEcho(false);
    Debug::SetCapture(true);
  }
  void TearDown() override { Debug::Reset(); }
};

TEST_F(LogTest, CapturedWarningKeepsTextAndLevelUntilReset) {
  Debug::LogWarning("ammo crate missing: {0} stays literal");
  ASSERT_EQ(Debug::CapturedLines().size(), 1u);
  EXPECT_EQ(Debug::CapturedLines()[0].level, LogLevel::Warning);
  EXPECT_EQ(Debug::CapturedLines()[0].text, "ammo crate missing: {0} stays literal");

  Debug::Reset();
  EXPECT_TRUE(Debug::CapturedLines().empty());
  EXPECT_FALSE(Debug::IsCapturing());
  // Capture is off by now, so this line is not kept at all; the list is not merely cleared once.
  Debug::LogWarning("after reset");
  EXPECT_TRUE(Debug::CapturedLines().empty());
}

TEST_F(LogTest, EachCallLogsAtItsLevel) {
  struct Case {
    void (*log)();
    LogLevel level;
    const char* text;
  };
  const std::vector<Case> cases = {
      {[] { Debug::Log("plain"); }, LogLevel::Info, "plain"},
      {[] { Debug::LogWarning("careful"); }, LogLevel::Warning, "careful"},
      {[] { Debug::LogError("broken"); }, LogLevel::Error, "broken"},
      {[] { Debug::LogException(std::runtime_error("thrown")); }, LogLevel::Error, "thrown"},
  };
  for (const Case& c : cases) {
    // Without the clear the second case would find two lines and fail the size check.
    Debug::ClearCaptured();
    c.log();
    ASSERT_EQ(Debug::CapturedLines().size(), 1u) << c.text;
    EXPECT_EQ(Debug::CapturedLines()[0].level, c.level) << c.text;
    EXPECT_EQ(Debug::CapturedLines()[0].text, c.text);
  }
}

TEST_F(LogTest, HasLineMatchesSubstringAndOptionalLevel) {
  Debug::LogError("Prefs: could not save /tmp/x/prefs.json");
  EXPECT_TRUE(Debug::HasLine("prefs.json"));
  EXPECT_TRUE(Debug::HasLine("could not save", LogLevel::Error));
  EXPECT_FALSE(Debug::HasLine("could not save", LogLevel::Warning));
  EXPECT_FALSE(Debug::HasLine("settings.json"));
}

TEST_F(LogTest, CaptureOffCollectsNothing) {
  Debug::SetCapture(false);
  Debug::Log("not kept");
  EXPECT_TRUE(Debug::CapturedLines().empty());
}

TEST_F(LogTest, ListenersRunInOrderAndCanBeRemoved) {
  std::vector<std::string> seen;
  const int first = Debug::AddListener([&](const LogLine& l) { seen.push_back("a:" + l.text); });
  Debug::AddListener([&](const LogLine& l) { seen.push_back("b:" + l.text); });
  Debug::Log("one");
  Debug::RemoveListener(first);
  Debug::LogWarning("two");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:one", "b:one", "b:two"}));

  // Reset drops the "b" listener too, so "three" leaves seen at its three entries.
  Debug::Reset();
  Debug::Log("three");
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LogTest, ListenerMayLogItself) {
  int calls = 0;
  // The listener is entered again for "inner" while it still handles "outer". The text check ends
  // the recursion there: two calls, two lines.
  Debug::AddListener([&](const LogLine& l) {
    ++calls;
    if (l.text == "outer") Debug::Log("inner");
  });
  Debug::Log("outer");
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(Debug::CapturedLines().size(), 2u);
  EXPECT_EQ(Debug::CapturedLines()[1].text, "inner");
}

TEST_F(LogTest, EchoWritesLevelAndTextToStderr) {
  Debug::SetEcho(true);
  ::testing::internal::CaptureStderr();
  Debug::LogWarning("low health");
  // Echo goes off before "silent", so stderr must hold the warning alone.
  Debug::SetEcho(false);
  Debug::Log("silent");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[warning] low health\n");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(LogTest, DebugLinesAreWrittenOnlyWhileDebugLoggingIsOn) {
  Debug::LogDebug("hidden");
  Debug::SetDebugLogging(true);
  EXPECT_TRUE(Debug::IsDebugLogging());
  Debug::LogDebug("shown");
  ASSERT_EQ(Debug::CapturedLines().size(), 1u);
  EXPECT_EQ(Debug::CapturedLines()[0].text, "shown");
  EXPECT_EQ(Debug::CapturedLines()[0].level, LogLevel::Info);
  Debug::Reset();
  EXPECT_FALSE(Debug::IsDebugLogging());
  // Reset switched capture off as well; unless it is on again, the empty list would say nothing
  // about debug logging.
  Debug::SetCapture(true);
  Debug::LogDebug("hidden after reset");
  EXPECT_TRUE(Debug::CapturedLines().empty());
}

}  // namespace
}  // namespace engine
