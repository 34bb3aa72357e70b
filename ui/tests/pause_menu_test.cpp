// The pause overlay of the content: pausing and resuming to the time scale before, a second pause
// while paused, the refusal while the mission ends or without one, the graphics cycle, the
// force-touch button, inverted buttons moving every placed element, and the way to the menu.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/scene_controller.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/custom_ui_position.h"
#include "ui/pause_menu.h"

namespace {

// Runs the pause menu from the content's template against a bare SceneController and reads the
// outcome from the canvas group, the global time scale and the recorded metrics. SetUp publishes
// the controller in the static instance before the menu is instantiated, then steps once so that
// the menu has started when a test calls it. Calls to PauseGame and clicks on named buttons drive
// the same menu object. The time scale, TIMESCALE_GLOBAL and the inverted-controls flag are
// global, so the code that changes them puts them back.
class PauseMenuTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    // Disabled, the controller just holds mission state, which the tests write by hand.
    controller->setEnabled(false);
    controller->isplayingmision = true;
    SceneController::_instance = controller;
    auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/HUD/PauseMenu");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null menu
    // pointer from a failed load.
    ASSERT_TRUE(tmpl);
    menu = engine::Instantiate(tmpl->root())->GetComponent<PauseMenu>();
    Step();
  }
  void TearDown() override {
    // Some tests end while still paused, with the scale at 0; without this line that would carry
    // over into the next test.
    engine::Time::setTimeScale(1);
    EngineTest::TearDown();
  }
  // True when three settings agree. A half-hidden overlay also gives false, which is why the first
  // test checks alpha and blocksRaycasts on their own as well.
  bool OverlayShown() const {
    const engine::CanvasGroup* g = menu->mastercanvasgroup.get();
    return g->alpha == 1 && g->interactable && g->blocksRaycasts;
  }
  // Counts the PostUIEvent entries whose "interaction" value equals the action. An event without
  // that key is passed over; a value that is not a string would make std::get throw.
  int Interactions(const std::string& action) const {
    int n = 0;
    for (const auto& e : metrics->events)
      if (e.name == "PostUIEvent")
        if (const auto* v = e.Find("interaction"); v && std::get<std::string>(*v) == action) ++n;
    return n;
  }

  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
  SceneController* controller = nullptr;
  PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, TheOverlayStartsHidden) {
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(menu->mastercanvasgroup->alpha, 0);
  EXPECT_FALSE(menu->mastercanvasgroup->blocksRaycasts);
}

TEST_F(PauseMenuTest, ASecondPauseWhilePausedDoesNothingAndResumeRestoresTheScaleBefore) {
  // 0.5 differs from the usual 1, so a resume that simply set 1 would fail the last scale check.
  engine::Time::setTimeScale(0.5f);
  menu->PauseGame();
  EXPECT_TRUE(controller->isPaused && OverlayShown());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // The scale is 0 by now. If this call stored it, previousScaleTime would turn from 0.5 to 0 and
  // Resume would leave the game frozen.
  menu->PauseGame();
  EXPECT_EQ(menu->previousScaleTime, 0.5f);
  ASSERT_TRUE(engine::EventSystem::Click("PauseMenu(Clone)/Panel/Resume"));
  EXPECT_FALSE(controller->isPaused || OverlayShown());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  // Two PauseGame calls but one "show": the ignored pause posts no event either.
  EXPECT_EQ(Interactions("show"), 1);
  EXPECT_EQ(Interactions("cancel"), 1);
}

