// The soldiers' sight: 10, 100 and 1000 active soldiers (their per-frame step off), each with
// its target 5 ahead behind a wall, so every look measures the distance, the front radius and
// casts its ray. One iteration is a quarter second of frames, in which each soldier looks once:
// with their sight routines running and, as the baseline of the same scene, without them;
// beside it the same frames of as many bare components with an empty Update, and one
// CheckPlayer call per soldier.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/enemy_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scene_controller.h"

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
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  engine::Application::setPersistentDataPath(
      (std::filesystem::temp_directory_path() / "coverline-bench-soldier-sight").string());
}

// Soldiers in rows 2 apart along x facing +z, each with its target 5 ahead and one wall across
// every row 2.5 ahead, looking for a playing mission.
std::vector<EnemyController*> Lookouts(int n, bool sight = true) {
  auto soldier =
      engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/SoldierRifle");
  engine::GameObject* missionGo = engine::GameObject::Create("mission");
  missionGo->SetActive(false);
  auto* mission = missionGo->AddComponent<SceneController>();
  mission->isplayingmision = true;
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
    engine::GameObject* go =
        engine::Instantiate(soldier->root(), at, engine::Quaternion::identity());
    go->setName("enemy" + std::to_string(i));
    auto* e = go->GetComponent<EnemyController>();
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
