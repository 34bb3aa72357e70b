// The solver's own rows and loop against Bullet's: every float they write and the residual they
// return must be the same to the bit, or a seed would no longer pin a game.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/body_integration.h"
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
  // The impulse the row changes.
  btScalar btSolverConstraint::*impulse = &btSolverConstraint::m_appliedImpulse;
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

// Bullet's scalar row of the split impulse, which a solver keeps to itself (a new one's).
struct SplitRowOf : btSequentialImpulseConstraintSolver {
  static Row Of(btSequentialImpulseConstraintSolver& /*solver*/) {
    return SplitRowOf().m_resolveSplitPenetrationImpulse;
  }
};

class RowSolverTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowSolverTest, WritesWhatBulletsScalarRowWritesToTheBit) {
  btSequentialImpulseConstraintSolver solver;
  const Row reference = GetParam().bullets(solver);
  ASSERT_NE(reference, nullptr);
  RandomSource r(20261228);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  btRigidBody owner(info);
  // The split impulse's part of the rows and bodies, from a source of its own.
  RandomSource split(20261231);
  int clampedLow = 0, clampedHigh = 0;
  for (int i = 0; i < 20000; ++i) {
    btSolverBody a, b, a2, b2;
    btSolverConstraint c, c2;
    Fill(r, a, r.value() < 0.9f, &owner);
    Fill(r, b, r.value() < 0.6f, &owner);
    Fill(r, c);
    for (btSolverBody* body : {&a, &b}) {
      body->m_pushVelocity = RandomVector(split, 2);
      body->m_turnVelocity = RandomVector(split, 3);
    }
    // Rows with a penetration to recover, and some without (which change nothing).
    c.m_rhsPenetration = split.value() < 0.1f ? 0.0f : split.Range(-10.0f, 10.0f);
    c.m_appliedPushImpulse = split.Range(-4.0f, 4.0f);
    std::memcpy(static_cast<void*>(&a2), &a, sizeof a);
    std::memcpy(static_cast<void*>(&b2), &b, sizeof b);
    std::memcpy(static_cast<void*>(&c2), &c, sizeof c);
    const btScalar before = c.*GetParam().impulse;
    const btScalar ours = GetParam().ours(a, b, c);
    const btScalar theirs = reference(a2, b2, c2);
    ASSERT_TRUE(SameBits(&ours, &theirs, sizeof ours)) << "row " << i;
    ASSERT_TRUE(SameBits(&a, &a2, sizeof a)) << "body A, row " << i;
    ASSERT_TRUE(SameBits(&b, &b2, sizeof b)) << "body B, row " << i;
    ASSERT_TRUE(SameBits(&c, &c2, sizeof c)) << "constraint, row " << i;
    const btScalar after = c.*GetParam().impulse;
    if (after == c.m_lowerLimit && before != c.m_lowerLimit) ++clampedLow;
    if (after == c.m_upperLimit && before != c.m_upperLimit) ++clampedHigh;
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
                }},
        RowCase{"SplitImpulse", &SolveSplitRow, &SplitRowOf::Of,
                &btSolverConstraint::m_appliedPushImpulse}),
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

