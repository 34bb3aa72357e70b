#pragma once
// The horizontal sweep: the laser faces the player, blinks twice, swings away by 60 to 180
// degrees and sweeps back through the player's bearing at the alarm speed. The emitter tilts
// halfway towards the player when the player is outside its vertical window. It hurts the player
// only while aiming or switching to aim.

#include "combat/special_enemies/lasers/laser_movement_behavior.h"

class LaserMovementHorizontalSweep : public LaserMovementCommands {
 public:
  static constexpr const char* kHitLog = "[LaserMovementHorizontalSweep] OnLaserHit ";

  engine::Vector3 localPos;  // the laser's local position when it started moving

  void OnLaserHit(const engine::Vector3& point, const engine::Vector3& normal) override;
  engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) override;
  // After `delay` seconds, tilts the emitter halfway towards `pos` over 0.5 s when `pos` lies
  // outside the laser's vertical window.
  engine::Routine<> align_to_pos(float delay, engine::Vector3 pos);

  static void describe(engine::TypeBuilder<LaserMovementHorizontalSweep>& t);

 protected:
  void beforeStartMoving() override;
};
