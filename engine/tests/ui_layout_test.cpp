// UI layout: rectangles and world corners under scaled canvases, the canvas scaler, and how the
// layout follows changes of the transform and of the hierarchy.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/registry/json_io.h"
#include "engine/resources/texture.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

constexpr float kTol = 1e-3f;

using Corners = std::array<Vector2, 4>;  // bottom-left, top-left, top-right, bottom-right

class UiLayoutTest : public coverline::testing::EngineTest {
 protected:
  // A root overlay canvas on a 1600 x 1200 screen, scaled from 800 x 600 (factor 2).
  RectTransform* ScaledCanvas() {
    Screen::setSize(1600, 1200);
    RectTransform* c = RectTransform::Create("Canvas");
    auto* scaler = c->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    c->gameObject()->AddComponent<Canvas>();
    return c;
  }
  // A panel stretched over the canvas with 50 canvas units of margin: 700 x 500 units, world
  // (100, 100) to (1500, 1100).
  RectTransform* Panel(RectTransform* canvas) {
    RectTransform* p = RectTransform::Create("Panel", canvas);
    p->setAnchorMin({0, 0});
    p->setAnchorMax({1, 1});
    p->setSizeDelta({-100, -100});
    return p;
  }
  // A strip 10 units high along the bottom of `parent`, as wide as it.
  static RectTransform* BottomStrip(RectTransform* parent) {
    RectTransform* child = RectTransform::Create("Child", parent);
    child->setAnchorMin({0, 0});
    child->setAnchorMax({1, 0});
    child->setPivot({0, 0});
    child->setSizeDelta({0, 10});
    return child;
  }
  static void ExpectCorners(RectTransform* rt, const Corners& want, const std::string& label) {
    const auto got = rt->worldCorners();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, kTol) << label << ", corner " << i;
      EXPECT_NEAR(got[i].y, want[i].y, kTol) << label << ", corner " << i;
    }
  }
};

TEST_F(UiLayoutTest, NestedRectCornersUnderAScaledCanvas) {
  struct Case {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Corners corners;
  };
  const Case cases[] = {
      {"centre point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
       {{{700, 550}, {700, 650}, {900, 650}, {900, 550}}}},
      {"bottom-left anchor and pivot, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
       {{{120, 140}, {120, 240}, {320, 240}, {320, 140}}}},
      {"top-right anchor and pivot, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
       {{{1280, 960}, {1280, 1060}, {1480, 1060}, {1480, 960}}}},
      {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
       {{{120, 140}, {120, 1060}, {1480, 1060}, {1480, 140}}}},
      {"top strip hanging from the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40},
       {{{100, 1020}, {100, 1100}, {1500, 1100}, {1500, 1020}}}},
      {"top-left pivot on the bottom edge", {0.5f, 0}, {0.5f, 0}, {0, 1}, {0, 0}, {100, 50},
       {{{800, 0}, {800, 100}, {1000, 100}, {1000, 0}}}},
      {"stretch on x only, moved", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {0, 100},
       {{{510, 480}, {510, 680}, {1210, 680}, {1210, 480}}}},
  };
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  ExpectCorners(panel, {{{100, 100}, {100, 1100}, {1500, 1100}, {1500, 100}}}, "panel");
  for (const Case& c : cases) {
    RectTransform* child = RectTransform::Create(c.label, panel);
    child->setAnchorMin(c.anchorMin);
    child->setAnchorMax(c.anchorMax);
    child->setPivot(c.pivot);
    child->setAnchoredPosition(c.pos);
    child->setSizeDelta(c.size);
    ExpectCorners(child, c.corners, c.label);
  }
}

