#pragma once
// Pressure input: the harder the press, the closer to a shot; on sniper missions a light press
// raises the rifle into the scope and a hard press fires. The component turns the force-touch
// option off and disables itself when it starts; only the tutorial's pressure step enables it
// again. While enabled it waits for the mission to play, settles for one second, then follows
// the strongest touch each frame: the smoothed value jumps up at once and decays towards 0 (three
// times faster once the finger is lifted), and a reload holds it at 0. Timings are real time.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class GameControlsUI;
class PlayerControl;

class TouchiOS : public engine::Behaviour {
 public:
  engine::Ref<PlayerControl> myplayercontrol;  // the scene's first player when unset
  engine::Ref<GameControlsUI> ControlsUI;      // the scene's first panel at start when unset
  bool enablefortutorial = false;  // while set, pressure never fires on non-sniper missions
  float tiempoparaSalirZoom = 1.4f;
  float limitePresion = 2.05f;
  float FrancolimitePresion1 = 0.5f;
  float FrancolimitePresion2 = 2.7f;
  float FrancolimitePresion3 = 3;
  float lasttimePress = 0;
  bool isShoot = false;
  bool isLevantarse = false;  // the sniper rifle was raised by pressure
  float lastFrancoShoot = 0;
  float tiempoparaNextFrancoShoot = 0.5f;
  float actualForce = 0;
  float TargetForce = 0;
  float firstPlaying = 0;

  void Start() override;
  void Update() override;

  // Turns the force-touch option off when the device reports no touch pressure.
  void ForceTouchCheck();
  void DisableLimitePresion() { enablefortutorial = true; }
  void EnableLimitePresion() { enablefortutorial = false; }

  static void describe(engine::TypeBuilder<TouchiOS>& t);

 private:
  void LowerRifle(PlayerControl& player);
};
