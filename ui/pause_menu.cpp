/*
 * Runs the overlay of a paused mission. PauseGame keeps the engine's time scale before it writes
 * zero, and GotoResume writes that value back, so the two work as a pair around previousScaleTime.
 * The option buttons store the new value through Centinelas first and then call the matching Check
 * method, which reads it back to rewrite the label; for graphics and frame rate that method also
 * applies the value to the engine. The sensitivity slider writes its factor, saved key and label
 * itself. GotoMenu leaves without resuming the mission.
 */
#include "ui/pause_menu.h"

#include <string>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/input/game_controls_ui.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/runtime/mission.h"
#include "platform/force_touch/input_manager.h"
#include "services/analytics/metricas.h"
#include "ui/custom_ui_position.h"
#include "ui/menu_links.h"
#include "ui/options/option_labels.h"

namespace {

// A label that is not set is skipped, so the refreshers can run with only some of the texts
// present.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}
// The scene's main screen effect: the mission's, else the first in the scene.
Nadir_LookupFilter* SceneFilter() {
  if (IMission* mission = IMission::Current())
    if (Nadir_LookupFilter* filter = mission->mymegafilter()) return filter;
  return engine::FindObjectOfType<Nadir_LookupFilter>();
}

}  // namespace

// The two delayed calls go by method name, so the names must match those registered in describe.
// Sensitivity is refreshed here because that also sets the touch factor: the saved value counts
// from the start of the mission, even if the overlay is never opened.
void PauseMenu::Start() {
  Show(false);
  Invoke("CheckForceTouch", 0.5f);
  Invoke("CheckHapticFeedback", 0.5f);
  if (!gameControls) gameControls = engine::FindObjectOfType<GameControlsUI>();
  checkSensibility();
  CheckInvertControls();
  CheckYAxis();
}

// The overlay is hidden through its canvas group and the object itself stays active.
// blocksRaycasts has to go off with alpha, or the invisible overlay would still catch touches.
// showing_ changes even without a group, because PauseGame relies on it.
void PauseMenu::Show(bool on) {
  showing_ = on;
  if (engine::CanvasGroup* group = mastercanvasgroup.get()) {
    group->alpha = on ? 1.0f : 0.0f;
    group->interactable = on;
    group->blocksRaycasts = on;
  }
}

void PauseMenu::PauseGame() {
  IMission* controller = IMission::Current();
  // A second pause would keep game time stopped as the time to resume to.
  if (!controller || showing_) return;
  using State = IMission::EstadosEscena;
  if (controller->estadoescena() == State::prefinal ||
      controller->estadoescena() == State::finalmision)
    return;
  controller->setIsPaused(true);
  Show(true);
  // Read before the zero is written: a mission running at 1 stores 1 here, and GotoResume returns
  // to it.
  previousScaleTime = engine::Time::timeScale();
  engine::Time::setTimeScale(0);
  // CheckForceFPS must come after CheckGraphics, as both write the target frame rate. With high
  // graphics and the 30 setting, the first asks for 60 and the second then leaves it at -1.
  CheckGraphics();
  CheckForceTouch();
  CheckForceFPS();
  CheckInvertControls();
  CheckYAxis();
  Metricas::AddUIInteraction("pause_menu", Centinelas::CurrentScreenName(), "show");
}

void PauseMenu::GotoResume() {
  if (IMission* controller = IMission::Current()) controller->setIsPaused(false);
  Show(false);
  engine::Time::setTimeScale(previousScaleTime);
  Metricas::AddUIInteraction("pause_menu", Centinelas::CurrentScreenName(), "cancel");
}

// The group stops taking input first, so a second press cannot start another load. showing_ stays
// true, which keeps PauseGame from stopping time again while the scene loads. The time scale
// belongs to the engine, not to the scene, so the zero of the pause must be replaced before
// leaving.
void PauseMenu::GotoMenu() {
  if (engine::CanvasGroup* group = mastercanvasgroup.get()) group->interactable = false;
  engine::Time::setTimeScale(Centinelas::TIMESCALE_GLOBAL);
  if (const auto& show = menuServices().showLoadingScreen) show(true);
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  Centinelas::LoadSceneAsync("main", true);
}

// The levels are 0 high, 1 medium and 2 low, and a press goes from low to high, high to medium,
// medium to low. Any value other than 1 or 2 is treated as high and becomes 1.
void PauseMenu::ChangeGraphics() {
  const int level = Centinelas::LevelGraphics();
  Centinelas::setLevelGraphics(level == 2 ? 0 : level == 1 ? 2 : 1);
  CheckGraphics();
}

// Low returns before the filter is looked up, so the filter keeps the isLow it had: after a step
// from medium to low it is still true. High clears it.
void PauseMenu::CheckGraphics() {
  const int level = Centinelas::LevelGraphics();
  if (level == 2) {
    SetText(graphicstouchtext, LoadLanguage::gettext("GRAPHICS: LOW"));
    engine::Application::setTargetFrameRate(-1);
    return;
  }
  // Unlike the options screen, the menus' time scale stays as it is.
  if (Nadir_LookupFilter* filter = SceneFilter()) filter->isLow = level == 1;
  SetText(graphicstouchtext,
          LoadLanguage::gettext(level == 1 ? "GRAPHICS: MEDIUM" : "GRAPHICS: HIGH"));
  engine::Application::setTargetFrameRate(level == 1 ? -1 : 60);
}

