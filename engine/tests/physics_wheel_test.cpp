// Ray-cast wheels: suspension rest, steering, grip and skids, airborne wheels.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// At rest the springs balance gravity, so these two fix how far the wheels sink: 1000 * 9.8 / (4 *
// 35000) is about 0.07.
constexpr float kMass = 1000;
constexpr float kSpring = 35000;

// Plain pointers into the scene. Wheels 0 and 1 are the front pair, which the steering test both
// drives and steers.
struct Car {
  GameObject* body = nullptr;
  Rigidbody* rb = nullptr;
  std::array<WheelCollider*, 4> wheels{};  // front left, front right, back left, back right
};

// The ground is a box 1 thick centred at y = -0.5, so its top face lies at y = 0 and a height in
// these tests is the distance above the ground.
class PhysicsWheelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({400, 1, 400});
  }

  // Takes the position of the body centre. The box is 0.5 high, so at the rest height of about
  // 0.83 its underside is still 0.58 above the ground and the wheels alone carry the car.
  static Car MakeCar(const Vector3& at, float sidewaysFriction = 1) {
    Car car;
    car.body = GameObject::Create("car");
    car.body->transform()->setPosition(at);
    car.body->AddComponent<BoxCollider>()->setSize({2, 0.5f, 4});
    car.rb = car.body->AddComponent<Rigidbody>();
    car.rb->mass = kMass;
    // The order must match Car::wheels: negative x is left, positive z is front.
    const Vector3 mounts[4] = {
        {-0.9f, -0.2f, 1.5f}, {0.9f, -0.2f, 1.5f}, {-0.9f, -0.2f, -1.5f}, {0.9f, -0.2f, -1.5f}};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("wheel" + std::to_string(i));
      w->transform()->SetParent(car.body->transform(), false);
      w->transform()->setLocalPosition(mounts[i]);
      auto* wc = w->AddComponent<WheelCollider>();
      wc->radius = 0.4f;
      wc->suspensionSpring = kSpring;
      wc->sidewaysFriction = sidewaysFriction;
      car.wheels[static_cast<size_t>(i)] = wc;
    }
    return car;
  }
};

// From 1.2 the mounts start at 1.0 and the 0.7 reach of the wheels ends 0.3 above the ground, so
// the car has to drop, bounce and damp out before the checks.
TEST_F(PhysicsWheelTest, CarOnFourWheelsSettlesWhereTheSpringsCarryItsWeight) {
  Car car = MakeCar({0, 1.2f, 0});
  RunFor(4);
  const float rest = kMass * Physics::gravity().magnitude() / (4 * kSpring);
  for (WheelCollider* w : car.wheels) {
    ASSERT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->compression(), rest, 0.01f);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    // Exact zero is expected here because neither motor nor brake acts on the wheels.
    EXPECT_EQ(hit.forwardSlip, 0);
    EXPECT_LT(std::abs(hit.sidewaysSlip), 0.2f);
  }
  // Mount at -0.2 below the body centre, ray of travel 0.3 plus radius 0.4.
  EXPECT_NEAR(car.body->transform()->position().y, 0.2f + 0.7f - rest, 0.01f);
  EXPECT_LT(car.rb->velocity().magnitude(), 0.05f);
  EXPECT_NEAR(car.wheels[0]->rpm(), 0, 0.5f);
}

struct SteerCase {
  const char* name;
  float steer;
  int turn;  // sign of the heading change: +1 right, -1 left, 0 straight
};

class PhysicsWheelSteerTest : public PhysicsWheelTest,
                              public ::testing::WithParamInterface<SteerCase> {};

