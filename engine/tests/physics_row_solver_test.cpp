// The solver's own rows against Bullet's scalar rows: every float they write and the residual
// they return must be the same to the bit, or a seed would no longer pin a game.

#include <gtest/gtest.h>

#include <cstring>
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

#endif  // __SSE2__

}  // namespace
}  // namespace engine::physics_detail
