/*
 * Switches, fills and captions the combat widgets for its callers and passes on haptic requests.
 * The layout calls read the force-touch option each time they run and set a button and its image
 * together through two small helpers. Reload and ShowCadency start routines that animate the same
 * fire image frame by frame; EndReload stops them and puts back what they would have restored. Two
 * flags link the calls: isforceHideReload overrides requests to show a reload button, and
 * aimTakenByReload_ remembers that a reload switched the aim button off.
 */
#include "combat/player/input/game_controls_ui.h"

#include <algorithm>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/haptics.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"

namespace {

using Mode = MissionConfigData::list_modes_player;

// Without a mission config the answer is false for every mode, so the sniper and bazooka extras
// stay off.
bool MissionModeIs(std::initializer_list<Mode> modes) {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  return config && std::find(modes.begin(), modes.end(), config->mode_player) != modes.end();
}

// Button and image are tested separately, so a widget with just one of them still switches.
void SetButton(engine::Button* button, engine::Image* image, bool enabled) {
  if (button) {
    button->setEnabled(enabled);
    button->interactable = enabled;
  }
  if (image) image->setEnabled(enabled);
}

// Unlike SetButton, this leaves interactable as it was. The reload buttons go through here.
void SetShown(engine::Button* button, engine::Image* image, bool shown) {
  if (button) button->setEnabled(shown);
  if (image) image->setEnabled(shown);
}

}  // namespace

void GameControlsUI::Start() {
  // Aim begins switched off; UpdateControls turns it on for sniper and bazooka missions when force
  // touch is off.
  EnableAimBtn(false);
  hf_enabled = Centinelas::HapticFeedback();
}

bool GameControlsUI::AimBtnEnabled() const {
  // A missing aim button reads as disabled, so a reload finds nothing to take away.
  engine::Button* aim = btn_apuntar.get();
  return aim && aim->enabled();
}

void GameControlsUI::EnableAimBtn(bool enabled) {
  SetButton(btn_apuntar.get(), btn_apuntar_image.get(), enabled);
}

void GameControlsUI::EnableFireBtn(bool enabled) {
  SetButton(btn_disparar.get(), btn_disparar_image.get(), enabled);
  // The forced hiding wins even when the fire button is being enabled. In the other branch the
  // pressure layout's reload button keeps its state.
  if (isforceHideReload) {
    SetShown(btn_reload.get(), btn_reload_image.get(), false);
    SetShown(btn_reload_forcetouch.get(), btn_reload_image_forcetouch.get(), false);
  } else {
    SetShown(btn_reload.get(), btn_reload_image.get(), enabled);
  }
}

void GameControlsUI::EnableZoomSlider(bool enabled) {
  if (engine::GameObject* slider = slider_zoom_obj.get()) slider->SetActive(enabled);
}

void GameControlsUI::UpdateControls() {
  bool forceTouch = Centinelas::ForceTouchActivated();
  if (forceTouch) {
    EnableFireBtn(false);
    EnableAimBtn(false);
  } else {
    EnableFireBtn(true);
    // This branch can only turn aim on. In other modes the button is left alone, so an aim button
    // enabled by another caller stays enabled.
    if (!AimBtnEnabled() && MissionModeIs({Mode::sniper, Mode::bazooka})) EnableAimBtn(true);
  }
  // Compared first so that SetActive is called only when the gauge's state has to change.
  if (engine::GameObject* gauge = slider_forceTouch_obj.get();
      gauge && gauge->activeSelf() != forceTouch)
    gauge->SetActive(forceTouch);
  hf_enabled = Centinelas::HapticFeedback();
}

void GameControlsUI::UpdateShowHideReload(bool isshow) {
  bool shown = isshow && !isforceHideReload;
  // Only the reload button of the current layout is touched; the other keeps whatever state it
  // had.
  if (Centinelas::ForceTouchActivated())
    SetShown(btn_reload_forcetouch.get(), btn_reload_image_forcetouch.get(), shown);
  else
    SetShown(btn_reload.get(), btn_reload_image.get(), shown);
}

