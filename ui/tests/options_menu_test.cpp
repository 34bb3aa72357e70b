// The options screen from its template: a fresh save's labels and frame rate, the options'
// cycles, the sensitivity slider, the back protocol with the credits, force touch and haptic
// feedback, the language re-reading every label, and restoring purchases against a store that
// keeps connecting.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/definitions/m_load_mission.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/error_ui.h"
#include "ui/menu_links.h"
#include "ui/options/options_menu.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Instantiate names its copy with the "(Clone)" suffix, and clicks find their target by this path.
// Renaming an object in the template therefore makes Click return false and stops the test there.
constexpr const char* kPanel = "CanvasOptions(Clone)/Panel/";

// Each test gets its own metrics recorder, and builds the screen itself through MakeScreen so that
// it can first replace services or prepare dialogs.
class OptionsMenuTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
    // Most expectations are literal English labels, so the language is pinned before any screen is
    // made. This also undoes the switch to Spanish made by the language test. A fatal failure in
    // SetUp keeps the test body from running.
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
  }
  // Gives null both when the template does not load and when its root lacks the component, since
  // only the root object is searched. Callers check the result before using it.
  template <class T>
  static T* Make(const char* path) {
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    return tmpl ? engine::Instantiate(tmpl->root())->GetComponent<T>() : nullptr;
  }
  // The bar, then the screen, both started.
  void MakeScreen() {
    // ASSERT macros need a function returning void, which is why the two objects are handed over
    // through members and not as a return value.
    bar = Make<CanvasUIUpper>(CanvasUIUpper::kTemplate);
    ASSERT_NE(bar, nullptr);
    options = Make<OptionsMenu>(OptionsMenu::kTemplate);
    ASSERT_NE(options, nullptr);
    // The labels are filled when the screen starts, so tests can read them as soon as MakeScreen
    // returns.
    Step();
  }
  static std::string Label(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  // Turns the recorded option events into strings such as "LevelGraphics=1", in the order they
  // were posted, and skips other events. It relies on both fields being present and holding
  // strings, so an option posted as a number would throw here.
  std::vector<std::string> OptionChanges() const {
    std::vector<std::string> out;
    for (const auto& e : metrics->events)
      if (e.name == "PostOptionsChangeEvent")
        out.push_back(std::get<std::string>(*e.Find("option")) + "=" +
                      std::get<std::string>(*e.Find("value")));
    return out;
  }

  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
  CanvasUIUpper* bar = nullptr;
  OptionsMenu* options = nullptr;
};

TEST_F(OptionsMenuTest, AFreshSaveShowsTheDefaultsAndTheFrameRateOptionDecidesAtStart) {
  MakeScreen();
  EXPECT_FALSE(options->isShown());
  EXPECT_EQ(Label(options->graphicstouchtext), "GRAPHICS: HIGH");
  EXPECT_EQ(Label(options->fpstouchtext), "FPS: 30");
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);  // 60 for high, then 30 frames
  EXPECT_EQ(Label(options->musictext), "MUSIC: ON");
  EXPECT_EQ(Label(options->soundfxtext), "SOUNDS FX: ON");
  EXPECT_EQ(Label(options->sensibilidad_text), " x1.00");
  EXPECT_EQ(Label(options->invertcontrols_text), "INVERT CONTROLS: NO");
  EXPECT_EQ(Label(options->invertYAxis_text), "INVERT Y AXIS: NO");
  EXPECT_EQ(Label(options->languagetext), "LANGUAGE: ENGLISH");
  EXPECT_EQ(Label(options->versiontext), "v" + engine::Application::version());
  // Showing it: the graphics level decides again.
  options->ShowOptions();
  EXPECT_TRUE(options->isShown());
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "FPS"));
  EXPECT_EQ(Label(options->fpstouchtext), "FPS: 60");
  // The fallback of 0 differs from the expected 60, so a key that was never saved cannot pass.
  EXPECT_EQ(SavedData::LoadInt("Levelfps", 0), 60);
  ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "Music"));
  EXPECT_EQ(Label(options->musictext), "MUSIC: OFF");
  EXPECT_FALSE(Centinelas::MusicOn());
}

