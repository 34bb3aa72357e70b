// The pace schedule of an enemy vehicle: the offset of the last time its clock passed is the
// target, eased toward at half the frame time; nothing while the vehicle does not ride.

#include <gtest/gtest.h>

#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/pace_offset_schedule.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;

class PaceOffsetScheduleTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* missionGo = GameObject::Create("mission");
    missionGo->SetActive(false);
    SceneController::_instance = missionGo->AddComponent<SceneController>();
    // The vehicle's object stays inactive: its clock is set by the test.
    GameObject* car = GameObject::Create("car");
    car->SetActive(false);
    jeep = car->AddComponent<JeepControllerAni>();
    schedule = GameObject::Create("schedule")->AddComponent<changeSincronizedToPlayerPosOnTime>();
    schedule->myjeep = jeep;
    schedule->runningTimes_id = {5, 10};
    schedule->runningTimes_values = {2, -1};
  }
  void TearDown() override {
    SceneController::_instance = nullptr;
    EngineTest::TearDown();
  }
  JeepControllerAni* jeep = nullptr;
  changeSincronizedToPlayerPosOnTime* schedule = nullptr;
};

TEST_F(PaceOffsetScheduleTest, TheLastTimePassedSetsTheTargetAndTheOffsetEasesTowardIt) {
  struct Case {
    const char* name;
    float clock, target;
  };
  jeep->isActivo = true;
  for (const Case& c : {Case{"before the first time", 3, 0}, Case{"at the first time", 5, 0},
                        Case{"past the first", 7, 2}, Case{"past both", 12, -1}}) {
    SCOPED_TRACE(c.name);
    schedule->targetoffset = 0;
    jeep->isSincronizedToPlayerPos_offset = 1;
    jeep->runningTimeCar = c.clock;
    Step();
    EXPECT_FLOAT_EQ(schedule->targetoffset, c.target);
    const float t = 0.5f * static_cast<float>(frameTime());
    EXPECT_NEAR(jeep->isSincronizedToPlayerPos_offset, engine::Mathf::Lerp(1, c.target, t), 1e-5f);
  }
  // Held past both, it settles on the last offset.
  RunFor(20);
  EXPECT_NEAR(jeep->isSincronizedToPlayerPos_offset, -1, 0.01f);
}

TEST_F(PaceOffsetScheduleTest, NothingChangesWhileTheVehicleDoesNotRideOrIsMissing) {
  jeep->runningTimeCar = 12;
  jeep->isSincronizedToPlayerPos_offset = 1;
  Step(3);
  EXPECT_FLOAT_EQ(schedule->targetoffset, 0);
  EXPECT_FLOAT_EQ(jeep->isSincronizedToPlayerPos_offset, 1);
  schedule->myjeep = nullptr;
  Step(3);  // no vehicle: no fault either
  EXPECT_FLOAT_EQ(schedule->targetoffset, 0);
}

TEST_F(PaceOffsetScheduleTest, ATimeWithoutItsOffsetIsLeftOut) {
  schedule->runningTimes_id = {5, 10, 15};
  jeep->isActivo = true;
  jeep->runningTimeCar = 20;
  Step();
  EXPECT_FLOAT_EQ(schedule->targetoffset, -1);
}

}  // namespace