void GameControlsUI::Hide_ReloadButton() {
  engine::Button* pressure = btn_reload_forcetouch.get();
  engine::Button* normal = btn_reload.get();
  // With force touch on but the pressure button missing or already off, control falls through to
  // the normal button and hides that one if it is enabled.
  if (Centinelas::ForceTouchActivated() && pressure && pressure->enabled())
    SetShown(pressure, btn_reload_image_forcetouch.get(), false);
  else if (normal && normal->enabled())
    SetShown(normal, btn_reload_image.get(), false);
}

void GameControlsUI::Reload(float reloadTime) {
  StartRoutine(&GameControlsUI::ReloadFill, reloadTime);
}

void GameControlsUI::ShowCadency(float cadencyTime) {
  StartRoutine(&GameControlsUI::CadencyFill, cadencyTime);
}

engine::Routine<> GameControlsUI::ReloadFill(float reloadTime) {
  if (engine::Image* fill = btn_disparar_image.get()) fill->setFillAmount(0);
  // Aim is recorded as taken only if it was on, so a reload begun with aim off does not switch it
  // on at the end.
  if (AimBtnEnabled()) {
    EnableAimBtn(false);
    aimTakenByReload_ = true;
  }
  float timeLeft = reloadTime;
  // A time of zero or less skips the loop, and with it the division by reloadTime: the fill goes
  // straight from 0 to 1 and aim comes back at once.
  while (timeLeft > 0) {
    co_await engine::NextFrame();
    timeLeft -= engine::Time::deltaTime();
    // The fill is the elapsed share: with a reloadTime of 2 and 0.5 left it is 1 - 0.5 / 2 = 0.75.
    // The last frame usually overshoots, say to -0.1, and the clamp to 0 keeps the result at 1.
    if (engine::Image* fill = btn_disparar_image.get())
      fill->setFillAmount(1 - std::max(timeLeft, 0.0f) / reloadTime);
    // Repeated every frame so that a call such as EnableFireBtn(true) during the reload does not
    // leave the button showing. The end of the fill does not show it again; that takes a later
    // call to UpdateShowHideReload or EnableFireBtn.
    UpdateShowHideReload(false);
  }
  if (engine::Image* fill = btn_disparar_image.get()) fill->setFillAmount(1);
  RestoreAimTakenByReload();
}

// Same arithmetic as ReloadFill, but the aim and reload buttons are left alone: a cadencyTime of
// 0.2 with 0.05 left gives 0.75. Zero or negative times again skip the division.
engine::Routine<> GameControlsUI::CadencyFill(float cadencyTime) {
  if (engine::Image* fill = btn_disparar_image.get()) fill->setFillAmount(0);
  float timeLeft = cadencyTime;
  while (timeLeft > 0) {
    co_await engine::NextFrame();
    timeLeft -= engine::Time::deltaTime();
    if (engine::Image* fill = btn_disparar_image.get())
      fill->setFillAmount(1 - std::max(timeLeft, 0.0f) / cadencyTime);
  }
  if (engine::Image* fill = btn_disparar_image.get()) fill->setFillAmount(1);
}

void GameControlsUI::RestoreAimTakenByReload() {
  // The second test covers aim having been turned on by another call during the reload. The flag
  // is cleared either way, so a second restore does nothing.
  if (aimTakenByReload_ && !AimBtnEnabled()) EnableAimBtn(true);
  aimTakenByReload_ = false;
}

void GameControlsUI::EndReload() {
  // A stopped ReloadFill does not reach its closing lines, so the full fill and the return of aim
  // are repeated below. A running rate-of-fire fill stops here too, and the full image suits both.
  StopAllRoutines();
  if (engine::Image* fill = btn_disparar_image.get()) fill->setFillAmount(1);
  RestoreAimTakenByReload();
}

void GameControlsUI::UpdateForceTouchControl(float fillamount) {
  if (engine::Image* gauge = slider_forceTouch_image.get()) gauge->setFillAmount(fillamount);
  // Worked out on each call, so the caption is emptied and the mark hidden as soon as the mode is
  // not sniper.
  bool sniper = MissionModeIs({Mode::sniper});
  if (engine::Text* caption = slider_forceTouch_text1.get())
    caption->text = sniper ? LoadLanguage::gettext("Zoom") : std::string();
  if (engine::GameObject* mark = slider_forceTouch_linezoom.get()) mark->SetActive(sniper);
}

