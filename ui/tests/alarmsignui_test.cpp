// The HUD's alarm indicators, from the content's template: where an indicator sits for a
// soldier's place on screen (held in the 0.25 circle, the arrow's angle, the fade near the
// centre, a soldier behind the camera), one indicator per soldier, the alarm time bar, and the
// indicator going when its soldier dies or the scene is detected.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/alarmsignui.h"

namespace {

using engine::Vector3;

constexpr float kW = 1334, kH = 750;  // the HUD panel

class AlarmSignTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* missionGo = engine::GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    SceneController::_instance = mission;
    // The player's camera at the origin, looking along +Z.
    engine::GameObject* camGo = engine::GameObject::Create("camera");
    camera = camGo->AddComponent<engine::Camera>();
    camera->setAspect(16.0f / 9.0f);
    camGo->AddComponent<CameraPlayerLinks>()->CamaraPlayerLocal_cam = camera;
    // The HUD panel and the indicators' template in it.
    engine::RectTransform* hud = engine::RectTransform::Create("HUD");
    hud->setAnchorMin({0.5f, 0.5f});
    hud->setAnchorMax({0.5f, 0.5f});
    hud->setSizeDelta({kW, kH});
    auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/HUD/AlarmSigns");
    ASSERT_TRUE(tmpl);
    controller = engine::Instantiate(tmpl->root(), hud)->GetComponent<alarmsignuiController>();
    ASSERT_TRUE(controller);
    Step();
  }
  void TearDown() override {
    SceneController::_instance = nullptr;
    EngineTest::TearDown();
  }

  // A soldier of the mission whose chest is at `at`.
  EnemyController* Soldier(Vector3 at = {0, 0, 10}) {
    auto* e = engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
    e->myscenecontroller = mission;
    engine::GameObject* chest = engine::GameObject::Create("Spine2");
    chest->transform()->SetParent(e->transform(), false);
    chest->transform()->setPosition(at);
    e->Spine2 = chest->transform();
    return e;
  }
  alarmsignui* Sign(size_t i = 0) {
    return i < controller->alarmsigns_list.size() ? controller->alarmsigns_list[i].get() : nullptr;
  }

  SceneController* mission = nullptr;
  engine::Camera* camera = nullptr;
  alarmsignuiController* controller = nullptr;
};

TEST_F(AlarmSignTest, TheIndicatorSitsWhereTheSoldierIsHeldInACircleAroundTheCentre) {
  const float corner = 0.25f * std::sqrt(0.5f);  // the circle's point towards a corner
  struct {
    const char* name;
    Vector3 point;  // the soldier's chest: a viewport point at a depth, or a world point
    bool world;
    float x, y;   // the indicator in the panel
    float angle;  // of the arrow
    float alpha, arrowAlpha;
  } const cases[] = {
      {"Centre", {0.5f, 0.5f, 10}, false, 0, 0, 0, 0, 0},
      {"NearTheCentreOnlyTheIconShows", {0.6f, 0.5f, 10}, false, 0.1f * kW, 0, 0, 0.3f, 0},
      {"FadingBelow", {0.5f, 0.35f, 10}, false, 0, -0.15f * kH, -90, 0.65f, 0.25f},
      {"FadeEdge", {0.5f, 0.7f, 10}, false, 0, 0.2f * kH, 90, 1, 1},
      {"OnTheCircle", {0.25f, 0.5f, 10}, false, -0.25f * kW, 0, 180, 1, 1},
      {"FarRight", {3, 0.5f, 10}, false, 0.25f * kW, 0, 0, 1, 1},
      {"OffTheTopRightCorner",
       {1.2f, 1.4f, 10},
       false,
       corner * kW,
       corner * kH,
       engine::Mathf::Atan2(kH, kW) * engine::Mathf::Rad2Deg,
       1,
       1},
      // Mirrored: a soldier behind the camera and to its right shows on the left.
      {"BehindTheCameraOnTheRight", {20, 0, -10}, true, -0.25f * kW, 0, 180, 1, 1},
      {"RightBehindTheCamera", {0, 0, -10}, true, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller->alarmsigns_list.clear();
    EnemyController* e = Soldier(c.world ? c.point : camera->ViewportToWorldPoint(c.point));
    controller->newAlarm(e);
    alarmsignui* sign = Sign();
    ASSERT_TRUE(sign);
    Step();
    const Vector3 at = sign->transform()->localPosition();
    EXPECT_NEAR(at.x, c.x, 0.05f);
    EXPECT_NEAR(at.y, c.y, 0.05f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(sign->arrow->transform()->localEulerAngles().z, c.angle),
                0, 0.01f);
    EXPECT_NEAR(sign->mycanvasgroup->alpha, c.alpha, 1e-4f);
    EXPECT_NEAR(sign->arrow->color.a, c.arrowAlpha, 1e-4f);
  }
}

TEST_F(AlarmSignTest, OneIndicatorPerSoldierClonedFromTheHiddenTemplate) {
  engine::GameObject* tmpl = controller->alarmui_template.get();
  EXPECT_FALSE(tmpl->activeSelf());
  EnemyController* a = Soldier();
  EnemyController* b = Soldier({2, 0, 10});
  controller->newAlarm(a);
  controller->newAlarm(a);
  ASSERT_EQ(controller->alarmsigns_list.size(), 1u);
  controller->newAlarm(b);
  ASSERT_EQ(controller->alarmsigns_list.size(), 2u);
  EXPECT_EQ(Sign(0)->enemylinked.get(), a);
  EXPECT_EQ(Sign(1)->enemylinked.get(), b);
  for (size_t i = 0; i < 2; ++i) {
    engine::GameObject* copy = Sign(i)->gameObject();
    EXPECT_NE(copy, tmpl);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), tmpl->transform()->parent());
    EXPECT_EQ(copy->transform()->localScale(), tmpl->transform()->localScale());
    EXPECT_EQ(Sign(i)->CameraPlayer.get(), camera);
    EXPECT_EQ(Sign(i)->alarmcontroller.get(), controller);
  }
  EXPECT_FALSE(tmpl->activeSelf());
}

