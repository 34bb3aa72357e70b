// One frame of 10 to 4000 active rifle soldiers walking their looping patrols with their
// sight routines running (the soldier's per-frame step with the engine's frame around it: the
// animators, the moving bodies; the corpse sensors off), beside the same
// number of copies of the soldier template whose soldier component is off and whose bare
// component only moves them along a line each frame, in the same run. The sizes past 1000 show
// the cost per soldier once the soldiers' bodies and transforms no longer fit the cache: it should
// stay flat from there on.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/soldier_bench_support.h"
#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The bare side: a component that walks its object along +z.
class BareWalker : public engine::Behaviour {
 public:
  void Update() override {
    engine::Transform* t = transform();
    t->setLocalPosition(t->localPosition() +
                        engine::Vector3(0, 0, 0.5f * engine::Time::deltaTime()));
  }
};
ENGINE_TYPE_PLAIN(BareWalker);

engine::Vector3 Spot(int i) {
  return engine::Vector3(static_cast<float>(i % 40) * 6, 0, static_cast<float>(i / 40) * 6);
}

engine::Transform* Point(const engine::Vector3& at) {
  engine::GameObject* go = engine::GameObject::Create("point");
  go->transform()->setPosition(at);
  return go->transform();
}

void BM_SoldierStep(benchmark::State& state) {
  soldier_bench::StartEngine("soldier-step");
  auto soldier = soldier_bench::RifleSoldier();
  engine::Transform* target = Point({0, 1, -20});
  SceneController* mission = soldier_bench::PlayingMission();
  const int n = static_cast<int>(state.range(0));
  std::vector<EnemyController*> soldiers;
  for (int i = 0; i < n; ++i) {
    EnemyController* e = soldier_bench::Soldier(*soldier, i);
    const engine::Vector3 o = Spot(i);
    for (const engine::Vector3& p : {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 2),
                                     engine::Vector3(2, 0, 2), engine::Vector3(2, 0, 0)})
      e->InitialPath.emplace_back(Point(o + p));
    e->isloopingway = true;
    e->speed_interpoints = 1;
    e->objetivoPlayer = target;
    e->myscenecontroller = mission;
    e->DetectCorpses = false;  // the corpse sensor's trigger is the corpses' own cost
    e->PreStart();
    e->StartRoutine(e->Activarenemy(0));
    soldiers.push_back(e);
  }
  // The activations and the first frames of the behaviours.
  for (int i = 0; i < 20; ++i) engine::Runtime::Step(kFrame);
  for (EnemyController* e : soldiers)
    if (!e->isActivo || e->waypoints_bezier.empty()) {
      state.SkipWithError("a soldier is not walking");
      return;
    }
  for (auto _ : state) engine::Runtime::Step(kFrame);
  state.SetComplexityN(n);
}
BENCHMARK(BM_SoldierStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_SoldierStepBareUpdate(benchmark::State& state) {
  soldier_bench::StartEngine("soldier-step");
  auto soldier = soldier_bench::RifleSoldier();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    EnemyController* e = soldier_bench::Soldier(*soldier, i, Spot(i));
    e->PreStart();  // the same bodies, weapon and bullet lines
    e->setEnabled(false);
    e->gameObject()->AddComponent<BareWalker>();
  }
  for (int i = 0; i < 20; ++i) engine::Runtime::Step(kFrame);
  for (auto _ : state) engine::Runtime::Step(kFrame);
  state.SetComplexityN(n);
}
BENCHMARK(BM_SoldierStepBareUpdate)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
