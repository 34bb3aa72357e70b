#pragma once
// OptionsMenu: the options screen of the menu scenes, an overlay kept in the scene and shown and
// hidden through its canvas group. It shows and changes the graphics level, the frame rate, the
// language, music and sound effects, the touch sensitivity, inverted buttons and vertical look,
// force touch (only where the device reads touch pressure) and haptic feedback (never available
// in this edition); it opens the credits and the cloud storage screen, restores store purchases
// and shows the version. Every option but the language is a key of the saved store; the screen
// writes the keys, their readers apply them. Hiding the screen writes the save file.
//
// Back: showing the screen pushes it on the upper bar once, opening the credits once more; back
// closes the credits first, then the screen. The screen's own close buttons go through the
// bar's back while the screen is on the bar's stack, so its counter and the stack stay in step.
//
// Both CheckGraphics (60 frames a second for high graphics, else the platform default) and
// CheckForceFPS (60 or the platform default) set the engine's target frame rate: the last one
// run decides.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Slider;
class Text;
}  // namespace engine
class CanvasUIUpper;
class checkMusic;

class OptionsMenu : public engine::Behaviour, public IBackButtonHandler {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasOptions";
  static constexpr float kDimmedAlpha = 0.25f;
  static constexpr float kStoreTimeout = 10;  // seconds

  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<engine::CanvasGroup> optionscanvasgroup;
  engine::Ref<engine::Text> graphicstouchtext, fpstouchtext, languagetext, musictext, soundfxtext,
      invertcontrols_text, invertYAxis_text, forcetouchtext, haptictext, versiontext;
  engine::Ref<engine::CanvasGroup> forcetouchcanvas, hapticcanvas;
  engine::Ref<engine::Slider> sensibilidad;
  engine::Ref<engine::Text> sensibilidad_text;
  engine::Ref<engine::GameObject> creditsobj;
  engine::InterfaceRef<ICloudStorageScreen> StorageOptions;
  engine::Ref<::checkMusic> mymusic;
  std::string error;  // the last store connection error

  // IBackButtonHandler.
  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  // Buttons.
  void ChangeGraphics();
  void ChangeFPS();
  void changeMusic();
  void ChangeSounds();
  void OnSliderChanged();
  void ChangeInvertControls();
  void ChangeYAxis();
  void Switch_ActiveForceTouch();
  void Switch_HapticFeedback();
  void changeLanguage();
  void OpenCredits();
  void CloseCredits();
  void OpenStorageOptions();
  void ShowCloudOptions();
  void CloseStorageOptions() {}
  void StartRecord() {}
  void StopRecord() {}
  void CheckVideo() {}
  void Notifications_Toggle();
  void RestorePurchases();
  void HideOptions();

  void ShowOptions();
  // Writes the save file and hides the screen; reloads the scene when the cloud screen asks.
  void hide();
  bool isShown() const;

  // Refreshers: one label from its saved value (and what the option sets).
  void CheckGraphics();
  void CheckForceFPS();
  void CheckLanguage();
  void checkMusic();
  void checkSensibility();
  void CheckInvertControls();
  void CheckYAxis();
  void CheckForceTouch();
  void CheckHapticFeedback();

  // Store: the purchases restored behind the connecting panel; ConnectToStore yields whether
  // the purchaser connected, false every frame while it connects (counted on frame time).
  engine::Routine<> restorePurchases();
  engine::Routine<bool> ConnectToStore(float timeout);

  // Developer operations.
  void unlockAll();
  void MoreCups();
  void MoreMoney();
  void MoreGold();
  void MoreTickets();

  void Start() override;

  static void describe(engine::TypeBuilder<OptionsMenu>& t);

 private:
  engine::Routine<> initStorage();
  // The bar holds this screen on top of its back stack with views to close.
  bool ClosesThroughTheBar() const;
  void CloseCreditsView();
  void HideOptionsView();
  void SetDimmed(engine::CanvasGroup* group, bool dimmed);

  int counter = 0;
};
