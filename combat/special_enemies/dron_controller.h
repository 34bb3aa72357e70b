#pragma once
// An enemy drone of a mission, made from the mission's drone record.

#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;

class dronController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontroller;
  bool isActivo = false;

  bool IsActive() const override { return isActivo; }

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while active; not alive once the booked damage reaches the health left.
  DamageState& AccumulateDamage(float damage);
  void CleanAccumulatedDamage();
  DamageState accDamage;

  static void describe(engine::TypeBuilder<dronController>& t);
};
