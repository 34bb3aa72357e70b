// The vehicles of the mission build: enemy vehicles shared by the soldiers of a path and cleaned
// with them, the player's drone and helicopter rides, the chosen player vehicle and the rail
// ride; and the first-time-user loading landmarks of the build.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/vehicles/dron_player_controller.h"
#include "combat/vehicles/helicopter_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "combat/vehicles/rail_path_system.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "core/cards/data_character.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::HudChild;

// Lays out by hand the level objects that a mission document refers to: cover points, flight
// paths, player vehicles and a rail. Build then starts a controller among them, which creates the
// enemy vehicles, the drone and the helicopter and picks the player's ride. The scene has to be
// complete before Build, because the controller looks these objects up while it builds. Names and
// clock values here are chosen to fit the runtime_ missions, so changing one side alone breaks the
// expectations.
class MissionVehiclesTest : public coverline::testing::EngineTest {
 protected:
  // SpawnsPlayer/{cover_start, cover_heli}; the helicopter and drone paths; two player vehicles
  // (the second with its clock at 4) and a rail ride with its clock at 5.
  void SetUp() override {
    EngineTest::SetUp();
    coverline::testing::BuildHud();
    auto* spawns = engine::GameObject::Create(LevelCache::kSpawnsRoot);
    HudChild(spawns, "cover_start")->AddComponent<SpawnPlayerValues>();
    // The helicopter's cover point is found by its object name; one test renames it to make that
    // search fail.
    heliSeat_ = HudChild(spawns, "cover_heli")->AddComponent<SpawnPlayerValues>();
    // The first point is where the helicopter is expected to stand after the build; the drone's
    // path below works the same way.
    Path(HelicopterController::kPathsRoot, "heli_route", {{10, 20, 30}, {15, 20, 30}});
    Path(dronPlayerController::kPathsRoot, "drone_route", {{1, 2, 3}, {4, 5, 6}});
    for (const char* name : {"PlayerJeepA", "PlayerJeepB"}) {
      auto* ride = engine::GameObject::Create(name)->AddComponent<VehiclePlayerPathSystem>();
      // Two path groups of two nodes each.
      for (int g = 0; g < 2; ++g) {
        auto* group = HudChild(ride->gameObject(), "group_" + std::to_string(g));
        for (int n = 0; n < 2; ++n) {
          auto* node = HudChild(group, "node_" + std::to_string(n));
          node->transform()->setPosition({0, 0, 10.0f * n});
          node->AddComponent<JeepPosData>();
        }
        // The ride keeps the group's transform, and the nodes are reached as its children.
        ride->pointsPath.emplace_back(group->transform());
      }
      systems_.push_back(ride);
    }
    // Larger than the mission's own offset of 0.5, so a test can tell that the larger value wins.
    // The first vehicle keeps its default clock.
    systems_[1]->countertime = 4;
    rail_ = engine::GameObject::Create("Rail")->AddComponent<RailPathSystem>();
    // Beats the mission's offset of 3 in the same way.
    rail_->countertime = 5;
    character_.id = 7;
    character_.character_prefab_delayed.path = "Prefabs/Characters/TestPlayer";
    // The static pointer refers to a member of this fixture, so TearDown must clear it before the
    // fixture goes away.
    MLoadMission::SelectedCharacter = &character_;
  }
  void TearDown() override {
    MLoadMission::SelectedCharacter = nullptr;
    EngineTest::TearDown();
  }

