// The canvas layout helpers and the touch camera through the engine's frames: the aspect match,
// a widget hidden off its canvas, the linked order helper, a mesh drawn in a canvas, and the
// touch camera's pinch, drag bounds and missing recogniser.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/gestures.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"
#include "ui/widgets/camera_touch_actions.h"
#include "ui/widgets/canvas_layout_helpers.h"

namespace {

// Runs the canvas layout components and the touch camera in small scenes built by hand and reads
// what they have written after a number of frames. The layout tests use frames of 0.05 s and make
// a fresh canvas for each table case, so no case inherits another's layout. The camera tests get a
// wired component from Rig() and drive it in two ways: by calling OnPinch and OnDrag directly,
// which isolates the camera's own arithmetic, or by sending touches through the recogniser, which
// also covers the conversion from pixels. Limits and references are set before the component's
// first frame.
class LayoutHelpersTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(20);
  }
  // The rect gets no parent, so each call gives a separate root canvas; the caller adds whatever
  // else the case needs to its object.
  engine::RectTransform* Canvas() {
    engine::RectTransform* rect = engine::RectTransform::Create("Canvas");
    rect->gameObject()->AddComponent<engine::Canvas>();
    return rect;
  }
};

TEST_F(LayoutHelpersTest, TheScalerMatchesWidthAtThreeToTwoAndHeightAtTwoToOne) {
  struct Case {
    int width, height;
    float match;
  };
  // The match is (width / height - 1.5) / 0.5, held between 0 and 1. For 1334 x 750 the aspect is
  // 1.7787, which gives 0.5573. 2340 x 1080 is wider than two to one and stays at 1, and 1024 x
  // 768 is narrower than three to two and stays at 0.
  for (const Case c : {Case{1500, 1000, 0}, Case{1334, 750, 0.5573f}, Case{1920, 1080, 0.5556f},
                       Case{2000, 1000, 1}, Case{2340, 1080, 1}, Case{1024, 768, 0}}) {
    // The size is set before the canvas and its components exist, so their first frame already
    // sees it.
    engine::Screen::setSize(c.width, c.height);
    engine::RectTransform* canvas = Canvas();
    auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    canvas->gameObject()->AddComponent<CanvasScalerAspectRatio>();
    Step();
    // The tolerance is tight enough to tell 0.5573 from the 0.5556 of the next row.
    EXPECT_NEAR(scaler->matchWidthOrHeight, c.match, 1e-3) << c.width << "x" << c.height;
  }
}

TEST_F(LayoutHelpersTest, AWidgetWhollyOffTheCanvasHidesAndTouchingEdgesCountAsInside) {
  struct Case {
    float x;  // the widget's left edge, the canvas spanning 0 .. 1334
    bool visible;
  };
  // The widget is 100 wide, so at -100 its right edge lies exactly on the canvas's left border and
  // it still shows, while at -100.5 it ends half a unit outside and hides. On the other side 1334
  // touches the border and 1335 has left it.
  for (const Case c : {Case{-200, false}, Case{-100, true}, Case{-100.5f, false}, Case{1334, true},
                       Case{1335, false}, Case{600, true}}) {
    engine::RectTransform* canvas = Canvas();
    // Anchors and pivot at zero make a position mean the lower left corner, for the canvas here
    // and for the widget below, so the x values of the table can be compared with the borders
    // directly.
    canvas->SetAnchorsPivotAndSize(engine::Vector2(0, 0), engine::Vector2(0, 0),
                                   engine::Vector2(0, 0), engine::Vector2(1334, 750));
    canvas->setPosition(engine::Vector3(0, 0, 0));
    engine::RectTransform* widget = engine::RectTransform::Create("Card", canvas);
    widget->SetAnchorsPivotAndSize(engine::Vector2(0, 0), engine::Vector2(0, 0),
                                   engine::Vector2(0, 0), engine::Vector2(100, 100));
    // At a height of 300 to 400 the widget stays well within the canvas's 750, so x alone decides.
    widget->setPosition(engine::Vector3(c.x, 300, 0));
    auto* group = widget->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* hide = widget->gameObject()->AddComponent<HideCanvasScreen>();
    Step(4);  // past the first test at 0.1 s
    EXPECT_EQ(hide->isVisible, c.visible) << c.x;
    EXPECT_FLOAT_EQ(group->alpha, c.visible ? 1.0f : 0.0f) << c.x;
  }
}