// Together the labels and the recorded values show the numbering: 0 is high, 1 is medium and 2 is
// low, and three clicks from high lead back to high.
TEST_F(OptionsMenuTest, TheGraphicsCycleComesBackAndAnUnknownLevelGoesToMedium) {
  MakeScreen();
  options->ShowOptions();
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "Graphics"));
    labels.push_back(Label(options->graphicstouchtext));
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"GRAPHICS: MEDIUM", "GRAPHICS: LOW", "GRAPHICS: HIGH"}));
  EXPECT_EQ(Centinelas::TIMESCALE_GLOBAL, 1.0f);
  // Written straight to the save, so it posts no event; that is why four changes are expected
  // below and not five. From the unknown 7 the next level is 1, medium, which slows the global
  // time scale to 0.9 and leaves the frame rate at -1.
  SavedData::SaveInt("LevelGraphics", 7);
  options->ChangeGraphics();
  EXPECT_EQ(Centinelas::LevelGraphics(), 1);
  EXPECT_EQ(Centinelas::TIMESCALE_GLOBAL, 0.9f);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  EXPECT_EQ(OptionChanges(), (std::vector<std::string>{"LevelGraphics=1", "LevelGraphics=2",
                                                       "LevelGraphics=0", "LevelGraphics=1"}));
}

// Two values are kept apart: the slider's own 0.05 is saved as it is, while the factor used for
// touch, and shown in the label, is raised to 0.1.
TEST_F(OptionsMenuTest, TheSliderKeepsItsOwnValueWhileTheFactorIsClamped) {
  MakeScreen();
  options->sensibilidad->SetValue(0.05f);
  EXPECT_EQ(SavedData::LoadFloat("sensitivity", 0), 0.05f);
  EXPECT_EQ(Centinelas::factor_sensibilidad_touch(), 0.1f);
  EXPECT_EQ(Label(options->sensibilidad_text), " x0.10");
  // Reads the slider back from the save. Were it set from the clamped factor, it would jump to 0.1
  // and the saved 0.05 would be lost.
  options->checkSensibility();  // as when the screen starts again
  EXPECT_EQ(options->sensibilidad->value(), 0.05f);
  EXPECT_EQ(SavedData::LoadFloat("sensitivity", 0), 0.05f);
}

TEST_F(OptionsMenuTest, BackClosesTheCreditsFirstThenTheScreenAndRecordsTheMenu) {
  MakeScreen();
  // Makes options the current screen, so that finding menu at the end is the result of closing it.
  Centinelas::Navigate(Centinelas::SCREENS::options);
  options->ShowOptions();
  ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "Credits"));
  // One back for the screen and one for the credits on top of it. Each bar->Back() uses up one,
  // which is why the stack still holds an entry after the credits close.
  EXPECT_EQ(options->BacksCounter(), 2);
  EXPECT_TRUE(options->creditsobj->activeSelf());
  bar->Back();
  EXPECT_FALSE(options->creditsobj->activeSelf());
  EXPECT_TRUE(options->isShown());
  EXPECT_EQ(bar->backStack().size(), 1u);
  bar->Back();
  EXPECT_FALSE(options->isShown());
  EXPECT_TRUE(bar->backStack().empty());
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu);
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
}

// A close button must take its entry off the bar's stack as well as hide its part: the counter
// goes 2, 1, 0. An entry left behind would make the next back act on something already closed.
TEST_F(OptionsMenuTest, TheScreensOwnCloseButtonsGoThroughTheBar) {
  MakeScreen();
  options->ShowOptions();
  ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "Credits"));
  ASSERT_TRUE(engine::EventSystem::Click("CanvasOptions(Clone)/Credits/Close"));
  EXPECT_FALSE(options->creditsobj->activeSelf());
  EXPECT_EQ(options->BacksCounter(), 1);
  ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "Close"));
  EXPECT_FALSE(options->isShown());
  EXPECT_EQ(options->BacksCounter(), 0);
  EXPECT_TRUE(bar->backStack().empty());
  // Shown again, one back closes it.
  options->ShowOptions();
  // Counting starts afresh at 1 when the screen is shown again, so nothing from the earlier visit
  // needs an extra back.
  EXPECT_EQ(options->BacksCounter(), 1);
  bar->Back();
  EXPECT_FALSE(options->isShown());
}

