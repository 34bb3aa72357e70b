#include "meta/economy/piggybank.h"

#include <algorithm>
#include <string>

#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void piggybank::Activate(int multiplier) {
  stars = std::clamp(multiplier, 0, kMaxStars);
  engine::Debug::Log("[piggybank] Activate: " + std::to_string(stars));
}

void piggybank::describe(engine::TypeBuilder<piggybank>& t) {
  t.field("stars", &piggybank::stars);
}
ENGINE_TYPE(piggybank);
