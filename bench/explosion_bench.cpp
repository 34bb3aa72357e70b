// Area damage: one blast's records (CalculateExplosionDamage) with 10, 100 and 1000 colliders in
// its sphere, beside the bare zero-length sphere sweep of the same scene. Half of the colliders
// are soldiers' bones (ten under each soldier, merged into one record each), the other half the
// two pieces of destructible walls (merged per wall) one level down, so the records come from the
// deepest look-ups the calculation makes. The calculation should stay within about twice the
// sweep and grow linearly with the colliders.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/explosion_logic.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kRadius = 50;

// A point of a grid inside the blast's sphere.
Vector3 Spot(int i, int n) {
  const int side = 1 + static_cast<int>(std::cbrt(static_cast<float>(n)));
  const float step = 1.5f * kRadius / static_cast<float>(side);
  const int x = i % side, y = (i / side) % side, z = i / (side * side);
  return Vector3((x - side / 2) * step, (y - side / 2) * step, (z - side / 2) * step) * 0.5f;
}

void Bone(GameObject* parent, Vector3 at) {
  GameObject* go = GameObject::Create("bone");
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->setPosition(at);
  go->AddComponent<engine::BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
}

// n colliders: soldiers of ten bones (a spine between the root and the limbs) and walls of two
// pieces.
void BuildScene(int n) {
  engine::Runtime::Reset();
  int made = 0;
  int spot = 0;
  while (made < n) {
    const Vector3 at = Spot(spot++, n);
    if ((spot & 1) && n - made >= 10) {
      GameObject* soldier = GameObject::Create("soldier");
      soldier->transform()->setPosition(at);
      soldier->AddComponent<EnemyController>();
      GameObject* spine = GameObject::Create("Spine2");
      spine->transform()->SetParent(soldier->transform(), false);
      for (int b = 0; b < 10; ++b) Bone(spine, at + Vector3(0.05f * b, 0.1f * b, 0));
      made += 10;
    } else {
      GameObject* wall = GameObject::Create("wall");
      wall->transform()->setPosition(at);
      wall->AddComponent<DestructionSimple>();
      const int pieces = n - made >= 2 ? 2 : 1;
      for (int p = 0; p < pieces; ++p) Bone(wall, at + Vector3(0.3f * p, 0, 0));
      made += pieces;
    }
  }
  engine::Runtime::Step(1.0 / 60);
}

void BM_BlastRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BuildScene(n);
  const auto hits = engine::Physics::SphereCastAll({0, 0, 0}, kRadius, Vector3::up(), 0);
  if (static_cast<int>(hits.size()) != n)
    state.SkipWithError("not every collider is in the sphere");
  for (auto _ : state) {
    auto records = ExplosionLogic::CalculateExplosionDamage({0, 0, 0}, kRadius, 100,
                                                            engine::Physics::AllLayers);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  engine::Runtime::Reset();
}
BENCHMARK(BM_BlastRecords)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BlastBareSweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BuildScene(n);
  for (auto _ : state) {
    auto hits = engine::Physics::SphereCastAll({0, 0, 0}, kRadius, Vector3::up(), 0);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  engine::Runtime::Reset();
}
BENCHMARK(BM_BlastBareSweep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