TEST_F(UiLayoutTest, CornersFollowARotatedAndScaledParent) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  RectTransform* child = RectTransform::Create("Child", panel);
  child->setAnchoredPosition({100, 0});
  child->setSizeDelta({100, 50});
  // Half a turn about the screen normal, and squashed: x halves, y doubles (before turning).
  panel->setLocalRotation(Quaternion::Euler(0, 0, 180));
  panel->setLocalScale({0.5f, 2.0f, 1.0f});
  // Child in panel units: x 50..150, y -25..25. Scaled: x 25..75, y -50..50 (canvas units), then
  // turned about the panel's centre (800, 600) and doubled by the canvas: each corner lands
  // mirrored through the centre.
  ExpectCorners(child, {{{750, 700}, {750, 500}, {650, 500}, {650, 700}}}, "turned");
  // Local corners are unaffected.
  std::array<Vector3, 4> local;
  child->GetLocalCorners(local);
  EXPECT_NEAR(local[0].x, -50, kTol);
  EXPECT_NEAR(local[2].y, 25, kTol);
}

TEST_F(UiLayoutTest, AbuttingWidgetsShareAnEdgeExactly) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  RectTransform* left = RectTransform::Create("Left", panel);
  left->setAnchorMin({0, 0});
  left->setAnchorMax({1.0f / 3.0f, 1});
  left->setSizeDelta({0, 0});
  RectTransform* right = RectTransform::Create("Right", panel);
  right->setAnchorMin({1.0f / 3.0f, 0});
  right->setAnchorMax({1, 1});
  right->setSizeDelta({0, 0});
  EXPECT_EQ(left->worldCorners()[2].x, right->worldCorners()[0].x);
  EXPECT_EQ(left->worldCorners()[3].x, right->worldCorners()[1].x);
}

TEST_F(UiLayoutTest, ScalerMatchBlendsOnLog2) {
  CanvasScaler s;
  s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  s.referenceResolution = {800, 600};
  struct Case {
    ScreenMatchMode mode;
    float match;
    float want;
  };
  const Case cases[] = {
      {ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
      {ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
      {ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      {ScreenMatchMode::Expand, 0.0f, 1.0f},
      {ScreenMatchMode::Shrink, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    s.screenMatchMode = c.mode;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor({1600, 600}, 326), c.want, 1e-5f)
        << static_cast<int>(c.mode) << " at " << c.match;
  }
  s.uiScaleMode = ScaleMode::ConstantPixelSize;
  s.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1600, 600}, 326), 1.5f);
  s.uiScaleMode = ScaleMode::ConstantPhysicalSize;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1600, 600}, 144), 2.0f);  // points: 72 per inch
}

TEST_F(UiLayoutTest, CanvasCoversTheScreenAndFollowsItsSize) {
  Screen::setSize(1600, 600);
  RectTransform* c = RectTransform::Create("Canvas");
  auto* scaler = c->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  scaler->matchWidthOrHeight = 0.5f;
  auto* canvas = c->gameObject()->AddComponent<Canvas>();
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(c->rect().width, 1600 / std::sqrt(2.0f), 1e-2f);
  ExpectCorners(c, {{{0, 0}, {0, 600}, {1600, 600}, {1600, 0}}}, "screen");
  // A stretched child follows the screen at the next frame.
  RectTransform* full = RectTransform::Create("Full", c);
  full->setAnchorMin({0, 0});
  full->setAnchorMax({1, 1});
  full->setSizeDelta({0, 0});
  Screen::setSize(1334, 750);
  Step();
  ExpectCorners(full, {{{0, 0}, {0, 750}, {1334, 750}, {1334, 0}}}, "resized");
}