  // Adds one path below a root that is created on first use, so several paths can share it. Nodes
  // are named after the path with their index, and turn by 45 degrees from one to the next.
  static void Path(const char* root, const char* name, std::vector<engine::Vector3> points) {
    engine::GameObject* top = engine::GameObject::Find(root);
    if (!top) top = engine::GameObject::Create(root);
    auto* path = HudChild(top, name);
    // The first node is nested one level down: nodes are taken depth first.
    engine::GameObject* parent = path;
    for (size_t i = 0; i < points.size(); ++i) {
      auto* node = HudChild(parent, std::string(name) + "_" + std::to_string(i));
      // Set in world space after parenting, so nesting does not shift the later nodes: the second
      // helicopter node lies at (15, 20, 30) and not at the sum of both points.
      node->transform()->setPosition(points[i]);
      node->transform()->setRotation(engine::Quaternion::Euler({0, 45.0f * i, 0}));
      // The root decides which data component a node carries. The names are compared as
      // std::string, since comparing the bare pointers would compare addresses.
      if (std::string(root) == HelicopterController::kPathsRoot)
        node->AddComponent<HelicopterPosData>();
      if (std::string(root) == dronPlayerController::kPathsRoot)
        node->AddComponent<dronePlayerPosData>();
      if (i == 0) parent = node;
    }
  }

  // Creates the controller on an inactive object, so that `before` can change its fields before it
  // starts. Activating the object and running one frame then builds the mission; the returned
  // controller has finished its build.
  SceneController* Build(const std::string& mission,
                         const std::function<void(SceneController*)>& before = {}) {
    // Must be set before the object is activated, since the build reads the mission's name from
    // here.
    Centinelas::mission_load = mission;
    auto* go = engine::GameObject::Create("SceneController");
    go->SetActive(false);
    auto* controller = go->AddComponent<SceneController>();
    // A default std::function is empty and tests false, so the hook can be left out.
    if (before) before(controller);
    go->SetActive(true);
    Step();
    return controller;
  }

  SpawnPlayerValues* heliSeat_ = nullptr;
  std::vector<VehiclePlayerPathSystem*> systems_;
  RailPathSystem* rail_ = nullptr;
  DataCharacter character_;
};

TEST_F(MissionVehiclesTest, SoldiersOfAPathShareOneVehicleWithTheFirstRecordsValues) {
  SceneController* c = Build("runtime_vehicles");
  // Five soldiers lead to two vehicles: the first two share convoy_a, the third rides on convoy_b,
  // and the last two stay on foot.
  ASSERT_EQ(c->map_enemies.size(), 5u);
  EXPECT_EQ(c->jeep_paths, (std::vector<std::string>{"convoy_a", "convoy_b"}));
  ASSERT_EQ(c->jeeps.size(), 2u);

  JeepControllerAni* convoy = c->jeeps[0].get();
  ASSERT_NE(convoy, nullptr);
  // In this mission the number matches the place, counted from one, of the first soldier on the
  // path: index 0 gives vehicle_1, and index 2 gives vehicle_3 below.
  EXPECT_EQ(convoy->name(), "vehicle_1");
  EXPECT_EQ(convoy->jeepPath, "convoy_a");
  EXPECT_FLOAT_EQ(convoy->TimeCarPath, 20);  // the second soldier's 99 is not taken
  EXPECT_FLOAT_EQ(convoy->TimeCarLag, 1.5f);
  EXPECT_FLOAT_EQ(convoy->TimeOffsetStart, 2);
  EXPECT_TRUE(convoy->isWayLoop);
  EXPECT_TRUE(convoy->isSincronizedToPlayer);
  EXPECT_FALSE(convoy->isSincronizedToPlayerPos);
  EXPECT_FLOAT_EQ(convoy->isSincronizedToPlayerPos_offset, 0.25f);
  EXPECT_TRUE(convoy->isSincronizedToPlayerPos_instanciadesdeatras);
  EXPECT_FLOAT_EQ(convoy->boosterTime, 6);
  EXPECT_TRUE(convoy->JeepDestroyOnDieOnlyPassengers);
  EXPECT_FALSE(convoy->JeepExplodeOnDieEnemies);
  EXPECT_TRUE(convoy->hasTargetMark);
  EXPECT_TRUE(convoy->JeepStopOnDieDriver);
  EXPECT_EQ(convoy->JeepPrevioConvoy, "vehicle_9");
  EXPECT_FALSE(convoy->IsMoving());
  // The parts' health × the first soldier's 100 × 0.05.
  ASSERT_EQ(convoy->mydestructionContainers.size(), 2u);
  // The factor is 100 × 0.05 = 5, so the first part's 500 and 400 come from 100 and 80, and the
  // second part's 100 comes from 20.
  EXPECT_FLOAT_EQ(convoy->mydestructionContainers[0]->initialDamage, 500);
  EXPECT_FLOAT_EQ(convoy->mydestructionContainers[0]->actualDamage, 400);
  EXPECT_FLOAT_EQ(convoy->mydestructionContainers[1]->initialDamage, 100);

  JeepControllerAni* plain = c->jeeps[1].get();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->name(), "vehicle_3");   // from the default "CentinelasPrefabs/JeepPrefab"
  EXPECT_FLOAT_EQ(plain->TimeCarPath, 0);  // the record's own value, also when absent

  // Expected vehicle and seat by the soldier's index in map_enemies; null and an empty seat mean
  // on foot.
  struct Rider {
    size_t enemy;
    JeepControllerAni* jeep;
    const char* seat;
  };
  for (const Rider& r :
       {Rider{0, convoy, "conductor"}, Rider{1, convoy, "paquete2"}, Rider{2, plain, "paquete1"},
        Rider{3, nullptr, ""}, Rider{4, nullptr, ""}}) {
    SCOPED_TRACE(r.enemy);
    EnemyController* e = c->map_enemies[r.enemy].get();
    EXPECT_EQ(e->myjeep.get(), r.jeep);
    EXPECT_EQ(e->JeepAction, r.seat);
  }
  // The template without a vehicle leaves its soldier on foot, named in the log.
  EXPECT_TRUE(
      LogContains("no vehicle in 'CentinelasPrefabs/enemies/TestSoldier' for the path "
                  "'convoy_c' of soldier 4"));
  // Counts the whole scene and not just the controller's list, so a stray soldier brought in with
  // a vehicle template would show up.
  EXPECT_EQ(engine::FindObjectsOfType<EnemyController>(true).size(), 5u);
}

