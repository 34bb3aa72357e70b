// One frame of 30 enemy jeeps from their template riding looping paths over a ground box (the
// vehicle's per-frame step: four wheel rays, the body on the wheels, the curve look-ups), beside 30
// copies of the same template whose vehicle component is off and whose bare component casts the
// same four rays and makes one curve look-up each frame, in the same run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/soldier_bench_support.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "core/bezier.h"
#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kVehicles = 30;
constexpr int kGroundLayer = 10;

// Six vehicles to a row, 30 units apart: vehicle 7 stands at (30, 0, 30). The loops are 20 units
// square, which leaves 10 units between neighbours.
engine::Vector3 Spot(int i) {
  return engine::Vector3(static_cast<float>(i % 6) * 30, 0, static_cast<float>(i / 6) * 30);
}

std::vector<engine::Vector3> Loop(const engine::Vector3& o) {
  return {o, o + engine::Vector3(0, 0, 20), o + engine::Vector3(20, 0, 20),
          o + engine::Vector3(20, 0, 0)};
}

void Level() {
  engine::GameObject* ground = engine::GameObject::Create("ground");
  ground->setLayer(kGroundLayer);
  // The box's top face lies at y = 0, the height of the paths. It covers x -40 to 200 and z -30 to
  // 170, while the loops reach only 170 and 140, so there is ground beyond the outermost ones.
  ground->transform()->setPosition({80, -0.5f, 70});
  ground->AddComponent<engine::BoxCollider>()->setSize({240, 1, 200});
  engine::GameObject* paths = engine::GameObject::Create("JeepPaths");
  for (int i = 0; i < kVehicles; ++i) {
    // The vehicles name their path by this string, so it has to match the jeepPath set in
    // BM_EnemyVehicleStep.
    engine::GameObject* path = engine::GameObject::Create("loop" + std::to_string(i));
    path->transform()->SetParent(paths->transform(), false);
    for (const engine::Vector3& p : Loop(Spot(i))) {
      engine::GameObject* node = engine::GameObject::Create("node");
      node->transform()->SetParent(path->transform(), false);
      // Set after parenting, as a world position, so the node ends up at the loop's corner
      // wherever its parents stand.
      node->transform()->setPosition(p);
      node->AddComponent<JeepPosData>();
    }
  }
}

// The bare side: the four wheel rays and one look-up on a sampled curve each frame.
class BareVehicle : public engine::Behaviour {
 public:
  // The curve and its times belong together: the times are calculated from this very curve, so
  // replacing one means recalculating the other.
  std::vector<engine::Vector3> curve;
  std::vector<float> times;
  // Plain pointers to the wheel roots of the same copy, valid only while those objects live.
  std::vector<engine::Transform*> anchors;
  float clock = 0;
  float hits = 0;
  void Update() override {
    for (engine::Transform* a : anchors)
      if (auto hit = engine::Physics::Raycast(a->position() + engine::Vector3(0, 0.5f, 0),
                                              engine::Vector3::down(), 10,
                                              engine::LayerMask(1u << kGroundLayer)))
        hits += hit->point.y;
    clock += engine::Time::deltaTime();
    // Keeps the fraction of the current 20-second lap, so t wraps to 0 at its end: a clock of 25
    // gives 1.25 - 1 = 0.25. The 20 matches the TimeCarPath given to the real vehicles.
    const float t = clock / 20 - static_cast<float>(static_cast<int>(clock / 20));
    transform()->setPosition(Bezier::GetPositionInternal(curve, times, t));
  }
};
ENGINE_TYPE_PLAIN(BareVehicle);

engine::GameObject* Copy(const engine::Template& jeep, int i) {
  engine::GameObject* go =
      engine::Instantiate(jeep.root(), Spot(i), engine::Quaternion::identity());
  go->setName("jeep" + std::to_string(i));
  return go;
}

void BM_EnemyVehicleStep(benchmark::State& state) {
  soldier_bench::StartEngine("enemy-vehicle-step");
  Level();
  auto jeep = soldier_bench::Load("CentinelasPrefabs/Jeep_01");
  std::vector<JeepControllerAni*> jeeps;
  for (int i = 0; i < kVehicles; ++i) {
    auto* j = Copy(*jeep, i)->GetComponent<JeepControllerAni>();
    // The path settings are in place before the first frame is stepped and before Activar sets the
    // vehicle going.
    j->jeepPath = "loop" + std::to_string(i);
    j->TimeCarPath = 20;
    j->isWayLoop = true;
    j->JeepExplodeOnDieEnemies = false;  // nobody rides
    jeeps.push_back(j);
  }
  engine::Runtime::Step(kFrame);
  for (JeepControllerAni* j : jeeps) j->Activar();
  // One second of game time passes untimed, so the measured frames start with the vehicles already
  // under way.
  for (int i = 0; i < 60; ++i) engine::Runtime::Step(kFrame);
  // A vehicle that never started would make the frame look cheap, so a single idle one ends the
  // benchmark with an error.
  for (JeepControllerAni* j : jeeps)
    if (!j->isActivo || !j->IsMoving()) {
      state.SkipWithError("the vehicles are not riding");
      return;
    }
  for (auto _ : state) engine::Runtime::Step(kFrame);
}
BENCHMARK(BM_EnemyVehicleStep)->Unit(benchmark::kMicrosecond);

void BM_EnemyVehicleStepBareRays(benchmark::State& state) {
  soldier_bench::StartEngine("enemy-vehicle-step");
  Level();
  auto jeep = soldier_bench::Load("CentinelasPrefabs/Jeep_01");
  for (int i = 0; i < kVehicles; ++i) {
    engine::GameObject* go = Copy(*jeep, i);
    auto* j = go->GetComponent<JeepControllerAni>();
    // Only the component is switched off. The object stays active, so the rest of the template
    // still takes part in the frame as it does on the other side.
    j->setEnabled(false);
    auto* bare = go->AddComponent<BareVehicle>();
    bare->anchors = {j->ruedaDD_root.get(), j->ruedaDI_root.get(), j->ruedaTD_root.get(),
                     j->ruedaTI_root.get()};
    // rootJeep may be empty, hence the test. It is activated by hand here because Activar is not
    // called on these copies.
    if (engine::GameObject* shown = j->rootJeep.get()) shown->SetActive(true);
    const std::vector<engine::Vector3> loop = Loop(Spot(i));
    // Built from the same four corners as the path nodes of vehicle i, so both sides travel over
    // the same part of the ground.
    bare->curve = Bezier::GetBezierCurve(loop.front(), loop, loop.back(), true);
    float length = 0;
    bare->times = Bezier::CalculateNormalizedTimes(bare->curve, length);
  }
  for (int i = 0; i < 20; ++i) engine::Runtime::Step(kFrame);
  for (auto _ : state) engine::Runtime::Step(kFrame);
}
BENCHMARK(BM_EnemyVehicleStepBareRays)->Unit(benchmark::kMicrosecond);

}  // namespace
