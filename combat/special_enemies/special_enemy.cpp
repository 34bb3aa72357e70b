#include "combat/special_enemies/special_enemy.h"

#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

engine::Transform* SpecialEnemy::AttackTarget(PlayerControl* player) const {
  if (const IMission* sc = myscenecontroller.get())
    if (PlayerIAApoyo* ally = sc->myPlayerApoyo()) return ally->transform();
  return player ? player->transform() : nullptr;
}

void SpecialEnemy::describe(engine::TypeBuilder<SpecialEnemy>& t) {
  t.field("isBoss", &SpecialEnemy::isBoss).field("damage_global", &SpecialEnemy::damage_global);
}
ENGINE_TYPE(SpecialEnemy);
