// The physics module's dynamics world against Bullet's: the work it leaves out of the step must
// change nothing, to the bit. Its islands and the order of its contacts are its own (bodies
// joined by touching, contacts in an order of their own, see physics_contact_order_test.cpp):
// the scene's islands are the same in both, and so is the order of its contacts with Bullet's
// own margin of the broad phase's boxes (with a wider one, Bullet's order of the ball's two
// manifolds with the wall is the other one, from when their pair was first met).

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/worker_pool.h"
#include "engine/math/random.h"
#include "engine/physics/body_rotations.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/row_solver.h"
#include "engine/tests/bullet_points.h"

extern btScalar gDbvtMargin;  // Bullet's, which the physics module sets for its world

namespace engine::physics_detail {
namespace {

// A thin wall on a floor, a small fast ball shot at it with continuous collision (which would
// pass through it without), a box thrown at it without (damped), a box resting on the floor and
// one spinning on it (its turning damped alone). Once the resting box sleeps, it is moved, its
// predicted pose overwritten and its velocity set, each without waking it, as the physics module
// does to a sleeping body it places.
template <class WorldType>
class Scene {
 public:
  // The ball's motion threshold is given at step `thresholdAt` (at once for 0, never for -1).
  explicit Scene(bool continuous, int thresholdAt = 0)
      : dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &solver_, &config_),
        thresholdAt_(thresholdAt) {
    world_.getDispatchInfo().m_useContinuous = continuous;
    Add(new btBoxShape(btVector3(10, 0.5f, 10)), 0, btVector3(0, -0.5f, 0));
    Add(new btBoxShape(btVector3(0.02f, 2, 4)), 0, btVector3(3, 2, 0));
    btRigidBody* ball = Add(new btSphereShape(0.05f), 0.1f, btVector3(0, 1, 0));
    ball->setLinearVelocity(btVector3(90, 0, 0));
    if (thresholdAt == 0) ball->setCcdMotionThreshold(0.05f);
    ball->setCcdSweptSphereRadius(0.04f);
    btRigidBody* thrown = Add(new btBoxShape(btVector3(0.2f, 0.2f, 0.2f)), 1, btVector3(0, 2, 1));
    thrown->setLinearVelocity(btVector3(6, 1, 0));
    thrown->setAngularVelocity(btVector3(1, 4, 0));
    thrown->setDamping(0.1f, 0.3f);
    Add(new btBoxShape(btVector3(0.3f, 0.3f, 0.3f)), 2, btVector3(-2, 0.3f, 0));
    btRigidBody* spinning =
        Add(new btBoxShape(btVector3(0.4f, 0.1f, 0.4f)), 1, btVector3(-4, 0.1f, -3));
    spinning->setAngularVelocity(btVector3(0, 6, 0));
    spinning->setDamping(0, 0.5f);
  }

  ~Scene() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  // Steps the world and returns, after every step, each body's transform, the pose predicted
  // for it, its velocities (and those it moved with, which interpolating its pose reads), its
  // inverse inertia in the world's frame and whether it sleeps.
  std::vector<std::vector<float>> Run(int steps, float step = 1.0f / 60) {
    std::vector<std::vector<float>> states;
    for (int s = 0; s < steps; ++s) {
      Disturb(s);
      world_.stepSimulation(step, 0, step);
      std::vector<float>& state = states.emplace_back();
      const auto put = [&](const btVector3& v) {
        state.insert(state.end(), v.m_floats, v.m_floats + 3);
      };
      for (const auto& body : bodies_) {
        for (const btTransform* t :
             {&body->getWorldTransform(), &body->getInterpolationWorldTransform()}) {
          for (int r = 0; r < 3; ++r) put(t->getBasis()[r]);
          put(t->getOrigin());
        }
        put(body->getLinearVelocity());
        put(body->getAngularVelocity());
        put(body->getInterpolationLinearVelocity());
        put(body->getInterpolationAngularVelocity());
        for (int r = 0; r < 3; ++r) put(body->getInvInertiaTensorWorld()[r]);
        state.push_back(body->getHitFraction());
        state.push_back(body->getActivationState() == ISLAND_SLEEPING ? 1.f : 0.f);
      }
    }
    return states;
  }

  WorldType& world() { return world_; }
  float BallX() const { return bodies_[2]->getWorldTransform().getOrigin().x(); }
  // The steps at which the resting box slept.
  const std::vector<int>& RestingBoxSlept() const { return slept_; }

 private:
  // The resting box is disturbed in its sleep: moved a little, its predicted pose overwritten,
  // its velocity and then its turning set (which the step takes for its prediction, then drops),
  // each at its step.
  void Disturb(int step) {
    if (step > 0 && step == thresholdAt_) bodies_[2]->setCcdMotionThreshold(0.05f);
    btRigidBody& box = *bodies_[3];
    const bool asleep = box.getActivationState() == ISLAND_SLEEPING;
    if (asleep) slept_.push_back(step);
    if (!asleep || slept_.size() < 5) return;
    switch (slept_.size()) {
      case 5: {
        btTransform moved = box.getWorldTransform();
        moved.setRotation(btQuaternion(btVector3(0, 1, 0), 0.3f));
        moved.getOrigin() += btVector3(0.01f, 0, 0);
        box.setWorldTransform(moved);
        break;
      }
      case 10:
        box.setInterpolationWorldTransform(btTransform::getIdentity());
        break;
      case 15:
        box.setLinearVelocity(btVector3(0, 0, 0.5f));
        break;
      case 20:
        box.setAngularVelocity(btVector3(0.2f, 0, 0));
        break;
    }
  }

  btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& at) {
    shapes_.emplace_back(shape);
    btRigidBody* body =
        bodies_.emplace_back(
            MakeBody(shape, mass, btTransform(btQuaternion::getIdentity(), at))).get();
    world_.addRigidBody(body);
    return body;
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  WorldType world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<int> slept_;
  int thresholdAt_;
};

struct ContinuousCase {
  const char* name;
  bool continuous;
  int thresholdAt;  // the step the ball is given its motion threshold at (-1: never)
  bool ballStops;   // at the wall, clamped
  friend void PrintTo(const ContinuousCase& c, std::ostream* os) { *os << c.name; }
};

class DynamicsWorldTest : public ::testing::TestWithParam<ContinuousCase> {};

TEST_P(DynamicsWorldTest, StepsAsBulletsWorldDoesToTheBit) {
  // Long enough for the resting box to fall asleep (two seconds still) and be disturbed.
  constexpr int kSteps = 240;
  const btScalar margin = gDbvtMargin;
  gDbvtMargin = 0.05f;
  Scene<btDiscreteDynamicsWorld> bullets(GetParam().continuous, GetParam().thresholdAt);
  Scene<DynamicsWorld> ours(GetParam().continuous, GetParam().thresholdAt);
  const std::vector<std::vector<float>> expected = bullets.Run(kSteps);
  const std::vector<std::vector<float>> got = ours.Run(kSteps);
  gDbvtMargin = margin;
  ASSERT_EQ(got.size(), expected.size());
  for (size_t s = 0; s < got.size(); ++s) {
    ASSERT_EQ(got[s].size(), expected[s].size());
    ASSERT_EQ(std::memcmp(got[s].data(), expected[s].data(), got[s].size() * sizeof(float)), 0)
        << "step " << s;
  }
  EXPECT_GE(ours.RestingBoxSlept().size(), 25u);
  // With continuous collision and its threshold the ball stops at the wall; without either, it
  // passes through.
  if (GetParam().ballStops)
    EXPECT_LT(ours.BallX(), 3);
  else
    EXPECT_GT(ours.BallX(), 3);
}

INSTANTIATE_TEST_SUITE_P(Continuous, DynamicsWorldTest,
                         ::testing::Values(ContinuousCase{"On", true, 0, true},
                                           ContinuousCase{"Off", false, 0, false},
                                           // No body has a threshold: none is clamped.
                                           ContinuousCase{"OnNoThreshold", true, -1, false},
                                           // Given one before it reaches the wall.
                                           ContinuousCase{"OnThresholdLater", true, 1, true},
                                           ContinuousCase{"OffThresholdLater", false, 1, false}),
                         [](const ::testing::TestParamInfo<ContinuousCase>& p) {
                           return std::string(p.param.name);
                         });

// Bullet's count of the bodies' still time towards their sleep, under the still times a world may
// ask (Bullet's two seconds, none, a negative one, sleep turned off): after every step each body's
// activation state and still time are those Bullet's world gives it, the thrown box's too once it
// is put to sleep by hand while it flies (which a world that lets nothing sleep wakes again).
struct ActivationCase {
  const char* name;
  float stillTime;
  bool disabled;
  friend void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }
};

