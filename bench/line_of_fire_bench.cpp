// The player's line of fire through 10, 100 and 1000 soldiers stacked along the aim, beside the
// bare sphere cast of the same shot in the same run: the walk over the sorted hits (handlers,
// ledgers, records) should stay within twice the cast and grow linearly with the targets.

#include <benchmark/benchmark.h>

#include <string>

#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vector3;

constexpr float kSpacing = 0.5f;  // metres between two soldiers
constexpr float kRadius = 0.1f;

// Soldiers one behind the other, each with one chest collider, too tough to die, so the shot
// passes through all of them.
void BuildStack(int targets) {
  engine::Runtime::Reset();
  for (int i = 0; i < targets; ++i) {
    engine::GameObject* root = engine::GameObject::Create("soldier_" + std::to_string(i));
    auto* soldier = root->AddComponent<EnemyController>();
    soldier->damage_objetive = 1e30f;
    soldier->isActivo = true;
    engine::GameObject* chest = engine::GameObject::Create("chest");
    chest->transform()->setParent(root->transform());
    chest->transform()->setPosition(Vector3(0, 0, 2 + kSpacing * static_cast<float>(i)));
    chest->AddComponent<engine::BoxCollider>()->setSize({0.6f, 0.6f, 0.2f});
    chest->AddComponent<EnemyBodyParameter>()->damage_multiplier = 0.75f;
  }
  engine::Physics::SyncTransforms();
}

PlayerWeapon MakeWeapon() {
  PlayerWeapon w;
  w.WeaponParams().setDamage(100);
  w.ProjectilesParams().setActionRadius(kRadius);
  w.ProjectilesParams().setPiercingDistance(PlayerWeapon::kRange);
  w.ProjectilesParams().setHitMask(engine::Physics::AllLayers);
  return w;
}

void BM_LineOfFire(benchmark::State& state) {
  const int targets = static_cast<int>(state.range(0));
  BuildStack(targets);
  PlayerWeapon w = MakeWeapon();
  const Vector3 start(0, 0, 0), dir(0, 0, 1);
  if (w.CalculateLineOfFire(start, dir).Hits.size() != static_cast<size_t>(targets))
    state.SkipWithError("the shot must reach every soldier");
  for (auto _ : state) {
    WeaponShootResult r = w.CalculateLineOfFire(start, dir);
    benchmark::DoNotOptimize(r.Hits.data());
  }
  state.SetItemsProcessed(state.iterations() * targets);
  engine::Runtime::Reset();
}
BENCHMARK(BM_LineOfFire)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LineOfFire_BareSphereCastAll(benchmark::State& state) {
  const int targets = static_cast<int>(state.range(0));
  BuildStack(targets);
  const Vector3 start(0, 0, 0), dir(0, 0, 1);
  if (engine::Physics::SphereCastAll(start, kRadius, dir, PlayerWeapon::kRange).size() !=
      static_cast<size_t>(targets))
    state.SkipWithError("the cast must hit every soldier");
  for (auto _ : state) {
    auto hits = engine::Physics::SphereCastAll(start, kRadius, dir, PlayerWeapon::kRange,
                                               engine::Physics::AllLayers);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * targets);
  engine::Runtime::Reset();
}
BENCHMARK(BM_LineOfFire_BareSphereCastAll)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
