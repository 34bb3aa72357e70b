// The combat controls panel: the reload and rate-of-fire fills of the fire button and the aim
// button a reload takes and gives back (also when the fill is stopped), the layout for the
// force-touch option by mission mode, the reload buttons forced hidden, the gauge caption, and
// the haptic calls staying silent; the player's start laying the controls out.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/input/haptics.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "tests/support/engine_fixture.h"

namespace {

using Mode = MissionConfigData::list_modes_player;

// Holds a panel built by hand from the buttons, images and gauge that the tests read, together
// with a mission config of its own whose player mode each test can choose.
class GameControlsUITest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Ten frames a second make a frame 0.1 s long, so the fills can be worked out by counting
    // steps.
    SetFrameRate(10);
    // The mission config is a static shared beyond this test, so the old one is kept here and put
    // back in TearDown.
    previousConfig_ = MLoadMission::missionconfigData;
    config_ = std::make_shared<MissionConfigData>();
    MLoadMission::missionconfigData = config_;
    ui_ = engine::GameObject::Create("ControlsUI")->AddComponent<GameControlsUI>();
    Button("Fire", ui_->btn_disparar, ui_->btn_disparar_image);
    Button("Aim", ui_->btn_apuntar, ui_->btn_apuntar_image);
    Button("Reload", ui_->btn_reload, ui_->btn_reload_image);
    Button("ReloadForceTouch", ui_->btn_reload_forcetouch, ui_->btn_reload_image_forcetouch);
    ui_->slider_forceTouch_obj = engine::GameObject::Create("Gauge");
    // The gauge starts hidden, so a test that finds it shown knows the panel did it.
    ui_->slider_forceTouch_obj->SetActive(false);
    ui_->slider_forceTouch_image = ui_->slider_forceTouch_obj->AddComponent<engine::Image>();
    ui_->slider_forceTouch_text1 =
        engine::GameObject::Create("Caption")->AddComponent<engine::Text>();
    ui_->slider_forceTouch_linezoom = engine::GameObject::Create("ZoomMark");
    Step();  // its start turns the aim button off
  }
  void TearDown() override {
    MLoadMission::missionconfigData = previousConfig_;
    EngineTest::TearDown();
  }
  // Fills the two references passed in; the button and its image sit on the same object.
  static void Button(const char* name, engine::Ref<engine::Button>& button,
                     engine::Ref<engine::Image>& image) {
    auto* go = engine::GameObject::Create(name);
    image = go->AddComponent<engine::Image>();
    button = go->AddComponent<engine::Button>();
  }
  // True only when the button is enabled, can be pressed and is drawn. One missing part is enough
  // for false, so EXPECT_FALSE(AimOn()) does not tell which part is off.
  bool AimOn() const {
    return ui_->btn_apuntar->enabled() && ui_->btn_apuntar->interactable &&
           ui_->btn_apuntar_image->enabled();
  }
  float Fill() const { return ui_->btn_disparar_image->fillAmount(); }

  std::shared_ptr<MissionConfigData> previousConfig_;
  std::shared_ptr<MissionConfigData> config_;
  GameControlsUI* ui_ = nullptr;
};

TEST_F(GameControlsUITest, AReloadFillsTheFireButtonAndGivesTheAimButtonBack) {
  EXPECT_FALSE(AimOn());
  // The aim button starts off, and a reload gives back only what it took, so it is switched on
  // first.
  ui_->EnableAimBtn(true);
  ui_->Reload(1.0f);
  EXPECT_EQ(Fill(), 0);
  EXPECT_FALSE(AimOn());
  // Five frames of 0.1 s are half of the 1 s reload, hence a fill of 0.5.
  Step(5);
  EXPECT_NEAR(Fill(), 0.5f, 1e-4f);
  EXPECT_FALSE(ui_->btn_reload->enabled()) << "the reload button stays hidden while filling";
  // That makes 1.1 s in all, one frame more than the reload, so rounding in the summed time cannot
  // leave the fill just short of 1.
  Step(6);
  EXPECT_EQ(Fill(), 1);
  EXPECT_TRUE(AimOn());
}

TEST_F(GameControlsUITest, EndReloadStopsTheFillsAndRestoresOnlyTheAimButtonTheReloadTook) {
  struct Case {
    const char* name;
    bool aimBefore;
  };
  for (const Case& c : {Case{"aim on before", true}, Case{"aim off before", false}}) {
    SCOPED_TRACE(c.name);
    ui_->EnableAimBtn(c.aimBefore);
    ui_->Reload(1.0f);
    // Both fills now run on the same image, and EndReload has to stop the two of them.
    ui_->ShowCadency(1.0f);
    Step(3);
    EXPECT_FALSE(AimOn());
    ui_->EndReload();
    EXPECT_EQ(ui_->runningRoutineCount(), 0u);
    EXPECT_EQ(Fill(), 1);
    EXPECT_EQ(AimOn(), c.aimBefore);
    // Another second, as long as the whole reload: a routine that survived would move the fill or
    // switch the aim button in this time.
    Step(10);
    EXPECT_EQ(Fill(), 1);
    EXPECT_EQ(AimOn(), c.aimBefore);
  }
}

TEST_F(GameControlsUITest, TheRateOfFireFillsTheFireButtonOverItsInterval) {
  ui_->ShowCadency(0.5f);
  EXPECT_EQ(Fill(), 0);
  Step(2);
  // Two frames are 0.2 s of the 0.5 s interval: 0.2 / 0.5 = 0.4.
  EXPECT_NEAR(Fill(), 0.4f, 1e-4f);
  // Brings the total to 0.6 s, past the end of the interval.
  Step(4);
  EXPECT_EQ(Fill(), 1);
  EXPECT_EQ(ui_->runningRoutineCount(), 0u);
}

