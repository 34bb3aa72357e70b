// A soldier's line of fire past a crowd: 10 / 100 / 1,000 set-up rifle soldiers stand in a row
// with their corpse sensors on (as after their activation), and one ray with the soldiers'
// shooting mask runs from behind the row along it, at arm's length beside the soldiers, to a wall
// beyond, as the rear soldiers' shots at the player do: it crosses every soldier's sensing sphere
// and passes close to its limbs. Neither is in the mask (the limbs lie on the enemy layer, the
// sensors on their own), so the ray should cost what it costs in the bare scene beside it (the
// wall alone), whatever the size of the crowd: every soldier firing such a ray each frame is then
// linear in the soldiers, not quadratic. (The soldiers' weapons are solid and on the default
// layer, which the mask takes: a ray through them meets each.)

#include <benchmark/benchmark.h>

#include "bench/soldier_bench_support.h"
#include "combat/enemies/corpse.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vector3;

constexpr float kSpacing = 1.5f;  // metres between two soldiers of the row
constexpr float kBeside = 1.5f;   // the ray's distance from the row
constexpr double kFrame = 1.0 / 60.0;

engine::LayerMask ShootingMask() {
  return soldier_bench::RifleSoldier()->root()->GetComponent<EnemyController>()->shootingMask;
}

// The row along z from 0, the wall behind its last soldier.
float Build(int soldiers) {
  soldier_bench::StartEngine("ray-through-soldiers");
  const float wallAt = kSpacing * static_cast<float>(soldiers) + 5;
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->transform()->setPosition(Vector3(0, 1, wallAt));
  wall->AddComponent<engine::BoxCollider>()->setSize(Vector3(20, 10, 1));
  auto tmpl = soldier_bench::RifleSoldier();
  for (int i = 0; i < soldiers; ++i) {
    EnemyController* e =
        soldier_bench::Soldier(*tmpl, i, Vector3(0, 0, kSpacing * static_cast<float>(i)));
    e->PreStart();
    if (CorpseSensor* sensor = e->corpseSensor.get()) sensor->setEnabled(true);
  }
  engine::Runtime::Step(kFrame);
  engine::Physics::SyncTransforms();
  return wallAt;
}

void Run(benchmark::State& state, int soldiers) {
  const float wallAt = Build(soldiers);
  const engine::LayerMask mask = ShootingMask();
  // Chest high, from behind the row, beside it.
  const Vector3 from(kBeside, 1.3f, -2), dir(0, 0, 1);
  const float length = wallAt + 10;
  auto hit = engine::Physics::Raycast(from, dir, length, mask);
  if (!hit || hit->collider->name() != "wall")
    state.SkipWithError("the ray must pass the row and reach the wall");
  for (auto _ : state) {
    auto h = engine::Physics::Raycast(from, dir, length, mask);
    benchmark::DoNotOptimize(h);
  }
  engine::Runtime::Reset();
}

void BM_RayThroughSoldiers(benchmark::State& state) {
  Run(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RayThroughSoldiers)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same ray with the wall alone.
void BM_RayThroughSoldiers_Bare(benchmark::State& state) {
  Run(state, 0);
}
BENCHMARK(BM_RayThroughSoldiers_Bare)->Unit(benchmark::kMicrosecond);

}  // namespace
