// The target markers and hints: the pool of five (a sixth request, the same object again, a
// release then a new request, a destroyed target), the marker update (on and off screen, behind
// the camera, while the mission ends), the glint's choice of soldier and its two seconds, the
// points label, the marking component and the touch target that calls a registered method.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/marker_layer.h"
#include "ui/glint_maker.h"
#include "ui/pause_menu.h"
#include "ui/target_hints.h"
#include "ui/targetting_screen.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a small world of two orthographic cameras, a marker layer and a mission controller, then
// moves targets about and reads the pool entries. Requests and releases act on the entries at
// once, while drawing, following and freeing happen in the layer's update, so whether a test steps
// between two calls is part of what it checks. The glint and touch fixtures further down extend
// this one and rely on its controller. That controller is also the static instance, and the tests
// set its mission state directly.
class TargetMarkersTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    controller = GameObject::Create("SceneController")->AddComponent<SceneController>();
    controller->setEnabled(false);
    controller->isplayingmision = true;
    SceneController::_instance = controller;
    // The player camera: orthographic, 5 units up and down from the centre at the origin.
    auto* rig = GameObject::Create("CameraPlayer")->AddComponent<CameraPlayerLinks>();
    playerCam = GameObject::Create("CamaraPlayerLocal")->AddComponent<engine::Camera>();
    playerCam->orthographic = true;
    rig->CamaraPlayerLocal_cam = playerCam;
    uiCam = GameObject::Create("CameraUI")->AddComponent<engine::Camera>();
    uiCam->orthographic = true;
    // Standing 100 units to the side, this camera shows in the result: a marker at x = 102 was
    // placed by it, one at x = 2 would still be in the player camera's space.
    uiCam->transform()->setPosition({100, 0, 0});
    screen = coverline::testing::MakeMarkerLayer();
    // Goes on the template before the Step that starts the layer, so that the five clones made
    // from it have a renderer for Drawn to read.
    screen->Targetting_template->AddComponent<engine::MeshRenderer>();
    screen->transform()->setPosition({0, 0, 7});  // the markers' depth
    Step();
  }
  GameObject* Target(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    return go;
  }
  const TargettingScreen::TargettingObj* Entry(const GameObject* go) const {
    return screen->EntryOf(go);
  }
  // False without an entry, without a renderer or with the renderer off, so a false alone does not
  // tell a hidden marker from a freed one.
  bool Drawn(const GameObject* go) const {
    const auto* e = Entry(go);
    return e && e->render && e->render->enabled();
  }

  SceneController* controller = nullptr;
  engine::Camera* playerCam = nullptr;
  engine::Camera* uiCam = nullptr;
  TargettingScreen* screen = nullptr;
};

TEST_F(TargetMarkersTest, ThePoolHoldsFiveMarkersMadeWhenTheLayerStarts) {
  EXPECT_EQ(TargettingScreen::_instance, screen);
  ASSERT_EQ(screen->Targetting_clones.size(), 5u);
  EXPECT_FALSE(screen->Targetting_template->activeSelf());
  for (const auto& e : screen->Targetting_clones) {
    // A free entry keeps its object active. Whether it is taken is told by isActive and
    // objcreator, not by the object.
    EXPECT_TRUE(e.obj && e.obj->activeSelf() && e.render);
    EXPECT_FALSE(e.isActive || e.objcreator);
  }
}

TEST_F(TargetMarkersTest, ASixthRequestIsDroppedUntilAReleasedEntryIsFreedByTheUpdate) {
  std::vector<GameObject*> targets;
  // Indexes 0 to 4 fill the pool; the request for index 5 finds no entry and leaves nothing
  // queued.
  for (int i = 0; i < 6; ++i) {
    targets.push_back(Target("t", {0, 0, 10}));
    screen->CreateTargetting(targets.back());
  }
  EXPECT_EQ(Entry(targets[5]), nullptr);
  screen->DestroyTargetting(targets[2]);
  screen->CreateTargetting(targets[5]);  // the released entry takes a new object at once
  EXPECT_TRUE(screen->IsMarked(targets[5]));
  EXPECT_EQ(Entry(targets[2]), nullptr);
  // The pool is full again with targets 0, 1, 3, 4 and 5, so one release has made room for exactly
  // one request.
  GameObject* seventh = Target("t", {0, 0, 10});
  screen->CreateTargetting(seventh);
  EXPECT_EQ(Entry(seventh), nullptr);
}

