// The HUD panel animator: each movement kind's entry and exit edges, the linked panel moving by
// the same offset, the camera object shown and hidden with the panel, the kind without a move,
// and its eases.

#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_c_animator.h"

namespace {

using engine::Vector3;
using Move = CanvasCAnimator::TipoMovement;
using Ease = CanvasCAnimator::TipoEase;

// Panel, linked panel and camera object start inactive and the references are set by hand, so each
// test sees what Activar itself shows. The panels rest at different places, which tells a shared
// offset from a shared position.
class CanvasCAnimatorTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    rect = engine::RectTransform::Create("Panel");
    rect->setLocalPosition({30, 40, 0});
    linked = engine::RectTransform::Create("Linked");
    linked->setLocalPosition({-5, 0, 0});
    camera = engine::GameObject::Create("Camera");
    anim = rect->gameObject()->AddComponent<CanvasCAnimator>();
    anim->myrect = rect;
    anim->myrect_vinculado = linked;
    anim->CamaraAsociada = camera;
    // At 0.02 s a frame, 24 frames give 0.48 s and the 25th gives 0.50 s, so the end comes on the
    // 25th whatever the float rounding.
    anim->countertimeTotal = 0.49f;  // the end falls between two frames
    for (engine::GameObject* g : {rect->gameObject(), linked->gameObject(), camera})
      g->SetActive(false);
  }
  // Steps until the running slide is over.
  void Finish() {
    // The limit of 200 frames, 4 s of game time, keeps a slide that never ends from hanging the
    // run; the checks after the call then fail instead.
    for (int i = 0; i < 200 && (anim->isShowing || anim->isHiding); ++i) Step();
  }

  engine::RectTransform* rect = nullptr;
  engine::RectTransform* linked = nullptr;
  engine::GameObject* camera = nullptr;
  CanvasCAnimator* anim = nullptr;
};

// Both vectors are offsets. The panel enters from rest + entry, and on leaving it travels by exit
// from where it stands.
struct MoveCase {
  const char* name;
  Move move;
  Vector3 entry, exit;
};
std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
  return os << c.name;
}

class CanvasCAnimatorMoveTest : public CanvasCAnimatorTest,
                                public ::testing::WithParamInterface<MoveCase> {};

// Entry is measured from each panel's own rest. The last frame is at 0.50 / 0.49 of the way, so a
// panel from the left starts at x = -150, travels 183.67 and stops at 33.67 instead of 30. A clamp
// on the linear ease or a final snap to rest would change these numbers.
TEST_P(CanvasCAnimatorMoveTest, EntersFromItsEdgeAndLeavesToItsEdge) {
  const MoveCase& c = GetParam();
  anim->_movimiento = c.move;
  const Vector3 rest(30, 40, 0), restLinked(-5, 0, 0);
  anim->Activar();
  EXPECT_TRUE(rect->gameObject()->activeSelf() && linked->gameObject()->activeSelf() &&
              camera->activeSelf());
  EXPECT_EQ(rect->localPosition(), rest + c.entry);
  EXPECT_EQ(linked->localPosition(), restLinked + c.entry);
  Finish();
  // The last frame is 0.5 s in, a little past the end: the linear ease overshoots by 1/49.
  EXPECT_LT(Vector3::Distance(rect->localPosition(), rest - c.entry * (1 / 49.0f)), 1e-2f);
  EXPECT_TRUE(rect->gameObject()->activeSelf());

  anim->Desactivar();
  // Read after the call and before any frame, so the exit is measured from where the panel stands,
  // including what the entry overshot.
  const Vector3 from = rect->localPosition(), fromLinked = linked->localPosition();
  // At 0.24 s the exit is about halfway. The camera object must still be shown here, because it is
  // hidden together with the panels at the end.
  Step(12);
  EXPECT_TRUE(camera->activeSelf());
  Finish();
  EXPECT_LT(Vector3::Distance(rect->localPosition(), from + c.exit * (50 / 49.0f)), 1e-2f);
  EXPECT_LT(Vector3::Distance(linked->localPosition(), fromLinked + c.exit * (50 / 49.0f)), 1e-2f);
  EXPECT_FALSE(rect->gameObject()->activeSelf());
  EXPECT_FALSE(linked->gameObject()->activeSelf());
  EXPECT_FALSE(camera->activeSelf());
}

