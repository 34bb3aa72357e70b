/*
 * Registers the spider tank's level links by name, so that the type registry can reach them; there
 * is no other behaviour here.
 */
#include "combat/special_enemies/bosses/spider_tank_controller.h"

#include "combat/effects/destruction_simple.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

void SpiderTankController::describe(engine::TypeBuilder<SpiderTankController>& t) {
  // Each name is a string separate from its member pointer, so renaming a member leaves the
  // registered name as it was. The destructible list goes through the same call as the single
  // references.
  t.field("myscenecontroller", &SpiderTankController::myscenecontroller)
      .field("myplayercontroller", &SpiderTankController::myplayercontroller)
      .field("mycanvasEnemy", &SpiderTankController::mycanvasEnemy)
      .field("mycanvasEnemyLeftLeg1", &SpiderTankController::mycanvasEnemyLeftLeg1)
      .field("mycanvasEnemyRightLeg1", &SpiderTankController::mycanvasEnemyRightLeg1)
      .field("mycanvasEnemyLeftLeg2", &SpiderTankController::mycanvasEnemyLeftLeg2)
      .field("mycanvasEnemyRightLeg2", &SpiderTankController::mycanvasEnemyRightLeg2)
      .field("mycanvasEnemyCentral", &SpiderTankController::mycanvasEnemyCentral)
      .field("destructionAsociados", &SpiderTankController::destructionAsociados);
}
ENGINE_TYPE(SpiderTankController);
