// Line paths: the distance table and the patch at a distance, whole-path sampling, the world
// placement of a scaled path, patch geometry, the loop switch and the editing operations.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/spiders/line_path.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Builds paths by filling points and patches directly, so the editing operations and the loop
// switch are tested from a state they did not make themselves. ExpectJoined then checks the rule
// that edits must keep: patch k runs from point k to the next point, and a loop has one more patch
// leading back to point 0.
class LinePathTest : public coverline::testing::EngineTest {
 protected:
  LinePath* Path(const std::vector<Vector3>& pts, bool loop = false) {
    auto* path = engine::GameObject::Create("path")->AddComponent<LinePath>();
    path->points = pts;
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list; Path({})
    // thus gets no patches at all.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      LinePatch p;
      p.points = {pts[i], pts[i + 1]};
      path->patches.push_back(p);
    }
    if (loop) {
      LinePatch p;
      p.points = {pts.back(), pts.front()};
      path->patches.push_back(p);
      // Sets the field itself, since setLoop is under test and would also deal with the closing
      // patch added here by hand.
      path->loop = true;
    }
    // Has to follow the patches, as the distance lookups work from this table. A test that changes
    // geometry directly must call it again.
    path->ComputeDistances();
    return path;
  }

  // Every patch joins the points it names.
  static void ExpectJoined(const LinePath& path) {
    const size_t n = path.points.size();
    // Fatal, so that a wrong patch count returns before the loop compares patches with points that
    // do not belong to them.
    ASSERT_EQ(path.patches.size(), n - 1 + (path.loop ? 1 : 0));
    for (size_t k = 0; k < path.patches.size(); ++k) {
      EXPECT_EQ(path.patches[k].points[0], path.points[k]) << "patch " << k;
      // The modulo serves the closing patch: with three points, patch 2 must end at point (2 + 1)
      // % 3 = 0.
      EXPECT_EQ(path.patches[k].points[1], path.points[(k + 1) % n]) << "patch " << k;
    }
  }
};

// The t field is the position within the patch, 0 at its start and 1 at its end, and may lie
// outside that range.
struct DistanceCase {
  const char* name;
  float distance;
  int patch;
  float t;
};

class LinePathDistance : public LinePathTest, public ::testing::WithParamInterface<DistanceCase> {};