TEST_F(LayoutHelpersTest, AnOrderHelperFollowsItsLinkAndGoesWithTheObjectItShowsFor) {
  engine::RectTransform* canvas = Canvas();
  engine::RectTransform* button = engine::RectTransform::Create("Button", canvas);
  engine::RectTransform* front = engine::RectTransform::Create("Front", canvas);
  engine::RectTransform* badge = engine::RectTransform::Create("Badge", button);
  badge->setPosition(button->position() + engine::Vector3(30, 20, 0));
  auto* image = badge->gameObject()->AddComponent<engine::Image>();
  engine::GameObject* notice = engine::GameObject::Create("Notice");
  auto* order = badge->gameObject()->AddComponent<CanvasSetOrder>();
  // The helper has to keep the badge at its offset from this link, although the badge leaves the
  // button's hierarchy for newparent.
  order->vinculado = button;
  order->newparent = front;
  order->isLinkVisible = true;  // the image is taken for the links that need it
  order->isObjActive = true;
  order->objActiveLinked = notice;
  order->DestroyIfObjActiveDestroy = true;
  Step();
  EXPECT_EQ(badge->parent(), front);
  button->setPosition(button->position() + engine::Vector3(100, 0, 0));
  Step();
  // The badge is no longer a child of the button, so the offset of (30, 20) can survive the
  // button's move only if the helper carries the badge along.
  EXPECT_NEAR((badge->position() - button->position() - engine::Vector3(30, 20, 0)).magnitude(), 0,
              1e-3);
  notice->SetActive(false);
  Step();
  EXPECT_FALSE(image->enabled());
  // The reference turns false once its object is destroyed, which a plain pointer could not show.
  const engine::Ref<engine::GameObject> kept(badge->gameObject());
  engine::Destroy(notice);
  // The destruction passes along a chain, first the notice and then the badge whose helper notices
  // the loss, so two frames are allowed for it.
  Step(2);
  EXPECT_FALSE(kept);
}

TEST_F(LayoutHelpersTest, AMeshOfTwoTrianglesGivesEightCanvasVerticesAroundItsCentre) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  // The two triangles share the diagonal from vertex 0 to vertex 2 of a square whose centre is (1,
  // 1).
  mesh->setTriangles({0, 1, 2, 0, 2, 3});
  // A canvas draws quads, so each triangle takes four vertices, its first one twice: 2 * 4 = 8.
  // Corner (0, 0) becomes (0 - 1) * 10 = -10 on both axes, and the last vertex is corner (0, 2),
  // which becomes (-10, 10).
  const auto vertices = MeshToCanvas::ConvertMesh(*mesh, 10);
  ASSERT_EQ(vertices.size(), 8u);
  // (a, a, b, c) per triangle, centred on (1, 1) and scaled.
  EXPECT_EQ(vertices[0].position, engine::Vector3(-10, -10, 0));
  EXPECT_EQ(vertices[1].position, engine::Vector3(-10, -10, 0));
  EXPECT_EQ(vertices[2].position, engine::Vector3(10, -10, 0));
  EXPECT_EQ(vertices[7].position, engine::Vector3(-10, 10, 0));
  EXPECT_EQ(vertices[3].color.a, 0);

  engine::GameObject* go = engine::GameObject::Create("Model");
  // The object is inactive while it is put together, so the component is first enabled with its
  // mesh already assigned.
  go->SetActive(false);
  auto* renderer = go->AddComponent<engine::CanvasRenderer>();
  auto* drawn = go->AddComponent<MeshToCanvas>();
  drawn->mesh = engine::AssetRef<engine::Mesh>(mesh);
  go->SetActive(true);
  EXPECT_EQ(renderer->vertexCount(), 0);  // no material: a warning, nothing drawn
  EXPECT_TRUE(LogContains("Material is null."));
  drawn->material = engine::AssetRef<engine::Material>(std::make_shared<engine::Material>());
  // Assigning a material draws nothing by itself here; switching the object off and on makes the
  // component build its vertices again.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(renderer->vertexCount(), 8);
  EXPECT_NE(renderer->material(), nullptr);
  go->SetActive(false);
  EXPECT_EQ(renderer->vertexCount(), 0);
  EXPECT_EQ(renderer->material(), nullptr);
}

TEST_F(LayoutHelpersTest, ABackdropSpriteCoversTheCamerasView) {
  engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
  // The backdrop is given no camera, so the tag is what marks this one as the main camera.
  cameraObject->setTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 5;
  engine::GameObject* backdrop = engine::GameObject::Create("Backdrop");
  auto* sprite = backdrop->AddComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(sprite->sprite.Load("Textures/Loading/loading_city"));
  const engine::Vector3 size = sprite->bounds().extents * 2.0f;
  // The size divides the expected scale below, so a sprite with no width has to stop the test
  // here.
  ASSERT_GT(size.x, 0);
  backdrop->AddComponent<BGStretch>();
  Step();
  const float view = 2 * 5.0f;
  // The orthographic size is half the height of the view, so the view is 10 units high and 10 /
  // 750 * 1334 = 17.79 wide. The two axes are scaled separately, so the picture is stretched to
  // fit the view and may lose its proportions.
  EXPECT_NEAR(backdrop->transform()->localScale().x, view / 750 * 1334 / size.x, 1e-3);
  EXPECT_NEAR(backdrop->transform()->localScale().y, view / size.y, 1e-3);
}

