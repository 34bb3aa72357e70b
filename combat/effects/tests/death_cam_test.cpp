// The death camera of an enemy cover: hidden when made; with an inset panel it lends the panel
// its camera for one slide-in, gives the panel its own camera and slide time back as the
// slide-out starts and stays on itself; without one it hands its camera to a HUD panel animator.
// A soldier killed in the cover shows it once, however many die there.

#include <gtest/gtest.h>

#include "combat/effects/death_cam.h"
#include "combat/effects/split_cam_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "ui/canvas_c_animator.h"

namespace {

class DeathCamTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    SetFrameRate(50);
    panelCamera = engine::GameObject::Create("PanelCamera");
    panelCamera->SetActive(false);
    engine::GameObject* panelGo = engine::GameObject::Create("InsetPanel");
    panel = panelGo->AddComponent<SplitCamController>();
    panel->CameraObjLinked = panelCamera;
    panel->AnimationPosInitial = {-100, 0, 0};
    panel->TimeAnimationPosition = 0.49f;
    panelGo->SetActive(false);

    // As a level makes it: fields first, then the object comes alive.
    cover = engine::GameObject::Create("c_2");
    cover->SetActive(false);
    cover->transform()->setPosition({0, 0, 3});
    coverPoint = cover->AddComponent<CoberturaEnemy>();
    engine::GameObject* camGo = engine::GameObject::Create("DeathCamera");
    camGo->transform()->SetParent(cover->transform(), false);
    camera = camGo->AddComponent<engine::Camera>();
    deathCam = cover->AddComponent<DeathCam>();
    deathCam->DeathCamera = camera;
    deathCam->Split = panel;
    deathCam->TimeAnimation = 0.19f;
    coverPoint->camaraMuerte = cover;
  }
  void Begin() {
    cover->SetActive(true);
    Step();
  }
  // Frames until the predicate holds (at most 200).
  template <class F>
  int FramesUntil(F done) {
    int n = 0;
    while (!done() && n < 200) {
      Step();
      ++n;
    }
    return n;
  }

  engine::GameObject* panelCamera = nullptr;
  SplitCamController* panel = nullptr;
  engine::GameObject* cover = nullptr;
  CoberturaEnemy* coverPoint = nullptr;
  engine::Camera* camera = nullptr;
  DeathCam* deathCam = nullptr;
};

TEST_F(DeathCamTest, TheCameraIsHiddenWhenMade) {
  EXPECT_TRUE(camera->gameObject()->activeSelf());
  Begin();
  EXPECT_FALSE(camera->gameObject()->activeSelf());
}

TEST_F(DeathCamTest, APanelShowsTheDeathCameraForOneSlideInThenSlidesOutWithItsOwn) {
  Begin();
  deathCam->ActivateDeathCam();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(camera->gameObject()->activeSelf());
  EXPECT_EQ(panel->CameraObjLinked.get(), camera->gameObject());
  EXPECT_FLOAT_EQ(panel->TimeAnimationPosition, 0.19f);
  EXPECT_FALSE(panelCamera->activeSelf());

  // 0.19 s at 0.02 s a frame: ten frames in, and the slide-out starts in the same frame.
  EXPECT_EQ(FramesUntil([&] { return !panel->isAnimationPosition_In; }), 10);
  EXPECT_TRUE(panel->isAnimationPosition_Out);
  EXPECT_EQ(panel->CameraObjLinked.get(), panelCamera);
  EXPECT_FLOAT_EQ(panel->TimeAnimationPosition, 0.49f);
  EXPECT_FALSE(deathCam->isLending());

  // The slide-out takes the panel's own 0.49 s and hides its own camera.
  EXPECT_EQ(FramesUntil([&] { return !panel->gameObject()->activeSelf(); }), 25);
  EXPECT_FALSE(panelCamera->activeSelf());
  EXPECT_TRUE(camera->gameObject()->activeSelf());
}

TEST_F(DeathCamTest, WithoutAPanelTheHudAnimatorShowsTheCamera) {
  engine::RectTransform* rect = engine::RectTransform::Create("DeathPanel");
  rect->gameObject()->SetActive(false);
  auto* canvas = rect->gameObject()->AddComponent<CanvasCAnimator>();
  canvas->myrect = rect;
  canvas->_movimiento = CanvasCAnimator::TipoMovement::fromRightToRight;
  deathCam->Split = nullptr;
  deathCam->SplitCanvas = canvas;
  Begin();
  deathCam->ActivateDeathCam();
  EXPECT_EQ(canvas->CamaraAsociada.get(), camera->gameObject());
  EXPECT_TRUE(canvas->isShowing);
  EXPECT_TRUE(rect->gameObject()->activeSelf());
  EXPECT_TRUE(camera->gameObject()->activeSelf());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(DeathCamTest, ASoldierDyingInTheCoverShowsItOnceForTheCover) {
  Begin();
  EnemyController* first = Soldier("SoldierRifle", true, {0, 0, 0});
  first->ReserveCover(coverPoint);
  Hit(first, 1000, EnemyBodyParameter::pecho);
  ASSERT_TRUE(first->isDead);
  EXPECT_TRUE(coverPoint->deathCamStarted());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->CameraObjLinked.get(), camera->gameObject());
  RunGameTime(2);
  ASSERT_FALSE(panel->gameObject()->activeSelf());

  EnemyController* second = Soldier("SoldierRifle", true, {1, 0, 0});
  second->ReserveCover(coverPoint);
  Hit(second, 1000, EnemyBodyParameter::pecho);
  ASSERT_TRUE(second->isDead);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->isAnimationPosition_In);
  EXPECT_TRUE(coverPoint->isEmpty);
}

}  // namespace
