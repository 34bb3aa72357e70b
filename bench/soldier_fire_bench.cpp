// One second of automatic fire by 10 and 50 set-up rifle soldiers facing a wall 30 m away (8
// bullets a second each: the aim with its spread, the bullet routine, the line from the pool
// flying on bulletTrailMove, the sound and the hit test), beside the bare work of the same shots
// in the same scene: one ray per bullet and a plain object moved to the hit at the line's speed.
// The scene is rebuilt outside the timing before every second, so each second starts with full
// pools.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/soldier_bench_support.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;
constexpr float kLineSpeed = 200;

struct Range {
  engine::Transform* target = nullptr;
  std::vector<EnemyController*> soldiers;
};

Range Build(int soldiers) {
  soldier_bench::StartEngine("soldier-fire");
  Range r;
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->transform()->setPosition(Vector3(0, 0, 30.5f));
  wall->AddComponent<engine::BoxCollider>()->setSize(Vector3(200, 20, 1));
  r.target = engine::GameObject::Create("target")->transform();
  r.target->setPosition(Vector3(0, 0, 30));
  auto tmpl = soldier_bench::RifleSoldier();
  for (int i = 0; i < soldiers; ++i) {
    const Vector3 at(1.5f * static_cast<float>(i - soldiers / 2), 0, 0);
    EnemyController* e = soldier_bench::Soldier(*tmpl, i, at);
    e->PreStart();
    e->isActivo = true;
    e->isActivoToShooting = true;
    e->probabilidad_damageToPlayer = 0;
    e->objetivoPlayer = r.target;
    r.soldiers.push_back(e);
  }
  engine::Runtime::Step(kFrame);
  return r;
}

void BM_SoldiersFiring(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  int64_t bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Range r = Build(soldiers);
    std::vector<size_t> before;
    for (EnemyController* e : r.soldiers) before.push_back(e->poolBalas.size());
    state.ResumeTiming();
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
      for (EnemyController* e : r.soldiers) {
        if (engine::Transform* muzzle = e->muzzle_spawn.get()) e->muzzle_pos = muzzle->position();
        e->bulletshooting();
      }
      engine::Runtime::Step(kFrame);
    }
    state.PauseTiming();
    for (size_t i = 0; i < r.soldiers.size(); ++i)
      bullets += static_cast<int64_t>(before[i] - r.soldiers[i]->poolBalas.size());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(bullets);
}
BENCHMARK(BM_SoldiersFiring)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// The same shots without the soldiers' fire logic: a ray per bullet when due and a plain line
// object moved each frame until it has flown the ray's length.
void BM_BareFiring(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  struct Flying {
    engine::Transform* t;
    Vector3 dir;
    float left;
  };
  int64_t bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Range r = Build(soldiers);
    std::vector<engine::Transform*> spare;
    for (int i = 0; i < soldiers * 9; ++i) {
      engine::GameObject* line = engine::GameObject::Create("line");
      line->SetActive(false);
      spare.push_back(line->transform());
    }
    std::vector<float> next(r.soldiers.size(), 0);
    std::vector<Flying> flying;
    flying.reserve(spare.size());
    state.ResumeTiming();
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
      const float now = engine::Time::time();
      for (size_t i = 0; i < r.soldiers.size(); ++i) {
        if (now < next[i] || spare.empty()) continue;
        const Vector3 from = r.soldiers[i]->muzzle_spawn->position();
        const Vector3 dir = (r.target->position() + Vector3(0, 1, 0) - from).normalized();
        auto hit = engine::Physics::Raycast(from, dir, 200, r.soldiers[i]->shootingMask);
        if (!hit) continue;
        next[i] = now + r.soldiers[i]->frecuenciaDisparo;
        engine::Transform* t = spare.back();
        spare.pop_back();
        t->setPosition(from);
        t->gameObject()->SetActive(true);
        flying.push_back({t, dir, hit->distance});
        ++bullets;
      }
      const float step = kLineSpeed * engine::Time::deltaTime();
      for (size_t k = 0; k < flying.size();) {
        Flying& f = flying[k];
        f.t->setPosition(f.t->position() + f.dir * step);
        f.left -= step;
        if (f.left <= 0) {
          f.t->gameObject()->SetActive(false);
          flying[k] = flying.back();
          flying.pop_back();
        } else {
          ++k;
        }
      }
      engine::Runtime::Step(kFrame);
    }
  }
  state.SetItemsProcessed(bullets);
}
BENCHMARK(BM_BareFiring)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
