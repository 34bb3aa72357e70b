// The soldiers' sight: 10, 100 and 1000 active soldiers (their per-frame step off), each with
// its target 5 ahead behind a wall, so every look measures the distance, the front radius and
// casts its ray. One iteration is a quarter second of frames, in which each soldier looks once:
// with their sight routines running and, as the baseline of the same scene, without them;
// beside it the same frames of as many bare components with an empty Update, and one
// CheckPlayer call per soldier.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/soldier_bench_support.h"
#include "engine/core/behaviour.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLookFrames = 15;  // 0.25 s: one look of an unaware soldier

class BareSightless : public engine::Behaviour {
 public:
  int frames = 0;
  void Update() override { ++frames; }
};
ENGINE_TYPE_PLAIN(BareSightless);

void StartEngine() {
  soldier_bench::StartEngine("soldier-sight");
}

// Soldiers in rows 2 apart along x facing +z, each with its target 5 ahead and one wall across
// every row 2.5 ahead, looking for a playing mission.
std::vector<EnemyController*> Lookouts(int n, bool sight = true) {
  auto soldier = soldier_bench::RifleSoldier();
  SceneController* mission = soldier_bench::PlayingMission();
  constexpr int kRow = 50;
  const int rows = (n + kRow - 1) / kRow;
  for (int r = 0; r < rows; ++r) {
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->transform()->setPosition({kRow, 1.5f, r * 10.0f + 2.5f});
    wall->AddComponent<engine::BoxCollider>()->setSize({kRow * 2.0f + 4, 3, 0.2f});
  }
  std::vector<EnemyController*> soldiers;
  for (int i = 0; i < n; ++i) {
    const engine::Vector3 at(static_cast<float>(i % kRow) * 2, 0,
                             static_cast<float>(i / kRow) * 10);
    EnemyController* e = soldier_bench::Soldier(*soldier, i, at);
    engine::GameObject* target = engine::GameObject::Create("target");
    target->transform()->setPosition(at + engine::Vector3(0, 0, 5));
    e->objetivoPlayer = target->transform();
    e->myscenecontroller = mission;
    e->PreStart();
    e->isActivo = true;
    if (sight) e->StartSight();
    e->setEnabled(false);  // its routines run, its per-frame step does not
    soldiers.push_back(e);
  }
  for (int i = 0; i < 20; ++i) engine::Runtime::Step(kFrame);
  return soldiers;
}

void SoldierFrames(benchmark::State& state, bool sight) {
  StartEngine();
  const int n = static_cast<int>(state.range(0));
  const std::vector<EnemyController*> soldiers = Lookouts(n, sight);
  for (auto _ : state)
    for (int f = 0; f < kLookFrames; ++f) engine::Runtime::Step(kFrame);
  if (soldiers.front()->isAware) state.SkipWithError("a soldier saw through the wall");
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
void BM_SoldierFramesWithSight(benchmark::State& state) {
  SoldierFrames(state, true);
}
void BM_SoldierFramesWithoutSight(benchmark::State& state) {
  SoldierFrames(state, false);
}
BENCHMARK(BM_SoldierFramesWithSight)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoldierFramesWithoutSight)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_SoldierCheckPlayer(benchmark::State& state) {
  StartEngine();
  const int n = static_cast<int>(state.range(0));
  const std::vector<EnemyController*> soldiers = Lookouts(n);
  for (auto _ : state)
    for (EnemyController* e : soldiers) e->CheckPlayer();
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_SoldierCheckPlayer)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_BareUpdateSameFrames(benchmark::State& state) {
  StartEngine();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("bare")->AddComponent<BareSightless>();
  for (int i = 0; i < 20; ++i) engine::Runtime::Step(kFrame);
  for (auto _ : state)
    for (int f = 0; f < kLookFrames; ++f) engine::Runtime::Step(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_BareUpdateSameFrames)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
