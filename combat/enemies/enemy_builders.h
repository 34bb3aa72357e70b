#pragma once
// Builders that turn the mission's soldier, civilian and spawner records into scene objects.
// Point names resolve through the level cache when there is one (a missing name is skipped and
// logged), else as the scene objects "CoberturasEnemies/" + name or, for objects the build has
// re-parented, through the registered names.

#include <string>
#include <vector>

#include "combat/vehicles/vehicle_builders.h"
#include "missions/definitions/enemy_data.h"
#include "missions/definitions/spawner_data.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BossEnemyTournament;
class CoberturaEnemy;
class EnemyController;
class LevelCache;
class Spawner;
class civilianController;
class DataCharacter;
class DataWeapon;

class EnemyBuilders {
 public:
  static constexpr const char* kSoldiersFolder = "CentinelasPrefabs/enemies/";
  static constexpr const char* kCiviliansFolder = "CentinelasPrefabs/civiles/";

  // Objects the build re-parented and their names, at equal indexes.
  struct Reparented {
    const std::vector<std::string>* names = nullptr;
    const std::vector<engine::GameObject*>* objects = nullptr;
  };

  // The soldier of the record, named "enemy" + id + "_" + wave + "_" + turn, with the record
  // copied, its vehicle shared or made (VehicleBuilders::GiveJeepFromData) and its walk and
  // preferred covers resolved; null (and no object left) when the template is missing or has no
  // EnemyController.
  static EnemyController* CreateEnemyFromData(const EnemyData& myenemy,
                                              VehicleBuilders::JeepLists jeeps,
                                              Reparented reparented, const LevelCache* cache);
  // A tournament boss: the soldier of the record, for the rival's character and weapon.
  static EnemyController* CreateTournamentBossFromData(
      const EnemyData& myenemy, const DataCharacter* character, const DataWeapon* weapon,
      VehicleBuilders::JeepLists jeeps, Reparented reparented, const LevelCache* cache);

  static void SetNotInSceneData(EnemyController* controller, const EnemyData& data);
  static void SetNotInSceneData(civilianController* controller, const CivilData& data);

  // The spawner's own settings (the wave ones only `withHorde`) and template names.
  static void SetSpawnerData(Spawner* spawner, const SpawnerData& data, bool withHorde = true);
  static void SetEnemySpawnerData(Spawner* spawner, const EnemySpawnerData& data);
  static void SetCivilSpawnerData(Spawner* spawner, const CivilSpawnerData& data);
  static void SetMechSpawnerData(Spawner* spawner, const MechSpawnerData& data);
  static void SetDroneSpawnerData(Spawner* spawner, const DroneSpawnerData& data);
  static void SetMutantSpawnerData(Spawner* spawner, const MutantSpawnerData& data);
  static void SetSpiderSpawnerData(Spawner* spawner, const SpiderSpawnerData& data);

  // The tournament boss's routes from the record's tour paths, in order: point names resolved as
  // for paths, the teleport and force-cover flags copied (the damage is not); a tour path none of
  // whose points exist is dropped.
  static void GiveTourPathsFromData(BossEnemyTournament* boss, const EnemyData& data,
                                    Reparented reparented, const LevelCache* cache);

  // A spawn point: the level's path point of that name (nested at any depth under
  // "CoberturasEnemies", found through the cache when there is one), else any active object of
  // that name; null for an empty name or one that finds nothing.
  static engine::Transform* SpawnPointFromName(const std::string& name, const LevelCache* cache);

  // The points named, in order; names that find nothing are skipped.
  static std::vector<engine::Transform*> PathFromNames(const std::vector<std::string>& names,
                                                       Reparented reparented,
                                                       const LevelCache* cache);
  // "CoberturasEnemies/" + name, else the re-parented object of that name; null when neither.
  static engine::GameObject* FindLevelObject(const std::string& name, Reparented reparented);

  // A copy of the template at `path` named `name`; null when the template does not load.
  static engine::GameObject* InstantiateTemplate(const std::string& path, const std::string& name);
  // "{prefix}{id}_{wave}_{turn}".
  static std::string EntityName(const char* prefix, int id, int wave, int turn);
};