// The same worked out for four bodies at once, against Bullet's own for each: bodies of every
// shape of inertia, turn and spin as above side by side in the four lanes (each lane's body
// different, or the first body in the lanes left over, as the set-up fills a group of two or
// three), at every step length the game takes.
TEST(RowSolver, WorksOutFourBodiesGyroscopicImpulsesAsBulletsBodiesDoToTheBit) {
  RandomSource r(23);
  btBoxShape ball(btVector3(0.1f, 0.1f, 0.1f)), rod(btVector3(0.05f, 0.4f, 0.05f)),
      slab(btVector3(0.6f, 0.05f, 0.3f));
  btBoxShape* const shapes[] = {&ball, &rod, &slab};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < 240; ++i) {
    btBoxShape& box = *shapes[i % 3];
    const float mass = r.Range(0.2f, 5.0f);
    btVector3 inertia;
    box.calculateLocalInertia(mass, inertia);
    if (i % 11 == 0) inertia[i % 3] = 0;  // no inertia about an axis
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &box, inertia)));
    const btVector3 axis = RandomVector(r, 1);
    const btQuaternion turn = axis.length2() > 1e-6f
                                  ? btQuaternion(axis.normalized(), r.Range(-3.2f, 3.2f))
                                  : btQuaternion::getIdentity();
    bodies.back()->setWorldTransform(btTransform(turn, btVector3(0, 0, 0)));
    const float spin = i % 4 == 0 ? 0.0f : i % 4 == 1 ? 0.3f : i % 4 == 2 ? 8.0f : 60.0f;
    btVector3 w = RandomVector(r, spin);
    if (i % 5 == 0) w = btVector3(0, 0, -w.z());
    if (i % 7 == 0) w.setX(-0.0f);
    bodies.back()->setAngularVelocity(w);
  }
  int compared = 0;
  for (int first = 0; first + 4 <= static_cast<int>(bodies.size()); first += 4) {
    for (const int used : {4, 3, 2}) {
      const btRigidBody* four[4];
      btQuaternion turns[4];
      const btQuaternion* rotations[4];
      for (int i = 0; i < 4; ++i) {
        four[i] = bodies[first + (i < used ? i : 0)].get();
        turns[i] = four[i]->getWorldTransform().getRotation();
        rotations[i] = &turns[i];
      }
      for (const float step : {0.02f, 0.005f, 1.0f / 60}) {
        btVector3 got[4];
        GyroscopicImpulsesInBodies(four, step, rotations, got);
        for (int i = 0; i < 4; ++i) {
          btRigidBody& body = *bodies[first + (i < used ? i : 0)];
          const btVector3 expected = body.computeGyroscopicImpulseImplicit_Body(step);
          ASSERT_TRUE(SameBits(got[i].m_floats, expected.m_floats, 3 * sizeof(float)))
              << "bodies from " << first << ", lane " << i << " of " << used << ", step " << step
              << ": (" << got[i].x() << ", " << got[i].y() << ", " << got[i].z() << ") against ("
              << expected.x() << ", " << expected.y() << ", " << expected.z() << ")";
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 60 * 3 * 3 * 4);
}

// Four bodies' steps integrated and moved to at once (MoveFour) against Integrate and ProceedTo
// body by body, on twin bodies: every float of the poses, the interpolation poses and
// velocities and the inverse inertias the same, the fourth ones too. The bodies are turned
// every way, still, turning slowly enough for the small angle's expansion, at a pace and past the
// angular motion limit, at every step length the game takes, four different ones side by side or
// two or three with the first in the lanes left over.
TEST(RowSolver, MovesFourBodiesAsEachIsIntegratedAndMovedToTheBit) {
  RandomSource r(31);
  btBoxShape ball(btVector3(0.1f, 0.1f, 0.1f)), rod(btVector3(0.05f, 0.4f, 0.05f)),
      slab(btVector3(0.6f, 0.05f, 0.3f));
  btBoxShape* const shapes[] = {&ball, &rod, &slab};
  struct Twins {
    std::unique_ptr<btRigidBody> single, four;
  };
  std::vector<Twins> bodies;
  for (int i = 0; i < 160; ++i) {
    btBoxShape& box = *shapes[i % 3];
    const float mass = r.Range(0.2f, 5.0f);
    btVector3 inertia;
    box.calculateLocalInertia(mass, inertia);
    const btVector3 axis = RandomVector(r, 1);
    const btQuaternion turn = axis.length2() > 1e-6f
                                  ? btQuaternion(axis.normalized(), r.Range(-3.2f, 3.2f))
                                  : btQuaternion::getIdentity();
    const btTransform pose(turn, RandomVector(r, 20));
    const float spin = i % 4 == 0 ? 0.0f : i % 4 == 1 ? 1e-4f : i % 4 == 2 ? 6.0f : 400.0f;
    const btVector3 linear = RandomVector(r, 9), angular = RandomVector(r, spin);
    Twins twins;
    for (std::unique_ptr<btRigidBody>* body : {&twins.single, &twins.four}) {
      *body = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &box, inertia));
      (*body)->setWorldTransform(pose);
      (*body)->setLinearVelocity(linear);
      (*body)->setAngularVelocity(angular);
    }
    bodies.push_back(std::move(twins));
  }
  const auto same = [](const btRigidBody& a, const btRigidBody& b) {
    return SameBits(&a.getWorldTransform(), &b.getWorldTransform(), sizeof(btTransform)) &&
           SameBits(&a.getInterpolationWorldTransform(), &b.getInterpolationWorldTransform(),
                    sizeof(btTransform)) &&
           SameBits(&a.getInterpolationLinearVelocity(), &b.getInterpolationLinearVelocity(),
                    sizeof(btVector3)) &&
           SameBits(&a.getInterpolationAngularVelocity(), &b.getInterpolationAngularVelocity(),
                    sizeof(btVector3)) &&
           SameBits(&a.getInvInertiaTensorWorld(), &b.getInvInertiaTensorWorld(),
                    sizeof(btMatrix3x3));
  };
  int compared = 0;
  for (int first = 0; first + 4 <= static_cast<int>(bodies.size()); first += 4) {
    for (const int used : {4, 3, 2}) {
      for (const float step : {0.02f, 0.005f, 1.0f / 60}) {
        btRigidBody* four[4];
        __m128 origins[4];
        btQuaternion turns[4];
        const btQuaternion* rotations[4];
        btScalar sinc[4], w[4];
        for (int i = 0; i < 4; ++i) {
          btRigidBody& body = *bodies[first + (i < used ? i : 0)].four;
          four[i] = &body;
          turns[i] = body.getWorldTransform().getRotation();
          rotations[i] = &turns[i];
          const btVector3& v = body.getAngularVelocity();
          origins[i] = ThreeLanes(_mm_add_ps(
              _mm_loadu_ps(body.getWorldTransform().getOrigin().m_floats),
              _mm_mul_ps(_mm_loadu_ps(body.getLinearVelocity().m_floats), _mm_set1_ps(step))));
          TurnOfStep(v.dot(v), step, sinc[i], w[i]);
        }
        ASSERT_TRUE(MoveFour(four, origins, rotations, sinc, w));
        for (int i = 0; i < used; ++i) {
          btRigidBody& body = *bodies[first + i].single;
          btTransform integrated;
          Integrate(body.getWorldTransform(), body.getWorldTransform().getRotation(),
                    body.getLinearVelocity(), body.getAngularVelocity(), step, integrated);
          ProceedTo(body, integrated);
          ASSERT_TRUE(same(body, *bodies[first + i].four))
              << "bodies from " << first << ", lane " << i << " of " << used << ", step " << step;
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 40 * 3 * (4 + 3 + 2));
}

// Four bodies' poses predicted at once (TurnsOfStep's turns and PredictFour's poses) against
// TurnOfStep and Integrate body by body: every float of each predicted pose the same, the fourth
// ones too, and where a lane's turned rotation is too short nothing written. The bodies are
// turned every way, still, turning slowly enough for the small angle's expansion, at a pace and
// past the angular motion limit, at every step length the game takes, four different ones side
// by side or two or three with the first in the lanes left over.
TEST(RowSolver, PredictsFourBodiesPosesAsEachIsIntegratedToTheBit) {
  RandomSource r(47);
  btBoxShape box(btVector3(0.1f, 0.3f, 0.2f));
  btVector3 inertia;
  box.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < 160; ++i) {
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box, inertia)));
    const btVector3 axis = RandomVector(r, 1);
    const btQuaternion turn = axis.length2() > 1e-6f
                                  ? btQuaternion(axis.normalized(), r.Range(-3.2f, 3.2f))
                                  : btQuaternion::getIdentity();
    bodies.back()->setWorldTransform(btTransform(turn, RandomVector(r, 20)));
    const float spin = i % 4 == 0 ? 0.0f : i % 4 == 1 ? 1e-4f : i % 4 == 2 ? 6.0f : 400.0f;
    bodies.back()->setLinearVelocity(RandomVector(r, 9));
    bodies.back()->setAngularVelocity(RandomVector(r, spin));
  }
  int compared = 0;
  for (int first = 0; first + 4 <= static_cast<int>(bodies.size()); first += 4) {
    for (const int used : {4, 3, 2}) {
      for (const float step : {0.02f, 0.005f, 1.0f / 60}) {
        for (const bool tooShort : {false, true}) {
          btRigidBody* four[4];
          __m128 origins[4];
          btQuaternion turns[4];
          const btQuaternion* rotations[4];
          btTransform got[4];
          btTransform* predicted[4];
          btScalar sinc[4], w[4];
          alignas(16) btScalar angles2[4];
          for (int i = 0; i < 4; ++i) {
            btRigidBody& body = *bodies[static_cast<size_t>(first + (i < used ? i : 0))];
            four[i] = &body;
            turns[i] = tooShort && i == used - 1 ? btQuaternion(0, 0, 0, 0)
                                                 : body.getWorldTransform().getRotation();
            rotations[i] = &turns[i];
            const btVector3& v = body.getAngularVelocity();
            origins[i] = ThreeLanes(_mm_add_ps(
                _mm_loadu_ps(body.getWorldTransform().getOrigin().m_floats),
                _mm_mul_ps(_mm_loadu_ps(body.getLinearVelocity().m_floats), _mm_set1_ps(step))));
            angles2[i] = v.dot(v);
            got[i].setIdentity();
            predicted[i] = &got[i < used ? i : 0];
          }
          TurnsOfStep(_mm_load_ps(angles2), step, used, sinc, w);
          for (int i = used; i < 4; ++i) sinc[i] = sinc[0], w[i] = w[0];
          for (int i = 0; i < used; ++i) {
            btScalar s, c;
            TurnOfStep(angles2[i], step, s, c);
            ASSERT_TRUE(SameBits(&s, &sinc[i], sizeof s) && SameBits(&c, &w[i], sizeof c))
                << "bodies from " << first << ", lane " << i << ", step " << step;
          }
          const btTransform untouched = got[0];
          const bool written = PredictFour(four, origins, rotations, sinc, w, predicted);
          ASSERT_EQ(written, !tooShort);
          for (int i = 0; i < used; ++i) {
            const btRigidBody& body = *four[i];
            btTransform expected = untouched;
            if (written)
              Integrate(body.getWorldTransform(), *rotations[i], body.getLinearVelocity(),
                        body.getAngularVelocity(), step, expected);
            ASSERT_TRUE(SameBits(&got[i], &expected, sizeof(btTransform)))
                << "bodies from " << first << ", lane " << i << " of " << used << ", step "
                << step << (tooShort ? ", a rotation too short" : "");
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 40 * 3 * 2 * (4 + 3 + 2));
}

// A lane whose turned rotation is too short for setRotation (a rotation of noughts given, as a
// degenerate basis reads) leaves the whole group to the single path: MoveFour answers false and
// none of the four bodies is written.
TEST(RowSolver, MovingFourBodiesWritesNoneWhereATurnedRotationIsTooShort) {
  btBoxShape box(btVector3(0.1f, 0.2f, 0.3f));
  btVector3 inertia;
  box.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < 4; ++i) {
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box, inertia)));
    bodies.back()->setWorldTransform(
        btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f * i), btVector3(i, 1, 0)));
    bodies.back()->setLinearVelocity(btVector3(1, 2, 3));
    bodies.back()->setAngularVelocity(btVector3(0.5f, 0, 2));
  }
  for (int shortLane = 0; shortLane < 4; ++shortLane) {
    btRigidBody* four[4];
    __m128 origins[4];
    btQuaternion turns[4];
    const btQuaternion* rotations[4];
    btScalar sinc[4], w[4];
    btTransform before[4];
    for (int i = 0; i < 4; ++i) {
      btRigidBody& body = *bodies[i];
      four[i] = &body;
      before[i] = body.getWorldTransform();
      turns[i] = i == shortLane ? btQuaternion(0, 0, 0, 0) : body.getWorldTransform().getRotation();
      rotations[i] = &turns[i];
      origins[i] = ThreeLanes(_mm_loadu_ps(body.getWorldTransform().getOrigin().m_floats));
      const btVector3& v = body.getAngularVelocity();
      TurnOfStep(v.dot(v), 0.02f, sinc[i], w[i]);
    }
    EXPECT_FALSE(MoveFour(four, origins, rotations, sinc, w)) << "short lane " << shortLane;
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(SameBits(&before[i], &bodies[i]->getWorldTransform(), sizeof(btTransform)))
          << "short lane " << shortLane << ", body " << i;
  }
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
    // The joints' rows laid out as joints give them: runs of rows between the same two bodies
    // (a run whose iterations change midway, a run with one body on both sides), in the pool's
    // order but for two rows swapped; or else each row between other bodies than the last, in
    // the pool's order backwards.
    bool runs = false;
    // Every moving body free along and about every axis (its factors' three floats 1), so that
    // the runs between two of them are solved by axis.
    bool plain = false;
    // With `plain`, one body (the second) yet less free about one axis (its angular factor's z
    // one half), so that each run with it and a plain body is solved with the bodies held.
    bool secondHeld = false;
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
    // As the set-up leaves it: the most iterations a row asks for.
    m_maxOverrideNumSolverIterations = 10;
    RandomSource r(seed);
    for (int i = 0; i < 6; ++i) {
      btSolverBody& b = m_tmpSolverBodyPool.expand();
      Fill(r, b, i % 3 != 2, &owner);
      if (kinds.plain && b.m_originalBody) {
        for (btVector3* f : {&b.m_angularFactor, &b.m_linearFactor})
          f->m_floats[0] = f->m_floats[1] = f->m_floats[2] = 1;  // the fourth as Fill made it
        if (kinds.secondHeld && i == 1) b.m_angularFactor.m_floats[2] = 0.5f;
      }
    }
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
    if (kinds.runs) {
      // Row by row: body A, body B, iterations.
      constexpr int kJoints[9][3] = {{0, 1, 10}, {0, 1, 10}, {0, 1, 10}, {0, 1, 1}, {0, 1, 1},
                                     {0, 1, 10}, {3, 3, 10}, {3, 3, 10}, {1, 4, 10}};
      for (int i = 0; i < 9; ++i) {
        btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[i];
        c.m_solverBodyIdA = kJoints[i][0];
        c.m_solverBodyIdB = kJoints[i][1];
        c.m_overrideNumSolverIterations = kJoints[i][2];
        m_orderNonContactConstraintPool[i] = i;
      }
      std::swap(m_orderNonContactConstraintPool[1], m_orderNonContactConstraintPool[2]);
      std::swap(m_orderNonContactConstraintPool[6], m_orderNonContactConstraintPool[7]);
    }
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
  // The loop's last pass (its residual asked for by no one, so none is worked out) leaves the
  // rows Bullet's leaves.
  EXPECT_EQ(ours.Run(false, 9), 0.0f);
  bullets.Run(true, 9);
  EXPECT_TRUE(ours.SameAs(bullets)) << "the last iteration";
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
                   Pass::kNaN},
        Pass::Rows{"JointsInRuns", Pass::kNone, Pass::kNone, Pass::kNone, Pass::kAboveNought,
                   true},
        Pass::Rows{"JointsInRunsOfPlainBodies", Pass::kNone, Pass::kNone, Pass::kNone,
                   Pass::kAboveNought, true, true},
        Pass::Rows{"NotANumberThenMovingInRunsOfPlainBodies", Pass::kNotANumber, Pass::kNone,
                   Pass::kNone, Pass::kAboveNought, true, true},
        Pass::Rows{"JointsInRunsOfAPlainBodyAndAHeldOne", Pass::kNone, Pass::kNone, Pass::kNone,
                   Pass::kAboveNought, true, true, true}),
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
// joints' own pass), two boxes welded together (and held by a ball joint too, each joint solved
// for passes of its own), and a box on a ball joint.
class SmallWorld {
 public:
  // The impulse at which the ball joint between the welded boxes breaks (after 11 steps).
  static constexpr float kPinBreaks = 0.1f;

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
    // The forces and torques the joint at the chain's top holds its link with.
    joints_.front()->setJointFeedback(&feedback_);
    btRigidBody* a = Add(Box(0.3f, 0.3f, 0.3f), 1, btVector3(2, 0.3f, -1.5f));
    btRigidBody* b = Add(Box(0.3f, 0.3f, 0.3f), 1, btVector3(2, 0.9f, -1.5f));
    b->setAngularVelocity(btVector3(2, 0, 1));
    Join(std::make_unique<btFixedConstraint>(
        *a, *b, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)),
        btTransform(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0))));
    // A second joint between the welded boxes, right after the weld, solved for fewer passes
    // than the weld, which is solved for fewer than the solver's: the passes solve their rows
    // apart.
    joints_.back()->setOverrideNumSolverIterations(5);
    auto pin = std::make_unique<btPoint2PointConstraint>(*a, *b, btVector3(0.2f, 0.3f, 0),
                                                          btVector3(0.2f, -0.3f, 0));
    pin->setOverrideNumSolverIterations(2);
    // It breaks after a few steps, once its impulse reaches the threshold.
    pin->setBreakingImpulseThreshold(kPinBreaks);
    Join(std::move(pin));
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
      for (const auto& joint : joints_) {
        state.push_back(joint->getAppliedImpulse());
        state.push_back(joint->isEnabled() ? 1.0f : 0.0f);
      }
      put(feedback_.m_appliedForceBodyA);
      put(feedback_.m_appliedTorqueBodyA);
      put(feedback_.m_appliedForceBodyB);
      put(feedback_.m_appliedTorqueBodyB);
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
  btJointFeedback feedback_;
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

