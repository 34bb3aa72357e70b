/*
 * Keeps the running score of the mission in static members, so every writer and reader shares one
 * copy and no object is created. Events during play enter through the Add methods, some of which
 * also feed daily and saved totals. A mission begins with resetValues, which leaves the settings
 * made beforehand alone, while Reset takes those back too and runs as an engine reset hook.
 * CopyData hands out a detached snapshot that later play does not change.
 */
#include "missions/runtime/mission_temp_data.h"

#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"

namespace {
// The bool exists only to give the registration an initializer to run in. It runs during static
// initialization, so AddResetHook has to work at that point, whatever order the source files are
// initialized in.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { MissionTempData::Reset(); });
  return true;
}();
}  // namespace

// A new per-mission counter has to be cleared here to be covered by both resets. If snapshots need
// it as well, it also has to be added to MissionStats and CopyData.
void MissionTempData::clearMissionCounters() {
  MissionNameId.clear();
  ObjetivesCompleted = 0;
  ObjetiveCompleted = {false, false, false};
  tiempojuego = 0;
  initialtiempojuego = 0;
  objetive_isCounterTimeActivo = false;
  tiempoObjetivo = 0;
  idPerksUsed.clear();
  batteryLevelPerkUsed = 0;
  puntosEnemigosEliminados = 0;
  puntosObjetosDestrozados = 0;
  enemiesDied = 0;
  bossesDied = 0;
  civilesDied = 0;
  mechDied = 0;
  headshots = 0;
  num_dosmuertosUnaBala = 0;
  num_tresmuertosUnaBala = 0;
  num_maxmuertosUnaBala = 0;
  num_jeepDestrozadosTotal = 0;
  num_jeepDestrozadosEnMovimiento = 0;
  num_torretas_destrozadas = 0;
  num_maxmuertosExplosion = 0;
  num_totalmuertosExplosion = 0;
  disparos_Certeros = 0;
  disparos_Fallidos = 0;
  num_disparos = 0;
  num_granadas_enemigas_acertadas = 0;
  num_muertos_por_cargador = 0;
  num_clips_consumed = 0;
  EnemiesGrenadesSlowTimeMultiplier = 1.0f;
  num_muertos_duranteFrontAssault = 0;
  ChangedCover = false;
  ChangeCoverAvailable = false;
  CoverHealth = 100;
  GrandeHit = false;
}

void MissionTempData::SetDifficulty(std::string_view resource) {
  Difficulty = resource.empty()
                   ? nullptr
                   : engine::Resources::Load<TournamentOpponentDifficultyLevel>(resource);
}

void MissionTempData::resetValues() {
  engine::Debug::Log("RESET Missions TEMP VALUES");
  clearMissionCounters();
  vidaRestante = 500;
  // A snapshot may still hold the old list: it is cleared, then replaced by a new one.
  if (objetosDestrozados) objetosDestrozados->clear();
  // From here until Reset drops the list, the pointer is not null. Whoever still holds the old
  // pointer keeps a separate, emptied list.
  objetosDestrozados = std::make_shared<std::vector<ObjetoData>>();
}

// One kill goes into three tallies: this mission's, the daily reward's and a saved lifetime total,
// which starts from 0 when nothing is stored.
void MissionTempData::AddEnemyKilled() {
  ++enemiesDied;
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_KILLS", 1);
  SavedData::SaveInt("enemies_killed", SavedData::LoadInt("enemies_killed", 0) + 1);
}

void MissionTempData::AddCivilianKilled() {
  ++civilesDied;
}

// The two kills are counted here, so a caller that also reported them through AddEnemyKilled would
// count them twice.
void MissionTempData::AddDoubleKill() {
  ++num_dosmuertosUnaBala;
  AddEnemyKilled();
  AddEnemyKilled();
}

