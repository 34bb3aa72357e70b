/*
 * Copies mission records onto soldiers, civilians and spawners. A soldier is built in one pass:
 * its template is instantiated, the record's settings are copied, its vehicle is settled, and then
 * path, cover and tour-route names are turned into scene objects. Existing civilians and spawners
 * only receive settings, and a spawner also hands its slots their records. The builders keep no
 * state between calls; the shared state read directly here is the hard-mode flag and factor in
 * MissionTempData.
 */
#include "combat/enemies/enemy_builders.h"

#include <algorithm>
#include <memory>

#include "combat/effects/destructible_shield.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawn_slot.h"
#include "combat/enemies/spawner.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "missions/runtime/mission_temp_data.h"

// Id 12, wave 3, turn 0 with the prefix "enemy" give "enemy12_3_0".
std::string EnemyBuilders::EntityName(const char* prefix, int id, int wave, int turn) {
  return std::string(prefix) + std::to_string(id) + "_" + std::to_string(wave) + "_" +
         std::to_string(turn);
}

engine::GameObject* EnemyBuilders::InstantiateTemplate(const std::string& path,
                                                       const std::string& name) {
  std::shared_ptr<engine::Template> tmpl = engine::Resources::Load<engine::Template>(path);
  // A template that loads without a root object counts as missing too, so callers have just the
  // null result to check.
  if (!tmpl || !tmpl->root()) {
    engine::Debug::LogWarning("[EnemyBuilders:InstantiateTemplate] no template '" + path +
                              "' for '" + name + "'; not built");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  if (go) go->setName(name);
  return go;
}

// An object under the covers root wins over a re-parented one of the same name. Among re-parented
// duplicates the first is taken, and the shorter of the two lists bounds the search.
engine::GameObject* EnemyBuilders::FindLevelObject(const std::string& name, Reparented reparented) {
  if (engine::GameObject* go =
          engine::GameObject::Find(std::string(LevelCache::kCoversRoot) + "/" + name))
    return go;
  if (!reparented.names || !reparented.objects) return nullptr;
  const auto& names = *reparented.names;
  for (size_t i = 0; i < names.size() && i < reparented.objects->size(); ++i)
    if (names[i] == name) return (*reparented.objects)[i];
  return nullptr;
}

engine::Transform* EnemyBuilders::SpawnPointFromName(const std::string& name,
                                                     const LevelCache* cache) {
  if (name.empty()) return nullptr;
  // A name the cache does not know still falls through to the scene search below, first under the
  // covers root and then anywhere.
  if (cache)
    if (engine::Transform* t = cache->PathPoint(name)) return t;
  engine::GameObject* go =
      engine::GameObject::Find(std::string(LevelCache::kCoversRoot) + "/" + name);
  if (!go) go = engine::GameObject::Find(name);
  return go ? go->transform() : nullptr;
}

std::vector<engine::Transform*> EnemyBuilders::PathFromNames(const std::vector<std::string>& names,
                                                             Reparented reparented,
                                                             const LevelCache* cache) {
  // With a cache the re-parented lists are not consulted at all; they matter only for builds that
  // pass no cache.
  if (cache) return DataUtils::CreateEnemyPathFromNames(names, cache);
  std::vector<engine::Transform*> out;
  out.reserve(names.size());
  for (const std::string& name : names)
    if (engine::GameObject* go = FindLevelObject(name, reparented)) out.push_back(go->transform());
  return out;
}

namespace {
template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& list) {
  std::vector<engine::Ref<T>> out;
  out.reserve(list.size());
  for (T* p : list) out.emplace_back(p);
  return out;
}

// The spawner's slots of the kind in slot order (its Slots, else the slots below it), each
// given the record of its index; the last record serves the slots past the records.
template <class Slot, class Record>
void GiveSlotsTheirRecords(Spawner* spawner, const std::vector<Record>& records) {
  // Besides having nothing to give, an empty list would make records.size() - 1 wrap around below.
  if (records.empty()) return;
  std::vector<Slot*> slots;
  // Null entries and slots of another kind fail the cast and use up no record: for an enemy, a
  // drone and an enemy slot, the two enemy slots take records 0 and 1. The search below the
  // spawner runs only when Slots itself is empty, not when it merely holds no slot of this kind.
  for (const auto& ref : spawner->Slots)
    if (auto* slot = dynamic_cast<Slot*>(ref.get())) slots.push_back(slot);
  if (spawner->Slots.empty()) slots = spawner->GetComponentsInChildren<Slot>(true);
  size_t i = 0;
  for (Slot* slot : slots) {
    // With five slots and three records the indexes used are 0, 1, 2, 2, 2.
    slot->SetData(records[std::min(i, records.size() - 1)]);
    ++i;
  }
}

}  // namespace

