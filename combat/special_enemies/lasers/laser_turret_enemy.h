#pragma once
// The laser turret enemy: a turret standing at a point of the level that turns at random and,
// from time to time, sweeps its laser beam across the player. It warns with two heat blinks,
// swings past the player and sweeps back through at full speed. Its beam hurts a player who aims
// (or turns to aim) and spares one who stays behind cover. Hits on it flash its laser and show
// its damage stages; the killing hit stops everything at once, leaves the laser cold and dark and
// shows its explosion where the hit landed.
//
// The down and vertical-sweep kinds (laser_turret_enemy_down.h, laser_turret_enemy_sweep.h)
// share this shape and add a cover-move window: shortly into each sweep the player may change
// cover to the sides of the current cover point, and those moves close when the sweep ends (or
// when the turret dies or stops: the sides its own window opened close with it).

#include "combat/special_enemies/lasers/laser_turret_enemy_commands.h"

class LaserTurret;
class ParticlesDamagedController;

class LaserTurretEnemy : public LaserEnemyCommands {
 public:
  static constexpr float kBlinkTime = 0.3f;  // each heat blink of the warning

  engine::Ref<LaserTurret> Laser;                           // level: the turret mechanics
  engine::Ref<ParticlesDamagedController> ParticlesDamage;  // level: the damage stages
  engine::Ref<engine::GameObject> Explosion;  // optional: shown at the killing hit's point

  // Hooks into the bridge and the laser.
  void Awake() override;

  // The bridge's hooks: before its activation's wait; once it is active (placement, then the
  // start wait); after each accepted hit has lowered its health.
  virtual void OnBeforeActivate() {}
  void OnActive();
  void OnDamageReceived(engine::Transform* t, float dmg, const engine::Vector3& direction,
                        const engine::Vector3& point);
  // The laser's hit callback: the player loses the bridge's Damage while aiming.
  virtual void OnLaserHit(const engine::Vector3& point, const engine::Vector3& normal);

  // Waits until the mission plays, then DelayCommands, then starts the command loops.
  engine::Routine<> waitForStartMission();
  engine::Routine<> move() override;
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) override;
  // The cover-move window: `time` seconds in, the moves to the current cover point's side
  // neighbours open (each side that has one).
  engine::Routine<> waitAndShowCommands(float time);

  // The sides this turret's own window opened and no sweep's end has closed yet.
  bool openedRightMove() const { return openedRight_; }
  bool openedLeftMove() const { return openedLeft_; }

  static void describe(engine::TypeBuilder<LaserTurretEnemy>& t);

 protected:
  // The laser's turning speed before each move (the plain kind keeps the laser's own).
  virtual void beforeMove() {}
  // Seconds into a sweep at which the cover-move window opens; below 0: no window.
  virtual float coverMoveDelay() const { return -1; }
  // The laser's steps on the killing hit, after every routine was stopped.
  virtual void deathSteps();
  // The four warning blinks, each waited.
  engine::Routine<> warningBlinks();

  void sweepCommandTaken() override;
  void sweepCommandDone() override;
  void commandsEnded() override;
  // Closes each side move of the current cover point that has a neighbour.
  void closeCoverMoves();
  // Closes only the side moves this turret's window opened.
  void closeOwnCoverMoves();

 private:
  bool openedRight_ = false;
  bool openedLeft_ = false;
};
