// Laser turrets: a frame of 100 turrets sweeping with their rays (each spinning its root, showing
// its beam, testing its target and casting its ray, which moves its end mark and its capped ring
// of burn marks on a wall around them), beside the 100 bare raycasts such a frame makes, in the
// same scene. The turrets' frame should stay within about three times the bare rays: the
// routines, transforms and marks around each ray are the laser's own cost.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kTurrets = 100;
constexpr int kWallPieces = 96;
constexpr float kRing = 6;   // the turrets stand on this circle
constexpr float kWall = 14;  // the wall's pieces on this one
constexpr double kDt = 1.0 / 60;

struct Scene {
  std::vector<LaserTurret*> turrets;
};

Scene Build() {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  Scene scene;
  for (int i = 0; i < kWallPieces; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kWallPieces;
    GameObject* piece = GameObject::Create("wall");
    piece->transform()->SetPositionAndRotation(
        Vector3(kWall * std::sin(a), 1, kWall * std::cos(a)),
        engine::Quaternion::AngleAxis(a * 57.29578f, Vector3::up()));
    piece->AddComponent<engine::BoxCollider>()->setSize(Vector3(1.2f, 6, 0.3f));
  }
  GameObject* target = GameObject::Create("target");
  target->transform()->setPosition(Vector3(0, 1, 0));
  for (int i = 0; i < kTurrets; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kTurrets;
    GameObject* root = GameObject::Create("turret_root");
    root->transform()->SetPositionAndRotation(
        Vector3(kRing * std::sin(a), 0, kRing * std::cos(a)),
        engine::Quaternion::AngleAxis(a * 57.29578f, Vector3::up()));
    GameObject* emitter = GameObject::Create("laser");
    emitter->transform()->SetParent(root->transform(), false);
    emitter->transform()->setLocalPosition(Vector3(0, 1, 0));
    GameObject* beam = GameObject::Create("beam");
    beam->transform()->SetParent(emitter->transform(), false);
    GameObject* mark = GameObject::Create("mark");
    auto* laser = emitter->AddComponent<LaserTurret>();
    laser->TurretRoot = root->transform();
    laser->LaserBeam = beam;
    laser->LaserMark = mark;
    laser->LaserDecal.Load("Prefabs/splatters/laserBurn");
    laser->AnimateLaser = true;
    laser->LaserDistance = 30;
    laser->RotatingSpeedAPS = 60;
    laser->AngularAcc = 120;
    scene.turrets.push_back(laser);
  }
  engine::Runtime::Step(kDt);
  return scene;
}

void BM_LaserTurretsSweepFrame(benchmark::State& state) {
  Scene scene = Build();
  engine::Transform* target = GameObject::Find("target")->transform();
  for (LaserTurret* laser : scene.turrets) {
    laser->RotateForTimeAtMaxSpeed(1e6f, false);
    laser->ShowLaserLine(1e6f);
    laser->CheckForTarget(1e6f, target);
  }
  // Past the spin-up, with every ring of burn marks full: the steady frame of a long sweep.
  for (int f = 0; f < 120; ++f) engine::Runtime::Step(kDt);
  if (scene.turrets.front()->decalCopies() !=
      static_cast<size_t>(scene.turrets.front()->MAX_DECALS))
    state.SkipWithError("the rays do not reach the wall");
  for (auto _ : state) engine::Runtime::Step(kDt);
  state.SetItemsProcessed(state.iterations() * kTurrets);
  engine::Runtime::Reset();
}
BENCHMARK(BM_LaserTurretsSweepFrame)->Unit(benchmark::kMicrosecond);

void BM_LaserTurretsBareRays(benchmark::State& state) {
  Scene scene = Build();
  std::vector<engine::Ray> rays;
  for (LaserTurret* laser : scene.turrets) {
    engine::Transform* e = laser->emitter();
    rays.emplace_back(e->position(), e->forward());
  }
  int hits = 0;
  for (const engine::Ray& ray : rays) hits += engine::Physics::Raycast(ray, 30) ? 1 : 0;
  if (hits != kTurrets) state.SkipWithError("the rays do not reach the wall");
  for (auto _ : state) {
    for (const engine::Ray& ray : rays) {
      auto hit = engine::Physics::Raycast(ray, 30, engine::Physics::AllLayers);
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * kTurrets);
  engine::Runtime::Reset();
}
BENCHMARK(BM_LaserTurretsBareRays)->Unit(benchmark::kMicrosecond);

}  // namespace