// Any stored value other than 60 counts as 30, so the first press then gives 60.
void PauseMenu::ChangeFPS() {
  Centinelas::setLevelFPS(Centinelas::LevelFPS() == 60 ? 30 : 60);
  CheckForceFPS();
}

void PauseMenu::CheckForceFPS() {
  const bool sixty = Centinelas::LevelFPS() == 60;
  SetText(fpstouchtext, sixty ? "FPS: 60" : "FPS: 30");
  engine::Application::setTargetFrameRate(sixty ? 60 : -1);
}

void PauseMenu::OnSliderChanged() {
  const engine::Slider* slider = sensibilidad.get();
  if (!slider) return;
  const float raw = slider->value();
  Centinelas::setfactor_sensibilidad_touch(option_labels::ClampSensitivity(raw));
  SavedData::SaveFloat("sensitivity", raw);  // the slider's own value, not the clamped factor
  SetText(sensibilidad_text, option_labels::SensitivityLabel(option_labels::ClampSensitivity(raw)));
}

// SetValueWithoutNotify moves the handle without running OnSliderChanged, which would save the key
// again. The factor is then taken from the slider's own value, so the label and the touch factor
// agree with the handle; without a slider the saved value is used, or 1 when nothing is saved.
void PauseMenu::checkSensibility() {
  const float saved = SavedData::LoadFloat("sensitivity", 1.0f);
  float factor = option_labels::ClampSensitivity(saved);
  if (engine::Slider* slider = sensibilidad.get()) {
    slider->SetValueWithoutNotify(saved);
    factor = option_labels::ClampSensitivity(slider->value());
  }
  Centinelas::setfactor_sensibilidad_touch(factor);
  SetText(sensibilidad_text, option_labels::SensitivityLabel(factor));
}

// The setting is stored before the loop because UpdatePositions gets no argument telling it which
// side to use.
void PauseMenu::ChangeInvertControls() {
  Centinelas::setInvertControls(!Centinelas::InvertControls());
  CheckInvertControls();
  for (customUIPosition* placed : engine::FindObjectsOfType<customUIPosition>(true))
    placed->UpdatePositions();
}

void PauseMenu::CheckInvertControls() {
  SetText(invertcontrols_text, option_labels::InvertControlsLabel());
}

void PauseMenu::ChangeYAxis() {
  Centinelas::setInvertYAxis(!Centinelas::InvertYAxis());
  CheckYAxis();
}

void PauseMenu::CheckYAxis() {
  SetText(invertYAxis_text, option_labels::InvertYAxisLabel());
}

void PauseMenu::Switch_ActiveForceTouch() {
  Centinelas::setForceTouchActivated(!Centinelas::ForceTouchActivated());
  CheckForceTouch();
  if (GameControlsUI* controls = gameControls.get()) controls->UpdateControls();
}

void PauseMenu::Switch_HapticFeedback() {
  Centinelas::setHapticFeedback(!Centinelas::HapticFeedback());  // stays off
  CheckHapticFeedback();
  if (GameControlsUI* controls = gameControls.get()) controls->UpdateControls();
}

// When the button is set and the device has no force touch, the button goes away and the label is
// left unwritten. Without a button the label is written whatever the device reports. Nothing here
// switches the button on again.
void PauseMenu::CheckForceTouch() {
  if (engine::GameObject* button = btnForceTouch.get();
      button &&
      InputManager::instance().forceTouchState() != InputManager::ForceTouchState::Available) {
    button->SetActive(false);
    return;
  }
  SetText(forcetouchtext,
          Centinelas::ForceTouchActivated() ? "FORCE TOUCH: ON" : "FORCE TOUCH: OFF");
}

void PauseMenu::CheckHapticFeedback() {
  if (engine::GameObject* button = btnHapticFeedback.get()) button->SetActive(false);
}

void PauseMenu::describe(engine::TypeBuilder<PauseMenu>& t) {
  using P = PauseMenu;
  // CheckForceTouch and CheckHapticFeedback are registered for the delayed calls in Start; the
  // other Check methods are called directly and need no entry.
  t.field("mastercanvasgroup", &P::mastercanvasgroup)
      .field("graphicstouchtext", &P::graphicstouchtext)
      .field("fpstouchtext", &P::fpstouchtext)
      .field("forcetouchtext", &P::forcetouchtext)
      .field("invertcontrols_text", &P::invertcontrols_text)
      .field("invertYAxis_text", &P::invertYAxis_text)
      .field("btnForceTouch", &P::btnForceTouch)
      .field("btnHapticFeedback", &P::btnHapticFeedback)
      .field("gameControls", &P::gameControls)
      .field("sensibilidad", &P::sensibilidad)
      .field("sensibilidad_text", &P::sensibilidad_text)
      .field("previousScaleTime", &P::previousScaleTime)
      .method("PauseGame", &P::PauseGame)
      .method("GotoResume", &P::GotoResume)
      .method("GotoMenu", &P::GotoMenu)
      .method("ChangeGraphics", &P::ChangeGraphics)
      .method("ChangeFPS", &P::ChangeFPS)
      .method("OnSliderChanged", &P::OnSliderChanged)
      .method("ChangeInvertControls", &P::ChangeInvertControls)
      .method("ChangeYAxis", &P::ChangeYAxis)
      .method("Switch_ActiveForceTouch", &P::Switch_ActiveForceTouch)
      .method("Switch_HapticFeedback", &P::Switch_HapticFeedback)
      .method("CheckForceTouch", &P::CheckForceTouch)
      .method("CheckHapticFeedback", &P::CheckHapticFeedback);
}
ENGINE_TYPE(PauseMenu);