// The frame's canvas pass finds the layout up to date and changes nothing when nothing moved
// (it skips the walk of a tree in which nothing changed); each change after such a frame still
// reaches every rectangle below it by the next frame, including changes that go around the
// setters (data read into the fields, a copy made). The transform's own pose is read (not the
// rectangle API, which brings the layout up to date by itself).
TEST_F(UiLayoutTest, AFrameAfterAnUnchangedOneFollowsEachChange) {
  // hud (a plain transform at the origin) > canvas (an overlay, 800 x 600 at factor 1) > panel
  // (stretched, 50 units of margin) > strip (10 units along the panel's bottom) > badge (20 x 20
  // hanging from the strip's top-right corner, its pivot there).
  struct Tree {
    GameObject* hud;
    RectTransform *canvas, *panel, *strip, *badge;
    CanvasScaler* scaler;
    RectTransform* measured;  // the badge unless a case names another rectangle
  };
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    Vector2 badgePivot;  // world
    Vector2 badgeSize;   // canvas units
  };
  const Case cases[] = {
      {"nothing", [](Tree&) {}, {750, 60}, {20, 20}},
      {"panel size read from data",
       [](Tree& t) { ASSERT_TRUE(FromJsonString(R"({"size": [-200, -100]})", *t.panel)); },
       {700, 60}, {20, 20}},
      {"panel anchor read from data",
       [](Tree& t) { ASSERT_TRUE(FromJsonString(R"({"anchor_max": [0.5, 1]})", *t.panel)); },
       {350, 60}, {20, 20}},
      {"strip size read from data",
       [](Tree& t) { ASSERT_TRUE(FromJsonString(R"({"size": [0, 30]})", *t.strip)); },
       {750, 80}, {20, 20}},
      {"badge size read from data",
       [](Tree& t) { ASSERT_TRUE(FromJsonString(R"({"size": [40, 10]})", *t.badge)); },
       {750, 60}, {40, 10}},
      {"badge moved through its transform",
       [](Tree& t) {
         t.badge->setLocalPosition(t.badge->localPosition() + Vector3(-5, 0, 0));
         ASSERT_TRUE(FromJsonString(R"({"size": [0, 30]})", *t.strip));
       },
       {745, 80}, {20, 20}},
      {"screen size", [](Tree&) { Screen::setSize(1000, 600); }, {950, 60}, {20, 20}},
      {"scale factor", [](Tree& t) { t.scaler->scaleFactor = 2; }, {700, 120}, {20, 20}},
      {"hud moved", [](Tree& t) { t.hud->transform()->setPosition({10, 20, 0}); }, {750, 60},
       {20, 20}},
      {"strip moved to the canvas", [](Tree& t) { t.strip->SetParent(t.canvas, false); },
       {800, 10}, {20, 20}},
      // A copy made in the frame, and the panel resized by data over it.
      {"a copy of the badge under a panel resized from data",
       [](Tree& t) {
         t.measured = RectTransform::Cast(Instantiate(t.badge->gameObject(), t.strip)->transform());
         ASSERT_TRUE(FromJsonString(R"({"size": [-200, -100]})", *t.panel));
       },
       {700, 60}, {20, 20}},
  };
  for (const Case& c : cases) {
    Screen::setSize(800, 600);
    Tree t{};
    t.hud = GameObject::Create("hud");
    t.canvas = RectTransform::Create("canvas", t.hud->transform());
    t.scaler = t.canvas->gameObject()->AddComponent<CanvasScaler>();
    t.canvas->gameObject()->AddComponent<Canvas>();
    t.panel = Panel(t.canvas);
    t.strip = BottomStrip(t.panel);
    t.badge = RectTransform::Create("badge", t.strip);
    t.badge->setAnchorMin({1, 1});
    t.badge->setAnchorMax({1, 1});
    t.badge->setPivot({1, 1});
    t.badge->setSizeDelta({20, 20});
    t.measured = t.badge;
    Step();
    // A frame with nothing changed moves nothing.
    const Vector3 canvasAt = t.canvas->localPosition();
    for (RectTransform* rt : {t.canvas, t.panel, t.strip, t.badge}) rt->setHasChanged(false);
    Step();
    for (RectTransform* rt : {t.canvas, t.panel, t.strip, t.badge})
      EXPECT_FALSE(rt->hasChanged()) << c.what << ": " << rt->name() << " moved in an idle frame";
    EXPECT_EQ(t.canvas->localPosition(), canvasAt) << c.what;

    c.change(t);
    Step();
    const Vector3 at = t.measured->transform()->position();
    EXPECT_NEAR(at.x, c.badgePivot.x, kTol) << c.what;
    EXPECT_NEAR(at.y, c.badgePivot.y, kTol) << c.what;
    EXPECT_NEAR(t.measured->cachedRect().width, c.badgeSize.x, kTol) << c.what;
    EXPECT_NEAR(t.measured->cachedRect().height, c.badgeSize.y, kTol) << c.what;
    // The canvas keeps covering the screen, wherever its parent went.
    const Vector3 centre = t.canvas->transform()->position();
    EXPECT_NEAR(centre.x, Screen::width() / 2.0f, kTol) << c.what;
    EXPECT_NEAR(centre.y, Screen::height() / 2.0f, kTol) << c.what;
    DestroyImmediate(t.hud);
  }
}