TEST_F(MissionVehiclesTest, CleaningTheSceneRemovesTheVehiclesAndARebuildMakesThemAnew) {
  SceneController* c = Build("runtime_vehicles");
  // These references turn false once their object is destroyed, so they can still be tested after
  // the cleaning, where a raw pointer would dangle.
  engine::Ref<JeepControllerAni> oldJeep = c->jeeps[0];
  engine::Ref<HelicopterController> oldHeli = c->helicopterController;
  engine::Ref<dronPlayerController> oldDrone = c->_dronePlayerController;

  c->cleanScene();
  // The destroyed objects are gone only after this frame.
  Step();
  EXPECT_FALSE(oldJeep);
  EXPECT_FALSE(oldHeli);
  EXPECT_FALSE(oldDrone);
  for (VehiclePlayerPathSystem* v : systems_) EXPECT_FALSE(v->isActivo);  // hard-stopped

  Centinelas::mission_load = "runtime_vehicles";
  c->PreCreateMission();
  Step();
  // Counted over the scene: vehicles that survived the cleaning would make this 4 instead of 2.
  EXPECT_EQ(engine::FindObjectsOfType<JeepControllerAni>(true).size(), 2u);
  EXPECT_EQ(engine::FindObjectsOfType<HelicopterController>(true).size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<dronPlayerController>(true).size(), 1u);
  // The controller's own list must have been emptied too, or the rebuild would have appended to
  // it.
  EXPECT_EQ(c->jeeps.size(), 2u);
}

