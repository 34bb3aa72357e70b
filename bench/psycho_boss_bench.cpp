// The psychic boss's hover-point placement (Poisson-disk points in the square around it) at 10,
// 100 and 1000 points, beside a plain linear scan over as many points in the same run. The
// square grows with the count so that every count fits at the grenades' spacing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/poisson_disk_generator.h"
#include "engine/math/random.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace {

constexpr float kMinDist = 2.5f;  // the psychic grenade's blast radius

engine::Rect Square(int n) {
  const float half = std::sqrt(static_cast<float>(n)) * kMinDist;
  return engine::Rect(-half, -half, 2 * half, 2 * half);
}

void BM_PsychoHoverPlacement(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Random::InitState(7);
  size_t made = 0;
  for (auto _ : state) {
    std::vector<engine::Vector3> pts =
        PoissonDiskGenerator::GeneratePoisson(Square(n), kMinDist, 2.0f, n);
    made += pts.size();
    benchmark::DoNotOptimize(pts.data());
  }
  state.counters["points"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.SetComplexityN(n);
}
BENCHMARK(BM_PsychoHoverPlacement)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// The reference: one pass over n points, each tested against a spacing from a fixed point.
void BM_PsychoLinearScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Random::InitState(7);
  std::vector<engine::Vector3> pts;
  for (int i = 0; i < n; ++i)
    pts.push_back({engine::Random::Range(-10.0f, 10.0f), 2, engine::Random::Range(-10.0f, 10.0f)});
  for (auto _ : state) {
    int near = 0;
    for (const engine::Vector3& p : pts)
      near += engine::Vector3::SqrDistance(p, {1, 2, 1}) < kMinDist * kMinDist;
    benchmark::DoNotOptimize(near);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PsychoLinearScan)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

}  // namespace