// Sideways edges are 180 away and vertical ones 250. The entry does not decide the exit:
// FromDownToLeft comes from below and leaves to the left.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CanvasCAnimatorMoveTest,
    ::testing::Values(MoveCase{"FromLeftToRight", Move::fromLeftToRight, {-180, 0, 0}, {180, 0, 0}},
                      MoveCase{"FromRightToLeft", Move::fromRightToLeft, {180, 0, 0}, {-180, 0, 0}},
                      MoveCase{"FromDownToUp", Move::fromDownToUp, {0, -250, 0}, {0, 250, 0}},
                      MoveCase{"FromDownToLeft", Move::fromDownToLeft, {0, -250, 0}, {-180, 0, 0}},
                      MoveCase{"FromUpToDown", Move::fromUpToDown, {0, 250, 0}, {0, -250, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The default movement kind moves nothing, but showing and hiding still run their time, so Finish
// is needed before the panel can be expected to be hidden.
TEST_F(CanvasCAnimatorTest, WithoutAMoveItOnlyShowsAndHides) {
  anim->Activar();
  EXPECT_TRUE(camera->activeSelf());
  Finish();
  EXPECT_EQ(rect->localPosition(), Vector3(30, 40, 0));
  anim->Desactivar();
  Finish();
  EXPECT_EQ(rect->localPosition(), Vector3(30, 40, 0));
  EXPECT_FALSE(rect->gameObject()->activeSelf());
  EXPECT_FALSE(camera->activeSelf());
}

// The first Activar stores the resting position and later ones reuse it. The panel is then moved
// to the origin, yet the second entry starts at (30, 40 + 250); reading the position again would
// give (0, 250). Without this a call during a slide would shift the rest.
TEST_F(CanvasCAnimatorTest, TheRestingPositionIsTakenOnceAndTheCameraFollowsItsCalls) {
  anim->_movimiento = Move::fromUpToUp;
  anim->Activar();
  rect->setLocalPosition({0, 0, 0});
  anim->Activar();
  EXPECT_EQ(rect->localPosition(), Vector3(30, 290, 0));
  anim->UpdateCam({1, 2, 3});
  // The point lies straight along z from the position just set, so the camera must face forward.
  // The position has to come first, since the direction is taken from it.
  anim->UpdateLookCam({1, 2, 10});
  EXPECT_EQ(camera->transform()->position(), Vector3(1, 2, 3));
  EXPECT_LT(Vector3::Distance(camera->transform()->forward(), Vector3::forward()), 1e-5f);
}

struct EaseCase {
  const char* name;
  Ease ease;
  float t, value;
};
std::ostream& operator<<(std::ostream& os, const EaseCase& c) {
  return os << c.name;
}
// Ease is static and needs no scene, so this suite uses the plain GoogleTest base without the
// engine fixture.
class CanvasCAnimatorEaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(CanvasCAnimatorEaseTest, EasesAsItsCurve) {
  EXPECT_NEAR(CanvasCAnimator::Ease(GetParam().ease, GetParam().t), GetParam().value, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CanvasCAnimatorEaseTest,
    ::testing::Values(EaseCase{"LinearPastTheEnd", Ease::linear, 1.2f, 1.2f},
                      EaseCase{"InBackDipsFirst", Ease::easeInBack, 0.2f, -0.04645f},
                      EaseCase{"OutBackOvershoots", Ease::easeOutBack, 0.8f, 1.04645f},
                      EaseCase{"OutCubic", Ease::easeOutCubic, 0.5f, 0.875f},
                      EaseCase{"OutBounceSecondArc", Ease::easeOutBounce, 0.5f, 0.765625f},
                      EaseCase{"SpringStartsAtZero", Ease::spring, -1, 0},
                      EaseCase{"SpringEndsAtOne", Ease::spring, 1.5f, 1},
                      // Every ease at its start, halfway and its end.
                      EaseCase{"LinearStart", Ease::linear, 0, 0},
                      EaseCase{"LinearHalf", Ease::linear, 0.5f, 0.5f},
                      EaseCase{"LinearEnd", Ease::linear, 1, 1},
                      EaseCase{"InBackStart", Ease::easeInBack, 0, 0},
                      EaseCase{"InBackHalf", Ease::easeInBack, 0.5f, -0.0876975f},
                      EaseCase{"InBackEnd", Ease::easeInBack, 1, 1},
                      EaseCase{"OutBackStart", Ease::easeOutBack, 0, 0},
                      EaseCase{"OutBackHalf", Ease::easeOutBack, 0.5f, 1.0876975f},
                      EaseCase{"OutBackEnd", Ease::easeOutBack, 1, 1},
                      EaseCase{"SpringStart", Ease::spring, 0, 0},
                      EaseCase{"SpringHalf", Ease::spring, 0.5f, 1.0510158f},
                      EaseCase{"SpringEnd", Ease::spring, 1, 1},
                      EaseCase{"OutCubicStart", Ease::easeOutCubic, 0, 0},
                      EaseCase{"OutCubicHalf", Ease::easeOutCubic, 0.5f, 0.875f},
                      EaseCase{"OutCubicEnd", Ease::easeOutCubic, 1, 1},
                      EaseCase{"OutBounceStart", Ease::easeOutBounce, 0, 0},
                      EaseCase{"OutBounceHalf", Ease::easeOutBounce, 0.5f, 0.765625f},
                      EaseCase{"OutBounceEnd", Ease::easeOutBounce, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
