// One frame of 50 active light mechs from their template, half walking a looping path and half
// fighting a target in bursts (the mech's per-frame step with the engine's frame around it: the
// animators, the bullet lines, the flashes' scheduled hiding), beside 50 copies of the same
// template, each with a copy of the pilot in its seat as the set-up makes (its soldier component
// off), whose mech component is off and whose bare component makes one curve look-up each frame, in
// the same run.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/soldier_bench_support.h"
#include "combat/special_enemies/mech_controller.h"
#include "core/bezier.h"
#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMechs = 50;

engine::Vector3 Spot(int i) {
  return engine::Vector3(static_cast<float>(i % 10) * 12, 0, static_cast<float>(i / 10) * 12);
}

engine::Transform* Point(const engine::Vector3& at) {
  engine::GameObject* go = engine::GameObject::Create("point");
  go->transform()->setPosition(at);
  return go->transform();
}

std::vector<engine::Vector3> Loop(const engine::Vector3& o) {
  return {o, o + engine::Vector3(0, 0, 4), o + engine::Vector3(4, 0, 4),
          o + engine::Vector3(4, 0, 0)};
}

// The bare side: one look-up on a sampled curve each frame, placing its object there.
class BareCurveWalker : public engine::Behaviour {
 public:
  std::vector<engine::Vector3> curve;
  std::vector<float> times;
  float clock = 0;
  void Update() override {
    clock += engine::Time::deltaTime();
    const float t = clock / 4 - static_cast<float>(static_cast<int>(clock / 4));
    transform()->setLocalPosition(Bezier::GetPositionInternal(curve, times, t));
  }
};
ENGINE_TYPE_PLAIN(BareCurveWalker);

engine::GameObject* Copy(const engine::Template& mech, int i) {
  engine::GameObject* go =
      engine::Instantiate(mech.root(), Spot(i), engine::Quaternion::identity());
  go->setName("Mech" + std::to_string(i));
  return go;
}

void BM_MechStep(benchmark::State& state) {
  soldier_bench::StartEngine("mech-step");
  auto mech = soldier_bench::Load("CentinelasPrefabs/mechs/MechLight");
  engine::Transform* target = Point({0, 1, -20});
  std::vector<MechController*> mechs;
  for (int i = 0; i < kMechs; ++i) {
    auto* m = Copy(*mech, i)->GetComponent<MechController>();
    for (const engine::Vector3& p : Loop(Spot(i))) m->InitialPath.emplace_back(Point(p));
    m->isloopingway = i % 2 == 0;  // the others fight at the end of their walk
    m->objetivoPlayer = target;
    m->isActivoToShooting = true;
    mechs.push_back(m);
  }
  engine::Runtime::Step(kFrame);
  for (MechController* m : mechs) m->isActivo = true;
  // Past the walks of the fighters and the look-around every mech makes 5 s after it starts.
  for (int i = 0; i < 9 * 60; ++i) engine::Runtime::Step(kFrame);
  int walking = 0, fighting = 0;
  for (MechController* m : mechs) {
    walking += m->isWalking;
    fighting += m->isPlayerDetected;
  }
  if (walking != kMechs / 2 || fighting != kMechs / 2) {
    state.SkipWithError("the mechs are not walking and fighting");
    return;
  }
  for (auto _ : state) engine::Runtime::Step(kFrame);
}
BENCHMARK(BM_MechStep)->Unit(benchmark::kMicrosecond);

void BM_MechStepBareCurve(benchmark::State& state) {
  soldier_bench::StartEngine("mech-step");
  auto mech = soldier_bench::Load("CentinelasPrefabs/mechs/MechLight");
  auto pilot = soldier_bench::Load(MechController::kPilotTemplate);
  for (int i = 0; i < kMechs; ++i) {
    engine::GameObject* go = Copy(*mech, i);
    auto* m = go->GetComponent<MechController>();
    m->setEnabled(false);
    engine::Transform* seat = m->enemy_inside_spawn.get();
    engine::GameObject* seated =
        engine::Instantiate(pilot->root(), seat->position(), seat->rotation());
    seated->transform()->SetParent(seat, true);
    engine::Destroy(seated->GetComponent<EnemyController>());  // as the set-up does
    auto* bare = go->AddComponent<BareCurveWalker>();
    const std::vector<engine::Vector3> loop = Loop(Spot(i));
    bare->curve = Bezier::GetBezierCurve(loop.front(), loop, loop.back(), false);
    float length = 0;
    bare->times = Bezier::CalculateNormalizedTimes(bare->curve, length);
  }
  for (int i = 0; i < 20; ++i) engine::Runtime::Step(kFrame);
  for (auto _ : state) engine::Runtime::Step(kFrame);
}
BENCHMARK(BM_MechStepBareCurve)->Unit(benchmark::kMicrosecond);

}  // namespace
