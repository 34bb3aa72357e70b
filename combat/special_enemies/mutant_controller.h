#pragma once
// A mutant of a mission, made from the mission's mutant record.

#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;

class MutantController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontrol;
  bool isActivo = false;

  bool IsActive() const override { return isActivo; }

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while active; not alive once the booked damage reaches the health left.
  DamageState& AccumulateDamage(float damage);
  void CleanAccumulatedDamage();
  DamageState accDamage;

  static void describe(engine::TypeBuilder<MutantController>& t);
};
