#pragma once
// Builders of the mission's vehicles from the soldier records: soldiers naming the same
// `JeepPath` share one enemy vehicle, made for the first of them.

#include <string>
#include <vector>

#include "engine/core/ref.h"

struct EnemyData;
class EnemyController;
class JeepControllerAni;

class VehicleBuilders {
 public:
  static constexpr const char* kTemplatesFolder = "CentinelasPrefabs/";
  static constexpr const char* kDefaultJeep = "JeepPrefab";

  // The mission's vehicles and the path names they were made for, at equal indexes.
  struct JeepLists {
    std::vector<std::string>* jeep_paths = nullptr;
    std::vector<engine::Ref<JeepControllerAni>>* jeeps = nullptr;
  };

  // The seat a record gives its soldier: seat 0 "conductor" (the driver), seat n "paquete" + n.
  static std::string SeatName(int vehicleSeat);

  // For a record with a JeepPath: the soldier gets the vehicle already made for that path, or a
  // new one from "CentinelasPrefabs/" + JeepPrefab ("JeepPrefab" when empty) named "vehicle_" +
  // the record's id, with the record's vehicle values; and its seat. A tournament boss's vehicle
  // always comes from "CentinelasPrefabs/JeepPrefab", keeps the template's name and takes fewer
  // values. A template without a JeepControllerAni leaves the soldier on foot (logged).
  static void GiveJeepFromData(EnemyController* enemy, const EnemyData& myenemy, JeepLists lists,
                               bool tournamentBoss = false);
};
