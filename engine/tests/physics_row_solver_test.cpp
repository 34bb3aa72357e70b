// The solver's own rows and loop against Bullet's: every float they write and the residual they
// return must be the same to the bit, or a seed would no longer pin a game.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/row_solver.h"

namespace engine::physics_detail {
namespace {

#if defined(__SSE2__)

btVector3 RandomVector(RandomSource& r, float scale) {
  btVector3 v(r.Range(-scale, scale), r.Range(-scale, scale), r.Range(-scale, scale));
  v.m_floats[3] = r.Range(-1.0f, 1.0f);  // the unused fourth float must survive too
  return v;
}

void Fill(RandomSource& r, btSolverBody& b, bool moving, btRigidBody* owner) {
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  b.m_deltaLinearVelocity = RandomVector(r, 3);
  b.m_deltaAngularVelocity = RandomVector(r, 5);
  b.m_angularFactor = btVector3(1, r.value() < 0.3f ? 0.0f : 1.0f, 1);
  b.m_linearFactor = btVector3(1, 1, r.value() < 0.3f ? 0.0f : 1.0f);
  b.m_angularFactor.m_floats[3] = r.Range(0.5f, 1.0f);
  b.m_linearFactor.m_floats[3] = r.Range(0.5f, 1.0f);
  const float inv = moving ? r.Range(0.05f, 2.0f) : 0.0f;
  b.m_invMass = btVector3(inv, inv, inv);
  b.m_originalBody = moving ? owner : nullptr;
}

void Fill(RandomSource& r, btSolverConstraint& c) {
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  c.m_contactNormal1 = RandomVector(r, 1);
  c.m_contactNormal2 = -c.m_contactNormal1;
  c.m_relpos1CrossNormal = RandomVector(r, 1);
  c.m_relpos2CrossNormal = RandomVector(r, 1);
  c.m_angularComponentA = RandomVector(r, 2);
  c.m_angularComponentB = RandomVector(r, 2);
  c.m_appliedImpulse = r.Range(-4.0f, 4.0f);
  c.m_rhs = r.Range(-10.0f, 10.0f);
  c.m_cfm = r.value() < 0.5f ? 0.0f : r.Range(0.0f, 0.2f);
  c.m_jacDiagABInv = r.Range(0.01f, 3.0f);
  // Rows that clamp at either end, and rows that do not.
  const float span = r.Range(0.0f, 6.0f);
  c.m_lowerLimit = r.value() < 0.5f ? 0.0f : -span;
  c.m_upperLimit = r.value() < 0.2f ? span * 0.1f : span;
}

bool SameBits(const void* a, const void* b, size_t n) {
  return std::memcmp(a, b, n) == 0;
}

using Row = btScalar (*)(btSolverBody&, btSolverBody&, const btSolverConstraint&);

struct RowCase {
  const char* name;
  Row ours;
  Row (*bullets)(btSequentialImpulseConstraintSolver&);
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

class RowSolverTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowSolverTest, WritesWhatBulletsScalarRowWritesToTheBit) {
  btSequentialImpulseConstraintSolver solver;
  const Row reference = GetParam().bullets(solver);
  ASSERT_NE(reference, nullptr);
  RandomSource r(20261228);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  btRigidBody owner(info);
  int clampedLow = 0, clampedHigh = 0;
  for (int i = 0; i < 20000; ++i) {
    btSolverBody a, b, a2, b2;
    btSolverConstraint c, c2;
    Fill(r, a, r.value() < 0.9f, &owner);
    Fill(r, b, r.value() < 0.6f, &owner);
    Fill(r, c);
    std::memcpy(static_cast<void*>(&a2), &a, sizeof a);
    std::memcpy(static_cast<void*>(&b2), &b, sizeof b);
    std::memcpy(static_cast<void*>(&c2), &c, sizeof c);
    const btScalar before = c.m_appliedImpulse;
    const btScalar ours = GetParam().ours(a, b, c);
    const btScalar theirs = reference(a2, b2, c2);
    ASSERT_TRUE(SameBits(&ours, &theirs, sizeof ours)) << "row " << i;
    ASSERT_TRUE(SameBits(&a, &a2, sizeof a)) << "body A, row " << i;
    ASSERT_TRUE(SameBits(&b, &b2, sizeof b)) << "body B, row " << i;
    ASSERT_TRUE(SameBits(&c, &c2, sizeof c)) << "constraint, row " << i;
    if (c.m_appliedImpulse == c.m_lowerLimit && before != c.m_lowerLimit) ++clampedLow;
    if (c.m_appliedImpulse == c.m_upperLimit && before != c.m_upperLimit) ++clampedHigh;
  }
  // The draws reach the limits, so both clamps were compared.
  EXPECT_GT(clampedLow, 100);
  if (GetParam().ours == &SolveRow) EXPECT_GT(clampedHigh, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowSolverTest,
    ::testing::Values(
        RowCase{"Generic", &SolveRow,
                [](btSequentialImpulseConstraintSolver& s) {
                  return s.getScalarConstraintRowSolverGeneric();
                }},
        RowCase{"LowerLimit", &SolveRowLowerLimit,
                [](btSequentialImpulseConstraintSolver& s) {
                  return s.getScalarConstraintRowSolverLowerLimit();
                }}),
    [](const ::testing::TestParamInfo<RowCase>& p) { return std::string(p.param.name); });

// The gyroscopic impulse worked out in lanes against Bullet's own, on bodies of every shape of
// inertia (a ball's even one, a rod's, a slab's, and one with no inertia about an axis, whose
// inverse inertia there is nought), turned every way and spinning from still through slow to
// fast, about one axis alone (zeros in the other lanes) or all three, at every step length the
// game takes.
TEST(RowSolver, WorksOutTheGyroscopicImpulseAsBulletsBodyDoesToTheBit) {
  RandomSource r(11);
  struct Shape {
    btVector3 half;
    int without = -1;  // the axis with no inertia
  };
  const Shape shapes[] = {{{0.1f, 0.1f, 0.1f}},
                          {{0.05f, 0.4f, 0.05f}},
                          {{0.6f, 0.05f, 0.3f}},
                          {{0.2f, 0.3f, 0.1f}, 1}};
  int compared = 0;
  for (const Shape& shape : shapes) {
    btBoxShape box(shape.half);
    for (int i = 0; i < 400; ++i) {
      const float mass = r.Range(0.2f, 5.0f);
      btVector3 inertia;
      box.calculateLocalInertia(mass, inertia);
      if (shape.without >= 0) inertia[shape.without] = 0;
      btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &box, inertia));
      const btVector3 axis = RandomVector(r, 1);
      const btQuaternion turn = axis.length2() > 1e-6f
                                    ? btQuaternion(axis.normalized(), r.Range(-3.2f, 3.2f))
                                    : btQuaternion::getIdentity();
      body.setWorldTransform(btTransform(turn, btVector3(0, 0, 0)));
      const float spin = i % 4 == 0 ? 0.0f : i % 4 == 1 ? 0.3f : i % 4 == 2 ? 8.0f : 60.0f;
      btVector3 w = RandomVector(r, spin);
      if (i % 5 == 0) w = btVector3(0, 0, -w.z());  // one axis alone, its zeros negative or not
      if (i % 7 == 0) w.setX(-0.0f);
      body.setAngularVelocity(w);
      for (const float step : {0.02f, 0.005f, 1.0f / 60}) {
        const btVector3 expected = body.computeGyroscopicImpulseImplicit_Body(step);
        const btVector3 got = GyroscopicImpulseInBody(body, step);
        ASSERT_TRUE(SameBits(got.m_floats, expected.m_floats, 3 * sizeof(float)))
            << "body " << i << " step " << step << ": (" << got.x() << ", " << got.y() << ", "
            << got.z() << ") against (" << expected.x() << ", " << expected.y() << ", "
            << expected.z() << ")";
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 4800);
}

// A pass over rows made by hand, with our loop or with Bullet's (and Bullet's scalar rows): every
// kind of row between bodies moving or not, and rows whose residual is out of the ordinary: nought
// (an impulse change so small that its square is no float above nought, as for rows at rest,
// where a pass of nothing else ends the iterations early) or not a number (a row of no effective
// mass with nothing to change: nought times 1 / 0), which Bullet's fold of the residuals keeps
// only until the next row.
class Pass : public RowSolver {
 public:
  // Rows moving, all at rest, or moving with the one solved last of no mass.
  enum Odd { kNone, kAtRest, kNotANumber };
  enum Residual { kAboveNought, kNought, kNaN };
  struct Rows {
    const char* name;
    // What the rows of each kind are: the joints', the contacts', their friction's (rolling
    // friction's too).
    Odd joints, contacts, friction;
    Residual residual;  // the pass's
    friend void PrintTo(const Rows& r, std::ostream* os) { *os << r.name; }
  };