// The set-up of the contacts' rows against Bullet's, on one manifold of four points between two
// objects of each kind, in each solver mode, with the points' own settings: every row of the
// contacts and their friction (their rolling friction too), every solver body (the warm start
// pushes them) and every point (the set-up writes its friction directions) the same to the bit.
class ContactSetUp {
 public:
  enum Kind { kMoving, kLimited, kKinematic, kStatic };
  struct Case {
    const char* name;
    int mode;
    Kind a, b;
    float distances[4];
    int flags = 0;                 // each point's
    bool still = false;            // no sliding between the two
    float restitution = 0;
    float rolling = 0;             // the points' rolling friction
    bool anisotropic = false;      // object A's friction
    int contacts, friction;        // the rows the set-up makes
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
  };

  explicit ContactSetUp(const Case& c, uint32_t seed) : box_(btVector3(0.4f, 0.2f, 0.3f)) {
    RandomSource r(seed);
    Make(r, a_, c.a, c.still);
    Make(r, b_, c.b, c.still);
    if (c.anisotropic) A().setAnisotropicFriction(btVector3(1, 0.2f, 0.5f));
    manifold_ = std::make_unique<btPersistentManifold>(&A(), &B(), 0, 0.02f, 0.02f);
    for (int i = 0; i < 4; ++i) {
      const btVector3 normal = RandomVector(r, 1).normalized();
      const btVector3 onB = A().getWorldTransform().getOrigin() + RandomVector(r, 0.4f);
      const btVector3 onA = onB + normal * c.distances[i];
      btManifoldPoint p(btVector3(0, 0, 0), btVector3(0, 0, 0), normal, c.distances[i]);
      p.m_positionWorldOnA = onA;
      p.m_positionWorldOnB = onB;
      p.m_combinedFriction = r.Range(0.2f, 1.0f);
      p.m_combinedRestitution = c.restitution;
      p.m_combinedRollingFriction = c.rolling;
      p.m_combinedSpinningFriction = c.rolling;
      p.m_appliedImpulse = r.Range(0.0f, 3.0f);
      p.m_contactPointFlags = c.flags;
      p.m_contactCFM = r.Range(0.0f, 0.1f);
      p.m_contactERP = r.Range(0.1f, 0.9f);
      // The first point without stiffness or damping: the set-up's least denominator.
      p.m_combinedContactStiffness1 = i == 0 ? 0.0f : r.Range(100.0f, 1e5f);
      p.m_combinedContactDamping1 = i == 0 ? 0.0f : r.Range(0.1f, 50.0f);
      p.m_lateralFrictionDir1 = RandomVector(r, 1).normalized();
      p.m_lateralFrictionDir2 = p.m_lateralFrictionDir1.cross(normal).normalized();
      p.m_contactMotion1 = r.Range(-1.0f, 1.0f);
      p.m_contactMotion2 = r.Range(-1.0f, 1.0f);
      p.m_frictionCFM = r.Range(0.0f, 0.1f);
      manifold_->addManifoldPoint(p);
    }
    for (auto* o : {&A(), &B()}) {
      auto* body = btRigidBody::upcast(o);
      if (body && body->getInvMass() > 0) moving_.push_back(o);
    }
  }

