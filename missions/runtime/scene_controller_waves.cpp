// Waves, turns and kills. Only the entities of the current wave and turn are active: the wave
// refresh lists, counts and activates them; every death report counts the kill, scores it and
// opens the next turn, the next wave or the end of the mission.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "core/audio_controller.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"
#include "services/analytics/ftue_metrics.h"

namespace {
// The mission while it is the first play of a tutorial mission, or null.
const MissionConfigData* FtueFirstPlay() {
  // The config must exist before its flag is read, and Beaten turns the wave metrics off for
  // replays of the mission.
  const auto& config = MLoadMission::missionconfigData;
  return config && config->IsFTUEMission && !MissionTempData::Beaten ? config.get() : nullptr;
}

// The entry of 1-based wave `w`, or `none` past the table.
template <class T, size_t N>
T WaveEntry(const std::array<T, N>& entries, int w, T none) {
  // The wave number is used as the index unchanged, so entry 0 belongs to no wave: a table of 4
  // serves waves 1 to 3, and wave 4 gets `none`.
  return w >= 0 && w < static_cast<int>(N) ? entries[static_cast<size_t>(w)] : none;
}

std::string GameTime() {
  return std::to_string(MissionTempData::tiempojuego);
}
}  // namespace

// --- the wave refresh ---

void SceneController::UpdateEnemiesAndCoversFromOleada() {
  // The totals are rebuilt from zero on each refresh, at turn changes too, while within a wave the
  // kill counter carries on. Soldiers already killed must therefore be counted again below, or the
  // kills would reach the total too early.
  total_oleadas = 0;
  total_turnos_enOleadaActual = 0;
  total_enemigos_enOleadaActual = 0;
  // Covers come first, because updateActiveEnemies hands this list to the soldiers of the wave.
  updateCovers();
  updateActiveEnemies();
  updateActiveSpecials();
  updateActiveCivilians();
  updateActiveSpawners();
  updateActiveCustomEnemies();
  updateSpawnables();
  Invoke("CheckObjetives", 0.25f);
  MissionTempData::TotalWavesInCurrentMission = total_oleadas + 1;
}

// Without Cache a cover must also name mission_name in its mission_asociada, so one with an empty
// list is left out; with Cache the wave alone decides.
void SceneController::updateCovers() {
  if (map_coberturas.empty()) return;
  map_coberturas_OleadaActual.clear();
  const bool needsMission = !Cache;
  for (const auto& ref : map_coberturas) {
    CoberturaEnemy* cover = ref.get();
    if (!cover || cover->Oleada != id_oleada_actual) continue;
    if (needsMission && std::find(cover->mission_asociada.begin(), cover->mission_asociada.end(),
                                  mission_name) == cover->mission_asociada.end())
      continue;
    map_coberturas_OleadaActual.push_back(ref);
  }
}

