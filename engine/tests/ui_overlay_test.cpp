// The immediate-mode overlay keeps one frame's labels and buttons and sees an injected click in
// the next frame only; the pointer's motion, the wheel and the cursor state read back as set.

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/ui/overlay.h"

namespace engine {
namespace {

// Drives the overlay and the input classes through their static calls, with Runtime::Step marking
// where one frame ends and the next begins. What a test injects or draws lives in state shared by
// the whole process, so the fixture resets Runtime before and after each test to keep one from
// seeing another's leftovers.
constexpr double kDt = 1.0 / 60.0;

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { Runtime::Reset(); }
  void TearDown() override { Runtime::Reset(); }
};

TEST_F(OverlayTest, AFrameShowsOnlyWhatItDrew) {
  Runtime::Step(kDt);
  Overlay::Label(Rect(0, 0, 200, 100), "first");
  Overlay::Button(Rect(0, 100, 50, 20), "go");
  Overlay::Label(Rect(0, 200, 200, 15), "styled", {15, Color::red()});
  ASSERT_EQ(Overlay::items().size(), 3u);
  EXPECT_EQ(Overlay::items()[0].kind, OverlayItem::Kind::Label);
  EXPECT_EQ(Overlay::items()[0].style, (OverlayStyle{0, Color::white()}));
  EXPECT_EQ(Overlay::items()[2].style, (OverlayStyle{15, Color::red()}));
  EXPECT_EQ(Overlay::items()[1].text, "go");
  // The point is inside the button only: x 10 lies in 0 to 50 and y 110 in 100 to 120, while the
  // first label ends at y 100. The ASSERT guards the dereference on the next line.
  ASSERT_NE(Overlay::ItemAt({10, 110}), nullptr);
  EXPECT_EQ(Overlay::ItemAt({10, 110})->text, "go");
  EXPECT_EQ(Overlay::ItemAt({300, 300}), nullptr);

  Runtime::Step(kDt);
  EXPECT_TRUE(Overlay::items().empty());
  Overlay::Label(Rect(0, 0, 200, 100), "second");
  ASSERT_EQ(Overlay::items().size(), 1u);
  EXPECT_EQ(Overlay::items()[0].text, "second");
}

TEST_F(OverlayTest, AClickAnswersTheButtonsUnderItInTheNextFrameOnly) {
  Runtime::Step(kDt);
  Overlay::InjectClick({15, 15});
  EXPECT_FALSE(Overlay::Button(Rect(10, 10, 20, 20), "early"));
  Runtime::Step(kDt);
  EXPECT_TRUE(Overlay::Button(Rect(10, 10, 20, 20), "hit"));
  EXPECT_FALSE(Overlay::Button(Rect(40, 10, 20, 20), "beside"));
  Runtime::Step(kDt);
  EXPECT_FALSE(Overlay::Button(Rect(10, 10, 20, 20), "later"));
}

TEST_F(OverlayTest, ThePointersMotionAndTheWheelLastOneFrame) {
  // Gives the motion a known start: the next frame's delta is 130 - 100 = 30 and 90 - 100 = -10.
  Input::InjectMousePosition({100, 100});
  Runtime::Step(kDt);
  Input::InjectMousePosition({130, 90});
  Mouse::InjectScroll(1);
  Mouse::InjectScroll(2);
  Runtime::Step(kDt);
  EXPECT_FLOAT_EQ(Mouse::delta().x, 30);
  EXPECT_FLOAT_EQ(Mouse::delta().y, -10);
  EXPECT_FLOAT_EQ(Mouse::axes().x, 3);
  // The two injected scrolls add up, 1 + 2 = 3, and scrollAxis reads a tenth of that sum.
  EXPECT_FLOAT_EQ(Mouse::scrollDelta(), 3);
  EXPECT_FLOAT_EQ(Mouse::scrollAxis(), 0.3f);
  Runtime::Step(kDt);
  EXPECT_FLOAT_EQ(Mouse::delta().x, 0);
  EXPECT_FLOAT_EQ(Mouse::scrollDelta(), 0);
}

TEST_F(OverlayTest, TheCursorStartsFreeAndVisibleAfterAReset) {
  Cursor::setLockState(CursorLockMode::Locked);
  Cursor::setVisible(false);
  Runtime::Reset();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_TRUE(Cursor::visible());
}

}  // namespace
}  // namespace engine