TEST_F(MissionVehiclesTest, PlayerDroneAndHelicopterAreSetUpPlacedAndStarted) {
  SceneController* c = Build("runtime_vehicles");
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);

  dronPlayerController* drone = c->_dronePlayerController.get();
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(drone->dronePath, "drone_route");
  EXPECT_FLOAT_EQ(drone->Speed, 3.5f);
  EXPECT_EQ(drone->myscenecontroller.get(), c);
  EXPECT_EQ(drone->myplayercontrol.get(), player);
  // Drone and player point at each other, so the build has to set both links.
  EXPECT_EQ(player->dronplayercontrol.get(), drone);
  // The first node of drone_route.
  EXPECT_EQ(drone->transform()->position(), engine::Vector3(1, 2, 3));
  EXPECT_TRUE(drone->isActivo);
  EXPECT_TRUE(LogContains("posicionar DronePlayer"));

  HelicopterController* heli = c->helicopterController.get();
  ASSERT_NE(heli, nullptr);
  EXPECT_EQ(heli->pathName, "heli_route");
  EXPECT_FLOAT_EQ(heli->Speed, 7.5f);
  EXPECT_EQ(heli->transform()->position(), engine::Vector3(10, 20, 30));
  EXPECT_TRUE(heli->isActivo);
  EXPECT_EQ(heli->myspawnplayer.get(), heliSeat_);
  EXPECT_EQ(heliSeat_->ObjetoPadre.get(), heli->transform());
  // The cover point sits on seat 1 and rides the helicopter.
  engine::Transform* seat = heli->spawnpos.at(1).get();
  // Compared with a tolerance, because the position passes through the transforms of the
  // helicopter and its seat and picks up rounding.
  EXPECT_LT((heliSeat_->transform()->position() - seat->position()).magnitude(), 1e-4f);
  // The parent is the helicopter itself, not the seat whose position was taken.
  EXPECT_EQ(heliSeat_->transform()->parent(), heli->transform());
  EXPECT_TRUE(LogContains("posicionar Helicoptero"));
}

TEST_F(MissionVehiclesTest, TheChosenPlayerVehicleStartsTheOthersLeaveAndTheRailStarts) {
  SceneController* c = Build("runtime_vehicles");
  ASSERT_EQ(c->_vehiclePlayerPathSystems.size(), 2u);  // found in the scene by the cleaning
  // The mission chooses index 1, the second vehicle. A choice that ignored the document and took
  // the first one would fail here.
  VehiclePlayerPathSystem* chosen = c->_vehiclePlayerPathSystems[1].get();
  VehiclePlayerPathSystem* other = c->_vehiclePlayerPathSystems[0].get();
  EXPECT_TRUE(chosen->gameObject()->activeSelf());
  EXPECT_TRUE(chosen->isActivo);
  EXPECT_EQ(chosen->pointsPathIdActivo, 2);
  EXPECT_FLOAT_EQ(chosen->counterTotal, 30);
  EXPECT_TRUE(chosen->isLoopingWay);
  ASSERT_EQ(chosen, systems_[1]);  // in scene order
  // The larger of its clock 4 and the mission's 0.5; the ride starts there and has run the
  // build's frame.
  EXPECT_FLOAT_EQ(chosen->OffsetPathInitial, 4);
  // The clock starts at 4 and has advanced by one frame, so the expected value includes frameTime.
  EXPECT_NEAR(chosen->countertime, 4 + frameTime(), 1e-4);
  EXPECT_FALSE(other->gameObject()->activeSelf());
  EXPECT_FALSE(other->isActivo);

  EXPECT_FLOAT_EQ(rail_->OffsetPathInitial, 5);  // its clock beats the mission's 3
  EXPECT_FLOAT_EQ(rail_->counterTotal, 50);
  // The rail's clock begins kStartLead ahead of its offset of 5, while the offset itself stays
  // unchanged.
  EXPECT_FLOAT_EQ(rail_->countertime, 5 + RailPathSystem::kStartLead);
  EXPECT_TRUE(rail_->isActivo);
}

// With no vehicle chosen, every ride found in the scene is switched off, the same treatment that
// the unchosen one gets above.
TEST_F(MissionVehiclesTest, AMissionWithoutRidesSendsEveryPlayerVehicleAway) {
  SceneController* c = Build("runtime_build");
  EXPECT_EQ(c->helicopterController.get(), nullptr);
  EXPECT_EQ(c->_dronePlayerController.get(), nullptr);
  EXPECT_TRUE(c->jeeps.empty());
  for (VehiclePlayerPathSystem* v : systems_) {
    EXPECT_FALSE(v->gameObject()->activeSelf());
    EXPECT_FALSE(v->isActivo);
  }
  EXPECT_TRUE(rail_->isActivo);              // the scene's rail always starts
  EXPECT_FLOAT_EQ(rail_->counterTotal, 40);  // no rail time in the document: its own
}

