// UI pointer events: what a pointer hits (sibling and sort order, canvas groups, masks), how
// events bubble, click and drag sequences, and the input the engine feeds each frame; move
// events from the navigation keys to the selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_boxes.h"

namespace engine {
namespace {

using coverline::testing::UiBox;

// Shared by the probes and the button listeners, which hold no pointer to the fixture. Entries
// stay in firing order until Take empties the list, so a leftover from one step would show up in
// the next comparison.
std::vector<std::string> g_events;

// Records every pointer event as "<object>.<Event>" and sums drag deltas.
class UiProbe : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler {
 public:
  // Take does not clear this sum, so a test that drags twice with one probe has to reset it
  // between the drags.
  Vector2 dragSum{};
  // Holds the count of the latest click only, because the logged "Click" entry does not say
  // whether it was a first or a second click.
  int lastClickCount = 0;
  void OnPointerDown(PointerEventData&) override { Log("Down"); }
  void OnPointerUp(PointerEventData&) override { Log("Up"); }
  void OnPointerClick(PointerEventData& e) override {
    lastClickCount = e.clickCount;
    Log("Click");
  }
  void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
  void OnDrag(PointerEventData& e) override {
    dragSum += e.delta;
    Log("Drag");
  }
  void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }
  void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
  void OnPointerExit(PointerEventData&) override { Log("Exit"); }

 private:
  // Entries are told apart by object name alone, so probes in one test need distinct names.
  void Log(const char* what) { g_events.push_back(gameObject()->name() + "." + what); }
};
ENGINE_TYPE_PLAIN(UiProbe);

// Only drags (a scroll area, say).
class UiDragOnly : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Vector2 dragSum{};
  void OnBeginDrag(PointerEventData&) override { g_events.push_back(gameObject()->name() + ".BeginDrag"); }
  // The steps are summed but not logged, so a drag leaves just a BeginDrag and an EndDrag in the
  // list however many steps it takes.
  void OnDrag(PointerEventData& e) override { dragSum += e.delta; }
  void OnEndDrag(PointerEventData&) override { g_events.push_back(gameObject()->name() + ".EndDrag"); }
};
ENGINE_TYPE_PLAIN(UiDragOnly);

// Records every move as "<object>.<Direction>".
class UiMoveProbe : public Behaviour, public IMoveHandler {
 public:
  void OnMove(AxisEventData& e) override {
    // Indexed by the numeric value of moveDir, so the order here must match the enum's, and a
    // direction added to the enum needs an entry here too.
    static constexpr const char* kNames[] = {"Left", "Up", "Right", "Down", "None"};
    g_events.push_back(gameObject()->name() + "." + kNames[static_cast<int>(e.moveDir)]);
  }
};
ENGINE_TYPE_PLAIN(UiMoveProbe);

using Events = std::vector<std::string>;

// SetUp gives each test an empty event list and one canvas of order 0. Tests that call
// Runtime::Reset for each table row must clear the list and build their canvases again themselves,
// as SetUp runs once per test and not once per row.
class UiEventsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
    canvas_ = MakeCanvas("Canvas", 0);
  }
  // The canvas is made without a parent, so each call adds another root canvas, which competes
  // with the others by its sorting order.
  static RectTransform* MakeCanvas(const std::string& name, int order) {
    RectTransform* rt = RectTransform::Create(name);
    rt->gameObject()->AddComponent<Canvas>()->sortingOrder = order;
    return rt;
  }
  // A box with an image and a button that logs "<name>" when clicked.
  static Button* ButtonBox(const std::string& name, Transform* parent, Rect r) {
    RectTransform* rt = UiBox(name, parent, r);
    // The image is what a pointer can hit: with its raycastTarget off, a click passes to whatever
    // lies below the button.
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    // The name is captured by copy because the listener runs long after the parameter has gone.
    // Only the click is logged, so a press that ends without one leaves no entry.
    b->onClick.AddListener([name] { g_events.push_back(name); });
    return b;
  }
  // Copies the list before emptying it, so each expectation covers just what happened since the
  // previous call.
  static Events Take() {
    Events out = g_events;
    g_events.clear();
    return out;
  }
  RectTransform* canvas_ = nullptr;
};

