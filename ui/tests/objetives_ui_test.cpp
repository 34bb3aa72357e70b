// The HUD's objectives panel: the four states of a row with their palette colours, the tick
// kept while the HUD panel is hidden, the texts (the two fixed ones among them), no redraw
// without a change, showing and hiding rows, and the rows of mission_1 in its scene.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/tests/chapter_mission_test_support.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"
#include "ui/objetives_ui.h"

namespace {

using engine::Color;
using State = ObjetiveUI::ObjetiveState;
using C = Centinelas::enumcolores;

// The integer alpha is handed to Centinelas::_color unchanged, whereas the literal Colors in the
// table below use fractions such as 0.65f, so the two scales must not be mixed when a case is
// added.
Color Palette(C c, int alpha) {
  return Centinelas::_color(c, alpha).ToColor();
}

// Channels are compared within 0.001, which is finer than one step of an 8-bit channel (1/255,
// about 0.0039). Float rounding passes, but an alpha of 174 in place of 173 would fail. The checks
// do not stop at the first mismatch, so a wrong colour reports each channel that is off.
void ExpectColor(const Color& actual, const Color& expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-3f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-3f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-3f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-3f) << what;
}

// Builds by hand a HUD and a panel with three rows, without loading a scene. The panel is given no
// pointer to hud_, yet what it draws depends on that HUD's canvas group, so both have to exist
// before a test fills a row.
class ObjetivesUITest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* hudObject = engine::GameObject::Create("HUD");
    hud_ = hudObject->AddComponent<InGameHUD>();
    hud_->ObjetivesPanelCanvasGroup = hudObject->AddComponent<engine::CanvasGroup>();
    // Visible by default, because the tick is recoloured only while this alpha shows the HUD
    // panel; the hidden case sets it to 0 itself.
    hud_->ObjetivesPanelCanvasGroup->alpha = 1;
    auto* panelObject = engine::GameObject::Create("ObjetivesPanel");
    panel_ = panelObject->AddComponent<ObjetivesUI>();
    panel_->Objetives_Canvas = panelObject->AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < 3; ++i) {
      auto* rowObject = engine::GameObject::Create("Objetive" + std::to_string(i));
      auto* row = rowObject->AddComponent<ObjetiveUI>();
      row->Objetive_Toggle = engine::GameObject::Create("Toggle")->AddComponent<engine::Image>();
      row->Objetive_ToggleCheckAdd =
          engine::GameObject::Create("Tick")->AddComponent<engine::Image>();
      row->Objetive_Text = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
      // The position in Objetives is the index the panel's methods take, so "Objetive0" is row 0.
      panel_->Objetives.emplace_back(row);
    }
  }
  // The index is not checked here: callers stay within 0 to 2, the rows made in SetUp.
  ObjetiveUI* Row(int i) const { return panel_->Objetives[static_cast<size_t>(i)].get(); }
  // The status is the same " 1/3" for every objective; its leading space is what separates it from
  // the title in the drawn text. Returning a shared pointer lets a test keep the objective and
  // change it after the panel has received it.
  static std::shared_ptr<MissionObjetive> Objective(const char* title, bool accomplished,
                                                    bool failed, bool before) {
    auto o = std::make_shared<MissionObjetive>();
    o->setName(title);
    o->setLabelStatus(" 1/3");
    o->setAccomplished(accomplished);
    o->setFailed(failed);
    o->setAccomplishedAlready(before);
    return o;
  }
  InGameHUD* hud_ = nullptr;
  ObjetivesUI* panel_ = nullptr;
};

// The three flags are the input and the rest is what the row must show. Cases are filled by
// position, so swapping two of the bools would still compile and silently test another state.
struct StateCase {
  const char* name;
  bool accomplished, failed, before;
  State state;
  Color box, tick, text;
};

// GoogleTest builds a new fixture for each parameter, so each state is drawn on a row that has
// held no other objective.
class ObjetiveStateTest : public ObjetivesUITest,
                          public ::testing::WithParamInterface<StateCase> {};

