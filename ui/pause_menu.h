#pragma once
// The in-mission pause overlay: it stops game time and marks the mission paused, offers the
// options screen's controls and display options in a shorter form (graphics, frame rate,
// sensitivity, inverted buttons and vertical look, force touch, haptic feedback), and leads
// back to the mission or to the main menu. Options changed here take effect at once and are
// saved in the store in memory (the scene change writes the file). The pause touch button of the
// combat controls calls PauseGame.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Slider;
class Text;
}  // namespace engine
class GameControlsUI;

class PauseMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> mastercanvasgroup;  // the whole overlay
  engine::Ref<engine::Text> graphicstouchtext, fpstouchtext, forcetouchtext, invertcontrols_text,
      invertYAxis_text;
  engine::Ref<engine::GameObject> btnForceTouch, btnHapticFeedback;
  engine::Ref<GameControlsUI> gameControls;  // looked up in the scene when not set
  engine::Ref<engine::Slider> sensibilidad;
  engine::Ref<engine::Text> sensibilidad_text;
  float previousScaleTime = 1;  // the time scale before the pause

  void Start() override;

  // Nothing without a mission, once the mission is ending (prefinal, finalmision) or while the
  // overlay is up; otherwise marks the mission paused, shows the overlay and stops game time,
  // remembering the time scale it had.
  void PauseGame();
  // The mission goes on at the time scale it had before the pause.
  void GotoResume();
  // The main menu at the menus' time scale.
  void GotoMenu();
  bool isShowing() const { return showing_; }

  void ChangeGraphics();
  void ChangeFPS();
  void OnSliderChanged();
  void ChangeInvertControls();
  void ChangeYAxis();
  void Switch_ActiveForceTouch();
  void Switch_HapticFeedback();

  void CheckGraphics();
  void CheckForceFPS();
  void checkSensibility();
  void CheckInvertControls();
  void CheckYAxis();
  void CheckForceTouch();
  void CheckHapticFeedback();

  static void describe(engine::TypeBuilder<PauseMenu>& t);

 private:
  void Show(bool on);
  bool showing_ = false;
};