void EnemyBuilders::SetSpawnerData(Spawner* spawner, const SpawnerData& data, bool withHorde) {
  spawner->Frequency = data.Frequency;
  spawner->MaxSpawns = data.MaxSpawns;
  spawner->IsPooled = data.Pooled;
  // Without withHorde these four fields keep the values the spawner already has.
  if (withHorde) {
    spawner->DisableAfterHorde = data.DisableAfterHorde;
    spawner->CleanWhenDisabled = data.Clean;
    spawner->SpawnsAtTime = data.SpawnsAtTime;
    spawner->HordeNumber = data.Horde;
  }
  spawner->PrefabsNames = data.Prefabs;
}

namespace {
// The record overrides the template's strength, thickness and restore time of the root and of
// each piece (piece i takes child record i; a piece without one keeps its own); the rules of
// destruction and blast shelter are the root record's for every piece.
void GiveShieldFromData(DestructibleShield& root, const ShieldParams& p) {
  root.Damage = p.Damage;
  root.Thickness = p.Thickness;
  root.AutoRestoreTime = p.RestoreTime;
  root.CanBeDestroyed = p.CanBeDestroyed;
  root.AbsorbExplosionDamage = p.AbsorbExplosionDamage;
  root.DestroyChildren = p.DestroyChildren;
  root.IsPiece = false;
  // Without child records this function leaves the pieces untouched, destruction rules included.
  if (p.Children.empty()) return;
  root.FindChildren();
  const auto& pieces = root.pieces();
  for (size_t i = 0; i < pieces.size() && i < p.Children.size(); ++i) {
    DestructibleShield* piece = pieces[i].get();
    if (!piece) continue;
    piece->Damage = p.Children[i].Damage;
    piece->Thickness = p.Children[i].Thickness;
    piece->AutoRestoreTime = p.Children[i].RestoreTime;
    piece->CanBeDestroyed = p.CanBeDestroyed;
    piece->AbsorbExplosionDamage = p.AbsorbExplosionDamage;
    piece->IsPiece = true;
  }
}

EnemyController* CreateSoldier(const EnemyData& myenemy, VehicleBuilders::JeepLists jeeps,
                               bool tournamentBoss, EnemyBuilders::Reparented reparented,
                               const LevelCache* cache) {
  using B = EnemyBuilders;
  engine::GameObject* go = B::InstantiateTemplate(
      B::kSoldiersFolder + myenemy.prefab_name,
      B::EntityName("enemy", myenemy.Id, myenemy.oleada_asignada, myenemy.turno_en_oleada));
  if (!go) return nullptr;
  auto* enemy = go->GetComponent<EnemyController>();
  if (!enemy) {
    // The copy is already in the scene here, so returning without destroying it would leave a
    // soldier nobody controls.
    engine::Destroy(go);
    return nullptr;
  }
  // The record has to be in place before EnemyController::PreStart, whose body runs once and reads
  // the weapon name, the shield, sniper, bazooka, shotgun and zombie flags and the sniper's shot
  // interval from these fields.
  B::SetNotInSceneData(enemy, myenemy);
  VehicleBuilders::GiveJeepFromData(enemy, myenemy, jeeps, tournamentBoss);
  enemy->InitialPath = Refs(B::PathFromNames(myenemy.inital_Path, reparented, cache));
  enemy->coversPreferentes =
      Refs(DataUtils::FindCovers<CoberturaEnemy>(myenemy.Covers_Preferentes, cache));
  // A template that carries the tournament boss add-on takes the record's routes.
  if (auto* boss = enemy->gameObject()->GetComponent<BossEnemyTournament>())
    B::GiveTourPathsFromData(boss, myenemy, reparented, cache);
  return enemy;
}
}  // namespace

void EnemyBuilders::GiveTourPathsFromData(BossEnemyTournament* boss, const EnemyData& data,
                                          Reparented reparented, const LevelCache* cache) {
  // Routes carried by the template are dropped even when the record has none of its own.
  boss->tourpath_list.clear();
  for (const EnemyTourPath& entry : data.tourpath_list) {
    BossEnemyTournament::tourpathtr route;
    route.TeleportToFirstPoint = entry.TeleportToFirstPoint;
    route.ForceToReachTheCover = entry.ForceCover;
    for (engine::Transform* point : PathFromNames(entry.path, reparented, cache))
      route.pathtr.emplace_back(point);
    if (!route.pathtr.empty()) boss->tourpath_list.push_back(std::move(route));
  }
}

