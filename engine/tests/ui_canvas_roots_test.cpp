// UI canvases: which canvas is a root as the hierarchy and the canvases above it change (the
// answer is kept between changes, so each change must reach it), the module's list of enabled
// canvases as canvases are enabled, disabled and destroyed, and a screen canvas placed again
// after every change once its passes have found nothing to do, and after each change of the
// list of those it lays out.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/registry/json_io.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class UiCanvasRootsTest : public coverline::testing::EngineTest {
 protected:
  // grand (no canvas) > outer (canvas) > panel > inner (canvas).
  void SetUp() override {
    EngineTest::SetUp();
    grand = RectTransform::Create("grand");
    outer = RectTransform::Create("outer", grand);
    outerCanvas = outer->gameObject()->AddComponent<Canvas>();
    RectTransform* panel = RectTransform::Create("panel", outer);
    inner = RectTransform::Create("inner", panel);
    innerCanvas = inner->gameObject()->AddComponent<Canvas>();
  }

  // The enabled canvases the module lists, in order, by object name.
  static std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (const Ref<Canvas>& r : UiModule::Get().canvases)
      if (Canvas* c = r.get()) out.push_back(c->gameObject()->name());
    return out;
  }

  RectTransform* grand = nullptr;
  RectTransform* outer = nullptr;
  RectTransform* inner = nullptr;
  Canvas* outerCanvas = nullptr;
  Canvas* innerCanvas = nullptr;
};

// Each step changes the hierarchy or a canvas above the inner one and is followed by a frame;
// the inner canvas's answer is asked before and after the frame (the frame's canvas pass asks
// too, so a kept answer that missed the change shows).
TEST_F(UiCanvasRootsTest, TheInnerCanvasIsARootExactlyWhenNoEnabledCanvasIsAboveIt) {
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool innerIsRoot;
  };
  Canvas* grandCanvas = nullptr;
  const std::vector<Change> changes = {
      {"as made", [] {}, false},
      {"outer canvas disabled", [&] { outerCanvas->setEnabled(false); }, true},
      {"outer canvas enabled again", [&] { outerCanvas->setEnabled(true); }, false},
      {"inner moved to the scene root", [&] { inner->SetParent(nullptr, false); }, true},
      {"inner moved back under outer", [&] { inner->SetParent(outer, false); }, false},
      {"override sorting", [&] { innerCanvas->overrideSorting = true; }, true},
      {"override sorting off", [&] { innerCanvas->overrideSorting = false; }, false},
      // Outer's canvas is switched off while its object is inactive (no callback then), and the
      // object comes back: nothing above the inner canvas is enabled any more.
      {"outer canvas disabled while outer is inactive",
       [&] {
         outer->gameObject()->SetActive(false);
         outerCanvas->setEnabled(false);
         outer->gameObject()->SetActive(true);
       },
       true},
      {"a canvas added to grand",
       [&] { grandCanvas = grand->gameObject()->AddComponent<Canvas>(); }, false},
      {"grand's canvas destroyed", [&] { DestroyImmediate(grandCanvas); }, true},
      {"outer canvas enabled while outer is inactive",
       [&] {
         outer->gameObject()->SetActive(false);
         outerCanvas->setEnabled(true);
         outer->gameObject()->SetActive(true);
       },
       false},
      // Marked for destruction, it is no longer found, though freed only at the frame's end.
      {"outer's canvas destroyed", [&] { Destroy(outerCanvas); }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    EXPECT_EQ(innerCanvas->isRootCanvas(), c.innerIsRoot);
    Step();
    EXPECT_EQ(innerCanvas->isRootCanvas(), c.innerIsRoot);
  }
}

// Disabling leaves an empty place, enabling again lists the canvas last; many such rounds keep
// the list from growing with them, and the canvases keep the order of their latest enabling.
TEST_F(UiCanvasRootsTest, TheListKeepsTheOrderOfEnablingAndDropsEmptyPlaces) {
  EXPECT_EQ(Listed(), (std::vector<std::string>{"outer", "inner"}));
  outerCanvas->setEnabled(false);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"inner"}));
  outerCanvas->setEnabled(true);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"inner", "outer"}));

  RectTransform* extra = RectTransform::Create("extra");
  Canvas* extraCanvas = extra->gameObject()->AddComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    extraCanvas->setEnabled(false);
    innerCanvas->setEnabled(false);
    Step();
    innerCanvas->setEnabled(true);
    extraCanvas->setEnabled(true);
  }
  EXPECT_EQ(Listed(), (std::vector<std::string>{"outer", "inner", "extra"}));
  EXPECT_LE(UiModule::Get().canvases.size(), 6u);

  // A destroyed canvas leaves the list; the frame's canvas pass goes on past its place.
  Destroy(extra->gameObject());
  Step();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"outer", "inner"}));
  Step();
}

