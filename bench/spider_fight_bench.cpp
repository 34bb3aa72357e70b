// Spider robots fighting: a frame of 50 walking spiders that also turn their turrets at the
// player, sense, spin their barrels and fire bursts from the patches that let them shoot. Run it
// beside BM_SpidersWalkFrame (the same spiders walking only): the turret and the fight should add
// at most half of the walking frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "combat/player/player_control.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Times one engine step over a crowd of spiders that patrol and fight at once. BuildFight resets
// the engine, lays out ground, mission, player and spiders, and runs the scene until it settles;
// the benchmark then checks that each spider is really fighting before it times anything. The
// returned pointers refer to objects in the engine's global scene, so they are used only before
// the Reset that closes each way out of the benchmark.
constexpr int kSpiders = 50;
constexpr double kDt = 1.0 / 60;
constexpr int kGroundLayer = 10;

std::vector<SpiderController*> BuildFight() {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  std::vector<SpiderController*> spiders;
  GameObject* ground = GameObject::Create("ground");
  ground->setLayer(kGroundLayer);
  // The box is 1 high, so its centre at -0.5 puts the top face at y = 0, the height of the patrol
  // points.
  ground->transform()->setPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<engine::BoxCollider>()->setSize(Vector3(600, 1, 600));
  auto* mission = GameObject::Create("SceneController")->AddComponent<SceneController>();
  engine::Runtime::Step(kDt);
  MissionTempData::resetValues();
  mission->resetMissionData();
  auto* player = GameObject::Create("Player")->AddComponent<PlayerControl>();
  player->tr = player->transform();
  player->transform()->setPosition(Vector3(0, 0, -30));
  mission->myplayercontrol = player;
  mission->estadoescena = SceneController::EstadosEscena::detectado;
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Spiders/SpiderRobot");
  // An empty list fails the caller's size check, so a template that does not load skips the
  // benchmark.
  if (!tmpl) return spiders;
  for (int i = 0; i < kSpiders; ++i) {
    // Ten columns and five rows, 6 apart: i = 0 gives (-27, -12) and i = 49 gives (27, 12). Each
    // route is a square of side 3, which leaves 3 units between neighbours.
    const float x = static_cast<float>(i % 10) * 6 - 27;
    const float z = static_cast<float>(i / 10) * 6 - 12;
    auto* path = GameObject::Create("path")->AddComponent<LinePath>();
    path->points = {Vector3(x, 0, z), Vector3(x + 3, 0, z), Vector3(x + 3, 0, z + 3),
                    Vector3(x, 0, z + 3)};
    for (size_t k = 0; k < 4; ++k) {
      LinePatch p;
      // The modulo closes the square: patch 3 joins corner 3 to corner 0.
      p.points = {path->points[k], path->points[(k + 1) % 4]};
      // Patches 0 and 2 allow shooting, 1 and 3 do not, so each lap alternates between the two.
      p.CanShoot = k % 2 == 0;
      p.Look = LinePatch::LookType::LOOK_AT_PLAYER;
      path->patches.push_back(p);
    }
    path->loop = true;
    path->ComputeDistances();
    GameObject* go =
        engine::Instantiate(tmpl->root(), Vector3(x, 0, z), engine::Quaternion::identity());
    auto* s = go->GetComponent<SpiderController>();
    s->Movement->PatrolRoute.Curve = path;
    s->Movement->initialState = SpiderMovementController::SpiderFSMState::Patrolling;
    s->myscenecontroller = mission;
    s->myplayercontroller = player;
    s->PausedOnIntro = false;
    s->probabilidad_damageToPlayer = 0;
    spiders.push_back(s);
  }
  engine::Runtime::Step(kDt);
  for (SpiderController* s : spiders) mission->StartRoutine(s->Activate(0));
  // Past the first walks and bursts: every spider in its steady cycle.
  for (int f = 0; f < 180; ++f) engine::Runtime::Step(kDt);
  return spiders;
}

void BM_SpidersFightFrame(benchmark::State& state) {
  std::vector<SpiderController*> spiders = BuildFight();
  int fighting = 0;
  // Attacking or sensing both count, as the spiders need not be in the same phase on the one frame
  // sampled here.
  for (SpiderController* s : spiders)
    if (s->IsActivo && s->Movement->IsMoving() && (s->IsAttacking() || s->IsSensing())) ++fighting;
  if (spiders.size() != kSpiders || fighting != kSpiders) {
    state.SkipWithError("the spiders do not fight");
    engine::Runtime::Reset();
    return;
  }
  int bursts = 0;
  for (auto _ : state) {
    engine::Runtime::Step(kDt);
    // Adds 1 for each spider whose aim is rotating this frame, so the sum is of spider-frames, not
    // of separate bursts. Averaged over iterations it lies between 0 and 50: 20 spiders rotating
    // in every frame would read 20.
    for (SpiderController* s : spiders) bursts += s->Aim->IsRotating();
  }
  state.counters["spinning"] =
      benchmark::Counter(static_cast<double>(bursts), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kSpiders);
  engine::Runtime::Reset();
}
BENCHMARK(BM_SpidersFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