void GameControlsUI::OnDamageFeedback() {
  // The flag is a copy taken in Start and refreshed by UpdateControls or the setter, so a changed
  // option has no effect here before one of those runs. When it is off, the log line is skipped as
  // well.
  if (!hf_enabled) return;
  engine::Debug::Log("Damage Feedback");
  engine::Haptics::Impact(engine::HapticImpact::Light);
}

void GameControlsUI::TriggerLightFeedback() {
  if (!hf_enabled) return;
  engine::Debug::Log("TriggerLightFeedback");
  engine::Haptics::Impact(engine::HapticImpact::Light);
}

void GameControlsUI::TriggerMediumFeedback() {
  if (!hf_enabled) return;
  engine::Debug::Log("TriggerMediumFeedback");
  engine::Haptics::Impact(engine::HapticImpact::Medium);
}

void GameControlsUI::TriggerHeavyFeedback() {
  if (!hf_enabled) return;
  engine::Debug::Log("TriggerHardFeedback");
  engine::Haptics::Impact(engine::HapticImpact::Heavy);
}

void GameControlsUI::TriggerSuccessFeedback() {
  if (!hf_enabled) return;
  engine::Debug::Log("TriggerSuccessFeedback");
  // Success has its own haptic call instead of an impact strength.
  engine::Haptics::Success();
}

void GameControlsUI::describe(engine::TypeBuilder<GameControlsUI>& t) {
  // isforceHideReload and the private flags are not in this list; they start from their
  // initialisers in the header and change through the methods.
  t.field("btn_disparar", &GameControlsUI::btn_disparar)
      .field("btn_disparar_image", &GameControlsUI::btn_disparar_image)
      .field("btn_reload", &GameControlsUI::btn_reload)
      .field("btn_reload_image", &GameControlsUI::btn_reload_image)
      .field("btn_reload_forcetouch", &GameControlsUI::btn_reload_forcetouch)
      .field("btn_reload_image_forcetouch", &GameControlsUI::btn_reload_image_forcetouch)
      .field("slider_forceTouch_image", &GameControlsUI::slider_forceTouch_image)
      .field("slider_forceTouch_obj", &GameControlsUI::slider_forceTouch_obj)
      .field("slider_forceTouch_text1", &GameControlsUI::slider_forceTouch_text1)
      .field("slider_forceTouch_linezoom", &GameControlsUI::slider_forceTouch_linezoom)
      .field("slider_forceTouch_text3", &GameControlsUI::slider_forceTouch_text3)
      .field("btn_moveLeft", &GameControlsUI::btn_moveLeft)
      .field("btn_moveRight", &GameControlsUI::btn_moveRight)
      .field("btn_moveFwd", &GameControlsUI::btn_moveFwd)
      .field("btn_moveBack", &GameControlsUI::btn_moveBack)
      .field("btn_avanzar", &GameControlsUI::btn_avanzar)
      .field("btn_apuntar", &GameControlsUI::btn_apuntar)
      .field("btn_apuntar_image", &GameControlsUI::btn_apuntar_image)
      .field("btn_apuntar_text", &GameControlsUI::btn_apuntar_text)
      .field("slider_zoom_obj", &GameControlsUI::slider_zoom_obj)
      .field("btn_fastintro", &GameControlsUI::btn_fastintro)
      .field("fastintro_canvasgroup", &GameControlsUI::fastintro_canvasgroup)
      .field("panelperks", &GameControlsUI::panelperks)
      .field("cardperk_template", &GameControlsUI::cardperk_template)
      .field("quickaction", &GameControlsUI::quickaction)
      .field("quickaction_filled", &GameControlsUI::quickaction_filled)
      .field("quickaction_arrow_refs", &GameControlsUI::quickaction_arrow_refs)
      .field("quickaction_arrow", &GameControlsUI::quickaction_arrow)
      .field("quickaction_DecisionFloat", &GameControlsUI::quickaction_DecisionFloat)
      .field("quickaction_arrow_image", &GameControlsUI::quickaction_arrow_image)
      .field("quickaction_porce_text", &GameControlsUI::quickaction_porce_text);
}
ENGINE_TYPE(GameControlsUI);
