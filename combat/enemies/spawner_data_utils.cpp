// The spawner and civilian builders of DataUtils: the mission builders' forms.

#include "combat/enemies/enemy_builders.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/spawner_data.h"

// Like the functions below, it only forwards to EnemyBuilders, so a change in how a record is
// applied belongs there. The pointer is passed on unchecked.
void DataUtils::SetNotInSceneData(civilianController* controller, const CivilData& data) {
  EnemyBuilders::SetNotInSceneData(controller, data);
}

// The general form, and the only one here that passes a third argument, `true`; the forms for a
// single kind call their own builder with just the spawner and its record.
void DataUtils::SetSpawnerData(Spawner* spawner, const SpawnerData& data) {
  EnemyBuilders::SetSpawnerData(spawner, data, true);
}
void DataUtils::SetEnemySpawnerData(Spawner* spawner, const EnemySpawnerData& data) {
  EnemyBuilders::SetEnemySpawnerData(spawner, data);
}
void DataUtils::SetCivilSpawnerData(Spawner* spawner, const CivilSpawnerData& data) {
  EnemyBuilders::SetCivilSpawnerData(spawner, data);
}
void DataUtils::SetSpiderSpawnerData(Spawner* spawner, const SpiderSpawnerData& data) {
  EnemyBuilders::SetSpiderSpawnerData(spawner, data);
}
void DataUtils::SetMechSpawnerData(Spawner* spawner, const MechSpawnerData& data) {
  EnemyBuilders::SetMechSpawnerData(spawner, data);
}
void DataUtils::SetMutantSpawnerData(Spawner* spawner, const MutantSpawnerData& data) {
  EnemyBuilders::SetMutantSpawnerData(spawner, data);
}
// A new spawner kind needs a forwarder like this one and a matching EnemyBuilders function.
void DataUtils::SetDroneSpawnerData(Spawner* spawner, const DroneSpawnerData& data) {
  EnemyBuilders::SetDroneSpawnerData(spawner, data);
}