// Builds on the double: one call adds 3 to enemiesDied, 1 to the doubles and 1 to the triples.
void MissionTempData::AddTripleKill() {
  ++num_tresmuertosUnaBala;
  AddDoubleKill();
  AddEnemyKilled();
}

// num_disparos is not raised here or in AddFailingShoot, yet the precision objective divides the
// hits by it, so it has to be kept up separately.
void MissionTempData::AddHittingShoot() {
  ++disparos_Certeros;
}
void MissionTempData::AddFailingShoot() {
  ++disparos_Fallidos;
}

// Keeps a maximum, not a sum: calls with 2, 4 and 3 leave 4.
void MissionTempData::MaxKillsOnShoot(int kills) {
  if (kills > num_maxmuertosUnaBala) num_maxmuertosUnaBala = kills;
}

void MissionTempData::AddHeadshot() {
  ++headshots;
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_HEADSHOTS", 1);
}

// Copies field by field, so a field missing here would keep its default of 0 in every snapshot.
MissionStats MissionTempData::CopyData() {
  MissionStats s;
  s.vidaRestante = vidaRestante;
  s.tiempojuego = tiempojuego;
  s.initialtiempojuego = initialtiempojuego;
  s.objetive_isCounterTimeActivo = objetive_isCounterTimeActivo;
  s.tiempoObjetivo = tiempoObjetivo;
  s.puntosEnemigosEliminados = puntosEnemigosEliminados;
  s.puntosObjetosDestrozados = puntosObjetosDestrozados;
  s.bossesDied = bossesDied;
  s.enemiesDied = enemiesDied;
  s.civilesDied = civilesDied;
  s.mechDied = mechDied;
  // Copies the elements, not the pointer, so clearing the live list leaves the snapshot intact. A
  // null list gives an empty one.
  if (objetosDestrozados) s.objetosDestrozados = *objetosDestrozados;
  s.headshots = headshots;
  s.num_dosmuertosUnaBala = num_dosmuertosUnaBala;
  s.num_tresmuertosUnaBala = num_tresmuertosUnaBala;
  s.num_maxmuertosUnaBala = num_maxmuertosUnaBala;
  s.num_jeepDestrozadosTotal = num_jeepDestrozadosTotal;
  s.num_jeepDestrozadosEnMovimiento = num_jeepDestrozadosEnMovimiento;
  s.num_torretas_destrozadas = num_torretas_destrozadas;
  s.disparos_Certeros = disparos_Certeros;
  s.disparos_Fallidos = disparos_Fallidos;
  s.num_disparos = num_disparos;
  s.num_granadas_enemigas_acertadas = num_granadas_enemigas_acertadas;
  s.num_muertos_por_cargador = num_muertos_por_cargador;
  s.num_clips_consumed = num_clips_consumed;
  s.num_muertos_duranteFrontAssault = num_muertos_duranteFrontAssault;
  s.num_maxmuertosExplosion = num_maxmuertosExplosion;
  s.num_totalmuertosExplosion = num_totalmuertosExplosion;
  return s;
}

void MissionTempData::AddStats(const MissionStats& /*data*/) {}

void MissionTempData::Reset() {
  RecordGame = false;
  isModeHard = false;
  factorHard = 1.0f;
  difficulty = 0;
  EpisodioId = 0;
  PreviousObjetivesCompleted = 0;
  PreviousObjetivesCompleted_Hard = 0;
  Perk1Ready = Perk2Ready = Perk3Ready = false;
  EnemiesDelayAlarm = 0;
  PlayerHealth = 0;
  Attempts = 0;
  Played = false;
  Beaten = false;
  TotalWavesInCurrentMission = 0;
  CurrentWaveInMission = 0;
  PlayerHealthBeforeWave = 0;
  CoverHealthBeforeWave = 0;
  Difficulty.reset();

  // The per-mission counters as at start-up: no life yet and no list of destroyed objects.
  clearMissionCounters();
  vidaRestante = 0;
  objetosDestrozados.reset();
}