TEST_F(UiLayoutTest, ParentResizeMovesStretchedChildrenAtOnce) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  RectTransform* child = BottomStrip(panel);
  panel->setSizeDelta({-300, -100});  // 500 units wide now
  EXPECT_NEAR(child->rect().width, 500, kTol);
  // The transform itself (not only the rectangle API) is up to date.
  EXPECT_NEAR(child->transform()->position().x, 300, kTol);
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  RectTransform* child = RectTransform::Create("Child", panel);
  child->setAnchorMin({0, 0});
  child->setAnchorMax({0, 0});
  child->setAnchoredPosition({10, 10});
  child->setLocalPosition(child->localPosition() + Vector3(5, -5, 0));
  EXPECT_NEAR(child->anchoredPosition().x, 15, kTol);
  EXPECT_NEAR(child->anchoredPosition().y, 5, kTol);
  child->setPosition(Vector3(800, 600, 0));  // world: the panel's centre
  EXPECT_NEAR(child->anchoredPosition().x, 350, kTol);
  EXPECT_NEAR(child->anchoredPosition().y, 250, kTol);
}

// A rectangle built under a hidden panel is laid out only when first shown or asked: a move made
// before then is a move like any other (it survives the layout, and the local position keeps
// reading what was set), and the layout fields stand when nothing moved it.
TEST_F(UiLayoutTest, AMoveBeforeTheFirstLayoutSurvivesIt) {
  // The panel: 400 x 200, centred on the canvas and hidden; the badge: 40 x 20, its pivot 30
  // right of and 20 above the panel's centre.
  const auto tmpl = Template::FromText("badge.tmpl.json", R"({"format": "template/1", "root":
      {"name": "Panel", "active": false,
       "rect": {"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pos": [0, 0],
                "size": [400, 200]},
       "children": [{"name": "Badge",
         "rect": {"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pos": [30, 20],
                  "size": [40, 20]}}]}})");
  struct Case {
    const char* what;
    // Acts on the hidden badge (or a copy of it, returned) before anything laid it out.
    std::function<RectTransform*(RectTransform* badge)> change;
    bool set;       // the change set the local position (x and y): it reads so before the layout
    Vector3 local;  // the badge's local position after the layout
    Vector2 anchored;
  };
  const Case cases[] = {
      {"not moved", [](RectTransform* b) { return b; }, false, {30, 20, 0}, {30, 20}},
      {"moved",
       [](RectTransform* b) {
         b->setLocalPosition({-100, 50, 0});
         return b;
       },
       true, {-100, 50, 0}, {-100, 50}},
      {"moved off its plane only", [](RectTransform* b) {
         b->setLocalPosition({0, 0, 5});
         return b;
       },
       false, {30, 20, 5}, {30, 20}},
      {"moved through its world position",
       [](RectTransform* b) {
         b->setPosition(b->parent()->position() + Vector3(10, -10, 0));
         return b;
       },
       true, {10, -10, 0}, {10, -10}},
      // A copy of the never-laid-out badge carries its record: moved, it keeps the move.
      {"a copy moved",
       [](RectTransform* b) {
         auto* copy = RectTransform::Cast(Instantiate(b->gameObject(), b->parent())->transform());
         copy->setLocalPosition({60, -40, 0});
         return copy;
       },
       true, {60, -40, 0}, {60, -40}},
      {"a copy not moved",
       [](RectTransform* b) {
         return RectTransform::Cast(Instantiate(b->gameObject(), b->parent())->transform());
       },
       false, {30, 20, 0}, {30, 20}},
      // Re-parented keeping a world pose no layout gave: laid out under the new parent.
      {"re-parented keeping its world pose",
       [](RectTransform* b) {
         RectTransform* other = RectTransform::Create("Other", b->parent());
         other->setAnchoredPosition({-150, 0});
         b->SetParent(other, true);
         return b;
       },
       false, {30, 20, 0}, {30, 20}},
  };
  Screen::setSize(800, 600);
  RectTransform* canvas = RectTransform::Create("Canvas");
  canvas->gameObject()->AddComponent<Canvas>();
  for (const Case& c : cases) {
    GameObject* panel = Instantiate(tmpl->root(), canvas);
    auto* badge = RectTransform::Cast(panel->transform()->Find("Badge"));
    ASSERT_NE(badge, nullptr);
    RectTransform* moved = c.change(badge);
    if (c.set) EXPECT_EQ(moved->localPosition(), c.local) << c.what << ", before the layout";
    panel->SetActive(true);
    Step();
    EXPECT_EQ(moved->localPosition(), c.local) << c.what << ", after the layout";
    EXPECT_EQ(moved->anchoredPosition(), c.anchored) << c.what;
    EXPECT_EQ(moved->rect().size(), Vector2(40, 20)) << c.what;
    // Later layouts keep it there.
    RectTransform::Cast(panel->transform())->setSizeDelta({500, 300});
    Step();
    EXPECT_EQ(moved->localPosition(), c.local) << c.what << ", after the panel's resizing";
    DestroyImmediate(panel);
  }
}