// Screen canvases listed among canvases on plain transforms (which have nothing to lay out):
// after each change of the list below, a new screen size reaches every enabled screen canvas at
// the next pass, and none that is disabled.
TEST_F(UiCanvasRootsTest, EveryEnabledScreenCanvasFollowsTheScreenAsTheListChanges) {
  Runtime::Reset();
  Screen::setSize(1334, 750);
  std::vector<Canvas*> screens, plains;
  for (int i = 0; i < 4; ++i) {
    plains.push_back(GameObject::Create("Plain" + std::to_string(i))->AddComponent<Canvas>());
    screens.push_back(
        RectTransform::Create("Screen" + std::to_string(i))->gameObject()->AddComponent<Canvas>());
  }
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"as made", [] {}},
      {"a screen canvas disabled", [&] { screens[1]->setEnabled(false); }},
      {"enabled again, listed last", [&] { screens[1]->setEnabled(true); }},
      {"plain canvases switched off and on", [&] {
         for (Canvas* p : plains) p->setEnabled(false);
         for (Canvas* p : plains) p->setEnabled(true);
       }},
      {"two disabled (their places dropped after the pass)", [&] {
         screens[0]->setEnabled(false);
         screens[2]->setEnabled(false);
       }},
      {"both enabled again", [&] {
         screens[2]->setEnabled(true);
         screens[0]->setEnabled(true);
       }},
      {"many rounds without a pass", [&] {
         for (int i = 0; i < 50; ++i)
           for (Canvas* c : {screens[3], screens[0], plains[2]}) {
             c->setEnabled(false);
             c->setEnabled(true);
           }
       }},
      {"one destroyed", [&] {
         Destroy(screens[2]);
         screens[2] = nullptr;
       }},
      {"one left disabled", [&] { screens[3]->setEnabled(false); }},
  };
  int round = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::vector<Vector2> before;
    for (Canvas* s : screens) before.push_back(s ? s->rectTransform()->sizeDelta() : Vector2());
    c.apply();
    Step();
    ++round;
    Screen::setSize(1000 + 10 * round, 500 + 10 * round);
    Canvas::ForceUpdateCanvases();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (size_t i = 0; i < screens.size(); ++i) {
      if (!screens[i]) continue;
      const Vector2 expected = screens[i]->enabled() ? screen : before[i];
      EXPECT_EQ(screens[i]->rectTransform()->sizeDelta(), expected) << "Screen" << i;
    }
  }
  Screen::setSize(1334, 750);
}

