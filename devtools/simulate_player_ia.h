#pragma once
// The auto-play bot: placed in a mission scene (the `coverline play` main job adds it), it
// starts the mission after `initialStart` seconds, then plays the shooting by itself as a finger
// would: it picks a live soldier of the current wave, drags the aim toward its head and fires
// when the head is under the screen centre and the weapon allows a shot.
//
// When no soldier of the wave list can be drawn (all dead, or waiting for their turn), it aims
// at what else the wave has left, without drawing: the first live soldier of the wave off the
// list (one a spawner brought in), else the first live drone, else the first live mech at a
// part that its shots can damage now.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "missions/runtime/mission.h"

namespace engine {
class Camera;
class Transform;
struct Vector3;
}  // namespace engine

class EnemyController;
class MechController;
class PlayerControl;

class SimulatePlayerIA : public engine::Behaviour {
 public:
  engine::Ref<PlayerControl> myplayer;
  MissionRef myscenecontroller;
  engine::Ref<engine::Camera> CamaraPlayerCam;
  float initialStart = 8;
  int initialEnemyID = 0;
  float factorM = 1;
  engine::Ref<EnemyController> target;
  bool apuntando = false;
  // Set by a road whose player cannot reach the fire button (a lesson covers it, or holds it):
  // the bot still aims but sends no shot.
  bool holdFire = false;

  void Start() override;
  void Update() override;

  // One frame of a finger aiming `player` through `camera` at the world point `aim`: the aim is
  // dragged by the point's offset from the screen centre, in pixels, times `factor`, and the
  // shoot command is sent when the point lies within 1.5 px of the centre and the weapon takes
  // it. True when it fired. The bot's own aim; the campaign test's player uses it too.
  static bool AimAndFire(PlayerControl& player, const engine::Camera& camera,
                         const engine::Vector3& aim, float factor);
  // The two halves of AimAndFire: the drag (true when the point lies within 1.5 px of the
  // centre), and the shoot command sent when the weapon takes it (true when sent).
  static bool DragToward(PlayerControl& player, const engine::Camera& camera,
                         const engine::Vector3& aim, float factor);
  static bool Fire(PlayerControl& player);

  // The part of a mech that a shot damages now: a side cannon while one stands, then the cabin
  // (whose hits go to the machine once it is broken), else the hull; null without parts.
  static const engine::Transform* MechPartToAimAt(const MechController& mech);

  static void describe(engine::TypeBuilder<SimulatePlayerIA>& t);

 private:
  engine::Routine<> BeginPlaying();
  // One frame of aiming at `aim`: the drag toward it, and the shot when it is centred.
  void AimAndShoot(const engine::Transform& aim);
  // Whether a draw from the wave list could give a target: a listed soldier active and alive.
  static bool AnyListedSoldierToDraw(const IMission& scene);
  // The first live, active soldier of the current wave that is not on the wave list.
  static EnemyController* SoldierOffTheList(const IMission& scene);
  // With no soldier to aim at: the first live drone of the wave, else a part of its first live
  // mech; null when there is neither.
  static const engine::Transform* MachineToAimAt(const IMission& scene);
};
