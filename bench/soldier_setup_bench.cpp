// A soldier's set-up: copying the rifle soldier's template and running PreStart (its weapon, its
// 25 bullet lines, sounds, corpse and ragdoll), beside bare copies of the same templates (the
// soldier, its weapon and 25 bullet lines) in the same run. Then one frame of a scene holding
// 10, 100 and 1000 set-up soldiers waiting for their activation. Objects are cleared between
// iterations outside the timing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBatch = 20;

void StartEngine() {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  engine::Application::setPersistentDataPath(
      (std::filesystem::temp_directory_path() / "coverline-bench-soldier-setup").string());
}

std::shared_ptr<engine::Template> Load(const char* path) {
  return engine::Resources::Load<engine::Template>(path);
}

void Clear(std::vector<engine::GameObject*>& made) {
  for (engine::GameObject* go : made) engine::Destroy(go);
  made.clear();
  engine::Runtime::Step(kFrame);
}

EnemyController* SetUpSoldier(const engine::Template& soldier, int i) {
  engine::GameObject* go = engine::Instantiate(soldier.root());
  go->setName("enemy" + std::to_string(i));
  auto* e = go->GetComponent<EnemyController>();
  e->PreStart();
  return e;
}

void BM_SoldierSetUp(benchmark::State& state) {
  StartEngine();
  auto soldier = Load("CentinelasPrefabs/enemies/SoldierRifle");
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
  auto soldier = Load("CentinelasPrefabs/enemies/SoldierRifle");
  auto weapon = Load("CentinelasPrefabs/weapons/AK47_game");
  auto line = Load("Prefabs/bulletline_enemy");
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      engine::GameObject* go = engine::Instantiate(soldier->root());
      engine::Instantiate(weapon->root(), go->transform());
      engine::GameObject* pool = engine::GameObject::Create("pool");
      pool->SetActive(false);
      for (int b = 0; b < EnemyController::kBulletPoolSize; ++b)
        engine::Instantiate(line->root(), pool->transform());
      made.push_back(go);
      made.push_back(pool);
    }
    state.PauseTiming();
    Clear(made);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SoldierBareCopies)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingSoldiers(benchmark::State& state) {
  StartEngine();
  auto soldier = Load("CentinelasPrefabs/enemies/SoldierRifle");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    EnemyController* e = SetUpSoldier(*soldier, i);
    e->transform()->setPosition(
        engine::Vector3(static_cast<float>(i % 40) * 3, 0, static_cast<float>(i / 40) * 3));
  }
  engine::Runtime::Step(kFrame);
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