TEST_F(TargetMarkersTest, ReleasingAndAskingAgainBeforeTheUpdateGivesTheSameEntryBack) {
  GameObject* a = Target("a", {0, 0, 10});
  screen->CreateTargetting(a);
  const auto* entry = Entry(a);
  screen->DestroyTargetting(a);
  // A release just clears the mark. The entry stays bound to its object until the next update,
  // which lets a quick new request have the same marker back.
  EXPECT_EQ(Entry(a), entry);
  EXPECT_FALSE(screen->IsMarked(a));
  screen->CreateTargetting(a);
  EXPECT_EQ(Entry(a), entry);
  EXPECT_TRUE(screen->IsMarked(a));
  // Released over an update, the binding goes.
  screen->DestroyTargetting(a);
  Step();
  EXPECT_EQ(Entry(a), nullptr);
}

TEST_F(TargetMarkersTest, AMarkerFollowsItsTargetSpinningAndKeepsItsDepth) {
  GameObject* a = Target("a", {2, -3, 10});
  screen->CreateTargetting(a);
  Step();
  ASSERT_TRUE(Drawn(a));
  const engine::Transform* marker = Entry(a)->obj->transform();
  // The viewport point of the player camera, placed by the UI camera at the marker's depth.
  EXPECT_NEAR(marker->position().x, 100 + 2, 1e-3);
  EXPECT_NEAR(marker->position().y, -3, 1e-3);
  EXPECT_NEAR(marker->position().z, 7, 1e-3);
  // Taken after the first update, so the later difference is the spin itself and not the initial
  // placement.
  const float spin = marker->eulerAngles().x;
  RunFor(0.5);
  EXPECT_NE(marker->eulerAngles().x, spin);
}

TEST_F(TargetMarkersTest, OffScreenAndFarBehindTheCameraAMarkerIsHidden) {
  struct Case {
    const char* name;
    Vector3 at;
    bool drawn;
  };
  // The view reaches from -5 to 5 in height, borders included: 5 is drawn, 5.5 is not. Behind the
  // camera there is some tolerance, as z = -0.5 still draws and z = -3 does not.
  for (const Case& c :
       {Case{"TopBorder", {0, 5, 10}, true}, Case{"BottomBorder", {0, -5, 10}, true},
        Case{"Above", {0, 5.5f, 10}, false}, Case{"Right", {20, 0, 10}, false},
        Case{"JustBehind", {0, 0, -0.5f}, true}, Case{"FarBehind", {0, 0, -3}, false}}) {
    GameObject* t = Target(c.name, c.at);
    screen->CreateTargetting(t);
    Step();
    EXPECT_EQ(Drawn(t), c.drawn) << c.name;
    // Release plus Step frees the entry, so that the six rows never fill the pool of five.
    screen->DestroyTargetting(t);
    Step();
  }
}

TEST_F(TargetMarkersTest, ADestroyedTargetFreesItsEntryAndAHiddenOneIsLogged) {
  GameObject* a = Target("a", {0, 0, 10});
  GameObject* b = Target("b", {0, 0, 10});
  screen->CreateTargetting(a);
  screen->CreateTargetting(b);
  engine::Destroy(a);
  // Hiding is not destroying: b keeps its entry and its mark, and the update merely logs it by
  // name.
  b->SetActive(false);
  Step();
  EXPECT_EQ(Entry(a), nullptr);
  EXPECT_TRUE(screen->IsMarked(b));
  EXPECT_TRUE(LogContains("el objetivo se ha ocultado:b"));
}

TEST_F(TargetMarkersTest, WhileTheMissionEndsNoMarkerShowsAndTheBindingsStay) {
  GameObject* a = Target("a", {0, 0, 10});
  screen->CreateTargetting(a);
  Step();
  ASSERT_TRUE(Drawn(a));
  for (auto state :
       {SceneController::EstadosEscena::prefinal, SceneController::EstadosEscena::finalmision}) {
    controller->estadoescena = state;
    Step();
    // The renderer goes off but the entry remains bound, so Drawn is false while IsMarked stays
    // true.
    EXPECT_FALSE(Drawn(a));
    EXPECT_TRUE(screen->IsMarked(a));
  }
}

TEST_F(TargetMarkersTest, AMarkingComponentAsksWhileEnabledAndGivesBackWhenDisabled) {
  GameObject* go = Target("marked", {0, 0, 10});
  auto* mark = go->AddComponent<targetObject>();
  EXPECT_FALSE(mark->istargetting);  // added without HasTargetMark
  // The request is made on enabling. Setting HasTargetMark on a component that is already enabled
  // would ask for nothing, hence off, set, on.
  mark->setEnabled(false);
  mark->HasTargetMark = true;
  mark->setEnabled(true);
  EXPECT_TRUE(mark->istargetting && screen->IsMarked(go));
  mark->setEnabled(false);
  EXPECT_FALSE(mark->istargetting || screen->IsMarked(go));
}

// --- the glint -------------------------------------------------------------------------------