// Each row starts from the same scene and changes one thing. Below spans 100 to 300 on both axes
// and Top spans 150 to 350, so the click at (200, 200) lies inside both, and the winner shows
// whether Top was hit, let the click through or swallowed it.
TEST_F(UiEventsTest, HitTableDecidesWhichElementTakesTheClick) {
  struct Case {
    const char* label;
    std::function<void(UiEventsTest&, GameObject* layer, Button* top)> arrange;
    const char* winner;  // "" when nothing fires
  };
  const Case cases[] = {
      {"a later sibling lies on top", [](auto&, auto*, auto*) {}, "Top"},
      {"a top that is not a raycast target lets it through",
       [](auto&, auto*, Button* top) { top->GetComponent<Image>()->raycastTarget = false; }, "Below"},
      {"an inactive top lets it through",
       [](auto&, auto*, Button* top) { top->gameObject()->SetActive(false); }, "Below"},
      {"a transparent group that does not block lets it through",
       [](auto&, GameObject* layer, auto*) {
         // Alpha alone does not open the way: the next row keeps alpha at 0 but leaves
         // blocksRaycasts at its default, and there Top still takes the click.
         auto* g = layer->AddComponent<CanvasGroup>();
         g->alpha = 0;
         g->blocksRaycasts = false;
       },
       "Below"},
      {"a transparent group that blocks still takes it",
       [](auto&, GameObject* layer, auto*) { layer->AddComponent<CanvasGroup>()->alpha = 0; }, "Top"},
      {"a non-interactable group that blocks fires nothing",
       [](auto&, GameObject* layer, auto*) { layer->AddComponent<CanvasGroup>()->interactable = false; },
       ""},
      {"a non-interactable group that does not block lets it through",
       [](auto&, GameObject* layer, auto*) {
         // Both flags are needed for the click to reach Below. With interactable alone switched
         // off, as in the row before, Top's layer still stops the pointer and nothing fires.
         auto* g = layer->AddComponent<CanvasGroup>();
         g->interactable = false;
         g->blocksRaycasts = false;
       },
       "Below"},
      {"a group ignoring its parents blocks again",
       [](auto&, GameObject* layer, Button* top) {
         // The layer's group would let clicks through everything under it. The second group, on
         // Top itself, breaks that inheritance, so its own default of blocking applies.
         layer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         top->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       "Top"},
      {"a non-interactable button swallows the click",
       [](auto&, auto*, Button* top) { top->interactable = false; }, ""},
      {"a mask clips what lies outside it",
       [](auto&, GameObject* layer, auto*) {
         // The layer shrinks from the whole canvas to 180 by 180, so the click at 200 falls
         // outside the mask although it is still inside Top's own rectangle. The mask therefore
         // limits hits as well as drawing.
         auto* rt = static_cast<RectTransform*>(layer->transform());
         rt->setAnchorMax({0, 0});
         rt->setSizeDelta({180, 180});
         layer->AddComponent<RectMask2D>();
       },
       "Below"},
      {"a canvas sorted higher wins over a later sibling",
       [](UiEventsTest&, auto*, auto*) {
         // Other spans 190 to 240, so it also contains the click. It competes through its canvas,
         // whose order 1 beats the 0 of the canvas that holds Top.
         RectTransform* c = MakeCanvas("High", 1);
         ButtonBox("Other", c, {190, 190, 50, 50});
       },
       "Other"},
      {"a canvas sorted lower loses even when enabled later",
       [](UiEventsTest&, auto*, auto*) {
         // This canvas is enabled after the main one, which would win a tie, but its order of -1
         // is compared first.
         RectTransform* c = MakeCanvas("Low", -1);
         ButtonBox("Other", c, {190, 190, 50, 50});
       },
       "Top"},
  };
  for (const Case& c : cases) {
    Runtime::Reset();  // a fresh engine per case
    g_events.clear();
    canvas_ = MakeCanvas("Canvas", 0);
    ButtonBox("Below", canvas_, {100, 100, 200, 200});
    // Stretched over the whole canvas with no margin, the layer leaves Top's coordinates equal to
    // canvas coordinates, while giving the rows a parent on which to put groups and masks.
    RectTransform* layer = UiBox("Layer", canvas_, {0, 0, 0, 0});
    layer->setAnchorMax({1, 1});
    layer->setSizeDelta({0, 0});
    Button* top = ButtonBox("Top", layer, {150, 150, 200, 200});
    // Runs once the scene is complete and before the click, so a row can alter the layer and Top
    // or add a rival canvas.
    c.arrange(*this, layer->gameObject(), top);
    EventSystem::ClickAt({200, 200});
    const Events got = Take();
    if (*c.winner)
      EXPECT_EQ(got, Events{c.winner}) << c.label;
    else
      EXPECT_TRUE(got.empty()) << c.label << ": " << (got.empty() ? "" : got.front());
    // Where the winner is empty, this tells a swallowed click from one that missed: the pointer
    // must still be over the UI. Rows won by Below are exempt from the check.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(-1) || std::string(c.winner) == "Below") << c.label;
  }
}

TEST_F(UiEventsTest, RootCanvasesTakeThePointerInTheirDrawingOrder) {
  // Each canvas holds one button covering the whole screen; the click at the centre goes to the
  // canvas drawn last.
  struct Layer {
    const char* name;
    RenderMode mode;
    int camera;  // index into the case's camera depths, -1 for none
    int order;
  };
  struct Case {
    const char* label;
    std::vector<float> cameraDepths;
    std::vector<Layer> layers;  // made (and listed) in this order
    const char* winner;
  };
  const RenderMode overlay = RenderMode::ScreenSpaceOverlay, onCamera = RenderMode::ScreenSpaceCamera;
  // The rows fix the order of comparison: overlays over camera canvases, then the camera's depth,
  // then the sorting order, then the place in the list. For example, Late has order -3 on a camera
  // of depth 2 and beats Early, with order 7 on a camera of depth 1.
  const Case cases[] = {
      {"an overlay lies over a camera canvas sorted higher", {0},
       {{"Overlay", overlay, -1, -5}, {"OnCamera", onCamera, 0, 9}}, "Overlay"},
      {"an overlay made after a camera canvas still wins", {0},
       {{"OnCamera", onCamera, 0, 9}, {"Overlay", overlay, -1, -5}}, "Overlay"},
      {"the camera drawn later wins whatever the sorting", {2, 1},
       {{"Late", onCamera, 0, -3}, {"Early", onCamera, 1, 7}}, "Late"},
      {"on one camera the higher sorting order wins", {0},
       {{"High", onCamera, 0, 4}, {"Low", onCamera, 0, 1}}, "High"},
      {"among equals the canvas listed later wins", {0},
       {{"First", overlay, -1, 2}, {"Second", overlay, -1, 2}, {"Third", overlay, -1, 2}},
       "Third"},
      {"a higher sorting order beats a later listing", {},
       {{"Up", overlay, -1, 3}, {"Down", overlay, -1, 0}, {"Down2", overlay, -1, 0}}, "Up"},
  };
  for (const Case& c : cases) {
    Runtime::Reset();
    g_events.clear();
    std::vector<Camera*> cams;
    for (float depth : c.cameraDepths) {
      Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
      cam->depth = depth;
      cams.push_back(cam);
    }
    for (const Layer& l : c.layers) {
      RectTransform* rt = MakeCanvas(std::string(l.name) + "Canvas", l.order);
      auto* cv = rt->gameObject()->GetComponent<Canvas>();
      cv->renderMode = l.mode;
      // An index of -1 must not reach the cast, where it would become a huge position in the
      // vector.
      if (l.camera >= 0) cv->worldCamera = cams[static_cast<size_t>(l.camera)];
      // Places the canvas from the mode and camera just set, without waiting for a frame, so both
      // must be assigned before this call.
      cv->UpdateCanvas();
      auto* box = static_cast<RectTransform*>(ButtonBox(l.name, rt, {0, 0, 0, 0})->transform());
      box->setAnchorMax({1, 1});
      box->setSizeDelta({0, 0});
    }
    EventSystem::ClickAt({667, 375});
    EXPECT_EQ(Take(), Events{c.winner}) << c.label;
  }
}

TEST_F(UiEventsTest, SiblingsSharingAnEdgeSplitItExactly) {
  // A width of 100.1 / 3 has no exact float value, so the shared edge near 133.37 is exposed to
  // rounding. A gap or an overlap between the two boxes would show there.
  ButtonBox("Left", canvas_, {100, 100, 100.1f / 3.0f, 50});
  RectTransform* right = UiBox("Right", canvas_, {0, 0, 0, 0});
  right->setAnchoredPosition({100 + 100.1f / 3.0f, 100});
  right->setSizeDelta({50, 50});
  right->gameObject()->AddComponent<Image>();
  // Read back from the laid-out box instead of being computed again, so the test point is the very
  // float at which Right begins.
  const float edge = right->worldCorners()[0].x;
  // On the edge exactly one of them is hit: the one whose lower edge it is.
  EXPECT_EQ(EventSystem::Raycast({edge, 120}).gameObject->name(), "Right");
  // Raycast reports just the top hit and would hide a second one, so the full list is counted as
  // well.
  EXPECT_EQ(EventSystem::RaycastAll({edge, 120}).size(), 1u);
  EXPECT_EQ(EventSystem::Raycast({edge - 1e-3f, 120}).gameObject->name(), "Left");
}

TEST_F(UiEventsTest, RaycastAllListsHitsTopFirst) {
  // The point (60, 60) lies in all three boxes: A spans 0 to 300, B 10 to 110 and C 50 to 150. C
  // is a later sibling of A, so it comes before A and also before A's child B.
  RectTransform* a = UiBox("A", canvas_, {0, 0, 300, 300});
  a->gameObject()->AddComponent<Image>();
  RectTransform* b = UiBox("B", a, {10, 10, 100, 100});  // a child draws over its parent
  b->gameObject()->AddComponent<Image>();
  RectTransform* c = UiBox("C", canvas_, {50, 50, 100, 100});
  c->gameObject()->AddComponent<Image>();
  std::vector<std::string> names;
  for (const RaycastResult& r : EventSystem::RaycastAll({60, 60})) names.push_back(r.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
  // No box reaches (900, 700), and the bare canvas does not count as a hit.
  EXPECT_FALSE(EventSystem::Raycast({900, 700}).isValid());
}

TEST_F(UiEventsTest, EventsBubbleToTheFirstHandler) {
  Button* play = ButtonBox("Play", canvas_, {100, 100, 200, 80});
  RectTransform* label = UiBox("Label", play->transform(), {0, 0, 200, 80});
  label->gameObject()->AddComponent<Text>()->text = "<b>Play</b>";
  // This probe could handle down, up and click too, so their absence from the list shows that the
  // events stopped at the button. Enter is different: it also reaches the ancestors of what was
  // hit.
  play->transform()->parent()->gameObject()->AddComponent<UiProbe>();  // the canvas
  EventSystem::ClickAt({150, 120});
  // The button took down, up and click; the canvas above it saw only the enter.
  EXPECT_EQ(Take(), (Events{"Canvas.Enter", "Play"}));
  EXPECT_EQ(label->gameObject()->GetComponent<Text>()->text, "<b>Play</b>");
}

TEST_F(UiEventsTest, ClickAndDragSequences) {
  RectTransform* r = UiBox("P", canvas_, {100, 100, 200, 200});
  r->gameObject()->AddComponent<Image>();
  auto* probe = r->gameObject()->AddComponent<UiProbe>();
  EventSystem::ClickAt({150, 150});
  EXPECT_EQ(Take(), (Events{"P.Enter", "P.Down", "P.Up", "P.Click"}));
  // These events are not taken here, so they head the list taken after the drag. There is no
  // second Enter because the pointer never left P, which is why that list starts with P.Down.
  EventSystem::ClickAt({150, 150});
  EXPECT_EQ(probe->lastClickCount, 2);

  // Beyond the threshold: the drag's deltas add up to the whole motion.
  EXPECT_TRUE(EventSystem::Drag(Vector2(120, 120), Vector2(90, -12), 6));
  Events got = Take();
  EXPECT_EQ(got.front(), "P.Down");
  EXPECT_EQ(std::count(got.begin(), got.end(), "P.BeginDrag"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "P.EndDrag"), 1);
  // The full 90 and -12 must arrive, so the motion spent in crossing the threshold is not lost
  // from the deltas.
  EXPECT_NEAR(probe->dragSum.x, 90, 1e-3f);
  EXPECT_NEAR(probe->dragSum.y, -12, 1e-3f);

  // Within the threshold it stays a click.
  probe->dragSum = {};
  // A motion of (4, 3) is 5 pixels long, which is still short of a drag, so the release counts as
  // a click.
  EXPECT_FALSE(EventSystem::Drag(Vector2(120, 120), Vector2(4, 3), 3));
  got = Take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "P.BeginDrag"), 0);
  EXPECT_EQ(got.back(), "P.Click");
}

