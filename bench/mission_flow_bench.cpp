// The mission flow with 10, 100 and 1000 soldiers in the wave: a wave refresh, a death report,
// and an objective evaluation with the tournament progress over every enemy. Items are soldiers,
// so the per-soldier cost is the inverse of items per second.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"

namespace {

struct Mission {
  SceneController* controller = nullptr;
  std::vector<EnemyController*> soldiers;
};

// A controller with `n` active soldiers in wave 0 over three turns, thresholds high enough that
// no kill opens a turn, and a tournament configuration with three objectives.
Mission Build(int n) {
  engine::Runtime::Reset();
  MissionTempData::resetValues();
  auto config = std::make_shared<MissionConfigData>();
  config->missionstring = "bench";
  config->IsMissionTournament = true;
  config->mode_player = MissionConfigData::list_modes_player::submachinegun;
  for (auto type : {MissionObjetiveTypes::ENEMIES_KILLED, MissionObjetiveTypes::HEADSHOTS,
                    MissionObjetiveTypes::PRECISSION}) {
    auto o = std::make_unique<MissionObjetive>();
    o->setObjType(type);
    o->setValue(1000000);
    config->objetives.push_back(std::move(o));
  }
  MLoadMission::missionconfigData = config;
  Mission m;
  m.controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
  m.controller->resetMissionData();
  m.controller->loadObjetives();
  for (int i = 0; i < n; ++i) {
    auto* e = engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
    e->TurnoEnOleada = i % 3;
    e->damage_objetive = 100;
    e->damage = static_cast<float>(i % 100);
    e->isActivo = true;  // a repeated activation ends at once
    e->isBoss = i == n / 2;
    m.controller->map_enemies.emplace_back(e);
    m.controller->total_enemies.emplace_back(e);
    m.soldiers.push_back(e);
  }
  m.controller->total_enemigos_mision = n;
  m.controller->enemiesDiedToNextTurno_enOleadaActual =
      std::make_shared<std::map<int, std::vector<int>>>(
          std::map<int, std::vector<int>>{{0, {1 << 30, 1 << 30}}});
  m.controller->UpdateEnemiesAndCoversFromOleada();
  return m;
}

void Finish(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  MLoadMission::missionconfigData.reset();
  engine::Runtime::Reset();
}

void BM_WaveRefresh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mission m = Build(n);
  for (auto _ : state) {
    m.controller->UpdateEnemiesAndCoversFromOleada();
    m.controller->CancelInvoke("CheckObjetives");
    benchmark::DoNotOptimize(m.controller->total_enemigos_enOleadaActual);
  }
  Finish(state, n);
}
BENCHMARK(BM_WaveRefresh)->Arg(10)->Arg(100)->Arg(1000);

void BM_DeathReport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mission m = Build(n);
  // Detected: the report also looks for detection-only soldiers of the turn, across the wave.
  m.controller->estadoescena = SceneController::EstadosEscena::detectado;
  size_t i = 0;
  for (auto _ : state) {
    EnemyController* e = m.soldiers[i++ % m.soldiers.size()];
    if (e->isBoss) e = m.soldiers[(i + 1) % m.soldiers.size()];
    m.controller->AvisoEnemyDead(e, false, false);
    m.controller->EnemiesDiedCounter_enOleadaActual = 0;
    m.controller->EnemiesDiedCounter_enTurno = 0;
    m.controller->CancelInvoke("ReallyCheckObjetives");
    m.controller->lastCheckObjetivesTime = 0;
  }
  Finish(state, n);
}
BENCHMARK(BM_DeathReport)->Arg(10)->Arg(100)->Arg(1000);

void BM_ReallyCheckObjetives(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mission m = Build(n);
  for (auto _ : state) {
    m.controller->ReallyCheckObjetives();
    benchmark::DoNotOptimize(m.controller->objetives.front()->LabelStatus());
  }
  Finish(state, n);
}
BENCHMARK(BM_ReallyCheckObjetives)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
