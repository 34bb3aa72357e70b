// The player's drone ride: its path read depth first, the nodes left out of the loop dropped
// after the first pass, the camera's fly-in and the enemies' drone-vision look, the aim limits,
// the cannons firing in turn, the hover while a canvas is shown and the camera hand-over.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/vision_filters.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/vehicles/dron_player_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds by hand what the ride needs: a mission, the player's camera rig and a drone with its
// cameras and cannons. Path lays out nodes and Fly takes the drone into the air, so a test calls
// them in that order.
class DronPlayerRideTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* missionGo = GameObject::Create("mission");
    // The mission stays inactive and serves the drone as a holder of state: the tests set its
    // canvas flag and enemy list directly.
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();

    GameObject* rigGo = GameObject::Create("CameraPlayer");
    rig = rigGo->AddComponent<CameraPlayerLinks>();
    GameObject* localGo = GameObject::Create("CamaraPlayerLocal");
    localGo->transform()->setPosition({0, 1.5f, -4});
    localCam = localGo->AddComponent<engine::Camera>();
    // Unusual values for the clip plane and the field of view, so that the hand-over test can tell
    // that they came from this camera.
    localCam->farClipPlane = 321;
    localCam->fieldOfView = 47;
    rig->CamaraPlayerLocal_cam = localCam;
    rig->CamaraPlayerLocal = localGo->transform();
    CameraPlayerLinks::_instance = rig;

    GameObject* droneGo = GameObject::Create("dronPlayer");
    // Kept inactive until Fly, so that all the references below are filled before the drone runs.
    droneGo->SetActive(false);
    drone = droneGo->AddComponent<dronPlayerController>();
    // Parents first without keeping the world position, then sets the local one, so the given
    // offset counts from the parent.
    auto child = [](GameObject* parent, const char* name, Vector3 local) {
      GameObject* go = GameObject::Create(name);
      go->transform()->SetParent(parent->transform(), false);
      go->transform()->setLocalPosition(local);
      return go;
    };
    GameObject* ref = child(droneGo, "refposCam", {0, 0.2f, 0.3f});
    GameObject* camGo = child(ref, "CameraDrone", {});
    drone->refposCam = ref->transform();
    drone->CameraPlayer = camGo->AddComponent<engine::Camera>();
    drone->lookupfiltercam = camGo->AddComponent<Nadir_LookupFilter>();
    drone->dronevision = camGo->AddComponent<Nadir_DroneVision>();
    // Starts off, so a test that finds it on knows that the drone switched it.
    drone->dronevision->setEnabled(false);
    GameObject* mount = child(droneGo, "weapontr", {0, -0.4f, 0.5f});
    drone->weapontr = mount->transform();
    GameObject* left = child(mount, "CanonLeft", {-0.43f, -0.45f, 0.6f});
    GameObject* right = child(mount, "CanonRight", {0.43f, -0.45f, 0.6f});
    drone->weaponCanonLeft = left->transform();
    drone->weaponCanonRight = right->transform();
    // The fire points hang under the cannons, half a unit ahead of them, and move with the drone;
    // a test must read their positions at the moment of the shot.
    drone->weaponFireLeft = child(left, "FireLeft", {0, 0, 0.5f})->transform();
    drone->weaponFireRight = child(right, "FireRight", {0, 0, 0.5f})->transform();
    drone->MuzzleLeft = child(left, "MuzzleLeft", {})->AddComponent<engine::MeshRenderer>();
    drone->MuzzleRight = child(right, "MuzzleRight", {})->AddComponent<engine::MeshRenderer>();
    drone->myscenecontroller = mission;
  }
  void TearDown() override {
    // The instance pointer is static and would carry this test's rig over into the next one.
    CameraPlayerLinks::_instance = nullptr;
    EngineTest::TearDown();
  }

  // A path under "dronePlayerPaths/"; every second node nests under the one before it, and a
  // plain object without a node record sits in between.
  std::vector<dronePlayerPosData*> Path(const std::string& name, std::vector<Vector3> points) {
    // One root holds the paths of a test, so a second call adds to it and does not create another
    // root of the same name.
    GameObject* root = GameObject::Find(dronPlayerController::kPathsRoot);
    if (!root) root = GameObject::Create(dronPlayerController::kPathsRoot);
    GameObject* path = GameObject::Create(name);
    path->transform()->SetParent(root->transform(), false);
    GameObject::Create("label")->transform()->SetParent(path->transform(), false);
    std::vector<dronePlayerPosData*> nodes;
    GameObject* parent = path;
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* go = GameObject::Create(name + "_" + std::to_string(i));
      go->transform()->SetParent(parent->transform(), false);
      // The world position is set after parenting, so a nested node lands on the given point
      // wherever its parent is.
      go->transform()->setPosition(points[i]);
      nodes.push_back(go->AddComponent<dronePlayerPosData>());
      // Nodes 0 and 2 hang under the path, 1 under 0 and 3 under 2. Reading depth first gives 0,
      // 1, 2, 3, while reading level by level would give 0, 2, 1, 3.
      parent = i % 2 == 0 ? go : path;
    }
    return nodes;
  }
  // Starts the ride as the mission does: placed, active, its camera taking over.
  void Fly(const std::string& path, float speed) {
    // Path name and speed come first because PosicionarDronePlayer builds the curve and its
    // duration from them. The drone is then activated and gets one frame before the flight and its
    // camera are switched on.
    drone->dronePath = path;
    drone->Speed = speed;
    drone->PosicionarDronePlayer();
    drone->gameObject()->SetActive(true);
    Step();
    drone->ActivarDrone();
    drone->ActivarCamaraDrone();
  }

  // Plain pointers to components that belong to the scene's objects; the fixture does not delete
  // them.
  SceneController* mission = nullptr;
  CameraPlayerLinks* rig = nullptr;
  engine::Camera* localCam = nullptr;
  dronPlayerController* drone = nullptr;
};

