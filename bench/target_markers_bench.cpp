// The HUD's target hints over a wave of 10, 100 and 1,000 soldiers: one frame of the marker layer
// (five markers bound, projected and placed) with the glint's choice of the soldier nearest the
// screen centre. The layer's cost does not grow with the wave; the choice walks it once, so the
// cost per soldier at 1,000 should stay within 1.5 times that at 100 (the "ns_per_soldier"
// counter).

#include <benchmark/benchmark.h>

#include <string>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/marker_layer.h"
#include "ui/glint_maker.h"
#include "ui/targetting_screen.h"

namespace {

using engine::GameObject;
using engine::Vector3;

void BM_TargetHintsFrame(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  auto* mission = GameObject::Create("SceneController")->AddComponent<SceneController>();
  mission->setEnabled(false);
  mission->isplayingmision = true;
  SceneController::_instance = mission;
  auto* rig = GameObject::Create("CameraPlayer")->AddComponent<CameraPlayerLinks>();
  rig->CamaraPlayerLocal_cam =
      GameObject::Create("CamaraPlayerLocal")->AddComponent<engine::Camera>();
  GameObject::Create("CameraUI")->AddComponent<engine::Camera>()->orthographic = true;
  TargettingScreen* layer = coverline::testing::MakeMarkerLayer();
  layer->Targetting_template->AddComponent<engine::MeshRenderer>();
  for (int i = 0; i < soldiers; ++i) {
    GameObject* go = GameObject::Create("enemy" + std::to_string(i));
    go->transform()->setPosition(Vector3(static_cast<float>(i % 40) - 20, 0, 20 + i / 40));
    auto* e = go->AddComponent<EnemyController>();
    e->setEnabled(false);
    GameObject* spine = GameObject::Create("Spine2");
    spine->transform()->SetParent(go->transform(), false);
    spine->transform()->setLocalPosition(Vector3(0, 1.3f, 0));
    e->Spine2 = spine->transform();
    e->isActivo = true;
    e->isinitialclimbing = false;
    mission->map_enemies_OleadaActual.emplace_back(e);
  }
  auto* glint = GameObject::Create("Glint")->AddComponent<glint_maker>();
  glint->myscenecontroller = mission;
  engine::Runtime::Step(1.0 / 60);  // the layer's pool and the glint's camera
  for (int i = 0; i < TargettingScreen::kPoolSize; ++i)
    layer->CreateTargetting(
        mission->map_enemies_OleadaActual[static_cast<size_t>(i)]->gameObject());

  for (auto _ : state) {
    layer->LateUpdate();
    glint->ChooseEnemy();
    benchmark::DoNotOptimize(glint->enemylinked.get());
  }
  if (!glint->enemylinked) state.SkipWithError("no soldier was chosen");
  state.counters["ns_per_soldier"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * soldiers * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Runtime::Reset();
}
BENCHMARK(BM_TargetHintsFrame)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