// A screen canvas on a camera stands planeDistance ahead of it, filling its view, at each pass
// while the camera is active and enabled; without one (switched off, or none set) it is placed
// as an overlay, in screen pixels.
TEST_F(UiCanvasRootsTest, ACameraCanvasFollowsItsCameraWhileTheCameraIsOn) {
  struct Case {
    const char* what;
    std::function<void(Camera* cam, Canvas* canvas)> change;
    bool onCamera;
  };
  const Case cases[] = {
      {"as made", [](Camera*, Canvas*) {}, true},
      {"the camera moved and turned",
       [](Camera* cam, Canvas*) {
         cam->transform()->setPosition({5, -2, 7});
         cam->transform()->setRotation(Quaternion::Euler(0, 90, 0));
       },
       true},
      {"the camera disabled", [](Camera* cam, Canvas*) { cam->setEnabled(false); }, false},
      {"the camera's object inactive",
       [](Camera* cam, Canvas*) { cam->gameObject()->SetActive(false); }, false},
      {"no camera set", [](Camera*, Canvas* canvas) { canvas->worldCamera = nullptr; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime::Reset();
    Screen::setSize(1334, 750);
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    RectTransform* rt = RectTransform::Create("CamCanvas");
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    for (int i = 0; i < 3; ++i) Canvas::ForceUpdateCanvases();
    c.change(cam, canvas);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->sizeDelta(), Vector2(1334, 750));
    if (c.onCamera) {
      const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 10.0f;
      EXPECT_NEAR(Vector3::Distance(rt->position(), ahead), 0, 1e-3f);
      EXPECT_NEAR(rt->localScale().y * 750, 20 * std::tan(30 * Mathf::Deg2Rad), 1e-3f);
    } else {
      EXPECT_EQ(Vector2(rt->position().x, rt->position().y), Vector2(667, 375));
      EXPECT_EQ(rt->localScale(), Vector3(1, 1, 1));
      EXPECT_EQ(rt->localRotation(), Quaternion::identity());
    }
  }
  Screen::setSize(1334, 750);
}

// Two screen canvases, one at the root and one under a plain holder, each scaled to a 1334 x 750
// reference and holding a panel that fills it. After passes that found nothing to do, each change
// below must still reach both canvases at the next pass.
TEST_F(UiCanvasRootsTest, AScreenCanvasIsPlacedAgainAfterEachChangeFollowingQuietPasses) {
  struct Screenful {
    RectTransform* rt;
    CanvasScaler* scaler;
    RectTransform* panel;
  };
  const auto make = [](const char* name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->gameObject()->AddComponent<Canvas>();
    auto* scaler = rt->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    scaler->referenceResolution = {1334, 750};
    RectTransform* panel = RectTransform::Create(std::string(name) + "Panel", rt);
    panel->setAnchorMin({0, 0});
    panel->setAnchorMax({1, 1});
    panel->setSizeDelta({0, 0});
    return Screenful{rt, scaler, panel};
  };
  struct Case {
    const char* what;
    std::function<void(Screenful& top, Screenful& held, GameObject* holder)> change;
  };
  const Case cases[] = {
      {"nothing", [](Screenful&, Screenful&, GameObject*) {}},
      {"the screen resized", [](Screenful&, Screenful&, GameObject*) { Screen::setSize(1000, 500); }},
      {"the reference resolution changed",
       [](Screenful& top, Screenful& held, GameObject*) {
         top.scaler->referenceResolution = {667, 375};
         held.scaler->referenceResolution = {667, 375};
       }},
      {"the rectangle moved by a script",
       [](Screenful& top, Screenful& held, GameObject*) {
         top.rt->setAnchoredPosition({10, 20});
         held.rt->setLocalPosition({5, 5, 5});
       }},
      {"the rectangle resized and scaled by a script",
       [](Screenful& top, Screenful& held, GameObject*) {
         top.rt->setSizeDelta({30, 40});
         held.rt->setLocalScale({2, 2, 2});
       }},
      {"the rectangle turned by a script",
       [](Screenful& top, Screenful& held, GameObject*) {
         top.rt->setLocalRotation(Quaternion::Euler(0, 0, 30));
         held.rt->setLocalRotation(Quaternion::Euler(0, 0, 30));
       }},
      {"the holder moved", [](Screenful&, Screenful&, GameObject* holder) {
         holder->transform()->setPosition({100, -50, 3});
       }},
      {"a record read into the rectangles",
       [](Screenful& top, Screenful& held, GameObject*) {
         ASSERT_TRUE(FromJsonString(R"({"size": [7, 9], "pivot": [0, 1]})", *top.rt));
         ASSERT_TRUE(FromJsonString(R"({"anchor_min": [0.2, 0.2]})", *held.rt));
       }},
  };
  for (const Case& c : cases) {
    Runtime::Reset();
    Screen::setSize(1334, 750);
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->setPosition({-20, 40, 1});
    Screenful top = make("Top", nullptr);
    Screenful held = make("Held", holder->transform());
    for (int i = 0; i < 3; ++i) Canvas::ForceUpdateCanvases();  // the later passes find nothing
    c.change(top, held, holder);
    Canvas::ForceUpdateCanvases();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (const Screenful* sf : {&top, &held}) {
      const std::string label = std::string(c.what) + ": " + sf->rt->gameObject()->name();
      const float s = std::min(w / sf->scaler->referenceResolution.x,
                               h / sf->scaler->referenceResolution.y);
      EXPECT_EQ(sf->rt->sizeDelta(), Vector2(w / s, h / s)) << label;
      EXPECT_EQ(sf->rt->anchorMin(), Vector2(0, 0)) << label;
      EXPECT_EQ(sf->rt->pivot(), Vector2(0.5f, 0.5f)) << label;
      EXPECT_EQ(sf->rt->localScale(), Vector3(s, s, s)) << label;
      EXPECT_EQ(sf->rt->localRotation(), Quaternion::identity()) << label;
      const Vector3 centre = sf->rt->position();
      EXPECT_NEAR(centre.x, w / 2, 1e-3f) << label;
      EXPECT_NEAR(centre.y, h / 2, 1e-3f) << label;
      EXPECT_EQ(sf->panel->rect().size(), Vector2(w / s, h / s)) << label;
    }
  }
  Screen::setSize(1334, 750);
}

// A canvas of constant physical size scales with the screen's dpi: a dpi set after passes that
// found nothing to do reaches the next pass, as a screen size does (a dpi of 0 takes the
// scaler's fallback).
TEST_F(UiCanvasRootsTest, APhysicalSizeCanvasFollowsTheDpiAfterQuietPasses) {
  struct Case {
    float dpi;
    float scale;  // the dpi (or the fallback, 96) over 72 points an inch
  };
  for (const Case& c : {Case{144, 2}, Case{0, 96.0f / 72}, Case{36, 0.5f}}) {
    Runtime::Reset();
    Screen::setSize(1334, 750);
    Screen::setDpi(326);
    RectTransform* rt = RectTransform::Create("Physical");
    rt->gameObject()->AddComponent<Canvas>();
    auto* scaler = rt->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPhysicalSize;
    scaler->physicalUnit = PhysicalUnit::Points;
    for (int i = 0; i < 3; ++i) Canvas::ForceUpdateCanvases();
    Screen::setDpi(c.dpi);
    Canvas::ForceUpdateCanvases();
    const std::string label = "dpi " + std::to_string(c.dpi);
    EXPECT_EQ(rt->localScale(), Vector3(c.scale, c.scale, c.scale)) << label;
    EXPECT_EQ(rt->sizeDelta(), Vector2(1334 / c.scale, 750 / c.scale)) << label;
  }
  Screen::setDpi(326);
}

}  // namespace
}  // namespace engine
