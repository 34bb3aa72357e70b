#pragma once
// The vertical sweep: the laser faces the player exactly, reaches twice the player's distance,
// blinks twice, tilts down to 35 degrees from straight down and then rises through the player
// to thirty degrees above level at the alarm speed, cools and re-aligns with the turret root.
// Half a second into each sweep the player may change cover sideways. It hurts the player in
// cover too. A bridge whose alarm speed is 0 or less gets no vertical sweep (an error names it).

#include "combat/special_enemies/lasers/laser_movement_behavior.h"

class LaserMovementVerticalSweep : public LaserMovementCommands {
 public:
  static constexpr float kCoverMoveDelay = 0.5f;
  static constexpr float kLowAngle = 35;    // degrees from straight down
  static constexpr float kHighAngle = 120;  // thirty degrees above level

  void Start() override;
  void OnLaserHit(const engine::Vector3& point, const engine::Vector3& normal) override;
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) override;
  // After `delay` seconds, turns the emitter back to the turret root's orientation over 1 s.
  engine::Routine<> alignwithturret(float delay);
  void LookUp();
  engine::Routine<> lookup();

  static void describe(engine::TypeBuilder<LaserMovementVerticalSweep>& t);

 protected:
  void beforeStartMoving() override;
  float coverMoveDelay() const override { return kCoverMoveDelay; }
  bool canSweep() override;

 private:
  bool reportedNoSpeed_ = false;
};