class GlintTest : public TargetMarkersTest {
 protected:
  // The base SetUp has to come first, since it makes the controller used here. The glint's links
  // are filled in before the closing Step, its first frame.
  void SetUp() override {
    TargetMarkersTest::SetUp();
    player = GameObject::Create("Player")->AddComponent<PlayerControl>();
    player->setEnabled(false);
    controller->myplayercontrol = player;
    engine::RectTransform* panel = engine::RectTransform::Create("Panel", nullptr);
    panel->setSizeDelta({1000, 500});
    glint =
        engine::RectTransform::Create("Glint", panel)->gameObject()->AddComponent<glint_maker>();
    glint->myscenecontroller = controller;
    glint->panelmaster = panel;
    glint->canvas_glint = glint->gameObject()->AddComponent<engine::CanvasGroup>();
    Step();
  }
  // Adds a soldier to the current wave, whose order settles ties between equally near ones. The
  // chest is a world position: it is set after parenting, so the parent does not shift it.
  EnemyController* Soldier(Vector3 chest, bool active = true) {
    GameObject* go = GameObject::Create("Soldier");
    auto* e = go->AddComponent<EnemyController>();
    e->setEnabled(false);
    GameObject* spine = GameObject::Create("Spine2");
    spine->transform()->SetParent(go->transform(), false);
    spine->transform()->setPosition(chest);
    e->Spine2 = spine->transform();
    e->isActivo = active;
    e->isinitialclimbing = false;
    controller->map_enemies_OleadaActual.emplace_back(e);
    return e;
  }
  float Alpha() const { return glint->canvas_glint->alpha; }

  PlayerControl* player = nullptr;
  glint_maker* glint = nullptr;
};

TEST_F(GlintTest, AfterThreeSecondsInCoverTheSoldierNearestTheCentreGlintsForTwoSeconds) {
  Soldier({3, 0, 10});
  // Dead centre but inactive: it would win on distance if inactive soldiers were not passed over.
  EnemyController* inactive = Soldier({0, 0, 10}, /*active*/ false);
  EnemyController* near = Soldier({1, 1, 10});
  // At (1, 1) both are about 1.41 from the centre, against 3 for the first soldier. A tie does not
  // replace the one already chosen.
  EnemyController* asNear = Soldier({1, 1, 10});  // as near: the first stays
  (void)inactive;
  (void)asNear;
  // 2.9 s and then 3.1 s lie on either side of the 3 s threshold.
  RunFor(2.9);
  EXPECT_FALSE(glint->isActive);
  RunFor(0.2);
  ASSERT_TRUE(glint->isActive);
  EXPECT_EQ(glint->enemylinked.get(), near);
  RunFor(1.0);
  EXPECT_GT(Alpha(), 0);
  EXPECT_GT(glint->transform()->localPosition().x, 0);  // over the soldier, right of the centre
  // Now at about 5.2 s, past the 3 s wait and the 2 s of glint. The count has restarted, which
  // leaves roughly 0.2 in countertime.
  RunFor(1.1);
  EXPECT_FALSE(glint->isActive);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_LT(glint->countertime, 0.3f) << "counting again from 0";
}

TEST_F(GlintTest, AimingBeforeTheThreeSecondsRestartsTheCount) {
  Soldier({0, 0, 10});
  RunFor(2.5);
  // Leaving third person is what aiming means here, and a single frame of it clears the count.
  player->istercerapersona = false;
  Step();
  EXPECT_EQ(glint->countertime, 0);
  player->istercerapersona = true;
  // Together the two waits come to 5 s. Without the restart the glint would have appeared 0.5 s
  // into this one.
  RunFor(2.5);
  EXPECT_FALSE(glint->isActive);
}

TEST_F(GlintTest, ASoldierDyingInTheMiddleTakesTheGlintAwayAtOnce) {
  EnemyController* e = Soldier({0, 0, 10});
  RunFor(3.5);
  ASSERT_TRUE(glint->isActive);
  e->isDead = true;
  Step();
  EXPECT_FALSE(glint->isActive);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(glint->countertime, 0);
}

TEST_F(GlintTest, ASoldierFoundOnlyAfterFiveSecondsIsReleasedAtOnce) {
  // With nobody to choose, the count runs on past 3 s and past the 5 s at which a glint ends.
  RunFor(5.1);
  EXPECT_FALSE(glint->isActive);  // tried every frame, nobody
  Soldier({0, 0, 10});
  // In this one frame the soldier is found and, the count being over 5 already, let go again. The
  // count returns to 0, so he has to wait the full 3 s for a glint.
  Step();
  EXPECT_FALSE(glint->isActive);
  EXPECT_EQ(glint->countertime, 0);
  EXPECT_EQ(Alpha(), 0);
}

