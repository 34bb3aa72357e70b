#pragma once
// A destructible object of the level, or a damageable part of an enemy vehicle. So far it holds
// its health values, the vehicle it belongs to and the pending damage of shots on their way;
// taking damage and being destroyed come with the destruction work.

#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class JeepControllerAni;

class DestructionSimple : public engine::Behaviour {
 public:
  float initialDamage = 0;                    // full health
  float actualDamage = 0;                     // current health
  bool AfectaCoverCercano = false;            // it protects a nearby player cover point
  engine::Ref<JeepControllerAni> JeepLinked;  // the vehicle it belongs to, may be empty
  bool isDamaged = false;                     // destroyed
  bool afectaDisparoCertero = false;          // a hit on it counts as an accurate shot
  bool PaintInRed = false;  // level: like a vehicle's part, a target of the player's crosshair
  DamageState accDamage;

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while the component is enabled; not alive once the booked damage reaches the
  // current health.
  DamageState& AccumulateDamage(float damage);
  // Booked damage 0; alive while not destroyed.
  void CleanAccumulatedDamage();

  static void describe(engine::TypeBuilder<DestructionSimple>& t);
};