// Only soldiers of the current turn are activated, but those of later turns are already counted,
// which keeps the wave from ending between turns.
void SceneController::updateActiveEnemies() {
  if (map_enemies.empty() && spawned_enOleadaActual.empty()) return;
  const bool detectado = estadoescena == EstadosEscena::detectado;
  RefList<EnemyController> current;
  current.reserve(map_enemies_OleadaActual.size());
  // Activations are spread out, each one a frame's time after the last: with a deltaTime of 0.02
  // the soldiers get delays of 0.1, 0.12 and 0.14 seconds.
  float delay = 0.1f;
  for (const auto& ref : map_enemies) {
    EnemyController* e = ref.get();
    if (!e) continue;
    // Waves count from 0, so the highest one plus 1 is their number: soldiers in waves 0, 0 and 2
    // give 3. This comes before the wave test because later waves must be known now.
    total_oleadas = std::max(total_oleadas, e->OleadaAsignada + 1);
    const bool detectionOnly = e->ActivateOnlyOnSceneDetected;
    if (e->OleadaAsignada == id_oleada_actual) {
      // A soldier is listed at most once: map_enemies holds each soldier once, so the new list
      // cannot hold it yet.
      if (e->isBoss) {
        if (e->TurnoEnOleada == turnoEnOleadaActual) CountBoss(e);
      } else if (!detectionOnly) {
        ++total_enemigos_enOleadaActual;
      } else if (detectado && e->TurnoEnOleada >= turnoEnOleadaActual) {
        // Soldiers that wait for detection enter the total only once the scene is detectado and if
        // their turn has not passed. Counted earlier, they would hold the wave open without being
        // active.
        ++total_enemigos_enOleadaActual;
        ++total_enemigos_mision;
      }
      if (!detectionOnly || detectado) current.push_back(ref);
      total_turnos_enOleadaActual = std::max(total_turnos_enOleadaActual, e->TurnoEnOleada + 1);
      if (e->TurnoEnOleada == turnoEnOleadaActual && (!detectionOnly || detectado)) {
        StartRoutine(e->Activarenemy(delay));
        delay += engine::Time::deltaTime();
      }
      e->covers = map_coberturas_OleadaActual;
    } else if (e->OleadaNacimiento != e->OleadaAsignada &&
               e->OleadaNacimiento == id_oleada_actual) {
      // A soldier may be born in another wave than the one it is assigned to. The birth wave
      // activates it, but only the assigned wave counts and lists it.
      StartRoutine(e->Activarenemy(delay));
    }
    if (e->showOnStart) StartRoutine(e->ShowbutnotActivate(delay));
  }
  // The soldiers spawners brought in stay in the wave, counted once a spawn as when they came.
  for (const EnemyRef& ref : spawned_enOleadaActual) {
    ++total_enemigos_enOleadaActual;
    auto* e = dynamic_cast<EnemyController*>(ref.component());
    if (e && std::find(current.begin(), current.end(), e) == current.end()) current.emplace_back(e);
  }
  map_enemies_OleadaActual = std::move(current);
}

// Mechs, drones, spiders and mutants: every one of the current wave is listed, a non-boss is
// counted for the wave and a boss for the mission (a drone boss only in its turn). Their
// activation comes with each kind.
template <class T>
void SceneController::RefreshSpecials(const RefList<T>& all, RefList<T>& current,
                                      bool bossNeedsTurn) {
  if (all.empty()) return;
  RefList<T> next;
  for (const auto& ref : all) {
    T* e = ref.get();
    if (!e) continue;
    // Their waves and turns count as the soldiers' do, so that a wave of machines alone is a
    // wave of its own.
    total_oleadas = std::max(total_oleadas, e->OleadaAsignada + 1);
    if (e->OleadaAsignada != id_oleada_actual) continue;
    total_turnos_enOleadaActual = std::max(total_turnos_enOleadaActual, e->TurnoEnOleada + 1);
    if (!e->isBoss)
      ++total_enemigos_enOleadaActual;
    else if (!bossNeedsTurn || e->TurnoEnOleada == turnoEnOleadaActual)
      CountBoss(e);
    next.push_back(ref);
  }
  current = std::move(next);
}

void SceneController::CountBoss(const Enemy* boss) {
  // The set lets each boss through once: one met again in three refreshes still adds only 1 to
  // total_bosses_mision, the number of boss kills that ends the mission.
  if (countedBosses_.insert(boss).second) ++total_bosses_mision;
}

void SceneController::updateActiveSpecials() {
  RefreshSpecials(map_mechs, map_mechs_OleadaActual, false);
  // Each list must be refreshed before it is walked. Mechs run the routine themselves, so one that
  // is not active in the hierarchy is passed over in this refresh.
  for (const auto& ref : map_mechs_OleadaActual)
    if (MechController* m = ref.get();
        m && m->TurnoEnOleada == turnoEnOleadaActual && m->gameObject()->activeInHierarchy())
      m->StartRoutine(&MechController::Activar, 0.6f);
  RefreshSpecials(map_drones, map_drones_OleadaActual, true);
  // Drones and mutants wait in the inactive pool, where they run no routines themselves: their
  // activation runs here until it takes them out.
  for (const auto& ref : map_drones_OleadaActual)
    if (dronController* d = ref.get(); d && d->TurnoEnOleada == turnoEnOleadaActual)
      StartRoutine(d->Activar(0.6f));
  RefreshSpecials(map_spiders, map_spiders_OleadaActual, false);
  for (const auto& ref : map_spiders_OleadaActual)
    if (SpiderController* s = ref.get(); s && s->TurnoEnOleada == turnoEnOleadaActual)
      StartRoutine(s->Activate(0.6f));
  RefreshSpecials(map_mutants, map_mutants_OleadaActual, false);
  for (const auto& ref : map_mutants_OleadaActual)
    if (MutantController* m = ref.get(); m && m->TurnoEnOleada == turnoEnOleadaActual)
      StartRoutine(m->Activar(0.6f));
}

