#pragma once
// One route of the tournament boss: its points in order, the enemy cover it ends at, whether the
// boss starts at the first point instead of walking there, the damage it must take at the new
// cover before its next change (0: its even share), and an optional route queued right after
// this one. `names`, `covername` and `forceToReachCover` are editing notes, not read in play.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}
class CoberturaEnemy;

class TourPath : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> positions;
  engine::Ref<CoberturaEnemy> cover;
  bool teleport = false;
  float Damage = 0;
  engine::Ref<TourPath> OutPath;
  std::vector<std::string> names;
  std::string covername;
  bool forceToReachCover = false;

  static void describe(engine::TypeBuilder<TourPath>& t);
};
