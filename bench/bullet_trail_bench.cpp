// 1000 bullet trails flying at once (launched toward points far enough that none arrives during
// the run), beside 1000 bare behaviours whose Update moves their object along its facing at the
// same speed, in the same run: the per-trail frame cost of the flight step against the least a
// per-frame mover costs.

#include <benchmark/benchmark.h>

#include "bench/soldier_bench_support.h"
#include "combat/effects/bullet_trail_move.h"
#include "engine/core/behaviour.h"
#include "engine/core/time.h"

namespace {

using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 60;
constexpr float kFar = 1.0e6f;

// The bare mover: the one line of motion a flying trail cannot do without.
class BareMover : public engine::Behaviour {
 public:
  float speed = 200;
  void Update() override {
    engine::Transform* t = transform();
    t->setPosition(t->position() + t->forward() * (engine::Time::deltaTime() * speed));
  }
};

Vector3 Lane(int i) {
  return Vector3(0.5f * static_cast<float>(i % 40), 0.5f * (i / 40), 0);
}

void BM_BulletTrailsFlying(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  soldier_bench::StartEngine("bullet-trails");
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Create("trail");
    go->transform()->setPosition(Lane(i));
    go->AddComponent<bulletTrailMove>();
  }
  engine::Runtime::Step(kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    for (bulletTrailMove* t : engine::FindObjectsOfType<bulletTrailMove>()) {
      t->transform()->setPosition(t->initialpoint);
      t->StarMoving(t->transform()->position() + Vector3(0, 0, kFar));
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) engine::Runtime::Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * count * kFrames);
}
BENCHMARK(BM_BulletTrailsFlying)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BareMoversFlying(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  soldier_bench::StartEngine("bare-movers");
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Create("mover");
    go->transform()->setPosition(Lane(i));
    go->AddComponent<BareMover>();
  }
  engine::Runtime::Step(kFrame);
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) engine::Runtime::Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * count * kFrames);
}
BENCHMARK(BM_BareMoversFlying)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
