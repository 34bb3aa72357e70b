// The Bezier spline component: joint modes and constrained handles, moves on a closed chain, the
// patches' copies of the curve, and evaluation by parameter and by time against the plain cubic.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/vehicles/bezier_spline.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Compares by the length of the difference, so tol bounds the combined error of the three axes and
// not each axis by itself.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_LT(Vector3::Distance(a, b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                          << b.x << ", " << b.y << ", " << b.z << ")";
}

// Gives each test a fresh spline on its own game object; TwoCurves fills the points and modes for
// the tests that need a known shape.
class BezierSplineTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    spline = engine::GameObject::Create("spline")->AddComponent<BezierSpline>();
  }
  // Two curves: joints at x = 0, 3, 6, handles off the axis.
  void TwoCurves() {
    // Curves share their joints, so two curves take 3 * 2 + 1 = 7 points: joints at indices 0, 3
    // and 6, handles between them. There is one mode per joint, hence three.
    spline->points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {5, 0, 0}, {5, -1, 0}, {6, 0, 0}};
    spline->modes = {BezierControlPointMode::Free, BezierControlPointMode::Free,
                     BezierControlPointMode::Free};
  }
  BezierSpline* spline = nullptr;
};

struct ModeCase {
  const char* name;
  BezierControlPointMode mode;
  Vector3 otherHandle;  // point 4 after point 2 moves to (2, 2, 0)
};

class BezierJointModeTest : public BezierSplineTest,
                            public ::testing::WithParamInterface<ModeCase> {};

// The mode is set on the joint at index 3 before its left handle, point 2, moves. The right
// handle, point 4, then shows what the mode did.
TEST_P(BezierJointModeTest, MovingAHandleAdjustsTheOtherByTheJointsMode) {
  TwoCurves();
  spline->SetControlPointMode(3, GetParam().mode);
  spline->SetControlPoint(2, {2, 2, 0});
  ExpectNear(spline->GetControlPoint(2), {2, 2, 0});
  // The joint is (3, 0, 0) and the opposite of the moved offset is (1, -2, 0). Mirrored adds it
  // whole, giving (4, -2, 0). Aligned keeps the handle's own length of 2: (1, -2, 0) / 2.236 * 2 =
  // (0.894, -1.789, 0), giving (3.894, -1.789, 0). Free leaves (5, 0, 0).
  ExpectNear(spline->GetControlPoint(4), GetParam().otherHandle);
  // A mode belongs to a joint, so asking through the handle at index 4 gives the mode set at index
  // 3.
  EXPECT_EQ(spline->GetControlPointMode(4), GetParam().mode);
}

