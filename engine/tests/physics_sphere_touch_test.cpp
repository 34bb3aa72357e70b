// A sphere against a sphere, a capsule or a box, for the pairs that only ask whether they touch:
// the gap between the surfaces in the usual poses, and a sensing sphere moved through a world
// toward each shape, which enters at the step its surface reaches the shape's and exits once
// drawn back.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_touch.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using physics_detail::SphereGap;

// One pose and the signed gap expected for it. The gap is the distance from the sphere's centre to
// the shape's surface, less the radius, so it goes negative once the two overlap.
struct GapCase {
  const char* name;
  // A factory, not a shape, because googletest copies its parameters and a unique_ptr can't be
  // copied; each test builds its own shape.
  std::function<std::unique_ptr<btCollisionShape>()> shape;
  btTransform pose;
  btVector3 centre;
  float radius;
  float gap;
};

// Lets googletest print a failing case by name; without it the parameter would be dumped as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const GapCase& c) {
  return os << c.name;
}

btTransform At(float x, float y, float z) {
  return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
}

btTransform TurnedAboutY(float degrees) {
  // Bullet takes the angle in radians.
  return btTransform(btQuaternion(btVector3(0, 1, 0), degrees * SIMD_PI / 180), btVector3(0, 0, 0));
}

class SphereGapTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(SphereGapTest, IsTheDistanceBetweenTheSurfaces) {
  const GapCase& c = GetParam();
  const std::unique_ptr<btCollisionShape> shape = c.shape();
  btVector3 onShape;
  EXPECT_NEAR(SphereGap(c.centre, c.radius, *shape, c.pose, onShape), c.gap, 1e-5f);
}

auto Sphere(float r) {
  // The radius is captured by value since the factory runs later, when the test does.
  return [r] { return std::unique_ptr<btCollisionShape>(std::make_unique<btSphereShape>(r)); };
}
// The Capsule type picks the axis. Bullet's height is the distance between the cap centres, so
// radius 0.5 and height 2 reach 1.5 from the middle.
template <class Capsule>
auto CapsuleOf(float r, float height) {
  return [r, height] {
    return std::unique_ptr<btCollisionShape>(std::make_unique<Capsule>(r, height));
  };
}
// These are half extents: Box(1, 2, 3) measures 2 by 4 by 6.
auto Box(float x, float y, float z) {
  return [=] {
    return std::unique_ptr<btCollisionShape>(std::make_unique<btBoxShape>(btVector3(x, y, z)));
  };
}

