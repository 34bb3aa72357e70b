#pragma once
// Spawner records: the settings of a spawner scene object (named by `Name`) and one record per
// slot. When a spawner has more slots than records, the last record serves the rest.

#include <string>
#include <vector>

#include "missions/definitions/enemy_data.h"
#include "missions/definitions/special_enemy_data.h"

struct SpawnerData {
  std::string Name;  // the spawner's scene object
  bool Pooled = false;
  bool DisableAfterHorde = false;
  bool Clean = false;
  int SpawnsAtTime = 1;
  float Frequency = 0;
  int MaxSpawns = 0;
  int Horde = 0;
  std::vector<std::string> Prefabs;  // template resource paths
  friend bool operator==(const SpawnerData&, const SpawnerData&) = default;
};

struct EnemySpawnerData : SpawnerData {
  std::vector<EnemyData> Slots;
  friend bool operator==(const EnemySpawnerData&, const EnemySpawnerData&) = default;
};
struct CivilSpawnerData : SpawnerData {
  std::vector<CivilData> Slots;
  friend bool operator==(const CivilSpawnerData&, const CivilSpawnerData&) = default;
};
struct SpiderSpawnerData : SpawnerData {
  std::vector<SpiderData> Slots;
  friend bool operator==(const SpiderSpawnerData&, const SpiderSpawnerData&) = default;
};
struct MechSpawnerData : SpawnerData {
  std::vector<MechData> Slots;
  friend bool operator==(const MechSpawnerData&, const MechSpawnerData&) = default;
};
struct MutantSpawnerData : SpawnerData {
  std::vector<MutantData> Slots;
  friend bool operator==(const MutantSpawnerData&, const MutantSpawnerData&) = default;
};
struct DroneSpawnerData : SpawnerData {
  std::vector<DroneData> Slots;
  friend bool operator==(const DroneSpawnerData&, const DroneSpawnerData&) = default;
};