  btCollisionObject& A() { return *a_.object; }
  btCollisionObject& B() { return *b_.object; }
  btPersistentManifold& Manifold() { return *manifold_; }
  btCollisionObject** Moving() { return moving_.data(); }
  int MovingCount() const { return static_cast<int>(moving_.size()); }

 private:
  struct Object {
    std::unique_ptr<btCollisionObject> object;
  };
  void Make(RandomSource& r, Object& o, Kind kind, bool still) {
    const btTransform at(btQuaternion(RandomVector(r, 1).normalized(), r.Range(-3.0f, 3.0f)),
                         RandomVector(r, 2));
    if (kind == kStatic) {
      o.object = std::make_unique<btCollisionObject>();
      o.object->setCollisionShape(&box_);
      o.object->setWorldTransform(at);
      return;
    }
    const float mass = kind == kKinematic ? 0.0f : r.Range(0.5f, 4.0f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) box_.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &box_, inertia);
    info.m_startWorldTransform = at;
    auto body = std::make_unique<btRigidBody>(info);
    if (kind == kKinematic)
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kind == kLimited) {
      body->setAngularFactor(btVector3(0, 1, 0));
      body->setLinearFactor(btVector3(1, 0, 1));
    }
    body->updateInertiaTensor();
    if (!still) {
      body->setLinearVelocity(RandomVector(r, 4));
      body->setAngularVelocity(RandomVector(r, 6));
    }
    if (mass > 0) {
      body->applyCentralForce(btVector3(0, -9.8f * mass, 0));
      body->applyTorque(RandomVector(r, 2));
    }
    o.object = std::move(body);
  }

  btBoxShape box_;
  Object a_, b_;
  std::unique_ptr<btPersistentManifold> manifold_;
  std::vector<btCollisionObject*> moving_;
};