TEST_F(PauseMenuTest, ThePauseIsRefusedWhileTheMissionEndsAndWithoutAMission) {
  for (auto state :
       {SceneController::EstadosEscena::prefinal, SceneController::EstadosEscena::finalmision}) {
    controller->estadoescena = state;
    menu->PauseGame();
    EXPECT_FALSE(controller->isPaused || OverlayShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
  // Back to normal first, so that the next refusal can come from nothing but the absent
  // controller.
  controller->estadoescena = SceneController::EstadosEscena::normal;
  // The Step completes the destruction. From here on the controller pointer must not be read,
  // hence no isPaused check below.
  engine::Destroy(controller->gameObject());
  Step();
  menu->PauseGame();
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseMenuTest, TheGraphicsCycleSetsTheFilterButNotTheMenusTimeScale) {
  auto* filter = engine::GameObject::Create("Camera")->AddComponent<Nadir_LookupFilter>();
  const float menusScale = Centinelas::TIMESCALE_GLOBAL;
  // Within this test the name hides the fixture's Step(), and no frame runs: the checks follow
  // directly on ChangeGraphics.
  struct Step {
    int from, to;
    const char* label;
    bool low;
  };
  // The cycle is 0, 1, 2 and back to 0, and HIGH is the one level with isLow false. The last row
  // covers a saved value outside the cycle: 7 goes to 1, as 0 does.
  for (const Step& s :
       {Step{0, 1, "GRAPHICS: MEDIUM", true}, Step{1, 2, "GRAPHICS: LOW", true},
        Step{2, 0, "GRAPHICS: HIGH", false}, Step{7, 1, "GRAPHICS: MEDIUM", true}}) {
    SavedData::SaveInt("LevelGraphics", s.from);
    menu->ChangeGraphics();
    EXPECT_EQ(Centinelas::LevelGraphics(), s.to) << s.from;
    EXPECT_EQ(menu->graphicstouchtext->text, s.label) << s.from;
    EXPECT_EQ(filter->isLow, s.low) << s.from;
  }
  EXPECT_EQ(Centinelas::TIMESCALE_GLOBAL, menusScale);
}

TEST_F(PauseMenuTest, ADeviceWithoutTouchPressureNeverShowsTheForceTouchButton) {
  engine::Input::setTouchPressureSupported(false);
  RunFor(0.6);
  menu->PauseGame();
  // activeSelf reads the button's own flag, so an inactive parent could not make this pass.
  EXPECT_FALSE(menu->btnForceTouch->activeSelf());
  EXPECT_FALSE(menu->btnHapticFeedback->activeSelf());
}

TEST_F(PauseMenuTest, SwitchingInvertedButtonsMovesEveryPlacedElementAtOnce) {
  Centinelas::setInvertControls(false);
  auto* parent = engine::GameObject::Create("Controls")->transform();
  // Builds an element and its two anchors under one parent, which makes their local positions
  // comparable. The anchors are assigned after AddComponent, so a Step has to follow before the
  // element can stand at one of them.
  auto place = [&](const char* name, engine::Vector3 normal, engine::Vector3 inverted) {
    auto* def = engine::GameObject::Create(std::string(name) + "_default")->transform();
    auto* inv = engine::GameObject::Create(std::string(name) + "_invert")->transform();
    def->SetParent(parent, false);
    inv->SetParent(parent, false);
    def->setLocalPosition(normal);
    inv->setLocalPosition(inverted);
    auto* element = engine::GameObject::Create(name)->AddComponent<customUIPosition>();
    element->transform()->SetParent(parent, false);
    element->position_default = def;
    element->position_invert = inv;
    return element;
  };
  customUIPosition* fire = place("Fire", {600, -300, 0}, {-600, -300, 0});
  customUIPosition* aim = place("Aim", {550, -100, 0}, {-550, -100, 0});
  Step();
  EXPECT_EQ(fire->transform()->localPosition().x, 600);
  menu->PauseGame();
  ASSERT_TRUE(engine::EventSystem::Click("PauseMenu(Clone)/Panel/InvertControls"));
  // No Step between the click and these checks: flag and positions have to change within the click
  // itself.
  EXPECT_TRUE(Centinelas::InvertControls());
  EXPECT_EQ(fire->transform()->localPosition().x, -600);
  EXPECT_EQ(aim->transform()->localPosition().x, -550);
  // Looks for the separator and leaves the wording around it open.
  EXPECT_NE(menu->invertcontrols_text->text.find(": "), std::string::npos);
  Centinelas::setInvertControls(false);
}

TEST_F(PauseMenuTest, GoingToTheMenuSetsTheMenusTimeScaleBeforeTheSceneLoads) {
  // 0.9 is neither the 0 of the pause nor the default 1, so finding it below proves that the scale
  // came from TIMESCALE_GLOBAL.
  Centinelas::TIMESCALE_GLOBAL = 0.9f;
  menu->PauseGame();
  ASSERT_TRUE(engine::EventSystem::Click("PauseMenu(Clone)/Panel/Menu"));
  EXPECT_EQ(engine::Time::timeScale(), 0.9f);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu);
  EXPECT_FALSE(menu->mastercanvasgroup->interactable);
  Centinelas::TIMESCALE_GLOBAL = 1;
}

}  // namespace