// Civilians add nothing to the wave, turn or enemy totals here, so a turn that holds civilians
// alone does not lengthen a wave.
void SceneController::updateActiveCivilians() {
  if (map_civilians.empty()) return;
  RefList<civilianController> next;
  for (const auto& ref : map_civilians) {
    civilianController* c = ref.get();
    if (!c || c->OleadaAsignada != id_oleada_actual || c->TurnoEnOleada != turnoEnOleadaActual)
      continue;
    next.push_back(ref);
    c->transform()->SetParent(nullptr, true);
    StartRoutine(c->ActivarCivil(0.0f));
  }
  map_civilians_OleadaActual = std::move(next);
}

void SceneController::updateActiveSpawners() {
  // The list still holds the spawners of the last refresh, so those whose wave has gone must be
  // stopped before it is cleared. Once off the list, a spawner no longer holds a wave open in
  // WaveSpawnersToCome.
  for (const auto& ref : map_spawners_OleadaActual)
    if (Spawner* s = ref.get(); s && s->DisableAfterHorde && s->HordeNumber != id_oleada_actual)
      s->StopSpawning();
  map_spawners_OleadaActual.clear();
  for (const auto& ref : map_spawners) {
    Spawner* s = ref.get();
    if (!s || s->HordeNumber != id_oleada_actual) continue;
    map_spawners_OleadaActual.push_back(ref);
    s->Activate();
  }
}

void SceneController::updateActiveCustomEnemies() {
  for (const auto& ref : map_custom_enemies) {
    CustomEnemy* e = ref.get();
    if (!e) continue;
    total_oleadas = std::max(total_oleadas, e->GetWave() + 1);
    if (e->GetWave() == id_oleada_actual)
      total_turnos_enOleadaActual = std::max(total_turnos_enOleadaActual, e->GetTurn() + 1);
  }
  const bool detectado = estadoescena == EstadosEscena::detectado;
  RefList<CustomEnemy> next;
  float delay = 0.1f;
  for (const auto& ref : map_custom_enemies) {
    CustomEnemy* e = ref.get();
    if (!e) continue;
    // Run here: the enemies wait in the inactive pool, where they run no routines themselves.
    if (e->showOnStart) StartRoutine(e->ShowbutnotActivate(delay));
    if (e->GetWave() != id_oleada_actual) continue;
    const bool detectionOnly = e->ActivateOnlyOnSceneDetected;
    if (e->GetTurn() == turnoEnOleadaActual && (!detectionOnly || detectado)) {
      StartRoutine(e->Activate(delay));
      delay += engine::Time::deltaTime();
    }
    if (e->isBoss) {
      if (e->GetTurn() == turnoEnOleadaActual) CountBoss(e);
    } else if (!detectionOnly) {
      ++total_enemigos_enOleadaActual;
    } else if (detectado && e->GetTurn() >= turnoEnOleadaActual) {
      ++total_enemigos_enOleadaActual;
      ++total_enemigos_mision;
    }
    if (!detectionOnly || detectado) next.push_back(ref);
  }
  map_custom_enemies_OleadaActual = std::move(next);
}

void SceneController::updateSpawnables() {
  // Spawnables stretch the wave and turn counts but add nothing to the enemy totals. One in wave
  // 3, turn 1 makes total_oleadas at least 4 and, during wave 3, the turn count at least 2.
  for (const auto& ref : map_spawnables) {
    SpawnableElement* s = ref.get();
    if (!s) continue;
    total_oleadas = std::max(total_oleadas, s->OleadaAsignada + 1);
    if (s->OleadaAsignada == id_oleada_actual)
      total_turnos_enOleadaActual = std::max(total_turnos_enOleadaActual, s->TurnoEnOleada + 1);
  }
}

// --- death reports ---