template <class Solver>
class ContactRows : public Solver {
 public:
  // The pools' room filled with zeros first: what the set-up leaves as it found it (a row's
  // iteration count, its padding) is the same in both solvers.
  ContactRows() {
    btSolverConstraint zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    for (auto* pool : {&this->m_tmpSolverContactConstraintPool,
                       &this->m_tmpSolverContactFrictionConstraintPool,
                       &this->m_tmpSolverContactRollingFrictionConstraintPool}) {
      pool->resize(64, zero);
      pool->resize(0);
    }
  }
  void Run(ContactSetUp& s, int mode) {
    for (auto* o : {&s.A(), &s.B()}) o->setCompanionId(-1);
    btContactSolverInfo info;
    info.m_solverMode = mode;
    info.m_timeStep = 1.0f / 50;
    btPersistentManifold* manifold = &s.Manifold();
    this->solveGroupCacheFriendlySetup(s.Moving(), s.MovingCount(), &manifold, 1, nullptr, 0,
                                       info, nullptr);
  }
  const btAlignedObjectArray<btSolverBody>& Bodies() const { return this->m_tmpSolverBodyPool; }
  const btAlignedObjectArray<btSolverConstraint>& Contacts() const {
    return this->m_tmpSolverContactConstraintPool;
  }
  const btAlignedObjectArray<btSolverConstraint>& Friction() const {
    return this->m_tmpSolverContactFrictionConstraintPool;
  }
  const btAlignedObjectArray<btSolverConstraint>& Rolling() const {
    return this->m_tmpSolverContactRollingFrictionConstraintPool;
  }
};