class DynamicsWorldActivationTest : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(DynamicsWorldActivationTest, EachBodysStateIsBulletsAtEveryStep) {
  const ActivationCase& c = GetParam();
  const btScalar margin = gDbvtMargin, stillTime = gDeactivationTime;
  const bool disabled = gDisableDeactivation;
  gDbvtMargin = 0.05f;
  gDeactivationTime = c.stillTime;
  gDisableDeactivation = c.disabled;
  Scene<btDiscreteDynamicsWorld> bullets(true);
  Scene<DynamicsWorld> ours(true);
  for (int s = 0; s < 240; ++s) {
    if (s == 20)
      for (btDiscreteDynamicsWorld* world :
           {static_cast<btDiscreteDynamicsWorld*>(&bullets.world()),
            static_cast<btDiscreteDynamicsWorld*>(&ours.world())})
        world->getCollisionObjectArray()[3]->forceActivationState(ISLAND_SLEEPING);
    bullets.Run(1);
    ours.Run(1);
    const btCollisionObjectArray& expected = bullets.world().getCollisionObjectArray();
    const btCollisionObjectArray& got = ours.world().getCollisionObjectArray();
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i]->getActivationState(), expected[i]->getActivationState())
          << "step " << s << ", body " << i;
      const float gotTime = got[i]->getDeactivationTime();
      const float expectedTime = expected[i]->getDeactivationTime();
      ASSERT_EQ(std::memcmp(&gotTime, &expectedTime, sizeof(float)), 0)
          << "step " << s << ", body " << i;
    }
  }
  gDbvtMargin = margin;
  gDeactivationTime = stillTime;
  gDisableDeactivation = disabled;
}

INSTANTIATE_TEST_SUITE_P(StillTimes, DynamicsWorldActivationTest,
                         ::testing::Values(ActivationCase{"TwoSeconds", 2.0f, false},
                                           ActivationCase{"None", 0.0f, false},
                                           ActivationCase{"Negative", -1.0f, false},
                                           ActivationCase{"SleepTurnedOff", 2.0f, true}),
                         [](const ::testing::TestParamInfo<ActivationCase>& p) {
                           return std::string(p.param.name);
                         });

// A body with a motion state has its pose handed to it after every step, interpolated between
// fixed steps, as Bullet's world hands it; a body without one is passed over, and one asleep keeps
// the pose it was last handed. The body without one is given one halfway through (in a world
// where it is the only one, the others made without theirs), and a callback before each single
// step reads the forces the step began with (gravity in); or a callback after each single step
// gives the body its motion state (then the motion states' pass right after must hand it its
// pose, though the step's count found no body with one).
struct MotionStateCase {
  const char* name;
  float frame;
  int substeps;
  float fixed;
  bool preTick;
  bool lateOnly;  // no motion state before the late one
  bool postTick = false;
  friend void PrintTo(const MotionStateCase& c, std::ostream* os) { *os << c.name; }
};

class DynamicsWorldMotionStateTest : public ::testing::TestWithParam<MotionStateCase> {};

TEST_P(DynamicsWorldMotionStateTest, ABodysMotionStateGetsBulletsPoseAfterEveryStep) {
  const MotionStateCase& c = GetParam();
  struct Setup {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btBoxShape floorShape{btVector3(10, 0.5f, 10)};
    btSphereShape ball{0.2f};
    btRigidBody floor{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape)};
    btDefaultMotionState falling{
        btTransform(btQuaternion(btVector3(0, 0, 1), 0.3f), btVector3(0, 2, 0))};
    btDefaultMotionState resting{btTransform(btQuaternion::getIdentity(), btVector3(3, 0.2f, 0))};
    btDefaultMotionState late;
    std::unique_ptr<btRigidBody> withState, restingWithState, without;
    std::unique_ptr<btDynamicsWorld> world;
    std::vector<float> forces;  // the falling body's force at each single step's start
    int steps = 0;              // the single steps the callback after them has seen
    // While it falls, at the pose it has (which the state hands it); the state then holds a
    // pose far off, which only a motion states' pass gives back.
    void GiveLateState() {
      late.m_graphicsWorldTrans = late.m_startWorldTrans = without->getWorldTransform();
      without->setMotionState(&late);
      late.m_graphicsWorldTrans.setOrigin(btVector3(0, -100, 0));
    }
    void Make(bool ourWorld, bool preTick, bool lateOnly, bool postTick) {
      if (ourWorld)
        world = std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
      else
        world =
            std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
      floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
      world->addRigidBody(&floor);
      btVector3 inertia;
      ball.calculateLocalInertia(1, inertia);
      // Without their motion states, at the places those give.
      const auto made = [&](btDefaultMotionState& state) {
        btRigidBody::btRigidBodyConstructionInfo info(1, lateOnly ? nullptr : &state, &ball,
                                                      inertia);
        info.m_startWorldTransform = state.m_startWorldTrans;
        return std::make_unique<btRigidBody>(info);
      };
      withState = made(falling);
      withState->setAngularVelocity(btVector3(1, 2, 0));
      restingWithState = made(resting);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(-3, 2, 0));
      without = std::make_unique<btRigidBody>(info);
      for (btRigidBody* b : {withState.get(), restingWithState.get(), without.get()})
        world->addRigidBody(b);
      if (preTick)
        world->setInternalTickCallback(
            [](btDynamicsWorld* w, btScalar) {
              auto& self = *static_cast<Setup*>(w->getWorldUserInfo());
              const btVector3& f = self.withState->getTotalForce();
              self.forces.insert(self.forces.end(), f.m_floats, f.m_floats + 3);
            },
            this, true);
      if (postTick)
        world->setInternalTickCallback(
            [](btDynamicsWorld* w, btScalar) {
              auto& self = *static_cast<Setup*>(w->getWorldUserInfo());
              if (++self.steps == 20) self.GiveLateState();
            },
            this, false);
    }
    ~Setup() {
      for (btRigidBody* b : {&floor, withState.get(), restingWithState.get(), without.get()})
        world->removeRigidBody(b);
    }
  };
  Setup bullets, ours;
  bullets.Make(false, c.preTick, c.lateOnly, c.postTick);
  ours.Make(true, c.preTick, c.lateOnly, c.postTick);
  for (int f = 0; f < 300; ++f) {
    if (f == 20 && !c.postTick)
      for (Setup* s : {&bullets, &ours}) s->GiveLateState();
    bullets.world->stepSimulation(c.frame, c.substeps, c.fixed);
    ours.world->stepSimulation(c.frame, c.substeps, c.fixed);
    for (const auto& [got, expected] :
         {std::pair(&ours.falling, &bullets.falling), std::pair(&ours.resting, &bullets.resting),
          std::pair(&ours.late, &bullets.late)})
      ASSERT_EQ(std::memcmp(&got->m_graphicsWorldTrans, &expected->m_graphicsWorldTrans,
                            sizeof(btTransform)),
                0)
          << "frame " << f;
  }
  EXPECT_EQ(ours.restingWithState->getActivationState(), ISLAND_SLEEPING);
  if (!c.lateOnly) EXPECT_LT(ours.falling.m_graphicsWorldTrans.getOrigin().y(), 0.3f);  // landed
  EXPECT_LT(ours.late.m_graphicsWorldTrans.getOrigin().y(), 0.3f);
  EXPECT_EQ(ours.forces, bullets.forces);
  if (c.preTick) {
    ASSERT_FALSE(ours.forces.empty());
    EXPECT_NE(ours.forces[1], 0.f);  // the weight, before the step's prediction
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DynamicsWorldMotionStateTest,
    ::testing::Values(
        // Frames of 1/90 s over fixed steps of 1/60 s: most poses handed are interpolated.
        MotionStateCase{"Substeps", 1.0f / 90, 4, 1.0f / 60, false, false},
        MotionStateCase{"SubstepsPreTick", 1.0f / 90, 4, 1.0f / 60, true, false},
        MotionStateCase{"SubstepsLateOnly", 1.0f / 90, 4, 1.0f / 60, false, true},
        // A single step of each frame's length, as the physics module steps.
        MotionStateCase{"Variable", 1.0f / 60, 0, 1.0f / 60, false, false},
        MotionStateCase{"VariablePreTick", 1.0f / 60, 0, 1.0f / 60, true, false},
        MotionStateCase{"VariableLateOnly", 1.0f / 60, 0, 1.0f / 60, false, true},
        MotionStateCase{"VariableLateOnlyGivenAfterAStep", 1.0f / 60, 0, 1.0f / 60, false, true,
                        true}),
    [](const ::testing::TestParamInfo<MotionStateCase>& p) { return std::string(p.param.name); });

