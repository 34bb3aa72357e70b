#pragma once
// The spawn slots of a spawner, one kind per entity: each holds the record of what it spawns,
// given by the spawner's record in slot order.

#include "engine/core/behaviour.h"
#include "missions/definitions/enemy_data.h"
#include "missions/definitions/special_enemy_data.h"

class SpawnSlot : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<SpawnSlot>& t);
};

template <class Record>
class SpawnSlotOf : public SpawnSlot {
 public:
  Record data;
  bool hasData = false;
  void SetData(const Record& record) {
    data = record;
    hasData = true;
  }
};

class EnemySpawnSlot : public SpawnSlotOf<EnemyData> {
 public:
  static void describe(engine::TypeBuilder<EnemySpawnSlot>& t);
};
class CivilSpawnSlot : public SpawnSlotOf<CivilData> {
 public:
  static void describe(engine::TypeBuilder<CivilSpawnSlot>& t);
};
class MechSpawnSlot : public SpawnSlotOf<MechData> {
 public:
  static void describe(engine::TypeBuilder<MechSpawnSlot>& t);
};
class DroneSpawnSlot : public SpawnSlotOf<DroneData> {
 public:
  static void describe(engine::TypeBuilder<DroneSpawnSlot>& t);
};
class MutantSpawnSlot : public SpawnSlotOf<MutantData> {
 public:
  static void describe(engine::TypeBuilder<MutantSpawnSlot>& t);
};
class SpiderSpawnSlot : public SpawnSlotOf<SpiderData> {
 public:
  static void describe(engine::TypeBuilder<SpiderSpawnSlot>& t);
};