int SceneController::TurnThreshold(int wave, int turn) const {
  // Gives the kills needed to leave `turn`, or -1 if none are set, and then kills do not open the
  // next turn. A wave without its own row uses that of wave 0. With the row {3, 5}, turn 1 gives 5
  // and turn 2 gives -1.
  const auto* table = enemiesDiedToNextTurno_enOleadaActual.get();
  if (!table) return -1;
  auto it = table->find(wave);
  if (it == table->end()) it = table->find(0);
  if (it == table->end() || turn < 0 || turn >= static_cast<int>(it->second.size())) return -1;
  return it->second[static_cast<size_t>(turn)];
}

// A boss moves only the boss counters, so its death does not help to clear a wave or a turn. An
// enemy of another wave counts for the mission alone.
void SceneController::CountKill(bool boss, bool present, int wave, bool countsTurn) {
  if (boss) {
    ++BossesDiedCounter_enMisionActual;
    ++MissionTempData::bossesDied;
    return;
  }
  if (!present) return;
  if (wave == id_oleada_actual) {
    ++EnemiesDiedCounter_enOleadaActual;
    if (countsTurn) ++EnemiesDiedCounter_enTurno;
  }
  ++EnemiesDiedCounter_enMisionActual;
}

// The order matters: the end metric reads the old wave number and the start metric the new one.
// The counters and spawned_enOleadaActual must be emptied before the refresh, which would
// otherwise count the old wave's spawned soldiers into the new total.
void SceneController::AdvanceWave(bool metrics) {
  if (PlayerControl* p = myplayercontrol.get(); p && p->initial_life > 0)
    MissionTempData::PlayerHealthBeforeWave =
        static_cast<int>(p->actual_life / p->initial_life * 100);
  if (metrics) SendFtueWaveEnd();
  ++id_oleada_actual;
  MissionTempData::CurrentWaveInMission = id_oleada_actual + 1;
  turnoEnOleadaActual = 0;
  EnemiesDiedCounter_enTurno = 0;
  EnemiesDiedCounter_enOleadaActual = 0;
  spawned_enOleadaActual.clear();
  UpdateEnemiesAndCoversFromOleada();
  if (metrics) SendFtueWaveStart();
}

void SceneController::SendFtueWaveStart() const {
  const MissionConfigData* config = FtueFirstPlay();
  if (!config) return;
  const int w = id_oleada_actual + 1;
  FTUEMetrics::AddMissionWaveStart(config->mission_id,
                                   WaveEntry(config->FTUEData().waves_start_step, w, -1), w);
}

void SceneController::SendFtueWaveFirstKill() const {
  const MissionConfigData* config = FtueFirstPlay();
  if (!config) return;
  const int w = id_oleada_actual + 1;
  FTUEMetrics::AddMissionWaveFK(config->mission_id,
                                WaveEntry(config->FTUEData().waves_fk_step, w, -1), w);
}

void SceneController::SendFtueWaveEnd() const {
  const MissionConfigData* config = FtueFirstPlay();
  if (!config) return;
  const int w = id_oleada_actual + 1;
  const FTUEMissionData& ftue = config->FTUEData();
  // Grenade hits are sent only for waves flagged in notify_grenades; the others send -1, which
  // cannot be mistaken for a count of zero hits.
  FTUEMetrics::AddMissionWaveEnd(config->mission_id, WaveEntry(ftue.waves_end_step, w, -1), w,
                                 WaveEntry(ftue.notify_grenades, w, false)
                                     ? MissionTempData::num_granadas_enemigas_acertadas
                                     : -1);
}

void SceneController::SendPlayerFront() {
  if (PlayerControl* p = myplayercontrol.get()) p->AutomaticNextSpawnFront();
}

void SceneController::StartFinalMission() {
  estadoescena = EstadosEscena::finalmision;
  // From here on EndMission and SpawnerDone return at once, so later kills cannot start
  // FinalMission a second time.
  isfinalmision = true;
  CheckObjetives();
  StartRoutine(&SceneController::FinalMission);
}

// With frontRun the player is also sent forward, but only when the present cover has a
// nextSpawnPlayerFront.
void SceneController::EndMission(bool frontRun) {
  if (isfinalmision) return;
  StartFinalMission();
  if (!frontRun) return;
  PlayerControl* p = myplayercontrol.get();
  SpawnPlayerValues* cover = p ? p->myspawnplayer.get() : nullptr;
  if (cover && cover->nextSpawnPlayerFront) {
    p->ForceNotShownUIPlayer = true;
    SendPlayerFront();
  }
}