  Pass(bool bullets) {
    if (bullets) {
      setConstraintRowSolverGeneric(getScalarConstraintRowSolverGeneric());
      setConstraintRowSolverLowerLimit(getScalarConstraintRowSolverLowerLimit());
    }
  }

  // The bodies and rows of a step, in place of those of the one before.
  void Make(const Rows& kinds, uint32_t seed, btRigidBody& owner) {
    for (auto* pool : {&m_tmpSolverNonContactConstraintPool, &m_tmpSolverContactConstraintPool,
                       &m_tmpSolverContactFrictionConstraintPool,
                       &m_tmpSolverContactRollingFrictionConstraintPool})
      pool->resize(0);
    for (auto* order :
         {&m_orderNonContactConstraintPool, &m_orderTmpConstraintPool, &m_orderFrictionConstraintPool})
      order->resize(0);
    m_tmpSolverBodyPool.resize(0);
    RandomSource r(seed);
    for (int i = 0; i < 6; ++i) Fill(r, m_tmpSolverBodyPool.expand(), i % 3 != 2, &owner);
    const auto row = [&](btAlignedObjectArray<btSolverConstraint>& pool,
                         btAlignedObjectArray<int>* order, Odd odd, int n) {
      for (int i = 0; i < n; ++i) {
        btSolverConstraint& c = pool.expand();
        Fill(r, c);
        c.m_solverBodyIdA = i % 6;
        c.m_solverBodyIdB = (i * 5 + 1) % 6;
        c.m_overrideNumSolverIterations = i % 4 == 0 ? 1 : 10;
        c.m_frictionIndex = i % 5;
        c.m_friction = r.Range(0.1f, 1.0f);
        if (order) order->push_back(n - 1 - i);
        // The odd rows: all of them at rest, or the one solved last without mass.
        const bool nan = odd == kNotANumber && i == (order ? 0 : n - 1);
        if (odd == kAtRest || nan) {
          for (btVector3* v : {&c.m_contactNormal1, &c.m_contactNormal2, &c.m_relpos1CrossNormal,
                               &c.m_relpos2CrossNormal})
            v->setZero();
          c.m_appliedImpulse = 0;
          c.m_rhs = nan ? 0.0f : 1e-30f;
          c.m_jacDiagABInv = nan ? 0.0f : 1;
          c.m_overrideNumSolverIterations = 10;
          c.m_lowerLimit = -1;
          c.m_upperLimit = 1;
        }
      }
    };
    row(m_tmpSolverNonContactConstraintPool, &m_orderNonContactConstraintPool, kinds.joints, 9);
    row(m_tmpSolverContactConstraintPool, &m_orderTmpConstraintPool, kinds.contacts, 5);
    // Contacts that push, so that their friction is solved.
    for (int i = 0; i < 5; ++i)
      if (kinds.contacts != kNone) m_tmpSolverContactConstraintPool[i].m_lowerLimit = 0;
    row(m_tmpSolverContactFrictionConstraintPool, &m_orderFrictionConstraintPool, kinds.friction,
        7);
    row(m_tmpSolverContactRollingFrictionConstraintPool, nullptr, kinds.friction, 3);
  }