TEST_P(PhysicsWheelSteerTest, DrivenCarTurnsWithTheSteerAngle) {
  const SteerCase& c = GetParam();
  // Starting at 0.85 leaves about 0.02 to sink to the rest height, so one second is enough to
  // settle before the motor starts.
  Car car = MakeCar({0, 0.85f, 0});
  RunFor(1);
  for (int i = 0; i < 2; ++i) {
    car.wheels[static_cast<size_t>(i)]->motorTorque = 400;
    car.wheels[static_cast<size_t>(i)]->steerAngle = c.steer;
  }
  RunFor(3);
  const Vector3 fwd = car.body->transform()->forward();
  // Swapping the usual atan2 arguments makes +z heading 0 and a turn towards +x positive. The
  // factor turns radians into degrees.
  const float yaw = std::atan2(fwd.x, fwd.z) * 57.2958f;
  const Vector3 v = car.rb->velocity();
  EXPECT_GT(Vector3::Dot(v, fwd), 2.0f);  // it rolls forward
  EXPECT_GT(car.wheels[0]->rpm(), 10);
  if (c.turn == 0) {
    EXPECT_NEAR(yaw, 0, 1);
    EXPECT_NEAR(car.body->transform()->position().x, 0, 0.2f);
  } else {
    // Multiplying by the sign lets one check serve both sides: a yaw of -25 with turn -1 gives 25.
    // The heading wraps at 180 degrees, so the run has to end before half a circle.
    EXPECT_GT(yaw * static_cast<float>(c.turn), 20);
    EXPECT_GT(car.body->transform()->position().x * static_cast<float>(c.turn), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Steer, PhysicsWheelSteerTest,
                         ::testing::Values(SteerCase{"Straight", 0, 0}, SteerCase{"Right", 20, 1},
                                           SteerCase{"Left", -20, -1}),
                         [](const ::testing::TestParamInfo<SteerCase>& i) {
                           // The name becomes part of the test name, so it must be unique and made
                           // of letters and digits.
                           return std::string(i.param.name);
                         });

// The cars stand 20 apart along x, the direction of the slide. At 8 m/s the slippery one covers at
// most 8 in the second that follows, so they cannot touch.
TEST_F(PhysicsWheelTest, SlidingSidewaysOnSlipperyGroundReportsTheSkidThenGripStopsIt) {
  Car slippery = MakeCar({0, 0.85f, 0}, 0.1f);
  Car grippy = MakeCar({20, 0.85f, 0}, 1);
  RunFor(1);
  // The push comes after the settling second, when the wheels already bear weight and can grip.
  slippery.rb->setVelocity({8, 0, 0});
  grippy.rb->setVelocity({8, 0, 0});
  RunFor(1);  // full grip takes 9.8 m/s2 off: the grippy car is stopped by now
  WheelHit hit;
  ASSERT_TRUE(slippery.wheels[0]->GetGroundHit(hit));
  EXPECT_GT(hit.sidewaysSlip, 2);  // still sliding to its right
  EXPECT_NEAR(hit.sidewaysDir.x, 1, 1e-3f);
  ASSERT_TRUE(grippy.wheels[0]->GetGroundHit(hit));
  EXPECT_LT(std::abs(hit.sidewaysSlip), 0.2f);
  EXPECT_LT(std::abs(grippy.rb->velocity().x), 0.1f);
  // A tenth of the grip takes off about 1 m/s in the second, which leaves about 7 of the 8.
  EXPECT_GT(slippery.rb->velocity().x, 6);
}

TEST_F(PhysicsWheelTest, BrakeHoldsARollingCarAndNeverSpinsTheWheelBackwards) {
  Car car = MakeCar({0, 0.85f, 0});
  RunFor(1);
  car.rb->setVelocity({0, 0, 6});
  Step(2);
  // At 6 m/s a wheel of radius 0.4 turns about 143 times a minute, so 50 leaves room for a wheel
  // still catching up.
  EXPECT_GT(car.wheels[2]->rpm(), 50);  // rolling with the ground
  for (WheelCollider* w : car.wheels) w->brakeTorque = 3000;
  RunFor(3);
  EXPECT_LT(car.rb->velocity().magnitude(), 0.1f);
  // A brake that overshot zero would show up as negative rpm, which the two-sided tolerance
  // catches.
  for (WheelCollider* w : car.wheels) EXPECT_NEAR(w->rpm(), 0, 1);
}

TEST_F(PhysicsWheelTest, WheelInTheAirHasNoGroundAndPushesNothing) {
  Car car = MakeCar({0, 5, 0});
  car.wheels[0]->motorTorque = 50;
  Step(2);
  WheelHit hit;
  EXPECT_FALSE(car.wheels[0]->isGrounded());
  EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
  EXPECT_EQ(car.wheels[0]->compression(), 0);
  EXPECT_GT(car.wheels[0]->rpm(), 0);  // free spin from the motor
  EXPECT_LT(car.rb->velocity().y, 0);  // falling freely
  Vector3 pos;
  Quaternion rot;
  car.wheels[1]->GetWorldPose(pos, rot);
  // With nothing to push it up, the wheel hangs at the full travel of 0.3 below its mount.
  EXPECT_NEAR(pos.y, car.wheels[1]->transform()->position().y - 0.3f, 1e-4f);
}

}  // namespace
}  // namespace engine
