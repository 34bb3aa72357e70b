/*
 * Runs the options screen. A change handler stores the new setting, then calls the matching Check
 * method, which reads the setting back, rewrites the label and, for graphics, frame rate and
 * music, applies it; storing must therefore come first. Start and ShowOptions use the same Check
 * methods to bring the screen up to date. Closing runs through the upper bar's back stack when
 * this menu is on top of it, and directly otherwise. Restoring purchases is a routine that
 * connects to the store when needed and reports failure in a dialog.
 */
#include "ui/options/options_menu.h"

#include <string>

#include "core/centinelas.h"
#include "core/check_music.h"
#include "core/load_language.h"
#include "core/localizable_text.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/definitions/m_load_mission.h"
#include "platform/force_touch/input_manager.h"
#include "services/analytics/metricas.h"
#include "ui/dialogs/error_ui.h"
#include "ui/options/option_labels.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Labels are optional: an unassigned one is skipped, so the Check methods still apply their
// settings.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace

void OptionsMenu::Start() {
  // A bar assigned beforehand is kept; the shared instance is the fallback.
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  hide();
  CheckGraphics();
  // Must follow CheckGraphics: both set the target frame rate and the last call wins, so the FPS
  // option decides at start.
  CheckForceFPS();
  CheckLanguage();
  checkMusic();
  checkSensibility();
  CheckInvertControls();
  CheckYAxis();
  // Started as a routine so that Start does not wait for the storage.
  StartRoutine(initStorage());
  SetText(versiontext, "v" + engine::Application::version());
}

engine::Routine<> OptionsMenu::initStorage() {
  // Without a registered service the routine ends at once.
  if (const auto& init = menuServices().initRemoteStorage) co_await init();
}

// --- showing and hiding ---

bool OptionsMenu::isShown() const {
  // Alpha is the record of whether the screen is open; a missing canvas group counts as closed.
  const engine::CanvasGroup* group = optionscanvasgroup.get();
  return group && group->alpha > 0;
}

void OptionsMenu::ShowOptions() {
  Metricas::AddUIInteraction("options", Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "info");
  if (engine::CanvasGroup* group = optionscanvasgroup.get()) {
    group->alpha = 1;
    // Alpha affects drawing alone. These two flags let the screen take input, and hide must clear
    // them so that an invisible screen does not catch taps.
    group->interactable = true;
    group->blocksRaycasts = true;
  }
  // The force touch and haptic rows are not filled by Start, so they get their first text here.
  CheckForceTouch();
  CheckGraphics();
  CheckHapticFeedback();
  CheckInvertControls();
  CheckYAxis();
  // Puts this menu on the back stack, so that a back press reaches OnBack.
  if (CanvasUIUpper* upper = UIUpper.get()) upper->show_backButton(this);
}

