#include "combat/special_enemies/spider_controller.h"

#include <vector>

#include "combat/special_enemies/spider_part.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

DamageState& SpiderController::AccumulateDamage(float damage, SpiderPart* part) {
  DamageState& ledger = part ? part->accDamage : accDamage;
  if (IsActivo) ledger.Book(damage, part ? part->damage_global : damage_global);
  return ledger;
}

void SpiderController::CleanAccumulatedDamage() {
  accDamage.Clear(damage_global > 0);
  for (SpiderPart* part : gameObject()->GetComponentsInChildren<SpiderPart>(true))
    if (part->Root.get() == this) part->accDamage.Clear(part->damage_global > 0);
}

void SpiderController::describe(engine::TypeBuilder<SpiderController>& t) {
  t.base<SpecialEnemy>();
}
ENGINE_TYPE(SpiderController);

void SpiderPart::describe(engine::TypeBuilder<SpiderPart>& t) {
  t.field("Root", &SpiderPart::Root).field("damage_global", &SpiderPart::damage_global);
}
ENGINE_TYPE(SpiderPart);