// Setting a layout field to the value it has is an edit like any other: a move of the transform
// made meanwhile is taken in first, and a parent resized by data is followed below it.
TEST_F(UiLayoutTest, SettingAFieldToItsOwnValueStillBringsTheLayoutUpToDate) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  RectTransform* child = BottomStrip(panel);
  child->setAnchoredPosition({10, 10});
  const Vector3 placed = child->localPosition();
  // Moved from outside, then given its old anchored position again: back where it was.
  child->setLocalPosition(placed + Vector3(5, -5, 0));
  child->setAnchoredPosition({10, 10});
  EXPECT_NEAR(child->localPosition().x, placed.x, kTol);
  EXPECT_NEAR(child->localPosition().y, placed.y, kTol);
  // The same size again, the panel now narrower through an edit of its own: the child follows.
  panel->setSizeDelta({-300, -100});
  child->setSizeDelta({0, 10});
  EXPECT_NEAR(child->cachedRect().width, 500, kTol);
  // The same values again on the panel change nothing below it.
  const Vector3 before = child->transform()->position();
  panel->setAnchorMin({0, 0});
  panel->setAnchorMax({1, 1});
  panel->setPivot(panel->pivot());
  panel->setSizeDelta({-300, -100});
  EXPECT_EQ(child->transform()->position(), before);
  EXPECT_NEAR(child->rect().width, 500, kTol);
}

TEST_F(UiLayoutTest, ReparentingKeepsWorldPoseOrLayoutAsAsked) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  RectTransform* a = RectTransform::Create("A", panel);
  a->setAnchoredPosition({20, 30});
  const Vector3 world = a->position();
  a->SetParent(canvas, true);
  EXPECT_NEAR(a->position().x, world.x, kTol);
  EXPECT_NEAR(a->anchoredPosition().x, 20, kTol);  // both centred: the same offset
  a->SetParent(panel, false);
  a->setAnchorMin({0, 0});
  a->setAnchorMax({0, 0});
  RectTransform* b = RectTransform::Create("B", canvas);
  b->setAnchorMin({0, 0});
  b->setAnchorMax({0, 0});
  b->setAnchoredPosition({5, 5});
  b->SetParent(panel, false);  // the layout stays: 5 units from the panel's corner
  EXPECT_NEAR(b->anchoredPosition().x, 5, kTol);
  EXPECT_NEAR(b->position().x, 100 + 10, kTol);
}