EnemyController* EnemyBuilders::CreateEnemyFromData(const EnemyData& myenemy,
                                                    VehicleBuilders::JeepLists jeeps,
                                                    Reparented reparented,
                                                    const LevelCache* cache) {
  return CreateSoldier(myenemy, jeeps, false, reparented, cache);
}

// Here the boss differs from a plain soldier only in the flag passed to GiveJeepFromData. Its
// weapon model is chosen later, in EnemyController::PreStart, which reads the rival from
// TournamentMissionTempData.
EnemyController* EnemyBuilders::CreateTournamentBossFromData(
    const EnemyData& myenemy, const DataCharacter* /*character*/, const DataWeapon* /*weapon*/,
    VehicleBuilders::JeepLists jeeps, Reparented reparented, const LevelCache* cache) {
  return CreateSoldier(myenemy, jeeps, true, reparented, cache);
}

void EnemyBuilders::SetNotInSceneData(EnemyController* e, const EnemyData& d) {
  // An empty name keeps the template's own weapon.
  if (!d.weapon_name.empty()) e->weapon_prefab = d.weapon_name;
  e->OleadaAsignada = d.oleada_asignada;
  e->OleadaNacimiento = d.oleada_aparicion;
  e->TurnoEnOleada = d.turno_en_oleada;
  e->GrupoCobertura = d.grupoCobertura;
  e->isBoss = d.isBoss;
  e->IsSniper = d.isSniper;
  e->IsBazooka = d.isBazooka;
  e->IsShotgun = d.isShotgun;
  e->HasShield = d.hasShield;
  if (d.hasShield)
    if (DestructibleShield* shield = e->Shield.get()) GiveShieldFromData(*shield, d.shield);
  e->ActivateOnlyOnSceneDetected = d.ActivateOnlyOnSceneDetected;
  e->canShootOnWalking = d.shootWhileWalking;
  e->showOnStart = d.showOnStart;
  e->retardoStart = d.retardoStart;
  e->ForceHideOnTime = d.tiempoForzadoEscondido;
  e->tiempoToAlarm = d.AlarmTime;
  e->ErrorDistanceThreshold = d.errorDistanceShoot;
  e->DistanceMaxRaycastShoot = d.rayLengthShoot;
  e->frecuencyShootMin = d.pausaEntreRafagasMin;
  e->frecuencyShootMax = d.pausaEntreRafagasMax;
  e->frecuencyShootDurationMin = d.rafagaMin;
  e->frecuencyShootDurationMax = d.rafagaMax;
  e->SniperShootFrequency = d.sniperInterval;
  e->SniperPrecissionError = d.sniperError;
  e->isinitialclimbing = d.isInitialClimbing;
  e->isinitialwalking = d.isInitialWalking;
  e->isloopingway = d.isloopingway;
  e->isloopingwayfirstPath = d.isloopingwayfirstPath;
  e->MovingToCoverOnShoot = d.moveToCoverOnShot;
  e->ChangeCoverOnDestroyed = d.changeCoverOnDestroy;
  e->parentnullondie = d.leaveCarrierOnDie;
  e->CalculateZPath = d.CalculateZPath;
  e->nodeRadius = d.nodeRadius;
  e->hasTargetMark = d.hasTargetMark;
  e->AllowTargetMark = d.AllowTargetMark;
  e->ShowContour = d.outlineHint;
  // The speed names cross over: the record's speedWalking fills the controller's
  // speed_interpoints, while the record's speed_interpoints fills SpeedBetweenCovers below.
  // Matching them by name would swap walking speed and the speed between covers.
  e->speed_interpoints = d.speedWalking;
  e->speed_onalarm = d.speedAlarm;
  e->radioFrontAlerta = d.Radio_Alerta_Front;
  e->radioBackAlerta = d.Radio_Alerta_Back;
  e->radioAlertaOtherEnemies = d.Radio_Alerta_otherEnemies;
  e->radioPeligro = d.Radio_Alerta_Shoot;
  e->SpeedBetweenCovers = d.speed_interpoints;
  e->potencia_damageToPlayer = d.Potencia_damageToPlayer;
  e->probabilidad_damageToPlayer = d.Probabilidad_damageToPlayer;
  e->damage_objetive = d.Damage_Objetive;
  e->laser_line_delay = d.laserDelay;
  // The number serves only as a switch. A negative value keeps the template's mask; otherwise the
  // mask is built from the layer list.
  if (d.unwalkableMask >= 0) {
    engine::LayerMask mask;
    for (int layer : d.unwalkableLayers) mask = mask.with(layer);
    e->unwalkableMask = mask;
  }
  // A record can turn a soldier into a zombie but not back: when the flag is false, the template's
  // zombie settings stay.
  if (d.isZombie) {
    e->isZombie = true;
    e->z_id_idle = d.zombieIdleVariant;
    e->z_id_idle_time = d.zombieIdleTime;
    e->z_id_locomotion = d.zombieLocomotion;
    e->z_id_attack = d.zombieAttack;
    e->isZombieActionDecisionFloat = d.zombieDecisionPoint;
    e->z_hasweapon = d.zombieHasWeapon;
  }
  if (d.pathOffset != PathOffset{})
    e->z_offset_path = engine::Vector3(d.pathOffset.x, d.pathOffset.y, d.pathOffset.z);
  // Each field scaled here was assigned from the record above, so a second call starts from the
  // record again and does not compound the factor. With a factorHard of 1, a pause of 2 s between
  // bursts becomes 1.2 s and a burst of 2 s becomes 3 s. The scaling has to stay after those
  // assignments.
  if (MissionTempData::isModeHard) {
    const float f = MissionTempData::factorHard;
    e->frecuencyShootMin *= f * 0.6f;
    e->frecuencyShootMax *= f * 0.6f;
    e->frecuencyShootDurationMin *= f * 1.5f;
    e->frecuencyShootDurationMax *= f * 1.5f;
    e->potencia_damageToPlayer *= f * 1.25f;
    e->probabilidad_damageToPlayer *= f * 1.35f;
    e->damage_objetive *= f * 1.5f;
  }
}