// The solver's passes are set for a full step: a shorter one takes its share of them, rounded up
// (at least one), and a step as long or longer takes them all, as does every step of a world
// given no full step.
struct PassesCase {
  const char* name;
  int passes;
  float step, full;
  int expected;
  friend void PrintTo(const PassesCase& c, std::ostream* os) { *os << c.name; }
};

class DynamicsWorldPassesTest : public ::testing::TestWithParam<PassesCase> {};

TEST_P(DynamicsWorldPassesTest, AShortStepTakesItsShareOfThePasses) {
  const PassesCase& c = GetParam();
  EXPECT_EQ(DynamicsWorld::PassesFor(c.passes, c.step, c.full), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DynamicsWorldPassesTest,
    ::testing::Values(PassesCase{"FullStep", 6, 0.02f, 0.02f, 6},
                      PassesCase{"QuarterStepRoundsUp", 6, 0.005f, 0.02f, 2},
                      PassesCase{"HalfStepTakesHalfNotOneMore", 6, 0.01f, 0.02f, 3},
                      PassesCase{"SixtiethOfTenPasses", 10, 1.0f / 60, 0.02f, 9},
                      PassesCase{"TinyStepTakesOne", 6, 0.0001f, 0.02f, 1},
                      PassesCase{"LongerStepTakesAll", 6, 0.05f, 0.02f, 6},
                      PassesCase{"NoFullStep", 6, 0.005f, 0, 6},
                      PassesCase{"OnePassStaysOne", 1, 0.005f, 0.02f, 1},
                      PassesCase{"NotANumberTakesAll", 6, std::numeric_limits<float>::quiet_NaN(),
                                 0.02f, 6}),
    [](const ::testing::TestParamInfo<PassesCase>& p) { return std::string(p.param.name); });

// Stepped at a quarter of its full step, the world solves every step with 2 of its 6 passes: the
// very bodies of a world set to 2 passes without a full step, its own setting still 6 after.
TEST(DynamicsWorldShortStepTest, SolvesWithItsShareOfThePassesAndKeepsItsSetting) {
  const btScalar margin = gDbvtMargin;
  gDbvtMargin = 0.05f;
  Scene<DynamicsWorld> shortSteps(true), twoPasses(true);
  shortSteps.world().SetFullStep(0.02f);
  shortSteps.world().getSolverInfo().m_numIterations = 6;
  twoPasses.world().getSolverInfo().m_numIterations = 2;
  const std::vector<std::vector<float>> expected = twoPasses.Run(400, 0.005f);
  const std::vector<std::vector<float>> got = shortSteps.Run(400, 0.005f);
  gDbvtMargin = margin;
  ASSERT_EQ(got.size(), expected.size());
  for (size_t s = 0; s < got.size(); ++s) {
    ASSERT_EQ(got[s].size(), expected[s].size());
    ASSERT_EQ(std::memcmp(got[s].data(), expected[s].data(), got[s].size() * sizeof(float)), 0)
        << "step " << s;
  }
  EXPECT_EQ(shortSteps.world().getSolverInfo().m_numIterations, 6);
  EXPECT_LT(shortSteps.BallX(), 3);  // the wall still stops the ball
}

// A body alone in a world without gravity keeps its velocities (a ball turns about a fixed axis):
// whether it counts as still decides alone whether it sleeps. Bullet's sleeping speeds hold for
// every body; a limb (a head-sized ball: I/m = 0.0058 m^2) is also still while v^2 + w.Iw/m
// stays under the square of its linear sleeping speed (0.64).
struct StillCase {
  const char* name;
  bool limb;
  btVector3 linear, angular;
  bool sleeps;
  friend void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }
};

class DynamicsWorldStillTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(DynamicsWorldStillTest, ALimbIsStillWhileItCarriesLittleEnergy) {
  const StillCase& c = GetParam();
  const btScalar deactivation = gDeactivationTime;
  gDeactivationTime = 0.4f;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, 0, 0));
  btSphereShape ball(0.12f);
  btVector3 inertia;
  ball.calculateLocalInertia(1, inertia);
  btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ball, inertia));
  body.setSleepingThresholds(0.8f, c.limb ? 2.5f : 1.0f);
  DynamicsWorld::SetLimb(body, c.limb);
  EXPECT_EQ(DynamicsWorld::IsLimb(body), c.limb);
  world.addRigidBody(&body);
  body.setLinearVelocity(c.linear);
  body.setAngularVelocity(c.angular);
  // Half a second: past the 0.4 s a still body waits.
  for (int s = 0; s < 30; ++s) world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  EXPECT_EQ(body.getActivationState() == ISLAND_SLEEPING, c.sleeps);
  world.removeRigidBody(&body);
  gDeactivationTime = deactivation;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DynamicsWorldStillTest,
    ::testing::Values(
        StillCase{"SlowLimb", true, {0.5f, 0, 0}, {0, 2, 0}, true},
        StillCase{"LimbTurningFastWithLittleEnergy", true, {0.2f, 0, 0}, {0, 8, 0}, true},
        StillCase{"OtherBodyTurningAsFast", false, {0.2f, 0, 0}, {0, 8, 0}, false},
        StillCase{"LimbTurningFastWithMuchEnergy", true, {0.2f, 0, 0}, {0, 12, 0}, false},
        StillCase{"LimbWhoseSpeedAndTurningAddUp", true, {0.7f, 0, 0}, {0, 6, 0}, false},
        StillCase{"LimbAtTheLinearSleepingSpeed", true, {0.85f, 0, 0}, {0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<StillCase>& p) { return std::string(p.param.name); });

// A world (ours or Bullet's) that notes, at each step, what the solver is handed: each object's
// island tag, companion and hit fraction as the islands leave them, and the union's elements
// once grouped.
template <class Base>
class ValuesSeen : public Base {
 public:
  using Base::Base;
  struct Object {
    int tag, companion;
    float hitFraction;
  };
  std::vector<Object> objects;
  std::vector<btElement> elements;

 protected:
  void solveConstraints(btContactSolverInfo& info) override {
    objects.clear();
    for (int i = 0; i < this->m_collisionObjects.size(); ++i) {
      const btCollisionObject* o = this->m_collisionObjects[i];
      objects.push_back({o->getIslandTag(), o->getCompanionId(), o->getHitFraction()});
    }
    Base::solveConstraints(info);
    const btUnionFind& uf = this->getSimulationIslandManager()->getUnionFind();
    elements.assign(&uf.getElement(0), &uf.getElement(0) + uf.getNumElements());
  }
};
using IslandsSeen = ValuesSeen<DynamicsWorld>;

// The objects in the world's list: static and kinematic ones among the moving bodies, which are
// joined into islands by a joint (A and C) and by touching (G stacked on E); B rests on a moving
// kinematic platform, which the solver gives a body of its own at every step and joins nothing.
struct IslandObject {
  const char* name;
  enum Kind { kDynamic, kStatic, kKinematic, kCollider } kind;
  btVector3 at, half;
  int island;  // the place among the moving bodies of the island's first body; -1 for none
};

TEST(DynamicsWorldIslandsTest, MovingBodiesJoinIslandsAroundStaticAndKinematicObjects) {
  const IslandObject table[] = {
      {"A", IslandObject::kDynamic, {0, 5, 0}, {0.2f, 0.2f, 0.2f}, 0},
      {"Floor", IslandObject::kStatic, {0, -0.5f, 0}, {40, 0.5f, 40}, -1},
      {"Platform", IslandObject::kKinematic, {5, 0.5f, 0}, {1, 0.5f, 1}, -1},
      {"B", IslandObject::kDynamic, {5, 1.25f, 0}, {0.25f, 0.25f, 0.25f}, 1},
      {"Post", IslandObject::kCollider, {-20, 1, 0}, {0.5f, 1, 0.5f}, -1},
      {"C", IslandObject::kDynamic, {0, 4, 0}, {0.2f, 0.2f, 0.2f}, 0},
      {"D", IslandObject::kDynamic, {20, 5, 0}, {0.2f, 0.2f, 0.2f}, 3},
      {"E", IslandObject::kDynamic, {-5, 0.25f, 0}, {0.25f, 0.25f, 0.25f}, 4},
      {"G", IslandObject::kDynamic, {-5, 0.75f, 0}, {0.25f, 0.25f, 0.25f}, 4},
  };
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  IslandsSeen world(&dispatcher, &broadphase, &solver, &config);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> bodies;  // by the table's rows, null for a collider
  for (const IslandObject& row : table) {
    btCollisionShape* shape = shapes.emplace_back(std::make_unique<btBoxShape>(row.half)).get();
    const btTransform pose(btQuaternion::getIdentity(), row.at);
    if (row.kind == IslandObject::kCollider) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setWorldTransform(pose);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(o.get());
      bodies.push_back(nullptr);
      objects.push_back(std::move(o));
      continue;
    }
    const float mass = row.kind == IslandObject::kDynamic ? 1 : 0;
    auto body = MakeBody(shape, mass, pose);
    if (row.kind == IslandObject::kKinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(body.get());
    bodies.push_back(body.get());
    objects.push_back(std::move(body));
  }
  btPoint2PointConstraint joint(*bodies[0], *bodies[5], btVector3(0, -0.5f, 0),
                                btVector3(0, 0.5f, 0));
  world.addConstraint(&joint, true);
  for (int s = 0; s < 3; ++s) {
    // The platform moves up a little at each step, carrying B.
    btTransform up = bodies[2]->getWorldTransform();
    up.getOrigin() += btVector3(0, 0.001f, 0);
    bodies[2]->setWorldTransform(up);
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }
  ASSERT_EQ(world.objects.size(), std::size(table));
  for (size_t i = 0; i < std::size(table); ++i) {
    const IslandObject& row = table[i];
    SCOPED_TRACE(row.name);
    const IslandsSeen::Object& seen = world.objects[i];
    EXPECT_EQ(seen.tag, row.island);
    // A moving body has no solver body yet; nor has a static or kinematic object, whatever the
    // solver gave it at the step before.
    EXPECT_EQ(seen.companion, row.island >= 0 ? -1 : -2);
    EXPECT_EQ(seen.hitFraction, 1.0f);
  }
  // Grouped: the moving bodies each once, by island in the islands' order, each element naming
  // its island and its body's place in the world's list.
  ASSERT_EQ(world.elements.size(), 6u);
  std::vector<int> places;
  for (size_t k = 0; k < world.elements.size(); ++k) {
    const btElement& e = world.elements[k];
    ASSERT_GE(e.m_sz, 0);
    ASSERT_LT(e.m_sz, static_cast<int>(std::size(table)));
    EXPECT_EQ(e.m_id, table[e.m_sz].island) << "element " << k;
    if (k > 0) EXPECT_LE(world.elements[k - 1].m_id, e.m_id) << "element " << k;
    places.push_back(e.m_sz);
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int>{0, 3, 5, 6, 7, 8}));
  world.removeConstraint(&joint);
  for (auto& o : objects) world.removeCollisionObject(o.get());
}

