// The radix sort gives what a stable comparison sort gives, for short and long lists, keys that
// need one pass or all eight, repeated keys and lists already in order or reversed.

#include "engine/core/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/random.h"

namespace engine {
namespace {

using Records = std::vector<std::pair<uint64_t, int>>;

struct SortCase {
  std::string name;
  size_t count;
  // Gets the record's index besides the random source, so ordered and reversed lists can be built
  // without random draws.
  std::function<uint64_t(RandomSource&, size_t)> key;
};

// The two draws may be evaluated in either order, so which one fills the high half isn't fixed.
// The test doesn't depend on it, because both sorts start from the same finished records.
uint64_t Wide(RandomSource& r) { return (uint64_t{r.NextUInt()} << 32) | r.NextUInt(); }

class RadixSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(RadixSortTest, GivesTheStableOrderOfTheKeys) {
  const SortCase& c = GetParam();
  RandomSource r(7);
  Records records;
  // The value is the record's first position. Records with equal keys therefore still differ, and
  // a sort that swapped two of them would fail the comparison.
  for (size_t i = 0; i < c.count; ++i) records.emplace_back(c.key(r, i), static_cast<int>(i));
  Records expected = records;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  Records scratch;
  RadixSortByKey(records, scratch);
  EXPECT_EQ(records, expected);
  RadixSortByKey(records, scratch);  // sorted already, with the scratch grown
  EXPECT_EQ(records, expected);
}

// Keys below 1500 need two bytes (1499 is 0x5DB), while those below 10 or 7 need one. The reversed
// keys can't wrap below zero: i stops at 1999, so 5000 - i stays at 3001 or more.
INSTANTIATE_TEST_SUITE_P(
    Lists, RadixSortTest,
    ::testing::Values(
        SortCase{"Empty", 0, [](RandomSource&, size_t) { return uint64_t{0}; }},
        SortCase{"Short", 40, [](RandomSource& r, size_t) { return uint64_t{r.NextUInt() % 10}; }},
        SortCase{"JustLong", 48, [](RandomSource& r, size_t) { return Wide(r); }},
        SortCase{"SmallKeys", 5000, [](RandomSource& r, size_t) { return uint64_t{r.NextUInt() % 1500}; }},
        SortCase{"RepeatedKeys", 3000, [](RandomSource& r, size_t) { return uint64_t{r.NextUInt() % 7}; }},
        SortCase{"WideKeys", 4000, [](RandomSource& r, size_t) { return Wide(r); }},
        SortCase{"TopBitOnly", 600,
                 [](RandomSource& r, size_t) { return (r.NextUInt() & 1) ? uint64_t{1} << 63 : 0; }},
        SortCase{"InOrder", 2000, [](RandomSource&, size_t i) { return uint64_t{i} * 1000003; }},
        SortCase{"Reversed", 2000, [](RandomSource&, size_t i) { return uint64_t{5000 - i} << 20; }},
        SortCase{"AllZero", 1000, [](RandomSource&, size_t) { return uint64_t{0}; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