bool SameRows(const btAlignedObjectArray<btSolverConstraint>& a,
              const btAlignedObjectArray<btSolverConstraint>& b) {
  return a.size() == b.size() &&
         (a.size() == 0 || SameBits(&a[0], &b[0], a.size() * sizeof(btSolverConstraint)));
}

// The same, but for the fourth float of each vector: Bullet's rolling friction rows take theirs
// from directions whose fourth float it never sets.
bool SameRowsButFourthFloats(const btAlignedObjectArray<btSolverConstraint>& a,
                             const btAlignedObjectArray<btSolverConstraint>& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i) {
    btSolverConstraint x, y;
    std::memcpy(static_cast<void*>(&x), &a[i], sizeof x);
    std::memcpy(static_cast<void*>(&y), &b[i], sizeof y);
    for (btSolverConstraint* c : {&x, &y})
      for (btVector3* v : {&c->m_relpos1CrossNormal, &c->m_contactNormal1, &c->m_relpos2CrossNormal,
                           &c->m_contactNormal2, &c->m_angularComponentA, &c->m_angularComponentB})
        v->m_floats[3] = 0;
    if (!SameBits(&x, &y, sizeof x)) return false;
  }
  return true;
}

class ContactSetUpTest : public ::testing::TestWithParam<ContactSetUp::Case> {};