// Islands are made again when bodies start or stop touching, the moving bodies being the same:
// a box dropped onto another resting on the floor joins its island while their manifold holds
// points, and parts from it once it is thrown off; a third box far off keeps an island of its own.
TEST(DynamicsWorldIslandsTest, BodiesJoinAnIslandWhileTheyTouchAndPartAfter) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  btBoxShape floorShape(btVector3(20, 0.5f, 20)), shape(btVector3(0.25f, 0.25f, 0.25f));
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btBoxShape& s, float mass, const btVector3& at) {
    btRigidBody* body =
        bodies.emplace_back(MakeBody(&s, mass, btTransform(btQuaternion::getIdentity(), at))).get();
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body);
    return body;
  };
  add(floorShape, 0, btVector3(0, -0.5f, 0));
  btRigidBody* lower = add(shape, 1, btVector3(0, 0.25f, 0));
  btRigidBody* upper = add(shape, 1, btVector3(0, 1.5f, 0));
  btRigidBody* far = add(shape, 1, btVector3(10, 0.25f, 0));
  auto touching = [&] {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
      const bool pair = (mf->getBody0() == lower && mf->getBody1() == upper) ||
                        (mf->getBody0() == upper && mf->getBody1() == lower);
      if (pair && mf->getNumContacts() > 0) return true;
    }
    return false;
  };
  int joined = 0, parted = 0;
  for (int s = 0; s < 120; ++s) {
    if (s == 60) upper->setLinearVelocity(btVector3(6, 3, 0));
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    SCOPED_TRACE(s);
    // The islands are numbered after their first bodies: the lower box's place among the moving
    // bodies is 0, the upper one's 1, the far one's 2.
    const bool together = touching();
    EXPECT_EQ(lower->getIslandTag(), 0);
    EXPECT_EQ(upper->getIslandTag(), together ? 0 : 1);
    EXPECT_EQ(far->getIslandTag(), 2);
    (together ? joined : parted) += 1;
  }
  EXPECT_GT(joined, 20);  // it landed and rested on the lower box
  EXPECT_GT(parted, 40);  // it fell, and flew off
  for (auto& body : bodies) world.removeRigidBody(body.get());
}

// A solver that notes the joints it is handed, in their order, over every batch of a step.
class JointsSeen : public btSequentialImpulseConstraintSolver {
 public:
  std::vector<const btTypedConstraint*> joints;
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                      btDispatcher* dispatcher) override {
    joints.insert(joints.end(), constraints, constraints + numConstraints);
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer,
        dispatcher);
  }
};

// A world without gravity of spheres of one radius, which hands `solver` what it solves; its
// bodies leave it when it goes (its joints must have left before).
struct SpheresWorld {
  explicit SpheresWorld(float radius) : shape(radius) { world.setGravity(btVector3(0, 0, 0)); }
  ~SpheresWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
  btRigidBody* Add(float mass, const btVector3& at) {
    btRigidBody* body =
        bodies.emplace_back(
            MakeBody(&shape, mass, btTransform(btQuaternion::getIdentity(), at))).get();
    world.addRigidBody(body);
    return body;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  JointsSeen solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape shape;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// A static hook and the bodies of two islands, in the world's order: the hook at the top of
// a column of A, B and C, and D and E off to one side.
std::array<btRigidBody*, 6> HookAndTwoIslands(SpheresWorld& spheres) {
  btRigidBody* hook = spheres.Add(0, btVector3(0, 10, 0));
  btRigidBody* d = spheres.Add(1, btVector3(20, 5, 0));
  btRigidBody* e = spheres.Add(1, btVector3(20, 4, 0));
  btRigidBody* a = spheres.Add(1, btVector3(0, 7, 0));
  btRigidBody* b = spheres.Add(1, btVector3(0, 8, 0));
  btRigidBody* c = spheres.Add(1, btVector3(0, 9, 0));
  return {hook, d, e, a, b, c};
}

// Each island solved hands the solver its joints in the world's order, the islands in their
// order (of their first bodies), a sleeping island's joints left out: islands Y (D, E), X (A, B,
// C, and a static hook held to C) and a sleeping Z (F, G), whose joints were added interleaved.
TEST(DynamicsWorldIslandsTest, EachIslandSolvedHandsTheSolverItsJointsInTheWorldsOrder) {
  SpheresWorld spheres(0.1f);
  JointsSeen& solver = spheres.solver;
  DynamicsWorld& world = spheres.world;
  auto [hook, d, e, a, b, c] = HookAndTwoIslands(spheres);
  btRigidBody* f = spheres.Add(1, btVector3(-20, 5, 0));
  btRigidBody* g = spheres.Add(1, btVector3(-20, 4, 0));
  f->forceActivationState(ISLAND_SLEEPING);
  g->forceActivationState(ISLAND_SLEEPING);
  const btVector3 up(0, 0.5f, 0);
  btPoint2PointConstraint ab(*a, *b, up, -up), de(*d, *e, -up, up), hc(*hook, *c, -up, up),
      fg(*f, *g, -up, up), bc(*b, *c, up, -up);
  btTypedConstraint* const added[] = {&ab, &de, &hc, &fg, &bc};
  for (btTypedConstraint* joint : added) world.addConstraint(joint, true);
  const std::vector<const btTypedConstraint*> expected = {&de, &ab, &hc, &bc};
  for (int s = 0; s < 3; ++s) {
    solver.joints.clear();
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    EXPECT_EQ(solver.joints, expected) << "step " << s;
  }
  EXPECT_EQ(f->getActivationState(), ISLAND_SLEEPING);
  for (btTypedConstraint* joint : added) world.removeConstraint(joint);
}

// The joints handed to the solver follow what changes between steps while the islands stay as
// they were (the joins of two moving bodies the same): a joint to a static hook comes and goes
// (going while an island sleeps, which then wakes), one switched off comes (a switched-off joint
// joins nothing, and the solver is handed it all the same). Each row: what changes before the
// step, and the joints the step hands the solver. Islands Y (D, E) and X (A, B, C).
struct ChainStep {
  const char* change;
  std::vector<int> expected;  // of the joints ab, de, bc, hc, off
};

TEST(DynamicsWorldIslandsTest, TheJointsHandedOnFollowTheWorldsJointsAndTheIslandsAwake) {
  SpheresWorld spheres(0.1f);
  JointsSeen& solver = spheres.solver;
  DynamicsWorld& world = spheres.world;
  auto [hook, d, e, a, b, c] = HookAndTwoIslands(spheres);
  const btVector3 up(0, 0.5f, 0);
  btPoint2PointConstraint ab(*a, *b, up, -up), de(*d, *e, -up, up), bc(*b, *c, up, -up),
      hc(*hook, *c, -up, up), off(*a, *c, 2 * up, -2 * up);
  off.setEnabled(false);
  btTypedConstraint* const joints[] = {&ab, &de, &bc, &hc, &off};
  for (btTypedConstraint* joint : {&ab, &de, &bc}) world.addConstraint(joint, true);
  const ChainStep steps[] = {
      {"first", {1, 0, 2}},
      {"the same", {1, 0, 2}},
      {"hook joined", {1, 0, 2, 3}},
      {"the same", {1, 0, 2, 3}},
      {"Y asleep", {0, 2, 3}},
      {"hook let go", {0, 2}},
      {"Y awake", {1, 0, 2}},
      {"switched-off joint added", {1, 0, 2, 4}},
      {"the same", {1, 0, 2, 4}},
  };
  for (const ChainStep& step : steps) {
    const std::string change = step.change;
    if (change == "hook joined") world.addConstraint(&hc, true);
    if (change == "hook let go") world.removeConstraint(&hc);
    if (change == "switched-off joint added") world.addConstraint(&off, true);
    if (change == "Y asleep")
      for (btRigidBody* body : {d, e}) body->forceActivationState(ISLAND_SLEEPING);
    if (change == "Y awake") d->activate(true);
    solver.joints.clear();
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    std::vector<const btTypedConstraint*> expected;
    for (const int j : step.expected) expected.push_back(joints[j]);
    EXPECT_EQ(solver.joints, expected) << step.change;
  }
  EXPECT_EQ(e->getIslandTag(), d->getIslandTag());
  for (btTypedConstraint* joint : {&ab, &de, &bc, &off}) world.removeConstraint(joint);
}

// A body held only to the world's fixed body joins no island with another, so it can leave the
// world and come back (at the end of the list, the last body taking its place) with every island
// as it was, under another island's number: its joint goes with it into its new island, and it is
// solved and moved once a step, each island solved on its own (a batch of one) or all together.
TEST(DynamicsWorldIslandsTest, ABodyHeldToTheFixedBodyThatLeavesAndComesBackMovesOnceAStep) {
  for (const int batch : {1, 128}) {
    SCOPED_TRACE(batch);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    RowSolver solver;
    DynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, 0));
    world.getSolverInfo().m_minimumSolverBatchSize = batch;
    btSphereShape shape(0.1f);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    const auto add = [&](float x) {
      const btTransform at(btQuaternion::getIdentity(), btVector3(x, 0, 0));
      btRigidBody* body = bodies.emplace_back(MakeBody(&shape, 1, at)).get();
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body);
      return body;
    };
    add(-10);
    btRigidBody* held = add(0);
    add(10);
    // Free along x, held on every other axis.
    btGeneric6DofConstraint joint(*held, btTransform::getIdentity(), false);
    joint.setLinearLowerLimit(btVector3(1, 0, 0));
    joint.setLinearUpperLimit(btVector3(-1, 0, 0));
    world.addConstraint(&joint);
    const float dt = 1.0f / 60;
    held->setLinearVelocity(btVector3(1, 0, 0));
    world.stepSimulation(dt, 0, dt);
    const int place = held->getWorldArrayIndex();
    world.removeRigidBody(held);
    world.addRigidBody(held);
    ASSERT_NE(held->getWorldArrayIndex(), place);
    held->setLinearVelocity(btVector3(1, 0, 0));
    world.stepSimulation(dt, 0, dt);
    EXPECT_EQ(held->getWorldTransform().getOrigin().x(), 2 * dt);
    world.removeConstraint(&joint);
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
}

