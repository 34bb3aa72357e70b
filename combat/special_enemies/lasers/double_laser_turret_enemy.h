#pragma once
// The double laser turret enemy: one enemy with two emitters, each with its own collider, damage
// stages and explosion, behind one bridge whose health is split into two equal shares. While both
// live they turn as mirror images and attack with a scissor sweep: they swing to opposite sides
// of the player and sweep towards each other across the player (only the first one's turret and
// beam sounds play). When one is destroyed the other carries on alone with the moves and sweeps of
// a single turret, after the start of its loops again; when both are destroyed the enemy dies.
// The beams hurt a player who aims (or turns to aim). Hits on anything but a living emitter are
// given back to the bridge.

#include "combat/special_enemies/lasers/laser_turret_enemy_commands.h"

class LaserTurret;
class ParticlesDamagedController;

class DoubleLaserTurretEnemy : public LaserEnemyCommands {
 public:
  static constexpr float kBlinkTime = 0.3f;
  static constexpr float kAlignTime = 0.5f;  // the pitch alignment's duration
  static constexpr const char* kLaser1HitLog = "[DoubleLaserTurrentEnemy] OnLaser1Hit ";
  static constexpr const char* kLaser2HitLog = "[DoubleLaserTurrentEnemy] OnLaser2Hit ";
  static constexpr const char* kDeadLog = "[DoubleLaserTurretEnemy:updateCommands]Dead!";

  // A hit belongs to an emitter when the part hit is the emitter's own object.
  engine::Ref<LaserTurret> Laser1, Laser2;
  engine::Ref<ParticlesDamagedController> ParticlesDamage1, ParticlesDamage2;
  engine::Ref<engine::GameObject> Explosion1, Explosion2;  // optional
  float laser1_health = 0;                                 // remaining share of each emitter
  float laser2_health = 0;
  float laser_health = 0;  // one emitter's full share
  bool laser1_destroyed = false;
  bool laser2_destroyed = false;

  void Awake() override;

  // Shares of half the bridge's initial health.
  void OnBeforeActivate();
  // Placement, the start of the loops, and the second emitter's turret and beam muted.
  void OnActive();
  void OnDamageReceived(engine::Transform* t, float dmg, const engine::Vector3& direction,
                        const engine::Vector3& point);
  // What a hit of `dmg` on `t`, `pending` already booked there, will cost the bridge: up to
  // what a living emitter has left of its share, nothing elsewhere.
  float ShareOfHit(const engine::Transform* t, float dmg, float pending) const;
  void OnLaser1Hit(const engine::Vector3& point, const engine::Vector3& normal);
  void OnLaser2Hit(const engine::Vector3& point, const engine::Vector3& normal);

  // Waits until the mission plays, aligns both emitters' pitch with the player, waits
  // DelayCommands and starts the command loops.
  engine::Routine<> startPumpCommands();
  // When `pos` lies outside the emitter's vertical field `vfov`, pitches it half way towards
  // `pos` over half a second, with its laser sound.
  engine::Routine<> align_to_pos(float delay, engine::Ref<LaserTurret> emitter, float vfov,
                                 engine::Vector3 pos);
  engine::Routine<> move() override;
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) override;

  bool Laser1Alive() const { return laser1_health > 0; }
  bool Laser2Alive() const { return laser2_health > 0; }

  static void describe(engine::TypeBuilder<DoubleLaserTurretEnemy>& t);

 protected:
  void commandsEnded() override;

 private:
  void damagePlayer(const LaserTurret* emitter);
  // The emitter's share lowered by a hit; true when the hit destroyed it.
  bool hitEmitter(LaserTurret* emitter, ParticlesDamagedController* particles, float& share,
                  float dmg);
  // The destruction of an emitter whose last hit left it `share` (0 or less) at `point`; the
  // survivor, when alive, carries on alone after the start of the loops again.
  void destroyEmitter(engine::Transform* part, LaserTurret* emitter, float share,
                      engine::GameObject* explosion, const engine::Vector3& point,
                      LaserTurret* survivor, bool survivorAlive);
  // One emitter's blinks, swing, fire and cool-down alone.
  engine::Routine<> singleSweep(engine::Ref<LaserTurret> emitter, int side, float time,
                                engine::Ref<engine::Transform> target);
  void startAlign(LaserTurret* emitter, const engine::Vector3& pos);
};
