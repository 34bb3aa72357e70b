// The shared dialogs of content/CentinelasPrefabs: the question's waiting routine yields one
// value a frame until a button is clicked, then the answer; the error dialog's routine ends a
// frame after its OK; the exit question's Chinese texts are replaced whole; a notice is gone
// after its time.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/coroutine_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/canvas_ui_sms.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"

namespace {

// The screen that asks and waits.
class Asker : public engine::Behaviour {};

// The asker is the behaviour on which the waiting routines run. It is a separate object, so hiding
// or destroying a dialog does not take the routine's host away.
class DialogsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    asker = engine::GameObject::Create("Asker")->AddComponent<Asker>();
  }
  // A copy of the template, hidden as the application manager keeps it until asked.
  template <class T>
  T* Make(const char* path) {
    // Gives null when the template or its component is missing, so each test asserts the result
    // before using it. The copy's name gets "(Clone)", which the paths below rely on. Closing it
    // here makes a later active state the work of the show call.
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    if (!tmpl) return nullptr;
    T* dialog = engine::Instantiate(tmpl->root())->GetComponent<T>();
    if (dialog) dialog->Close();
    return dialog;
  }
  static std::string Label(const char* path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go ? go->GetComponent<engine::Text>()->text : "<none>";
  }
  Asker* asker = nullptr;
};

// The button's name serves both in the path to click and in the expected log line. The answer
// tells which button was clicked, not what its label says: Button1 gives true although it is
// labelled NO here.
struct AnswerCase {
  const char* name;
  const char* button;
  bool answer;
};

class DialogAnswerTest : public DialogsTest, public ::testing::WithParamInterface<AnswerCase> {};

// The routine runs to its first value when the wrapper is made, so a result is there before any
// Step. A click hides the dialog at once, but the routine sees it only in the next frame, where it
// yields the answer; it ends in the frame after that. The result must stay readable after the end.
TEST_P(DialogAnswerTest, YieldsFalseEachFrameThenTheButtonClickedOnTheThirdFrame) {
  auto* dialog = Make<DialogModal>("CentinelasPrefabs/GenericDialogUICanvas");
  ASSERT_NE(dialog, nullptr);
  CoroutineWrapper<bool> answer(dialog->ShowDialog("QUIT", "Leave the game?", "NO", "YES"), asker);
  EXPECT_TRUE(dialog->gameObject()->activeSelf());
  std::vector<bool> seen;
  for (int frame = 0; frame < 3; ++frame) {
    // The first pass reads the value yielded at the start, so three values need only two steps.
    if (frame > 0) Step();
    ASSERT_NE(answer.Result(), nullptr);
    seen.push_back(*answer.Result());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false}));

  const std::string button = std::string("GenericDialogUICanvas(Clone)/Panel/") + GetParam().button;
  ASSERT_TRUE(engine::EventSystem::Click(button));
  EXPECT_FALSE(dialog->gameObject()->activeSelf()) << "a button hides the dialog";
  EXPECT_TRUE(LogContains(std::string(GetParam().button) + "_Click"));
  Step();
  EXPECT_EQ(*answer.Result(), GetParam().answer);
  EXPECT_FALSE(answer.Finished());
  Step();
  ASSERT_TRUE(answer.Finished());
  EXPECT_EQ(*answer.Result(), GetParam().answer);
  EXPECT_EQ(dialog->IsOk(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogAnswerTest,
                         ::testing::Values(AnswerCase{"FirstButton", "Button1", true},
                                           AnswerCase{"SecondButton", "Button2", false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           // The names become part of the test names, so they must be unique and
                           // hold only letters, digits and underscores.
                           return info.param.name;
                         });

// The texts given, then the texts expected. The first button is not in the table because its NO
// must come through unchanged in both rows.
struct TextsCase {
  const char* name;
  const char* title;
  const char* text;
  const char* button2;
  const char* shownTitle;
  const char* shownText;
  const char* shownButton2;
};

class DialogTextsTest : public DialogsTest, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(DialogTextsTest, OnlyTheWholeExitQuestionTextsAreReplaced) {
  const TextsCase& c = GetParam();
  auto* dialog = Make<DialogModal>("CentinelasPrefabs/GenericDialogUICanvas");
  ASSERT_NE(dialog, nullptr);
  // The call backs may be empty here, as no button is clicked.
  dialog->Show(c.title, c.text, "NO", c.button2, nullptr, nullptr);
  EXPECT_EQ(Label("GenericDialogUICanvas(Clone)/Panel/Title"), c.shownTitle);
  EXPECT_EQ(Label("GenericDialogUICanvas(Clone)/Panel/Content"), c.shownText);
  EXPECT_EQ(Label("GenericDialogUICanvas(Clone)/Panel/Button1/Label"), "NO");
  EXPECT_EQ(Label("GenericDialogUICanvas(Clone)/Panel/Button2/Label"), c.shownButton2);
}

// The second row misses each known text by one character: an added exclamation mark, a missing
// question mark, a trailing space. All three must stay as given, so the match is exact, without
// trimming and without replacing a part inside a longer text.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogTextsTest,
    ::testing::Values(TextsCase{"ExitQuestion", "TARNWATCH", "您是否希望退出Tarnwatch？", "开",
                                "塔恩守望者", "您是否希望退出塔恩守望者？", "是"},
                      TextsCase{"OtherTexts", "TARNWATCH!", "您是否希望退出Tarnwatch", "开 ",
                                "TARNWATCH!", "您是否希望退出Tarnwatch", "开 "}),
    [](const ::testing::TestParamInfo<TextsCase>& info) { return info.param.name; });

// The first call back reads IsOk() while it runs and must already find true, written as "1". The
// handlers are called directly, so they work although the dialog is hidden after the first click.
// The second Show passes no call backs, and the count must stay at one through both further
// clicks; IsOk() then follows the last of them.
TEST_F(DialogsTest, ACallbackRunsAfterTheAnswerAndTheNextShowReplacesIt) {
  auto* dialog = Make<DialogModal>("CentinelasPrefabs/GenericDialogUICanvas");
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> calls;
  dialog->Show(
      "T", "C", "A", "B", [&] { calls.push_back("first:" + std::to_string(dialog->IsOk())); },
      [&] { calls.push_back("second"); });
  dialog->Button1_Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"first:1"})) << "the answer is recorded first";
  dialog->Show("T", "C", "A", "B", nullptr, nullptr);
  dialog->Button1_Click();
  dialog->Button2_Click();
  EXPECT_EQ(calls.size(), 1u) << "a show without callbacks drops the earlier ones";
  EXPECT_FALSE(dialog->IsOk());
}