// A null soldier still goes through the time bonus, the kill total and AfterKill; it misses the
// wave counters and the score. The caller's isBoss is enough to count a boss.
void SceneController::AvisoEnemyDead(EnemyController* enemyDead, bool isBoss, bool isheadshot) {
  const bool present = enemyDead != nullptr;
  const bool boss = isBoss || (present && enemyDead->isBoss);
  CountKill(boss, present, present ? enemyDead->OleadaAsignada : -1, true);
  // First-kill metric and time-attack bonus.
  if (!boss && present && enemyDead->OleadaAsignada == id_oleada_actual &&
      EnemiesDiedCounter_enOleadaActual == 1)
    SendFtueWaveFirstKill();
  {
    const auto& config = MLoadMission::missionconfigData;
    float bonus = 0;
    if (config && config->IsMissionTournament) {
      const int type = TournamentMissionTempData::OpponentType;
      bonus = type == 0 ? 2.0f : type == 2 ? 0.0f : 1.0f;
    }
    // A body kill adds 2 and a headshot 4. In a tournament mission opponent type 0 adds 2 more,
    // type 2 nothing and other types 1: a headshot against type 0 gives 6, with the result held at
    // TIME_ATTACK_MAX.
    TimeAttack_time =
        std::clamp(TimeAttack_time + bonus + (isheadshot ? 4.0f : 2.0f), 0.0f, TIME_ATTACK_MAX);
  }
  MissionTempData::AddEnemyKilled();
  CheckIntensidadMusic();
  if (present)
    MissionTempData::puntosEnemigosEliminados +=
        50 * Centinelas::levelenemy(enemyDead->damage_objetive);

  // Comes last, because it may open a new wave and zero the counters that the steps above read.
  AfterKill(true);
}

void SceneController::AvisoEnemyDead(Enemy* enemy) {
  const bool present = enemy != nullptr;
  const bool boss = present && enemy->IsBoss();
  // Such civilians are not in the wave total: only the turn counter moves.
  if (boss) {
    CountKill(true, true, -1, false);
  } else if (present) {
    if (enemy->GetWave() == id_oleada_actual) ++EnemiesDiedCounter_enTurno;
    ++EnemiesDiedCounter_enMisionActual;
  }
  MissionTempData::AddEnemyKilled();
  CheckIntensidadMusic();
  if (present)
    MissionTempData::puntosEnemigosEliminados +=
        50 * Centinelas::levelenemy(enemy->GetInitialHealth());
  AfterKill(false);
}

void SceneController::EnemyDead(CustomEnemy* enemy) {
  if (!enemy) return;
  if (enemy->isBoss) {
    CountKill(true, true, -1, false);
  } else {
    // The two tests are separate. An enemy of an earlier turn killed late still helps to finish
    // the current one: in turn 2 a kill from turn 1 counts, one from turn 3 does not.
    if (enemy->GetWave() == id_oleada_actual) ++EnemiesDiedCounter_enOleadaActual;
    if (enemy->GetTurn() <= turnoEnOleadaActual) ++EnemiesDiedCounter_enTurno;
    ++EnemiesDiedCounter_enMisionActual;
  }
  MissionTempData::AddEnemyKilled();
  CheckIntensidadMusic();
  MissionTempData::puntosEnemigosEliminados +=
      50 * Centinelas::levelenemy(enemy->GetInitialHealth());
  AfterKill(false);
}

void SceneController::AvisoEnemyDead(SpecialEnemy* mech, bool isBoss) {
  // Unlike a soldier's report, a null one is dropped whole: no kill, no score, no AfterKill.
  if (!mech) return;
  if (isBoss || mech->isBoss) {
    CountKill(true, true, -1, false);
  } else {
    if (mech->GetWave() == id_oleada_actual) ++EnemiesDiedCounter_enOleadaActual;
    if (mech->GetTurn() <= turnoEnOleadaActual) ++EnemiesDiedCounter_enTurno;
    ++EnemiesDiedCounter_enMisionActual;
  }
  MissionTempData::AddEnemyKilled();
  CheckIntensidadMusic();
  MissionTempData::puntosEnemigosEliminados +=
      50 * Centinelas::levelenemy(mech->GetCurrentHealth());
  AfterKill(false);
}

