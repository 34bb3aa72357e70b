// The curve driver laps its closed curve and starts over; the walking driver stops the spider's
// coordinator every frame while its move is cleared; the leg solver's driver holds its knee
// angle, reaches what it can and leaves a mirrored leg's scale as it found it; the turret driver
// runs its aim and cannon loops on their timers; the driver scenes load.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "devtools/dev/test_drivers.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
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

// Targets in each leg object's own space, the hip at its origin (thigh 1, shin 1.2, the knee at
// 40 degrees or wider: the ankle between 0.776 and 2.198 from the hip).
struct ReachCase {
  const char* name;
  Vector3 offset;
  bool reached;
};

const ReachCase kReachCases[] = {
    {"within reach", {-1.2f, -1.2f, 1.0f}, true},
    {"behind the hip", {0.5f, -1.0f, 0.8f}, true},
    {"straight below", {0, -1.5f, 0}, true},
    {"nearer than the knee folds", {-0.3f, -0.4f, 0.2f}, false},
    {"beyond the leg", {-2.0f, -1.5f, 1.0f}, false},
};

TEST_F(TestDriversTest, TheLegSolverDriverHoldsItsKneeAndReachesWhatItCan) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/analytic_ik"));
  Step();
  for (const char* rig : {"LeftLeg", "RightLeg"}) {
    GameObject* legObject = GameObject::Find(rig);
    auto* driver = legObject->GetComponent<TestAnalyticIK>();
    Transform* self = legObject->transform();
    const Vector3 scale = self->localScale();
    const float thigh = 1, shin = 1.2f;
    const float nearest =
        std::sqrt(thigh * thigh + shin * shin -
                  2 * thigh * shin * std::cos(driver->minKneeAngle * 0.017453292f));
    for (const ReachCase& c : kReachCases) {
      SCOPED_TRACE(std::string(rig) + ", " + c.name);
      // The leg object's own space: for the mirrored leg the point falls on its side.
      driver->target->setPosition(self->TransformPoint(c.offset));
      Step();
      EXPECT_EQ(self->localScale(), scale);
      const Vector3 hip = driver->hip->position(), knee = driver->knee->position();
      const Vector3 ankle = driver->ankle->position();
      EXPECT_GE(Vector3::Angle(driver->pelvis->position() - knee, ankle - knee),
                driver->minKneeAngle - 0.05f);
      const Vector3 target = driver->target->position();
      if (c.reached) {
        EXPECT_LT(Vector3::Distance(ankle, target), 1e-3f);
      } else {
        // As near as the leg allows, on the line from the hip to the target.
        const float d =
            std::clamp(Vector3::Distance(hip, target), nearest, 0.999f * (thigh + shin));
        EXPECT_NEAR(Vector3::Distance(hip, ankle), d, 1e-3f);
        EXPECT_LT(Vector3::Angle(target - hip, ankle - hip), 0.1f);
      }
      // The display bones stand where the solved ones do.
      EXPECT_LT(Vector3::Distance(GameObject::Find(std::string(rig) + "/Model/ModelHip/ModelPelvis/"
                                                                      "ModelKnee/ModelAnkle")
                                      ->transform()
                                      ->position(),
                                  ankle),
                1e-4f);
    }
  }
}

// Phases from the scene's start: the aim runs [0, 5) s, then back to neutral [5, 7) s, and over;
// the cannons spin [0, 2) s, rest [2, 3) s, and over.
struct TurretPhase {
  double at;
  bool aiming, spinning;
};

TEST_F(TestDriversTest, TheTurretDriverAimsAndSpinsTheCannonsOnTheirTimers) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/spider_drivers"));
  auto* aim = GameObject::Find("TestTurret")->GetComponent<SpiderAim>();
  Transform* body = aim->AimTransform.get();
  Transform* barrel = aim->canon1.get();
  const Vector3 target = GameObject::Find("AimTarget")->transform()->position();
  const Quaternion neutral = body->localRotation();
  Step();  // the driver starts
  double now = 0;
  const TurretPhase phases[] = {{0.5, true, true},   {2.5, true, false},  {4.5, true, true},
                                {5.5, false, false}, {6.5, false, true},  {7.5, true, true},
                                {8.5, true, false},  {11.5, true, false}, {12.5, false, true}};
  for (const TurretPhase& p : phases) {
    RunFor(p.at - now);
    now = p.at;
    SCOPED_TRACE(std::to_string(p.at) + " s");
    EXPECT_EQ(!aim->AimHandle().done(), p.aiming);
    EXPECT_EQ(aim->HasReturnHandle(), !p.aiming);
    if (p.aiming)
      EXPECT_TRUE(aim->IsInLOF(target));
    else if (p.at - 5 > 1.4 && p.at < 7)  // the turn back is over well before the next aim
      EXPECT_LT(Quaternion::Angle(body->localRotation(), neutral), 0.1f);
    EXPECT_EQ(aim->IsRotating(), p.spinning);
    const Quaternion before = barrel->localRotation();
    Step();
    now += frameTime();
    if (p.spinning) EXPECT_NE(barrel->localRotation(), before);
  }
}

}  // namespace
