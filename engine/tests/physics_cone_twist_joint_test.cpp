// The ragdoll joint against Bullet's cone-twist joint: the rows it gives the solver and the
// world it steps must be Bullet's to the bit, or a seed would no longer pin a game.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/row_solver.h"
#include "engine/tests/bullet_points.h"

namespace engine::physics_detail {
namespace {

struct Limits {
  const char* name;
  float swing1, swing2, twist, softness;
  bool toWorld = false;  // held by the world instead of a second body
  friend void PrintTo(const Limits& l, std::ostream* os) { *os << l.name; }
};

// Every path of the joint: a round and an elliptic cone, limits giving way or hard, each swing
// held (a hinge), both held (welded), the twist held, and a joint to the world.
const Limits kLimits[] = {
    {"SoftCone", 0.6f, 0.6f, 1.2f, 0.8f},     {"EllipticCone", 0.7f, 0.3f, 0.5f, 0.8f},
    {"HardCone", 0.4f, 0.5f, 0.2f, 1.0f},     {"HingeAboutY", 0.01f, 0.6f, 0.3f, 0.8f},
    {"HingeAboutZ", 0.6f, 0.02f, 0.3f, 0.8f}, {"Welded", 0.01f, 0.01f, 0.3f, 1.0f},
    {"TwistHeld", 0.5f, 0.5f, 0.0f, 0.8f},    {"HeldByTheWorld", 0.5f, 0.4f, 0.6f, 0.8f, true},
};

btTransform RandomFrame(RandomSource& r, float reach, float turn = 3.1f) {
  btVector3 axis(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
  if (axis.length2() < 1e-4f) axis = btVector3(0, 1, 0);
  return btTransform(
      btQuaternion(axis.normalized(), r.Range(-turn, turn)),
      btVector3(r.Range(-reach, reach), r.Range(-reach, reach), r.Range(-reach, reach)));
}

// Bullet's joint and ours over the same bodies, with the same frames and limits.
struct JointPair {
  std::unique_ptr<btConeTwistConstraint> bullets;
  std::unique_ptr<ConeTwistJoint> ours;

  JointPair(const Limits& l, btRigidBody& a, btRigidBody& b, const btTransform& inA,
            const btTransform& inB) {
    if (l.toWorld) {
      bullets = std::make_unique<btConeTwistConstraint>(a, inA);
      ours = std::make_unique<ConeTwistJoint>(a, inA);
    } else {
      bullets = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
      ours = std::make_unique<ConeTwistJoint>(a, b, inA, inB);
    }
    bullets->setLimit(l.swing1, l.swing2, l.twist, l.softness);
    ours->setLimit(l.swing1, l.swing2, l.twist, l.softness);
  }
};

// The rows as Bullet's solver lays them out and fills them after asking the joint their count.
std::vector<btSolverConstraint> FilledRows(btTypedConstraint& joint) {
  std::vector<btSolverConstraint> rows(6);
  for (btSolverConstraint& row : rows) {
    std::memset(static_cast<void*>(&row), 0, sizeof row);
    row.m_lowerLimit = -SIMD_INFINITY;
    row.m_upperLimit = SIMD_INFINITY;
  }
  btTypedConstraint::btConstraintInfo2 info2;
  info2.fps = 60;
  info2.erp = 0.2f;
  info2.m_J1linearAxis = rows[0].m_contactNormal1;
  info2.m_J1angularAxis = rows[0].m_relpos1CrossNormal;
  info2.m_J2linearAxis = rows[0].m_contactNormal2;
  info2.m_J2angularAxis = rows[0].m_relpos2CrossNormal;
  info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
  info2.m_constraintError = &rows[0].m_rhs;
  info2.cfm = &rows[0].m_cfm;
  info2.m_lowerLimit = &rows[0].m_lowerLimit;
  info2.m_upperLimit = &rows[0].m_upperLimit;
  info2.m_damping = 1;
  info2.m_numIterations = 10;
  joint.getInfo2(&info2);
  return rows;
}

std::vector<btSolverConstraint> Rows(btTypedConstraint& joint, int& count) {
  btTypedConstraint::btConstraintInfo1 info1;
  joint.getInfo1(&info1);
  count = info1.m_numConstraintRows;
  return FilledRows(joint);
}

class ConeTwistJointTest : public ::testing::TestWithParam<Limits> {};

TEST_P(ConeTwistJointTest, GivesTheRowsBulletsJointGivesToTheBit) {
  const Limits& l = GetParam();
  RandomSource r(20261229);
  btSphereShape shape(0.2f);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, btVector3(0.1f, 0.1f, 0.1f));
  btRigidBody a(info), b(info);
  int pastSwing = 0, pastTwist = 0;
  for (int i = 0; i < 3000; ++i) {
    // Poses from near the joint's rest (its two frames together) to far past its limits.
    const btTransform inA = RandomFrame(r, 0.5f), inB = RandomFrame(r, 0.5f);
    a.setWorldTransform(RandomFrame(r, 2));
    b.setWorldTransform(r.value() < 0.5f ? a.getWorldTransform() * inA *
                                               RandomFrame(r, 0.05f, 0.8f) * inB.inverse()
                                         : RandomFrame(r, 2));
    JointPair joints(l, a, b, inA, inB);
    int theirCount = 0, ourCount = 0;
    const std::vector<btSolverConstraint> theirs = Rows(*joints.bullets, theirCount);
    const std::vector<btSolverConstraint> ours = Rows(*joints.ours, ourCount);
    ASSERT_EQ(ourCount, theirCount) << "pose " << i;
    ASSERT_EQ(std::memcmp(ours.data(), theirs.data(), ours.size() * sizeof ours[0]), 0)
        << "pose " << i;
    EXPECT_EQ(joints.ours->pastSwingLimit(), joints.bullets->isPastSwingLimit());
    EXPECT_EQ(joints.ours->pastTwistLimit(), joints.bullets->getSolveTwistLimit() != 0);
    pastSwing += joints.ours->pastSwingLimit();
    pastTwist += joints.ours->pastTwistLimit();
  }
  // The poses pass each limit often, so the limits' rows were compared.
  EXPECT_GT(pastSwing, 300);
  EXPECT_GT(pastTwist, 300);
}

// Turns of B against A that random poses hardly reach: the frames together, a swing right round
// (the cone's arc then has no axis of its own and Bullet picks one across), swings about each of
// the frame's swing axes alone, a twist past half a turn each way, and a swing with a twist.
struct Turn {
  const char* name;
  btVector3 axis;
  float angle;
};
const Turn kTurns[] = {
    {"AtRest", {1, 0, 0}, 0},
    {"SwungRightRoundAboutY", {0, 1, 0}, SIMD_PI},
    {"SwungRightRoundAboutZ", {0, 0, 1}, -SIMD_PI},
    {"SwungAboutY", {0, 1, 0}, 0.9f},
    {"SwungAboutZ", {0, 0, 1}, -0.9f},
    {"TwistedPastHalfATurn", {1, 0, 0}, 3.6f},
    {"TwistedBackPastHalfATurn", {1, 0, 0}, -3.6f},
    {"SwungAndTwisted", {1, 1, 0}, 2.5f},
};

// The joint's frames level with the bodies' and turned in them.
const btTransform kFrames[] = {
    btTransform::getIdentity(),
    btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(0.2f, 0, -0.1f))};

// Both joints with B's frame turned against A's by `angle` about `axis` (of the joint's space):
// the same rows and the same limits passed. Returns the limits passed (1 the swing's, 2 the
// twist's).
int ExpectBulletsRows(const Limits& l, const btTransform& inA, const btVector3& axis,
                      float angle) {
  btSphereShape shape(0.2f);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, btVector3(0.1f, 0.1f, 0.1f));
  btRigidBody a(info), b(info);
  a.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(1, 2, 3)));
  const btTransform jointA = a.getWorldTransform() * inA;
  // B's frame is A's turned; B sits where its frame puts it.
  const btTransform inB = inA;
  const btTransform jointB(jointA.getRotation() * btQuaternion(axis.normalized(), angle),
                           jointA.getOrigin());
  b.setWorldTransform(jointB * inB.inverse());
  JointPair joints(l, a, b, inA, inB);
  int theirCount = 0, ourCount = 0;
  const std::vector<btSolverConstraint> theirs = Rows(*joints.bullets, theirCount);
  const std::vector<btSolverConstraint> ours = Rows(*joints.ours, ourCount);
  EXPECT_EQ(ourCount, theirCount);
  EXPECT_EQ(std::memcmp(ours.data(), theirs.data(), ours.size() * sizeof ours[0]), 0);
  EXPECT_EQ(joints.ours->pastSwingLimit(), joints.bullets->isPastSwingLimit());
  EXPECT_EQ(joints.ours->pastTwistLimit(), joints.bullets->getSolveTwistLimit() != 0);
  return (joints.ours->pastSwingLimit() ? 1 : 0) | (joints.ours->pastTwistLimit() ? 2 : 0);
}