// From the joint (3, 0, 0) the moved handle lies at (-1, 2, 0); the other handle is 2 away.
INSTANTIATE_TEST_SUITE_P(
    Modes, BezierJointModeTest,
    ::testing::Values(ModeCase{"Free", BezierControlPointMode::Free, {5, 0, 0}},
                      ModeCase{"Mirrored", BezierControlPointMode::Mirrored, {4, -2, 0}},
                      ModeCase{
                          "Aligned", BezierControlPointMode::Aligned, {3.894427f, -1.788854f, 0}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// An end joint of an open chain has a handle on one side, so even Mirrored has no opposite handle
// to adjust.
TEST_F(BezierSplineTest, OpenChainEndJointsAreNeverAdjusted) {
  TwoCurves();
  for (int joint : {0, 6}) {
    spline->SetControlPointMode(joint, BezierControlPointMode::Mirrored);
    // Copied after the mode is set, so the comparison covers the explicit EnforceMode call alone.
    const std::vector<Vector3> before = spline->points;
    spline->EnforceMode(joint);
    EXPECT_EQ(spline->points, before) << "joint " << joint;
  }
}

TEST_F(BezierSplineTest, AJointCarriesItsHandles) {
  TwoCurves();
  // The joint moves by (0, 5, 0) and both handles get the same shift: (2, 1, 0) becomes (2, 6, 0)
  // and (5, 0, 0) becomes (5, 5, 0).
  spline->SetControlPoint(3, {3, 5, 0});
  ExpectNear(spline->GetControlPoint(2), {2, 6, 0});
  ExpectNear(spline->GetControlPoint(4), {5, 5, 0});
  // The open chain's first joint has one handle to carry.
  spline->SetControlPoint(0, {0, 0, 1});
  ExpectNear(spline->GetControlPoint(1), {1, 1, 1});
  // While the chain is open, the last point must not follow the first.
  ExpectNear(spline->GetControlPoint(6), {6, 0, 0});
}

// On a closed chain points 0 and 6 are one seam stored twice, with points 1 and 5 as its two
// handles. A move through either index has to update all four.
TEST_F(BezierSplineTest, ClosedChainMovesKeepTheEndsEqual) {
  TwoCurves();
  spline->SetLoop(true);
  ExpectNear(spline->GetControlPoint(6), spline->GetControlPoint(0));
  struct Move {
    int index;
    Vector3 to;
  };
  // The seam is moved once through each of its indices. The second move starts where the first
  // ended, so its shift is (-1, 0, 3) - (0, 2, 0) = (-1, -2, 3).
  for (const Move& m : {Move{0, {0, 2, 0}}, Move{6, {-1, 0, 3}}}) {
    SCOPED_TRACE(m.index);
    // The handles and the shift are read before the move, which changes them.
    const Vector3 h1 = spline->GetControlPoint(1), h5 = spline->GetControlPoint(5);
    const Vector3 delta = m.to - spline->GetControlPoint(m.index);
    spline->SetControlPoint(m.index, m.to);
    ExpectNear(spline->GetControlPoint(0), m.to);
    ExpectNear(spline->GetControlPoint(6), m.to);
    // The seam's two handles move with it.
    ExpectNear(spline->GetControlPoint(1), h1 + delta);
    ExpectNear(spline->GetControlPoint(5), h5 + delta);
  }
  // A mirrored seam on a closed chain is adjusted across it.
  spline->SetControlPointMode(0, BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline->GetControlPointMode(6), BezierControlPointMode::Mirrored);
  // The seam now stands at (-1, 0, 3), so handle 1 goes to (0, 1, 3) and its mirror image, handle
  // 5, to (-2, -1, 3).
  spline->SetControlPoint(1, spline->GetControlPoint(0) + Vector3(1, 1, 0));
  ExpectNear(spline->GetControlPoint(5), spline->GetControlPoint(0) - Vector3(1, 1, 0));
}

// The spline's points are local. Moving the object by (10, 0, 0) must shift evaluated points and
// leave velocities and directions as they are.
TEST_F(BezierSplineTest, EvaluationByParameterMatchesTheCubicInWorldSpace) {
  TwoCurves();
  spline->transform()->setPosition({10, 0, 0});
  const auto& p = spline->points;
  const Vector3 offset{10, 0, 0};
  struct Case {
    float t;
    int first;
    float local;
  };
  // The parameter spans the whole chain: t is clamped to 0..1 and multiplied by the two curves.
  // The whole part picks the curve and the rest is the local parameter, so 0.9 gives 1.8, the
  // second curve (first point 3) at 0.8. At t = 1 there is no third curve, so the second is used
  // at its end.
  for (const Case& c : {Case{0, 0, 0}, Case{0.25f, 0, 0.5f}, Case{0.5f, 3, 0}, Case{0.9f, 3, 0.8f},
                        Case{1, 3, 1}, Case{-0.5f, 0, 0}, Case{4, 3, 1}}) {
    SCOPED_TRACE(c.t);
    const size_t i = static_cast<size_t>(c.first);
    ExpectNear(spline->GetPoint01(c.t),
               BezierUtils::GetPoint(p[i], p[i + 1], p[i + 2], p[i + 3], c.local) + offset);
    const Vector3 v = BezierUtils::GetFirstDerivative(p[i], p[i + 1], p[i + 2], p[i + 3], c.local);
    // The velocity is the derivative by the curve's local parameter, without a factor for the
    // number of curves.
    ExpectNear(spline->GetVelocity01(c.t), v);
    ExpectNear(spline->GetDirection01(c.t), v.normalized());
  }
  ExpectNear(spline->GetPoint01(1), p.back() + offset);
  ExpectNear(spline->GetPoint01(-0.5f), p.front() + offset);
  // A curve bending in the xy plane has its normal along z; inner normals point the other way.
  const float z = spline->GetNormal01(0.1f).z;
  // The sign depends on the side the normal is taken from, so the size is checked here and the
  // flip below.
  EXPECT_NEAR(std::abs(z), 1, 1e-3f);
  spline->SetInternalNormals(true);
  EXPECT_NEAR(spline->GetNormal01(0.1f).z, -z, 1e-3f);
}

TEST_F(BezierSplineTest, EvaluationByTimeWalksThePatchesByTheirShares) {
  TwoCurves();
  spline->ForceCreatePatches();
  ASSERT_EQ(spline->PatchesCount(), 2);
  // Two new patches share a total of 1, so each starts with a Time of 0.5.
  EXPECT_FLOAT_EQ(spline->patches[0].Time, 0.5f);
  // With a Time of 1 each, the first patch covers 0 to 1 and the second 1 to 2, which makes the
  // expected local values easy to read: 1.5 is the middle of the second.
  for (BezierPatch& patch : spline->patches) patch.Time = 1;
  EXPECT_FLOAT_EQ(spline->CalculateTotalTime(), 2);
  const auto& p = spline->points;
  ExpectNear(spline->GetPoint(0.5f), BezierUtils::GetPoint(p[0], p[1], p[2], p[3], 0.5f));
  ExpectNear(spline->GetPoint(1.5f), BezierUtils::GetPoint(p[3], p[4], p[5], p[6], 0.5f));
  ExpectNear(spline->GetPoint(3), p[6]);
  float in = 0;
  EXPECT_EQ(spline->GetPatchFromTime(1.25f, in), 1);
  EXPECT_FLOAT_EQ(in, 0.25f);
  // A time past the total of 2 stays on the last patch at its end instead of running off the list.
  EXPECT_EQ(spline->GetPatchFromTime(7, in), 1);
  EXPECT_FLOAT_EQ(in, 1);
  spline->patches[1].FixedNormals = true;
  spline->patches[1].Normal = {0, 0, 1};
  ExpectNear(spline->GetNormal(0.75f), {0, 0, 1});
}

TEST_F(BezierSplineTest, AConstrainedPatchKeepsItsPlaneWhateverHandleMoves) {
  TwoCurves();
  spline->ForceCreatePatches();
  spline->UpdateConstraints(0, AxisConstraint::Y);
  for (const BezierPatch& patch = spline->patches[0]; const Vector3& q : patch.points)
    EXPECT_FLOAT_EQ(q.y, 0);
  for (int index : {1, 2}) {
    SCOPED_TRACE(index);
    // The shift has a part on each axis; the constraint must drop the 3 on y and let x and z
    // through.
    spline->SetControlPoint(index, spline->GetControlPoint(index) + Vector3(0.5f, 3, 0.25f));
    for (const Vector3& q : spline->patches[0].points) EXPECT_FLOAT_EQ(q.y, 0);
  }
  // Moving the joint between the patches moves both copies; the patch before keeps its plane.
  spline->SetControlPoint(3, {3, 4, 1});
  EXPECT_FLOAT_EQ(spline->patches[0].points[3].y, 0);
  // The request was (3, 4, 1). The constraint of the first patch takes y out, and the second
  // patch, which has no constraint of its own, must take the same joint or the curve would break
  // there.
  ExpectNear(spline->patches[0].points[3], {3, 0, 1});
  ExpectNear(spline->patches[1].points[0], spline->patches[0].points[3]);
  EXPECT_EQ(spline->patches[0].ApplyConstraints({1, 2, 3}), Vector3(1, 0, 3));
}

// Points, modes and curves must stay in step when a curve is added or removed: 3n + 1 points and n
// + 1 modes for n curves.
TEST_F(BezierSplineTest, CurvesAreAddedAndRemovedWithTheirModes) {
  spline->Reset();
  spline->SetControlPointMode(3, BezierControlPointMode::Aligned);
  spline->AddCurve();
  EXPECT_EQ(spline->CurveCount(), 2);
  EXPECT_EQ(spline->ControlPointCount(), 7);
  // The new end joint takes over the mode of the joint it was attached to.
  EXPECT_EQ(spline->modes.back(), BezierControlPointMode::Aligned);
  ExpectNear(spline->GetControlPoint(6), {7, 0, 0});
  EXPECT_EQ(spline->PatchesCount(), 1);
  spline->RemoveLast();
  EXPECT_EQ(spline->CurveCount(), 1);
  EXPECT_EQ(spline->modes.size(), 2u);
  spline->RemoveLast();  // the last curve stays
  EXPECT_EQ(spline->CurveCount(), 1);

  // On a closed chain the new curve ends on the first point.
  spline->SetLoop(true);
  // The added curve becomes the last one, so its end has to close the seam again.
  spline->AddCurve();
  ExpectNear(spline->GetControlPoint(6), spline->GetControlPoint(0));
}

}  // namespace
