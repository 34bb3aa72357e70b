// The physics car: parked cars hold still, steering and throttle toward the waypoint, the drive
// along the line ending at the second-to-last waypoint, and the wheel model turning with its wheel.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/vehicles/physics_car.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Where the car's centre rides over the ground: waypoints are laid at that height.
constexpr float kRideHeight = 0.85f;

// Each test gets a fresh ground and builds its own car through MakeCar, sets the fields its case
// needs, and only then activates the car, so start-up sees the finished setup.
class PhysicsCarTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A box 1 thick centred at -0.5 puts its top face at y = 0, the level kRideHeight is measured
    // from.
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->setSize({600, 1, 600});
  }

  // A car (inactive until the caller is done) with its waypoints under one container.
  JeepController* MakeCar(const std::vector<Vector3>& points) {
    GameObject* container = GameObject::Create("waypoints");
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* p = GameObject::Create("wp" + std::to_string(i));
      p->transform()->setPosition(points[i] + Vector3(0, kRideHeight, 0));
      // Keeps the world position, so a point stays where it was laid whatever the container's own
      // transform.
      p->transform()->SetParent(container->transform(), true);
    }
    GameObject* car = GameObject::Create("car");
    // Must come before the component is added: the wheels, gears and waypoint container are filled
    // in below, and start-up reads them.
    car->SetActive(false);
    car->transform()->setPosition({0, kRideHeight, 0});
    car->AddComponent<engine::BoxCollider>()->setSize({2, 0.5f, 4});
    car->AddComponent<engine::Rigidbody>()->mass = 1000;
    // Front left, front right, back left, back right, the same order in which the wheels are
    // handed to the controller below. With the car at 0.85 a mount is 0.65 above the ground, 0.25
    // more than the wheel's radius.
    const Vector3 mounts[4] = {
        {-0.9f, -0.2f, 1.5f}, {0.9f, -0.2f, 1.5f}, {-0.9f, -0.2f, -1.5f}, {0.9f, -0.2f, -1.5f}};
    std::vector<engine::WheelCollider*> wheels;
    for (const Vector3& m : mounts) {
      GameObject* w = GameObject::Create("wheel");
      w->transform()->SetParent(car->transform(), false);
      w->transform()->setLocalPosition(m);
      wheels.push_back(w->AddComponent<engine::WheelCollider>());
      wheels.back()->radius = 0.4f;
    }
    auto* jc = car->AddComponent<JeepController>();
    jc->FrontLeftWheel = wheels[0];
    jc->FrontRightWheel = wheels[1];
    jc->BackLeftWheel = wheels[2];
    jc->BackRightWheel = wheels[3];
    jc->GearRatio = {4, 2, 1};
    jc->EngineTorque = 1200;
    jc->waypointContainers.emplace_back(container);
    return jc;
  }
};

TEST_F(PhysicsCarTest, ParkedCarStandsStillAgainstPushes) {
  struct Case {
    const char* name;
    bool engineOn, driving;
  };
  // Each case switches off just one of the two flags, so either alone must be enough to park the
  // car.
  for (const Case& c : {Case{"engine off", false, true}, Case{"not driving", true, false}}) {
    SCOPED_TRACE(c.name);
    JeepController* jc = MakeCar({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    jc->arranca = c.engineOn;
    jc->activo = c.driving;
    jc->gameObject()->SetActive(true);
    // Lets the car settle on its wheels first, so the speed measured below comes from the push.
    Step(30);
    auto* rb = jc->GetComponent<engine::Rigidbody>();
    rb->AddForce({0, 0, 50000});
    Step(5);
    EXPECT_LT(rb->velocity().magnitude(), 0.5f);  // only what the last step added
    EXPECT_EQ(rb->drag, 100);
    EXPECT_NEAR(jc->transform()->position().z, 0, 0.05f);
    engine::Destroy(jc->gameObject());
    Step();
  }
}

TEST_F(PhysicsCarTest, StartCollectsTheWaypointsBelowTheContainerAndFacesTheNextOne) {
  JeepController* jc = MakeCar({{0, 0, 0}, {30, 0, 30}, {60, 0, 60}});
  // Start-up places the car on waypoint 1 at (30, 30) and turns it to waypoint 2 at (60, 60): the
  // direction (30, 30) normalised gives sqrt(0.5) on both axes.
  jc->initialWaypoint = 1;
  jc->gameObject()->SetActive(true);
  Step();
  ASSERT_EQ(jc->waypoints().size(), 3u);
  EXPECT_NEAR(jc->transform()->position().x, 30, 0.1f);
  const Vector3 f = jc->transform()->forward();
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 0.01f);
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 0.01f);
  EXPECT_NEAR(jc->GetComponent<engine::Rigidbody>()->centerOfMass.get().y, -1.5f, 1e-6f);
}