TEST_F(UiEventsTest, DraggingAwayFromAButtonCancelsItsClick) {
  RectTransform* area = UiBox("Area", canvas_, {0, 0, 600, 400});
  area->gameObject()->AddComponent<Image>();
  auto* drag = area->gameObject()->AddComponent<UiDragOnly>();
  ButtonBox("Item", area, {100, 100, 100, 50});
  // The press lands on Item, which has no drag handler, so the drag goes to its parent Area. The
  // pointer ends at (150, 200), above Item's top edge at 150, and Item logs no click.
  EXPECT_TRUE(EventSystem::Drag(Vector2(150, 120), Vector2(0, 80), 4));
  EXPECT_EQ(Take(), (Events{"Area.BeginDrag", "Area.EndDrag"}));
  EXPECT_NEAR(drag->dragSum.y, 80, 1e-3f);
  // The cancellation concerns that one press only: a plain click on the same spot works again.
  EXPECT_TRUE(EventSystem::ClickAt({150, 120}));
  EXPECT_EQ(Take(), Events{"Item"});
}

TEST_F(UiEventsTest, EnterAndExitFollowTheHoveringMouse) {
  RectTransform* a = UiBox("A", canvas_, {0, 0, 100, 100});
  a->gameObject()->AddComponent<Image>();
  a->gameObject()->AddComponent<UiProbe>();
  RectTransform* b = UiBox("B", canvas_, {200, 0, 100, 100});
  b->gameObject()->AddComponent<Image>();
  b->gameObject()->AddComponent<UiProbe>();
  // On the canvas this box spans 210 to 230 across and 10 to 30 up, so the move to (215, 15)
  // enters it while still inside B.
  RectTransform* inner = UiBox("Inner", b, {10, 10, 20, 20});
  inner->gameObject()->AddComponent<Image>();
  inner->gameObject()->AddComponent<UiProbe>();
  EventSystem::PointerMove(-1, {50, 50});
  EventSystem::PointerMove(-1, {250, 50});
  EventSystem::PointerMove(-1, {215, 15});  // into B's child: B is not left
  EventSystem::PointerMove(-1, {700, 500});
  // On the way out the child is left before its parent, so Inner.Exit comes ahead of B.Exit.
  EXPECT_EQ(Take(), (Events{"A.Enter", "A.Exit", "B.Enter", "Inner.Enter", "Inner.Exit", "B.Exit"}));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(-1));
}

