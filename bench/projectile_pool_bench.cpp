// One shot of the player's submachine gun taken from a pool of projectile visuals and handed back:
// the projectile placed and its trail, shell and flash started, the frames until its lifetime
// ends, and its return to the pool. "allocs_per_shot" counts the heap allocations of one whole
// cycle once the pool is warm. Beside it, the same frames with the projectile left in the pool.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/soldier_bench_support.h"
#include "combat/effects/projectile.h"
#include "core/cards/data_weapon.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFramesPerShot = 24;  // the lifetime below, and a frame to spare

struct Gun {
  GameObjectPool* pool = nullptr;
  engine::Transform* muzzle = nullptr;
  engine::Transform* shells = nullptr;
  WeaponParams weapon;
  ProjectileParams shot;
};

Gun Build() {
  soldier_bench::StartEngine("projectile");
  Gun g;
  g.pool = engine::GameObject::Create("pool")->AddComponent<GameObjectPool>();
  g.pool->PoolSize = 3;
  g.pool->PrefabName = "Prefabs/Projectiles/trail_submachinegun";
  g.pool->CreateObjects();
  g.muzzle = engine::GameObject::Create("muzzle")->transform();
  g.muzzle->setPosition({0, 1, 0});
  g.shells = engine::GameObject::Create("shells")->transform();
  g.weapon.setCadency(0.1f);
  return g;
}

void Shoot(Gun& g) {
  engine::GameObject* go = g.pool->Request();
  auto* p = go->GetComponent<Projectile>();
  p->Pool = g.pool;
  p->TimeToLive = 0.35f;
  p->IgnoreTimeScale = true;
  p->WeaponMuzzle = g.muzzle;
  p->WeaponShellsSpawn = g.shells;
  p->Shoot({0, 1, -1}, {0, 0, 1}, {0, 1, 0.5f}, {0, 1, 0.5f}, engine::RaycastHit{}, g.weapon,
           g.shot);
}

void BM_PooledProjectileShot(benchmark::State& state) {
  Gun g = Build();
  for (int warm = 0; warm < 6; ++warm) {
    Shoot(g);
    for (int f = 0; f < kFramesPerShot; ++f) engine::Runtime::Step(kFrame);
  }
  const long before = bench::Allocations();
  for (auto _ : state) {
    Shoot(g);
    for (int f = 0; f < kFramesPerShot; ++f) engine::Runtime::Step(kFrame);
  }
  state.counters["allocs_per_shot"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  if (g.pool->usedCount() != 0) state.SkipWithError("the projectile did not come back");
}
BENCHMARK(BM_PooledProjectileShot)->Unit(benchmark::kMicrosecond);

void BM_PooledProjectileIdleFrames(benchmark::State& state) {
  Gun g = Build();
  for (int f = 0; f < 10; ++f) engine::Runtime::Step(kFrame);
  const long before = bench::Allocations();
  for (auto _ : state)
    for (int f = 0; f < kFramesPerShot; ++f) engine::Runtime::Step(kFrame);
  state.counters["allocs_per_cycle"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PooledProjectileIdleFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
