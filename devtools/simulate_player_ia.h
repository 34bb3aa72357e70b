#pragma once
// The auto-play bot: placed in a mission scene (the `coverline play` main job adds it), it
// starts the mission after `initialStart` seconds, then plays the shooting by itself as a finger
// would: it picks a live soldier of the current wave, drags the aim toward its head and fires
// when the head is under the screen centre and the weapon allows a shot.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
}

class EnemyController;
class PlayerControl;
class SceneController;

class SimulatePlayerIA : public engine::Behaviour {
 public:
  engine::Ref<PlayerControl> myplayer;
  engine::Ref<SceneController> myscenecontroller;
  engine::Ref<engine::Camera> CamaraPlayerCam;
  float initialStart = 8;
  int initialEnemyID = 0;
  float factorM = 1;
  engine::Ref<EnemyController> target;
  bool apuntando = false;

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<SimulatePlayerIA>& t);

 private:
  engine::Routine<> BeginPlaying();
  // One frame of aiming at `target`: the drag toward its head, and the shot when it is centred.
  void AimAndShoot(EnemyController& enemy);
};