// A moving kinematic body that touches a sleeping island wakes it in the same step: the island's
// joint goes to the solver at once, and its bodies are awake after the step; a sleeping island
// nothing touches stays asleep, its joint left out.
TEST(DynamicsWorldIslandsTest, AKinematicBodyTouchingASleepingIslandWakesItsJointsIntoTheStep) {
  SpheresWorld spheres(0.5f);
  JointsSeen& solver = spheres.solver;
  DynamicsWorld& world = spheres.world;
  auto add = [&](float mass, const btVector3& at) { return spheres.Add(mass, at); };
  btRigidBody* f = add(1, btVector3(0, 0, 0));
  btRigidBody* g = add(1, btVector3(0, 2, 0));
  btRigidBody* p = add(1, btVector3(20, 0, 0));
  btRigidBody* q = add(1, btVector3(20, 2, 0));
  btRigidBody* pusher = add(0, btVector3(0.9f, 0, 0));  // overlaps F
  pusher->setCollisionFlags(pusher->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  pusher->setActivationState(DISABLE_DEACTIVATION);
  for (btRigidBody* body : {f, g, p, q}) body->forceActivationState(ISLAND_SLEEPING);
  const btVector3 up(0, 1, 0);
  btPoint2PointConstraint fg(*f, *g, up, -up), pq(*p, *q, up, -up);
  world.addConstraint(&fg, true);
  world.addConstraint(&pq, true);
  world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  EXPECT_EQ(solver.joints, std::vector<const btTypedConstraint*>{&fg});
  EXPECT_TRUE(f->isActive());
  EXPECT_EQ(p->getActivationState(), ISLAND_SLEEPING);
  EXPECT_EQ(q->getActivationState(), ISLAND_SLEEPING);
  world.removeConstraint(&fg);
  world.removeConstraint(&pq);
}

// Chains of boxes held by our ragdoll joints, falling on a floor, each its own island; with what
// `shared` says from the first step: a moving kinematic slab the first two chains stand on, or
// only the first; a slab flagged static that keeps a mass (the solver gives it a solver body,
// writes its velocity); a static hook the first two hang from (a body whose rotation the world
// keeps); or every chain held to the world's fixed body. The first two kinds are bodies two lanes
// must not share; a body one chain touches alone, and the world's fixed body, they may.
struct ChainsWorld {
  enum class Shared { kNone, kKinematic, kKinematicOne, kStaticWithMass, kHook, kFixedBody };
  ChainsWorld(int chains, Shared shared, WorkerPool* lanes)
      : floorShape(btVector3(50, 1, 50)), box(btVector3(0.1f, 0.2f, 0.1f)),
        slab(btVector3(1, 0.1f, 1)) {
    world.SolveIslandsOn(lanes);
    world.getSolverInfo().m_numIterations = 6;
    floor =
        MakeBody(&floorShape, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    world.addRigidBody(floor.get());
    if (shared == Shared::kKinematic || shared == Shared::kKinematicOne) {
      // Under both chains (its top at 0.2), or a box under the first alone.
      const bool both = shared == Shared::kKinematic;
      const btTransform under(btQuaternion::getIdentity(),
                              both ? btVector3(0.5f, 0.1f, 0) : btVector3(0.3f, 0, 0));
      kinematic = MakeBody(both ? &slab : &box, 0, under);
      kinematic->setCollisionFlags(kinematic->getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
      kinematic->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(kinematic.get());
    }
    if (shared == Shared::kStaticWithMass) {
      const btTransform under(btQuaternion::getIdentity(), btVector3(0.5f, 0.1f, 0));
      kinematic = MakeBody(&slab, 1, under);
      kinematic->setCollisionFlags(kinematic->getCollisionFlags() |
                                   btCollisionObject::CF_STATIC_OBJECT);
      world.addRigidBody(kinematic.get());
    }
    if (shared == Shared::kHook) {
      hook = MakeBody(&box, 0, btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 5, 0)));
      world.addRigidBody(hook.get());
    }
    const btTransform below(btQuaternion::getIdentity(), btVector3(0, -0.25f, 0));
    const btTransform above(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0));
    for (int c = 0; c < chains; ++c) {
      btRigidBody* last = nullptr;
      for (int k = 0; k < 9; ++k) {
        // The first two chains stand either side of x = 0.5, on a slab (its top at 0.2) or over
        // where it would be, under the hook.
        const btVector3 at(c == 0 ? 0.3f : c == 1 ? 0.7f : 3.0f * static_cast<float>(c),
                           0.399f + 0.5f * static_cast<float>(k), 0.05f * static_cast<float>(c));
        const btQuaternion turn(btVector3(0.3f, 0, 1).normalized(), 0.2f * static_cast<float>(k));
        btRigidBody* body = bodies.emplace_back(MakeBody(&box, 1, btTransform(turn, at))).get();
        world.addRigidBody(body);
        if (last) {
          joints.push_back(std::make_unique<ConeTwistJoint>(*last, *body, above, below));
          joints.back()->setLimit(0.5f, 0.4f, 0.3f);
          world.addConstraint(joints.back().get(), true);
        }
        last = body;
      }
      if (hook && c < 2) {
        joints.push_back(std::make_unique<ConeTwistJoint>(*last, *hook, above, below));
        world.addConstraint(joints.back().get(), true);
      }
      if (shared == Shared::kFixedBody) {
        joints.push_back(std::make_unique<ConeTwistJoint>(*last, above));
        world.addConstraint(joints.back().get(), true);
      }
    }
  }
  ~ChainsWorld() {
    for (auto& joint : joints) world.removeConstraint(joint.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
    for (btRigidBody* body : {floor.get(), kinematic.get(), hook.get()})
      if (body) world.removeRigidBody(body);
  }
  std::vector<float> State() const {
    std::vector<float> state;
    for (const auto& body : bodies) AppendState(state, *body);
    return state;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  RowSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape, box, slab;
  std::unique_ptr<btRigidBody> floor, kinematic, hook;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<ConeTwistJoint>> joints;
};

// Islands solved side by side on a pool's lanes leave every body as Bullet's batches leave it, to
// the bit, step after step; a step where two islands share a body the solver writes, or whose
// rows go in a random order, is solved in batches. Each row: the chains, what they share, the
// solver's mode, and whether the lanes solve any step.
TEST(DynamicsWorldIslandsTest, IslandsSolvedOnLanesMoveAsInBatches) {
  using Shared = ChainsWorld::Shared;
  struct Case {
    const char* name;
    int chains;
    Shared shared;
    bool randomOrder;
    bool onLanes;
  };
  const Case cases[] = {
      {"five chains", 5, Shared::kNone, false, true},
      {"two chains", 2, Shared::kNone, false, true},
      {"one chain", 1, Shared::kNone, false, false},
      {"a kinematic slab two chains stand on", 2, Shared::kKinematic, false, false},
      {"a kinematic box one chain stands on", 2, Shared::kKinematicOne, false, true},
      {"a static slab with a mass two chains stand on", 2, Shared::kStaticWithMass, false, false},
      {"a hook two chains hang from", 2, Shared::kHook, false, false},
      {"chains held to the world", 3, Shared::kFixedBody, false, true},
      {"five chains, rows in a random order", 5, Shared::kNone, true, false},
  };
  // Without helpers the tasks are solved one after the other on the caller, as the same tasks.
  WorkerPool helped(3), alone(0);
  for (const Case& c : cases) {
    for (WorkerPool* pool : {&helped, &alone}) {
      SCOPED_TRACE(std::string(c.name) + (pool == &alone ? ", no helpers" : ", three helpers"));
      ChainsWorld lanes(c.chains, c.shared, pool), batches(c.chains, c.shared, nullptr);
      if (c.randomOrder)
        for (ChainsWorld* w : {&lanes, &batches})
          w->world.getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
      for (int step = 0; step < 120; ++step) {
        if (c.shared == Shared::kKinematic || c.shared == Shared::kKinematicOne) {
          for (ChainsWorld* w : {&lanes, &batches}) {
            btTransform at = w->kinematic->getWorldTransform();
            at.getOrigin() += btVector3(0, 0, 0.001f);
            w->kinematic->setWorldTransform(at);
          }
        }
        lanes.world.stepSimulation(1.0f / 50, 0, 1.0f / 50);
        batches.world.stepSimulation(1.0f / 50, 0, 1.0f / 50);
        const std::vector<float> a = lanes.State(), b = batches.State();
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "step " << step;
      }
      EXPECT_EQ(lanes.world.StepsSolvedOnLanes() > 0, c.onLanes);
      EXPECT_EQ(batches.world.StepsSolvedOnLanes(), 0);
    }
  }
}

// Objects that come and go between steps (in the world's list, where one that leaves gives its
// place to the last), and a falling body made kinematic where it is. Each row: what it is, where,
// and the steps before which it comes into the world and leaves it (-1: never).
struct ComingObject {
  const char* name;
  enum Kind { kDynamic, kStatic, kKinematic, kStaticCollider, kKinematicCollider } kind;
  btVector3 at;
  int comes, goes;
};
const ComingObject kComing[] = {
    {"Floor", ComingObject::kStaticCollider, {0, -0.5f, 0}, 0, 6},
    {"A", ComingObject::kDynamic, {0, 10, 0}, 0, 4},
    {"Post", ComingObject::kStaticCollider, {-20, 1, 0}, 0, 1},
    {"B", ComingObject::kDynamic, {10, 10, 0}, 0, -1},
    {"Lift", ComingObject::kKinematic, {20, 1, 0}, 0, -1},
    {"Rail", ComingObject::kKinematicCollider, {30, 1, 0}, 0, -1},
    {"C", ComingObject::kDynamic, {-10, 10, 0}, 2, -1},
    {"Gate", ComingObject::kStaticCollider, {-30, 1, 0}, 2, -1},
    {"Hoist", ComingObject::kKinematic, {40, 1, 0}, 4, -1},
    {"Stand", ComingObject::kStatic, {50, 1, 0}, 3, -1},
    {"D", ComingObject::kDynamic, {-40, 10, 0}, 5, -1},
};
constexpr int kComingSteps = 8;
constexpr int kTurnsKinematic = 3;  // B is made kinematic before this step

// What the solver was handed at a step, object by object in the world's order, with the
// velocities of each kinematic body after the step.
struct SeenObject {
  size_t row;
  IslandsSeen::Object values;
  btVector3 linear, angular;
};

template <class WorldType>
std::vector<std::vector<SeenObject>> RunComingObjects() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  WorldType world(&dispatcher, &broadphase, &solver, &config);
  btBoxShape shape(btVector3(0.25f, 0.25f, 0.25f));
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (const ComingObject& row : kComing) {
    const btTransform pose(btQuaternion::getIdentity(), row.at);
    if (row.kind == ComingObject::kStaticCollider || row.kind == ComingObject::kKinematicCollider) {
      auto& o = objects.emplace_back(std::make_unique<btCollisionObject>());
      o->setCollisionShape(&shape);
      o->setWorldTransform(pose);
      o->setCollisionFlags(row.kind == ComingObject::kStaticCollider
                               ? btCollisionObject::CF_STATIC_OBJECT
                               : btCollisionObject::CF_KINEMATIC_OBJECT);
      continue;
    }
    const float mass = row.kind == ComingObject::kDynamic ? 1 : 0;
    auto body = MakeBody(&shape, mass, pose);
    if (row.kind == ComingObject::kKinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    objects.push_back(std::move(body));
  }
  std::vector<std::vector<SeenObject>> seen;
  for (int s = 0; s < kComingSteps; ++s) {
    for (size_t r = 0; r < std::size(kComing); ++r) {
      btCollisionObject* o = objects[r].get();
      btRigidBody* body = btRigidBody::upcast(o);
      if (kComing[r].goes == s) world.removeCollisionObject(o);
      if (kComing[r].comes != s) continue;
      if (body)
        world.addRigidBody(body);
      else
        world.addCollisionObject(o);
    }
    if (s == kTurnsKinematic) {
      auto* b = static_cast<btRigidBody*>(objects[3].get());
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setMassProps(0, btVector3(0, 0, 0));
    }
    // The kinematic bodies rise and turn a little at each step.
    for (auto& o : objects)
      if (btRigidBody* body = btRigidBody::upcast(o.get());
          body && body->isKinematicObject() && body->isInWorld()) {
        btTransform pose = body->getWorldTransform();
        pose.getOrigin() += btVector3(0, 0.01f, 0.002f);
        pose.setRotation(pose.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.03f));
        body->setWorldTransform(pose);
      }
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    std::vector<SeenObject>& step = seen.emplace_back();
    const btCollisionObjectArray& list = world.getCollisionObjectArray();
    EXPECT_EQ(world.objects.size(), static_cast<size_t>(list.size())) << "step " << s;
    for (int i = 0; i < list.size() && i < static_cast<int>(world.objects.size()); ++i) {
      SeenObject& e = step.emplace_back();
      for (e.row = 0; objects[e.row].get() != list[i];) ++e.row;
      e.values = {world.objects[static_cast<size_t>(i)].tag,
                  world.objects[static_cast<size_t>(i)].companion,
                  world.objects[static_cast<size_t>(i)].hitFraction};
      e.linear = e.angular = btVector3(0, 0, 0);
      if (const btRigidBody* body = btRigidBody::upcast(list[i]);
          body && body->isKinematicObject()) {
        e.linear = body->getLinearVelocity();
        e.angular = body->getAngularVelocity();
      }
    }
  }
  for (auto& o : objects)
    if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
  return seen;
}

TEST(DynamicsWorldIslandsTest, ObjectsThatComeGoOrTurnKinematicTakeBulletsValuesAtEachStep) {
  const auto ours = RunComingObjects<IslandsSeen>();
  const auto bullets = RunComingObjects<ValuesSeen<btDiscreteDynamicsWorld>>();
  ASSERT_EQ(ours.size(), bullets.size());
  for (size_t s = 0; s < ours.size(); ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    ASSERT_EQ(ours[s].size(), bullets[s].size());
    int moving = 0;
    for (size_t i = 0; i < ours[s].size(); ++i) {
      const SeenObject& o = ours[s][i];
      const SeenObject& b = bullets[s][i];
      ASSERT_EQ(o.row, b.row);
      SCOPED_TRACE(kComing[o.row].name);
      // Bullet's tags are its own islands' numbers; here a body falling alone is its own island,
      // numbered by its place among the moving bodies.
      EXPECT_EQ(o.values.tag, b.values.tag < 0 ? -1 : moving);
      if (b.values.tag >= 0) ++moving;
      EXPECT_EQ(o.values.companion, b.values.companion);
      EXPECT_EQ(o.values.hitFraction, b.values.hitFraction);
      EXPECT_EQ(std::memcmp(&o.linear, &b.linear, sizeof(btVector3)), 0);
      EXPECT_EQ(std::memcmp(&o.angular, &b.angular, sizeof(btVector3)), 0);
    }
  }
  // The kinematic bodies that came last and were made so moved with velocities of their own.
  const auto& last = ours.back();
  for (const char* name : {"Hoist", "B"})
    EXPECT_TRUE(std::any_of(last.begin(), last.end(), [name](const SeenObject& e) {
      return kComing[e.row].name == std::string(name) && e.linear.y() > 0;
    })) << name;
}

// Sleeping bodies changed without a counted update: a box floating without gravity, asleep in the
// air (no contact, so the solver writes nothing of it), woken by activate() alone, which moves it
// only in its last bits before it sleeps again; and a crate asleep on the floor given an impulse
// that sets its velocity without waking it. Every pose, predicted pose and velocity after every
// step as in Bullet's world, to the bit.
template <class WorldType>
std::vector<std::vector<float>> RunUncountedChanges(int steps) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  WorldType world(&dispatcher, &broadphase, &solver, &config);
  btBoxShape floorShape(btVector3(10, 0.5f, 10)), boxShape(btVector3(0.3f, 0.2f, 0.25f));
  btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&floor);
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
  info.m_startWorldTransform =
      btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(0, 3, 0));
  btRigidBody floater(info);
  floater.setFlags(floater.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  floater.setGravity(btVector3(0, 0, 0));
  world.addRigidBody(&floater);
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(3, 0.25f, 0));
  btRigidBody crate(info);
  world.addRigidBody(&crate);
  std::vector<std::vector<float>> states;
  for (int s = 0; s < steps; ++s) {
    if (s == 200) {
      EXPECT_EQ(floater.getActivationState(), ISLAND_SLEEPING);
      floater.activate();
    }
    if (s == 250) {
      EXPECT_EQ(crate.getActivationState(), ISLAND_SLEEPING);
      crate.applyCentralImpulse(btVector3(0, 0, 0.2f));
    }
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    std::vector<float>& state = states.emplace_back();
    for (const btRigidBody* body : {&floater, &crate}) {
      for (const btTransform* t :
           {&body->getWorldTransform(), &body->getInterpolationWorldTransform()}) {
        for (int r = 0; r < 3; ++r)
          state.insert(state.end(), t->getBasis()[r].m_floats, t->getBasis()[r].m_floats + 3);
        state.insert(state.end(), t->getOrigin().m_floats, t->getOrigin().m_floats + 3);
      }
      for (const btVector3* v : {&body->getLinearVelocity(), &body->getAngularVelocity()})
        state.insert(state.end(), v->m_floats, v->m_floats + 3);
      state.push_back(body->getActivationState() == ISLAND_SLEEPING ? 1.f : 0.f);
    }
  }
  EXPECT_EQ(floater.getActivationState(), ISLAND_SLEEPING);
  for (btRigidBody* body : {&floor, &floater, &crate}) world.removeRigidBody(body);
  return states;
}

