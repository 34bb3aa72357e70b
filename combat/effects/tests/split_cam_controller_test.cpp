// The inset camera panel: its eased slide-in from the rest position (taken at the first
// activation) on game time, ending where its last frame left it; the slide-out that hides the
// panel and its camera; a slide-in that goes before a pending slide-out; and the camera's moves.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/split_cam_controller.h"
#include "core/ease_function.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;
using Ease = EaseFunction::tipoEase;

// Rest at x = 10; the slide-in starts 100 to the left and ends at rest; 0.49 s a slide, stepped
// at 50 frames a second (a slide's end falls between two frames, as in play).
constexpr float kRest = 10;
constexpr float kSlide = 0.49f;

class SplitCamTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    camera = engine::GameObject::Create("InsetCamera");
    camera->SetActive(false);
    engine::GameObject* go = engine::GameObject::Create("InsetPanel");
    go->transform()->setLocalPosition({kRest, 5, 0});
    panel = go->AddComponent<SplitCamController>();
    panel->CameraObjLinked = camera;
    panel->AnimationPosInitial = {-100, 0, 0};
    panel->AnimationPosTarget = {0, 0, 0};
    panel->TimeAnimationPosition = kSlide;
    go->SetActive(false);
  }
  void TearDown() override {
    engine::Time::setTimeScale(1);
    EngineTest::TearDown();
  }
  float X() const { return panel->transform()->localPosition().x; }
  // Frames until the running slide-in ends.
  int FramesToSlideIn() {
    int frames = 0;
    while (panel->isAnimationPosition_In && frames < 1000) {
      Step();
      ++frames;
    }
    return frames;
  }

  engine::GameObject* camera = nullptr;
  SplitCamController* panel = nullptr;
};

struct SlideCase {
  const char* name;
  Ease ease;
  float timeScale;
  int probeFrame;
  float probeX;  // after probeFrame frames
  int frames;    // frames the slide-in takes
  float lastX;   // where it rests: its last frame below the end
};
std::ostream& operator<<(std::ostream& os, const SlideCase& c) {
  return os << c.name;
}

class SplitCamSlideInTest : public SplitCamTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SplitCamSlideInTest, SlidesInOnGameTimeAndRestsWhereItsLastFrameLeftIt) {
  const SlideCase& c = GetParam();
  panel->_tipoEasePositionIn = c.ease;
  engine::Time::setTimeScale(c.timeScale);
  panel->Activar();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_FLOAT_EQ(X(), kRest - 100);
  Step(c.probeFrame);
  EXPECT_NEAR(X(), c.probeX, 1e-2f);
  const int frames = c.probeFrame + FramesToSlideIn();
  EXPECT_EQ(frames, c.frames);
  EXPECT_NEAR(X(), c.lastX, 1e-2f);
  EXPECT_NE(X(), kRest) << "no snap to the rest position";
  Step(5);
  EXPECT_NEAR(X(), c.lastX, 1e-2f);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

// t = frames x 0.02 x scale / 0.49. Linear: x = 10 - 100 (1 - t); easeOutCubic: 10 - 100 (1 - t)^3.
INSTANTIATE_TEST_SUITE_P(
    Eases, SplitCamSlideInTest,
    ::testing::Values(SlideCase{"Linear", Ease::linear, 1, 5, -69.592f, 25, 7.959f},
                      SlideCase{"EaseOutCubic", Ease::easeOutCubic, 1, 5, -40.420f, 25, 9.999f},
                      SlideCase{"LinearSlowed", Ease::linear, 0.6f, 10, -65.510f, 41, 7.959f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitCamTest, TheSlideOutEasesBackAndHidesThePanelAndItsCamera) {
  panel->_tipoEasePositionOut = Ease::linear;
  panel->Activar();
  FramesToSlideIn();
  panel->Desactivar();
  EXPECT_TRUE(panel->isAnimationPosition_Out);
  Step(5);
  EXPECT_NEAR(X(), kRest - 100 * 0.2041f, 1e-2f);
  Step(19);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(camera->activeSelf());
  Step();
  EXPECT_FALSE(panel->isAnimationPosition_Out);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(camera->activeSelf());
}

TEST_F(SplitCamTest, TheRestPositionIsTakenAtTheFirstActivationOnly) {
  panel->Activar();
  FramesToSlideIn();
  panel->Desactivar();
  Step(30);
  ASSERT_FALSE(panel->gameObject()->activeSelf());
  panel->transform()->setLocalPosition({500, 5, 0});
  panel->Activar();
  EXPECT_FLOAT_EQ(X(), kRest - 100);
  EXPECT_FLOAT_EQ(panel->initialPosition.x, kRest);
}

TEST_F(SplitCamTest, AnActivationDuringASlideOutSlidesInAndThenHidesAtOnce) {
  panel->Activar();
  FramesToSlideIn();
  panel->Desactivar();
  Step(10);
  panel->Activar();
  EXPECT_EQ(FramesToSlideIn(), 25);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(panel->isAnimationPosition_Out);
  Step();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(camera->activeSelf());
}

TEST_F(SplitCamTest, TheCameraMovesAndTurnsButAPanelWithoutOneStaysPut) {
  panel->UpdateCam({1, 2, 3});
  panel->UpdateLookCam({1, 2, 13});
  EXPECT_EQ(camera->transform()->position(), Vector3(1, 2, 3));
  EXPECT_NEAR(Vector3::Distance(camera->transform()->forward(), Vector3::forward()), 0, 1e-5f);
  panel->UpdateLookCam({11, 2, 3});
  EXPECT_NEAR(Vector3::Distance(camera->transform()->forward(), Vector3::right()), 0, 1e-5f);

  panel->CameraObjLinked = nullptr;
  panel->UpdateCam({7, 7, 7});
  panel->UpdateLookCam({0, 0, 0});
  EXPECT_EQ(panel->transform()->localPosition(), Vector3(kRest, 5, 0));
  EXPECT_EQ(camera->transform()->position(), Vector3(1, 2, 3));
}

}  // namespace