void EnemyBuilders::SetNotInSceneData(civilianController* c, const CivilData& d) {
  c->OleadaAsignada = d.oleada_asignada;
  c->TurnoEnOleada = d.turno_en_oleada;
  c->speed_interpoints = d.speedWalking;
  c->isInitialRun = d.fleeOnStart;
  c->DelayStart = d.retardoStart;
  c->StartOnIntro = d.startOnIntro;
  c->puedeHuir = d.canFlee;
  c->isalertZombie = d.zombieBait;
  c->IsLoopingWay = d.isloopingway;
  c->isCanvasVisible = d.canvasVisible;
  c->damageobjetive = d.Damage_Objetive;
  c->PlayerNoDamage = d.immuneToPlayer;
  c->IsEnemy = d.IsEnemy;
}

void EnemyBuilders::SetEnemySpawnerData(Spawner* s, const EnemySpawnerData& d) {
  SetSpawnerData(s, d, true);
  GiveSlotsTheirRecords<EnemySpawnSlot>(s, d.Slots);
}
void EnemyBuilders::SetCivilSpawnerData(Spawner* s, const CivilSpawnerData& d) {
  SetSpawnerData(s, d, true);
  GiveSlotsTheirRecords<CivilSpawnerSlot>(s, d.Slots);
}
void EnemyBuilders::SetMechSpawnerData(Spawner* s, const MechSpawnerData& d) {
  SetSpawnerData(s, d, true);
  GiveSlotsTheirRecords<MechSpawnSlot>(s, d.Slots);
}
void EnemyBuilders::SetDroneSpawnerData(Spawner* s, const DroneSpawnerData& d) {
  SetSpawnerData(s, d, true);
  GiveSlotsTheirRecords<DroneSpawnSlot>(s, d.Slots);
}
void EnemyBuilders::SetMutantSpawnerData(Spawner* s, const MutantSpawnerData& d) {
  SetSpawnerData(s, d, true);
  GiveSlotsTheirRecords<MutantSpawnSlot>(s, d.Slots);
}
void EnemyBuilders::SetSpiderSpawnerData(Spawner* s, const SpiderSpawnerData& d) {
  // Spider spawners take no wave settings, so their horde number, spawns at a time and disabling
  // rules stay as set on the spawner.
  SetSpawnerData(s, d, false);
  GiveSlotsTheirRecords<SpiderSpawnSlot>(s, d.Slots);
}
