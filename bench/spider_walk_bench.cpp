// Spider robots: a frame of 50 walking spiders of four legs (their gait routines, leg moves and
// solves, body surges, ground rays and knee rays), beside 50 x 4 bare knee-finder solves and the
// same number of downward rays, in the same scene. The aim is a spiders' frame within three times
// the bare work; the difference is the routines, the bone and body transforms that the solves and
// steps write and read, and the physics world's reading of the colliders that moved before each
// ray. The leg solve itself allocates nothing (counter "solve_allocs").

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "combat/special_enemies/spiders/leg_ik.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kSpiders = 50;
constexpr int kLegs = 4;
constexpr double kDt = 1.0 / 60;
constexpr int kGroundLayer = 10;

struct Scene {
  std::vector<SpiderMovementController*> spiders;
};

Scene Build() {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  Scene scene;
  GameObject* ground = GameObject::Create("ground");
  ground->setLayer(kGroundLayer);
  ground->transform()->setPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<engine::BoxCollider>()->setSize(Vector3(600, 1, 600));
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Spiders/SpiderRobot");
  if (!tmpl) return scene;
  for (int i = 0; i < kSpiders; ++i) {
    const float x = static_cast<float>(i % 10) * 6 - 27;
    const float z = static_cast<float>(i / 10) * 6 - 12;
    auto* path = GameObject::Create("path")->AddComponent<LinePath>();
    path->points = {Vector3(x, 0, z), Vector3(x + 3, 0, z), Vector3(x + 3, 0, z + 3),
                    Vector3(x, 0, z + 3)};
    for (size_t k = 0; k < 4; ++k) {
      LinePatch p;
      p.points = {path->points[k], path->points[(k + 1) % 4]};
      path->patches.push_back(p);
    }
    path->loop = true;
    path->ComputeDistances();
    GameObject* go =
        engine::Instantiate(tmpl->root(), Vector3(x, 0, z), engine::Quaternion::identity());
    auto* move = go->GetComponent<SpiderMovementController>();
    move->PatrolRoute.Curve = path;
    move->initialState = SpiderMovementController::SpiderFSMState::Patrolling;
    scene.spiders.push_back(move);
  }
  engine::Runtime::Step(kDt);
  for (SpiderMovementController* m : scene.spiders) m->Initialize();
  // Past the first walks: every gait in its steady cycle.
  for (int f = 0; f < 180; ++f) engine::Runtime::Step(kDt);
  return scene;
}

// The measured frames stand in functions of their own, so that an instruction count (callgrind's
// --toggle-collect) can take them apart from the scene's build.
[[gnu::noinline]] void SpidersWalkFrame() {
  engine::Runtime::Step(kDt);
  benchmark::ClobberMemory();
}

struct BareLeg {
  Vector3 hip, target;
};

[[gnu::noinline]] void BareKneeSolvesAndRays(const std::vector<BareLeg>& legs,
                                             const engine::LayerMask& ground) {
  for (const BareLeg& l : legs) {
    auto s = IK1SpiderAnalytic::findKnee(l.hip, l.hip, l.target, 1.0f, 1.2f, Vector3::up());
    benchmark::DoNotOptimize(s);
    auto hit = engine::Physics::Raycast(l.hip, Vector3::down(), 3, ground);
    benchmark::DoNotOptimize(hit);
  }
}

void BM_SpidersWalkFrame(benchmark::State& state) {
  Scene scene = Build();
  if (scene.spiders.size() != kSpiders || !scene.spiders.front()->IsMoving()) {
    state.SkipWithError("the spiders do not walk");
    engine::Runtime::Reset();
    return;
  }
  for (auto _ : state) SpidersWalkFrame();
  // The leg solve allocates nothing.
  SpiderLegAnimator* leg = scene.spiders.front()->locomotion->MotorLegs.front().get();
  Vector3 target = leg->NeutralPosition->position();
  long before = bench::Allocations();
  for (int i = 0; i < 1000; ++i) leg->SolveIK(target + Vector3(0, 0.001f * (i % 7), 0));
  state.counters["solve_allocs"] = static_cast<double>(bench::Allocations() - before);
  state.SetItemsProcessed(state.iterations() * kSpiders);
  engine::Runtime::Reset();
}
BENCHMARK(BM_SpidersWalkFrame)->Unit(benchmark::kMicrosecond);

void BM_SpidersBareKneeSolvesAndRays(benchmark::State& state) {
  Scene scene = Build();
  std::vector<BareLeg> legs;
  for (SpiderMovementController* m : scene.spiders)
    for (auto& l : m->locomotion->MotorLegs)
      legs.push_back({l->hip->position(), l->NeutralPosition->position()});
  if (legs.size() != static_cast<size_t>(kSpiders * kLegs)) {
    state.SkipWithError("the spiders are missing");
    engine::Runtime::Reset();
    return;
  }
  const engine::LayerMask ground = engine::LayerMask::FromLayers({kGroundLayer});
  for (auto _ : state) BareKneeSolvesAndRays(legs, ground);
  state.SetItemsProcessed(state.iterations() * kSpiders);
  engine::Runtime::Reset();
}
BENCHMARK(BM_SpidersBareKneeSolvesAndRays)->Unit(benchmark::kMicrosecond);

}  // namespace
