// The soldier builders of DataUtils: the mission builders' soldier forms, resolved in the running
// mission.

#include <string>
#include <vector>

#include "combat/enemies/enemy_builders.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "missions/runtime/mission.h"

namespace {
// What a soldier needs of the running mission to resolve its names and its vehicle.
struct MissionLinks {
  // Filled from the mission's refs in the constructor. reparented holds this vector's address, so
  // the struct has to outlive the builder call, and a copy of it would still point at the first
  // one's vector.
  std::vector<engine::GameObject*> objects;
  // Empty lists for jeeps to point at when no mission is running, so both of its pointers are set
  // either way.
  std::vector<std::string> noPaths;
  std::vector<engine::Ref<JeepControllerAni>> noJeeps;
  const LevelCache* cache = nullptr;
  EnemyBuilders::Reparented reparented;
  VehicleBuilders::JeepLists jeeps;

  MissionLinks() {
    IMission* mission = IMission::Current();
    if (!mission) {
      // On this path cache stays null and reparented keeps its default value.
      jeeps = {&noPaths, &noJeeps};
      return;
    }
    cache = mission->Cache();
    objects.reserve(mission->objetos_emparentados_obj().size());
    // An empty ref goes in as null instead of being skipped: three refs with the second one empty
    // still give three entries, in the mission's order.
    for (const auto& ref : mission->objetos_emparentados_obj()) objects.push_back(ref.get());
    reparented = {&mission->objetos_emparentados_string(), &objects};
    jeeps = {&mission->jeep_paths(), &mission->jeeps()};
  }
};
}  // namespace

EnemyController* DataUtils::CreateEnemyFromData(const EnemyData& data) {
  // Built on each call, so it reflects the mission current at that moment.
  MissionLinks links;
  return EnemyBuilders::CreateEnemyFromData(data, links.jeeps, links.reparented, links.cache);
}

EnemyController* DataUtils::CreateTournamentBossFromData(const EnemyData& data,
                                                         const DataCharacter* character,
                                                         const DataWeapon* weapon) {
  MissionLinks links;
  return EnemyBuilders::CreateTournamentBossFromData(data, character, weapon, links.jeeps,
                                                     links.reparented, links.cache);
}

void DataUtils::SetNotInSceneData(EnemyController* controller, const EnemyData& data) {
  EnemyBuilders::SetNotInSceneData(controller, data);
}
