// The spider tank's search for its next railgun patch on looping and open paths of 10, 100 and
// 1000 patches, the worst case (a single shootable patch right behind the tank, so a loop is
// walked all round; an open path reads only its gap ahead), beside a plain scan of the same
// flags in the same run: the search should stay within twice the scan.

#include <benchmark/benchmark.h>

#include <vector>

#include "combat/special_enemies/bosses/spider_tank_patches.h"

namespace {

std::vector<char> Flags(int n) {
  std::vector<char> f(static_cast<size_t>(n), 0);
  f[0] = 1;  // the tank stands on patch 0: every other patch comes first
  return f;
}

void BM_SpiderTankNextShootablePatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool loop = state.range(1) != 0;
  const std::vector<char> flags = Flags(n);
  const spider_tank::PathShape shape{loop, n, n};
  const int current = loop ? 0 : 1;  // an open path runs from past its only shootable patch
  for (auto _ : state) {
    int r = spider_tank::NextShootablePatch(
        shape, current, 3, [&flags](int i) { return flags[static_cast<size_t>(i)] != 0; });
    benchmark::DoNotOptimize(r);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_SpiderTankNextShootablePatch)
    ->ArgsProduct({{10, 100, 1000}, {1, 0}})
    ->ArgNames({"patches", "loop"});

// The plain scan: the last shootable patch in one pass over the flags.
void BM_SpiderTankPlainScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<char> flags = Flags(n);
  for (auto _ : state) {
    int best = -1;
    for (int i = 0; i < n; ++i) {
      benchmark::DoNotOptimize(flags.data());
      if (flags[static_cast<size_t>(i)]) best = i;
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_SpiderTankPlainScan)->Arg(10)->Arg(100)->Arg(1000)->ArgName("patches");

}  // namespace