TEST_P(ContactSetUpTest, MakesTheRowsBulletsSetUpMakesToTheBit) {
  const ContactSetUp::Case& c = GetParam();
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    ContactSetUp s(c, seed);
    btManifoldPoint points[4];
    const int n = s.Manifold().getNumContacts();
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i)
      std::memcpy(&points[i], &s.Manifold().getContactPoint(i), sizeof points[i]);
    ContactRows<RowSolver> ours;
    ours.Run(s, c.mode);
    btManifoldPoint ourPoints[4];
    for (int i = 0; i < n; ++i) {
      std::memcpy(&ourPoints[i], &s.Manifold().getContactPoint(i), sizeof points[i]);
      std::memcpy(&s.Manifold().getContactPoint(i), &points[i], sizeof points[i]);
    }
    ContactRows<btSequentialImpulseConstraintSolver> bullets;
    bullets.Run(s, c.mode);
    ASSERT_EQ(ours.Contacts().size(), c.contacts) << "seed " << seed;
    ASSERT_EQ(ours.Friction().size(), c.friction) << "seed " << seed;
    ASSERT_TRUE(SameRows(ours.Contacts(), bullets.Contacts())) << "seed " << seed;
    ASSERT_TRUE(SameRows(ours.Friction(), bullets.Friction())) << "seed " << seed;
    ASSERT_TRUE(SameRowsButFourthFloats(ours.Rolling(), bullets.Rolling())) << "seed " << seed;
    ASSERT_EQ(ours.Bodies().size(), bullets.Bodies().size());
    ASSERT_TRUE(SameBits(&ours.Bodies()[0], &bullets.Bodies()[0],
                         ours.Bodies().size() * sizeof(btSolverBody)))
        << "seed " << seed;
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(SameBits(&ourPoints[i], &s.Manifold().getContactPoint(i), sizeof points[i]))
          << "seed " << seed << " point " << i;
  }
}