TEST_P(ConeTwistJointTest, GivesTheRowsBulletsJointGivesAtTheEdgesToTheBit) {
  for (const btTransform& inA : kFrames)
    for (const Turn& turn : kTurns) {
      SCOPED_TRACE(turn.name);
      ExpectBulletsRows(GetParam(), inA, turn.axis, turn.angle);
    }
}

// Turns onto each limit where it starts to push (its share `softness` of its span), from a
// thousandth of it inside to a thousandth past, in steps of about a unit in the last place near
// either end and near the limit itself: about each swing axis, about one between them (where an
// elliptic cone's limit lies between its spans), and twisted either way, also the long way round.
TEST_P(ConeTwistJointTest, GivesTheRowsBulletsJointGivesOnItsLimitsToTheBit) {
  const Limits& l = GetParam();
  struct Edge {
    const char* name;
    btVector3 axis;
    float limit;  // the angle where the limit starts to push
    int passed;   // the limit this turn passes
    bool longWay = false;
  };
  const float swing = std::min(l.swing1, l.swing2) * l.softness;
  const float twist = l.twist * l.softness;
  std::vector<Edge> edges = {
      {"SwungAboutZ", {0, 0, 1}, l.swing1 * l.softness, 1},
      {"SwungAboutY", {0, 1, 0}, l.swing2 * l.softness, 1},
      {"SwungBetween", {0, 1, 1}, swing, 1},
      {"Twisted", {1, 0, 0}, twist, 2},
      {"TwistedBack", {-1, 0, 0}, twist, 2},
      {"TwistedTheLongWayRound", {1, 0, 0}, twist, 2, true},
  };
  int inside = 0, past = 0;
  for (const Edge& e : edges) {
    // A swing at a held span is no cone's; a twist span of nought holds the twist.
    if (e.passed == 1 && (l.swing1 < 0.05f || l.swing2 < 0.05f)) continue;
    if (e.passed == 2 && e.limit <= 0) continue;
    for (const btTransform& inA : kFrames)
      for (const float at : {1 - 1e-3f, 1.f, 1 + 1e-3f})
        for (int k = -12; k <= 12; ++k) {
          const float angle = e.limit * at * (1 + 2.5e-7f * k);
          SCOPED_TRACE(::testing::Message() << e.name << " at " << angle);
          const int passed = ExpectBulletsRows(
              l, inA, e.axis, e.longWay ? -(2 * SIMD_PI - angle) : angle);
          ((passed & e.passed) ? past : inside)++;
        }
  }
  // The turns straddle the limits.
  EXPECT_GT(inside, 100);
  EXPECT_GT(past, 100);
}

