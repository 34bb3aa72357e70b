/*
 * Switches on a projectile's extra effect when it starts under a raised damage factor.
 */
#include "meta/cards/perk_projectile.h"

#include "combat/effects/projectile.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "meta/cards/perk_factor.h"

void PerkProjectile::Start() {
  // Tested once, so a later factor change leaves this projectile's effect alone.
  if (PerkFactor::PerkFactorDamage > 1 && specialeffect && myprojectile)
    specialeffect->SetActive(true);
}

void PerkProjectile::describe(engine::TypeBuilder<PerkProjectile>& t) {
  t.field("myprojectile", &PerkProjectile::myprojectile)
      .field("specialeffect", &PerkProjectile::specialeffect);
}
ENGINE_TYPE(PerkProjectile);
