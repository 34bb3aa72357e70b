// The grenade's flight prediction over a yard of 400 crates on a floor, beside the bare
// raycasts the same prediction casts, in the same run: a long lob over open ground that bounces
// twice, and a throw at a wall. The prediction's own work (the arcs, the reflections, the list)
// should keep it within twice the bare rays.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "combat/effects/grenade_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vector3;

constexpr engine::LayerMask kAll = engine::LayerMask::Everything();

void BuildYard() {
  engine::Runtime::Reset();
  engine::GameObject* floor = engine::GameObject::Create("floor");
  floor->transform()->setPosition(Vector3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->setSize({400, 1, 400});
  for (int i = 0; i < 400; ++i) {
    engine::GameObject* crate = engine::GameObject::Create("crate_" + std::to_string(i));
    const float x = static_cast<float>(i % 20) * 6 - 57;
    const float z = static_cast<float>(i / 20) * 6 + 40;
    crate->transform()->setPosition(Vector3(x, 0.5f, z));
    crate->AddComponent<engine::BoxCollider>()->setSize({1, 1, 1});
  }
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->transform()->setPosition(Vector3(30, 2, 6));
  wall->AddComponent<engine::BoxCollider>()->setSize({1, 4, 12});
  engine::Physics::SyncTransforms();
}

struct Throw {
  Vector3 start, target;
  float lift;
};

const Throw kThrows[] = {
    {{0, 1.5f, 0}, {0, 0, 25}, 2},      // over open ground, two bounces
    {{25, 1.5f, 6}, {35, 0, 6}, 0.5f},  // into the wall
};

void BM_GrenadePrediction(benchmark::State& state) {
  BuildYard();
  const Throw& t = kThrows[state.range(0)];
  std::vector<Vector3> points;
  const auto f = GrenadeController::PredictFlight(t.start, t.target, t.lift, kAll, 2, points);
  if (f.bounces < 1) state.SkipWithError("the throw must bounce");
  for (auto _ : state) {
    GrenadeController::PredictFlight(t.start, t.target, t.lift, kAll, 2, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["points"] = static_cast<double>(points.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
  engine::Runtime::Reset();
}
BENCHMARK(BM_GrenadePrediction)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The rays of the same prediction, cast bare: one per point from the sixth on.
void BM_GrenadePrediction_BareRaycasts(benchmark::State& state) {
  BuildYard();
  const Throw& t = kThrows[state.range(0)];
  std::vector<Vector3> points;
  GrenadeController::PredictFlight(t.start, t.target, t.lift, kAll, 2, points);
  struct Ray {
    Vector3 from, dir;
  };
  std::vector<Ray> rays;
  for (size_t k = 5; k < points.size(); ++k) {
    const Vector3 u = (points[k] - points[k - 1]).normalized();
    rays.push_back({points[k] - u * 0.5f, u});
  }
  for (auto _ : state) {
    int found = 0;
    for (const Ray& r : rays) found += engine::Physics::Raycast(r.from, r.dir, 1, kAll) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.counters["points"] = static_cast<double>(points.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
  engine::Runtime::Reset();
}
BENCHMARK(BM_GrenadePrediction_BareRaycasts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