// Also called from Start, so it must work when the screen was never opened. Each call saves the
// local data.
void OptionsMenu::hide() {
  SavedData::saveAllDataLocal();
  if (engine::CanvasGroup* group = optionscanvasgroup.get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  // The scene is reloaded if the storage screen asks for it, after the save above has run.
  if (const ICloudStorageScreen* cloud = StorageOptions.get())
    if (cloud->ReloadScene()) Centinelas::ReloadScene();
}

// --- back ---

bool OptionsMenu::ClosesThroughTheBar() const {
  const CanvasUIUpper* upper = UIUpper.get();
  // The top entry must be this menu: with another handler on top, Back would close that one
  // instead.
  if (!upper || counter <= 0 || upper->backStack().empty()) return false;
  return upper->backStack().back().get() == this;
}

void OptionsMenu::OnBack() {
  // One step is used up per call, whichever view it closes. Open credits lie above the options, so
  // they go first.
  --counter;
  if (creditsobj && creditsobj->activeSelf())
    CloseCreditsView();
  else
    HideOptionsView();
}

void OptionsMenu::CloseCreditsView() {
  if (engine::GameObject* credits = creditsobj.get()) credits->SetActive(false);
}

void OptionsMenu::HideOptionsView() {
  // Navigation comes before hide, as hide can end in a scene reload.
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  hide();
}

// The number of steps is taken from counter once, because OnBack lowers counter during the loop.
// With the credits open over the options, counter is 2: the first step closes the credits and the
// second the screen. The loop also stops as soon as another handler is on top.
void OptionsMenu::HideOptions() {
  // Each back step closes the innermost view (the credits, then the screen).
  for (int steps = counter; steps > 0 && ClosesThroughTheBar(); --steps) UIUpper->Back();
  // Reached with the screen still open when there is no bar or this menu is not on top of its
  // stack; both views are then closed directly.
  if (isShown()) {
    CloseCreditsView();
    HideOptionsView();
  }
}

void OptionsMenu::CloseCredits() {
  // Without this check, a call with the credits already closed would spend a back step and close
  // the options.
  if (!creditsobj || !creditsobj->activeSelf()) return;
  if (ClosesThroughTheBar())
    UIUpper->Back();
  else
    CloseCreditsView();
}

void OptionsMenu::OpenCredits() {
  if (engine::GameObject* credits = creditsobj.get()) credits->SetActive(true);
  // The same handler is pushed a second time, so the credits and the screen each have a back step.
  if (CanvasUIUpper* upper = UIUpper.get()) upper->show_backButton(this);
}

// --- options ---

void OptionsMenu::ChangeGraphics() {
  int level = Centinelas::LevelGraphics();
  // Cycles 0, 1, 2 and back to 0, which the labels show as high, medium, low. A stored value
  // outside that range goes to 1.
  level = level == 0 ? 1 : level == 1 ? 2 : level == 2 ? 0 : 1;
  Centinelas::setLevelGraphics(level);
  Metricas::AddOptionsChange("LevelGraphics", std::to_string(level));
  CheckGraphics();
}

void OptionsMenu::CheckGraphics() {
  // A level other than 1 or 2 is treated as high and asks for 60 frames; medium and low pass -1,
  // the same value CheckForceFPS passes when 60 is off.
  const int level = Centinelas::LevelGraphics();
  const char* label = level == 1   ? "GRAPHICS: MEDIUM"
                      : level == 2 ? "GRAPHICS: LOW"
                                   : "GRAPHICS: HIGH";
  SetText(graphicstouchtext, LoadLanguage::gettext(label));
  engine::Application::setTargetFrameRate(level == 1 || level == 2 ? -1 : 60);
  Centinelas::UpdateScreenResolution();
}

void OptionsMenu::ChangeFPS() {
  // A stored value other than 60 counts as the lower choice, so the first switch from it gives 60.
  const int fps = Centinelas::LevelFPS() == 60 ? 30 : 60;
  Centinelas::setLevelFPS(fps);
  Metricas::AddOptionsChange("Levelfps", std::to_string(fps));
  CheckForceFPS();
}

void OptionsMenu::CheckForceFPS() {
  const bool sixty = Centinelas::LevelFPS() == 60;
  SetText(fpstouchtext, sixty ? "FPS: 60" : "FPS: 30");
  engine::Application::setTargetFrameRate(sixty ? 60 : -1);
}

void OptionsMenu::changeMusic() {
  Centinelas::setMusicOn(!Centinelas::MusicOn());
  checkMusic();
}

void OptionsMenu::ChangeSounds() {
  Centinelas::setSoundFxOn(!Centinelas::SoundFxOn());
  checkMusic();
}

// Shared by the music and sound toggles, so either one refreshes both labels and the audio object.
void OptionsMenu::checkMusic() {
  SetText(musictext, LoadLanguage::gettext(Centinelas::MusicOn() ? "MUSIC: ON" : "MUSIC: OFF"));
  SetText(soundfxtext,
          LoadLanguage::gettext(Centinelas::SoundFxOn() ? "SOUNDS FX: ON" : "SOUNDS FX: OFF"));
  // The leading :: is required: inside this class the plain name checkMusic means this method,
  // which hides the global class.
  if (!mymusic) mymusic = engine::FindObjectOfType<::checkMusic>();
  if (::checkMusic* music = mymusic.get()) music->CheckAudio();
}

void OptionsMenu::OnSliderChanged() {
  const engine::Slider* slider = sensibilidad.get();
  if (!slider) return;
  const float raw = slider->value();
  Centinelas::setfactor_sensibilidad_touch(raw);
  SavedData::SaveFloat("sensitivity", raw);  // the slider's own value, not the clamped factor
  SetText(sensibilidad_text, option_labels::SensitivityLabel(option_labels::ClampSensitivity(raw)));
}

// Brings slider, factor and label into line with the saved value, 1 when none is stored. The saved
// number itself is written back unclamped. Without a slider, a saved 3 gives factor 2 and the
// label " x2.00".
void OptionsMenu::checkSensibility() {
  const float saved = SavedData::LoadFloat("sensitivity", 1.0f);
  float factor = option_labels::ClampSensitivity(saved);
  if (engine::Slider* slider = sensibilidad.get()) {
    // Set without notifying, so loading the value does not run the change handler as if the player
    // had moved the slider.
    slider->SetValueWithoutNotify(saved);
    // Read back from the slider so that the factor matches the value it actually holds.
    factor = option_labels::ClampSensitivity(slider->value());
  }
  Centinelas::setfactor_sensibilidad_touch(factor);
  SavedData::SaveFloat("sensitivity", saved);
  SetText(sensibilidad_text, option_labels::SensitivityLabel(factor));
}

void OptionsMenu::ChangeInvertControls() {
  Centinelas::setInvertControls(!Centinelas::InvertControls());
  CheckInvertControls();
}

void OptionsMenu::CheckInvertControls() {
  SetText(invertcontrols_text, option_labels::InvertControlsLabel());
}

void OptionsMenu::ChangeYAxis() {
  Centinelas::setInvertYAxis(!Centinelas::InvertYAxis());
  CheckYAxis();
}

void OptionsMenu::CheckYAxis() {
  SetText(invertYAxis_text, option_labels::InvertYAxisLabel());
}

void OptionsMenu::SetDimmed(engine::CanvasGroup* group, bool dimmed) {
  if (!group) return;
  group->alpha = dimmed ? kDimmedAlpha : 1;
  // A dimmed row stays visible but does not respond.
  group->interactable = !dimmed;
}

void OptionsMenu::Switch_ActiveForceTouch() {
  Centinelas::setForceTouchActivated(!Centinelas::ForceTouchActivated());
  Metricas::AddOptionsChange("ForceTouch", Centinelas::ForceTouchActivated() ? "True" : "False");
  CheckForceTouch();
}

void OptionsMenu::CheckForceTouch() {
  // Availability is tested before the stored choice, so a device without force touch shows the row
  // as unavailable even if the setting is on.
  if (InputManager::instance().forceTouchState() != InputManager::ForceTouchState::Available) {
    SetDimmed(forcetouchcanvas.get(), true);
    SetText(forcetouchtext, LoadLanguage::gettext("FORCE TOUCH: NOT AVAILABLE"));
    return;
  }
  SetDimmed(forcetouchcanvas.get(), false);
  SetText(forcetouchtext,
          LoadLanguage::gettext(Centinelas::ForceTouchActivated() ? "FORCE TOUCH: ON"
                                                                  : "FORCE TOUCH: OFF"));
}

void OptionsMenu::Switch_HapticFeedback() {
  Centinelas::setHapticFeedback(!Centinelas::HapticFeedback());
  Metricas::AddOptionsChange("HapticFeedback", "False");
  CheckHapticFeedback();
}

void OptionsMenu::CheckHapticFeedback() {
  SetDimmed(hapticcanvas.get(), true);
  SetText(haptictext, LoadLanguage::gettext("HAPTIC_FEEDBACK_NOT_AVAILABLE"));
}

void OptionsMenu::changeLanguage() {
  LoadLanguage::change_language();
  // Labels that translate themselves are refreshed first. The calls below rebuild captions this
  // menu puts together in code, which would otherwise keep the previous language.
  for (LocalizableText* label : engine::FindObjectsOfType<LocalizableText>()) label->CheckText();
  Metricas::AddOptionsChange("Language", LoadLanguage::language());
  CheckLanguage();
  CheckForceTouch();
  CheckGraphics();
  CheckHapticFeedback();
  CheckInvertControls();
  CheckYAxis();
}

void OptionsMenu::CheckLanguage() {
  // The key is the same for every language; gettext decides the text shown.
  SetText(languagetext, LoadLanguage::gettext("LANGUAGE: ENGLISH"));
}

void OptionsMenu::OpenStorageOptions() {
  if (ICloudStorageScreen* cloud = StorageOptions.get()) cloud->Show();
}

void OptionsMenu::ShowCloudOptions() {
  OpenStorageOptions();
}

void OptionsMenu::Notifications_Toggle() {
  engine::Debug::Log("[Notifications_Toggle] switching notifications");
}

// --- the store ---

void OptionsMenu::RestorePurchases() {
  StartRoutine(restorePurchases());
}

namespace {
// A missing service counts as not initialized, which leads restorePurchases to the error dialog.
bool PurchaserInitialized() {
  const auto& ask = menuServices().isPurchaserInitialized;
  return ask && ask();
}
}  // namespace

// The connecting panel is hidden on both ways out, success and failure, so an added early exit
// must hide it too.
engine::Routine<> OptionsMenu::restorePurchases() {
  const UpperBarServices& bar = upperBarServices();
  if (bar.showConnectingPanel) bar.showConnectingPanel();
  if (!PurchaserInitialized()) co_await ConnectToStore(kStoreTimeout);
  // Asked again after the wait: the purchaser's own state decides, not the result of
  // ConnectToStore.
  if (PurchaserInitialized()) {
    if (const auto& restore = menuServices().restorePurchases) co_await restore();
    if (bar.hideConnectingPanel) bar.hideConnectingPanel();
    co_return;
  }
  if (bar.hideConnectingPanel) bar.hideConnectingPanel();
  if (const auto& dialog = menuServices().errorDialog)
    if (ErrorUI* errorUI = dialog())
      errorUI->Show(LoadLanguage::gettext("STORE_CONNECTION_ERROR"), error,
                    LoadLanguage::gettext("OK"), nullptr);
}

// Starts the store connection and waits, frame by frame, until it stops connecting or the time
// runs out. The reason for a failure is left in error.
engine::Routine<bool> OptionsMenu::ConnectToStore(float timeout) {
  const UpperBarServices& bar = upperBarServices();
  if (bar.initializePurchasing) bar.initializePurchasing();
  bool connected = false;
  auto connecting = [&bar] { return bar.isPurchaserConnecting && bar.isPurchaserConnecting(); };
  // Frame time is taken off before each yield, so a timeout of 1 s at 0.1 s a frame lasts about
  // ten frames. If no connection is under way, the loop is skipped.
  for (float t = timeout; t > 0 && connecting();) {
    t -= engine::Time::deltaTime();
    co_yield connected;
  }
  // Still connecting after the loop means the time ran out. Otherwise the attempt has ended, and
  // an empty last error counts as connected.
  if (connecting()) {
    error = LoadLanguage::gettext("STORE_CONNECTION_TIMEOUT");
  } else {
    const auto& lastError = menuServices().purchaserLastError;
    error = lastError ? lastError() : UpperBarServices::kNoStore;
    connected = error.empty();
  }
  co_yield connected;
  co_return connected;
}

// --- developer operations ---

void OptionsMenu::unlockAll() {
  // Writes progress straight into the saved data: two keys for each listed mission, the rank
  // points, and characters 1 to 4.
  for (const std::string& mission : MLoadMission::GetListMissionsString()) {
    SavedData::SaveBool(mission + "_isplayed", true);
    SavedData::SaveInt(mission + "_obj_0", 1);
  }
  SavedData::SaveInt("rankpoints", 10000);
  for (int id = 1; id <= 4; ++id)
    SavedData::SaveBool("characterID_unlocked_" + std::to_string(id), true);
  // Saved before the scene changes, so the values are stored by the time the missions scene loads.
  SavedData::saveAllDataLocal();
  engine::SceneManager::LoadScene("missions");
}

void OptionsMenu::MoreCups() {
  // The grant functions are static and take the bar as a pointer, so these four calls are made
  // even when no bar is assigned.
  CanvasUIUpper::GrantCups(UIUpper.get(), 100);
}

void OptionsMenu::MoreMoney() {
  CanvasUIUpper::GrantMoney(UIUpper.get(), 50000);
}

void OptionsMenu::MoreGold() {
  CanvasUIUpper::GrantGold(UIUpper.get(), 100);
}

void OptionsMenu::MoreTickets() {
  CanvasUIUpper::GrantTickets(UIUpper.get(), 1);
}

// Binds string names to the widgets and to the handlers, which take no arguments. When renaming a
// member, keep its string unless everything that refers to it by name changes too.
void OptionsMenu::describe(engine::TypeBuilder<OptionsMenu>& t) {
  using C = OptionsMenu;
  t.field("UIUpper", &C::UIUpper)
      .field("optionscanvasgroup", &C::optionscanvasgroup)
      .field("graphicstouchtext", &C::graphicstouchtext)
      .field("fpstouchtext", &C::fpstouchtext)
      .field("languagetext", &C::languagetext)
      .field("musictext", &C::musictext)
      .field("soundfxtext", &C::soundfxtext)
      .field("invertcontrols_text", &C::invertcontrols_text)
      .field("invertYAxis_text", &C::invertYAxis_text)
      .field("forcetouchtext", &C::forcetouchtext)
      .field("haptictext", &C::haptictext)
      .field("versiontext", &C::versiontext)
      .field("forcetouchcanvas", &C::forcetouchcanvas)
      .field("hapticcanvas", &C::hapticcanvas)
      .field("sensibilidad", &C::sensibilidad)
      .field("sensibilidad_text", &C::sensibilidad_text)
      .field("creditsobj", &C::creditsobj)
      .field("StorageOptions", &C::StorageOptions)
      .field("mymusic", &C::mymusic)
      .method("ChangeGraphics", &C::ChangeGraphics)
      .method("ChangeFPS", &C::ChangeFPS)
      .method("changeMusic", &C::changeMusic)
      .method("ChangeSounds", &C::ChangeSounds)
      .method("OnSliderChanged", &C::OnSliderChanged)
      .method("ChangeInvertControls", &C::ChangeInvertControls)
      .method("ChangeYAxis", &C::ChangeYAxis)
      .method("Switch_ActiveForceTouch", &C::Switch_ActiveForceTouch)
      .method("Switch_HapticFeedback", &C::Switch_HapticFeedback)
      .method("changeLanguage", &C::changeLanguage)
      .method("OpenCredits", &C::OpenCredits)
      .method("CloseCredits", &C::CloseCredits)
      .method("OpenStorageOptions", &C::OpenStorageOptions)
      .method("ShowCloudOptions", &C::ShowCloudOptions)
      .method("CloseStorageOptions", &C::CloseStorageOptions)
      .method("StartRecord", &C::StartRecord)
      .method("StopRecord", &C::StopRecord)
      .method("CheckVideo", &C::CheckVideo)
      .method("Notifications_Toggle", &C::Notifications_Toggle)
      .method("RestorePurchases", &C::RestorePurchases)
      .method("HideOptions", &C::HideOptions)
      .method("ShowOptions", &C::ShowOptions)
      .method("unlockAll", &C::unlockAll)
      .method("MoreCups", &C::MoreCups)
      .method("MoreMoney", &C::MoreMoney)
      .method("MoreGold", &C::MoreGold)
      .method("MoreTickets", &C::MoreTickets);
}
ENGINE_TYPE(OptionsMenu);