TEST(DynamicsWorldRestTest, SleepingBodiesChangedWithoutACountedUpdateStepAsInBulletsWorld) {
  constexpr int kSteps = 420;
  const auto ours = RunUncountedChanges<DynamicsWorld>(kSteps);
  const auto bullets = RunUncountedChanges<btDiscreteDynamicsWorld>(kSteps);
  ASSERT_EQ(ours.size(), bullets.size());
  for (size_t s = 0; s < ours.size(); ++s) {
    ASSERT_EQ(ours[s].size(), bullets[s].size());
    ASSERT_EQ(std::memcmp(ours[s].data(), bullets[s].data(), ours[s].size() * sizeof(float)), 0)
        << "step " << s;
  }
}

// The rotation of a body's basis asked after each step, as the physics module's write-back of
// the body's pose asks it, under the body's place in the world's list: a tumbling body that takes
// another's place when that one leaves the world is handed its own basis's rotation, and keeps
// stepping to the bit as it does in a world of its own.
TEST(DynamicsWorldRotationsTest, ABodyTakingAnothersPlaceIsHandedItsOwnRotation) {
  struct Setup {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape shape{btVector3(0.3f, 0.1f, 0.2f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* Add(const btVector3& at, const btVector3& turning) {
      const btTransform pose(btQuaternion(btVector3(1, 2, 3).normalized(), 0.4f), at);
      btRigidBody* body = bodies.emplace_back(MakeBody(&shape, 1, pose)).get();
      body->setAngularVelocity(turning);
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body);
      return body;
    }
    // Steps, then asks each body's rotation as the write-back does.
    void Step() {
      world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
      for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        rotations.push_back(
            world.Rotations().Of(o->getWorldArrayIndex(), o->getWorldTransform().getBasis()));
      }
    }
    std::vector<btQuaternion> rotations;
  };
  Setup both, alone;
  btRigidBody* leaving = both.Add(btVector3(-10, 5, 0), btVector3(3, -1, 2));
  btRigidBody* staying = both.Add(btVector3(10, 5, 0), btVector3(-2, 4, 1));
  btRigidBody* lone = alone.Add(btVector3(10, 5, 0), btVector3(-2, 4, 1));
  for (int s = 0; s < 40; ++s) {
    if (s == 10) {
      both.world.removeRigidBody(leaving);
      ASSERT_EQ(staying->getWorldArrayIndex(), 0);
    }
    both.Step();
    alone.Step();
    const btQuaternion& rotation = both.rotations.back();
    const btQuaternion& expected = alone.rotations.back();
    ASSERT_EQ(std::memcmp(&rotation, &expected, sizeof(btQuaternion)), 0) << "step " << s;
    for (const auto& [ours, theirs] :
         {std::pair(&staying->getWorldTransform(), &lone->getWorldTransform()),
          std::pair(&staying->getInterpolationWorldTransform(),
                    &lone->getInterpolationWorldTransform())})
      ASSERT_EQ(std::memcmp(ours, theirs, sizeof(btTransform)), 0) << "step " << s;
  }
  for (Setup* setup : {&both, &alone})
    for (auto& body : setup->bodies)
      if (body->isInWorld()) setup->world.removeRigidBody(body.get());
}