TEST_F(UiEventsTest, TouchesAndTheMouseDriveItEachFrame) {
  ButtonBox("Ok", canvas_, {100, 100, 200, 100});
  TouchBegin(0, 150, 150);
  Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
  // The finger slides 10 pixels but stays on the button, so lifting it still gives one click.
  TouchMove(0, 160, 150);
  Step();
  TouchEnd(0);
  Step();
  EXPECT_EQ(Take(), Events{"Ok"});
  Step();
  EXPECT_EQ(EventSystem::pointer(0), nullptr);  // a lifted finger is gone

  TouchBegin(1, 700, 600);  // on no UI
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
  TouchEnd(1);
  Step(2);

  // The mouse is injected on its own below, so touches are kept from driving it.
  Input::setSimulateMouseWithTouches(false);
  // The position is set before the button goes down and in the same frame, so the press lands on
  // Ok and not where the mouse was before.
  Input::InjectMousePosition({120, 110});
  Input::InjectMouseButton(0, true);
  Step();
  Input::InjectMouseButton(0, false);
  Step();
  EXPECT_EQ(Take(), Events{"Ok"});
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(UiEventsTest, TheNavigationKeysSendMovesToTheSelection) {
  // A plain object with no rectangle or canvas is enough, since moves go to the selection and not
  // to whatever lies under a pointer.
  GameObject* list = GameObject::Create("List");
  list->AddComponent<UiMoveProbe>();
  struct Case {
    std::vector<KeyCode> keys;
    Events moves;
  };
  const std::vector<Case> cases = {
      {{KeyCode::RightArrow}, {"List.Right"}},
      {{KeyCode::D}, {"List.Right"}},
      {{KeyCode::LeftArrow}, {"List.Left"}},
      {{KeyCode::A}, {"List.Left"}},
      {{KeyCode::UpArrow}, {"List.Up"}},
      {{KeyCode::W}, {"List.Up"}},
      {{KeyCode::DownArrow}, {"List.Down"}},
      {{KeyCode::S}, {"List.Down"}},
      {{KeyCode::LeftArrow, KeyCode::RightArrow}, {}},         // opposite keys cancel out
      {{KeyCode::RightArrow, KeyCode::UpArrow}, {"List.Up"}},  // a diagonal counts as vertical
  };
  EventSystem::SetSelectedGameObject(list);
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) PressKey(k);
    // All of a row's keys go down before one frame, so a pair is read as a single direction. The
    // frame after their release returns the input to rest, so the next row's press counts as new
    // and not as a held repeat.
    Step();
    for (KeyCode k : c.keys) ReleaseKey(k);
    Step();
    EXPECT_EQ(Take(), c.moves) << static_cast<int>(c.keys.front());
  }

  // Held, a direction repeats after half a second, then ten times a second.
  PressKey(KeyCode::RightArrow);
  Step();
  EXPECT_EQ(Take().size(), 1u);
  // Only 0.45 seconds are held here, just short of the first repeat. The next 0.1 passes the
  // half-second mark, but not the following repeat a tenth of a second later.
  RunFor(0.45);
  EXPECT_TRUE(Take().empty());
  RunFor(0.1);
  EXPECT_EQ(Take(), Events{"List.Right"});
  RunFor(0.5);
  const size_t repeats = Take().size();
  // Repeats fall due at about 0.6, 0.7, 0.8, 0.9 and 1.0 seconds, and this run ends near 1.05. The
  // lower bound leaves room for one slipping by a frame.
  EXPECT_GE(repeats, 4u);
  EXPECT_LE(repeats, 5u);
  // Turning moves at once.
  PressKey(KeyCode::DownArrow);
  ReleaseKey(KeyCode::RightArrow);
  Step();
  EXPECT_EQ(Take(), Events{"List.Down"});
  ReleaseKey(KeyCode::DownArrow);
  Step();

  // Only the selection itself hears it: not its parent, nothing without a selection, nothing
  // within the dead zone.
  GameObject* item = GameObject::Create("Item");
  item->transform()->SetParent(list->transform());
  EventSystem::SetSelectedGameObject(item);
  // Item has no move handler and its parent List has one, yet the result is false: moves do not
  // climb the hierarchy as clicks do.
  EXPECT_FALSE(EventSystem::Move({1, 0}));
  EventSystem::SetSelectedGameObject(nullptr);
  EXPECT_FALSE(EventSystem::Move({0, -1}));
  EventSystem::SetSelectedGameObject(list);
  EXPECT_FALSE(EventSystem::Move({0.5f, -0.5f}));
  // This one is strong enough to count, and the larger part decides: 0.7 to the left against 0.65
  // up gives Left.
  EXPECT_TRUE(EventSystem::Move({-0.7f, 0.65f}));
  list->GetComponent<UiMoveProbe>()->setEnabled(false);
  EXPECT_FALSE(EventSystem::Move({1, 0}));
  // Only one of the direct moves was accepted, so one entry must remain. Releasing the last key
  // added none either.
  EXPECT_EQ(Take(), Events{"List.Left"});
}

