// The rides in the lab (chapter 3): the player's vehicle over the yard's floor and ramp on its
// open road and its looping track, and the secondary mission flown from the helicopter, built
// by the mission controller from its document; and the dock yard's helicopter ring (chapter 2).

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/vehicles/helicopter_controller.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class LabRidesTest : public coverline::testing::EngineTest {
 protected:
  SceneController* Load(const char* mission) {
    Centinelas::mission_load = mission;
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter3"));
    RunFor(1.0);
    return SceneController::_instance;
  }
  // The lab's vehicle, sent away by a mission without a ride, brought back to ride a group.
  VehiclePlayerPathSystem* Ride(SceneController* c, int group, float total) {
    EXPECT_EQ(c->_vehiclePlayerPathSystems.size(), 1u);
    VehiclePlayerPathSystem* ride = c->_vehiclePlayerPathSystems.at(0).get();
    EXPECT_FALSE(ride->gameObject()->activeSelf());
    ride->gameObject()->SetActive(true);
    c->isPaused = false;
    ride->pointsPathIdActivo = group;
    ride->counterTotal = total;
    ride->isLoopingWay = group == 2;
    ride->Starting2();
    return ride;
  }
};

TEST_F(LabRidesTest, TheVehicleRidesTheYardOverTheRampAndStopsAtTheRoadsEnd) {
  SceneController* c = Load("mission3_1");
  ASSERT_NE(c, nullptr);
  VehiclePlayerPathSystem* ride = Ride(c, 1, 12);
  ASSERT_TRUE(ride->isActivo);
  ASSERT_NE(ride->conductor.get(), nullptr);
  float highest = 0, steepest = 0;
  for (int i = 0; i < 60 * 20 && ride->isActivo; ++i) {
    Step();
    highest = std::max(highest, ride->transform()->position().y);
    float pitch = ride->bodyCar->localEulerAngles().x;
    if (pitch > 180) pitch -= 360;
    steepest = std::max(steepest, std::fabs(pitch));
  }
  EXPECT_FALSE(ride->isActivo);
  // On the floor the vehicle stands 0.55 above it; the ramp's top lifts it and its slopes pitch
  // the body up and down.
  EXPECT_GT(highest, 0.8f);
  EXPECT_GT(steepest, 2);
  const Vector3 end(26, 0, -14);
  const Vector3 at = ride->transform()->position();
  EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, end), 1.5f);
  EXPECT_NEAR(at.y, 0.55f, 0.1f);
}

TEST_F(LabRidesTest, TheLoopingTrackStartsOverAtItsEnd) {
  SceneController* c = Load("mission3_1");
  ASSERT_NE(c, nullptr);
  VehiclePlayerPathSystem* ride = Ride(c, 2, 8);
  ASSERT_TRUE(ride->isActivo);
  float lastClock = ride->countertime;
  bool restarted = false;
  for (int i = 0; i < 60 * 15; ++i) {
    Step();
    if (ride->countertime < lastClock) restarted = true;
    lastClock = ride->countertime;
  }
  EXPECT_TRUE(restarted);
  EXPECT_TRUE(ride->isActivo);
}

TEST_F(LabRidesTest, TheSecondaryMissionIsFlownFromTheHelicopter) {
  SceneController* c = Load("secondary_3_heli");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(MLoadMission::missionconfigData, nullptr);
  EXPECT_EQ(MLoadMission::missionconfigData->mission_file_path,
            "missions/Secondaries/Chapter3/secondary_3_heli");
  HelicopterController* heli = c->helicopterController.get();
  ASSERT_NE(heli, nullptr);
  EXPECT_EQ(heli->pathName, "lab_heli_loop");
  EXPECT_FLOAT_EQ(heli->Speed, 2);
  EXPECT_TRUE(heli->isActivo);
  ASSERT_EQ(heli->HelicopterDataPath.size(), 7u);
  // The player's cover point rides the helicopter, and so does the player.
  SpawnPlayerValues* seat = heli->myspawnplayer.get();
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->name(), "cover_lab_heli");
  EXPECT_EQ(seat->transform()->parent(), heli->transform());
  ASSERT_NE(c->myplayercontrol.get(), nullptr);
  EXPECT_EQ(c->myplayercontrol->myspawnplayer.get(), seat);

  // While the start screen shows the helicopter holds at the start of its approach.
  if (c->isShowCanvas) EXPECT_FLOAT_EQ(heli->actualtime, 0);
  c->Start_Mission();
  const double lap = heli->totaltime;
  RunFor(lap + 0.5);
  EXPECT_EQ(heli->counterLoops, 1);
  // The approach is dropped; the ring is flown from then on.
  ASSERT_EQ(heli->HelicopterDataPath.size(), 5u);
  EXPECT_EQ(heli->HelicopterDataPath.front()->name(), "ring_0");
  EXPECT_LT(heli->totaltime, lap);
  EXPECT_GT(Vector3::Distance(seat->transform()->position(), Vector3(0, 12, -8)), 0.5f);
}

TEST_F(LabRidesTest, TheDockYardsHelicopterFliesItsApproachOnceThenTheRing) {
  Centinelas::mission_load = "mission2_3";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
  RunFor(1.0);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  HelicopterController* heli = c->helicopterController.get();
  ASSERT_NE(heli, nullptr);
  ASSERT_EQ(heli->HelicopterDataPath.size(), 6u);
  c->Start_Mission();
  RunFor(heli->totaltime + 0.5);
  EXPECT_EQ(heli->counterLoops, 1);
  ASSERT_EQ(heli->HelicopterDataPath.size(), 5u);
  EXPECT_EQ(heli->HelicopterDataPath.front()->name(), "n_1");
  EXPECT_EQ(heli->myspawnplayer->transform()->parent(), heli->transform());
}

}  // namespace