// Four joints counted at once, their splits of the bodies' rotation side by side, against
// Bullet's joints counted one by one: the same counts, limits passed and rows, over poses near
// and past the limits, some of them with B swung right round (the cone's arc then Bullet's own
// pick, in that lane alone).
TEST_P(ConeTwistJointTest, CountsFourJointsAtOnceAsBulletsJointsOneByOne) {
  const Limits& l = GetParam();
  RandomSource r(20261231);
  btSphereShape shape(0.2f);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, btVector3(0.1f, 0.1f, 0.1f));
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < 8; ++i) bodies.push_back(std::make_unique<btRigidBody>(info));
  int roundRows = 0;
  for (int pose = 0; pose < 400; ++pose) {
    std::vector<std::unique_ptr<JointPair>> pairs;
    ConeTwistJoint* joints[4];
    btTypedConstraint::btConstraintInfo1 infos[4];
    btTypedConstraint::btConstraintInfo1* infoOf[4];
    btQuaternion rotationA[4], rotationB[4];
    for (int i = 0; i < 4; ++i) {
      btRigidBody& a = *bodies[2 * i];
      btRigidBody& b = *bodies[2 * i + 1];
      const btTransform inA = RandomFrame(r, 0.5f), inB = RandomFrame(r, 0.5f);
      a.setWorldTransform(RandomFrame(r, 2));
      const float pick = r.value();
      if (pick < 0.15f) {
        // B's frame turned right round from A's, about the frame's y.
        const btTransform jointA = a.getWorldTransform() * inA;
        b.setWorldTransform(
            btTransform(jointA.getRotation() * btQuaternion(btVector3(0, 1, 0), SIMD_PI),
                        jointA.getOrigin()) *
            inB.inverse());
      } else {
        b.setWorldTransform(pick < 0.6f ? a.getWorldTransform() * inA *
                                              RandomFrame(r, 0.05f, 0.8f) * inB.inverse()
                                        : RandomFrame(r, 2));
      }
      pairs.push_back(std::make_unique<JointPair>(l, a, b, inA, inB));
      joints[i] = pairs.back()->ours.get();
      infoOf[i] = &infos[i];
      const btTypedConstraint& joint = *joints[i];
      rotationA[i] = joint.getRigidBodyA().getCenterOfMassTransform().getRotation();
      rotationB[i] = joint.getRigidBodyB().getCenterOfMassTransform().getRotation();
      roundRows += pick < 0.15f;
    }
    ConeTwistJoint::getInfo1(joints, infoOf, rotationA, rotationB);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(::testing::Message() << "pose " << pose << " joint " << i);
      int theirCount = 0;
      const std::vector<btSolverConstraint> theirs = Rows(*pairs[i]->bullets, theirCount);
      EXPECT_EQ(infos[i].m_numConstraintRows, theirCount);
      EXPECT_EQ(joints[i]->pastSwingLimit(), pairs[i]->bullets->isPastSwingLimit());
      EXPECT_EQ(joints[i]->pastTwistLimit(), pairs[i]->bullets->getSolveTwistLimit() != 0);
      const std::vector<btSolverConstraint> ours = FilledRows(*joints[i]);
      ASSERT_EQ(std::memcmp(ours.data(), theirs.data(), ours.size() * sizeof ours[0]), 0);
    }
  }
  EXPECT_GT(roundRows, 100);
}

