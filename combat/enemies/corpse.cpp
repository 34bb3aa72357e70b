#include "combat/enemies/corpse.h"

#include "combat/enemies/enemy_controller.h"
#include "engine/registry/type_builder.h"

void Corpse::EnableCorpse() {
  isCorpseEnabled = true;
}
void Corpse::DisableCorpse() {
  isCorpseEnabled = false;
}

void Corpse::describe(engine::TypeBuilder<Corpse>& t) {
  t.field("Enemy", &Corpse::Enemy)
      .method("EnableCorpse", &Corpse::EnableCorpse)
      .method("DisableCorpse", &Corpse::DisableCorpse);
}
ENGINE_TYPE(Corpse);

void CorpseSensor::describe(engine::TypeBuilder<CorpseSensor>& t) {
  t.field("AngleThresholdDegXZ", &CorpseSensor::AngleThresholdDegXZ)
      .field("Enemy", &CorpseSensor::Enemy)
      .field("RaycastLayer", &CorpseSensor::RaycastLayer);
}
ENGINE_TYPE(CorpseSensor);
