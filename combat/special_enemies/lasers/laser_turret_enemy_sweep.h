#pragma once
// The vertical-sweep laser turret enemy: it turns to face the player exactly, blinks twice, tilts
// its beam down to 30 degrees from straight down and then raises it through the player to thirty
// degrees above level at the bridge's alarm speed, with the beam reaching twice the player's
// distance. Half a second into each sweep the player may change cover to the sides; the moves
// close when the sweep ends. Its beam hurts a player in cover too. A bridge whose alarm speed is
// 0 or less gets no vertical sweep: the sweep does not start and an error names the enemy.

#include "combat/special_enemies/lasers/laser_turret_enemy.h"

class LaserTurretSweep : public LaserTurretEnemy {
 public:
  static constexpr float kCoverMoveDelay = 0.5f;
  static constexpr float kLowAngle = 30;    // degrees from straight down
  static constexpr float kHighAngle = 120;  // thirty degrees above level
  static constexpr float kPauseAtLow = 0.2f;

  void OnBeforeActivate() override;
  void OnLaserHit(const engine::Vector3& point, const engine::Vector3& normal) override;
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) override;

  static void describe(engine::TypeBuilder<LaserTurretSweep>& t);

 protected:
  void beforeMove() override;
  float coverMoveDelay() const override { return kCoverMoveDelay; }
  void deathSteps() override;
  bool sweepAllowed() override;

 private:
  bool reportedNoSpeed_ = false;
};