// After 120 frames without a click the routine still waits and its value is false. The click hides
// the dialog at once; the next frame yields true with the routine not yet done, and the frame
// after it ends.
TEST_F(DialogsTest, TheErrorRoutineEndsAFrameAfterOkAndNeverWithoutIt) {
  auto* error = Make<ErrorUI>("CentinelasPrefabs/CanvasUIError");
  ASSERT_NE(error, nullptr);
  CoroutineWrapper<bool> waiting(error->ShowCoroutine("ERROR", "No connection", "OK"), asker);
  EXPECT_EQ(Label("CanvasUIError(Clone)/Panel/Content"), "No connection");
  Step(120);
  EXPECT_FALSE(waiting.Done()) << "without OK it waits";
  EXPECT_FALSE(*waiting.Result());

  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIError(Clone)/Panel/Button"));
  EXPECT_FALSE(error->gameObject()->activeSelf());
  Step();
  EXPECT_TRUE(*waiting.Result());
  EXPECT_FALSE(waiting.Done());
  Step();
  EXPECT_TRUE(waiting.Finished());

  int called = 0;
  // The same dialog used with a call back instead of a routine: Close() runs it too, exactly once,
  // without a click on OK.
  error->Show("INFO", "Saved", "OK", [&] { ++called; });
  EXPECT_TRUE(error->gameObject()->activeSelf());
  error->Close();
  EXPECT_EQ(called, 1);
}

// No click can come once the dialog is gone, so the routine must notice this and end, or the asker
// would wait forever. The outcome is false, the same value as for the second button.
TEST_F(DialogsTest, AWaitingRoutineEndsWithFalseWhenItsDialogIsDestroyed) {
  auto* dialog = Make<DialogModal>("CentinelasPrefabs/GenericDialogUICanvas");
  ASSERT_NE(dialog, nullptr);
  CoroutineWrapper<bool> answer(dialog->ShowDialog("QUIT", "Leave?", "NO", "YES"), asker);
  engine::Destroy(dialog->gameObject());
  Step(2);
  ASSERT_TRUE(answer.Finished());
  EXPECT_FALSE(*answer.Result());
}

// The time passed to Starting and the seconds the notice is expected to stay; a negative time
// selects the call without a time.
struct ToastCase {
  const char* name;
  float time;  // < 0: the default
  float lifetime;
};

class ToastTest : public DialogsTest, public ::testing::WithParamInterface<ToastCase> {};

// The copy is made here and not by Make, which would close it before it starts. The lifetime is
// checked from both sides, at 0.95 and 1.05 s for the default and at 2.95 and 3.05 s for three
// seconds.
TEST_P(ToastTest, ShowsItsTextForItsTimeThenIsGone) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUISMS::kTemplate);
  ASSERT_TRUE(tmpl);
  auto* toast = engine::Instantiate(tmpl->root())->GetComponent<CanvasUISMS>();
  ASSERT_NE(toast, nullptr);
  // The reference turns false once the object is destroyed, so it can be tested after the end; the
  // plain toast pointer must not be used by then.
  engine::Ref<engine::GameObject> object(toast->gameObject());
  if (GetParam().time < 0)
    toast->Starting("OPTION NOT AVAILABLE IN THIS BUILD");
  else
    toast->Starting("OPTION NOT AVAILABLE IN THIS BUILD", GetParam().time);
  EXPECT_EQ(Label("CanvasUISMS(Clone)/Panel/Text"), "OPTION NOT AVAILABLE IN THIS BUILD");
  RunFor(GetParam().lifetime - 0.05f);
  EXPECT_TRUE(object) << "still shown just before its time";
  RunFor(0.1f);
  EXPECT_FALSE(object) << "gone after its time";
}

INSTANTIATE_TEST_SUITE_P(Times, ToastTest,
                         ::testing::Values(ToastCase{"DefaultOneSecond", -1, 1},
                                           ToastCase{"ThreeSeconds", 3, 3}),
                         [](const ::testing::TestParamInfo<ToastCase>& info) {
                           return info.param.name;
                         });

}  // namespace
