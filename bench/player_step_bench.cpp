// The player's per-frame step in cover (controls, camera, weapon pose, the aim ray among 500
// colliders with a soldier under the centre, life, screen effect) beside the bare aim ray of the
// same frame in the same scene, alone and after a transform has moved (a frame in which anything
// moved brings the physics world up to date at its first query; a still view in cover moves
// nothing, since the step writes a pose only when it changes). The step should stay within 3x of
// the bare ray and allocate nothing per frame: "allocs_per_frame" counts the heap allocations of
// one step (bench/alloc_counter.h counts them).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/mirilla_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/cards/data_weapon.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/scene_controller.h"
#include "ui/in_game_hud.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kColliders = 500;

struct Lcg {
  uint32_t s = 4242;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct Scene {
  PlayerControl* player = nullptr;
  engine::Transform* camera = nullptr;
  engine::LayerMask mask{};
};

engine::Image* Image(const char* name, engine::Transform* parent) {
  return engine::RectTransform::Create(name, parent)->gameObject()->AddComponent<engine::Image>();
}

// A player at its cover point with the camera rig, the HUD, the controls, the crosshair and the
// screen effect, facing a field of 500 colliders with a soldier's box under the centre.
Scene Build(DataWeapon& weapon) {
  engine::Runtime::Reset();
  Scene s;
  Lcg rng;
  for (int i = 0; i < kColliders - 1; ++i) {
    GameObject* go = GameObject::Create("c");
    go->transform()->setPosition({rng.Range(-60, 60), rng.Range(-10, 10), rng.Range(5, 120)});
    go->AddComponent<engine::BoxCollider>()->setSize(
        {rng.Range(0.5f, 3), rng.Range(0.5f, 3), rng.Range(0.5f, 3)});
  }
  GameObject* soldier = GameObject::Create("soldier");
  soldier->setLayer(8);
  soldier->AddComponent<engine::BoxCollider>()->setSize({0.6f, 1.8f, 0.4f});

  GameObject* rig = GameObject::Create("CameraRig");
  auto* links = rig->AddComponent<CameraPlayerLinks>();
  GameObject* camObj = GameObject::Create("PlayerCamera");
  camObj->transform()->SetParent(rig->transform(), false);
  camObj->transform()->setLocalPosition({0, 1.5f, -2});
  links->CamaraPlayerRoot = rig->transform();
  links->CamaraPlayerLocal = camObj->transform();
  links->CamaraPlayerLocal_cam = camObj->AddComponent<engine::Camera>();
  s.camera = camObj->transform();

  auto* controller = GameObject::Create("SceneController")->AddComponent<SceneController>();
  controller->setEnabled(false);
  controller->mymegafilter = GameObject::Create("Filter")->AddComponent<Nadir_LookupFilter>();

  engine::RectTransform* canvas = engine::RectTransform::Create("HUD", nullptr);
  auto* hud = canvas->gameObject()->AddComponent<InGameHUD>();
  auto group = [canvas](const char* name) {
    return engine::RectTransform::Create(name, canvas)
        ->gameObject()
        ->AddComponent<engine::CanvasGroup>();
  };
  hud->bulletsCounterCanvasGroup = group("bullets");
  hud->franja_downCanvasGroup = group("bars");
  hud->ControlsUICanvasGroup = group("controls");
  hud->damageApoyoCanvasGroup = group("support damage");
  hud->life_slider = Image("life", canvas);
  auto* controls = canvas->gameObject()->AddComponent<GameControlsUI>();
  controls->btn_moveLeft = GameObject::Create("left");
  controls->btn_moveRight = GameObject::Create("right");
  controls->btn_moveFwd = GameObject::Create("fwd");
  controls->btn_moveBack = GameObject::Create("back");
  controls->fastintro_canvasgroup = group("skip intro");
  auto* crosshair = canvas->gameObject()->AddComponent<MirillaController>();
  crosshair->mirillaDefaultPoint = Image("dot", canvas);

  auto* cover = GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
  cover->DepthProfundidad = 30;
  cover->Camera_ClippingFarSky = 2000;

  weapon.offsets.resize(1);
  weapon.offsets[0].game_posIdle = {0.1f, 0.2f, 0.3f};
  weapon.offsets[0].game_rotIdle = {10, 20, 30};

  GameObject* body = GameObject::Create("Player");
  s.player = body->AddComponent<PlayerControl>();
  PlayerControl* p = s.player;
  p->myscenecontroller = controller;
  p->myspawnplayer = cover;
  p->actualtarget = cover->transform();
  p->Hud = hud;
  p->ControlsUI = controls;
  p->AimUI = crosshair;
  p->targetLooking = GameObject::Create("look")->transform();
  GameObject* model = GameObject::Create("weapon");
  model->transform()->SetParent(body->transform(), false);
  p->weapon_object_primaria = model;
  p->mydataweapon = &weapon;
  p->indexof_offsetbyCharacter = 0;
  p->HitLayers = engine::Physics::AllLayers;
  s.mask = p->HitLayers;
  engine::Runtime::Step(1.0 / 60);  // starts everything
  p->isActivo = true;
  p->initial_life = 500;
  p->actual_life = 450;
  // Two seconds in cover settle the camera; the soldier then stands 4 units ahead of it.
  for (int i = 0; i < 120; ++i) engine::Runtime::Step(1.0 / 60);
  soldier->transform()->setPosition(s.camera->position() + s.camera->forward() * 4);
  engine::Physics::SyncTransforms();
  engine::Runtime::Step(1.0 / 60);
  return s;
}

void BM_PlayerStepInCover(benchmark::State& state) {
  DataWeapon weapon;
  Scene s = Build(weapon);
  if (!s.player->hasTargetRed_enemy) {
    state.SkipWithError("the aim ray does not find the soldier");
    return;
  }
  s.player->Update();  // warm
  const long before = bench::Allocations();
  for (auto _ : state) {
    s.player->Update();
    benchmark::DoNotOptimize(s.player->LookHitInfo.distance);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayerStepInCover)->Unit(benchmark::kNanosecond);

void BM_PlayerStepBareAimRay(benchmark::State& state) {
  DataWeapon weapon;
  Scene s = Build(weapon);
  const Vector3 origin = s.camera->position();
  const Vector3 forward = s.camera->forward();
  int hits = 0;
  const long before = bench::Allocations();
  for (auto _ : state) {
    hits += engine::Physics::Raycast(origin, forward, 10000, s.mask).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["allocs_per_ray"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  if (hits != static_cast<int>(state.iterations())) state.SkipWithError("the ray misses");
}
BENCHMARK(BM_PlayerStepBareAimRay)->Unit(benchmark::kNanosecond);

// The same ray in a frame where something has moved, as the camera does while the view turns: the
// query first brings the physics world up to date with the moved transforms.
void BM_PlayerStepBareAimRayAfterAMove(benchmark::State& state) {
  DataWeapon weapon;
  Scene s = Build(weapon);
  const Vector3 origin = s.camera->position();
  const Vector3 forward = s.camera->forward();
  engine::Transform* moved = s.player->targetLooking.get();
  int hits = 0, frame = 0;
  for (auto _ : state) {
    moved->setPosition({0, 0, static_cast<float>(++frame & 1)});
    hits += engine::Physics::Raycast(origin, forward, 10000, s.mask).has_value();
    benchmark::DoNotOptimize(hits);
  }
  if (hits != static_cast<int>(state.iterations())) state.SkipWithError("the ray misses");
}
BENCHMARK(BM_PlayerStepBareAimRayAfterAMove)->Unit(benchmark::kNanosecond);

}  // namespace
