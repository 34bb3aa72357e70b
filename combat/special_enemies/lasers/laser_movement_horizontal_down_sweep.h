#pragma once
// The horizontal down sweep: the laser faces the player, tilts to the player's elevation and is
// shortened to the player's distance, blinks twice (or shows its charge effect when it has no
// heat hint), swings away by MinAngleOnSweep_Degs to MaxAngleOnSweep_Degs and sweeps back through
// the player at the alarm speed. Two seconds into each sweep the player may change cover
// sideways. It hurts the player in cover too.

#include "combat/special_enemies/lasers/laser_movement_behavior.h"

class LaserMovementHorizontalDownSweep : public LaserMovementCommands {
 public:
  static constexpr const char* kHitLog = "[LaserMovementHorizontalDownSweep] OnLaserHit ";
  static constexpr float kCoverMoveDelay = 2;

  float MinAngleOnSweep_Degs = 80;
  float MaxAngleOnSweep_Degs = 160;

  void OnLaserHit(const engine::Vector3& point, const engine::Vector3& normal) override;
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) override;
  // After `delay` seconds, tilts the emitter to the player's elevation over 1 s.
  engine::Routine<> lookAtPlayer(float delay);
  engine::Routine<> lookAtPos(float delay, engine::Vector3 pos);  // as lookAtPlayer
  // Turns the emitter towards straight up at 180 degrees per second for 1 s.
  void LookUp();
  engine::Routine<> lookup();

  static void describe(engine::TypeBuilder<LaserMovementHorizontalDownSweep>& t);

 protected:
  void beforeStartMoving() override;
  float coverMoveDelay() const override { return kCoverMoveDelay; }
};