// Points at x = 0, 3 and 4: patches of 3 and 1.
TEST_P(LinePathDistance, FindsPatchAndUnclampedParameter) {
  LinePath* path = Path({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  // Each entry is the distance at which a patch starts, not where it ends, so the full length of 4
  // does not appear in the table.
  ASSERT_EQ(path->accDistances, (std::vector<float>{0, 3}));
  EXPECT_FLOAT_EQ(path->TotalDistance(), 4);
  // Neither -9 is an expected result, so an output left unwritten fails the checks.
  float t = -9;
  int index = -9;
  LinePatch& p = path->GetPatchFromDistance(GetParam().distance, t, index);
  EXPECT_EQ(index, GetParam().patch);
  // Comparing addresses proves that the path's own patch is returned and not a copy, so edits
  // through the reference reach the path.
  EXPECT_EQ(&p, &path->GetPatch(GetParam().patch));
  EXPECT_NEAR(t, GetParam().t, 1e-6);
}

// A distance on a boundary belongs to the later patch. Outside the path the end patches are
// extended: 6 gives (6 - 3) / 1 = 3 on the second, and -1 gives -1 / 3 on the first.
INSTANTIATE_TEST_SUITE_P(Cases, LinePathDistance,
                         ::testing::Values(DistanceCase{"Inside_first", 1.5f, 0, 0.5f},
                                           DistanceCase{"At_second_start", 3, 1, 0},
                                           DistanceCase{"Inside_second", 3.5f, 1, 0.5f},
                                           DistanceCase{"Past_the_end", 6, 1, 3},
                                           DistanceCase{"Before_the_start", -1, 0, -1.0f / 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinePathTest, NotANumberDistanceGivesAPatchAtItsStart) {
  LinePath* path = Path({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}, {9, 0, 0}});
  float t = -9;
  int index = -9;
  path->GetPatchFromDistance(std::nanf(""), t, index);
  EXPECT_GE(index, 0);
  // NaN equals nothing, not even itself, so this also fails if the bad distance leaks into t.
  // Which patch is chosen is left open.
  EXPECT_EQ(t, 0);
}

TEST_F(LinePathTest, LongPathSearchMatchesALinearScan) {
  std::vector<Vector3> pts;
  float x = 0;
  for (int i = 0; i < 40; ++i) {
    pts.push_back({x, 0, 0});
    // Patch lengths run from 0.5 to 6.5 in a repeating cycle of seven, so a search that assumed
    // equal lengths would miss.
    x += 0.5f + static_cast<float>(i % 7);
  }
  LinePath* path = Path(pts);
  for (float d = 0.25f; d < path->TotalDistance(); d += 1.3f) {
    // The reference answer is the last patch that starts at or before d. For d = 1.55 that is
    // patch 1, which covers 0.5 to 2.
    int expected = 0;
    while (expected + 1 < path->PatchesCount() && path->accDistances[expected + 1] <= d) ++expected;
    float t = 0;
    int index = -1;
    path->GetPatchFromDistance(d, t, index);
    EXPECT_EQ(index, expected) << "distance " << d;
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 1);
  }
}

TEST_F(LinePathTest, UniformSamplingSharesTheParameterEqually) {
  LinePath* path = Path({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  // Each of the two patches gets half the parameter whatever its length, so 0.5 is the joint at x
  // = 3 and not the middle by distance, x = 2.
  EXPECT_EQ(path->GetPointUniform01(0.5f), Vector3(3, 0, 0));
  EXPECT_EQ(path->GetPointUniform01(0.25f), Vector3(1.5f, 0, 0));
  // At exactly 1 the scaled parameter equals the patch count, one past the last index, and must
  // still give the end of the last patch.
  EXPECT_EQ(path->GetPointUniform01(1), Vector3(4, 0, 0));
  EXPECT_EQ(path->GetPointUniform01(7), Vector3(4, 0, 0));
  EXPECT_EQ(path->GetPointUniform01(-2), Vector3(0, 0, 0));
  path->patches[1].Normal = {0, 0, 2};
  // The stored normal comes back as it is, with its length of 2.
  EXPECT_EQ(path->GetNormalUniform01(1), Vector3(0, 0, 2));
  EXPECT_EQ(path->GetNormalUniform01(0.1f), Vector3(0, 1, 0));
}

// The parameter from GetPatchFromDistance can lie outside 0 to 1; here it is held to the patch, so
// such a value yields an end point.
TEST_F(LinePathTest, PatchPointClampsItsParameter) {
  LinePath* path = Path({{0, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(path->GetPoint01(path->GetPatch(0), 1.5f), Vector3(3, 0, 0));
  EXPECT_EQ(path->GetPoint01(path->GetPatch(0), -1), Vector3(0, 0, 0));
}

TEST_F(LinePathTest, ScaledPathPlacesPointsInTheWorldAndKeepsLocalDistances) {
  LinePath* path = Path({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  path->transform()->setLocalScale({2, 2, 2});
  path->transform()->setPosition({1, 0, 0});
  path->ComputeDistances();
  // Distances are measured in the path's local units, while points come back in world space: local
  // x = 4 becomes 4 * 2 + 1 = 9. A world length must not be passed to GetPatchFromDistance on a
  // scaled path.
  EXPECT_FLOAT_EQ(path->TotalDistance(), 4);
  EXPECT_EQ(path->GetPoint01(path->GetPatch(1), 1), Vector3(9, 0, 0));
  float t = 0;
  int index = 0;
  path->GetPatchFromDistance(3.5f, t, index);
  EXPECT_EQ(index, 1);
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_NEAR((path->GetDirection(path->GetPatch(0)) - Vector3(1, 0, 0)).magnitude(), 0, 1e-6);
}

TEST_F(LinePathTest, RealNormalIsSquareToThePatchAndZeroWhenParallel) {
  LinePath* path = Path({{0, 0, 0}, {4, 0, 0}});
  LinePatch& p = path->GetPatch(0);
  p.Normal = {1, 1, 0};
  Vector3 n = path->GetRealNormal(p);
  EXPECT_NEAR(Vector3::Dot(n, path->GetDirection(p)), 0, 1e-6);
  // The result is not of unit length; it shrinks as the normal leans towards the patch.
  EXPECT_NEAR(n.magnitude(), std::sqrt(0.5f), 1e-5);  // the sine of 45 degrees
  EXPECT_GT(n.y, 0);
  p.Normal = {-3, 0, 0};
  // A parallel normal has no square part left, so callers can get a zero vector and must not rely
  // on it as a direction.
  EXPECT_NEAR(path->GetRealNormal(p).magnitude(), 0, 1e-6);
}

TEST_F(LinePathTest, CopyKeepsGeometryAndResetsAttributes) {
  LinePatch p;
  p.Normal = {0, 0, 1};
  p.points = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
  // Every attribute is moved off its default first, SnapToGround to false included, because a
  // reset would otherwise be invisible.
  p.Speed = 3;
  p.Time = 2;
  p.CanShoot = true;
  p.Jump = true;
  p.ForceToAlign = true;
  p.SnapToGround = false;
  p.JumpRadius = 5;
  p.Height = 1;
  p.Look = LinePatch::LookType::LOOK_AT_PLAYER;
  LinePatch c = p.Copy();
  EXPECT_EQ(c.Normal, p.Normal);
  EXPECT_EQ(c.points, p.points);
  EXPECT_EQ(c.Speed, 3);
  EXPECT_EQ(c.Time, 2);
  EXPECT_FALSE(c.CanShoot);
  EXPECT_FALSE(c.Jump);
  EXPECT_FALSE(c.ForceToAlign);
  EXPECT_TRUE(c.SnapToGround);
  EXPECT_EQ(c.JumpRadius, 0);
  EXPECT_EQ(c.Height, 0);
  EXPECT_EQ(c.Look, LinePatch::LookType::LOOK_AT_MOVEMENT_DIRECTION);
}

TEST_F(LinePathTest, TotalTimeAndPatchFromPointIndex) {
  LinePath* path = Path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  path->patches[0].Time = 1.5f;
  path->patches[1].Time = 2;
  EXPECT_FLOAT_EQ(path->CalculateTotalTime(), 3.5f);
  // Three points have two patches, so no patch starts at the last point and it shares the one that
  // ends there.
  EXPECT_EQ(&path->PatchFromPointIndex(2), &path->GetPatch(1));  // the last point
  EXPECT_EQ(&path->PatchFromPointIndex(1), &path->GetPatch(1));
  EXPECT_EQ(&path->PatchFromPointIndex(0), &path->GetPatch(0));
}

struct LoopCase {
  const char* name;
  int points;
  bool startLooped;
  std::vector<bool> assignments;
  bool loopAfter;
  int patchesAfter;
};

class LinePathLoop : public LinePathTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LinePathLoop, AssignmentChangesOnlyARealChange) {
  const LoopCase& c = GetParam();
  std::vector<Vector3> pts;
  // Alternating z keeps the points distinct and off a single line.
  for (int i = 0; i < c.points; ++i) pts.push_back({static_cast<float>(i), 0, i % 2 ? 1.0f : 0});
  LinePath* path = Path(pts, c.startLooped);
  // Goes through the setter each time, so a repeated value would show up as a second closing patch
  // or a lost one.
  for (bool v : c.assignments) path->setLoop(v);
  EXPECT_EQ(path->Loop(), c.loopAfter);
  EXPECT_EQ(path->PatchesCount(), c.patchesAfter);
  EXPECT_EQ(path->PathCount(), c.patchesAfter);
  ExpectJoined(*path);
}

// An open path of n points has n - 1 patches and a loop has n; closing needs at least three
// points.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePathLoop,
    ::testing::Values(LoopCase{"Two_points_stay_open", 2, false, {true}, false, 1},
                      LoopCase{"Three_points_close", 3, false, {true}, true, 3},
                      LoopCase{"True_twice_closes_once", 3, false, {true, true}, true, 3},
                      LoopCase{"False_on_open_keeps_patches", 3, false, {false}, false, 2},
                      LoopCase{"Reopen", 4, true, {false}, false, 3},
                      LoopCase{"Close_open_close", 4, false, {true, false, true}, true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinePathTest, EditingKeepsPatchesOnTheirPoints) {
  LinePath* path = Path({});
  path->AddPointAtEnd();  // no points: reset
  EXPECT_EQ(path->points, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}));
  ExpectJoined(*path);

  path->AddPointAtEnd();  // one unit on along the last direction
  EXPECT_EQ(path->points.back(), Vector3(2, 0, 0));
  // A middle point is stored in two patches, as the end of one and the start of the next, and both
  // must follow the move.
  path->SetPoint(1, {1, 0, 3});
  ExpectJoined(*path);

  // Marks the patch that the insertion pushes from index 1 to 2, where Copy's reset of attributes
  // becomes visible.
  path->patches[1].CanShoot = true;
  path->AddPointAt(0);  // splits patch 0 at its midpoint
  EXPECT_EQ(path->points[1], Vector3(0.5f, 0, 1.5f));
  EXPECT_FALSE(path->patches[2].CanShoot);  // moved up as a copy
  ExpectJoined(*path);

  path->setLoop(true);
  path->AddPointAtEnd();  // on a loop: midway back to point 0
  // Halfway between the last point (2, 0, 0) and point 0 at the origin.
  EXPECT_EQ(path->points.back(), Vector3(1, 0, 0));
  ExpectJoined(*path);
  // On a loop, point 0 is also the end of the closing patch, which has to be updated as well.
  path->SetPoint(0, {-1, 0, 0});
  ExpectJoined(*path);

  path->RemovePointAt(1);
  ExpectJoined(*path);
  path->RemoveLastPoint();
  ExpectJoined(*path);
  EXPECT_TRUE(path->Loop());
  while (path->ControlPointCount() > 2) path->RemoveLastPoint();
  // A loop of two points is not allowed, so the removal that reaches two must also drop the
  // closing patch and leave one.
  EXPECT_FALSE(path->Loop());
  EXPECT_EQ(path->PatchesCount(), 1);
  ExpectJoined(*path);
  path->RemovePointAt(0);  // never below two points
  path->RemoveLastPoint();
  EXPECT_EQ(path->ControlPointCount(), 2);
}

TEST_F(LinePathTest, RemovingFromThreePointLoopLeavesOneOpenPatch) {
  LinePath* path = Path({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}, true);
  // Point 0 belongs to both the first and the closing patch. Removing it leaves (2, 0, 0) and (2,
  // 0, 2), too few for a loop.
  path->RemovePointAt(0);
  EXPECT_FALSE(path->Loop());
  EXPECT_EQ(path->PatchesCount(), 1);
  ExpectJoined(*path);
}

}  // namespace
