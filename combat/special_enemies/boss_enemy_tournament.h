#pragma once
// The tournament boss: added by the mission build to the boss soldier of a tournament mission,
// it keeps the routes the boss takes from cover to cover and how many it has taken.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CoberturaEnemy;
class EnemyController;

class BossEnemyTournament : public engine::Behaviour {
 public:
  // One route: the points walked (from the boss's position, or from the first point when
  // teleported there), then the cover reached when forced to.
  struct tourpathtr {
    bool TeleportToFirstPoint = false;
    bool ForceToReachTheCover = true;
    std::vector<engine::Ref<engine::Transform>> pathtr;
    engine::Ref<CoberturaEnemy> cover;
    float Damage = 0;
  };

  engine::Ref<EnemyController> myenemy;
  std::vector<tourpathtr> tourpath_list;
  int Id_last_change = 0;  // cover changes made

  static void describe(engine::TypeBuilder<BossEnemyTournament>& t);
};
