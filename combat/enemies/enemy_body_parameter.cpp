/*
 * Turns the body zone set on a hit collider into a damage factor once, at Awake, so a zone changed
 * later leaves the factor as it was.
 */
#include "combat/enemies/enemy_body_parameter.h"

#include "engine/registry/type_builder.h"

float EnemyBodyParameter::MultiplierForZone(int zone) {
  switch (zone) {
    case cabeza:
      return 1.0f;
    case brazos:
      return 0.5f;
    case pecho:
    case estomago:
      return 0.75f;
    case piernas:
      return 0.3f;
    default:
      return 0.5f;
  }
}

void EnemyBodyParameter::Awake() {
  damage_multiplier = MultiplierForZone(zone_body);
}

void EnemyBodyParameter::describe(engine::TypeBuilder<EnemyBodyParameter>& t) {
  t.field("zone_body", &EnemyBodyParameter::zone_body);
}
ENGINE_TYPE(EnemyBodyParameter);
