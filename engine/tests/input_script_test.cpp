/*
 * Checks input scripts from text to effect: parsing JSON lines into timed events, refusing
 * malformed ones with the file and line, and playing events into Input as frames pass. Parse
 * throws on a bad line, while Play turns a failure into a logged error and a false result. Once
 * Play succeeds, InputScriptPlayer injects the events over the following frames, so the playback
 * test steps and compares frame by frame. Key names are checked here as well, since scripts refer
 * to keys by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class InputScriptTest : public coverline::testing::EngineTest {
 protected:
  std::filesystem::path Fixture(const char* name) { return fixturesDir() / "input" / name; }
};

TEST_F(InputScriptTest, ReadsEveryEventKind) {
  InputScript s = InputScript::Parse(
      "{\"t\": 0, \"touch\": \"begin\", \"id\": 2, \"x\": 1.5, \"y\": 2, \"pressure\": 3}\n"
      "  \n# note\n// note\n"
      "{\"t\": 0.1, \"touch\": \"move\", \"id\": 2, \"x\": 4, \"y\": 5}\r\n"
      "{\"t\": 0.1, \"touch\": \"cancel\", \"id\": 2}\n"
      "{\"t\": 0.2, \"key\": \"up\", \"code\": \"F12\"}\n"
      "{\"t\": 0.3, \"mouse\": \"up\", \"button\": 2}\n",
      "inline");
  ASSERT_EQ(s.events().size(), 5u);
  const auto& e = s.events();
  EXPECT_EQ(e[0].kind, InputScriptEvent::Kind::TouchBegin);
  EXPECT_EQ(e[0].id, 2);
  EXPECT_EQ(e[0].position, Vector2(1.5f, 2.0f));
  EXPECT_EQ(e[0].pressure, 3.0f);
  // The move gives no pressure, and a missing one reads as 1.
  EXPECT_EQ(e[1].pressure, 1.0f);
  EXPECT_EQ(e[1].line, 5);
  EXPECT_EQ(e[2].kind, InputScriptEvent::Kind::TouchCancel);
  EXPECT_EQ(e[3].key, KeyCode::F12);
  EXPECT_EQ(e[4].kind, InputScriptEvent::Kind::MouseUp);
  // The duration is the time of the last event.
  EXPECT_DOUBLE_EQ(s.duration(), 0.3);
}

TEST_F(InputScriptTest, MalformedLinesNameTheirLine) {
  struct Case {
    std::string line;
    std::string reason;
  };
  // The good line before each of these has t = 0.1, which is what makes 0.05 a step backwards. The
  // 1e300 ids have no fraction yet fit no int, so the range has to be checked before converting. A
  // y of -1e300 is a finite double but too large for a float.
  const Case cases[] = {
      {"{\"t\": 0.2, \"touch\": \"move\", \"id\": 0", "not a JSON object"},
      {"[1, 2]", "an event is a JSON object"},
      {"{\"touch\": \"end\", \"id\": 0}", "missing \"t\""},
      {"{\"t\": \"soon\", \"touch\": \"end\", \"id\": 0}", "\"t\" must be a number"},
      {"{\"t\": -1, \"touch\": \"end\", \"id\": 0}", "must not be negative"},
      {"{\"t\": 0.05, \"touch\": \"end\", \"id\": 0}", "time goes backwards"},
      {"{\"t\": 1, \"touch\": \"tap\", \"id\": 0}", "unknown touch \"tap\""},
      {"{\"t\": 1, \"touch\": \"move\", \"id\": 0, \"x\": 3}", "missing \"y\""},
      {"{\"t\": 1, \"touch\": \"move\", \"id\": 0, \"x\": 3, \"y\": -1e300}",
       "\"y\" must be finite"},
      {"{\"t\": 1, \"touch\": \"end\", \"id\": 1.5}", "\"id\" must be a whole number"},
      {"{\"t\": 1, \"touch\": \"end\", \"id\": 1e300}", "\"id\" must be a whole number"},
      {"{\"t\": 1, \"touch\": \"end\", \"id\": -1e300}", "\"id\" must be a whole number"},
      {"{\"t\": 1, \"touch\": \"end\"}", "missing \"id\""},
      {"{\"t\": 1, \"key\": \"down\", \"code\": \"Hyper\"}", "unknown key code \"Hyper\""},
      {"{\"t\": 1, \"key\": \"press\", \"code\": \"A\"}", "unknown key action"},
      {"{\"t\": 1, \"key\": \"down\"}", "code"},
      {"{\"t\": 1, \"mouse\": \"down\", \"button\": 3}", "\"button\" must be a whole number"},
      {"{\"t\": 1, \"mouse\": \"move\", \"x\": 1, \"y\": 2, \"z\": 3}", "unknown key \"z\""},
      {"{\"t\": 1, \"key\": \"up\", \"code\": \"A\", \"touch\": \"end\"}", "exactly one of"},
      {"{\"t\": 1}", "exactly one of"},
  };
  for (const Case& c : cases) {
    std::string text = "# header\n{\"t\": 0.1, \"key\": \"down\", \"code\": \"A\"}\n" + c.line + "\n";
    try {
      InputScript::Parse(text, "play.jsonl");
      // Reached only when Parse returns normally; without it a line wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << "no error for " << c.line;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.line(), 3) << c.line;
      // rfind with position 0 can match only at the start, so this tests that the message begins
      // with the file name and line.
      EXPECT_EQ(std::string(e.what()).rfind("play.jsonl:3: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST_F(InputScriptTest, PlayOfABadFileLogsAndPlaysNothing) {
  EXPECT_FALSE(InputScript::Play(Fixture("bad_line.jsonl")));
  EXPECT_TRUE(LogContains("bad_line.jsonl:4: missing \"x\"", LogLevel::Error))
      << ::testing::PrintToString(LogLines());
  // Gives anything that might have been queued time to arrive, so the zero touch count shows that
  // no part of the rejected file was played.
  RunFor(0.5);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Runtime::GetModule<InputScriptPlayer>()->playing());

  EXPECT_FALSE(InputScript::Play(Fixture("missing.jsonl")));
  // With no file there is no line to name, so the message has only the file name.
  EXPECT_TRUE(LogContains("missing.jsonl: cannot open the input script", LogLevel::Error));
}

TEST_F(InputScriptTest, EventsArriveWhenRealTimeReachesThem) {
  // Makes each frame 0.1 s long, so each row of the table below stands for one tenth of a second
  // of the script.
  SetFrameRate(10);
  Step(3);  // a script's times count from when it starts playing
  ASSERT_TRUE(InputScript::Play(Fixture("keys_and_mouse.jsonl")));
  InputScriptPlayer* player = Runtime::GetModule<InputScriptPlayer>();
  // Injected in the frame reaching t, seen by Input from the next one.
  struct Frame {
    bool escDown, escHeld, escUp, rightDown, rightUp;
  };
  // Held is true in the frame of the press and already false in the frame of the release. The
  // fifth row injects nothing and only shows the mouse release from the frame before.
  const Frame want[] = {
      {false, false, false, false, false},  // 0.1: key down injected
      {true, true, false, false, false},    // 0.2: key up injected
      {false, false, true, false, false},   // 0.3: mouse injected
      {false, false, false, true, false},   // 0.4: mouse up injected
      {false, false, false, false, true},
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    Step();
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), want[i].escDown) << "frame " << i;
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), want[i].escHeld) << "frame " << i;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), want[i].escUp) << "frame " << i;
    EXPECT_EQ(Input::GetMouseButtonDown(1), want[i].rightDown) << "frame " << i;
    EXPECT_EQ(Input::GetMouseButtonUp(1), want[i].rightUp) << "frame " << i;
  }
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  // The player stops by itself once its events have run out, and played() still gives their number
  // afterwards.
  EXPECT_FALSE(player->playing());
  EXPECT_EQ(player->played(), 5u);
}

TEST_F(InputScriptTest, KeyNamesRoundTrip) {
  // Covers every code between None and Count, so a key added to the enum without a matching name
  // fails here.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  // None is also the answer for an unknown name, so a caller cannot tell the two apart from the
  // result alone.
  EXPECT_EQ(KeyCodeFromName("None"), KeyCode::None);
  EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::None);  // names are exact
}

}  // namespace
}  // namespace engine
