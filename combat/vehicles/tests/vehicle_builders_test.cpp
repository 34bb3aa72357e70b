// The soldiers' vehicles: seat names, sharing by path, the tournament boss's vehicle (the default
// template, its own name, fewer values), and a soldier without a path.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/vehicle_builders.h"
#include "engine/core/game_object.h"
#include "missions/definitions/enemy_data.h"
#include "tests/support/engine_fixture.h"

namespace {

// Feeds enemy records to the vehicle builder and checks the vehicle each soldier ends up with. The
// two vectors stand for a mission's memory of paths and vehicles: the builder fills them through
// pointers, so a later call in the same test sees what earlier calls made. One record helper
// supplies values unlike the vehicle's defaults, which lets a test tell a copied value from one
// left alone.
class VehicleBuildersTest : public coverline::testing::EngineTest {
 protected:
  EnemyController* Soldier() {
    return engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
  }
  // A record of every vehicle value that differs from the vehicle's defaults.
  static EnemyData Record(int id, const std::string& path) {
    EnemyData d;
    d.Id = id;
    d.JeepPath = path;
    d.JeepPrefab = "TestJeep";
    d.Damage_Objetive = 40;
    d.JeepTime = 12;
    d.JeepissincronizedToPlayerPos = true;
    d.JeepisSincronizedToPlayerPos_instanciadesdeatras = true;
    d.JeepSincronizedToPlayerPosBoosterTime = 1;
    d.JeepDestroyOnDieOnlyPassengers = true;
    d.JeepExplodeOnDieEnemies = false;
    d.JeephasTargetMark = true;
    d.JeepStopOnDieDriver = true;
    d.JeepPrevioConvoy = "vehicle_8";
    return d;
  }
  std::vector<std::string> paths_;
  std::vector<engine::Ref<JeepControllerAni>> jeeps_;
  // Hands out pointers to the fixture's own vectors, so every call within a test works on the same
  // two lists.
  VehicleBuilders::JeepLists lists() { return {&paths_, &jeeps_}; }
};

// Seat 0 is the driver's and has its own word; any other tested seat is a prefix with its number,
// and 10 shows that two digits are kept whole.
TEST_F(VehicleBuildersTest, SeatNames) {
  EXPECT_EQ(VehicleBuilders::SeatName(0), "conductor");
  EXPECT_EQ(VehicleBuilders::SeatName(1), "paquete1");
  EXPECT_EQ(VehicleBuilders::SeatName(10), "paquete10");
}

TEST_F(VehicleBuildersTest, ATournamentBossRidesTheDefaultVehicleWithFewerValues) {
  EnemyController* boss = Soldier();
  // The last argument marks the boss. The record names the prefab TestJeep, yet the name checked
  // below is that of the default template.
  VehicleBuilders::GiveJeepFromData(boss, Record(3, "boss_road"), lists(), true);
  ASSERT_EQ(jeeps_.size(), 1u);
  JeepControllerAni* jeep = jeeps_[0].get();
  EXPECT_EQ(boss->myjeep.get(), jeep);
  EXPECT_EQ(jeep->name(), "JeepPrefab(Clone)");  // the default template, the copy not renamed
  EXPECT_EQ(jeep->jeepPath, "boss_road");
  EXPECT_FLOAT_EQ(jeep->TimeCarPath, 12);
  EXPECT_TRUE(jeep->isSincronizedToPlayerPos);
  EXPECT_FALSE(jeep->JeepExplodeOnDieEnemies);
  EXPECT_TRUE(jeep->hasTargetMark);
  // Not taken for a boss: the vehicle keeps its defaults.
  EXPECT_FALSE(jeep->isSincronizedToPlayerPos_instanciadesdeatras);
  // The record asks for 1, so 4.5 shows that the booster time was not copied.
  EXPECT_FLOAT_EQ(jeep->boosterTime, 4.5f);
  EXPECT_FALSE(jeep->JeepDestroyOnDieOnlyPassengers);
  EXPECT_FALSE(jeep->JeepStopOnDieDriver);
  EXPECT_EQ(jeep->JeepPrevioConvoy, "");
  // Its parts' health × 40 × 0.05.
  ASSERT_FALSE(jeep->mydestructionContainers.empty());
  // Worked out: 40 × 0.05 = 2, and a part of health 10 ends with 20.
  EXPECT_FLOAT_EQ(jeep->mydestructionContainers[0]->initialDamage, 10 * 2);
}

TEST_F(VehicleBuildersTest, APathSeenBeforeGivesItsVehicleWithoutMakingAnother) {
  EnemyController* driver = Soldier();
  EnemyController* rider = Soldier();
  EnemyController* walker = Soldier();
  VehicleBuilders::GiveJeepFromData(driver, Record(1, "road"), lists());
  EnemyData second = Record(2, "road");
  second.vehicleSeat = 3;
  // A prefab name unlike the first record's: the rider must still get the driver's vehicle, since
  // the path is matched before any template matters.
  second.JeepPrefab = "missing";
  VehicleBuilders::GiveJeepFromData(rider, second, lists());
  VehicleBuilders::GiveJeepFromData(walker, Record(5, ""), lists());

  ASSERT_EQ(jeeps_.size(), 1u);
  EXPECT_EQ(paths_, std::vector<std::string>{"road"});
  // The name carries the Id of the record that made the vehicle, 1, and the rider's Id 2 does not
  // rename it.
  EXPECT_EQ(jeeps_[0]->name(), "vehicle_1");
  EXPECT_EQ(rider->myjeep.get(), jeeps_[0].get());
  // Sharing a vehicle does not share the seat: each soldier's action comes from the seat in its
  // own record, here 3.
  EXPECT_EQ(rider->JeepAction, "paquete3");
  EXPECT_EQ(driver->JeepAction, "conductor");
  EXPECT_EQ(walker->myjeep.get(), nullptr);
  EXPECT_EQ(walker->JeepAction, "");
  // Counts the vehicles in the scene itself, which would also reveal one that was made but never
  // put in the list.
  EXPECT_EQ(engine::FindObjectsOfType<JeepControllerAni>().size(), 1u);
}

}  // namespace