TEST_F(PhysicsCarTest, SteeringAndThrottleTowardTheCurrentWaypoint) {
  struct Case {
    const char* name;
    Vector3 waypoint;  // relative to the car, which faces +z from the origin
    float steer, torque;
    int nextWaypoint;
  };
  // Steering is three times the sideways share of the flat direction: 10 / 20 * 3 = 1.5 at 30
  // degrees. Throttle is the forward share less the steering's size, 0.966 - 0.776 = 0.19 at 15
  // degrees, but the sharper cases (1.5 and 1.34) expect a flat 0.5. A waypoint right under the
  // car must give 0 and 1, not a division by zero. Being 2.24 away already moves on to the next
  // waypoint; 20 away does not.
  const float s30 = 3 * std::sin(30 * 0.0174533f);
  for (const Case& c :
       {Case{"straight ahead", {0, 0, 20}, 0, 1, 1},
        Case{"30 degrees right", {10, 0, 17.3205f}, s30, 0.5f, 1},
        Case{"15 degrees left",
             {-5.1764f, 0, 19.3185f},
             -3 * std::sin(15 * 0.0174533f),
             std::cos(15 * 0.0174533f) - 3 * std::sin(15 * 0.0174533f),
             1},
        Case{"on it", {0, 0, 0}, 0, 1, 2}, Case{"near", {1, 0, 2}, 3 / std::sqrt(5.0f), 0.5f, 2}}) {
    SCOPED_TRACE(c.name);
    JeepController* jc = MakeCar({{0, 0, -20}, {0, 0, -10}, {0, 0, 10}, {0, 0, 90}});
    jc->gameObject()->SetActive(true);
    Step();
    // Start-up has placed and turned the car by now, so the pose is set again; with no rotation,
    // the waypoint's offset is also its direction as the car sees it.
    jc->transform()->setPosition({0, 0.9f, 0});
    jc->transform()->setRotation(engine::Quaternion::identity());
    // The waypoint is lifted about 4 above the car, yet the expected values come from x and z
    // alone: height must count neither for steering nor for reaching the point.
    const_cast<engine::Transform*>(jc->waypoints()[1].get())
        ->setPosition(c.waypoint + Vector3(0, 5, 0));
    jc->currentWaypoint = 1;
    // Called directly, with no step since the pose was set, so physics cannot shift the car before
    // the values are read.
    jc->NavigateTowardsWaypoint();
    EXPECT_NEAR(jc->inputSteer, c.steer, 1e-3f);
    EXPECT_NEAR(jc->inputTorque, c.torque, 1e-3f);
    EXPECT_EQ(jc->currentWaypoint, c.nextWaypoint);
    engine::Destroy(jc->gameObject());
    Step();
  }
}