class TouchCameraTest : public coverline::testing::EngineTest {
 protected:
  // The rig is the object that gets moved, and the camera sits on a child of it. The move area is
  // a cube of 10 around the origin, so the rig may go as far as 5 on either side.
  CameraTouchActions* Rig() {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    engine::GameObject* pitch = engine::GameObject::Create("Pitch", rig->transform(), true);
    camera = pitch->AddComponent<engine::Camera>();
    engine::GameObject* area = engine::GameObject::Create("MoveArea");
    auto* box = area->AddComponent<engine::BoxCollider>();
    box->setSize(engine::Vector3(10, 10, 10));
    auto* touch = engine::GameObject::Create("TouchCamera")->AddComponent<CameraTouchActions>();
    touch->CameraTransform = rig->transform();
    touch->CameraPitch = camera;
    touch->moveArea = box;
    return touch;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(TouchCameraTest, ClosingTheFingersByOneCentimetreZoomsOutToTheLimitAndTheViewWidens) {
  CameraTouchActions* touch = Rig();
  Step();
  EXPECT_FLOAT_EQ(touch->IdealScaleAmount(), 0.75f);
  // The change is in centimetres and counts -2 for each, so closing by 1 adds 2 to the starting
  // 0.75, and 2.75 is held at the limit of 2.
  touch->OnPinch(false, -1);
  EXPECT_FLOAT_EQ(touch->IdealScaleAmount(), 2);  // 0.75 + 2, clamped
  EXPECT_TRUE(touch->isPinching);
  // The view eases towards its target instead of jumping, so it gets many frames to settle before
  // it is read.
  Step(120);
  EXPECT_NEAR(camera->fieldOfView, 60, 0.01f);
  // The first argument marks the end of the gesture, which clears the pinching flag.
  touch->OnPinch(true, 0);
  EXPECT_FALSE(touch->isPinching);
}

TEST_F(TouchCameraTest, ARealPinchOfOneCentimetreOnTheScreenReadsInCentimetres) {
  CameraTouchActions* touch = Rig();
  // With the normal upper limit of 2, the change of 2 measured below would be cut short.
  touch->minScaleAmount = 0.1f;  // room for the whole change
  touch->maxScaleAmount = 10;
  Step();
  const float pixels = engine::Screen::dpi() / 2.54f;  // one centimetre
  TouchBegin(0, 400, 300);
  TouchBegin(1, 600, 300);
  Step();
  // The first move passes the recogniser's threshold; the second is one centimetre closer.
  TouchMove(1, 590, 300);
  Step();
  // Read only after the recogniser has accepted the pinch, so the change made while passing the
  // threshold is not counted.
  const float before = touch->IdealScaleAmount();
  TouchMove(1, 590 - pixels, 300);
  Step();
  // One centimetre closer adds 2, the same rate as in the direct call of the test before.
  EXPECT_NEAR(touch->IdealScaleAmount() - before, 2 * 1, 0.02f);
  TouchEnd(0);
  TouchEnd(1);
  Step();
}

TEST_F(TouchCameraTest, ADragStopsAtTheMoveAreaAndAPinchDropsIt) {
  CameraTouchActions* touch = Rig();
  Step();
  touch->OnDrag(false, engine::Vector2(-100, 0));  // the scene follows: the rig moves right
  Step();
  // The limit applies to the target as soon as the drag is handled; the rig itself follows over
  // the next frames.
  EXPECT_NEAR(touch->IdealPosition().x, 5, 1e-4);
  Step(100);
  EXPECT_NEAR(touch->CameraTransform->position().x, 5, 1e-3);
  // The check above allows an error on both sides; this one is stricter upwards, so the rig must
  // not settle beyond the border.
  EXPECT_LE(touch->CameraTransform->position().x, 5 + 1e-4);
  touch->OnDrag(false, engine::Vector2(30, 0));
  // The pinch arrives before any frame has handled the drag of 30. That drag would have pulled the
  // target back from 5, so a target still at 5 shows that the waiting pan was dropped.
  touch->OnPinch(false, 0);
  EXPECT_FALSE(touch->isDragging);
  Step();
  EXPECT_NEAR(touch->IdealPosition().x, 5, 1e-4);  // no pan until a new drag
}

TEST_F(TouchCameraTest, WithoutTheRecogniserItWarnsOnceAndDisablesItself) {
  engine::Gestures::Get()->enabled = false;
  CameraTouchActions* touch = Rig();
  // Several frames are run because a warning repeated on each of them would raise the count above
  // one.
  Step(3);
  EXPECT_FALSE(touch->enabled());
  EXPECT_EQ(CountLog("No drag recognizer found on TouchCamera. Disabling TBPan."), 1);
  // The recogniser is reached through a static getter and is not owned by this test, so it is
  // switched on again for the others.
  engine::Gestures::Get()->enabled = true;
}

}  // namespace
