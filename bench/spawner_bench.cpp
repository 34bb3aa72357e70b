// A batch cycle of a 50-slot soldier spawner: the batch places a soldier in every slot (one
// element per 0.05 s, frames of 0.05 s), each set up from its slot's record, moved to the first
// point of its own walk (as its activation does) and activated in a playing mission; the soldiers
// die (marked dead, as their slots watch) and every slot is freed back into the queue. Beside it,
// in the same run and the same frames, one per frame at the same points: bare copies of the same
// template with what each soldier's set-up copies (its weapon model and 25 bullet lines), and
// copies of the template set up directly (PreStart) without a spawner. Objects are cleared between
// iterations outside the timing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/soldier_bench_support.h"
#include "combat/enemies/spawn_slot.h"
#include "combat/enemies/spawner.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/spawner_data.h"

namespace {

constexpr double kFrame = 0.05;  // one element of a batch per frame
constexpr int kSlots = 50;
constexpr int kFreeFrames = 5;  // the frames a cycle spends freeing its slots
// Far more frames than a batch (one per slot) or the freeing (activation delay and one watch
// poll) takes: a cycle that outlasts them is stuck, and the benchmark says so.
constexpr int kStuckFrames = 20 * kSlots;
constexpr const char* kSoldier = "CentinelasPrefabs/enemies/SoldierRifle";

// The point of the i-th slot's walk.
engine::Vector3 At(int i) {
  return engine::Vector3(static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3);
}

void StartEngine() {
  soldier_bench::StartEngine("spawner");
}

void Clear(std::vector<engine::GameObject*>& made) {
  soldier_bench::Clear(made, kFrame);
}

void BM_SpawnerBatchCycle(benchmark::State& state) {
  StartEngine();
  // The soldiers' activations count their delay in time of a playing mission: without one
  // they never activate, and their slots never see them die.
  SceneController* mission = soldier_bench::PlayingMission();
  engine::GameObject* go = engine::GameObject::Create("spawner");
  auto* spawner = go->AddComponent<Spawner>();
  std::vector<EnemySpawnSlot*> slots;
  for (int i = 0; i < kSlots; ++i) {
    engine::GameObject* slot = engine::GameObject::Create("slot" + std::to_string(i));
    slot->transform()->SetParent(go->transform(), false);
    slots.push_back(slot->AddComponent<EnemySpawnSlot>());
    slots.back()->scene = mission;
  }
  engine::GameObject* points = engine::GameObject::Create("CoberturasEnemies");
  EnemySpawnerData d;
  d.SpawnsAtTime = kSlots;
  d.Frequency = 0;  // batches on request
  d.Prefabs = {kSoldier};
  for (int i = 0; i < kSlots; ++i) {
    const std::string name = "p" + std::to_string(i);
    engine::GameObject* p = engine::GameObject::Create(name);
    p->transform()->SetParent(points->transform(), false);
    p->transform()->setPosition(At(i));
    EnemyData soldier;
    soldier.Id = i;
    soldier.Damage_Objetive = 100;
    soldier.inital_Path = {name};
    d.Slots.push_back(soldier);
  }
  DataUtils::SetEnemySpawnerData(spawner, d);
  spawner->Initialize();
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    spawner->Spawn();
    int frames = 0;
    while (!spawner->freeSlots().empty()) {
      if (++frames > kStuckFrames) {
        state.SkipWithError("the batch leaves slots free");
        return;
      }
      engine::Runtime::Step(kFrame);
      for (EnemySpawnSlot* slot : slots)
        if (EnemyController* e = slot->enemy.get(); e && !e->isActivo)
          e->transform()->setPosition(slot->InitialPath[0]->position());
    }
    for (EnemySpawnSlot* slot : slots)
      if (EnemyController* e = slot->enemy.get()) e->isDead = true;
    for (frames = 0; spawner->freeSlots().size() < static_cast<size_t>(kSlots); ++frames) {
      if (frames > kStuckFrames) {
        state.SkipWithError("the dead soldiers' slots are never freed");
        return;
      }
      engine::Runtime::Step(kFrame);
    }
    state.PauseTiming();
    for (EnemySpawnSlot* slot : slots)
      if (EnemyController* e = slot->enemy.get()) {
        made.push_back(e->gameObject());
        made.push_back(e->poolBalasRoot.get());
        made.push_back(e->looktargetpersonaje.get());
      }
    Clear(made);
    // The mission counts every soldier of every batch; a cycle starts with none.
    mission->total_enemies.clear();
    mission->map_enemies_OleadaActual.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_SpawnerBatchCycle)->Unit(benchmark::kMillisecond);

void BM_SpawnerBareCopies(benchmark::State& state) {
  StartEngine();
  const soldier_bench::BareParts parts;
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kSlots; ++i) {
      parts.Copy(made, At(i));
      engine::Runtime::Step(kFrame);
    }
    for (int f = 0; f < kFreeFrames; ++f) engine::Runtime::Step(kFrame);
    state.PauseTiming();
    Clear(made);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_SpawnerBareCopies)->Unit(benchmark::kMillisecond);

void BM_SpawnerSetUpCopies(benchmark::State& state) {
  StartEngine();
  auto soldier = soldier_bench::Load(kSoldier);
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kSlots; ++i) {
      engine::GameObject* go = engine::Instantiate(soldier->root());
      go->transform()->setPosition(At(i));
      auto* e = go->GetComponent<EnemyController>();
      e->PreStart();
      e->isActivo = true;
      made.push_back(go);
      made.push_back(e->poolBalasRoot.get());
      made.push_back(e->looktargetpersonaje.get());
      engine::Runtime::Step(kFrame);
    }
    for (int f = 0; f < kFreeFrames; ++f) engine::Runtime::Step(kFrame);
    state.PauseTiming();
    Clear(made);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_SpawnerSetUpCopies)->Unit(benchmark::kMillisecond);

}  // namespace
