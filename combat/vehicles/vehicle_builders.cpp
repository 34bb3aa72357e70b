/*
 * Puts a soldier in a vehicle shared by the soldiers whose records name the same JeepPath. The
 * caller's two lists act as a map from path to vehicle, so they must grow together. The first
 * record to name a path fixes the vehicle's values; later records for that path only add their
 * soldier to it, so the order of calls matters.
 */
#include "combat/vehicles/vehicle_builders.h"

#include <algorithm>
#include <memory>

#include "combat/enemies/enemy_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/enemy_data.h"

std::string VehicleBuilders::SeatName(int vehicleSeat) {
  return vehicleSeat == 0 ? "conductor" : "paquete" + std::to_string(vehicleSeat);
}

namespace {
JeepControllerAni* MakeJeep(const EnemyData& d, bool tournamentBoss) {
  const std::string path =
      std::string(VehicleBuilders::kTemplatesFolder) +
      (tournamentBoss || d.JeepPrefab.empty() ? VehicleBuilders::kDefaultJeep : d.JeepPrefab);
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  JeepControllerAni* jeep = go ? go->GetComponent<JeepControllerAni>() : nullptr;
  // A spawned object without the component is destroyed here, so a wrong template leaves no stray
  // object in the scene.
  if (!jeep) {
    if (go) engine::Destroy(go);
    engine::Debug::LogWarning("GiveJeepFromData: no vehicle in '" + path + "' for the path '" +
                              d.JeepPath + "' of soldier " + std::to_string(d.Id));
    return nullptr;
  }
  if (!tournamentBoss) go->setName("vehicle_" + std::to_string(d.Id));
  jeep->jeepPath = d.JeepPath;
  jeep->TimeCarPath = d.JeepTime;
  jeep->TimeCarLag = d.JeepTimeLag;
  jeep->TimeOffsetStart = d.JeepTimeOffsetStart;
  jeep->isWayLoop = d.JeepisWayLoop;
  jeep->isSincronizedToPlayer = d.JeepissincronizedToPlayerPath;
  jeep->isSincronizedToPlayerPos = d.JeepissincronizedToPlayerPos;
  jeep->isSincronizedToPlayerPos_offset = d.JeepissincronizedToPlayerPos_offset;
  // For a boss these settings keep what the template gave them.
  if (!tournamentBoss) {
    jeep->isSincronizedToPlayerPos_instanciadesdeatras =
        d.JeepisSincronizedToPlayerPos_instanciadesdeatras;
    jeep->boosterTime = d.JeepSincronizedToPlayerPosBoosterTime;
    jeep->JeepDestroyOnDieOnlyPassengers = d.JeepDestroyOnDieOnlyPassengers;
  }
  jeep->JeepExplodeOnDieEnemies = d.JeepExplodeOnDieEnemies;
  jeep->hasTargetMark = d.JeephasTargetMark;
  // A twentieth of the record's figure: a Damage_Objetive of 40 passes 2.
  jeep->UpdateInitialDamage(d.Damage_Objetive * 0.05f);
  if (!tournamentBoss) {
    jeep->JeepStopOnDieDriver = d.JeepStopOnDieDriver;
    jeep->JeepPrevioConvoy = d.JeepPrevioConvoy;
  }
  return jeep;
}
}  // namespace

void VehicleBuilders::GiveJeepFromData(EnemyController* enemy, const EnemyData& myenemy,
                                       JeepLists lists, bool tournamentBoss) {
  if (!enemy || myenemy.JeepPath.empty() || !lists.jeep_paths || !lists.jeeps) return;
  auto& paths = *lists.jeep_paths;
  auto& jeeps = *lists.jeeps;
  const auto seen = std::find(paths.begin(), paths.end(), myenemy.JeepPath);
  JeepControllerAni* jeep = nullptr;
  if (seen != paths.end()) {
    const auto index = static_cast<size_t>(seen - paths.begin());
    if (index < jeeps.size()) jeep = jeeps[index].get();
  } else {
    jeep = MakeJeep(myenemy, tournamentBoss);
    // A failed build adds nothing to either list, so the next soldier with this path tries again.
    if (!jeep) return;
    paths.push_back(myenemy.JeepPath);
    jeeps.emplace_back(jeep);
  }
  // A known path whose vehicle ref gives null gets no replacement: the soldier receives neither
  // vehicle nor seat.
  if (!jeep) return;
  enemy->myjeep = jeep;
  enemy->JeepAction = SeatName(myenemy.vehicleSeat);
}
