// Rigidbody settings written while the body is in the world: each is taken up by the next step
// (the step reads only the bodies whose settings were written), a body destroyed with a written
// setting pending leaves the others' changes intact, and copies carry the settings.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

class PhysicsBodySettingsTest : public coverline::testing::EngineTest {
 public:
  static void PhysicsSteps(int n) {
    auto* m = Runtime::GetModule<PhysicsModule>();
    for (int i = 0; i < n; ++i) m->PhysicsStep(kDt);
  }
  // A floor (top at 0.5) and a crate falling towards it from 3 (awake: a resting body sleeps,
  // and only a call on it would wake it).
  void SetUp() override {
    EngineTest::SetUp();
    floor = GameObject::Create("floor");
    floor->AddComponent<BoxCollider>()->setSize({10, 1, 10});
    crate = GameObject::Create("crate");
    crate->transform()->setPosition({0, 3, 0});
    crate->AddComponent<BoxCollider>();
    body = crate->AddComponent<Rigidbody>();
    PhysicsSteps(10);
    written = Height();
  }
  float Height() const { return crate->transform()->position().y; }

  GameObject* floor = nullptr;
  GameObject* crate = nullptr;
  Rigidbody* body = nullptr;
  float written = 0;  // the height when a setting is written
  Vector3 speed;      // the velocity then
};

struct SettingCase {
  std::string name;
  std::function<void(PhysicsBodySettingsTest&)> write;
  std::function<void(PhysicsBodySettingsTest&)> check;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.name;
}

class PhysicsBodySettingCaseTest : public PhysicsBodySettingsTest,
                                   public ::testing::WithParamInterface<SettingCase> {};

TEST_P(PhysicsBodySettingCaseTest, ASettingWrittenOnAFallingBodyTakesEffectAtTheNextSteps) {
  ASSERT_GT(written, 2.5f);
  GetParam().write(*this);
  PhysicsSteps(100);
  GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PhysicsBodySettingCaseTest,
    ::testing::Values(
        // Off, it falls through the floor.
        SettingCase{"CollisionsOff", [](auto& t) { t.body->detectCollisions = false; },
                    [](auto& t) { EXPECT_LT(t.Height(), 0.0f); }},
        // Off, with the floor gone, it keeps the speed it had.
        SettingCase{"GravityOff",
                    [](auto& t) {
                      t.body->useGravity = false;
                      t.speed = t.body->velocity();
                      t.floor->SetActive(false);
                    },
                    [](auto& t) {
                      EXPECT_NEAR(t.body->velocity().y, t.speed.y, 1e-3f);
                      EXPECT_NEAR(t.Height(), t.written + 2 * t.speed.y, 0.05f);
                    }},
        // Kinematic, it stays where it was.
        SettingCase{"Kinematic", [](auto& t) { t.body->isKinematic = true; },
                    [](auto& t) { EXPECT_NEAR(t.Height(), t.written, 0.01f); }},
        // Kinematic for a few steps, then dynamic again: it falls onto the floor.
        SettingCase{"DynamicAgain",
                    [](auto& t) {
                      t.body->isKinematic = true;
                      t.PhysicsSteps(5);
                      t.body->isKinematic = false;
                    },
                    [](auto& t) { EXPECT_NEAR(t.Height(), 1.0f, 0.05f); }}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

// Two crates get new settings in the same frame and one of them is destroyed at once: the other
// still takes its setting up.
TEST_F(PhysicsBodySettingsTest, ABodyDestroyedWithAWrittenSettingLeavesTheOthersChanges) {
  GameObject* other = GameObject::Create("other");
  other->transform()->setPosition({3, 3, 0});
  other->AddComponent<BoxCollider>();
  Rigidbody* otherBody = other->AddComponent<Rigidbody>();
  PhysicsSteps(10);
  otherBody->detectCollisions = false;
  body->detectCollisions = false;
  DestroyImmediate(crate);
  PhysicsSteps(100);
  EXPECT_LT(other->transform()->position().y, 0.0f);
}

TEST_F(PhysicsBodySettingsTest, ACopyCarriesTheSettings) {
  body->mass = 3;
  body->isKinematic = true;
  body->useGravity = false;
  body->detectCollisions = false;
  body->constraints = kFreezeRotation;
  body->centerOfMass = Vector3(0, 0.25f, 0);
  GameObject* copy = Instantiate(crate);
  const Rigidbody* rb = copy->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 3.0f);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_FALSE(rb->detectCollisions);
  EXPECT_EQ(rb->constraints, kFreezeRotation);
  EXPECT_EQ(rb->centerOfMass.get(), Vector3(0, 0.25f, 0));
}

// A body turning without gravity keeps its centre of mass (in its object's space, scaled with
// it) on a straight line while its object's origin goes round it: each step writes the object
// back at the body's pose less the turned centre.
struct CentreCase {
  const char* name;
  Vector3 centre, scale;
  friend void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsBodyCentreTest : public PhysicsBodySettingsTest,
                              public ::testing::WithParamInterface<CentreCase> {};

TEST_P(PhysicsBodyCentreTest, ATurningBodyMovesItsCentreOfMassOnAStraightLine) {
  const CentreCase& c = GetParam();
  crate->transform()->setLocalScale(c.scale);
  body->useGravity = false;
  body->angularDrag = 0;
  body->centerOfMass = c.centre;
  PhysicsSteps(1);
  body->setVelocity({1, 0, 0});
  body->setAngularVelocity({0, 0, 3});
  const Vector3 start = body->worldCenterOfMass();
  const Quaternion turnedFrom = crate->transform()->rotation();
  PhysicsSteps(50);
  const Vector3 centre = body->worldCenterOfMass();
  EXPECT_NEAR(centre.x, start.x + 50 * kDt, 1e-4f);
  EXPECT_NEAR(centre.y, start.y, 1e-4f);
  EXPECT_NEAR(centre.z, start.z, 1e-4f);
  // Turned about its centre: the origin lies off it by the turned, scaled centre.
  const Vector3 offset = crate->transform()->rotation() * Vector3::Scale(c.centre, c.scale);
  const Vector3 origin = crate->transform()->position();
  EXPECT_NEAR(origin.x + offset.x, centre.x, 1e-4f);
  EXPECT_NEAR(origin.y + offset.y, centre.y, 1e-4f);
  // Three radians in the second (172 degrees).
  EXPECT_NEAR(Quaternion::Angle(turnedFrom, crate->transform()->rotation()), 171.9f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsBodyCentreTest,
    ::testing::Values(CentreCase{"AtTheOrigin", {0, 0, 0}, {1, 1, 1}},
                      CentreCase{"Above", {0, 0.25f, 0}, {1, 1, 1}},
                      CentreCase{"AsideOfAScaledBody", {0.2f, 0, 0.1f}, {2, 2, 2}}),
    [](const ::testing::TestParamInfo<CentreCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine
