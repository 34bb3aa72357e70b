// UI widgets driven by pointers and keys: scroll views, sliders, toggle groups, input fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_boxes.h"

namespace engine {
namespace {

using coverline::testing::UiBox;

// Builds small widget trees under one canvas, sends them pointer and key events through
// EventSystem and TapKey, and checks both the widget's value and the rectangles or graphics it
// moves. The fixtures add their widget on top of the shared canvas and record each change
// notification in a vector, so tests can also check how often listeners ran. Positions given to
// EventSystem are screen pixels, while anchored positions are canvas units; the two differ only in
// the scroll view tests, whose canvas is scaled by 2. Some effects are checked only after a Step,
// which lets the frame's updates run.
constexpr float kTol = 1e-3f;

class UiWidgetsTest : public coverline::testing::EngineTest {
 protected:
  // The base fixture must be set up first, since the canvas objects are created in the engine
  // state it prepares.
  void SetUp() override {
    EngineTest::SetUp();
    canvas_ = RectTransform::Create("Canvas");
    canvasComp_ = canvas_->gameObject()->AddComponent<Canvas>();
  }
  // Makes a child that fills its parent: the anchors sit on the parent's opposite corners and a
  // zero size delta adds nothing to the span between them.
  static RectTransform* Stretch(const std::string& name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    return rt;
  }
  RectTransform* canvas_ = nullptr;
  Canvas* canvasComp_ = nullptr;
};

// A horizontal scroll view under a canvas scaled by 2: a 200 x 100 viewport (screen pixels
// (100, 100) to (500, 300)) over 600 units of content.
class ScrollViewTest : public UiWidgetsTest {
 protected:
  void SetUp() override {
    UiWidgetsTest::SetUp();
    canvasComp_->setScaleFactor(2);
    canvasComp_->UpdateCanvas();
    RectTransform* view = UiBox("Scroll", canvas_, {50, 50, 200, 100});
    view->gameObject()->AddComponent<Image>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* viewport = Stretch("Viewport", view);
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<Mask>();
    content = RectTransform::Create("Content", viewport);
    // Both x anchors and the pivot are on the left edge, so sizeDelta.x is the content's width and
    // anchoredPosition.x is the offset of its left edge. That offset runs from 0 at the start to
    // -(600 - 200) = -400 at the end.
    content->setAnchorMin({0, 0});
    content->setAnchorMax({0, 1});
    content->setPivot({0, 0.5f});
    content->setSizeDelta({600, 0});
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->vertical = false;
    scroll->movementType = MovementType::Clamped;
    scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v.x); });
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<float> changes;
};

TEST_F(ScrollViewTest, DragSetsTheNormalizedPosition) {
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, kTol);
  // 400 screen pixels left are 200 canvas units: half of the 400 units that do not fit.
  EXPECT_TRUE(EventSystem::Drag(Vector2(300, 200), Vector2(-400, 0), 10));
  EXPECT_NEAR(content->anchoredPosition().x, -200, kTol);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, kTol);
  Step();
  // The ASSERT stops the test before back() is called on an empty vector.
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back(), 0.5f, kTol);
  // Clamped at the end.
  EventSystem::Drag(Vector2(300, 200), Vector2(-800, 0), 10);
  // From -200, another 400 units left would reach -600; clamping holds the content at -400, which
  // is position 1.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, kTol);
  // Vertical drags do nothing on a horizontal view.
  EventSystem::Drag(Vector2(300, 200), Vector2(0, -60), 4);
  EXPECT_NEAR(content->anchoredPosition().y, 0, kTol);
}

TEST_F(ScrollViewTest, ElasticContentSnapsBackAfterTheDrag) {
  scroll->movementType = MovementType::Elastic;
  EventSystem::Drag(Vector2(300, 200), Vector2(200, 0), 5);  // past the left end
  const float over = content->anchoredPosition().x;
  EXPECT_GT(over, 0);
  EXPECT_LT(over, 100);  // pulled with resistance, not the full 100 units
  // Content to the right of its start has a negative position, as the position is the left offset
  // over the 400 hidden units with its sign turned.
  EXPECT_LT(scroll->horizontalNormalizedPosition(), 0);
  Step();
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, kTol);
}

TEST_F(ScrollViewTest, SettingTheNormalizedPositionMovesTheContent) {
  scroll->setHorizontalNormalizedPosition(0.25f);
  // A quarter of the 400 hidden units is 100, and the content moves left to show it.
  EXPECT_NEAR(content->anchoredPosition().x, -100, kTol);
  scroll->setNormalizedPosition({1, 0.5f});
  EXPECT_NEAR(content->anchoredPosition().x, -400, kTol);
  scroll->setHorizontalNormalizedPosition(3);  // clamped movement
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, kTol);
  // A wider content keeps the left edge where the position puts it.
  content->setSizeDelta({1000, 0});
  scroll->setHorizontalNormalizedPosition(0.5f);
  // With 1000 units of content 800 are hidden, so half way is again -400, the offset that was the
  // end for the narrower content.
  EXPECT_NEAR(content->anchoredPosition().x, -400, kTol);
}

TEST_F(ScrollViewTest, VelocityWhileDraggingAndStoppedOnDemand) {
  EventSystem::PointerDown(-1, {300, 200});
  Step();
  // Moves 40 pixels left, which are 20 canvas units and account for the final offset of -20. The
  // Step after it lets the velocity be measured over a frame.
  EventSystem::PointerMove(-1, {260, 200});
  Step();
  EXPECT_LT(scroll->velocity().x, 0);
  EXPECT_TRUE(scroll->dragging());
  // Clears the velocity while the pointer is still down; the release that follows, at the same
  // point, must not bring it back.
  scroll->StopMovement();
  EXPECT_EQ(scroll->velocity(), Vector2::zero());
  EventSystem::PointerUp(-1, {260, 200});
  Step();
  EXPECT_FALSE(scroll->dragging());
  EXPECT_EQ(scroll->velocity(), Vector2::zero());  // no inertia
  EXPECT_NEAR(content->anchoredPosition().x, -20, kTol);
}

// Sets up a slider 200 pixels wide from x = 100 to 300 on an unscaled canvas, so a press at x maps
// to (x - 100) / 200. The fill takes no raycasts, which leaves the root's image to receive the
// pointer.
class SliderTest : public UiWidgetsTest {
 protected:
  void SetUp() override {
    UiWidgetsTest::SetUp();
    RectTransform* root = UiBox("Slider", canvas_, {100, 100, 200, 20});
    root->gameObject()->AddComponent<Image>();
    slider = root->gameObject()->AddComponent<Slider>();
    RectTransform* area = Stretch("Fill Area", root);
    fill = Stretch("Fill", area);
    fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
    slider->fillRect = fill;
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, PressAndDragMapAlongTheFill) {
  EventSystem::PointerDown(-1, {150, 110});
  EXPECT_NEAR(slider->value(), 0.25f, kTol);
  EventSystem::PointerMove(-1, {250, 110});  // no threshold for sliders
  EventSystem::PointerUp(-1, {250, 110});
  EXPECT_NEAR(slider->value(), 0.75f, kTol);
  // One notification for the press and one for the move; the release at the same point adds none.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(fill->anchorMax().x, 0.75f, kTol);
  EventSystem::Drag(Vector2(250, 110), Vector2(400, 0), 4);  // beyond the end
  EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, WholeNumbersAndReversedDirection) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  EventSystem::ClickAt({250, 110});
  EXPECT_EQ(slider->value(), 8.0f);  // 7.5 rounds to even
  slider->wholeNumbers = false;
  slider->maxValue = 1;
  slider->direction = SliderDirection::RightToLeft;
  EventSystem::ClickAt({150, 110});
  // Counted from the right, x = 150 is 1 - 0.25 = 0.75, and the fill now starts at 0.25 and
  // reaches the right end.
  EXPECT_NEAR(slider->value(), 0.75f, kTol);
  EXPECT_NEAR(fill->anchorMin().x, 0.25f, kTol);
  slider->SetValueWithoutNotify(0.1f);
  // Only the two clicks notified; SetValueWithoutNotify added nothing.
  EXPECT_EQ(values.size(), 2u);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsTheValueUntilItMoves) {
  RectTransform* handleArea = Stretch("Handle Area", slider->transform());
  RectTransform* handle = RectTransform::Create("Handle", handleArea);
  handle->setSizeDelta({20, 0});
  handle->gameObject()->AddComponent<Image>();
  slider->handleRect = handle;
  slider->setValue(0.5f);
  EXPECT_NEAR(handle->anchorMin().x, 0.5f, kTol);
  EventSystem::PointerDown(-1, {205, 110});  // 5 px right of the handle's centre
  EXPECT_NEAR(slider->value(), 0.5f, kTol);
  EventSystem::PointerMove(-1, {225, 110});
  EventSystem::PointerUp(-1, {225, 110});
  // The press offset of 5 pixels is kept, so the handle's centre goes to 220 and the value to 120
  // / 200 = 0.6. Centring the handle on the pointer would give 0.625.
  EXPECT_NEAR(slider->value(), 0.6f, kTol);
}

TEST_F(UiWidgetsTest, ToggleGroupKeepsOneOn) {
  RectTransform* panel = UiBox("Options", canvas_, {0, 0, 600, 100});
  auto* group = panel->gameObject()->AddComponent<ToggleGroup>();
  std::vector<std::string> log;
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    const std::string name(1, static_cast<char>('A' + i));
    RectTransform* rt = UiBox(name, panel, {i * 200.0f, 0, 200, 100});
    rt->gameObject()->AddComponent<Image>();
    RectTransform* check = Stretch("Check", rt);
    check->gameObject()->AddComponent<Image>()->raycastTarget = false;
    auto* t = rt->gameObject()->AddComponent<Toggle>();
    t->graphic = check->gameObject()->GetComponent<Image>();
    // The starting state is set before the listener is added, and without notifying, so the log
    // begins empty with A on.
    t->SetIsOnWithoutNotify(i == 0);
    t->setGroup(group);
    // The name is captured by value because it ends with each pass of the loop, while log outlives
    // the clicks.
    t->onValueChanged.AddListener([&log, name](bool on) { log.push_back(name + (on ? ":on" : ":off")); });
    toggles.push_back(t);
  }
  EXPECT_TRUE(EventSystem::Click("Canvas/Options/B"));
  // The order matters here: the toggle being switched off reports before the one switched on.
  EXPECT_EQ(log, (std::vector<std::string>{"A:off", "B:on"}));
  EXPECT_EQ(toggles[1]->graphic->canvasRendererAlpha(), 1.0f);
  EXPECT_EQ(toggles[0]->graphic->canvasRendererAlpha(), 0.0f);
  log.clear();
  EventSystem::Click("Canvas/Options/B");  // the last one on stays on
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(toggles[1]->isOn());
  group->allowSwitchOff = true;
  EventSystem::Click("Canvas/Options/B");
  EXPECT_EQ(log, std::vector<std::string>{"B:off"});
  EXPECT_FALSE(group->AnyTogglesOn());
  // Without switching off, the group turns its first toggle on when it starts.
  group->allowSwitchOff = false;
  Step();
  EXPECT_TRUE(toggles[0]->isOn());
}

TEST_F(UiWidgetsTest, InputFieldTakesTypedKeysWithinItsLimit) {
  RectTransform* rt = UiBox("Name", canvas_, {100, 100, 300, 40});
  rt->gameObject()->AddComponent<Image>();
  auto* label = Stretch("Text", rt)->gameObject()->AddComponent<Text>();
  auto* hint = Stretch("Placeholder", rt)->gameObject()->AddComponent<Text>();
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->textComponent = label;
  field->placeholder = hint;
  field->characterLimit = 5;
  std::vector<std::string> ended;
  int changes = 0;
  field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  EXPECT_TRUE(EventSystem::Click("Canvas/Name"));
  EXPECT_TRUE(field->isFocused());
  for (KeyCode k : {KeyCode::H, KeyCode::E, KeyCode::L, KeyCode::L, KeyCode::O, KeyCode::X}) TapKey(k);
  EXPECT_EQ(field->text(), "hello");
  EXPECT_EQ(label->text, "hello");
  EXPECT_FALSE(hint->enabled());
  // Five keys changed the text; the sixth, X, went past the limit and raised no change.
  EXPECT_EQ(changes, 5);
  TapKey(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "hell");
  TapKey(KeyCode::Return);
  EXPECT_EQ(ended, std::vector<std::string>{"hell"});
  EXPECT_FALSE(field->isFocused());
  TapKey(KeyCode::A);  // not focused any more
  EXPECT_EQ(field->text(), "hell");

  // A press elsewhere ends the edit too.
  field->contentType = ContentType::IntegerNumber;
  field->setText("");
  EventSystem::Click("Canvas/Name");
  field->AppendText("-12a-3");
  // The sign is kept only at the front, so the letter and the second minus are dropped. The four
  // characters left fit the limit of 5.
  EXPECT_EQ(field->text(), "-123");
  // This point is outside the field, which spans x 100 to 400 and y 100 to 140.
  EventSystem::ClickAt({900, 600});
  EXPECT_EQ(ended.back(), "-123");
  field->contentType = ContentType::Password;
  field->setText("abc");
  // Only the label is masked, with one star for each character of the text.
  EXPECT_EQ(label->text, "***");
}

}  // namespace
}  // namespace engine