TEST_F(UiEventsTest, ClickByPathReportsCoveredAndMissingObjects) {
  ButtonBox("Below", canvas_, {100, 100, 200, 200});
  ButtonBox("Top", canvas_, {150, 150, 200, 200});
  EXPECT_TRUE(EventSystem::Click("Canvas/Top"));
  EXPECT_EQ(Take(), Events{"Top"});
  // Below's centre lies under Top: the press goes to Top, as a finger's would.
  EXPECT_FALSE(EventSystem::Click("Canvas/Below"));
  EXPECT_EQ(Take(), Events{"Top"});
  EXPECT_TRUE(LogContains("'Canvas/Below' is covered by 'Canvas/Top'"));
  EXPECT_FALSE(EventSystem::Click("Canvas/Nowhere"));
  EXPECT_TRUE(LogContains("no active object 'Canvas/Nowhere'"));
  EXPECT_TRUE(EventSystem::Drag("Canvas/Top", Vector2(30, 0), 3) == false);  // buttons do not drag
}

TEST_F(UiEventsTest, CameraAndWorldCanvasesAndCollidersBehindTheUi) {
  // A camera at the origin looking along +Z, 60 degrees of vertical view, on a 1334 x 750 screen.
  Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  const Vector2 centre(667, 375);

  RectTransform* camCanvas = RectTransform::Create("CamCanvas");
  auto* cc = camCanvas->gameObject()->AddComponent<Canvas>();
  cc->renderMode = RenderMode::ScreenSpaceCamera;
  cc->worldCamera = cam;
  cc->planeDistance = 10;
  cc->UpdateCanvas();
  // The canvas stands 10 ahead and fills the view: 2 * 10 * tan(30 degrees) high.
  const auto corners = camCanvas->worldCorners();
  // Corner 1 is a top one, so its height above the camera's axis is half the canvas's height,
  // about 5.77.
  EXPECT_NEAR(corners[1].y, 10 * std::tan(30 * Mathf::Deg2Rad), 1e-3f);
  EXPECT_NEAR(corners[1].z, 10, 1e-3f);
  Button* mid = ButtonBox("Mid", camCanvas, {0, 0, 200, 100});
  auto* midRect = static_cast<RectTransform*>(mid->transform());
  // With anchors and pivot all at the middle and no offset, the button's centre falls on the
  // canvas's centre, and so on the screen's.
  midRect->setAnchorMin({0.5f, 0.5f});
  midRect->setAnchorMax({0.5f, 0.5f});
  midRect->setPivot({0.5f, 0.5f});
  midRect->setAnchoredPosition({0, 0});
  EXPECT_TRUE(EventSystem::ClickAt(centre));
  EXPECT_TRUE(EventSystem::Click("CamCanvas/Mid"));
  EXPECT_EQ(Take(), (Events{"Mid", "Mid"}));
  // The button is 200 wide, so it ends 100 from the centre and a click 150 away misses it.
  EXPECT_FALSE(EventSystem::ClickAt({667 + 150, 375}));  // beside the button

  // A world canvas of 4 x 2 units, 8 ahead and 3 to the right, reached through the main camera.
  camCanvas->gameObject()->SetActive(false);
  RectTransform* world = RectTransform::Create("Sign");
  auto* wc = world->gameObject()->AddComponent<Canvas>();
  wc->renderMode = RenderMode::WorldSpace;
  // Scaled by 0.01, the 400 by 200 rectangle becomes 4 by 2 units in the world.
  world->setSizeDelta({400, 200});
  world->setLocalScale({0.01f, 0.01f, 0.01f});
  world->setPosition({3, 0, 8});
  Button* board = ButtonBox("Board", world, {0, 0, 0, 0});
  auto* boardRect = static_cast<RectTransform*>(board->transform());
  boardRect->setAnchorMax({1, 1});
  boardRect->setSizeDelta({0, 0});
  // The pixel is found by projecting a world point on the sign, half a unit right of and above its
  // position, so it follows the camera's view.
  const Vector2 onBoard(cam->WorldToScreenPoint({3.5f, 0.5f, 8}));
  EXPECT_TRUE(EventSystem::ClickAt(onBoard));
  EXPECT_TRUE(EventSystem::Click("Sign/Board"));
  EXPECT_EQ(Take(), (Events{"Board", "Board"}));
  EXPECT_FALSE(EventSystem::ClickAt(centre));  // the sign is off to the right

  // No UI at the centre: the collider ahead takes the pointer, which is not over the UI.
  GameObject* crate = GameObject::Create("Crate");
  // On the camera's axis but 20 ahead, so it is behind the camera canvas, which stands at 10 when
  // switched back on.
  crate->transform()->setPosition({0, 0, 20});
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<UiProbe>();
  EventSystem::ClickAt(centre);
  EXPECT_EQ(Take(), (Events{"Crate.Enter", "Crate.Down", "Crate.Up", "Crate.Click"}));
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  // The UI in front wins again once it is back.
  camCanvas->gameObject()->SetActive(true);
  EventSystem::ClickAt(centre);
  // The hover moves before the press: the crate gets its Exit first, then Mid its click. The crate
  // logs no Down, so the collider behind the UI is not pressed as well.
  EXPECT_EQ(Take(), (Events{"Crate.Exit", "Mid"}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

}  // namespace
}  // namespace engine
