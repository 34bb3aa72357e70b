// The mission build: a mission of 10, 100 and 1000 soldiers built by the mission controller
// (with the level cache, the player, the music and the title), beside instantiating the same
// templates directly: the music, the player's character and the soldier template as many times
// under a holder. The scene is cleared between iterations
// outside the timing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/engine_start.h"
#include "core/audio_controller.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "combat/enemies/enemy_controller.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/scene_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void StartEngine() { bench_support::StartEngine("mission-build"); }

engine::GameObject* Child(engine::GameObject* parent, const char* name) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

// mission_1 with `soldiers` soldiers walking p_gate -> c_crates, and its scene pieces.
SceneController* MissionScene(int soldiers) {
  StartEngine();
  MLoadMission::carga_mission("mission_1", 0);
  EnemyData soldier = MLoadMission::enemiesData.front();
  MLoadMission::enemiesData.assign(static_cast<size_t>(soldiers), soldier);
  for (int i = 0; i < soldiers; ++i) MLoadMission::enemiesData[static_cast<size_t>(i)].Id = i + 1;
  MLoadMission::civilesData.clear();
  auto* spawns = engine::GameObject::Create(LevelCache::kSpawnsRoot);
  // The player's first cover point (mission_1's intro cover) and the one its intro runs into.
  for (const char* name : {"cover_intro", "cover_start"})
    Child(spawns, name)->AddComponent(std::string_view("SpawnPlayerValues"));
  auto* covers = engine::GameObject::Create(LevelCache::kCoversRoot);
  Child(covers, "p_gate");
  Child(covers, "c_crates")->AddComponent(std::string_view("CoberturaEnemy"));
  auto* go = engine::GameObject::Create("SceneController");
  go->SetActive(false);
  auto* controller = go->AddComponent<SceneController>();
  controller->Cache = engine::GameObject::Create("Level")->AddComponent<LevelCache>();
  go->SetActive(true);
  engine::Runtime::Step(kFrame);  // the first build, on start
  return controller;
}

// What one build leaves besides its entities: the pool, the music and the player.
void ClearBuild(SceneController* c) {
  if (auto* pool = c->poolEnemies.get()) engine::Destroy(pool);
  for (auto* audio : engine::FindObjectsOfType<AudioController>(true))
    engine::Destroy(audio->gameObject());
  engine::Runtime::Step(kFrame);
}

void BM_MissionBuild(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  SceneController* controller = MissionScene(soldiers);
  for (auto _ : state) {
    state.PauseTiming();
    ClearBuild(controller);
    state.ResumeTiming();
    controller->PreCreateMission();
  }
  if (controller->map_enemies.size() != static_cast<size_t>(soldiers))
    state.SkipWithError(("the build made " + std::to_string(controller->map_enemies.size()) +
                         " soldiers")
                            .c_str());
  state.SetItemsProcessed(state.iterations() * soldiers);
  engine::Runtime::Reset();
}
BENCHMARK(BM_MissionBuild)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same templates instantiated directly: mission_1's music and the selected character (the
// submachine-gun skin's: character 1), then the soldiers under an inactive holder, each with
// what its set-up copies: its weapon model and its pool of bullet lines.
void BM_MissionBuildBareInstantiate(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  StartEngine();
  auto soldier =
      engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/SoldierRifle");
  auto character = engine::Resources::Load<engine::Template>("Prefabs/Characters/Soldier_1");
  auto music =
      engine::Resources::Load<engine::Template>("CentinelasPrefabs/AudioClips/AudioSource_Assault");
  auto weapon = engine::Resources::Load<engine::Template>("CentinelasPrefabs/weapons/AK47_game");
  auto line = engine::Resources::Load<engine::Template>("Prefabs/bulletline_enemy");
  if (!soldier || !character || !music || !weapon || !line) {
    state.SkipWithError("a template of the mission is missing");
    return;
  }
  engine::GameObject* holder = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* audio = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    for (engine::GameObject* go : {holder, player, audio})
      if (go) engine::Destroy(go);
    engine::Runtime::Step(kFrame);
    holder = engine::GameObject::Create("poolEnemies");
    holder->SetActive(false);
    state.ResumeTiming();
    audio = engine::Instantiate(music->root());
    player = engine::Instantiate(character->root());
    for (int i = 0; i < soldiers; ++i) {
      engine::GameObject* go = engine::Instantiate(soldier->root());
      go->setName("enemy" + std::to_string(i + 1) + "_1_0");
      go->transform()->SetParent(holder->transform(), true);
      engine::Instantiate(weapon->root(), go->transform());
      // The set-up's pool is an inactive root of its own; under the inactive holder here, so
      // that the next round's clean-up takes it.
      engine::GameObject* pool = engine::GameObject::Create("poolBalasEnemy" + go->name());
      pool->transform()->SetParent(holder->transform(), false);
      for (int b = 0; b < EnemyController::kBulletPoolSize; ++b)
        engine::Instantiate(line->root(), pool->transform());
    }
  }
  state.SetItemsProcessed(state.iterations() * soldiers);
  engine::Runtime::Reset();
}
BENCHMARK(BM_MissionBuildBareInstantiate)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
