// The curve driver laps its closed curve and starts over; the walking driver stops the spider's
// coordinator every frame while its move is cleared; the driver scenes load.

#include <gtest/gtest.h>

#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "devtools/dev/test_drivers.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class TestDriversTest : public coverline::testing::EngineTest {};

TEST_F(TestDriversTest, TheCurveDriverLapsItsCurveAndStartsOver) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_bezier"));
  Step();
  auto* bezier = GameObject::Find("Curve")->GetComponent<TestBezier>();
  ASSERT_FALSE(bezier->curve().empty());
  EXPECT_GT(bezier->length(), 0);
  EXPECT_NEAR(bezier->totaltime, bezier->length() / 2, 1e-4);
  GameObject* drone = GameObject::Find("Rail/Drone");
  ASSERT_NE(drone, nullptr);  // made a child of the rail

  RunFor(bezier->totaltime * 0.5);
  EXPECT_GT(bezier->elapsed(), 0);
  // The drone eases after the curve point, its local position taken from the rail's start.
  EXPECT_LT(Vector3::Distance(drone->transform()->position(), bezier->targetPoint()),
            bezier->length() * 0.25f);

  // The lap ends after totaltime seconds; the next frame's point is the curve's start again.
  int frames = 0;
  float before = bezier->elapsed();
  while (bezier->elapsed() >= before && frames < 2000) {
    before = bezier->elapsed();
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames * frameTime(), bezier->totaltime * 0.5, 2 * frameTime());
  Step();
  EXPECT_LT(Vector3::Distance(bezier->targetPoint(), bezier->curve().front()), 0.2f);
}

TEST_F(TestDriversTest, TheWalkingDriverStopsTheSpiderEveryFrameWhileItsMoveIsCleared) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/spider_drivers"));
  auto* driver = GameObject::Find("WalkingTest")->GetComponent<SpiderLocomotionTest>();
  ASSERT_TRUE(driver->locomotion);
  driver->Move = true;
  Step(30);
  EXPECT_TRUE(driver->locomotion->isMoving);
  driver->Move = false;
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    EXPECT_FALSE(driver->locomotion->isMoving) << frame;
  }
  driver->locomotion->Move(Vector3(0, 0, 1));  // someone else starts it: the next frame stops it
  Step();
  EXPECT_FALSE(driver->locomotion->isMoving);
}

TEST_F(TestDriversTest, TheLegDriversReachForTheTargetAndPlayTheSteps) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/spider_drivers"));
  Step(5);
  const Vector3 target = GameObject::Find("LegTarget")->transform()->position();
  EXPECT_LT(Vector3::Distance(
                GameObject::Find("TestLeg/Hip/Pelvis/Knee/Ankle")->transform()->position(), target),
            0.1f);

  auto* animator = GameObject::Find("SecondLeg")->GetComponent<SpiderLegAnimator>();
  bool transitioned = false;
  animator->OnTransitionBegin.AddListener(
      [&transitioned](SpiderLegAnimator*, SpiderLegAnimator::AnimationStatesTransitions) {
        transitioned = true;
      });
  RunFor(2.5);  // up to 1 s of random wait, then 1 s before the scoop
  EXPECT_TRUE(transitioned);
}

}  // namespace