// Worked examples: in SphereInside the centres are 0.5 apart, so 0.5 - 1 - 0.25 = -0.75. In
// BoxInside the nearest face is x = 1, at depth 0.5, so -0.5 - 0.25 = -0.75. BoxTurned brings the
// half extent of 1 onto z, so 2 - 1 - 0.5 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereGapTest,
    ::testing::Values(
        GapCase{"SphereApart", Sphere(1), At(0, 0, 0), {3, 0, 0}, 1, 1},
        GapCase{"SphereMoved", Sphere(1), At(10, 0, 0), {10, 0, 2}, 0.5f, 0.5f},
        GapCase{"SphereInside", Sphere(1), At(0, 0, 0), {0.5f, 0, 0}, 0.25f, -0.75f},
        GapCase{"CapsuleBeside",
                CapsuleOf<btCapsuleShape>(0.5f, 2),
                At(0, 0, 0),
                {2, 0.5f, 0},
                0.5f,
                1},
        GapCase{"CapsulePastItsEnd",
                CapsuleOf<btCapsuleShape>(0.5f, 2),
                At(0, 0, 0),
                {0, 3, 0},
                0.5f,
                1},
        GapCase{"CapsuleAlongX",
                CapsuleOf<btCapsuleShapeX>(0.5f, 2),
                At(0, 0, 0),
                {0.9f, 2, 0},
                0.5f,
                1},
        GapCase{"CapsuleAlongZOverlapping",
                CapsuleOf<btCapsuleShapeZ>(0.5f, 2),
                At(0, 0, 0),
                {0, 0.75f, 1},
                0.5f,
                -0.25f},
        GapCase{"BoxFace", Box(1, 2, 3), At(0, 0, 0), {3, 0, 0}, 0.5f, 1.5f},
        GapCase{"BoxEdge", Box(1, 2, 3), At(0, 0, 0), {2, 3, 0}, 0.5f, 1.41421356f - 0.5f},
        GapCase{"BoxInside", Box(1, 2, 3), At(0, 0, 0), {0.5f, 0, 0}, 0.25f, -0.75f},
        GapCase{"BoxTurned", Box(1, 2, 3), TurnedAboutY(90), {0, 0, 2}, 0.5f, 0.5f},
        GapCase{"BoxMoved", Box(1, 2, 3), At(10, 0, 0), {13, 0, 0}, 0.5f, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A sensing sphere (a trigger of radius 0.5 on a kinematic body, heard by a behaviour) moves
// toward a shape a quarter metre a step from x = 3.1 and back.
struct ApproachCase {
  const char* name;
  std::function<void(GameObject*)> make;
  int touchStep;  // the first step it touches, counted from 1
};

std::ostream& operator<<(std::ostream& os, const ApproachCase& c) {
  return os << c.name;
}

class TouchLog : public Behaviour {
 public:
  // Counts rather than flags, so that a repeated enter or exit shows.
  int enter = 0, exit = 0;
  void OnTriggerEnter(Collider*) override { ++enter; }
  void OnTriggerExit(Collider*) override { ++exit; }
};

// EngineTest is already a googletest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class SphereTouchWorldTest : public coverline::testing::EngineTest,
                             public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(SphereTouchWorldTest, ASensorEntersWhenItsSurfaceReachesTheShapeAndExitsWhenDrawnBack) {
  GameObject* target = GameObject::Create("target");
  GetParam().make(target);
  GameObject* sensor = GameObject::Create("sensor");
  // After step n the sensor is at 3.1 - 0.25n. The odd tenth keeps it off the exact contact
  // distance: from 3 it would stand at exactly 1 after step 8, where rounding could decide.
  sensor->transform()->setPosition({3.1f, 0, 0});
  auto* sphere = sensor->AddComponent<SphereCollider>();
  sphere->setRadius(0.5f);
  sphere->setIsTrigger(true);
  auto* rb = sensor->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  auto* log = sensor->AddComponent<TouchLog>();
  auto* physics = Runtime::GetModule<PhysicsModule>();
  // Steps once with the two still apart. An enter heard here would skip the loop and leave step at
  // 0, which matches no case.
  physics->PhysicsStep(0.02f);
  int step = 0;
  // The limit ends the loop if no enter comes; by step 20 the sensor is at -1.9, beyond the
  // target's centre.
  while (log->enter == 0 && step < 20) {
    ++step;
    sensor->transform()->Translate(Vector3(-0.25f, 0, 0));
    physics->PhysicsStep(0.02f);
  }
  EXPECT_EQ(step, GetParam().touchStep);
  // One step back returns to the last place without contact, such as 0.85 to 1.1 where contact
  // begins at 1, so the exit is due in this very step.
  sensor->transform()->Translate(Vector3(0.25f, 0, 0));
  physics->PhysicsStep(0.02f);
  EXPECT_EQ(log->exit, 1);
  EXPECT_EQ(log->enter, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereTouchWorldTest,
    ::testing::Values(
        // Each reached once x is at most 1 (3.1 - 0.25 * 9 = 0.85); the capsule along x, whose
        // end is at 0.75, at 1.25; the turned box at 1.207.
        ApproachCase{"Sphere", [](GameObject* go) { go->AddComponent<SphereCollider>(); }, 9},
        ApproachCase{"CapsuleAcross",
                     [](GameObject* go) {
                       auto* c = go->AddComponent<CapsuleCollider>();
                       // The length lies across the approach, so only the capsule's radius decides
                       // the step.
                       c->setHeight(3);
                     },
                     9},
        ApproachCase{"CapsuleEndOn",
                     [](GameObject* go) {
                       auto* c = go->AddComponent<CapsuleCollider>();
                       c->setRadius(0.25f);
                       // Here the height runs from end to end, caps included, unlike Bullet's:
                       // half of 1.5 puts the end at 0.75, and the sensor's 0.5 makes 1.25.
                       c->setHeight(1.5f);
                       c->setDirection(0);
                     },
                     8},
        ApproachCase{"Box", [](GameObject* go) { go->AddComponent<BoxCollider>(); }, 9},
        ApproachCase{"BoxTurned",
                     [](GameObject* go) {
                       go->AddComponent<BoxCollider>();
                       // Turns an upright edge toward the sensor: half the diagonal is 0.707, plus
                       // 0.5 gives 1.207, passed between step 7 (1.35) and step 8 (1.1).
                       go->transform()->setRotation(Quaternion::Euler(0, 45, 0));
                     },
                     8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