TEST_F(UiLayoutTest, OffsetsAndEdgeInsets) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* panel = Panel(canvas);
  RectTransform* r = RectTransform::Create("R", panel);
  r->setAnchorMin({0, 0});
  r->setAnchorMax({1, 1});
  r->setOffsetMin({10, 20});
  r->setOffsetMax({-30, -40});
  EXPECT_NEAR(r->rect().width, 700 - 40, kTol);
  EXPECT_NEAR(r->rect().height, 500 - 60, kTol);
  EXPECT_NEAR(r->offsetMin().x, 10, kTol);
  EXPECT_NEAR(r->offsetMax().y, -40, kTol);
  r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 60);
  EXPECT_NEAR(r->worldCorners()[2].x, 1500 - 30, kTol);
  EXPECT_NEAR(r->rect().width, 60, kTol);
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
  EXPECT_NEAR(r->rect().height, 100, kTol);
}

TEST_F(UiLayoutTest, ImageNativeSizeAndPreservedAspect) {
  RectTransform* canvas = ScaledCanvas();
  RectTransform* r = RectTransform::Create("Icon", canvas);
  auto* img = r->gameObject()->AddComponent<Image>();
  auto tex = std::make_shared<Texture2D>(256, 128);
  img->setSprite(Sprite::Create(tex, Rect(0, 0, 200, 100), {0.5f, 0.5f}, 100));
  r->setAnchorMax({0.9f, 0.9f});
  img->SetNativeSize();
  EXPECT_EQ(r->anchorMax(), r->anchorMin());
  EXPECT_NEAR(r->rect().width, 200, kTol);
  EXPECT_NEAR(r->rect().height, 100, kTol);
  // A square box draws the 2:1 sprite across its width, centred.
  r->setSizeDelta({100, 100});
  img->preserveAspect = true;
  const Rect d = img->GetDrawingRect();
  EXPECT_NEAR(d.width, 100, kTol);
  EXPECT_NEAR(d.height, 50, kTol);
  EXPECT_NEAR(d.y, -25, kTol);
  img->setFillAmount(1.5f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(UiLayoutTest, LayoutGroupsLineUpTheActiveChildrenWithPaddingAndSpacing) {
  struct Case {
    const char* name;
    bool vertical;
    std::vector<Vector2> at;  // anchored positions of the active children, in order
  };
  const Case cases[] = {{"column", true, {{5, -4}, {5, -44}}},
                        {"row", false, {{10, -3}, {130, -3}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* parent = RectTransform::Create("List");
    parent->setSizeDelta({400, 300});
    HorizontalOrVerticalLayoutGroup* group =
        c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                         parent->gameObject()->AddComponent<VerticalLayoutGroup>())
                   : parent->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->paddingLeft = 10;
    group->paddingTop = 4;
    group->paddingBottom = -2;
    std::vector<RectTransform*> children;
    for (int i = 0; i < 3; ++i) {
      RectTransform* child = RectTransform::Create("Item" + std::to_string(i), parent);
      child->setSizeDelta({110, 30});
      children.push_back(child);
    }
    children[1]->gameObject()->SetActive(false);  // takes no place
    Step(2);                                      // started, then laid out
    const Vector2 edge = c.vertical ? Vector2(0.5f, 1) : Vector2(0, 0.5f);
    EXPECT_EQ(children[0]->anchorMin(), edge);
    EXPECT_EQ(children[0]->pivot(), edge);
    EXPECT_EQ(children[0]->anchoredPosition(), c.at[0]);
    EXPECT_EQ(children[2]->anchoredPosition(), c.at[1]);
    // A child shown again takes its place at the next layout.
    children[1]->gameObject()->SetActive(true);
    group->SetLayoutNow();
    EXPECT_EQ(children[1]->anchoredPosition(), c.at[1]);
    EXPECT_NE(children[2]->anchoredPosition(), c.at[1]);
    DestroyImmediate(parent->gameObject());
  }
}

}  // namespace
}  // namespace engine