// The solver's set-up of the joint's rows (which makes the three linear rows and the first
// angular one itself, side by side) against Bullet's solver with Bullet's joint: every row the
// same to the bit but the joint it points to. Over poses near and past the limits (so that the
// joint gives from three to six rows), with B moving, held about and along axes by its factors,
// kinematic or the world, each body pushed by a force and a torque, and the joint with its own
// linear ERP and CFM and angular CFM or the solver's, breaking at an impulse that holds its rows'
// limits or never, under a solver CFM that only the first row takes.
template <class Solver>
class JointSetUp : public Solver {
 public:
  const btAlignedObjectArray<btSolverConstraint>& Run(std::vector<btCollisionObject*>& moving,
                                                      btTypedConstraint* joint,
                                                      const btContactSolverInfo& info) {
    for (btCollisionObject* o : moving) o->setCompanionId(-1);
    this->solveGroupCacheFriendlySetup(moving.data(), static_cast<int>(moving.size()), nullptr, 0,
                                       &joint, 1, info, nullptr);
    return this->m_tmpSolverNonContactConstraintPool;
  }
};

TEST_P(ConeTwistJointTest, IsSetUpAsBulletsSolverSetsUpBulletsJointToTheBit) {
  const Limits& l = GetParam();
  enum Kind { kMoving, kLimited, kKinematic, kCount };
  RandomSource r(20261231);
  btBoxShape box(btVector3(0.3f, 0.1f, 0.15f));
  const auto make = [&](Kind kind) {
    const float mass = kind == kKinematic ? 0.0f : r.Range(0.5f, 4.0f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) box.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &box, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    if (kind == kKinematic)
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kind == kLimited) {
      body->setAngularFactor(btVector3(1, 0.5f, 0));
      body->setLinearFactor(btVector3(0.5f, 1, 1));
    }
    return body;
  };
  const auto random = [&](float scale) {
    return btVector3(r.Range(-scale, scale), r.Range(-scale, scale), r.Range(-scale, scale));
  };
  int counts[7] = {};
  for (int i = 0; i < 600; ++i) {
    const Kind kind = l.toWorld ? kMoving : static_cast<Kind>(i % kCount);
    std::unique_ptr<btRigidBody> a = make(kMoving), b = make(kind);
    const btTransform inA = RandomFrame(r, 0.5f), inB = RandomFrame(r, 0.5f);
    a->setWorldTransform(RandomFrame(r, 2));
    b->setWorldTransform(r.value() < 0.5f ? a->getWorldTransform() * inA *
                                                RandomFrame(r, 0.05f, 0.8f) * inB.inverse()
                                          : RandomFrame(r, 2));
    std::vector<btCollisionObject*> moving = {a.get()};
    // Now and then both bodies rest, their velocities nought (some floats -0) and no force on
    // them: the rows' velocities are noughts then.
    const bool rest = i % 7 == 3;
    for (btRigidBody* body : {a.get(), b.get()}) {
      body->updateInertiaTensor();
      const btVector3 linear = random(3), angular = random(5);
      body->setLinearVelocity(rest ? btVector3(-0.0f, 0.0f, -0.0f) : linear);
      body->setAngularVelocity(rest ? btVector3(0.0f, -0.0f, -0.0f) : angular);
      if (body->getInvMass() > 0) {
        const btVector3 force = random(20), torque = random(2);
        if (!rest) {
          body->applyCentralForce(force);
          body->applyTorque(torque);
        }
      }
    }
    if (!l.toWorld && kind != kKinematic) moving.push_back(b.get());
    JointPair joints(l, *a, *b, inA, inB);
    for (btTypedConstraint* joint : {static_cast<btTypedConstraint*>(joints.bullets.get()),
                                     static_cast<btTypedConstraint*>(joints.ours.get())}) {
      if (i % 3 == 1) {
        joint->setParam(BT_CONSTRAINT_ERP, 0.4f, 0);
        joint->setParam(BT_CONSTRAINT_CFM, 0.02f, 0);
        joint->setParam(BT_CONSTRAINT_CFM, 0.03f, 3);
      }
      if (i % 4 == 2) joint->setBreakingImpulseThreshold(0.5f);
    }
    btContactSolverInfo info;
    info.m_timeStep = 1.0f / 60;
    info.m_globalCfm = i % 2 ? 0.01f : 0.0f;
    info.m_damping = i % 5 ? 1.0f : 0.9f;
    JointSetUp<btSequentialImpulseConstraintSolver> bullets;
    JointSetUp<RowSolver> ours;
    const btAlignedObjectArray<btSolverConstraint>& theirs =
        bullets.Run(moving, joints.bullets.get(), info);
    const btAlignedObjectArray<btSolverConstraint>& mine =
        ours.Run(moving, joints.ours.get(), info);
    ASSERT_EQ(mine.size(), theirs.size()) << "pose " << i;
    ASSERT_GE(mine.size(), 3);
    ++counts[mine.size()];
    for (int j = 0; j < mine.size(); ++j) {
      EXPECT_EQ(mine[j].m_originalContactPoint, joints.ours.get());
      btSolverConstraint x, y;
      std::memcpy(static_cast<void*>(&x), &mine[j], sizeof x);
      std::memcpy(static_cast<void*>(&y), &theirs[j], sizeof y);
      x.m_originalContactPoint = y.m_originalContactPoint = nullptr;
      ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "pose " << i << " row " << j;
    }
  }
  // The joint's rows: its three linear ones alone while its swings and twist are free and
  // inside their limits, and one or more angular rows often.
  if (l.swing1 >= 0.05f && l.swing2 >= 0.05f && l.twist > 0) EXPECT_GT(counts[3], 20);
  EXPECT_GT(counts[4] + counts[5] + counts[6], 100);
}

