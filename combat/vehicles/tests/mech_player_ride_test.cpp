// The player's mech ride: only in its own mission, the intro camera handing over to the cockpit
// at its percentage and riding on the player's camera once play starts, the cockpit vision on
// the player's camera, the walk from point to point as the waves pass, and the outside view at
// the player's death.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/vision_filters.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/mech_player_path_system.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a three-point path, a mech with outside and cockpit models, and a player camera rig, then
// drives the ride by stepping engine time. SetUp leaves the ride inactive, so a test can still
// change its fields before Begin switches it on and runs one step. From then on the tests steer it
// through the shared scene controller: the play flag, the current wave number and the player's
// death. Results are read back from the mech's transform, the active state of the models and
// cameras, and the ride's stage and point index.
class MechPlayerRideTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* missionGo = GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    mission->mission_name = "mission5_7";

    rig = GameObject::Create("CameraPlayer")->AddComponent<CameraPlayerLinks>();
    GameObject* localGo = GameObject::Create("CamaraPlayerLocal");
    rig->CamaraPlayerLocal = localGo->transform();
    rig->CamaraPlayerLocal_cam = localGo->AddComponent<engine::Camera>();
    // The ride is handed no reference to this rig, so the static instance has to be set before the
    // ride is activated.
    CameraPlayerLinks::_instance = rig;

    rideGo = GameObject::Create("MechRide");
    rideGo->SetActive(false);
    ride = rideGo->AddComponent<MechPlayerPathSystem>();
    ride->myscenecontroller = mission;
    ride->mission_to_activate = "mission5_7";
    GameObject* path = GameObject::Create("MechPath");
    for (int i = 0; i < 3; ++i) {
      GameObject* p = GameObject::Create("point_" + std::to_string(i));
      p->transform()->SetParent(path->transform(), false);
      // Points lie at z 0, 10 and 20 and carry waves 0, 1 and 2, so point index and wave number
      // match in the walk test.
      p->transform()->setPosition({0, 0, 10.0f * i});
      auto* data = p->AddComponent<MechPlayerPosData>();
      data->IdOleada = i;
      data->dirShooting = {0, 30, 0};
    }
    ride->origenPath = path->transform();
    ride->MechPlayerTr = GameObject::Create("mech")->transform();
    ride->mechexternal_obj = GameObject::Create("outside");
    ride->mechinternal_obj = GameObject::Create("cockpit");
    ride->CameraIntro = GameObject::Create("CameraIntro")->AddComponent<engine::Camera>();
    ride->CameraCabinaOnly = GameObject::Create("CameraCabina")->AddComponent<engine::Camera>();
    ride->initialTransPoint = GameObject::Create("from")->transform();
    ride->finalTransPoint = GameObject::Create("to")->transform();
    ride->finalTransPoint->setPosition({0, 2, 4});
    // Both curves are straight lines from 0 to 1, so with a length of 2 seconds the camera's
    // progress is simply elapsed seconds / 2.
    ride->aniCamPosCurve = engine::Curve::Linear(0, 0, 1, 1);
    ride->aniCamRotCurve = engine::Curve::Linear(0, 0, 1, 1);
    ride->TimeLengthCamera = 2;
    ride->shaderColor = {1, 0, 0, 1};
    ride->isActivo = true;
  }
  // These three are static and outlast a test. A mission name left behind, for instance, would
  // keep the next test's ride from starting, since it outranks the controller's own name.
  void TearDown() override {
    Centinelas::mission_load.clear();
    MLoadMission::missionconfigData.reset();
    CameraPlayerLinks::_instance = nullptr;
    EngineTest::TearDown();
  }
  void Begin() {
    rideGo->SetActive(true);
    Step();
  }

  SceneController* mission = nullptr;
  CameraPlayerLinks* rig = nullptr;
  GameObject* rideGo = nullptr;
  MechPlayerPathSystem* ride = nullptr;
};

// With both the loaded name and the configuration empty, the controller's mission5_7 decides. The
// two refused cases keep that same controller, which shows that a loaded name or a configuration
// overrides it.
TEST_F(MechPlayerRideTest, TheRideRunsOnlyInItsOwnMission) {
  struct Case {
    const char* name;
    const char* missionLoad;
    const char* configName;  // null: no configuration loaded
    bool active;
  };
  for (const Case& c : {Case{"its mission by name", "mission5_7", nullptr, true},
                        Case{"another mission by name", "mission5_5", nullptr, false},
                        Case{"another configuration", "", "mission5_6", false},
                        Case{"the controller's mission", "", nullptr, true},
                        Case{"its own configuration", "", "mission5_7", true}}) {
    SCOPED_TRACE(c.name);
    Centinelas::mission_load = c.missionLoad;
    MLoadMission::missionconfigData.reset();
    if (c.configName) {
      MLoadMission::missionconfigData = std::make_shared<MissionConfigData>();
      MLoadMission::missionconfigData->mission_name = c.configName;
    }
    // Each case starts from a fresh copy, because the template stays inactive and the mission is
    // judged when a copy comes to life. The statics must therefore be set before this point.
    GameObject* copy = engine::Instantiate(rideGo);
    copy->SetActive(true);
    Step();
    EXPECT_EQ(copy->activeSelf(), c.active);
    if (c.active) EXPECT_EQ(copy->GetComponent<MechPlayerPathSystem>()->waypoints_mech.size(), 3u);
    engine::Destroy(copy);
    Step();
  }
}