void SceneController::AvisoEnemyDead(SpiderController* spider, bool isBoss) {
  if (!spider) return;
  if (isBoss || spider->isBoss) {
    CountKill(true, true, -1, false);
  } else {
    if (spider->GetWave() == id_oleada_actual) ++EnemiesDiedCounter_enOleadaActual;
    if (spider->GetTurn() <= turnoEnOleadaActual) ++EnemiesDiedCounter_enTurno;
    ++EnemiesDiedCounter_enMisionActual;
  }
  MissionTempData::AddEnemyKilled();
  CheckIntensidadMusic();
  MissionTempData::puntosEnemigosEliminados +=
      50 * Centinelas::levelenemy(spider->GetCurrentHealth());
  AfterKill(false);
}

bool SceneController::WaveSpawnersToCome() const {
  for (const auto& ref : map_spawners_OleadaActual)
    if (const Spawner* s = ref.get();
        s && s->HordeNumber == id_oleada_actual && s->HasBatchesToCome())
      return true;
  return false;
}

void SceneController::SpawnerDone(Spawner* spawner) {
  if (isfinalmision || !spawner || spawner->HordeNumber != id_oleada_actual) return;
  // AfterKill holds a cleared wave open while a spawner has batches to come. If the spawner then
  // finishes with 8 of 8 already killed, no further death would run that check, so its report
  // does. Another spawner still pending keeps the wave open.
  if (EnemiesDiedCounter_enOleadaActual >= total_enemigos_enOleadaActual) AfterKill(true);
}

void SceneController::AfterKill(bool soldier) {
  // Bosses are looked at first: once all those counted so far are dead the mission ends, even with
  // soldiers left in the wave.
  if (total_bosses_mision >= 1 && BossesDiedCounter_enMisionActual >= total_bosses_mision) {
    if (soldier && !isfinalmision)
      engine::Debug::LogWarning(
          "[BossesDiedCounter_enMisionActual >= total_bosses_mision && total_bosses_mision > 0] "
          "se acabo la mision! Duracion de la partida: " +
          GameTime());
    EndMission(true);
    return;
  }
  // Detection-only soldiers of the current turn join the wave once the scene is detectado.
  if (soldier && estadoescena == EstadosEscena::detectado) {
    for (const auto& ref : map_enemies) {
      EnemyController* e = ref.get();
      if (e && !e->isDead && e->ActivateOnlyOnSceneDetected &&
          e->OleadaAsignada == id_oleada_actual && e->TurnoEnOleada == turnoEnOleadaActual)
        UpdateEnemiesAndCoversFromOleada();
    }
  }
  // The wave goes on while kills are missing or a spawner has batches to come, so 5 of 5 killed is
  // not enough on its own.
  if (EnemiesDiedCounter_enOleadaActual < total_enemigos_enOleadaActual || WaveSpawnersToCome()) {
    const int threshold = TurnThreshold(id_oleada_actual, turnoEnOleadaActual);
    // With two turns and a threshold of 3, the third kill in turn 0 opens turn 1 and the turn
    // counter starts again from 0. In the last turn there is nothing to open, whatever the
    // threshold.
    if (turnoEnOleadaActual < total_turnos_enOleadaActual - 1 && threshold >= 0 &&
        EnemiesDiedCounter_enTurno >= threshold) {
      EnemiesDiedCounter_enTurno = 0;
      ++turnoEnOleadaActual;
      UpdateEnemiesAndCoversFromOleada();
    }
    CheckObjetives();
    // Of the objectives only the first is looked at here; meeting it ends the mission in mid-wave,
    // without sending the player forward.
    if (!objetives.empty() && objetives.front() && objetives.front()->Accomplished()) {
      if (!isfinalmision)
        engine::Debug::LogWarning(
            "[Completed status] se acabo la mision! Duracion de la partida: " + GameTime());
      EndMission(false);
    }
    return;
  }
  // Wave numbers start at 0: with total_oleadas 3, clearing wave 0 or 1 opens the next, and
  // clearing wave 2 falls through to the boss test.
  if (id_oleada_actual < total_oleadas - 1) {
    AdvanceWave(soldier);
    SendPlayerFront();
    CheckObjetives();
  } else if (BossesDiedCounter_enMisionActual < total_bosses_mision) {
    // The last wave is cleared but a counted boss lives: the player moves on and the mission waits
    // for the boss's death report.
    SendPlayerFront();
    CheckObjetives();
  } else {
    if (soldier && !isfinalmision)
      engine::Debug::LogWarning(
          "[BossesDiedCounter_enMisionActual >= total_bosses_mision] se acabo la mision! "
          "Duracion de la partida: " +
          GameTime());
    EndMission(true);
  }
}

