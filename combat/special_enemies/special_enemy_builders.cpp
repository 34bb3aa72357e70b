/*
 * Turns mission records into live mechs, drones, mutants and custom enemies. Each creator
 * instantiates a prefab through Build, then copies the record's values onto the component found
 * there and resolves named path points into transforms. Mechs, drones and mutants share CopyCommon
 * and CopyCoverAndPath, while custom enemies take their data through DataUtils. Drones and mutants
 * also have their approach length checked before anything is instantiated. A creator returns null
 * when the record is refused or the prefab yields no fitting component, so callers must test the
 * result.
 */
#include "combat/special_enemies/special_enemy_builders.h"

#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "missions/definitions/data_utils.h"
#include "missions/runtime/mission_temp_data.h"

namespace {
// Instantiates the template and looks for the controller on its root object. A prefab without that
// controller is destroyed again, so a null result leaves no stray object in the scene.
template <class T>
T* Build(const std::string& path, const std::string& name) {
  engine::GameObject* go = EnemyBuilders::InstantiateTemplate(path, name);
  if (!go) return nullptr;
  T* c = go->GetComponent<T>();
  if (!c) engine::Destroy(go);
  return c;
}

void SetPath(std::vector<engine::Ref<engine::Transform>>& out,
             const std::vector<engine::Transform*>& points) {
  // Replaces whatever path the template carried, even when the new list is empty, and wraps each
  // raw pointer in a Ref.
  out.assign(points.begin(), points.end());
}

// Wave, turn, boss, damage per hit, hit probability and health of a special enemy; in hard mode
// the damage, probability and health are multiplied by `damageF`, `probF`, `healthF` times the
// mission's hard factor (a factor of 0 leaves that value as it is).
template <class T, class Record>
void CopyCommon(T* e, const Record& d, float damage, float prob, float health, bool boss,
                float damageF, float probF, float healthF) {
  e->OleadaAsignada = d.oleada_asignada;
  e->TurnoEnOleada = d.turno_en_oleada;
  e->isBoss = boss;
  e->damageToApply = damage;
  e->probabilidad_damageToPlayer = prob;
  e->damage_global = health;
  // Scaling applies to the values just copied from the record, so it must come after them. With a
  // hard factor of 1.2 and a damageF of 1.3, a damage of 10 becomes 10 * 1.2 * 1.3 = 15.6.
  if (MissionTempData::isModeHard) {
    const float f = MissionTempData::factorHard;
    if (damageF > 0) e->damageToApply *= f * damageF;
    if (probF > 0) e->probabilidad_damageToPlayer *= f * probF;
    if (healthF > 0) e->damage_global *= f * healthF;
  }
  // Taken after the scaling, so that both healths start equal. Copied earlier, the initial health
  // would miss the hard-mode factor, and the mutant's health bar, which shows the remaining share
  // of it, would be wrong.
  e->initial_damage_global = e->damage_global;
}

// Cover group, start delay and entry path of the enemies that walk in on a path of cover points.
template <class T>
void CopyCoverAndPath(T* e, int group, float delay, const std::vector<std::string>& path,
                      EnemyBuilders::Reparented reparented, const LevelCache* cache) {
  e->GrupoCobertura = group;
  e->retardoStart = delay;
  SetPath(e->InitialPath, EnemyBuilders::PathFromNames(path, reparented, cache));
}
}  // namespace

MechController* SpecialEnemyBuilders::CreateMechFromData(const MechData& d, Reparented reparented,
                                                         const LevelCache* cache) {
  auto* m = Build<MechController>(
      "CentinelasPrefabs/mechs/" + d.prefab_name,
      EnemyBuilders::EntityName("Mech", d.Id, d.oleada_asignada, d.turno_en_oleada));
  if (!m) return nullptr;
  // Mechs are not scaled in hard mode.
  CopyCommon(m, d, d.Potencia_damageToPlayer, d.Probabilidad_damageToPlayer, d.Damage_Objetive,
             d.isBoss, 0, 0, 0);
  CopyCoverAndPath(m, d.grupoCobertura, d.retardoStart, d.inital_Path, reparented, cache);
  SetPath(m->SecondPath, EnemyBuilders::PathFromNames(d.second_Path, reparented, cache));
  SetPath(m->ThirdPath, EnemyBuilders::PathFromNames(d.third_Path, reparented, cache));
  m->hasTargetMark = d.hasTargetMark;
  m->IsInitialActivo = d.IsInitialActivo;
  m->isloopingway = d.IsLoopingWay;
  m->radioFrontAlerta = d.Radio_Alerta_Front;
  m->radioBackAlerta = d.Radio_Alerta_Back;
  m->radioAlertaOtherEnemies = d.Radio_Alerta_otherEnemies;
  // A part the record gives no health keeps the template's: at 0 every part would count as
  // destroyed at the mech's first hit.
  const auto health = [](float& part, float record) {
    if (record > 0) part = record;
  };
  health(m->damage_canonLeft, d.damage_canonLeft);
  health(m->damage_canonRight, d.damage_canonRight);
  health(m->damage_canonCentral, d.damage_canonCentral);
  health(m->damage_cabina, d.damage_cabina);
  health(m->damage_sensor, d.damage_sensor);
  m->isInitialLeftDamaged = d.isInitialLeftDamaged;
  m->isInitialRightDamaged = d.isInitialRightDamaged;
  m->isInitialCentralDamaged = d.isInitialCentralDamaged;
  m->isInitialCabinaDamaged = d.isInitialCabinaDamaged;
  m->isInitialSensorDamaged = d.isInitialSensorDamaged;
  m->multiplier_Shake = d.multiplier_Shake;
  return m;
}