// A joint inside its limits is set up with its three linear rows alone, made by the solver; the
// rows the joint gives afterwards without a count first (Bullet's getInfo2 asked on its own) are
// those of the pose as it then stands, not of the pose at the set-up.
TEST_P(ConeTwistJointTest, GivesTheRowsOfItsPoseAfterASetUpOfItsLinearRowsAlone) {
  const Limits& l = GetParam();
  btBoxShape box(btVector3(0.3f, 0.1f, 0.15f));
  btVector3 inertia(0, 0, 0);
  box.calculateLocalInertia(1, inertia);
  btRigidBody::btRigidBodyConstructionInfo made(1, nullptr, &box, inertia);
  btRigidBody a(made), b(made);
  const btTransform inA(btQuaternion::getIdentity(), btVector3(0.3f, 0, 0));
  const btTransform inB(btQuaternion::getIdentity(), btVector3(-0.3f, 0, 0));
  a.setWorldTransform(btTransform::getIdentity());
  b.setWorldTransform(a.getWorldTransform() * inA * inB.inverse());  // the frames together
  JointPair joints(l, a, b, inA, inB);
  std::vector<btCollisionObject*> moving = {&a, &b};
  if (l.toWorld) moving.pop_back();
  btContactSolverInfo info;
  info.m_timeStep = 1.0f / 60;
  JointSetUp<RowSolver> ours;
  if (ours.Run(moving, joints.ours.get(), info).size() != 3)
    GTEST_SKIP() << "a joint that holds a swing or its twist has angular rows at rest";
  // B swung past the cone about z.
  (l.toWorld ? a : b)
      .setWorldTransform((l.toWorld ? a : b).getWorldTransform() *
                         btTransform(btQuaternion(btVector3(0, 0, 1), 1.2f)));
  const std::vector<btSolverConstraint> theirs = FilledRows(*joints.bullets);
  const std::vector<btSolverConstraint> mine = FilledRows(*joints.ours);
  EXPECT_EQ(std::memcmp(mine.data(), theirs.data(), mine.size() * sizeof mine[0]), 0);
}

