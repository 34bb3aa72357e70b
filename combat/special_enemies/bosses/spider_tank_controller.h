#pragma once
// The spider tank's level links: the mission controller, the player, the health canvases of the
// body and legs and the destructible objects that go with the tank. Nothing reads them.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "missions/runtime/mission.h"

class CanvasEnemy;
class DestructionSimple;
class PlayerControl;

class SpiderTankController : public engine::Behaviour {
 public:
  MissionRef myscenecontroller;
  engine::Ref<PlayerControl> myplayercontroller;
  engine::Ref<CanvasEnemy> mycanvasEnemy, mycanvasEnemyLeftLeg1, mycanvasEnemyRightLeg1,
      mycanvasEnemyLeftLeg2, mycanvasEnemyRightLeg2, mycanvasEnemyCentral;
  std::vector<engine::Ref<DestructionSimple>> destructionAsociados;

  static void describe(engine::TypeBuilder<SpiderTankController>& t);
};
