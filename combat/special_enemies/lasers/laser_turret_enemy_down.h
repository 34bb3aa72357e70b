#pragma once
// The down laser turret enemy: it aims its beam down at the player's position and sweeps it
// sideways across the ground there, so that the beam reaches a player in cover too. Two seconds
// into each sweep the player may change cover to the sides; the moves close when the sweep ends.
// Its moves and sweeps turn at the bridge's speeds.

#include "combat/special_enemies/lasers/laser_turret_enemy.h"

class LaserTurretEnemyDown : public LaserTurretEnemy {
 public:
  static constexpr float kCoverMoveDelay = 2;
  static constexpr const char* kHitLog = "[LaserTurretEnemyDown] OnLaserHit ";

  float MinAngleOnSweep_Degs = 80;   // least swing before the sweep
  float MaxAngleOnSweep_Degs = 160;  // largest swing before the sweep

  void OnBeforeActivate() override;
  void OnLaserHit(const engine::Vector3& point, const engine::Vector3& normal) override;
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) override;

  static void describe(engine::TypeBuilder<LaserTurretEnemyDown>& t);

 protected:
  void beforeMove() override;
  float coverMoveDelay() const override { return kCoverMoveDelay; }
  void deathSteps() override;
};