constexpr int kWarm = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
constexpr int kTwo = kWarm | SOLVER_USE_2_FRICTION_DIRECTIONS;
using C = ContactSetUp::Case;
using K = ContactSetUp::Kind;

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactSetUpTest,
    ::testing::Values(
        C{"RestingOnStatic", kWarm, K::kMoving, K::kStatic, {-0.01f, -0.005f, 0, -0.02f}, 0, true,
          0, 0, false, 4, 4},
        C{"SlidingOnStatic", kWarm, K::kMoving, K::kStatic, {-0.01f, 0, -0.02f, -0.03f}, 0, false,
          0, 0, false, 4, 4},
        C{"StaticUnderMoving", kWarm, K::kStatic, K::kMoving, {-0.01f, 0, -0.02f, -0.03f}, 0,
          false, 0, 0, false, 4, 4},
        C{"TwoMovingTwoDirections", kTwo, K::kMoving, K::kLimited, {-0.01f, 0, -0.02f, -0.03f}, 0,
          false, 0, 0, false, 4, 8},
        C{"StillTwoDirections", kTwo, K::kLimited, K::kMoving, {-0.01f, 0, -0.02f, -0.03f}, 0,
          true, 0, 0, false, 4, 8},
        C{"ColdStartOnKinematic", SOLVER_SIMD, K::kMoving, K::kKinematic,
          {-0.01f, 0, -0.02f, -0.03f}, 0, false, 0, 0, false, 4, 4},
        // Deep (split impulse), touching, apart within the processing threshold, and beyond it.
        C{"DeepAndApart", kWarm, K::kMoving, K::kStatic, {-0.2f, -0.05f, 0.01f, 0.05f}, 0, false,
          0, 0, false, 3, 3},
        C{"Bouncing", kWarm, K::kMoving, K::kMoving, {-0.01f, 0, -0.02f, -0.03f}, 0, false, 0.6f,
          0, false, 4, 4},
        C{"OwnCfmAndErp", kWarm, K::kMoving, K::kStatic, {-0.01f, 0, -0.06f, 0.01f},
          BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP, false, 0, 0, false, 4,
          4},
        C{"StiffnessAndDamping", kWarm, K::kMoving, K::kMoving, {-0.01f, 0, -0.06f, 0.01f},
          BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING, false, 0, 0, false, 4, 4},
        C{"FrictionAnchors", kTwo, K::kMoving, K::kStatic, {-0.01f, 0, -0.06f, 0.01f},
          BT_CONTACT_FLAG_FRICTION_ANCHOR, false, 0, 0, false, 4, 8},
        C{"FrictionDirectionsGiven", kTwo | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING, K::kMoving,
          K::kMoving, {-0.01f, 0, -0.06f, 0.01f}, BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED,
          false, 0, 0, false, 4, 8},
        C{"FrictionAcrossTheNormalOnly",
          kTwo | SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION, K::kMoving, K::kStatic,
          {-0.01f, 0, -0.06f, 0.01f}, 0, false, 0, 0, false, 4, 8},
        C{"KinematicOnStatic", kWarm, K::kKinematic, K::kStatic, {-0.01f, 0, -0.02f, -0.03f}, 0,
          false, 0, 0, false, 0, 0},
        // The fixed solver body made for the first side before the kinematic one is looked up,
        // which is given a solver body of its own.
        C{"StaticUnderKinematic", kWarm, K::kStatic, K::kKinematic, {-0.01f, 0, -0.02f, -0.03f},
          0, false, 0, 0, false, 0, 0},
        // Left to Bullet's.
        C{"RollingFriction", kWarm, K::kMoving, K::kStatic, {-0.01f, 0, -0.02f, -0.03f}, 0, false,
          0, 0.1f, false, 4, 4},
        C{"AnisotropicFriction", kTwo, K::kMoving, K::kMoving, {-0.01f, 0, -0.02f, -0.03f}, 0,
          false, 0, 0, true, 4, 8}),
    [](const ::testing::TestParamInfo<ContactSetUp::Case>& p) {
      return std::string(p.param.name);
    });

#endif  // __SSE2__

}  // namespace
}  // namespace engine::physics_detail
