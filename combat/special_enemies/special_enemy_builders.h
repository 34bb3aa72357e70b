#pragma once
// Builders that turn the mission's mech, drone, mutant, spider and custom-enemy records into
// scene objects named "Mech", "Drone", "Mutant", "Spider" or "CustomEnemy" + id + "_" + wave +
// "_" + turn; each gives null (and leaves no object) when the template is missing or lacks the
// entity's component. Point names resolve as for soldiers (EnemyBuilders::PathFromNames).

#include "combat/enemies/enemy_builders.h"
#include "missions/definitions/special_enemy_data.h"

class CustomEnemy;
class LevelCache;
class MechController;
class MutantController;
class SpiderController;
class dronController;

class SpecialEnemyBuilders {
 public:
  using Reparented = EnemyBuilders::Reparented;

  static MechController* CreateMechFromData(const MechData& mymech, Reparented reparented,
                                            const LevelCache* cache);
  static dronController* CreateDroneFromData(const DroneData& mydrone, Reparented reparented,
                                             const LevelCache* cache);
  static MutantController* CreateMutantFromData(const MutantData& mymutant, Reparented reparented,
                                                const LevelCache* cache);
  static SpiderController* CreateSpiderFromData(const SpiderData& myspider,
                                                const LevelCache* cache);
  static CustomEnemy* CreateCustomEnemyFromData(const CustomEnemyData& data, Reparented reparented,
                                                const LevelCache* cache);
};
