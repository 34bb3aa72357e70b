// The player's quick-time fight against a zombie. PLACEHOLDER: the fight itself (its meter, the
// presses of the fight button, the frozen wave and the result that kills the zombie or lets it
// bite) comes with the player's melee; until then the zombie's request is only recorded.

#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"

void PlayerControl::show_quickAction(EnemyController* enemytoaction) {
  if (isQuickAction || isQuickActionResult || !enemytoaction) return;
  QuickAction_enemy = enemytoaction;
}