namespace {
// An approach of n points ends at point n, which must not be past the last path point: such a
// record is refused.
bool ApproachFits(const char* kind, int id, int approach, size_t points) {
  // For a path of 4 points, indexes 0 to 3, an approach of 3 fits and one of 4 is refused. Zero or
  // less means no approach and passes; testing that first also keeps a negative number from
  // turning into a huge size_t.
  if (approach <= 0 || static_cast<size_t>(approach) < points) return true;
  engine::Debug::LogError(std::string(kind) + " " + std::to_string(id) +
                          ": the approach ends past its path (isloopingwayfirstPath)");
  return false;
}
}  // namespace

dronController* SpecialEnemyBuilders::CreateDroneFromData(const DroneData& d, Reparented reparented,
                                                          const LevelCache* cache) {
  // Checked before Build, so a refused record costs an error line in the log and leaves no object
  // behind. The count is that of the point names in the record.
  if (!ApproachFits("Drone", d.Id, d.isloopingwayfirstPath, d.inital_Path.size())) return nullptr;
  auto* m = Build<dronController>(
      "CentinelasPrefabs/drones/" + d.prefab_name,
      EnemyBuilders::EntityName("Drone", d.Id, d.oleada_asignada, d.turno_en_oleada));
  if (!m) return nullptr;
  // In hard mode with a factor of 1.2, a drone of 200 health gets 200 * 1.2 * 1.25 = 300, and its
  // hit probability is multiplied by 1.2 * 1.15 = 1.38.
  CopyCommon(m, d, d.Potencia_damageToPlayer, d.probabilidad_damageToPlayer, d.Damage_Objetive,
             d.isBoss, 1.3f, 1.15f, 1.25f);
  CopyCoverAndPath(m, d.GrupoCobertura, d.retardoStart, d.inital_Path, reparented, cache);
  SetPath(m->RandomDetectedPositions,
          EnemyBuilders::PathFromNames(d.RandomDetectedPaths, reparented, cache));
  m->IsInitialActivo = d.IsInitialActivo;
  m->isloopingway = d.isloopingway;
  m->isloopingwayfirstPath = d.isloopingwayfirstPath;
  m->hasTargetMark = d.hasTargetMark;
  m->radioFrontAlerta = d.Radio_Alerta_Front;
  m->radioBackAlerta = d.Radio_Alerta_Back;
  // A record without a speed or an alarm radius keeps the drone's own.
  if (d.Radio_Alerta_otherEnemies > 0) m->radioAlertaOtherEnemies = d.Radio_Alerta_otherEnemies;
  if (d.Speed > 0) m->Speed = d.Speed;
  return m;
}

MutantController* SpecialEnemyBuilders::CreateMutantFromData(const MutantData& d,
                                                             Reparented reparented,
                                                             const LevelCache* cache) {
  // The same test as for drones: the approach length indexes the path, so a record that points
  // past the end is turned away before a mutant exists.
  if (!ApproachFits("Mutant", d.Id, d.isloopingwayfirstPath, d.inital_Path.size())) return nullptr;
  auto* m = Build<MutantController>(
      "CentinelasPrefabs/Mutants/" + d.prefab_name,
      EnemyBuilders::EntityName("Mutant", d.Id, d.oleada_asignada, d.turno_en_oleada));
  if (!m) return nullptr;
  // Mutants take the same hard-mode multipliers as drones. The health set here is what ApplyDamage
  // later subtracts from.
  CopyCommon(m, d, d.Potencia_damageToPlayer, d.Probabilidad_damageToPlayer, d.Damage_Objetive,
             d.isBoss, 1.3f, 1.15f, 1.25f);
  CopyCoverAndPath(m, d.grupoCobertura, d.retardoStart, d.inital_Path, reparented, cache);
  m->isloopingway = d.IsLoopingWay;
  m->isloopingwayfirstPath = d.isloopingwayfirstPath;
  return m;
}

// CreateSpiderFromData: combat/special_enemies/spider_data_utils.cpp.

CustomEnemy* SpecialEnemyBuilders::CreateCustomEnemyFromData(const CustomEnemyData& d,
                                                             Reparented reparented,
                                                             const LevelCache* cache) {
  // This record names its wave and turn Wave and Turn, unlike the fields CopyCommon reads, so its
  // values are copied by SetNotInSceneData instead.
  auto* c = Build<CustomEnemy>("CentinelasPrefabs/Enemies/" + d.Prefab,
                               EnemyBuilders::EntityName("CustomEnemy", d.Id, d.Wave, d.Turn));
  if (!c) return nullptr;
  DataUtils::SetNotInSceneData(c, d);
  // Sets the path alone; the cover group and start delay that CopyCoverAndPath would write are not
  // touched here.
  SetPath(c->InitialPath, EnemyBuilders::PathFromNames(d.InitialPath, reparented, cache));
  return c;
}
