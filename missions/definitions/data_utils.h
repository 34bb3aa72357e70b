#pragma once
// Builders that turn mission records into scene objects. Names of path points and covers are
// resolved through the level cache when there is one, else as the scene objects
// "CoberturasEnemies/" + name; names that find nothing are skipped and logged.
//
// The builders of soldiers, civilians, special enemies, vehicles and spawners live with their
// controllers; they use these look-ups.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "missions/definitions/enemy_data.h"

class CustomEnemy;
class DataCharacter;
class DataWeapon;
class EnemyController;
class SpiderController;
class LevelCache;
class Spawner;
class civilianController;
struct CustomEnemyData;
struct SpiderData;
struct SpawnerData;
struct EnemySpawnerData;
struct CivilSpawnerData;
struct SpiderSpawnerData;
struct MechSpawnerData;
struct MutantSpawnerData;
struct DroneSpawnerData;

class DataUtils {
 public:
  static constexpr const char* kCoverType = "CoberturaEnemy";

  static std::vector<engine::Transform*> CreateEnemyPathFromNames(
      const std::vector<std::string>& names, const LevelCache* cache);

  // The enemy covers named, as components of the registered type `coverType`.
  static std::vector<engine::Component*> FindCoverComponents(
      const std::vector<std::string>& names, const LevelCache* cache,
      const std::string& coverType = kCoverType);
  // Typed: FindCovers<CoberturaEnemy>(names, cache).
  template <class Cover>
  static std::vector<Cover*> FindCovers(const std::vector<std::string>& names,
                                        const LevelCache* cache) {
    std::vector<Cover*> out;
    for (engine::Component* c : FindCoverComponents(names, cache))
      if (auto* cover = dynamic_cast<Cover*>(c)) out.push_back(cover);
    return out;
  }

  // A new empty scene object "Spawnable_{wave}_{turn}" carrying an Element (the spawnable
  // component, with OleadaAsignada and TurnoEnOleada) set from the record.
  template <class Element>
  static Element* CreateSpawnableFromData(const SpawnableData& data) {
    engine::GameObject* go = engine::GameObject::Create(SpawnableName(data));
    Element* e = go->AddComponent<Element>();
    e->OleadaAsignada = data.oleada_asignada;
    e->TurnoEnOleada = data.turno_en_oleada;
    return e;
  }
  static std::string SpawnableName(const SpawnableData& data);

  // The soldier of the record (combat/enemies/enemy_data_utils.cpp), named "enemy" + id + "_" +
  // wave + "_" + turn, with the record copied and its walk, preferred covers and vehicle
  // resolved in the running mission (its level cache, re-parented objects and vehicles; the
  // scene's "CoberturasEnemies/" without a mission); null when the template is missing.
  static EnemyController* CreateEnemyFromData(const EnemyData& data);
  // The same for a tournament boss standing for the rival's character and weapon.
  static EnemyController* CreateTournamentBossFromData(const EnemyData& data,
                                                       const DataCharacter* character,
                                                       const DataWeapon* weapon);
  // Copies the record into a soldier before its set-up, with the hard-mode factors.
  static void SetNotInSceneData(EnemyController* controller, const EnemyData& data);
  // Copies a civilian record whole into the civilian (combat/enemies/spawner_data_utils.cpp).
  static void SetNotInSceneData(civilianController* controller, const CivilData& data);
  // The custom enemy of the record (combat/special_enemies/custom_enemy_data_utils.cpp): a copy
  // of "CentinelasPrefabs/Enemies/" + Prefab named "CustomEnemy" + id + "_" + wave + "_" + turn,
  // the record copied and its path resolved in the running mission; null when the template is
  // missing or has no CustomEnemy.
  static CustomEnemy* CreateCustomEnemyFromData(const CustomEnemyData& data);
  // Copies the record into the custom enemy, with the hard-mode factors; its Speed is not used.
  static void SetNotInSceneData(CustomEnemy* enemy, const CustomEnemyData& data);
  // Copies a spider record into the spider and its movement and turret, with the hard-mode
  // factors (combat/special_enemies/spider_data_utils.cpp).
  static void SetNotInSceneData(SpiderController* spider, const SpiderData& data);

  // The spawner's record: Frequency, MaxSpawns, IsPooled, DisableAfterHorde, CleanWhenDisabled,
  // SpawnsAtTime, HordeNumber and the template names (combat/enemies/spawner_data_utils.cpp).
  static void SetSpawnerData(Spawner* spawner, const SpawnerData& data);
  // The same, then SetData on each slot of the kind in slot order with the slot records in
  // order; the last record serves the remaining slots. The spider form leaves the four wave
  // settings (DisableAfterHorde, CleanWhenDisabled, SpawnsAtTime, HordeNumber) as they are.
  static void SetEnemySpawnerData(Spawner* spawner, const EnemySpawnerData& data);
  static void SetCivilSpawnerData(Spawner* spawner, const CivilSpawnerData& data);
  static void SetSpiderSpawnerData(Spawner* spawner, const SpiderSpawnerData& data);
  static void SetMechSpawnerData(Spawner* spawner, const MechSpawnerData& data);
  static void SetMutantSpawnerData(Spawner* spawner, const MutantSpawnerData& data);
  static void SetDroneSpawnerData(Spawner* spawner, const DroneSpawnerData& data);
};