// --- the points label and the touch target ---------------------------------------------------

TEST_F(TargetMarkersTest, APointsLabelShowsForTwoSecondsThenFadesAndIsFreeAgain) {
  auto* label = GameObject::Create("Points")->AddComponent<CanvasPuntos>();
  label->camara = playerCam;
  label->mycanvasgroup = label->gameObject()->AddComponent<engine::CanvasGroup>();
  label->number = GameObject::Create("Number")->AddComponent<engine::Text>();
  GameObject* parent = Target("parent", {0, 0, 0});
  GameObject* child = Target("child", {0, 0, 0});
  child->transform()->SetParent(parent->transform(), true);
  label->ActivaPuntos("+50", {0, 1, 10}, child->transform());
  EXPECT_EQ(label->number->text, "+50");
  // The label attaches to the parent of the transform it is given, not to that transform.
  EXPECT_EQ(label->transform()->parent(), parent->transform());
  // The given height of 1 comes out as 1 x 0.9 x 1.5 = 1.35.
  EXPECT_NEAR(label->transform()->position().y, 0.9f * 1.5f, 1e-4);
  EXPECT_FALSE(label->isAvailable);
  RunFor(1.9);
  EXPECT_EQ(label->mycanvasgroup->alpha, 1);
  // At 2.1 s the label has let go of its parent and is fading, but it is not available until the
  // fade is over.
  RunFor(0.2);
  EXPECT_TRUE(label->isHiding);
  EXPECT_EQ(label->transform()->parent(), nullptr);
  Step(20);
  EXPECT_TRUE(label->isAvailable);
  EXPECT_EQ(label->mycanvasgroup->alpha, 0);
}

class DetectTouchCustomTest : public TargetMarkersTest {
 protected:
  // Builds a canvas with one touch area that names its target class and method as strings. The
  // Image gives the pointer something to hit. The event system is made once and reused, because a
  // test may call this several times.
  DetectTouchCustom* Touch(const std::string& type, const std::string& method) {
    GameObject* canvas = engine::RectTransform::Create("Canvas", nullptr)->gameObject();
    canvas->AddComponent<engine::Canvas>();
    if (!engine::FindObjectOfType<engine::EventSystem>())
      GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::RectTransform* rect = engine::RectTransform::Create("Touch", canvas->transform());
    rect->setSizeDelta({200, 200});
    GameObject* button = rect->gameObject();
    button->AddComponent<engine::Image>();
    auto* touch = button->AddComponent<DetectTouchCustom>();
    touch->objTargetType = type;
    touch->objfunction = method;
    RunFor(0.2);
    return touch;
  }
};

TEST_F(DetectTouchCustomTest, TheFirstTouchCallsARegisteredMethodWithoutParametersOnce) {
  auto* menu = GameObject::Create("Pause")->AddComponent<PauseMenu>();
  // This menu is built by hand and not from the template, so it needs its canvas group before the
  // first frame.
  menu->mastercanvasgroup = menu->gameObject()->AddComponent<engine::CanvasGroup>();
  Step();
  DetectTouchCustom* touch = Touch("PauseMenu", "PauseGame");
  engine::EventSystem::Click("Canvas/Touch");  // a press, and no click handler
  EXPECT_TRUE(touch->isDown);
  EXPECT_TRUE(menu->isShowing());
  // Hides the menu again, so that a second call of PauseGame would be visible in the check after
  // the next click.
  menu->GotoResume();
  engine::EventSystem::Click("Canvas/Touch");
  EXPECT_FALSE(menu->isShowing()) << "only the first touch counts";
}

TEST_F(DetectTouchCustomTest, AClassOrMethodNotRegisteredLogsOnTheFirstTouchOnly) {
  // Three ways to fail: an unknown method, an unknown class, and a method name that is not
  // registered for the class.
  for (auto [type, method] :
       {std::pair{"PauseMenu", "NoSuchMethod"}, std::pair{"NoSuchClass", "PauseGame"},
        std::pair{"PauseMenu", "Start"}}) {
    ClearLog();
    DetectTouchCustom* touch = Touch(type, method);
    engine::EventSystem::Click("Canvas/Touch");
    // isDown is set by the first touch even though nothing could be called, so this second one
    // adds no log line.
    engine::EventSystem::Click("Canvas/Touch");
    EXPECT_TRUE(touch->isDown);
    EXPECT_EQ(CountLog("Metodo o function no coincide con lo puesto:"), 1u) << type << method;
    // Removes the whole canvas. The next row makes another with the same name, and the click finds
    // its object by the path Canvas/Touch.
    engine::Destroy(touch->transform()->parent()->gameObject());
    Step();
  }
}

}  // namespace