// Our solver reads the rotations of the bases the world noted at its prediction, and its finish
// integrates the bodies it solved (from the rotation it read, or the one of the pose its split
// impulse moved) where the world's integration would integrate each the same: each scene steps
// with our solver as with Bullet's, to the bit. A box sunk into the floor and spinning (the split
// impulse turns it out); a box turned in its sleep (not predicted again: it keeps its prediction
// at the steps after) and then struck awake by another; a sleeping box that takes the place of a
// tumbling box that left the world, and is then struck awake; a fast ball whose motion is clamped
// for continuous collision (the world then integrates every body itself, the ball's clamp
// reading the poses of the bodies integrated before it) shot at a thin wall; the world
// solved as one group (Bullet's islands' walk, whose integration is the world's).
struct NotedCase {
  const char* name;
  bool sunk;            // the first box starts sunk into the floor, spinning
  int turnAt;           // the step the resting box is turned in its sleep (-1: never)
  int leaveAt;          // the step the box before the resting one leaves the world (-1: never)
  int strikeAt;         // the step a box is thrown at the resting one (-1: never)
  bool continuous = false;  // a fast ball shot at the resting box with continuous collision
  bool oneGroup = false;    // the islands not split
  friend void PrintTo(const NotedCase& c, std::ostream* os) { *os << c.name; }
};