// --- forced changes, spawned enemies, civilians, music ---

void SceneController::ForzarSiguienteOleada() {
  engine::Debug::LogWarning("ForzarSiguienteOleada: " + std::to_string(id_oleada_actual + 1));
  // Kills are not looked at. On the last wave there is nothing to open, yet the player is still
  // sent forward.
  if (id_oleada_actual < total_oleadas - 1) AdvanceWave(true);
  SendPlayerFront();
  CheckObjetives();
}

void SceneController::ForzarSiguienteOleada(float t) {
  StartRoutine(&SceneController::ForzarSiguienteOleadaAfter, t);
}

engine::Routine<> SceneController::ForzarSiguienteOleadaAfter(float tiempotarget) {
  float counter = 0;
  for (;;) {
    // Time is counted in steps of 0.25, the first added before any wait, and stands still while
    // paused. For a target of 1 the counter passes it at 1.25, after four waits, so about 1 second
    // and a frame later. A target of 0 goes off on the next frame.
    if (!isPaused) counter += 0.25f;
    if (counter > tiempotarget) {
      co_await engine::NextFrame();
      ForzarSiguienteOleada();
      co_return;
    }
    co_await engine::WaitSeconds(0.25f);
  }
}

void SceneController::ForceNextTurn() {
  if (turnoEnOleadaActual >= total_turnos_enOleadaActual) return;
  ++turnoEnOleadaActual;
  // Kills made in the turn just left must not count towards the threshold of the new one.
  EnemiesDiedCounter_enTurno = 0;
  UpdateEnemiesAndCoversFromOleada();
}

void SceneController::HasMatadoCivil(civilianController*) {
  ++MissionTempData::civilesDied;
  if (SmartObjectsGlobalBlackboard* bb = Blackboard.get())
    bb->SetData("civilians_killed", std::make_unique<BB_Int>(MissionTempData::civilesDied));
  CheckObjetives();
}

void SceneController::AddEnemy(EnemyRef e) {
  if (e) total_enemies.push_back(e);
  // A civilian's death moves only the turn counter, so it is kept out of the wave total: a
  // wave refilled with civilians that count as enemies can still be cleared.
  const bool civilian = e && dynamic_cast<civilianController*>(e.component()) != nullptr;
  if (!civilian) {
    // The total alone would be lost at the next refresh, which starts from zero, so the soldier is
    // also kept in spawned_enOleadaActual. With 5 placed and 2 spawned the total is 7, and a turn
    // change rebuilds it as 5 plus 2.
    ++total_enemigos_enOleadaActual;
    if (e) spawned_enOleadaActual.push_back(e);
  }
  ++total_enemigos_mision;
}

void SceneController::CheckIntensidadMusic() {
  AudioController* audio = myaudiocontroller.get();
  if (!audio) return;
  if (EnemiesDiedCounter_enMisionActual == 0 && total_enemigos_mision == 0) return;
  // Kills with no enemies counted would divide by zero, so they are taken as a full ratio.
  // Otherwise 2 kills of 10 play loop 1, 4 play loop 2 and 7 play loop 3. Enemies spawned later
  // raise the total and can bring the loop down again.
  const float r = total_enemigos_mision == 0
                      ? 1.0f
                      : static_cast<float>(EnemiesDiedCounter_enMisionActual) /
                            static_cast<float>(total_enemigos_mision);
  audio->ChangeMusicLoop(r >= 0.6f ? 3 : r >= 0.3f ? 2 : 1, 1.0f);
}
