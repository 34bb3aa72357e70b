#include "combat/special_enemies/boss_enemy_tournament.h"

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void BossEnemyTournament::describe(engine::TypeBuilder<BossEnemyTournament>& t) {
  t.field("myenemy", &BossEnemyTournament::myenemy)
      .field("Id_last_change", &BossEnemyTournament::Id_last_change);
}
ENGINE_TYPE(BossEnemyTournament);