// Four nodes on three sides of a square with side 10 give round numbers for lengths and normalized
// times.
TEST_F(DronPlayerRideTest, NodesAreCollectedDepthFirstAndTheDroneStartsAtTheFirst) {
  const auto nodes = Path("route", {{0, 10, 0}, {10, 10, 0}, {10, 10, 10}, {0, 10, 10}});
  drone->dronePath = "route";
  drone->Speed = 4;
  drone->PosicionarDronePlayer();
  EXPECT_TRUE(LogContains("posicionar DronePlayer"));
  ASSERT_EQ(drone->dronePlayerDataPath.size(), 4u);
  for (size_t i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(drone->dronePlayerDataPath[i].get(), nodes[i]);
  EXPECT_FLOAT_EQ(nodes[0]->length, 10);
  // The time of a node is the distance up to it over the whole: 10 / 30 for the second, 30 / 30
  // for the last.
  EXPECT_FLOAT_EQ(nodes[1]->tiempoSeccionNormalizada, 1.0f / 3);
  EXPECT_FLOAT_EQ(nodes[3]->tiempoSeccionNormalizada, 1);
  // One line is logged for each of the three gaps between neighbours.
  EXPECT_EQ(CountLog("distance:"), 3u);
  // Both ends doubled around all four nodes: eight control points.
  EXPECT_EQ(drone->waypoints_bezier.size(), 8u * 5 + 1);
  // The duration is the length of the sampled curve, not of the straight gaps, divided by the
  // speed of 4.
  EXPECT_NEAR(drone->totaltime, drone->distanceBezier / 4, 1e-4f);
  EXPECT_EQ(drone->transform()->position(), Vector3(0, 10, 0));

  // A missing path or a single node leaves the drone without a curve where it stands.
  for (const char* name : {"nowhere", "single"}) {
    SCOPED_TRACE(name);
    if (std::string(name) == "single") Path("single", {{5, 5, 5}});
    // The curve of "route" is still in the drone. Clearing it and moving the drone to a place off
    // the nodes makes it visible if the call builds or moves anything.
    drone->waypoints_bezier.clear();
    drone->transform()->setPosition({1, 2, 3});
    drone->dronePath = name;
    drone->PosicionarDronePlayer();
    EXPECT_TRUE(drone->waypoints_bezier.empty());
    EXPECT_EQ(drone->transform()->position(), Vector3(1, 2, 3));
  }
}

// The first pass flies all five nodes; at its end the two marked ones leave the list and a new
// curve is built from the other three.
TEST_F(DronPlayerRideTest, NodesOutOfTheLoopAreDroppedAfterTheFirstPass) {
  auto nodes = Path("loop", {{0, 10, 0}, {4, 10, 0}, {8, 10, 0}, {8, 10, 4}, {4, 10, 4}});
  nodes[0]->IncludeInLoop = false;
  nodes[1]->IncludeInLoop = false;
  Fly("loop", 20);
  RunFor(2.1);  // the fly-in
  ASSERT_TRUE(drone->isCamInFinalPos);
  // Read before the pass, because the shorter curve that follows has a duration of its own. The
  // nodes are 16 apart in all, about 0.8 s at speed 20, so a count of one below also shows that
  // the fly-in time was not spent on the path.
  const float pass = drone->totaltime;
  RunFor(pass + 0.1);
  EXPECT_EQ(drone->counterLoops, 1);
  ASSERT_EQ(drone->dronePlayerDataPath.size(), 3u);
  EXPECT_EQ(drone->dronePlayerDataPath[0].get(), nodes[2]);
  // InitialPath holds the transforms of the same nodes and has to shrink together with the node
  // list.
  EXPECT_EQ(drone->InitialPath[0].get(), nodes[2]->transform());
  // Normalized times are worked out anew, so the node that is now first starts at 0.
  EXPECT_FLOAT_EQ(nodes[2]->tiempoSeccionNormalizada, 0);
  EXPECT_EQ(drone->waypoints_bezier.front(), Vector3(8, 10, 0));
  // A second pass keeps the nodes it has.
  RunFor(drone->totaltime + 0.1);
  EXPECT_EQ(drone->counterLoops, 2);
  EXPECT_EQ(drone->dronePlayerDataPath.size(), 3u);
}

// Watches the look of the enemies through a material keyword, and the camera's own filter beside
// it, before, at and after the end of the fly-in.
TEST_F(DronPlayerRideTest, DroneVisionComesOnAfterTheFlyInAndGoesOffWhenDisabled) {
  Path("route", {{0, 10, 0}, {0, 10, 30}});
  auto skin = std::make_shared<engine::Material>();
  GameObject* soldierGo = GameObject::Create("soldier");
  // The soldier stays inactive, and its material must be found all the same.
  soldierGo->SetActive(false);
  EnemyController* soldier = soldierGo->AddComponent<EnemyController>();
  GameObject* body = GameObject::Create("body");
  body->transform()->SetParent(soldierGo->transform(), false);
  body->AddComponent<engine::SkinnedMeshRenderer>()->sharedMaterialRefs.emplace_back(skin);
  // A second soldier on the same material counts it once.
  GameObject* twinGo = engine::Instantiate(soldierGo);
  // Filled before Fly, since the materials are gathered by the time it returns.
  mission->map_enemies = {engine::Ref<EnemyController>(soldier),
                          engine::Ref<EnemyController>(twinGo->GetComponent<EnemyController>())};
  Fly("route", 5);
  EXPECT_EQ(drone->enemieShader.size(), 1u);
  EXPECT_TRUE(drone->CameraPlayer->enabled());
  EXPECT_FALSE(localCam->enabled());
  EXPECT_TRUE(LogContains("Activando Camara Dron!"));
  // The fly-in lasts about 2 s: at 1.9 s both effects must still be off, and 0.2 s later both are
  // on.
  RunFor(1.9);
  EXPECT_FALSE(skin->IsKeywordEnabled(dronPlayerController::kDroneVisionKeyword));
  EXPECT_FALSE(drone->dronevision->enabled());
  RunFor(0.2);
  EXPECT_TRUE(drone->isCamInFinalPos);
  EXPECT_TRUE(skin->IsKeywordEnabled(dronPlayerController::kDroneVisionKeyword));
  EXPECT_TRUE(drone->dronevision->enabled());
  // The camera hangs under refposCam, so a local position of zero means it has arrived at its
  // mount.
  EXPECT_EQ(drone->CameraPlayer->transform()->localPosition(), Vector3::zero());
  // The material is shared between soldiers, so a keyword left on would outlast the ride.
  drone->setEnabled(false);
  EXPECT_FALSE(skin->IsKeywordEnabled(dronPlayerController::kDroneVisionKeyword));
}

// Pitch is held to -10..60 and yaw to -45..45.
TEST_F(DronPlayerRideTest, AimIsClampedToItsLimitsAndStaysClamped) {
  Path("route", {{0, 10, 0}, {0, 10, 30}});
  Fly("route", 5);
  // The aim is checked once the fly-in is over.
  RunFor(2.1);
  struct Case {
    float pitch, yaw, wantPitch, wantYaw;
  };
  // Four cases go past one limit each, and the last lies inside both ranges and must come through
  // unchanged.
  for (const Case& c : {Case{80, 0, 60, 0}, Case{-30, 0, -10, 0}, Case{0, 70, 0, 45},
                        Case{0, -90, 0, -45}, Case{20, 30, 20, 30}}) {
    SCOPED_TRACE(std::to_string(c.pitch) + ", " + std::to_string(c.yaw));
    drone->pitch = c.pitch;
    drone->yaw = c.yaw;
    Step();
    // The clamped value is written back to the field. Otherwise aim pushed past a limit would pile
    // up and have to be undone before the camera turned back.
    EXPECT_FLOAT_EQ(drone->pitch, c.wantPitch);
    EXPECT_FLOAT_EQ(drone->yaw, c.wantYaw);
    const engine::Quaternion want = engine::Quaternion::Euler(c.wantPitch, c.wantYaw, 0);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1.
    EXPECT_GT(
        std::abs(engine::Quaternion::Dot(drone->CameraPlayer->transform()->localRotation(), want)),
        0.9999f);
  }
}

// Each pointOfFire call is a shot: it returns the muzzle position, shows the flash on that side
// and passes the turn to the other cannon. Calling it just to look would upset the order.
TEST_F(DronPlayerRideTest, ShotsLeaveFromTheCannonsInTurnStartingOnTheRight) {
  Path("route", {{0, 10, 0}, {0, 10, 30}});
  Fly("route", 5);
  const char* expected[] = {"right", "left", "right", "left"};
  for (const char* side : expected) {
    SCOPED_TRACE(side);
    const bool right = std::string(side) == "right";
    // Read in the same frame as the shot, because the drone and its cannons move on with the next
    // one.
    const Vector3 fire =
        right ? drone->weaponFireRight->position() : drone->weaponFireLeft->position();
    EXPECT_EQ(drone->pointOfFire(), fire);
    EXPECT_EQ(drone->MuzzleRight->enabled(), right);
    EXPECT_EQ(drone->MuzzleLeft->enabled(), !right);
    EXPECT_FLOAT_EQ(drone->rotationFiring, 1);
    // Long enough for the flash to go out, so the next round starts with both muzzles dark.
    RunFor(0.07);
    EXPECT_FALSE(drone->MuzzleRight->enabled() || drone->MuzzleLeft->enabled());
  }
}

TEST_F(DronPlayerRideTest, AShownCanvasHoldsTheFlightButNotTheAim) {
  Path("route", {{0, 10, 0}, {0, 10, 30}});
  Fly("route", 5);
  // Half a second past the fly-in, so the path clock is already running when the canvas stops it.
  RunFor(2.5);
  mission->isShowCanvas = true;
  const float clock = drone->actualtime;
  // Set while the flight is held; the camera must still turn to it.
  drone->yaw = 20;
  RunFor(1);
  EXPECT_FLOAT_EQ(drone->actualtime, clock);
  const engine::Quaternion want = engine::Quaternion::Euler(0, 20, 0);
  EXPECT_GT(
      std::abs(engine::Quaternion::Dot(drone->CameraPlayer->transform()->localRotation(), want)),
      0.9999f);
  mission->isShowCanvas = false;
  RunFor(1);
  // The clock goes on from where it stood. The path takes about 30 / 5 = 6 s, so it does not wrap
  // within this test, and 0.1 s is left for frame rounding.
  EXPECT_GT(drone->actualtime, clock + 0.9f);
}

TEST_F(DronPlayerRideTest, TheCamerasHandOverWithTheLensFlaresAndTheSettings) {
  Path("route", {{0, 10, 0}, {0, 10, 30}});
  auto* flare = GameObject::Create("flares")->AddComponent<engine::LensFlare>();
  // Added to the player's camera before Fly, because the settings are copied when the drone's
  // camera takes over.
  auto* filter = localCam->gameObject()->AddComponent<Nadir_LookupFilter>();
  filter->amount = 0.3f;
  filter->DepthFog = 7;
  filter->Bloom_threshold = 0.5f;
  // Unlike the other settings, the grey amount must not carry over: the drone's filter is expected
  // to stay at 0.
  filter->Grey_amount = 0.8f;
  Fly("route", 5);
  EXPECT_EQ(flare->camera(), drone->CameraPlayer.get());
  EXPECT_FLOAT_EQ(drone->lookupfiltercam->amount, 0.3f);
  EXPECT_FLOAT_EQ(drone->lookupfiltercam->DepthFog, 7);
  EXPECT_FLOAT_EQ(drone->lookupfiltercam->Bloom_threshold, 0.5f);
  EXPECT_FLOAT_EQ(drone->lookupfiltercam->Grey_amount, 0);
  EXPECT_FLOAT_EQ(drone->CameraPlayer->farClipPlane, 321);
  // The field of view is checked after one more frame, the clip plane right after the hand-over.
  Step();
  EXPECT_FLOAT_EQ(drone->CameraPlayer->fieldOfView, 47);
  // Going back undoes the switch: the flares return to the player's camera, which is on again
  // while the drone's is off.
  drone->DesactivarCamaraDrone();
  EXPECT_TRUE(LogContains("Desactivando Camara Dron!"));
  EXPECT_EQ(flare->camera(), localCam);
  EXPECT_TRUE(localCam->enabled());
  EXPECT_FALSE(drone->CameraPlayer->enabled());
}

}  // namespace