// The force-touch case uses sniper mode, which shows the aim button in plain layout, so its
// absence there comes from force touch and not from the mode.
TEST_F(GameControlsUITest, TheLayoutFollowsTheForceTouchOptionAndTheMissionMode) {
  struct Case {
    const char* name;
    bool forceTouch;
    Mode mode;
    bool fire, aim, gauge;
  };
  const Case cases[] = {
      {"force touch", true, Mode::sniper, false, false, true},
      {"sniper", false, Mode::sniper, true, true, false},
      {"bazooka", false, Mode::bazooka, true, true, false},
      {"submachine gun", false, Mode::submachinegun, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The option itself stays on in all cases and only the device's support changes, so the plain
    // layouts also show that the option has no effect without support.
    engine::Input::setTouchPressureSupported(c.forceTouch);
    Centinelas::setForceTouchActivated(true);
    config_->mode_player = c.mode;
    // Switched off before each layout, so a visible aim button must come from UpdateControls and
    // not from the case before.
    ui_->EnableAimBtn(false);
    ui_->UpdateControls();
    EXPECT_EQ(ui_->btn_disparar->enabled(), c.fire);
    EXPECT_EQ(ui_->btn_disparar_image->enabled(), c.fire);
    EXPECT_EQ(ui_->btn_reload->enabled(), c.fire);
    EXPECT_EQ(AimOn(), c.aim);
    EXPECT_EQ(ui_->slider_forceTouch_obj->activeSelf(), c.gauge);
  }
}

// The player lays the controls out for the options when it starts.
TEST_F(GameControlsUITest, ThePlayersStartLaysTheControlsOut) {
  for (bool forceTouch : {true, false}) {
    SCOPED_TRACE(forceTouch ? "force touch" : "plain touch");
    engine::Input::setTouchPressureSupported(forceTouch);
    Centinelas::setForceTouchActivated(true);
    config_->mode_player = Mode::sniper;
    // The fire button and the gauge are set to the opposite of the expected layout, so the checks
    // below pass only if the player's start changed them.
    ui_->EnableFireBtn(!forceTouch);
    ui_->EnableAimBtn(false);
    ui_->slider_forceTouch_obj->SetActive(!forceTouch);
    auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    Step();
    EXPECT_EQ(player->ControlsUI.get(), ui_);
    EXPECT_EQ(ui_->btn_disparar->enabled(), !forceTouch);
    EXPECT_EQ(AimOn(), !forceTouch);
    EXPECT_EQ(ui_->slider_forceTouch_obj->activeSelf(), forceTouch);
    // Removes the player at once, so the next pass starts with a new one alone.
    engine::DestroyImmediate(player->gameObject());
  }
}

TEST_F(GameControlsUITest, AForcedHiddenReloadStaysHiddenWhateverTheFireButton) {
  ui_->EnableBtnReload(false);
  // The layout shows the reload button together with the fire button, so this call would bring it
  // back if the forced hiding did not win.
  ui_->EnableFireBtn(true);
  EXPECT_TRUE(ui_->btn_disparar->enabled());
  EXPECT_FALSE(ui_->btn_reload->enabled());
  EXPECT_FALSE(ui_->btn_reload_forcetouch->enabled());
  ui_->UpdateShowHideReload(true);
  EXPECT_FALSE(ui_->btn_reload->enabled());
  // Lifts the forced hiding; the same request that was refused above now shows the button.
  ui_->EnableBtnReload(true);
  ui_->UpdateShowHideReload(true);
  EXPECT_TRUE(ui_->btn_reload->enabled());
  ui_->Hide_ReloadButton();
  EXPECT_FALSE(ui_->btn_reload->enabled());
  EXPECT_FALSE(ui_->btn_reload_image->enabled());
}

TEST_F(GameControlsUITest, TheGaugeCaptionAndZoomMarkShowOnSniperMissionsOnly) {
  // Sniper runs first, so the bazooka pass has to clear a caption and hide a mark that are really
  // there.
  for (Mode mode : {Mode::sniper, Mode::bazooka}) {
    bool sniper = mode == Mode::sniper;
    SCOPED_TRACE(sniper ? "sniper" : "bazooka");
    config_->mode_player = mode;
    ui_->UpdateForceTouchControl(0.25f);
    // The fill follows the pressure value in both modes; only the caption and the mark depend on
    // the mode.
    EXPECT_EQ(ui_->slider_forceTouch_image->fillAmount(), 0.25f);
    EXPECT_EQ(ui_->slider_forceTouch_text1->text, sniper ? LoadLanguage::gettext("Zoom") : "");
    EXPECT_EQ(ui_->slider_forceTouch_linezoom->activeSelf(), sniper);
  }
}

TEST_F(GameControlsUITest, HapticsStaySilentInThisEdition) {
  // The option is switched on, so the silence checked below cannot be put down to the player's
  // setting.
  Centinelas::setHapticFeedback(true);
  ui_->UpdateControls();
  EXPECT_FALSE(ui_->Hf_enabled());
  ui_->OnDamageFeedback();
  ui_->TriggerLightFeedback();
  ui_->TriggerMediumFeedback();
  ui_->TriggerHeavyFeedback();
  ui_->TriggerSuccessFeedback();
  EXPECT_TRUE(engine::Haptics::recorded().empty());
}

}  // namespace
