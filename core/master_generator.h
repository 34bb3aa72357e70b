#pragma once
// A marker component of the level editor with no behaviour of its own; its shared list of last
// values is empty (no list at all) until first used.

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"

class MasterGenerator : public engine::Behaviour {
 public:
  static std::optional<std::vector<int>> ultimos_valores;
  static void Reset() { ultimos_valores.reset(); }
  static void describe(engine::TypeBuilder<MasterGenerator>& t);
};
