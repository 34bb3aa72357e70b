#pragma once
// A spider robot of a mission, made from the mission's spider record.

#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"

class PlayerControl;
class SpiderPart;

class SpiderController : public SpecialEnemy {
 public:
  engine::Ref<PlayerControl> myplayercontroller;
  bool IsActivo = false;

  bool IsActive() const override { return IsActivo; }

  // The pending-damage ledger of shots that land after a delay (the body's; parts keep their
  // own).
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage on the part's ledger when a part is given, else on the body's, only while the
  // spider is active and the ledger alive; not alive once the booked damage reaches the health
  // of the part or of the body. Returns the ledger booked on.
  DamageState& AccumulateDamage(float damage, SpiderPart* part);
  // The body's ledger and its parts' to 0; alive while health is left.
  void CleanAccumulatedDamage();
  DamageState accDamage;

  static void describe(engine::TypeBuilder<SpiderController>& t);
};
