#pragma once
// One line of a product's rewards in its data: a card id (the reward kinds such as gold, 992,
// or VIP points, 9912, are cards whose rarity names the currency) and how many.

#include <utility>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

struct RewardLine {
  int card = 0;
  int num_cards = 0;

  static void describe(engine::TypeBuilder<RewardLine>& t);
};

// The lines as (card id, quantity) pairs, in order.
std::vector<std::pair<int, int>> PairsOf(const std::vector<RewardLine>& lines);
