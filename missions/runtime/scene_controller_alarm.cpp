// Alarm and detection: the scene state moves from normal to alerta on the player's shots, to
// detectado when an enemy sees the player, and back from alerta to normal when every soldier
// has calmed down and no drone of the wave has seen the player. An enemy's alarm is relayed to
// the others of the wave, a little later each.

#include <string>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/routine.h"
#include "engine/log/debug.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"

engine::Routine<> SceneController::CheckWhenPlayerShoot(engine::Vector3 impactPoint) {
  co_await engine::WaitSeconds(MissionTempData::EnemiesDelayAlarm + 0.1f);
  for (const auto& ref : map_enemies_OleadaActual)
    if (EnemyController* e = ref.get()) e->CheckWhenPlayerShoot(impactPoint);
  for (const auto& ref : map_civilians_OleadaActual)
    if (civilianController* c = ref.get(); c && !c->isalertZombie) c->Alerta();
  if (estadoescena == EstadosEscena::normal) estadoescena = EstadosEscena::alerta;
}

void SceneController::PlayerDetected() {
  if (estadoescena != EstadosEscena::prefinal && estadoescena != EstadosEscena::finalmision)
    estadoescena = EstadosEscena::detectado;
  const auto& config = MLoadMission::missionconfigData;
  const PlayerControl* player = myplayercontrol.get();
  if (config && !config->isInitialDetectado && player && player->hasfrancotirador &&
      !showUIdetected) {
    UpdateMensajeCentral(
        LoadLanguage::gettext("PLAYER DETECTED!"), 3,
        static_cast<engine::Color>(Centinelas::_color(Centinelas::enumcolores::blanco)),
        static_cast<engine::Color>(Centinelas::_color(Centinelas::enumcolores::rojo)), true);
    showUIdetected = true;
  }
  for (const auto& ref : map_enemies)
    if (EnemyController* e = ref.get(); e && e->isBoss && !e->isBossAlerted) e->AlertBoss();
}

void SceneController::AvisarOtherEnemiesPlayerDetected(engine::Vector3 pos) {
  if (avisando) return;
  avisando = true;
  float delay = 0;
  for (const auto& ref : map_enemies_OleadaActual) {
    if (EnemyController* e = ref.get()) e->checkAvisoPlayerDetectedOtherEnemy(pos, delay);
    delay += 0.025f;
  }
  for (auto& c : notAlertedCivilians) map_civilians_OleadaActual.push_back(c);
  notAlertedCivilians.clear();
  for (const auto& ref : map_civilians_OleadaActual) {
    delay += 0.05f;
    if (civilianController* c = ref.get()) c->Huir(delay);
  }
  for (const auto& ref : map_drones_OleadaActual)
    if (dronController* d = ref.get()) d->checkAvisoPlayerDetectedOtherEnemy(pos, delay);
  for (const auto& ref : map_mutants_OleadaActual)
    if (MutantController* m = ref.get()) m->checkAvisoPlayerDetectedOtherEnemy(pos, delay);
  CheckObjetives();
  avisando = false;
}

void SceneController::CheckEstadoAlertToNormal() {
  bool calm = true;
  for (const auto& ref : map_enemies_OleadaActual)
    if (const EnemyController* e = ref.get(); e && e->isAware && !e->isDead) calm = false;
  // A drone of the wave that has seen the player keeps the alert while it flies.
  for (const auto& ref : map_drones_OleadaActual)
    if (const dronController* d = ref.get(); d && !d->isDamaged && d->isPlayerDetected)
      calm = false;
  engine::Debug::LogWarning(std::string("[CheckEstadoAlertToNormal]: ") +
                            (calm ? "True" : "False"));
  if (calm && estadoescena == EstadosEscena::alerta) estadoescena = EstadosEscena::normal;
}

void SceneController::RegisterNotAlertedCivilian(civilianController* civilian) {
  if (civilian) notAlertedCivilians.emplace_back(civilian);
}

engine::Routine<> SceneController::alertCivilians(float frequency) {
  for (;;) {
    co_await engine::WaitSeconds(frequency);
    if (notAlertedCivilians.empty()) continue;
    float delay = 0;
    for (const auto& ref : notAlertedCivilians) {
      delay += 0.05f;
      if (civilianController* c = ref.get()) c->Huir(delay);
    }
    notAlertedCivilians.clear();
  }
}