TEST_P(ObjetiveStateTest, EachStateDrawsItsColours) {
  const StateCase& c = GetParam();
  panel_->SetObjetiveContent(0, Objective("obj_kill_all", c.accomplished, c.failed, c.before));
  ObjetiveUI* row = Row(0);
  EXPECT_EQ(row->currentState, c.state);
  ExpectColor(row->Objetive_Toggle->color, c.box, "check box");
  ExpectColor(row->Objetive_ToggleCheckAdd->color, c.tick, "tick");
  ExpectColor(row->Objetive_Text->color, c.text, "text");
}

// The cases also settle which flag wins. The last three all have `before` set, but only the one
// with neither of the other flags ends as COMPLETED; being accomplished or failed in this play
// takes precedence. Ticks with alpha 0 are invisible, yet their hue is still compared.
INSTANTIATE_TEST_SUITE_P(
    States, ObjetiveStateTest,
    ::testing::Values(StateCase{"NotCompleted", false, false, false, State::NOT_COMPLETED,
                                Color(1, 1, 1, 0), Palette(C::azul, 0), Color(1, 1, 1, 0.5f)},
                      // Met in an earlier play, open in this one: light blue text, no tick.
                      StateCase{"MetBefore", false, false, true, State::COMPLETED,
                                Color(1, 1, 1, 0), Palette(C::azul_claro, 0),
                                Palette(C::azul_claro, 255)},
                      StateCase{"Accomplished", true, false, true, State::ACCOMPLISHED,
                                Palette(C::azul, 173), Palette(C::azul, 173),
                                Palette(C::azul, 200)},
                      StateCase{"Failed", false, true, true, State::FAILED, Color(1, 0, 0, 0.65f),
                                Palette(C::rojo, 100), Color(1, 0, 0, 0.9f)}),
    [](const auto& info) { return std::string(info.param.name); });

// The first pass accomplishes row 0 and the second fails row 1, so each outcome meets a row
// without earlier content. Only the drawing of the tick is held back: currentState must still
// follow the objective.
TEST_F(ObjetivesUITest, WhileTheHudPanelIsHiddenTheTickKeepsItsColour) {
  const Color before(0.1f, 0.2f, 0.3f, 0.4f);
  for (bool accomplished : {true, false}) {
    ObjetiveUI* row = Row(accomplished ? 0 : 1);
    row->Objetive_ToggleCheckAdd->color = before;
    hud_->ObjetivesPanelCanvasGroup->alpha = 0;
    panel_->SetObjetiveContent(accomplished ? 0 : 1,
                               Objective("obj", accomplished, !accomplished, false));
    ExpectColor(row->Objetive_ToggleCheckAdd->color, before, "tick");
    EXPECT_EQ(row->currentState, accomplished ? State::ACCOMPLISHED : State::FAILED);
  }
}

// The two fixed titles drop the " 1/3" status, while any ordinary title is translated and followed
// by it. The third expectation goes through gettext because this fixture chooses no language. All
// cases reuse row 0, so each text must also replace the previous one.
TEST_F(ObjetivesUITest, TheTextIsTheTitleWithItsStatusOrOneOfTheTwoFixedTexts) {
  struct Case {
    const char* title;
    std::string text;
  };
  for (const Case& c :
       {Case{"Free all civilians", "释放所有平民"}, Case{"Achieve 1 headshots", "爆头1次"},
        Case{"obj_kill_all", LoadLanguage::gettext("obj_kill_all") + " 1/3"}}) {
    panel_->SetObjetiveContent(0, Objective(c.title, false, false, false));
    EXPECT_EQ(Row(0)->Objetive_Text->text, c.text) << c.title;
  }
}

