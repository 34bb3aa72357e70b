#pragma once
// Sorting of (key, value) records by an unsigned key in linear time: a least-significant-digit
// radix sort whose passes run straight through the records (never through what the values point
// at), for lists that grow into the tens of thousands every frame. Stable: records with equal
// keys keep their order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Sorts `records` by their keys, smallest first. `scratch` is room for the passes, kept by the
// caller so that a sort done every frame allocates nothing once it has grown. Short lists are
// sorted by insertion, which is faster there and allocates nothing either.
template <class Value>
void RadixSortByKey(std::vector<std::pair<uint64_t, Value>>& records,
                    std::vector<std::pair<uint64_t, Value>>& scratch) {
  constexpr size_t kShort = 48;
  if (records.size() < kShort) {
    for (size_t i = 1; i < records.size(); ++i) {
      auto r = std::move(records[i]);
      size_t j = i;
      for (; j > 0 && r.first < records[j - 1].first; --j) records[j] = std::move(records[j - 1]);
      records[j] = std::move(r);
    }
    return;
  }
  constexpr int kDigit = 8;
  constexpr uint64_t kMask = (uint64_t{1} << kDigit) - 1;
  std::array<uint32_t, kMask + 1> start{};
  uint64_t bits = 0;
  for (const auto& r : records) bits |= r.first;
  scratch.resize(records.size());
  for (int shift = 0; shift < 64 && (bits >> shift) != 0; shift += kDigit) {
    start.fill(0);
    for (const auto& r : records) ++start[(r.first >> shift) & kMask];
    uint32_t sum = 0;
    for (uint32_t& c : start) sum += std::exchange(c, sum);
    for (const auto& r : records) scratch[start[(r.first >> shift) & kMask]++] = r;
    records.swap(scratch);
  }
}

}  // namespace engine
