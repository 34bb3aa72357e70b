/*
 * Checks Input on its own, without the engine runtime: events are injected, Frame() starts a new
 * input frame, and the state is read back. Injected events wait in a queue until the next frame
 * begins, so a query before Frame() still shows the old state. When a press and its release fall
 * between the same two frames, they are spread over two frames so that both can be seen. Input and
 * Debug are static and shared by all tests, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log/debug.h"

namespace engine {
namespace {

// Each Frame() advances input time by this much, so 60 frames are one second; the double-tap cases
// depend on it.
constexpr float kDt = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Debug::Reset();
    Debug::SetEcho(false);
    // Captured lines are what Debug::HasLine searches, so the warning checks need capture on. It
    // has to follow Debug::Reset().
    Debug::SetCapture(true);
  }
  void TearDown() override {
    Input::Reset();
    Debug::Reset();
  }
  static void Frame() { Input::BeginFrame(kDt); }
  static const Touch& Only() {
    // EXPECT is used because ASSERT needs a function returning void. A wrong count is recorded as
    // a failure, and the lookup below still runs.
    EXPECT_EQ(Input::touchCount(), 1);
    return Input::GetTouch(0);
  }
};

// What a key reports in one frame. A press gives held and down together, while a release gives up
// alone, with held already false.
struct KeyFrame {
  bool held;
  bool down;
  bool up;
};

// The frame number only labels failures; the state read is that of the current frame.
void ExpectKey(KeyCode key, KeyFrame want, int frame) {
  EXPECT_EQ(Input::GetKey(key), want.held) << "frame " << frame;
  EXPECT_EQ(Input::GetKeyDown(key), want.down) << "frame " << frame;
  EXPECT_EQ(Input::GetKeyUp(key), want.up) << "frame " << frame;
}

TEST_F(InputTest, KeyDownHeldUpAcrossFrames) {
  Input::InjectKeyDown(KeyCode::Escape);
  ExpectKey(KeyCode::Escape, {false, false, false}, 0);  // nothing until the next frame
  Frame();
  ExpectKey(KeyCode::Escape, {true, true, false}, 1);
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
  Frame();
  ExpectKey(KeyCode::Escape, {true, false, false}, 2);
  EXPECT_FALSE(Input::anyKeyDown());
  // Leaves held as it was until the next Frame(), which then reports up for exactly one frame.
  Input::InjectKeyUp(KeyCode::Escape);
  Frame();
  ExpectKey(KeyCode::Escape, {false, false, true}, 3);
  EXPECT_FALSE(Input::anyKey());
  Frame();
  ExpectKey(KeyCode::Escape, {false, false, false}, 4);
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenFramesIsDownThenUp) {
  Input::InjectKeyDown(KeyCode::Space);
  Input::InjectKeyUp(KeyCode::Space);
  // Queued behind Space's delayed release, yet still seen as pressed in frame 1: holding back one
  // key's release does not hold up other keys.
  Input::InjectKeyDown(KeyCode::A);
  Frame();
  ExpectKey(KeyCode::Space, {true, true, false}, 1);
  ExpectKey(KeyCode::A, {true, true, false}, 1);
  Frame();
  ExpectKey(KeyCode::Space, {false, false, true}, 2);
  ExpectKey(KeyCode::A, {true, false, false}, 2);
}

// Whether no mouse button acts in a frame: none held, pressed or released, whichever button.
TEST_F(InputTest, TheMouseButtonsAreIdleOnlyInFramesWhereNoneActs) {
  for (int button = 0; button <= 2; ++button) {
    SCOPED_TRACE("button " + std::to_string(button));
    Frame();
    EXPECT_TRUE(Input::MouseButtonsIdle());
    Input::InjectMouseButton(button, true);
    Frame();
    EXPECT_FALSE(Input::MouseButtonsIdle()) << "pressed";
    Frame();
    EXPECT_FALSE(Input::MouseButtonsIdle()) << "held";
    Input::InjectMouseButton(button, false);
    // The release frame is not idle although nothing is held any more, so code that skips its
    // mouse work on idle frames still gets to see the release.
    Frame();
    EXPECT_FALSE(Input::MouseButtonsIdle()) << "released";
    Frame();
    EXPECT_TRUE(Input::MouseButtonsIdle()) << "after";
  }
  // Mouse buttons are key codes too, so this makes sure an ordinary key is not counted as one of
  // them.
  Input::InjectKeyDown(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::MouseButtonsIdle()) << "a key is no mouse button";
}

// The raw axes are the arrow and letter keys held: right/D and up/W count +1, left/A and
// down/S -1, both of an axis's sides cancel; read at the frame of the press, while held, and
// never at the frame of the release.
TEST_F(InputTest, TheRawAxesFollowTheirKeysWhileHeld) {
  struct Case {
    std::vector<KeyCode> keys;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::Space}, 0, 0},
      {{KeyCode::RightArrow}, 1, 0},
      {{KeyCode::D}, 1, 0},
      {{KeyCode::LeftArrow}, -1, 0},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::A, KeyCode::RightArrow}, 0, 0},
      {{KeyCode::UpArrow}, 0, 1},
      {{KeyCode::W}, 0, 1},
      {{KeyCode::DownArrow}, 0, -1},
      {{KeyCode::S}, 0, -1},
      {{KeyCode::W, KeyCode::DownArrow}, 0, 0},
      {{KeyCode::D, KeyCode::UpArrow}, 1, 1},
      {{KeyCode::LeftArrow, KeyCode::S}, -1, -1},
  };
  for (const Case& c : cases) {
    std::string label;
    // Labels the case by its numeric key codes, since the failure text would not otherwise show
    // which keys were held.
    for (KeyCode k : c.keys) label += std::to_string(static_cast<int>(k)) + " ";
    SCOPED_TRACE("keys " + label);
    for (KeyCode k : c.keys) Input::InjectKeyDown(k);
    // The first frame has the keys both down and held, the second only held; the axes must read
    // the same in both.
    for (const char* when : {"pressed", "held"}) {
      Frame();
      EXPECT_EQ(Input::GetAxisRaw(InputAxis::Horizontal), c.horizontal) << when;
      EXPECT_EQ(Input::GetAxisRaw(InputAxis::Vertical), c.vertical) << when;
    }
    // Besides testing the release, this leaves no key held for the next case.
    for (KeyCode k : c.keys) Input::InjectKeyUp(k);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw(InputAxis::Horizontal), 0) << "released";
    EXPECT_EQ(Input::GetAxisRaw(InputAxis::Vertical), 0) << "released";
  }
}

TEST_F(InputTest, MouseButtonsAreTheMouseKeys) {
  Input::InjectMouseButton(1, true);
  Input::InjectMousePosition({12.0f, 34.0f});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // An unknown button number reads as not pressed, unlike a touch index out of range, which
  // throws.
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_EQ(Input::mousePosition().x, 12.0f);
  EXPECT_EQ(Input::mousePosition().y, 34.0f);
  // The mouse position is a Vector3 with z left at 0.
  EXPECT_EQ(Input::mousePosition().z, 0.0f);
  Input::InjectMouseButton(1, false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, TouchPhasesAndDeltasAcrossFrames) {
  Input::InjectTouchBegin(3, {100.0f, 200.0f});
  EXPECT_EQ(Input::touchCount(), 0);
  Frame();
  EXPECT_EQ(Only().fingerId, 3);
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_EQ(Only().deltaPosition.x, 0.0f);
  EXPECT_EQ(Only().tapCount, 1);
  EXPECT_FLOAT_EQ(Only().deltaTime, kDt);

  // A frame without events keeps the touch in the list and marks it Stationary.
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Stationary);

  Input::InjectTouchMove(3, {110.0f, 195.0f});
  Input::InjectTouchMove(3, {130.0f, 190.0f});  // moves within a frame coalesce
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Moved);
  EXPECT_EQ(Only().position.x, 130.0f);
  // Measured from the position of the last frame, 130 - 100 = 30, not from the coalesced move at
  // 110, which would give 20.
  EXPECT_EQ(Only().deltaPosition.x, 30.0f);
  EXPECT_EQ(Only().deltaPosition.y, -10.0f);

  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Stationary);
  EXPECT_EQ(Only().deltaPosition.x, 0.0f);

  // This move shares a frame with the lift, so the Ended touch carries the last 10 px. Code that
  // ignores the delta of an ended touch would lose them.
  Input::InjectTouchMove(3, {140.0f, 190.0f});
  Input::InjectTouchEnd(3);
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  EXPECT_EQ(Only().deltaPosition.x, 10.0f);

  // An ended touch is listed for one frame only and then removed.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchBeginningAndEndingBetweenFramesIsSeenInTwoFrames) {
  Input::InjectTouchBegin(0, {5.0f, 5.0f});
  Input::InjectTouchMove(0, {9.0f, 5.0f});
  // Began has to be reported first and at the place of the touch, x = 5, so the move and the end
  // wait together for the next frame. That frame shows Ended at 9 with a delta of 9 - 5 = 4.
  Input::InjectTouchEnd(0);
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_EQ(Only().position.x, 5.0f);
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  EXPECT_EQ(Only().position.x, 9.0f);
  EXPECT_EQ(Only().deltaPosition.x, 4.0f);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, CanceledTouchIsGoneTheFrameAfter) {
  Input::InjectTouchBegin(1, {0.0f, 0.0f});
  Frame();
  // Follows the same course as a lift, but with a phase of its own, so that a reader can drop the
  // gesture instead of completing it.
  Input::InjectTouchCancel(1);
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScriptedDragDeltasSumToTheDrag) {
  const Vector2 start{300.0f, 100.0f};
  const Vector2 end{420.0f, 40.0f};
  Input::InjectTouchBegin(0, start);
  Frame();
  float sumX = Input::GetTouch(0).deltaPosition.x;
  float sumY = Input::GetTouch(0).deltaPosition.y;
  const int steps = 12;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    // Each move is (10,-5). When a frame is skipped after i = 3, the next frame reports both moves
    // as one, (20,-10).
    Input::InjectTouchMove(0, {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    if (i % 3 == 0) continue;  // some frames see two moves
    Frame();
    sumX += Input::GetTouch(0).deltaPosition.x;
    sumY += Input::GetTouch(0).deltaPosition.y;
  }
  Input::InjectTouchEnd(0);
  Frame();
  // The frame after i = 12 is skipped too, so the last move is seen only here. The earlier deltas
  // add up to 110 in x, and this one brings the sum to the full 120.
  sumX += Input::GetTouch(0).deltaPosition.x;
  sumY += Input::GetTouch(0).deltaPosition.y;
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_NEAR(sumX, end.x - start.x, 1e-3f);
  EXPECT_NEAR(sumY, end.y - start.y, 1e-3f);
}

TEST_F(InputTest, PressureOnlyWhenSupported) {
  struct Case {
    bool supported;
    float pressure;
    float maximum;
  };
  for (const Case c : {Case{false, 1.0f, 1.0f}, Case{true, 2.5f, 6.6666665f}}) {
    Input::Reset();
    // Has to come after Reset(), which turns pressure support off again. Without support the
    // injected 2.5 is replaced by 1, with a maximum of 1.
    Input::setTouchPressureSupported(c.supported);
    Input::InjectTouchBegin(0, {1.0f, 1.0f}, 2.5f);
    Frame();
    EXPECT_EQ(Only().pressure, c.pressure) << "supported " << c.supported;
    EXPECT_EQ(Only().maximumPossiblePressure, c.maximum) << "supported " << c.supported;
  }
}

// With simulation on, as it is after a reset, the touch acts as mouse button 0 and takes the
// pointer with it. Once it is off, the second touch changes neither, and the pointer stays at x =
// 50.
TEST_F(InputTest, FirstTouchDrivesTheMouseWhenSimulating) {
  Input::InjectTouchBegin(0, {50.0f, 60.0f});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition().x, 50.0f);
  Input::InjectTouchEnd(0);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::setSimulateMouseWithTouches(false);
  Input::InjectTouchBegin(1, {70.0f, 80.0f});
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition().x, 50.0f);
}

TEST_F(InputTest, MultiTouchOffTracksOneFinger) {
  Input::setMultiTouchEnabled(false);
  Input::InjectTouchBegin(0, {1.0f, 1.0f});
  Input::InjectTouchBegin(1, {2.0f, 2.0f});
  Frame();
  EXPECT_EQ(Only().fingerId, 0);

  Input::setMultiTouchEnabled(true);
  // Finger 1's earlier begin was dropped, not stored, so turning multi-touch on does not bring it
  // back; it has to begin again and then takes its place after finger 0.
  Input::InjectTouchBegin(1, {2.0f, 2.0f});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touches()[1].fingerId, 1);
  EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Began);
}

TEST_F(InputTest, QuickSecondTapNearTheFirstCountsTwo) {
  struct Case {
    Vector2 second;
    int idleFrames;
    int tapCount;
  };
  // Near is 5 px away, far is 200 px. The last case touches the same spot again, so only the wait
  // of about a second makes it a new first tap.
  const std::vector<Case> cases = {
      {{105.0f, 100.0f}, 3, 2},   // close and quick
      {{300.0f, 100.0f}, 3, 1},   // too far
      {{100.0f, 100.0f}, 60, 1},  // too late
  };
  for (const Case& c : cases) {
    // Clears the previous case's taps, which could otherwise count towards this one.
    Input::Reset();
    Input::InjectTouchBegin(0, {100.0f, 100.0f});
    Frame();
    Input::InjectTouchEnd(0);
    Frame();
    for (int i = 0; i < c.idleFrames; ++i) Frame();
    Input::InjectTouchBegin(0, c.second);
    Frame();
    EXPECT_EQ(Only().tapCount, c.tapCount) << "idle " << c.idleFrames << " x " << c.second.x;
  }
}

TEST_F(InputTest, BadTouchEventsWarnAndAreIgnored) {
  // Neither finger 4 nor finger 5 ever began, so both events are dropped with a warning instead of
  // creating a touch.
  Input::InjectTouchMove(4, {1.0f, 1.0f});
  Input::InjectTouchEnd(5);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Debug::HasLine("touch 4 moved", LogLevel::Warning));
  EXPECT_TRUE(Debug::HasLine("touch 5 released", LogLevel::Warning));

  Input::InjectTouchBegin(2, {1.0f, 1.0f});
  Frame();
  Input::InjectTouchBegin(2, {9.0f, 9.0f});
  Frame();
  // The second begin does not move or restart the touch, which stays at 1 and not 9.
  EXPECT_EQ(Only().position.x, 1.0f);
  EXPECT_TRUE(Debug::HasLine("touch 2 began while it is already down", LogLevel::Warning));

  // One touch is down, so 0 is the only valid index; 1 is the first past the end.
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, ResetDropsHeldKeysTouchesAndQueuedEvents) {
  Input::InjectKeyDown(KeyCode::W);
  Input::InjectTouchBegin(0, {1.0f, 1.0f});
  Frame();
  // Still queued when Reset() runs, while W and the touch are already in effect. The Frame() after
  // the reset would deliver S if the queue had survived.
  Input::InjectKeyDown(KeyCode::S);
  Input::setTouchPressureSupported(true);
  Input::Reset();
  Frame();
  EXPECT_FALSE(Input::anyKey());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::touchPressureSupported());
}

}  // namespace
}  // namespace engine