TEST_F(PhysicsCarTest, DrivesTheLineAndParksAtTheSecondToLastWaypoint) {
  // Five points, indices 0 to 4. Reaching index 3 at z = 75 ends the drive, so the point at 400 is
  // never a goal; a car still heading for it would be far outside the tolerance of 8.
  JeepController* jc = MakeCar({{0, 0, 0}, {0, 0, 25}, {15, 0, 50}, {15, 0, 75}, {15, 0, 400}});
  jc->activo = true;
  jc->gameObject()->SetActive(true);
  RunFor(30);
  EXPECT_TRUE(LogContains("final: 4"));
  EXPECT_FALSE(jc->activo);
  // The index goes back to the start of the line once the drive is over.
  EXPECT_EQ(jc->currentWaypoint, 0);
  const Vector3 at = jc->transform()->position();
  EXPECT_NEAR(at.x, 15, 4);
  EXPECT_NEAR(at.z, 75, 8);  // parked where the third leg ends, far from the last point
  EXPECT_LT(jc->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.5f);
  // Three gear ratios, so the valid gears are 0 to 2.
  EXPECT_GE(jc->CurrentGear, 0);
  EXPECT_LT(jc->CurrentGear, 3);
}

TEST_F(PhysicsCarTest, WheelModelSpinsWithItsWheelAndShowsTheSteering) {
  JeepController* jc = MakeCar({{0, 0, 0}, {0, 0, 25}, {0, 0, 400}, {0, 0, 500}});
  jc->activo = true;
  jc->gameObject()->SetActive(true);
  GameObject* model = GameObject::Create("wheel model");
  auto* wc = model->AddComponent<WheelControl>();
  wc->rueda = jc->FrontLeftWheel;
  RunFor(2);
  EXPECT_GT(wc->RotationValue, 100);
  jc->activo = false;  // parked, its steering stays where it is set
  jc->FrontLeftWheel->steerAngle = 20;
  Step();
  // The model's right axis seen from the wheel's own frame. Spin turns the model about that axis
  // and leaves it unchanged, so the angle shows steering alone, however far the wheel has rolled.
  // A turn of 20 degrees gives (cos 20, 0, -sin 20), hence the minus before z.
  const Vector3 local = engine::Quaternion::Inverse(jc->FrontLeftWheel->transform()->rotation()) *
                        (model->transform()->rotation() * Vector3::right());
  EXPECT_NEAR(std::atan2(-local.z, local.x) * 57.2958f, 20, 1);  // the axle turned by the steering
}

TEST_F(PhysicsCarTest, SkidSmokeShowsOnlyWhileTheWheelSlidesSideways) {
  JeepController* jc = MakeCar({{0, 0, 0}, {0, 0, 300}, {0, 0, 400}, {0, 0, 500}});
  // No drive and little sideways grip: the car stays put until pushed, and the slide lasts long
  // enough to be seen.
  jc->EngineTorque = 0;
  for (auto* w : {jc->FrontLeftWheel.get(), jc->FrontRightWheel.get(), jc->BackLeftWheel.get(),
                  jc->BackRightWheel.get()})
    w->sidewaysFriction = 0.1f;
  jc->activo = true;
  jc->gameObject()->SetActive(true);
  GameObject* model = GameObject::Create("wheel model");
  auto* smoke = GameObject::Create("smoke")->AddComponent<engine::ParticleSystem>();
  // Stopped by hand, so smoke seen later must have been started by WheelControl.
  smoke->Stop();
  auto* wc = model->AddComponent<WheelControl>();
  wc->rueda = jc->FrontLeftWheel;
  wc->slipemision = smoke;
  wc->hasSkids = true;
  RunFor(1);
  EXPECT_FALSE(smoke->isEmitting());
  // The car faces +z along its waypoints, so a velocity along x is purely sideways.
  jc->GetComponent<engine::Rigidbody>()->setVelocity({8, 0, 0});
  Step(3);
  EXPECT_TRUE(smoke->isEmitting());
  wc->hasSkids = false;  // a wheel without skids never smokes
  smoke->Stop();
  Step(3);
  EXPECT_FALSE(smoke->isEmitting());
  // Skids are allowed again, so the smoke being off at the end depends on the slide having ended,
  // not on the flag.
  wc->hasSkids = true;
  RunFor(10);  // the slide has worn off
  EXPECT_FALSE(smoke->isEmitting());
}

}  // namespace
