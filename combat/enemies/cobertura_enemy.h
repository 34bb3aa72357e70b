#pragma once
// An enemy cover of the level, under "CoberturasEnemies": its wave and the missions that use it.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

class CoberturaEnemy : public engine::Behaviour {
 public:
  int Oleada = 0;
  std::vector<std::string> mission_asociada;  // ids of the missions that use the cover

  static void describe(engine::TypeBuilder<CoberturaEnemy>& t);
};
