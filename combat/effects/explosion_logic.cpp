#include "combat/effects/explosion_logic.h"

#include <algorithm>

// PLACEHOLDER: the sphere query, the records per target kind and their application come with the
// area-damage work; until then a blast finds nothing and applies nothing.

std::vector<HitData> ExplosionLogic::CalculateExplosionDamage(const engine::Vector3&, float, float,
                                                              engine::LayerMask) {
  return {};
}

void ExplosionLogic::SortByPriority(std::vector<HitData>& myhits) {
  std::stable_sort(myhits.begin(), myhits.end(),
                   [](const HitData& a, const HitData& b) { return a.Prioridad < b.Prioridad; });
}

engine::Routine<> ExplosionLogic::ApplyExplosionDamage(std::vector<HitData>) {
  co_return;
}

engine::Routine<> ExplosionLogic::ApplyExplosionDamage(std::vector<HitData>, engine::Vector3) {
  co_return;
}