template <class Solver>
class NotedScene {
 public:
  explicit NotedScene(const NotedCase& c) : case_(c) {
    Add(btVector3(10, 0.5f, 10), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // The first box: sunk and spinning, or far off and still; a box tumbling in the air with its
    // sleep turned off; the box thrown at the resting one; the resting box, last, which takes
    // the tumbling box's place when that one leaves (the world's last object takes the place).
    btRigidBody* first =
        Add(btVector3(0.3f, 0.2f, 0.4f), 1,
            btTransform(btQuaternion(btVector3(1, 0, 1).normalized(), 0.3f),
                        c.sunk ? btVector3(4, 0.15f, 0) : btVector3(4, 0.45f, 0)));
    if (c.sunk) first->setAngularVelocity(btVector3(1, 5, -2));
    leaving_ = Add(btVector3(0.2f, 0.2f, 0.2f), 1,
                   btTransform(btQuaternion::getIdentity(), btVector3(-4, 30, 0)));
    leaving_->setAngularVelocity(btVector3(3, -1, 2));
    leaving_->setActivationState(DISABLE_DEACTIVATION);
    thrown_ = Add(btVector3(0.2f, 0.2f, 0.2f), 1,
                  btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 5)));
    resting_ = Add(btVector3(0.3f, 0.3f, 0.3f), 2,
                   btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)));
    world_.getDispatchInfo().m_useContinuous = c.continuous;
    if (c.continuous) {
      btCollisionShape* shape = shapes_.emplace_back(std::make_unique<btSphereShape>(0.05f)).get();
      btRigidBody* ball =
          bodies_
              .emplace_back(MakeBody(
                  shape, 0.1f, btTransform(btQuaternion::getIdentity(), btVector3(-3, 0.3f, -2))))
              .get();
      ball->setLinearVelocity(btVector3(90, 0, 0));
      ball->setAngularVelocity(btVector3(0, 20, 5));
      ball->setCcdMotionThreshold(0.05f);
      ball->setCcdSweptSphereRadius(0.04f);
      world_.addRigidBody(ball);
      ball_ = ball;
      // A thin wall across its flight, which it would pass through between two steps.
      Add(btVector3(0.02f, 2, 1), 0, btTransform(btQuaternion::getIdentity(), btVector3(2, 2, -2)));
    }
    world_.getSimulationIslandManager()->setSplitIslands(!c.oneGroup);
  }

  ~NotedScene() {
    for (auto& b : bodies_)
      if (b->isInWorld()) world_.removeRigidBody(b.get());
  }

  // Each step's poses and velocities of the bodies in the world.
  std::vector<std::vector<float>> Run(int steps) {
    std::vector<std::vector<float>> states;
    for (int s = 0; s < steps; ++s) {
      if (s == case_.turnAt) {
        EXPECT_EQ(resting_->getActivationState(), ISLAND_SLEEPING);
        btTransform turned = resting_->getWorldTransform();
        turned.setRotation(btQuaternion(btVector3(0, 1, 0), 0.4f));
        resting_->setWorldTransform(turned);
      }
      if (s == case_.leaveAt) {
        const int place = leaving_->getWorldArrayIndex();
        world_.removeRigidBody(leaving_);
        EXPECT_EQ(resting_->getWorldArrayIndex(), place);
        EXPECT_EQ(resting_->getActivationState(), ISLAND_SLEEPING);
      }
      if (s == case_.strikeAt) {
        thrown_->setLinearVelocity(btVector3(0, 1, -8));
        thrown_->setAngularVelocity(btVector3(2, 0, 3));
        thrown_->activate(true);
      }
      world_.stepSimulation(1.0f / 60, 0, 1.0f / 60);
      if (ball_ && ball_->getHitFraction() < 1) ballClamped_ = true;
      std::vector<float>& state = states.emplace_back();
      for (const auto& body : bodies_)
        if (body->isInWorld()) AppendState(state, *body);
    }
    return states;
  }

  bool RestingBoxAwake() const { return resting_->getActivationState() != ISLAND_SLEEPING; }
  // Whether a step clamped the ball's motion (its hit fraction left under 1 after the step).
  bool BallClamped() const { return ballClamped_; }

 private:
  btRigidBody* Add(const btVector3& half, float mass, const btTransform& at) {
    btCollisionShape* shape = shapes_.emplace_back(std::make_unique<btBoxShape>(half)).get();
    btRigidBody* body = bodies_.emplace_back(MakeBody(shape, mass, at)).get();
    world_.addRigidBody(body);
    return body;
  }

  const NotedCase case_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  Solver solver_;
  DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  btRigidBody* leaving_ = nullptr;
  btRigidBody* resting_ = nullptr;
  btRigidBody* thrown_ = nullptr;
  btRigidBody* ball_ = nullptr;
  bool ballClamped_ = false;
};

class DynamicsWorldNotedTest : public ::testing::TestWithParam<NotedCase> {};

TEST_P(DynamicsWorldNotedTest, StepsWithOurSolverAsWithBulletsToTheBit) {
  constexpr int kSteps = 300;
  NotedScene<RowSolver> ours(GetParam());
  NotedScene<btSequentialImpulseConstraintSolver> bullets(GetParam());
  const auto got = ours.Run(kSteps);
  const auto expected = bullets.Run(kSteps);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t s = 0; s < got.size(); ++s) {
    ASSERT_EQ(got[s].size(), expected[s].size());
    ASSERT_EQ(std::memcmp(got[s].data(), expected[s].data(), got[s].size() * sizeof(float)), 0)
        << "step " << s;
  }
  if (GetParam().strikeAt >= 0) EXPECT_TRUE(ours.RestingBoxAwake());
  if (GetParam().continuous) EXPECT_TRUE(ours.BallClamped());
}

// The resting box sleeps after Bullet's two seconds still (some 130 steps from its start).
INSTANTIATE_TEST_SUITE_P(Scenes, DynamicsWorldNotedTest,
                         ::testing::Values(NotedCase{"SunkAndSpinning", true, -1, -1, -1},
                                           NotedCase{"TurnedInItsSleepThenStruck", false, 200, -1,
                                                     230},
                                           NotedCase{"TakesALeftPlaceThenStruck", false, -1, 200,
                                                     230},
                                           NotedCase{"ContinuousBall", true, -1, -1, -1, true},
                                           NotedCase{"OneGroup", true, 200, -1, 230, false, true}),
                         [](const ::testing::TestParamInfo<NotedCase>& p) {
                           return std::string(p.param.name);
                         });

// The rotation made of a basis is getRotation's to the bit: turns under a half-turn (a positive
// trace), half-turns about each axis and about the diagonals between two (where the diagonal's
// entries tie and Bullet's choice of the largest decides), a basis of zeros (a place's first
// basis), a basis slightly off a rotation, one with a NaN, and random turns (a third of them
// near a half-turn).
TEST(DynamicsWorldRotationsTest, TheRotationMadeOfABasisIsBulletsToTheBit) {
  std::vector<btMatrix3x3> bases;
  const auto turn = [&](const btVector3& axis, float angle) {
    bases.emplace_back(btQuaternion(axis.normalized(), angle));
  };
  const float half = SIMD_PI;
  for (const btVector3& axis :
       {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1), btVector3(1, 1, 0),
        btVector3(1, 0, 1), btVector3(0, 1, 1), btVector3(1, 1, 1), btVector3(-1, 2, 0.5f)})
    for (const float angle : {0.0f, 0.3f, 2.0f, half * 2 / 3, half, -half, 4.0f}) turn(axis, angle);
  bases.emplace_back(0, 0, 0, 0, 0, 0, 0, 0, 0);
  bases.emplace_back(-1, 0, 0, 0, -1, 0, 0, 0, -1);
  bases.emplace_back(0.2f, 1, 0, -1, 0.2f, 0, 0, 0, -0.9f);
  bases.emplace_back(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 1, 0, 0, 0, 1);
  RandomSource r(23);
  for (int i = 0; i < 600; ++i) {
    const btVector3 axis(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f) + 0.01f);
    turn(axis, i % 3 == 0 ? r.Range(2.8f, 3.5f) : r.Range(-6.3f, 6.3f));
  }
  int largeTurns = 0;
  for (const btMatrix3x3& basis : bases) {
    btQuaternion expected;
    basis.getRotation(expected);
    const btQuaternion made = BodyRotations::Made(basis);
    ASSERT_EQ(std::memcmp(&made, &expected, sizeof(btQuaternion)), 0)
        << basis[0].x() << " " << basis[1].y() << " " << basis[2].z();
    largeTurns += basis[0].x() + basis[1].y() + basis[2].z() > 0 ? 0 : 1;
  }
  EXPECT_GT(largeTurns, 200);
}

}  // namespace
}  // namespace engine::physics_detail
