#pragma once
// One combat button of the controls canvas. Role flags set with the scene decide what a press
// does: fire with hold-to-fire, the secondary action, reload, the four cover moves, the
// quick-time action, pause, skip intro or the zoom step. A press is taken only while the mission
// plays, except on the skip-intro button. A held fire button asks the player for a shot every
// frame; the weapon's own guards set the actual rate.
//
// Without a player in the scene every pointer event is ignored; each event looks again.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class PauseMenu;
class PlayerControl;

class DetectTouch : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
 public:
  template <class T>
  using Ref = engine::Ref<T>;

  Ref<PlayerControl> myplayer;  // the scene's first player when unset
  bool AlternateDownUp = false;
  bool Shoot = false;
  bool holdpressShoot = false;  // an accepted fire press whose finger is still down
  bool isReload = false;
  bool moveForward = false;
  bool moveBack = false;
  bool moveLeft = false;
  bool moveRight = false;
  bool ischangeZoom = false;
  Ref<engine::Slider> sliderzoom;
  int indexZoom = 0;            // 0, 1 or -1
  Ref<engine::Text> textoZoom;  // optional
  bool quickAction = false;
  bool isDown = false;
  bool ResetGame = false;
  bool FastIntro = false;
  Ref<PauseMenu> pauseMenu;  // found at start on a pause button

  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData&) override {}
  void OnChangeZoom() {}

  static void describe(engine::TypeBuilder<DetectTouch>& t);

 private:
  PlayerControl* FindPlayer();
  void Press(PlayerControl& player);
  void StepZoom(PlayerControl& player);
};
