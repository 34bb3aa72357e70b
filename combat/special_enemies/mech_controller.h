#pragma once
// A mech of a mission: a walking, armoured enemy made from the mission's mech record.

#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;

// A mech's pending damage: overall and per part (indexed by part code).
class MechDamageState : public DamageState {
 public:
  std::vector<float> PartAccumulatedDamage;
};

class MechController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontroller;
  bool isActivo = false;

  bool IsActive() const override { return isActivo; }

  // The pending-damage ledger of shots that land after a delay.
  MechDamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage on the part hit and overall, while active; not alive once the overall booked
  // damage reaches the mech's health.
  MechDamageState& AccumulateDamage(float damage, int parteAlcanzada);
  // Every sum to 0; alive again while the mech has health.
  void CleanAccumulatedDamage();
  MechDamageState accDamage;

  static void describe(engine::TypeBuilder<MechController>& t);
};
