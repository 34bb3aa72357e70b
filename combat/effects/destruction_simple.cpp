#include "combat/effects/destruction_simple.h"

#include "combat/enemies/cobertura_enemy.h"
#include "combat/player/weapon/team_factor.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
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

bool DestructionSimple::LoseHealth(float damageToApply) {
  ++hitsTaken_;
  if (isDamaged || isIndestructible) return false;
  actualDamage -= damageToApply;
  if (actualDamage <= 0) {
    actualDamage = 0;
    isDamaged = true;
    if (CoberturaEnemy* cover = CoberturaEnemigoAsociada.get(); cover && AfectaCoverEnemigos)
      cover->checkIntegridaCobertura();
  }
  return true;
}

void DestructionSimple::ApplyDamageOnRamdomPoint(float damageToApply, engine::Vector3,
                                                 engine::Vector3, float, float, engine::Vector3,
                                                 engine::Vector3) {
  if (!enabled() || !GetComponentInChildren<engine::Collider>()) return;
  LoseHealth(damageToApply);
}

void DestructionSimple::ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                                    engine::Vector3 directionFuerza,
                                    engine::Quaternion anguloParticulas) {
  ApplyDamage(damageToApply, puntoImpacto, directionFuerza, anguloParticulas, 0.7f,
              engine::ForceMode::Impulse);
}

void DestructionSimple::ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                                    engine::Vector3 directionFuerza, engine::Quaternion, float,
                                    engine::ForceMode myforceMode) {
  if (!LoseHealth(damageToApply) && !(isDamaged && AfectaRigidbodyPostDamaged)) return;
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>(); body && !body->isKinematic)
    body->AddForceAtPosition(directionFuerza, puntoImpacto, myforceMode);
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
      .field("AfectaRigidbodyPostDamaged", &D::AfectaRigidbodyPostDamaged)
      .field("AfectaCoverEnemigos", &D::AfectaCoverEnemigos);
}
ENGINE_TYPE(DestructionSimple);
