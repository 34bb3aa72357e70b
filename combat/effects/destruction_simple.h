#pragma once
// A destructible object of the level, or a damageable part of an enemy vehicle: its health
// values, the vehicle it belongs to, the pending damage of shots on their way, and the damage
// that lowers its health (destroyed at 0, never when indestructible) with a push. Its particles,
// impact audio and destroyed look come with the destruction work.

#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"

class CoberturaEnemy;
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
  bool isIndestructible = false;
  int PrioridadEnLaExplosion = 1;  // blasts damage it after the targets of smaller priority
  bool AfectaRigidbodyPostDamaged = false;  // its debris still reacts to hits once destroyed
  // It forms part of an enemy cover: the cover that finds it in front of itself registers here
  // and counts its destruction.
  bool AfectaCoverEnemigos = false;
  engine::Ref<CoberturaEnemy> CoberturaEnemigoAsociada;

  // Once per object: full and current health x the formation's cover shield factor.
  void ApplyTeamFactors();
  // A hit on the object's collider: the health drops by the damage and the object is destroyed at
  // 0 (never when indestructible). Nothing without a collider, nor while disabled.
  void ApplyDamageOnRamdomPoint(float damageToApply, engine::Vector3 pointOrigin,
                                engine::Vector3 camarapos, float forceafectapuntos, float AudioTo,
                                engine::Vector3 _directionTo, engine::Vector3 hitnormal);
  // A hit at a point: the health drops by the damage (destroyed at 0) and its body, when it has
  // one, is pushed along `directionFuerza` (an impulse, or `myforceMode`). `anguloParticulas`
  // turns the hit's particles and `audioTo` is the impact's volume (0.7 in the short form).
  void ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                   engine::Vector3 directionFuerza, engine::Quaternion anguloParticulas);
  void ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                   engine::Vector3 directionFuerza, engine::Quaternion anguloParticulas,
                   float audioTo, engine::ForceMode myforceMode);
  int hitsTaken() const { return hitsTaken_; }

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while the component is enabled; not alive once the booked damage reaches the
  // current health.
  DamageState& AccumulateDamage(float damage);
  // Booked damage 0; alive while not destroyed.
  void CleanAccumulatedDamage();

  static void describe(engine::TypeBuilder<DestructionSimple>& t);

 private:
  // The health drop of every hit form; false when the hit changes nothing.
  bool LoseHealth(float damageToApply);
  bool teamFactorsApplied_ = false;
  int hitsTaken_ = 0;
};