TEST_F(OptionsMenuTest, ForceTouchFollowsTheDeviceAndHapticFeedbackIsNeverAvailable) {
  MakeScreen();
  options->ShowOptions();
  EXPECT_EQ(Label(options->forcetouchtext), "FORCE TOUCH: NOT AVAILABLE");
  EXPECT_EQ(options->forcetouchcanvas->alpha, OptionsMenu::kDimmedAlpha);
  EXPECT_FALSE(options->forcetouchcanvas->interactable);
  engine::Input::setTouchPressureSupported(true);
  // Changing the device's support does not by itself update the label, so the check is called
  // again to read it.
  options->CheckForceTouch();
  EXPECT_EQ(Label(options->forcetouchtext), "FORCE TOUCH: ON");
  EXPECT_TRUE(options->forcetouchcanvas->interactable);
  options->Switch_ActiveForceTouch();
  EXPECT_EQ(Label(options->forcetouchtext), "FORCE TOUCH: OFF");
  engine::Input::setTouchPressureSupported(false);
  // Switched twice because an ordinary toggle would come out true on one of the two calls. Both
  // record False, and the label and the dimmed alpha stay as they were.
  options->Switch_HapticFeedback();
  options->Switch_HapticFeedback();
  EXPECT_EQ(Label(options->haptictext), "HAPTIC FEEDBACK: NOT AVAILABLE");
  EXPECT_EQ(options->hapticcanvas->alpha, OptionsMenu::kDimmedAlpha);
  EXPECT_EQ(OptionChanges(), (std::vector<std::string>{"ForceTouch=False", "HapticFeedback=False",
                                                       "HapticFeedback=False"}));
}

// The title is looked up once and read before and after the click, so the text must change on the
// existing object and not on a rebuilt screen. The option labels are translated along with their
// values, as in "INVERTIR CONTROLES: NO".
TEST_F(OptionsMenuTest, TheLanguageCycleTranslatesEveryLabelAgain) {
  MakeScreen();
  options->ShowOptions();
  const engine::GameObject* title = engine::GameObject::Find(std::string(kPanel) + "Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::Text>()->text, "OPTIONS");
  ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "Language"));
  EXPECT_EQ(LoadLanguage::language(), "es");
  EXPECT_EQ(title->GetComponent<engine::Text>()->text, "OPCIONES");
  EXPECT_EQ(Label(options->languagetext), "IDIOMA: ESPAÑOL");
  EXPECT_EQ(Label(options->invertcontrols_text), "INVERTIR CONTROLES: NO");
  EXPECT_EQ(OptionChanges(), (std::vector<std::string>{"Language=es"}));
}

// The store is replaced by lambdas that report it as connecting for ever and never initialized, so
// only the time limit can end the wait. The counters show that connecting is started once, not
// again while waiting.
TEST_F(OptionsMenuTest, AStoreStillConnectingAfterTenSecondsEndsInTheTimeoutError) {
  int shown = 0, hidden = 0, starts = 0;
  UpperBarServices& store = upperBarServices();
  store.showConnectingPanel = [&] { ++shown; };
  store.hideConnectingPanel = [&] { ++hidden; };
  store.initializePurchasing = [&] { ++starts; };
  store.isPurchaserConnecting = [] { return true; };
  menuServices().isPurchaserInitialized = [] { return false; };
  ErrorUI* error = Make<ErrorUI>("CentinelasPrefabs/CanvasUIError");
  ASSERT_NE(error, nullptr);
  // The dialog starts inactive, so finding it active later proves that the timeout opened it.
  error->gameObject()->SetActive(false);
  menuServices().errorDialog = [error] { return error; };
  MakeScreen();
  options->ShowOptions();
  ASSERT_TRUE(engine::EventSystem::Click(std::string(kPanel) + "RestorePurchases"));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(starts, 1);
  // The two runs sit on either side of the limit: at 9.5 seconds after the click nothing has
  // closed, and at 10.5 the error is up.
  RunFor(9.5);
  EXPECT_EQ(hidden, 0);
  EXPECT_FALSE(error->gameObject()->activeSelf());
  RunFor(1);
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(error->gameObject()->activeSelf());
  EXPECT_EQ(error->TitleText->text, "STORE CONNECTION ERROR");
  EXPECT_EQ(error->ContentText->text, LoadLanguage::gettext("STORE_CONNECTION_TIMEOUT"));
  EXPECT_EQ(options->error, LoadLanguage::gettext("STORE_CONNECTION_TIMEOUT"));
}

