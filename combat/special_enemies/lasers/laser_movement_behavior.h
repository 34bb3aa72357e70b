#pragma once
// Laser movement patterns: what drives one laser member of a composite laser enemy (the stacked
// laser). A pattern turns the member's LaserTurret at random, attacks the player with timed laser
// sweeps and turns the laser's hits into damage to the player. The owner writes the member's
// enemy bridge and player, starts it with StartMoving() and stops it with StopMovement(); between
// the two it runs from a command queue (0 move, 1 sweep) fed by two request loops, until the
// bridge is dead.
//
// LaserMovementBehavior is the base the owner holds; LaserMovementCommands is the queue, the
// request loops, the pump and the random moves the three kinds share
// (laser_movement_horizontal_sweep.h, laser_movement_horizontal_down_sweep.h,
// laser_movement_vertical_sweep.h).

#include <deque>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class CustomEnemy;
class LaserTurret;
class ParticlesDamagedController;
class PlayerControl;

class LaserMovementBehavior : public engine::Behaviour {
 public:
  engine::Ref<LaserTurret> Laser;        // the member's laser
  float Damage = 0;                      // not read by the kinds: the damage comes from the bridge
  engine::Ref<PlayerControl> player;     // written by the owner at activation
  engine::Ref<CustomEnemy> EnemyBridge;  // written by the owner when it is created
  engine::Ref<engine::Collider> Col;     // enabled by StartMoving()
  engine::Ref<engine::GameObject> Explosion;          // optional: shown by the owner at destruction
  engine::Ref<ParticlesDamagedController> Particles;  // damage looks, driven by the owner
  engine::Vector2 VerticalMovementRange;

  virtual void StartMoving() {}
  virtual void StopMovement() {}
  engine::Routine<> moveLocally(engine::Vector3 localPosition);

  static void describe(engine::TypeBuilder<LaserMovementBehavior>& t);
};

class LaserMovementCommands : public LaserMovementBehavior {
 public:
  static constexpr int kMoveCommand = 0;
  static constexpr int kSweepCommand = 1;

  std::deque<int> commands;        // taken from the front, appended at the back
  int moveCommandsRequested = 0;   // moves queued and not yet started
  int sweepCommandsRequested = 0;  // sweeps queued and not yet started
  int MaxMoveCommandsRequests = 5;
  int MaxSweepCommandsRequests = 2;
  int MaxTurnsOnOneSide = 3;       // upper bound of `orientations`; the lower one is -3
  float MoveCommandFrequency = 1;  // seconds between move requests
  int orientations = 0;            // +1 for each left turn, -1 for each right turn
  float DelayCommands = 0;         // read by the owner
  bool SweepOnDetect = false;      // not read

  // Collider on, the laser's hit callback set, then the pump and both request loops started.
  void StartMoving() override;
  // Every routine of this member and of its laser stopped, the laser cooled, hidden and cleared;
  // the side cover moves that this member's own window opened are closed again.
  void StopMovement() override;
  // The laser's hit callback (the arguments are not used).
  virtual void OnLaserHit(const engine::Vector3& point, const engine::Vector3& normal) = 0;

  engine::Routine<> requestMoveCommand();
  engine::Routine<> requestAttackCommand();
  engine::Routine<> updateCommands();
  engine::Routine<> move();
  virtual engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) = 0;
  // The cover-move window: `time` seconds in, the player may change cover to the sides of the
  // current cover point.
  engine::Routine<> waitAndShowCommands(float time);

  static void describe(engine::TypeBuilder<LaserMovementCommands>& t);

 protected:
  // The kind's steps before StartMoving() enables the collider and starts the loops.
  virtual void beforeStartMoving() {}
  // Seconds into a sweep at which the kind's cover-move window opens; below 0: no window.
  virtual float coverMoveDelay() const { return -1; }
  // Asked before a sweep command starts; false skips it (no window, no sweep).
  virtual bool canSweep() { return true; }
  bool bridgeDead() const;
  engine::Vector3 playerPosition() const;
  // The laser's hit callback goes to OnLaserHit of this member while it exists.
  void setHitCallback();
  // The bridge's Damage to the player at its chest, along the laser's forward direction.
  void damagePlayer();
  // The two warning blinks before a sweep: 0.3 s of heat and 0.3 s of cooling, twice. False when
  // the laser went before a blink's heat or cooling began.
  engine::Routine<bool> warningBlinks();
  // Turns the emitter towards straight up at 180 degrees per second for 1 s.
  engine::Routine<> turnEmitterUp();
  // The laser's root turned to the bearing of the local direction `p` (its height dropped); the
  // answer is the side the sweep comes back from: -1 for a bearing to the right, +1 otherwise,
  // and by `orientations` when the root already faces it.
  engine::Routine<float> faceBearing(engine::Vector3 p);
  // A swing of `angle` degrees away from the bearing, then the sweep back through it at the
  // alarm speed for `T` seconds with the beam shown and testing `target`; a `charged` laser shows
  // its charge effect during the sweep.
  engine::Routine<> swingAndSweepBack(float angle, float side, float T,
                                      engine::Ref<engine::Transform> target, bool charged);
  // The side moves opened by this member's window are closed (the rest are left alone).
  void closeCoverMoves();
  // After a sweep: both side moves of the player's current cover point are closed.
  void closeSideMovesOfCurrentCover();

 private:
  bool openedRight_ = false;
  bool openedLeft_ = false;
  engine::RoutineHandle window_;
};
