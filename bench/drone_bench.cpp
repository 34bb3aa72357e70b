// One frame of 100 scout drones from their template flying their looping paths (the path
// look-up, the hover noise, the rotors, the engine sound and the detection check every half
// second), beside 100 copies of the same template whose drone component is off and whose bare
// component makes one curve look-up and one noise sample each frame, in the same run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/soldier_bench_support.h"
#include "combat/special_enemies/dron_controller.h"
#include "core/bezier.h"
#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kDrones = 100;

engine::Vector3 Spot(int i) {
  return engine::Vector3(static_cast<float>(i % 10) * 12, 5, static_cast<float>(i / 10) * 12);
}

engine::Transform* Point(const engine::Vector3& at) {
  engine::GameObject* go = engine::GameObject::Create("point");
  go->transform()->setPosition(at);
  return go->transform();
}

std::vector<engine::Vector3> Loop(const engine::Vector3& o) {
  return {o, o + engine::Vector3(0, 0, 6), o + engine::Vector3(6, 1, 6),
          o + engine::Vector3(6, 0, 0)};
}

// The bare side: one look-up on a sampled curve and one noise sample each frame.
class BareHoverWalker : public engine::Behaviour {
 public:
  std::vector<engine::Vector3> curve;
  std::vector<float> times;
  float clock = 0;
  void Update() override {
    clock += engine::Time::deltaTime();
    const float t = clock / 6 - static_cast<float>(static_cast<int>(clock / 6));
    const float hover = engine::Mathf::PerlinNoise(0.5f, engine::Time::time());
    transform()->setLocalPosition(Bezier::GetPositionInternal(curve, times, t) +
                                  engine::Vector3(0.02f, 1, 0.02f) * hover);
  }
};
ENGINE_TYPE_PLAIN(BareHoverWalker);

engine::GameObject* Copy(const engine::Template& drone, int i) {
  engine::GameObject* go =
      engine::Instantiate(drone.root(), Spot(i), engine::Quaternion::identity());
  go->setName("Drone" + std::to_string(i));
  return go;
}

void BM_DroneFlight(benchmark::State& state) {
  soldier_bench::StartEngine("drone-flight");
  auto drone = soldier_bench::Load("CentinelasPrefabs/drones/DroneScout");
  std::vector<dronController*> drones;
  for (int i = 0; i < kDrones; ++i) {
    auto* d = Copy(*drone, i)->GetComponent<dronController>();
    for (const engine::Vector3& p : Loop(Spot(i))) d->InitialPath.emplace_back(Point(p));
    d->isloopingway = true;
    d->StartRoutine(&dronController::Activar, 0.0f);
    drones.push_back(d);
  }
  for (int i = 0; i < 30; ++i) engine::Runtime::Step(kFrame);
  for (dronController* d : drones)
    if (!d->isActivo || !d->isFlyingLoop) {
      state.SkipWithError("the drones are not flying");
      return;
    }
  for (auto _ : state) engine::Runtime::Step(kFrame);
}
BENCHMARK(BM_DroneFlight)->Unit(benchmark::kMicrosecond);

void BM_DroneFlightBare(benchmark::State& state) {
  soldier_bench::StartEngine("drone-flight");
  auto drone = soldier_bench::Load("CentinelasPrefabs/drones/DroneScout");
  for (int i = 0; i < kDrones; ++i) {
    engine::GameObject* go = Copy(*drone, i);
    go->GetComponent<dronController>()->setEnabled(false);
    auto* bare = go->AddComponent<BareHoverWalker>();
    const std::vector<engine::Vector3> loop = Loop(Spot(i));
    bare->curve = Bezier::GetBezierCurve(loop.back(), loop, loop.front(), true);
    float length = 0;
    bare->times = Bezier::CalculateNormalizedTimes(bare->curve, length);
  }
  for (int i = 0; i < 30; ++i) engine::Runtime::Step(kFrame);
  for (auto _ : state) engine::Runtime::Step(kFrame);
}
BENCHMARK(BM_DroneFlightBare)->Unit(benchmark::kMicrosecond);

}  // namespace