TEST_F(ObjetivesUITest, ARefreshWithoutAChangeRedrawsNothingAndAChangeRedraws) {
  auto o = Objective("obj", false, false, false);
  panel_->SetObjetiveContent(0, o);
  ObjetiveUI* row = Row(0);
  const Color marked(0.3f, 0.3f, 0.3f, 0.3f);
  // A colour that no state uses serves as a marker: if it survives a call, nothing was redrawn,
  // and if it is gone, the row was drawn again.
  row->Objetive_Text->color = marked;
  panel_->RefreshObjetiveData(0);
  ExpectColor(row->Objetive_Text->color, marked, "unchanged text");
  // The row is not given the objective again; the refresh has to notice the change through the
  // object it shares with the test.
  o->setAccomplished(true);
  panel_->RefreshObjetiveData(0);
  EXPECT_EQ(row->currentState, State::ACCOMPLISHED);
  ExpectColor(row->Objetive_Text->color, Palette(C::azul, 200), "accomplished text");
  // SetObjetiveState redraws only a new state.
  row->Objetive_Text->color = marked;
  panel_->SetObjetiveState(0, State::ACCOMPLISHED);
  ExpectColor(row->Objetive_Text->color, marked, "same state");
  panel_->SetObjetiveState(0, State::FAILED);
  ExpectColor(row->Objetive_Text->color, Color(1, 0, 0, 0.9f), "failed text");
}

TEST_F(ObjetivesUITest, HidingThePanelDeactivatesEveryRowAndShowingOneShowsThePanel) {
  panel_->Show(false);
  EXPECT_EQ(panel_->Objetives_Canvas->alpha, 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Row(i)->gameObject()->activeSelf());
  // Showing one row must also bring back the panel's alpha, or the row would be active but
  // invisible. Its neighbours stay inactive.
  panel_->ShowObjetive(1, true);
  EXPECT_EQ(panel_->Objetives_Canvas->alpha, 1);
  EXPECT_TRUE(Row(1)->gameObject()->activeSelf());
  EXPECT_FALSE(Row(0)->gameObject()->activeSelf());
  panel_->ShowObjetive(7, true);  // no such row: nothing
  panel_->Show(true);
  EXPECT_EQ(panel_->Objetives_Canvas->alpha, 1);
}

// Rows hold no objective until SetObjetiveContent is called, so refreshing a new one takes the
// error path and must leave the old text alone.
TEST_F(ObjetivesUITest, ARowWithoutAnObjectiveLogsAndChangesNothing) {
  Row(0)->Objetive_Text->text = "kept";
  panel_->RefreshObjetiveData(0);
  EXPECT_TRUE(LogContains("No objetive data binded", engine::LogLevel::Error));
  EXPECT_EQ(Row(0)->Objetive_Text->text, "kept");
}

// mission_1 in its scene: one row per objective, the third hidden, refreshed by the checks.
class ObjetivesPanelChapterTest : public coverline::testing::ChapterMissionTest {};

// The controller instance is read only after LoadMission has succeeded. The two size checks are
// fatal because the loop and the last line index up to those sizes.
TEST_F(ObjetivesPanelChapterTest, TheMissionFillsARowPerObjectiveAndHidesTheRest) {
  ASSERT_NE(LoadMission(), nullptr);
  SceneController* c = SceneController::_instance;
  auto* panel = c->Hud->ObjetivesPanel->GetComponent<ObjetivesUI>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Objetives.size(), 3u);
  ASSERT_EQ(c->objetives.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ObjetiveUI* row = panel->Objetives[i].get();
    EXPECT_TRUE(row->gameObject()->activeSelf()) << i;
    // Compares the objective itself, not its texts: the row must refer to the controller's own
    // object for later progress to reach it on a refresh.
    EXPECT_EQ(row->objetiveData, c->objetives[i]) << i;
    EXPECT_EQ(row->Objetive_Text->text,
              LoadLanguage::gettext(c->objetives[i]->Name()) + c->objetives[i]->LabelStatus());
  }
  EXPECT_FALSE(panel->Objetives[2]->gameObject()->activeSelf());
}

}  // namespace