// A chain of five links hung level from the world's origin by the joints (a joint to the world
// holds its frame there), swinging down and twisting against its limits onto a floor, in Bullet's
// world or in ours (which shares the rotations of the bodies' bases with our solver); the last
// two links' factors hold them about or along an axis by half. Or hung from a kinematic hook
// there, the world solving all its objects as one group (the solver then meets the hook and the
// floor among the bodies it sets up).
template <class WorldType>
class Chain {
 public:
  template <class Solver>
  Chain(const Limits& l, bool ours, Solver& solver, bool hook = false)
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver, &config_) {
    Add(new btBoxShape(btVector3(5, 0.5f, 5)), 0,
        btTransform(btQuaternion::getIdentity(), btVector3(0, -2.5f, 0)));
    btRigidBody* previous = nullptr;
    if (hook) {
      world_.getSimulationIslandManager()->setSplitIslands(false);
      previous = Add(new btSphereShape(0.05f), 0,
                     btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0, 0, 0)));
      previous->setCollisionFlags(previous->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
      previous->setActivationState(DISABLE_DEACTIVATION);
    }
    for (int i = 0; i < 5; ++i) {
      btRigidBody* link =
          Add(new btBoxShape(btVector3(0.3f, 0.1f, 0.1f)), 0.5f,
              btTransform(btQuaternion::getIdentity(), btVector3(0.3f + 0.6f * i, 0, 0)));
      link->setAngularVelocity(btVector3(0.5f * i, 2, -1));
      // The last two links turn about one axis and move along another at half their share; the
      // middle one is turned by a torque at every step.
      if (i == 2) turned_ = link;
      if (i == 3) link->setAngularFactor(btVector3(1, 0.5f, 1));
      if (i == 4) link->setLinearFactor(btVector3(1, 1, 0.5f));
      const btTransform inLink(btQuaternion(btVector3(0, 0, 1), 0.2f), btVector3(-0.3f, 0, 0));
      const btTransform inPrevious(btQuaternion(btVector3(0, 0, 1), 0.2f), btVector3(0.3f, 0, 0));
      Limits limits = l;
      limits.toWorld = previous == nullptr;
      const btTransform inHook =
          hook ? previous->getWorldTransform().inverse() *
                     btTransform(inLink.getRotation(), btVector3(0, 0, 0))
               : inLink;
      JointPair joint(limits, previous ? *previous : *link, *link,
                      previous ? (i == 0 ? inHook : inPrevious) : inLink, inLink);
      // The last joint breaks once an impulse of its rows reaches this, which the set-up holds
      // its rows' limits within until then.
      if (i == 4) {
        joint.bullets->setBreakingImpulseThreshold(kBreaks);
        joint.ours->setBreakingImpulseThreshold(kBreaks);
      }
      if (ours)
        Join(std::move(joint.ours));
      else
        Join(std::move(joint.bullets));
      previous = link;
    }
  }

  ~Chain() {
    for (auto& j : joints_) world_.removeConstraint(j.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  static constexpr float kBreaks = 0.2f;

  // Steps the world and returns, after every step, each body's transform and velocities.
  std::vector<std::vector<float>> Run(int steps) {
    std::vector<std::vector<float>> states;
    for (int s = 0; s < steps; ++s) {
      turned_->applyTorque(btVector3(0.03f, -0.02f, 0.05f));
      world_.stepSimulation(1.0f / 60, 0, 1.0f / 60);
      std::vector<float>& state = states.emplace_back();
      for (const auto& body : bodies_) AppendState(state, *body);
    }
    return states;
  }

 private:
  btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& at) {
    shapes_.emplace_back(shape);
    btRigidBody* body = bodies_.emplace_back(MakeBody(shape, mass, at)).get();
    world_.addRigidBody(body);
    return body;
  }
  void Join(std::unique_ptr<btTypedConstraint> joint) {
    world_.addConstraint(joint.get(), true);
    joints_.push_back(std::move(joint));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  WorldType world_;
  btRigidBody* turned_ = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

// With Bullet's solver and with ours, which asks these joints for their rows directly; in
// Bullet's world, and in ours (whose order of the joints is its own) against Bullet's joints and
// solver there.
TEST_P(ConeTwistJointTest, StepsAChainAsBulletsJointDoesToTheBit) {
  constexpr int kSteps = 120;
  const auto check = [](const std::vector<std::vector<float>>& got,
                        const std::vector<std::vector<float>>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t s = 0; s < got.size(); ++s) {
      ASSERT_EQ(got[s].size(), expected[s].size());
      ASSERT_EQ(std::memcmp(got[s].data(), expected[s].data(), got[s].size() * sizeof(float)), 0)
          << "step " << s;
    }
    // The chain moved.
    EXPECT_NE(got.front(), got.back());
  };
  btSequentialImpulseConstraintSolver bullets, plain;
  RowSolver rowSolver;
  {
    SCOPED_TRACE("Bullet's world");
    const std::vector<std::vector<float>> expected =
        Chain<btDiscreteDynamicsWorld>(GetParam(), false, bullets).Run(kSteps);
    {
      SCOPED_TRACE("Bullet's solver");
      check(Chain<btDiscreteDynamicsWorld>(GetParam(), true, plain).Run(kSteps), expected);
    }
    SCOPED_TRACE("ours");
    check(Chain<btDiscreteDynamicsWorld>(GetParam(), true, rowSolver).Run(kSteps), expected);
  }
  {
    SCOPED_TRACE("our world");
    check(Chain<DynamicsWorld>(GetParam(), true, rowSolver).Run(kSteps),
          Chain<DynamicsWorld>(GetParam(), false, bullets).Run(kSteps));
  }
  SCOPED_TRACE("hung from a kinematic hook, one group");
  check(Chain<btDiscreteDynamicsWorld>(GetParam(), true, rowSolver, true).Run(kSteps),
        Chain<btDiscreteDynamicsWorld>(GetParam(), false, bullets, true).Run(kSteps));
}

INSTANTIATE_TEST_SUITE_P(Limits, ConeTwistJointTest, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<Limits>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace engine::physics_detail
