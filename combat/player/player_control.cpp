#include "combat/player/player_control.h"

#include "combat/player/spawn_player_values.h"
#include "engine/registry/type_builder.h"

void PlayerControl::SetInitialSpawn(SpawnPlayerValues* spawn) {
  myspawnplayer = spawn;
}

void PlayerControl::ApplyDirectDamage(float damage, engine::Vector3 /*direccionDamage*/,
                                      engine::Vector3 /*puntoImpactoFinal*/,
                                      origenDamage /*_origenDamage*/) {
  actual_life -= damage;
  if (actual_life < 0) actual_life = 0;
}

void PlayerControl::describe(engine::TypeBuilder<PlayerControl>& t) {
  t.field("initial_life", &PlayerControl::initial_life)
      .field("actual_life", &PlayerControl::actual_life);
}
ENGINE_TYPE(PlayerControl);