TEST_F(MechPlayerRideTest, TheViewSwitchesToTheCockpitAtThePercentageAndRidesOnThePlayersCamera) {
  ride->PorcentageToChangeCamera = 0.9f;
  Begin();
  auto* vision = rig->CamaraPlayerLocal->gameObject()->GetComponent<Nadir_MechVision>();
  ASSERT_NE(vision, nullptr);
  EXPECT_EQ(ride->shaderinCam.get(), vision);
  EXPECT_EQ(vision->visionColor, engine::Color(1, 0, 0, 1));
  // 1.7 s of 2 s is 0.85, still below the 0.9 threshold, so the outside model must be showing.
  RunFor(1.7);  // the intro at 0.85
  EXPECT_TRUE(ride->mechexternal_obj->activeSelf());
  EXPECT_FALSE(ride->mechinternal_obj->activeSelf());
  EXPECT_NEAR(ride->CameraIntro->transform()->position().z, 4 * 0.85f, 0.1f);
  // 1.85 s in total gives about 0.925, just past 0.9: the models swap, but the stage waits at 2
  // until the mission is being played.
  RunFor(0.15);
  EXPECT_FALSE(ride->mechexternal_obj->activeSelf());
  EXPECT_TRUE(ride->mechinternal_obj->activeSelf());
  EXPECT_EQ(ride->cameraStage(), 2);
  EXPECT_TRUE(ride->CameraIntro->gameObject()->activeSelf()) << "until play starts";

  mission->isplayingmision = true;
  Step();
  EXPECT_EQ(ride->cameraStage(), 3);
  // A zero local position under the player's camera means the cockpit camera moves with it.
  EXPECT_EQ(ride->CameraCabinaOnly->transform()->parent(), rig->CamaraPlayerLocal.get());
  EXPECT_EQ(ride->CameraCabinaOnly->transform()->localPosition(), Vector3::zero());
  EXPECT_FALSE(ride->CameraIntro->gameObject()->activeSelf());
}

TEST_F(MechPlayerRideTest, TheMechWalksToTheNextPointOnlyWhenItsWaveComes) {
  Begin();
  mission->isplayingmision = true;
  engine::Transform* mech = ride->MechPlayerTr.get();
  EXPECT_EQ(mech->position(), Vector3::zero());
  RunFor(3);  // wave 0 is on: it waits, turning to the point's firing direction
  EXPECT_EQ(ride->idMechPos, 0);
  EXPECT_LT(mech->position().z, 0.01f);
  EXPECT_GT(mech->eulerAngles().y, 10);

  mission->id_oleada_actual = 1;
  // Stops short of the one-second delay, so the mech must not have moved yet.
  RunFor(0.9);  // a second after the wave passes it sets off
  EXPECT_LT(mech->position().z, 0.01f);
  // 0.9 + 4.3 = 5.2 s covers the 1 s delay and the 4 s walk with 0.2 s to spare.
  RunFor(4.3);  // 10 units at speed 5 on a clock at half speed: 4 s
  EXPECT_EQ(ride->idMechPos, 1);
  EXPECT_NEAR(mech->position().z, 10, 0.6f);
  RunFor(3);
  EXPECT_EQ(ride->idMechPos, 1) << "point 1 fights wave 1";

  // Points of waves already passed are walked through without a stop.
  mission->id_oleada_actual = 3;
  // Wave 3 is beyond every point's wave, so after the delay the mech leaves point 1 for point 2,
  // another 10 units.
  RunFor(1.1 + 4.2);
  EXPECT_EQ(ride->idMechPos, 2);
  RunFor(2);
  EXPECT_EQ(ride->idMechPos, 2) << "the last point is where it stays";
  EXPECT_NEAR(mech->position().z, 20, 0.6f);
}

TEST_F(MechPlayerRideTest, ThePlayersDeathBringsBackTheOutsideModel) {
  Begin();
  GameObject* body = GameObject::Create("Player");
  body->SetActive(false);
  PlayerControl* player = body->AddComponent<PlayerControl>();
  mission->myplayercontrol = player;
  RunFor(2);
  // Confirms the cockpit view was reached first; otherwise the outside model could be active
  // merely because the intro had not switched yet.
  ASSERT_FALSE(ride->mechexternal_obj->activeSelf());
  player->isDead = true;
  Step();
  EXPECT_TRUE(ride->mechexternal_obj->activeSelf());
  EXPECT_FALSE(ride->mechinternal_obj->activeSelf());
  // The vision filter is switched off but its component is still there to be read.
  EXPECT_FALSE(ride->shaderinCam->enabled());
}

}  // namespace
