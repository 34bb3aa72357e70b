#pragma once
// Small draws over the engine's global random source.

#include <span>
#include <utility>
#include <vector>

#include "engine/math/random.h"

class MiscUtils {
 public:
  // In place, from the last element down: element i swaps with a uniform index in 0..i.
  template <class T>
  static void Shuffle(std::span<T> items) {
    for (size_t i = items.size(); i-- > 1;) {
      size_t j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
      using std::swap;
      swap(items[i], items[j]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    Shuffle(std::span<T>(items));
  }

  // Stochastic universal sampling: N distinct positions of the weights, in the order taken.
  // Pointers start at a uniform draw in [0, total / N] and step by total / N; each takes the
  // first position whose cumulative weight reaches it, moving past positions already taken
  // (wrapping to the start at the end). Throws std::invalid_argument when N is negative or above
  // the number of weights.
  static std::vector<int> SUS(const std::vector<float>& sorted_population, int N);
};