TEST_F(AlarmSignTest, TheBarFillsUpAsTheAlarmNears) {
  EnemyController* e = Soldier();
  controller->newAlarm(e);
  for (float filled : {0.0f, 0.25f, 1.0f}) {
    e->alarm_t_filled = filled;
    Step();
    EXPECT_FLOAT_EQ(Sign()->counterfilled->fillAmount(), 1 - filled) << filled;
  }
}

TEST_F(AlarmSignTest, TheIndicatorGoesWhenItsSoldierDiesOrTheSceneIsDetected) {
  struct {
    const char* name;
    bool dies;  // else the scene is detected
  } const cases[] = {{"SoldierDies", true}, {"SceneDetected", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mission->estadoescena = SceneController::EstadosEscena::alerta;
    EnemyController* a = Soldier();
    EnemyController* b = Soldier({3, 0, 10});
    controller->newAlarm(a);
    controller->newAlarm(b);
    alarmsignui* signA = Sign(0);
    alarmsignui* signB = Sign(1);
    Step();
    if (c.dies)
      a->isDead = true;
    else
      mission->estadoescena = SceneController::EstadosEscena::detectado;
    Step();
    EXPECT_FALSE(signA->gameObject()->activeSelf());
    EXPECT_EQ(signA->isActive, !c.dies);  // a dead soldier's indicator follows it no more
    EXPECT_EQ(signB->gameObject()->activeSelf(), c.dies);
    EXPECT_EQ(controller->alarmsigns_list.size(), c.dies ? 1u : 0u);
    // Another alarm of the soldier left shows a new indicator only once the old one went.
    controller->newAlarm(b);
    ASSERT_EQ(controller->alarmsigns_list.size(), 1u);
    EXPECT_EQ(Sign(0) == signB, c.dies);
    controller->alarmsigns_list.clear();
  }
}

// The HUD may start before the player's camera rig exists: the camera is looked for again when
// an alarm comes.
TEST_F(AlarmSignTest, ACameraRigMadeAfterTheHudStartedIsFoundByTheNextAlarm) {
  controller->CameraPlayer = nullptr;
  engine::Destroy(camera->gameObject());
  Step();
  EnemyController* first = Soldier();
  controller->newAlarm(first);
  Step();  // nothing to project with: the indicator stays put
  EXPECT_FALSE(Sign(0)->CameraPlayer);
  engine::GameObject* camGo = engine::GameObject::Create("camera 2");
  auto* cam = camGo->AddComponent<engine::Camera>();
  camGo->AddComponent<CameraPlayerLinks>()->CamaraPlayerLocal_cam = cam;
  controller->newAlarm(Soldier());
  EXPECT_EQ(controller->CameraPlayer.get(), cam);
  EXPECT_EQ(Sign(1)->CameraPlayer.get(), cam);
}

}  // namespace
