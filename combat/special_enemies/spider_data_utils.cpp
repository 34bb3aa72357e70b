// The spider robot's record: copied into the spider (also by its spawn slot), and the spider of a
// mission record built with its spawn point, line paths and part healths.

#include <string>

#include "combat/special_enemies/special_enemy_builders.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/special_enemy_data.h"
#include "missions/runtime/mission_temp_data.h"

namespace {
// Hard-mode gains, multiplied on top of MissionTempData::factorHard: with a factor of 1.2, a
// RailgunDamage of 10 becomes 10 * 1.2 * 1.3 = 15.6.
constexpr float kHardRailgun = 1.3f, kHardProbability = 1.15f, kHardHealth = 1.25f;

// Looks the path up by name under the covers root. An empty name, a missing object and an object
// without a LinePath all give nullptr, which the caller takes as "keep the curve already set".
LinePath* LinePathNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  engine::GameObject* go =
      engine::GameObject::Find(std::string(LevelCache::kCoversRoot) + "/" + name);
  return go ? go->GetComponent<LinePath>() : nullptr;
}
}  // namespace

// Overwrites the spider's fields from the record, so a second call starts again from the record's
// values and the hard-mode factors don't pile up. Movement and Aim are optional: without one, its
// values are skipped and the rest is still copied.
void DataUtils::SetNotInSceneData(SpiderController* s, const SpiderData& d) {
  if (!s) return;
  s->OleadaAsignada = d.oleada_asignada;
  s->TurnoEnOleada = d.turno_en_oleada;
  s->GrupoCobertura = d.grupoCobertura;
  s->isBoss = d.IsBoss;
  s->IsActivo = d.IsInitialActivo;
  s->HasTargetMark = d.HasTargetMark;
  if (SpiderMovementController* m = s->Movement.get()) {
    // The record stores the state as a number, so its values must keep matching the order of
    // SpiderFSMState.
    m->initialState = static_cast<SpiderMovementController::SpiderFSMState>(d.InitialState);
    m->Targetspeed = d.Speed;
    m->IdleTime = d.IdleTime;
    m->PatrolLoops = d.Loops;
  }
  s->radioFrontAlerta = d.Radio_Alerta_Front;
  s->radioBackAlerta = d.Radio_Alerta_Back;
  s->radioAlertaOtherEnemies = d.Radio_Alerta_otherEnemies;
  s->damage_global = d.Damage_Objetive;
  s->damageToApply = d.Potencia_damageToPlayer;
  s->probabilidad_damageToPlayer = d.Probabilidad_damageToPlayer;
  if (SpiderAim* aim = s->Aim.get()) aim->RailGunAnimTime = d.RailgunTime;
  s->RailgunDamage = d.RailgunDamage;
  if (MissionTempData::isModeHard) {
    const float f = MissionTempData::factorHard;
    s->RailgunDamage *= f * kHardRailgun;
    s->probabilidad_damageToPlayer *= f * kHardProbability;
    // damage_global is the spider's health. It has to be scaled before it is copied to
    // initial_damage_global, or the restore would bring back the unscaled amount: with a factor of
    // 1, 100 becomes 125 and both fields must hold 125.
    s->damage_global *= f * kHardHealth;
  }
  // The set-up restores the health from here.
  s->initial_damage_global = s->damage_global;
}

// Returns nullptr when the template can't be instantiated or carries no SpiderController; in the
// second case the new object is destroyed first, so no half-built spider stays in the scene.
SpiderController* SpecialEnemyBuilders::CreateSpiderFromData(const SpiderData& d,
                                                             const LevelCache* cache) {
  engine::GameObject* go = EnemyBuilders::InstantiateTemplate(
      "CentinelasPrefabs/Spiders/" + d.prefab_name,
      EnemyBuilders::EntityName("Spider", d.Id, d.oleada_asignada, d.turno_en_oleada));
  if (!go) return nullptr;
  SpiderController* s = go->GetComponent<SpiderController>();
  if (!s) {
    engine::Destroy(go);
    return nullptr;
  }
  DataUtils::SetNotInSceneData(s, d);
  s->SpawnPoint = EnemyBuilders::SpawnPointFromName(d.Spawn, cache);
  if (SpiderMovementController* m = s->Movement.get()) {
    // An unresolved path leaves the template's own curve in place instead of clearing it.
    if (LinePath* p = LinePathNamed(d.InitalPath)) m->InitialPath.Curve = p;
    if (LinePath* p = LinePathNamed(d.PatrolPath)) m->PatrolRoute.Curve = p;
  }
  // A part name the template doesn't have is logged and skipped; the other parts still get their
  // health and the spider is still returned.
  for (const SpiderPartData& part : d.Parts)
    if (!s->ResetPart(part.Name, part.Health))
      engine::Debug::LogError("Spider " + std::to_string(d.Id) + ": its template has no part '" +
                              part.Name + "'");
  s->PausedOnIntro = d.PausedOnIntro;
  return s;
}
