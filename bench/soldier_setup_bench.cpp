// A soldier's set-up: copying the rifle soldier's template and running PreStart (its weapon, its
// 25 bullet lines, sounds, corpse and ragdoll), beside bare copies of the same templates (the
// soldier, its weapon and 25 bullet lines) in the same run. Then one frame of a scene holding
// 10, 100 and 1000 set-up soldiers waiting for their activation. Objects are cleared between
// iterations outside the timing.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/soldier_bench_support.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBatch = 20;

void StartEngine() {
  soldier_bench::StartEngine("soldier-setup");
}

void Clear(std::vector<engine::GameObject*>& made) {
  soldier_bench::Clear(made, kFrame);
}

EnemyController* SetUpSoldier(const engine::Template& soldier, int i) {
  EnemyController* e = soldier_bench::Soldier(soldier, i);
  e->PreStart();
  return e;
}

void BM_SoldierSetUp(benchmark::State& state) {
  StartEngine();
  auto soldier = soldier_bench::RifleSoldier();
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      EnemyController* e = SetUpSoldier(*soldier, i);
      made.push_back(e->gameObject());
      made.push_back(e->poolBalasRoot.get());
      made.push_back(e->looktargetpersonaje.get());
    }
    state.PauseTiming();
    Clear(made);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SoldierSetUp)->Unit(benchmark::kMicrosecond);

void BM_SoldierBareCopies(benchmark::State& state) {
  StartEngine();
  const soldier_bench::BareParts parts;
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) parts.Copy(made);
    state.PauseTiming();
    Clear(made);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SoldierBareCopies)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingSoldiers(benchmark::State& state) {
  StartEngine();
  auto soldier = soldier_bench::RifleSoldier();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    EnemyController* e = SetUpSoldier(*soldier, i);
    e->transform()->setPosition(
        engine::Vector3(static_cast<float>(i % 40) * 3, 0, static_cast<float>(i / 40) * 3));
  }
  // The first frames start the behaviours and put the bodies into the physics world.
  for (int i = 0; i < 10; ++i) engine::Runtime::Step(kFrame);
  for (auto _ : state) engine::Runtime::Step(kFrame);
  state.SetComplexityN(n);
}
BENCHMARK(BM_FrameWithWaitingSoldiers)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
