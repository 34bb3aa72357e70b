// The custom enemy builders of DataUtils: the record copied into the bridge, and the bridge of a
// record resolved in the running mission.

#include <string>
#include <vector>

#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/special_enemy_builders.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/special_enemy_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"

// Overwrites the bridge's settings with the record's; a null bridge is ignored. Each value scaled
// for hard mode is assigned afresh first, so a repeated call does not multiply the factors twice.
void DataUtils::SetNotInSceneData(CustomEnemy* e, const CustomEnemyData& d) {
  if (!e) return;
  e->Wave = d.Wave;
  e->Turn = d.Turn;
  e->isBoss = d.isBoss;
  e->ActivateOnlyOnSceneDetected = d.ActivateOnlyOnSceneDetected;
  e->showOnStart = d.showOnStart;
  e->Delay = d.Delay;
  e->AlarmTime = d.AlarmTime;
  e->frequencyShootMin = d.frequencyShootMin;
  e->frequencyShootMax = d.frequencyShootMax;
  e->frequencyShootDurationMin = d.ShootingDurationMin;
  e->frequencyShootDurationMax = d.ShootingDurationMax;
  e->hasTargetMark = d.hasTargetMark;
  e->AllowTargetMark = d.AllowTargetMark;
  e->speed_interpoints = d.speed_interpoints;
  e->speed_onalarm = d.speed_onalarm;
  e->Damage = d.Damage;
  e->DamageProbability = d.DamageProbability;
  e->InitialHealth = e->CurrentHealth = d.InitialHealth;
  if (MissionTempData::isModeHard) {
    // Hard mode: attacks come more often and last longer, hit harder and surer, and the enemy
    // takes more to destroy.
    const float f = MissionTempData::factorHard;
    // With f = 1 a pause of 1.5 to 3.5 becomes 0.9 to 2.1; the pauses shrink only while f stays
    // below about 1.67.
    e->frequencyShootMin *= f * 0.6f;
    e->frequencyShootMax *= f * 0.6f;
    e->frequencyShootDurationMin *= f * 1.5f;
    e->frequencyShootDurationMax *= f * 1.5f;
    e->Damage *= f * 1.25f;
    // Not capped here: 0.8 with f = 1 becomes 1.08.
    e->DamageProbability *= f * 1.35f;
    e->InitialHealth *= f * 1.5f;
    // Scaled like InitialHealth, so the enemy still starts at full health.
    e->CurrentHealth *= f * 1.5f;
  }
}

CustomEnemy* DataUtils::CreateCustomEnemyFromData(const CustomEnemyData& data) {
  std::vector<engine::GameObject*> objects;
  std::vector<std::string> noNames;
  // Starts on the two empty local lists, so the builder gets valid pointers even when no mission
  // runs.
  EnemyBuilders::Reparented reparented{&noNames, &objects};
  const LevelCache* cache = nullptr;
  if (IMission* mission = IMission::Current()) {
    cache = mission->Cache();
    objects.reserve(mission->objetos_emparentados_obj().size());
    // No entry is skipped, so positions stay those of the mission's list.
    for (const auto& ref : mission->objetos_emparentados_obj()) objects.push_back(ref.get());
    reparented.names = &mission->objetos_emparentados_string();
  }
  // reparented points at locals of this function, so it is good only for the length of this call.
  return SpecialEnemyBuilders::CreateCustomEnemyFromData(data, reparented, cache);
}