TEST_F(MissionVehiclesTest, AMissingPlayerVehicleIsLoggedAndNoneRides) {
  // Fills the list before the controller starts. A list that is already filled is kept, so the
  // search through the scene does not add the second vehicle.
  SceneController* c = Build("runtime_vehicles", [this](SceneController* sc) {
    sc->_vehiclePlayerPathSystems = {engine::Ref<VehiclePlayerPathSystem>(systems_[0])};
  });
  EXPECT_EQ(c->_vehiclePlayerPathSystems.size(), 1u);  // the level's list is kept
  // The mission asks for index 1, but a list of one entry ends at index 0.
  EXPECT_TRUE(LogContains("no player vehicle 1 among the 1 of the scene"));
  // The listed vehicle is still sent away: a failed choice does not fall back to another ride.
  EXPECT_FALSE(systems_[0]->gameObject()->activeSelf());
  EXPECT_FALSE(systems_[0]->isActivo);
  EXPECT_TRUE(systems_[1]->gameObject()->activeSelf());  // not in the level's list
}

TEST_F(MissionVehiclesTest, AHelicopterWithoutItsCoverPointIsNotTheMissions) {
  // Renamed before the build, so that the search by name finds nothing.
  heliSeat_->gameObject()->setName("elsewhere");
  SceneController* c = Build("runtime_vehicles");
  EXPECT_EQ(c->helicopterController.get(), nullptr);
  // The helicopter object was created all the same; it is just neither kept by the controller nor
  // started.
  ASSERT_EQ(engine::FindObjectsOfType<HelicopterController>(true).size(), 1u);
  EXPECT_FALSE(engine::FindObjectsOfType<HelicopterController>(true)[0]->isActivo);
}

// Uses the same scene to observe what the build reports to analytics.
class MissionBuildAnalyticsTest : public MissionVehiclesTest {
 protected:
  void SetUp() override {
    MissionVehiclesTest::SetUp();
    // Created but not registered here, so each test decides which backends exist and in what
    // order.
    backend_ = std::make_shared<coverline::testing::RecordingMetrics>();
  }
  std::shared_ptr<coverline::testing::RecordingMetrics> backend_;
};

TEST_F(MissionBuildAnalyticsTest, AFirstPlayReportsTheLoadingStartAndEnd) {
  // Registered ahead of the recorder, so the recorder receives its landmarks only if the failure
  // before it does not stop the loop.
  Metricas::AddMetricsSystem(std::make_shared<coverline::testing::FailingMetrics>());
  Metricas::AddMetricsSystem(backend_);
  Build("runtime_ftue");
  EXPECT_FALSE(MissionTempData::Played);
  // The failing backend is skipped; the build went on.
  EXPECT_EQ(backend_->Landmarks(),
            (std::vector<std::string>{"mission7LoadingStart:11", "mission7LoadingEnd:12"}));
}

TEST_F(MissionBuildAnalyticsTest, APlayedOrOrdinaryMissionReportsNothing) {
  Metricas::AddMetricsSystem(backend_);
  // One saved play without a win: Played becomes true while Beaten stays false, and the play alone
  // is enough to silence the landmarks.
  SavedData::SaveInt("runtime_ftue_nplayed", 1);
  Build("runtime_ftue");
  EXPECT_TRUE(MissionTempData::Played);
  EXPECT_FALSE(MissionTempData::Beaten);
  // Removes the first controller and lets the frame finish, so the second build runs with a single
  // controller in the scene.
  engine::Destroy(engine::GameObject::Find("SceneController"));
  Step();
  Build("runtime_build");
  // Covers both builds: the mission already played and the ordinary one never played.
  EXPECT_TRUE(backend_->events.empty());
}

}  // namespace
