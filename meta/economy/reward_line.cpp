/*
 * Registers a reward line's two data fields and flattens lists of lines into plain pairs, keeping
 * order, duplicates and zero quantities as given.
 */
#include "meta/economy/reward_line.h"

#include "engine/registry/type_builder.h"

void RewardLine::describe(engine::TypeBuilder<RewardLine>& t) {
  t.field("card", &RewardLine::card).field("num_cards", &RewardLine::num_cards);
}
ENGINE_TYPE(RewardLine);

std::vector<std::pair<int, int>> PairsOf(const std::vector<RewardLine>& lines) {
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(lines.size());
  for (const RewardLine& l : lines) pairs.emplace_back(l.card, l.num_cards);
  return pairs;
}
