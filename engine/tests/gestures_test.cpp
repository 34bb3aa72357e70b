/*
 * Feeds touches through the engine's frame loop, from script files or one call at a time, and
 * checks what the gesture recogniser reports. GestureLog turns the events into text lines, so one
 * comparison covers both content and order, and it keeps running sums beside them. Touches are
 * queued first and take effect when a frame is stepped, so a test steps before it reads the log.
 * The closing test checks the haptics record instead, which is kept with the frame number and
 * cleared by a runtime reset.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/gestures.h"
#include "engine/input/haptics.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// {:g} prints whole floats without decimals, so (400.0, 300.0) becomes "(400,300)". It keeps six
// significant digits, which hides tiny rounding errors when two of these strings are compared.
std::string Xy(Vector2 v) {
  return fmt::format("({:g},{:g})", v.x, v.y);
}

// Writes every gesture event as one line, in the order delivered.
class GestureLog {
 public:
  // The listeners capture this, so the log has to stay alive and at one address for as long as the
  // recogniser can still fire events into it.
  explicit GestureLog(Gestures& g) {
    g.fingerDown.AddListener([this](const FingerMotion& m) {
      lines.push_back(fmt::format("down {} {}", m.fingerId, Xy(m.position)));
    });
    g.fingerMotion.AddListener([this](const FingerMotion& m) {
      lines.push_back(
          fmt::format("motion {} {} {}", m.fingerId, GesturePhaseName(m.phase), Xy(m.step)));
      // Adds up every finger's steps together, so the sum means a path only with one finger down;
      // in a symmetric pinch -50 and +50 cancel.
      motionSum = motionSum + m.step;
    });
    g.fingerUp.AddListener([this](const FingerMotion& m) {
      lines.push_back(fmt::format("up {} {}", m.fingerId, Xy(m.position)));
    });
    g.drag.AddListener([this](const DragGesture& d) {
      lines.push_back(fmt::format("drag {} {}", GesturePhaseName(d.phase), Xy(d.step)));
      dragSum = dragSum + d.step;
      dragStart = d.startPosition;
    });
    g.pinch.AddListener([this](const PinchGesture& p) {
      // Four significant digits round the ratio 400/300 to "1.333"; scaleProduct below keeps the
      // unrounded value.
      lines.push_back(fmt::format("pinch {} x{:.4g} ={:.4g}", GesturePhaseName(p.phase),
                                  p.scaleDelta, p.scale));
      scaleProduct *= p.scaleDelta;
    });
    g.twist.AddListener([this](const TwistGesture& t) {
      lines.push_back(fmt::format("twist {} {:+.4g} ={:.4g}", GesturePhaseName(t.phase),
                                  t.angleDelta, t.angle));
    });
    g.swipe.AddListener([this](const SwipeGesture& s) {
      lines.push_back(
          fmt::format("swipe {} {} {}", s.fingerId, SwipeDirectionName(s.direction), Xy(s.move)));
      swipeSpeed = s.speed;
    });
  }
  std::vector<std::string> lines;
  Vector2 motionSum{0.0f, 0.0f};
  Vector2 dragSum{0.0f, 0.0f};
  Vector2 dragStart{0.0f, 0.0f};
  float scaleProduct = 1;
  float swipeSpeed = 0;
};

class GesturesTest : public coverline::testing::EngineTest {
 protected:
  // The base set-up has to run before Gestures::Get() is asked for. A fatal failure here makes
  // GoogleTest skip the test body, so tests can use log without a null check.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(Gestures::Get(), nullptr);
    log = std::make_unique<GestureLog>(*Gestures::Get());
  }
  void PlayScript(const char* name, double seconds) {
    // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks. The
    // message is evaluated only on failure, so front() is not called when Play succeeds.
    ASSERT_TRUE(InputScript::Play(fixturesDir() / "input" / name)) << LogLines().front();
    RunFor(seconds);
  }
  std::unique_ptr<GestureLog> log;
};

TEST_F(GesturesTest, ScriptedPinchGivesPhasesStepsAndScale) {
  // A frame lasts 0.05 s at this rate. The rate decides which scripted events share a frame, and
  // so how many Updated lines appear below.
  SetFrameRate(20);
  PlayScript("pinch.jsonl", 0.5);
  // The gap between the fingers goes 200, 300, 400 px, so the steps are 300/200 = 1.5 and 400/300
  // = 1.333. Finger events come before the pinch they cause, and the Ended step of 1 leaves the
  // product of the steps unchanged.
  EXPECT_EQ(log->lines, (std::vector<std::string>{
                            "down 0 (400,300)",
                            "down 1 (600,300)",
                            "motion 0 Started (-50,0)",
                            "motion 1 Started (50,0)",
                            "pinch Started x1.5 =1.5",
                            "motion 0 Updated (-50,0)",
                            "motion 1 Updated (50,0)",
                            "pinch Updated x1.333 =2",
                            "motion 0 Ended (0,0)",
                            "up 0 (300,300)",
                            "motion 1 Ended (0,0)",
                            "up 1 (700,300)",
                            "pinch Ended x1 =2",
                        }));
  EXPECT_FLOAT_EQ(log->scaleProduct, 2.0f);  // 400 px apart after 200
}

TEST_F(GesturesTest, ScriptedSwipeGivesPhasesStepsAndDirection) {
  SetFrameRate(20);
  PlayScript("swipe.jsonl", 0.4);
  // The drag ends with a zero step after the finger is up, and the swipe comes last, carrying the
  // whole move from 100 to 400 rather than the last step.
  EXPECT_EQ(log->lines, (std::vector<std::string>{
                            "down 0 (100,500)",
                            "motion 0 Started (100,0)",
                            "drag Started (100,0)",
                            "motion 0 Updated (100,0)",
                            "drag Updated (100,0)",
                            "motion 0 Updated (100,0)",
                            "drag Updated (100,0)",
                            "motion 0 Ended (0,0)",
                            "up 0 (400,500)",
                            "drag Ended (0,0)",
                            "swipe 0 Right (300,0)",
                        }));
  // Down seen at 0.05 s, up at 0.25 s: 300 px in 0.2 s.
  EXPECT_NEAR(log->swipeSpeed, 1500.0f, 1.0f);
}

// A swipe needs distance and speed; a slow or short flick is only a drag.
TEST_F(GesturesTest, SwipeDirectionAndThresholds) {
  struct Case {
    Vector2 to;
    int frames;        // from down to up, at 60 frames a second
    const char* want;  // "" when no swipe
  };
  // All cases start at (300,200), and a larger y is Up. {290,20} moves -10 across and -180 along
  // y, so the longer axis decides. The last case repeats the first one's 200 px over 60 frames, so
  // only its speed rules it out.
  const Case cases[] = {
      {{500, 200}, 6, "Right"}, {{100, 200}, 6, "Left"}, {{300, 450}, 6, "Up"},
      {{290, 20}, 6, "Down"},   {{330, 200}, 2, ""},     {{500, 200}, 60, ""},
  };
  for (const Case& c : cases) {
    Runtime::Reset();
    // Created after the reset so that it listens to the recogniser in use now, and so that each
    // case begins with an empty log.
    GestureLog seen(*Gestures::Get());
    TouchBegin(3, 300, 200);
    Step();
    for (int i = 1; i <= c.frames - 1; ++i) {
      // The last of the frames - 1 moves has f = 1 and lands exactly on the target: 6 frames give
      // 5 moves of 40 px for the first case. With frames = 1 the loop would not run, so the
      // division never sees zero.
      float f = static_cast<float>(i) / static_cast<float>(c.frames - 1);
      TouchMove(3, 300 + (c.to.x - 300) * f, 200 + (c.to.y - 200) * f);
      Step();
    }
    TouchEnd(3);
    Step(2);
    std::string got;
    // In "swipe 3 Right (200,0)" the direction starts at index 8 and ends at the next space. The
    // offset holds only for a one-digit finger id; got stays empty when no swipe was logged.
    for (const auto& l : seen.lines)
      if (l.starts_with("swipe")) got = l.substr(8, l.find(' ', 8) - 8);
    EXPECT_EQ(got, c.want) << "to " << Xy(c.to) << " in " << c.frames << " frames";
  }
}

TEST_F(GesturesTest, DragStepsSumToTheDrag) {
  // Holds a repeated point and turns back on itself, so the steps include a zero move and negative
  // ones.
  const Vector2 path[] = {{10, 10}, {13, 11}, {30, 40}, {30, 40}, {-5, 60}, {70, 2}, {71, 3}};
  TouchBegin(0, path[0].x, path[0].y);
  Step();
  for (size_t i = 1; i < std::size(path); ++i) {
    TouchMove(0, path[i].x, path[i].y);
    Step();
  }
  TouchEnd(0);
  Step();
  // (71,3) - (10,10) = (61,-7), whatever route the finger took.
  Vector2 whole = path[std::size(path) - 1] - path[0];
  EXPECT_EQ(Xy(log->motionSum), Xy(whole));
  EXPECT_EQ(Xy(log->dragSum), Xy(whole));
  EXPECT_EQ(Xy(log->dragStart), Xy(path[0]));
  // Below the drag threshold the first move is a finger motion but not yet a drag.
  EXPECT_EQ(log->lines[1], "motion 0 Started (3,1)");
  EXPECT_EQ(log->lines[2], "motion 0 Updated (17,29)");
  // The first drag step includes the motion held back below the threshold, (3,1) + (17,29) =
  // (20,30). Without it the drag steps would fall short of the whole move.
  EXPECT_EQ(log->lines[3], "drag Started (20,30)");
}

TEST_F(GesturesTest, ASwitchedOffRecogniserReportsNothingAndStartsAfreshWhenBackOn) {
  Gestures& g = *Gestures::Get();
  g.enabled = false;
  EXPECT_EQ(Gestures::Running(), nullptr);
  TouchBegin(0, 10, 10);
  Step();
  TouchMove(0, 60, 10);
  Step();
  EXPECT_TRUE(log->lines.empty());
  g.enabled = true;
  EXPECT_EQ(Gestures::Running(), &g);
  // The finger jumps 60 px in the very frame the recogniser is back on, then lifts without moving
  // again.
  TouchMove(0, 120, 10);
  Step();
  TouchEnd(0);
  Step();
  // The finger held since before is new to it: no drag out of one frame's motion.
  EXPECT_EQ(Xy(log->dragSum), Xy(Vector2(0, 0)));
}

TEST_F(GesturesTest, TouchBeganAndEndedInOneFrameGivesDownAndUp) {
  TouchBegin(0, 50, 60);
  TouchEnd(0);
  Step(3);
  // The down and the up are reported in separate frames, and with no movement between them there
  // is no motion, drag or swipe line.
  EXPECT_EQ(log->lines, (std::vector<std::string>{"down 0 (50,60)", "up 0 (50,60)"}));
}

TEST_F(GesturesTest, TwistGivesTheTurnAcrossHalfTurns) {
  // Finger 1 circles finger 0's partner point: 0, 90, 180 then 270 degrees.
  const Vector2 a[] = {{400, 300}, {500, 200}, {600, 300}, {500, 400}};
  // The fingers stay opposite each other and 200 px apart, so only the angle changes. Pinch lines
  // are collected too, to show that none appear.
  const Vector2 b[] = {{600, 300}, {500, 400}, {400, 300}, {500, 200}};
  TouchBegin(0, a[0].x, a[0].y);
  TouchBegin(1, b[0].x, b[0].y);
  Step();
  for (int i = 1; i < 4; ++i) {
    TouchMove(0, a[i].x, a[i].y);
    TouchMove(1, b[i].x, b[i].y);
    Step();
  }
  std::vector<std::string> twists;
  for (const auto& l : log->lines)
    if (l.starts_with("twist") || l.starts_with("pinch")) twists.push_back(l);
  // From finger 0 to finger 1 the directions are (200,0), (0,200), (-200,0) and (0,-200). The last
  // turn crosses the half-turn mark and must still count as +90, with the total running on to 270
  // instead of wrapping to -90.
  EXPECT_EQ(twists, (std::vector<std::string>{"twist Started +90 =90", "twist Updated +90 =180",
                                              "twist Updated +90 =270"}));
}

TEST_F(GesturesTest, ThirdFingerEndsPinchAndDragNeedsOneFinger) {
  TouchBegin(0, 100, 100);
  TouchBegin(1, 300, 100);
  Step();
  TouchMove(1, 400, 100);
  Step();
  TouchBegin(2, 700, 700);
  Step();
  // With three fingers down this 100 px move must give neither a pinch nor a drag; the pinch
  // already ended at 300/200 = 1.5 when finger 2 landed.
  TouchMove(1, 500, 100);
  Step();
  std::vector<std::string> gestures;
  for (const auto& l : log->lines)
    if (l.starts_with("pinch") || l.starts_with("drag")) gestures.push_back(l);
  EXPECT_EQ(gestures, (std::vector<std::string>{"pinch Started x1.5 =1.5", "pinch Ended x1 =1.5"}));
}

TEST_F(GesturesTest, MotionCarriesPressureOnlyWhenSupported) {
  std::vector<float> seen;
  Gestures::Get()->fingerMotion.AddListener(
      [&](const FingerMotion& m) { seen.push_back(m.pressure); });
  for (bool supported : {false, true}) {
    Input::setTouchPressureSupported(supported);
    TouchBegin(0, 10, 10, 3.0f);
    Step();
    TouchMove(0, 40, 10, 4.5f);
    Step();
    TouchEnd(0);
    Step(2);
  }
  // Each round gives two motions, Started on the move and Ended on the lift. Index 0 is therefore
  // the unsupported round's move, which reports 1 instead of 4.5, and index 2 is the supported
  // round's.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], 1.0f);
  EXPECT_EQ(seen[2], 4.5f);
  EXPECT_TRUE(Input::touchPressureSupported());
}

TEST_F(GesturesTest, HapticsAreRecordedWhenSupported) {
  // Moves the frame counter on, so that the recorded frame is seen to be 3 and not just a default
  // of 0.
  Step(3);
  Haptics::Impact(HapticImpact::Heavy);
  Haptics::Success();
  Haptics::setSupported(false);
  Haptics::Impact(HapticImpact::Light);  // no motor: nothing happens
  ASSERT_EQ(Haptics::recorded().size(), 2u);
  EXPECT_EQ(Haptics::recorded()[0].kind, HapticPulse::Kind::Impact);
  EXPECT_EQ(Haptics::recorded()[0].strength, HapticImpact::Heavy);
  EXPECT_EQ(Haptics::recorded()[0].frame, 3);
  EXPECT_EQ(Haptics::recorded()[1].kind, HapticPulse::Kind::Success);
  // The reset also turns support back on, so the switch-off above does not carry over into what
  // runs next.
  Runtime::Reset();
  EXPECT_TRUE(Haptics::recorded().empty());
  EXPECT_TRUE(Haptics::supported());
}

}  // namespace
}  // namespace engine
