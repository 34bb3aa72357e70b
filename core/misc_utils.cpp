#include "core/misc_utils.h"

#include <stdexcept>
#include <string>

std::vector<int> MiscUtils::SUS(const std::vector<float>& w, int N) {
  if (N < 0 || static_cast<size_t>(N) > w.size())
    throw std::invalid_argument("MiscUtils.SUS: " + std::to_string(N) + " positions asked of " +
                                std::to_string(w.size()) + " weights");
  std::vector<int> out;
  if (N == 0) return out;
  std::vector<float> c(w.size());
  float total = 0;
  for (size_t i = 0; i < w.size(); ++i) c[i] = total += w[i];
  float step = total / static_cast<float>(N);
  float start = engine::Random::Range(0.0f, step);
  std::vector<bool> taken(w.size(), false);
  // The pointers only grow, so each one's first position is searched from the last one's: one
  // walk over the sums for all of them.
  size_t first = 0;
  for (int j = 0; j < N; ++j) {
    float pointer = start + static_cast<float>(j) * step;
    size_t k = first;
    while (k < c.size() && c[k] < pointer) ++k;
    first = k;
    if (k == c.size()) k = c.size() - 1;  // rounding put the pointer past the last sum
    while (taken[k]) k = (k + 1) % c.size();
    taken[k] = true;
    out.push_back(static_cast<int>(k));
  }
  return out;
}