  btScalar Run(bool bullets, int iteration) {
    btContactSolverInfo info;
    info.m_numIterations = 10;
    return bullets ? btSequentialImpulseConstraintSolver::solveSingleIteration(
                         iteration, nullptr, 0, nullptr, 0, nullptr, 0, info, nullptr)
                   : RowSolver::solveSingleIteration(iteration, nullptr, 0, nullptr, 0, nullptr,
                                                     0, info, nullptr);
  }
  bool SameAs(Pass& other) {
    const auto same = [](auto& a, auto& b) {
      return a.size() == b.size() && SameBits(&a[0], &b[0], a.size() * sizeof a[0]);
    };
    return same(m_tmpSolverBodyPool, other.m_tmpSolverBodyPool) &&
           same(m_tmpSolverNonContactConstraintPool, other.m_tmpSolverNonContactConstraintPool) &&
           same(m_tmpSolverContactConstraintPool, other.m_tmpSolverContactConstraintPool) &&
           same(m_tmpSolverContactFrictionConstraintPool,
                other.m_tmpSolverContactFrictionConstraintPool) &&
           same(m_tmpSolverContactRollingFrictionConstraintPool,
                other.m_tmpSolverContactRollingFrictionConstraintPool);
  }
};

class RowSolverPassTest : public ::testing::TestWithParam<Pass::Rows> {};

TEST_P(RowSolverPassTest, LeavesTheRowsAndTheResidualBulletsPassLeaves) {
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  btRigidBody owner(info);
  Pass ours(false), bullets(true);
  // Two steps of three passes each, the second's rows (and their effective masses) others: the
  // first pass of each solves the joint rows of a single iteration too, the others do not.
  for (int pass = 0; pass < 6; ++pass) {
    const int iteration = pass % 3;
    if (iteration == 0) {
      ours.Make(GetParam(), 20261230 + pass, owner);
      bullets.Make(GetParam(), 20261230 + pass, owner);
    }
    const btScalar got = ours.Run(false, iteration);
    const btScalar expected = bullets.Run(true, iteration);
    // A NaN's sign bit is no residual's.
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(got)) << "iteration " << iteration << ": " << got;
    else
      EXPECT_TRUE(SameBits(&got, &expected, sizeof got))
          << "iteration " << iteration << ": " << got << " against " << expected;
    EXPECT_TRUE(ours.SameAs(bullets)) << "iteration " << iteration;
    // The rows give the residual they are made for.
    EXPECT_EQ(std::isnan(expected) ? Pass::kNaN : expected > 0 ? Pass::kAboveNought : Pass::kNought,
              GetParam().residual)
        << "iteration " << iteration;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowSolverPassTest,
    ::testing::Values(
        Pass::Rows{"Moving", Pass::kNone, Pass::kNone, Pass::kNone, Pass::kAboveNought},
        Pass::Rows{"AllAtRest", Pass::kAtRest, Pass::kAtRest, Pass::kAtRest, Pass::kNought},
        Pass::Rows{"NotANumberThenMoving", Pass::kNone, Pass::kNotANumber, Pass::kNone,
                   Pass::kAboveNought},
        Pass::Rows{"NotANumberThenAtRest", Pass::kNotANumber, Pass::kAtRest, Pass::kAtRest,
                   Pass::kNought},
        Pass::Rows{"AtRestThenNotANumber", Pass::kAtRest, Pass::kAtRest, Pass::kNotANumber,
                   Pass::kNaN}),
    [](const ::testing::TestParamInfo<Pass::Rows>& p) { return std::string(p.param.name); });

TEST(RowSolver, KeepsItsOwnRowsAcrossASolveThatChangesTheSolverMode) {
  btContactSolverInfo info;
  info.m_solverMode = SOLVER_USE_WARMSTARTING;  // another mode: Bullet picks its rows again
  // Bullet's own solver forgets rows set from outside at such a solve...
  btSequentialImpulseConstraintSolver plain;
  plain.setConstraintRowSolverGeneric(&SolveRow);
  plain.solveGroup(nullptr, 0, nullptr, 0, nullptr, 0, info, nullptr, nullptr);
  EXPECT_NE(plain.getActiveConstraintRowSolverGeneric(), &SolveRow);
  // ...ours puts them back.
  RowSolver solver;
  solver.solveGroup(nullptr, 0, nullptr, 0, nullptr, 0, info, nullptr, nullptr);
  EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &SolveRow);
  EXPECT_EQ(solver.getActiveConstraintRowSolverLowerLimit(), &SolveRowLowerLimit);
}

// A small world with every kind of row: a stack of boxes leaning on a static floor (contacts and
// friction), a ball rolling and spinning over it (rolling friction), a chain hanging from the
// world by cone-twist joints that swings down into the stack (joint rows with limits, and the
// joints' own pass), two boxes welded together, and a box on a ball joint.
class SmallWorld {
 public:
  SmallWorld(btConstraintSolver& solver, int mode)
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver, &config_) {
    world_.getSolverInfo().m_solverMode = mode;
    Add(Box(5, 0.5f, 5), 0, btVector3(0, -0.5f, 0));
    for (int i = 0; i < 4; ++i) {
      btTransform at(btQuaternion(btVector3(0, 1, 0), 0.3f * i), btVector3(0.1f * i, 0.5f + i, 0));
      Add(Box(0.5f, 0.5f, 0.5f), 1, at);
    }
    btRigidBody* ball = Add(Sphere(0.4f), 2, btVector3(-3, 0.4f, 1));
    ball->setRollingFriction(0.05f);
    ball->setSpinningFriction(0.02f);
    ball->setLinearVelocity(btVector3(4, 0, 0));
    ball->setAngularVelocity(btVector3(0, 3, -10));
    // The chain lies level at first, from a point of the world above the stack's side.
    btRigidBody* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
      btRigidBody* link = Add(Box(0.3f, 0.1f, 0.1f), 0.5f, btVector3(0.3f + 0.6f * i, 4, 0.6f));
      btTransform inLink(btQuaternion::getIdentity(), btVector3(-0.3f, 0, 0));
      btTransform inPrevious(btQuaternion::getIdentity(), btVector3(0.3f, 0, 0));
      auto joint =
          previous ? std::make_unique<btConeTwistConstraint>(*previous, *link, inPrevious, inLink)
                   : std::make_unique<btConeTwistConstraint>(*link, inLink);
      joint->setLimit(0.4f, 0.3f, 0.2f);
      Join(std::move(joint));
      previous = link;
    }
    btRigidBody* a = Add(Box(0.3f, 0.3f, 0.3f), 1, btVector3(2, 0.3f, -1.5f));
    btRigidBody* b = Add(Box(0.3f, 0.3f, 0.3f), 1, btVector3(2, 0.9f, -1.5f));
    b->setAngularVelocity(btVector3(2, 0, 1));
    Join(std::make_unique<btFixedConstraint>(
        *a, *b, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)),
        btTransform(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0))));
    // A box swinging from a point of the world on a ball joint, whose rows keep the limits the
    // set-up gives them.
    btRigidBody* swung = Add(Box(0.2f, 0.2f, 0.2f), 1, btVector3(-2, 3, -2));
    swung->setLinearVelocity(btVector3(0, 0, 3));
    Join(std::make_unique<btPoint2PointConstraint>(*swung, btVector3(0.8f, 0.5f, 0)));
  }

  ~SmallWorld() {
    for (auto& j : joints_) world_.removeConstraint(j.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  // Steps the world and returns, after every step, each body's transform and velocities.
  std::vector<std::vector<float>> Run(int steps) {
    std::vector<std::vector<float>> states;
    for (int s = 0; s < steps; ++s) {
      world_.stepSimulation(1.0f / 60, 0, 1.0f / 60);
      std::vector<float>& state = states.emplace_back();
      const auto put = [&](const btVector3& v) {
        state.insert(state.end(), v.m_floats, v.m_floats + 3);
      };
      for (const auto& body : bodies_) {
        const btTransform& t = body->getWorldTransform();
        for (int r = 0; r < 3; ++r) put(t.getBasis()[r]);
        put(t.getOrigin());
        put(body->getLinearVelocity());
        put(body->getAngularVelocity());
      }
    }
    return states;
  }

 private:
  btCollisionShape* Box(float x, float y, float z) {
    return shapes_.emplace_back(std::make_unique<btBoxShape>(btVector3(x, y, z))).get();
  }
  btCollisionShape* Sphere(float r) {
    return shapes_.emplace_back(std::make_unique<btSphereShape>(r)).get();
  }
  btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& at) {
    return Add(shape, mass, btTransform(btQuaternion::getIdentity(), at));
  }
  btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = at;
    info.m_friction = 0.6f;
    btRigidBody* body = bodies_.emplace_back(std::make_unique<btRigidBody>(info)).get();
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
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

struct ModeCase {
  const char* name;
  int mode;
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class RowSolverWorldTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RowSolverWorldTest, StepsAWorldAsBulletsSolverDoesToTheBit) {
  constexpr int kSteps = 90;
  btSequentialImpulseConstraintSolver plain;
  RowSolver ours;
  const std::vector<std::vector<float>> expected = SmallWorld(plain, GetParam().mode).Run(kSteps);
  const std::vector<std::vector<float>> got = SmallWorld(ours, GetParam().mode).Run(kSteps);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t s = 0; s < got.size(); ++s) {
    ASSERT_EQ(got[s].size(), expected[s].size());
    ASSERT_TRUE(SameBits(got[s].data(), expected[s].data(), got[s].size() * sizeof(float)))
        << "step " << s;
  }
  // The world moved: the stack and the chain came to something else than they began with.
  EXPECT_NE(got.front(), got.back());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RowSolverWorldTest,
    ::testing::Values(
        ModeCase{"Default", SOLVER_USE_WARMSTARTING | SOLVER_SIMD},
        ModeCase{"TwoFrictionDirections",
                 SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS},
        ModeCase{"ColdStart", SOLVER_SIMD},
        // Left to Bullet's loop, with our rows.
        ModeCase{"RandomOrder", SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_RANDMIZE_ORDER},
        ModeCase{"Interleaved", SOLVER_USE_WARMSTARTING | SOLVER_SIMD |
                                    SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS}),
    [](const ::testing::TestParamInfo<ModeCase>& p) { return std::string(p.param.name); });

#endif  // __SSE2__

}  // namespace
}  // namespace engine::physics_detail
