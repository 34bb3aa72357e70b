#include "combat/effects/destruction_simple.h"

#include "combat/player/weapon/team_factor.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

DamageState& DestructionSimple::AccumulateDamage(float damage) {
  if (enabled()) accDamage.Book(damage, actualDamage);
  return accDamage;
}

void DestructionSimple::CleanAccumulatedDamage() {
  accDamage.Clear(!isDamaged);
}

void DestructionSimple::ApplyTeamFactors() {
  if (teamFactorsApplied_) return;
  teamFactorsApplied_ = true;
  initialDamage *= TeamFactor::TeamFactorShieldCover;
  actualDamage *= TeamFactor::TeamFactorShieldCover;
}

void DestructionSimple::ApplyDamageOnRamdomPoint(float damageToApply, engine::Vector3,
                                                 engine::Vector3, float, float, engine::Vector3,
                                                 engine::Vector3) {
  if (!enabled() || !GetComponentInChildren<engine::Collider>()) return;
  ++hitsTaken_;
  if (isDamaged || isIndestructible) return;
  actualDamage -= damageToApply;
  if (actualDamage <= 0) {
    actualDamage = 0;
    isDamaged = true;
  }
}

void DestructionSimple::describe(engine::TypeBuilder<DestructionSimple>& t) {
  using D = DestructionSimple;
  t.field("initialDamage", &D::initialDamage)
      .field("actualDamage", &D::actualDamage)
      .field("AfectaCoverCercano", &D::AfectaCoverCercano)
      .field("JeepLinked", &D::JeepLinked)
      .field("isDamaged", &D::isDamaged)
      .field("afectaDisparoCertero", &D::afectaDisparoCertero)
      .field("PaintInRed", &D::PaintInRed)
      .field("isIndestructible", &D::isIndestructible)
      .field("AfectaRigidbodyPostDamaged", &D::AfectaRigidbodyPostDamaged);
}
ENGINE_TYPE(DestructionSimple);
