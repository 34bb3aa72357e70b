#pragma once
// Finger-drag aiming: listens to the gesture recogniser's per-finger events while enabled and
// adds each counted step, in raw pixels, to the player's `posX` and `posY` (the player's
// per-frame control applies sensitivity, inversion and limits). The block of the screen where the
// fire buttons sit never aims: below 38 % of the height and right of 78 % of the width, or left
// of 30 % with inverted controls. A step of 90 px or more across is taken for a jump of the
// finger and ignored, as is every step while the player zooms with two fingers. Lifting the
// finger resets the aim input.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
struct FingerMotion;
}
class PlayerControl;

class FingerManager : public engine::Behaviour {
 public:
  engine::Ref<PlayerControl> myplayercontrol;  // the scene's first player when unset

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnFingerDown(const engine::FingerMotion& e);
  void OnFingerMove(const engine::FingerMotion& e);
  void OnFingerUp(const engine::FingerMotion&) {}
  void resetMax() { maxValue = 0; }

  static void describe(engine::TypeBuilder<FingerManager>& t);

 private:
  bool ForceTouchActivated = false;
  float maxValue = 0;
  int downListener_ = -1;
  int motionListener_ = -1;
  int upListener_ = -1;
};
