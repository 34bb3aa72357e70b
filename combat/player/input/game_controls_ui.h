#pragma once
// The combat controls panel of a mission: fire, aim and reload buttons, the pressure gauge, the
// move and skip-intro buttons, the sniper zoom slider, the perk area and the quick-time widgets.
// The player controller, the tutorials and the pause menu switch its buttons; it animates the
// fire button's fill while a reload or the rate of fire runs, and offers the haptic calls (the
// haptic option always reads false in this edition, so they stay silent).
//
// Every widget is set with the scene; a missing one is skipped. The move buttons, skip-intro and
// quick-time widgets are only held here: the player controller shows, hides and fills them.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class GameControlsUI : public engine::Behaviour {
 public:
  template <class T>
  using Ref = engine::Ref<T>;

  Ref<engine::Button> btn_disparar;
  Ref<engine::Image> btn_disparar_image;  // its fill shows reload and rate-of-fire progress
  Ref<engine::Button> btn_reload;
  Ref<engine::Image> btn_reload_image;
  Ref<engine::Button> btn_reload_forcetouch;  // the reload button of the pressure layout
  Ref<engine::Image> btn_reload_image_forcetouch;
  Ref<engine::Image> slider_forceTouch_image;  // the pressure gauge
  Ref<engine::GameObject> slider_forceTouch_obj;
  Ref<engine::Text> slider_forceTouch_text1;           // gauge caption
  Ref<engine::GameObject> slider_forceTouch_linezoom;  // zoom mark on the gauge
  Ref<engine::Text> slider_forceTouch_text3;
  Ref<engine::GameObject> btn_moveLeft;
  Ref<engine::GameObject> btn_moveRight;
  Ref<engine::GameObject> btn_moveFwd;
  Ref<engine::GameObject> btn_moveBack;
  Ref<engine::GameObject> btn_avanzar;
  Ref<engine::Button> btn_apuntar;  // aim
  Ref<engine::Image> btn_apuntar_image;
  Ref<engine::Text> btn_apuntar_text;
  Ref<engine::GameObject> slider_zoom_obj;  // optional
  Ref<engine::GameObject> btn_fastintro;
  Ref<engine::CanvasGroup> fastintro_canvasgroup;
  Ref<engine::GameObject> panelperks;
  Ref<engine::GameObject> cardperk_template;
  Ref<engine::GameObject> quickaction;
  Ref<engine::Image> quickaction_filled;
  std::vector<Ref<engine::Transform>> quickaction_arrow_refs;
  Ref<engine::Transform> quickaction_arrow;
  Ref<engine::Image> quickaction_DecisionFloat;
  Ref<engine::Image> quickaction_arrow_image;
  Ref<engine::Text> quickaction_porce_text;

  bool isforceHideReload = false;

  bool Hf_enabled() const { return hf_enabled; }
  void Hf_enabled(bool value) { hf_enabled = value; }

  void Start() override;

  // The button's component, its interactability and its image.
  void EnableAimBtn(bool enabled);
  // The same for the fire button; then both reload buttons off while the reload is forced
  // hidden, else the normal one follows `enabled`.
  void EnableFireBtn(bool enabled);
  // Takes effect at the next EnableFireBtn or UpdateShowHideReload.
  void EnableBtnReload(bool enabled) { isforceHideReload = !enabled; }
  void EnableZoomSlider(bool enabled);
  // The layout for the force-touch option: with it, the gauge instead of fire and aim.
  void UpdateControls();
  void UpdateShowHideReload(bool isshow);
  void Hide_ReloadButton();
  // Fills the fire image over `reloadTime` seconds, with the aim button off meanwhile.
  void Reload(float reloadTime);
  // Stops every fill and gives back the aim button a stopped reload fill had taken.
  void EndReload();
  // Fills the fire image over `cadencyTime` seconds.
  void ShowCadency(float cadencyTime);
  // The gauge's fill; on sniper missions its "Zoom" caption and mark.
  void UpdateForceTouchControl(float fillamount);
  void UpdateZoomBtnText_4x() {}

  void OnDamageFeedback();
  void TriggerLightFeedback();
  void TriggerMediumFeedback();
  void TriggerHeavyFeedback();
  void TriggerSuccessFeedback();

  bool AimBtnEnabled() const;

  static void describe(engine::TypeBuilder<GameControlsUI>& t);

 private:
  engine::Routine<> ReloadFill(float reloadTime);
  engine::Routine<> CadencyFill(float cadencyTime);
  void RestoreAimTakenByReload();

  bool hf_enabled = false;
  bool aimTakenByReload_ = false;  // a reload fill turned the aim button off
};