TEST_F(OptionsMenuTest, AConnectedStoreRestoresThePurchasesAndAFailedOneShowsItsError) {
  int hidden = 0, restores = 0;
  bool initialized = false;
  std::string lastError;
  upperBarServices().hideConnectingPanel = [&] { ++hidden; };
  // Stands for a store that answers at once: it becomes initialized when lastError is empty and
  // stays uninitialized otherwise, so one string selects the outcome of both halves of the test.
  upperBarServices().initializePurchasing = [&] { initialized = lastError.empty(); };
  menuServices().isPurchaserInitialized = [&] { return initialized; };
  menuServices().purchaserLastError = [&] { return lastError; };
  // The return type is spelled out because a lambda containing only co_return gives the compiler
  // no coroutine type to deduce.
  menuServices().restorePurchases = [&]() -> engine::Routine<> {
    ++restores;
    co_return;
  };
  ErrorUI* error = Make<ErrorUI>("CentinelasPrefabs/CanvasUIError");
  ASSERT_NE(error, nullptr);
  error->gameObject()->SetActive(false);
  menuServices().errorDialog = [error] { return error; };
  MakeScreen();
  options->RestorePurchases();
  Step(2);
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(error->gameObject()->activeSelf());

  // Back to a disconnected store, so the second call has to initialize again and meets the error.
  // The restore count then stays at 1 while the connecting panel is hidden a second time: it
  // closes on success and on failure alike.
  initialized = false;
  lastError = "The store refused";
  options->RestorePurchases();
  Step(2);
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(error->ContentText->text, "The store refused");
}

TEST_F(OptionsMenuTest, TheDeveloperOperationsGrantThroughTheBarOrTheBalancesAndUnlockTheCampaign) {
  MakeScreen();
  // Balances are read before granting, so the checks compare increases and do not depend on what a
  // fresh save starts with.
  const int gold = Centinelas::gold(), coins = Centinelas::monedas(), cups = Centinelas::cups();
  const int tickets = Centinelas::player_tickets();
  options->MoreGold();
  options->MoreMoney();
  options->MoreCups();
  options->MoreTickets();
  EXPECT_EQ(Centinelas::gold(), gold + 100);
  EXPECT_EQ(Centinelas::monedas(), coins + 50000);
  EXPECT_EQ(Centinelas::cups(), cups + 100);
  EXPECT_EQ(Centinelas::player_tickets(), tickets + 1);
  // The balance changes at once but the bar counts up to it, so its text is compared only after
  // some time has passed.
  RunFor(1.5);
  EXPECT_EQ(bar->gold_text->text, std::to_string(gold + 100)) << "counted on the bar";
  // Without the bar the grants go directly to the balances. The expected totals include the first
  // round, hence 200 gold and 2 tickets.
  options->UIUpper = nullptr;
  options->MoreGold();
  options->MoreTickets();
  EXPECT_EQ(Centinelas::gold(), gold + 200);
  EXPECT_EQ(Centinelas::player_tickets(), tickets + 2);

  // Each mission must be marked as played with its first objective met. The fallbacks of false and
  // 0 make any mission or character that was left out fail, and the message names which one.
  options->unlockAll();
  for (const std::string& m : MLoadMission::GetListMissionsString()) {
    EXPECT_TRUE(SavedData::LoadBool(m + "_isplayed", false)) << m;
    EXPECT_EQ(SavedData::LoadInt(m + "_obj_0", 0), 1) << m;
  }
  EXPECT_EQ(Centinelas::player_RankPoints(), 10000);
  for (int id = 1; id <= 4; ++id)
    EXPECT_TRUE(SavedData::LoadBool("characterID_unlocked_" + std::to_string(id), false)) << id;
  EXPECT_TRUE(SavedData::lastSaveSucceeded());
}

}  // namespace
