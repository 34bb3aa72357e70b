// The soldier's grid search on hand-made grids: cells one unit wide from the world origin,
// blocked cells as boxes on the cover layer. Paths are read back as cell indices.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;
using Cell = std::pair<int, int>;

// Both layers work as a pair with the masks in SetUp: a box on layer 9 makes cells unwalkable, a
// box on layer 0 is ground to measure heights on. Changing a number here moves boxes and masks
// together.
constexpr int kCoverLayer = 9;
constexpr int kGroundLayer = 0;

// The second index runs along z: cell (2, 3) has its centre at (2.5, 0, 3.5). This only matches
// grids whose corner is the world origin, as Grid() makes them.
Vector3 CellCentre(Cell c) {
  return {static_cast<float>(c.first) + 0.5f, 0, static_cast<float>(c.second) + 0.5f};
}

// Tests place their blocked cells first and build the grid afterwards, then call the soldier's
// methods directly and read its public fields, mostly without running frames.
class SoldierPathfindingTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    soldier = engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
    // Masks hold one bit per layer, hence the shift: the bare number 9 (binary 1001) would select
    // layers 0 and 3 instead of layer 9.
    soldier->unwalkableMask = engine::LayerMask(1u << kCoverLayer);
    soldier->RaycastYMask = engine::LayerMask(1u << kGroundLayer);
  }

  // The position is a world position even with a parent, because it is set after the parent is
  // attached.
  static engine::GameObject* Box(Vector3 at, Vector3 size, int layer,
                                 engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create("box");
    go->setLayer(layer);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>()->setSize(size);
    return go;
  }
  // The box stays inside its cell: 0.9 wide, it covers 4.05 to 4.95 in cell 4, so it leaves a
  // margin to the neighbouring cells.
  void Block(Cell c) { Box(CellCentre(c), {0.9f, 2, 0.9f}, kCoverLayer); }

  // A world grid of sx x sz cells whose corner is the origin.
  bool Grid(int sx, int sz) {
    // Half a cell: a radius of 0.5 gives the one-unit cells that CellCentre and PathCells count
    // in.
    soldier->nodeRadius = 0.5f;
    // The centre is half the size, which puts the corner at the origin. The division must be in
    // floats: 5 cells need 2.5, and an integer 2 would shift the grid by half a cell.
    soldier->PuntoCentralPath = Vector3(sx / 2.0f, 0, sz / 2.0f);
    // The extent along z travels in the second component, not the third.
    soldier->gridWorldSize = Vector3(static_cast<float>(sx), static_cast<float>(sz), 0);
    // The counts come from the radius and size set above, so they are worked out before the grid
    // is built.
    soldier->CalculateGridCellCounts();
    return soldier->createGridFast();
  }

  // The cells of the last path towards a cover, the target position left out.
  std::vector<Cell> PathCells() const {
    // Truncation gives the cell index only for coordinates from zero up: 4.5 becomes 4, but -0.5
    // would become 0 as well.
    std::vector<Cell> out;
    const auto& p = soldier->pathToCoverFinal;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // path.
    for (size_t i = 0; i + 1 < p.size(); ++i)
      out.emplace_back(static_cast<int>(p[i].x), static_cast<int>(p[i].z));
    return out;
  }

  // As in Box, the position is in world space. A test that wants a place relative to the parent
  // sets the local position afterwards.
  CoberturaEnemy* Cover(const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setPosition(at);
    auto* c = go->AddComponent<CoberturaEnemy>();
    return c;
  }

  // Not owned by the fixture: SetUp creates a new soldier for each test and nothing here deletes
  // it.
  EnemyController* soldier = nullptr;
};

// --- search on fixed grids ---

struct SearchCase {
  const char* name;
  std::vector<Cell> blocked;
  Cell from, to;
  std::vector<Cell> path;  // empty: no path
};
// GoogleTest finds this overload by the argument's type and prints the case name in failures
// instead of raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierSearchTest : public SoldierPathfindingTest,
                          public ::testing::WithParamInterface<SearchCase> {};

// One parameter covers both outcomes: an empty expected path means that FindPath must return
// false.
TEST_P(SoldierSearchTest, FindsTheExpectedCells) {
  const SearchCase& c = GetParam();
  // The obstacles have to stand before Grid() runs, since walkability is taken from the colliders
  // when the cells are built.
  for (Cell b : c.blocked) Block(b);
  ASSERT_TRUE(Grid(6, 6));
  const bool found = soldier->FindPath(CellCentre(c.from), CellCentre(c.to), true, false);
  EXPECT_EQ(found, !c.path.empty());
  // Finding no path is a normal result and leaves isallok true. The flag falls when there is no
  // grid to search.
  EXPECT_TRUE(soldier->isallok);
  // Without a path there may be no last point, and back() on an empty vector is undefined.
  if (!found) return;
  // The start cell is not part of the path, the target's cell is: from (0, 0) to (4, 0) the cells
  // are 1, 2, 3 and 4.
  EXPECT_EQ(PathCells(), c.path);
  EXPECT_EQ(soldier->pathToCoverFinal.back(), CellCentre(c.to));
}

// In TieOnLowerHCost both routes to (2, 1) are one diagonal and one straight step. After (1, 1) a
// straight step remains, after (1, 0) a longer diagonal one, so (1, 1) is expanded first. Case
// names become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Grids, SoldierSearchTest,
    ::testing::Values(
        SearchCase{"OpenFloorStraight", {}, {0, 0}, {4, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        SearchCase{"OpenFloorDiagonal", {}, {0, 0}, {3, 3}, {{1, 1}, {2, 2}, {3, 3}}},
        // Equal fCost: the lower hCost goes first, so the diagonal comes first.
        SearchCase{"TieOnLowerHCost", {}, {0, 0}, {2, 1}, {{1, 1}, {2, 1}}},
        // Both ways round the block tie fully: the one opened first (nearer the front) wins.
        SearchCase{"FullTieKeepsListOrder", {{1, 1}}, {1, 0}, {1, 2}, {{0, 1}, {1, 2}}},
        // A diagonal step between two blocked cells is allowed.
        SearchCase{"DiagonalBetweenBlockedCells", {{1, 0}, {0, 1}}, {0, 0}, {1, 1}, {{1, 1}}},
        SearchCase{
            "WallWithoutGap", {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}, {0, 2}, {5, 2}, {}},
        SearchCase{"BlockedTargetCell", {{4, 4}}, {0, 0}, {4, 4}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Start and target share a cell, so there is no cell to walk through and the path holds a single
// point.
TEST_F(SoldierPathfindingTest, PathToTheCellItStandsInIsTheTargetAlone) {
  ASSERT_TRUE(Grid(6, 6));
  // The target is (2.7, 0, 2.6), still in cell (2, 2) but off its centre, so a path that ended at
  // the cell centre would fail the comparison.
  const Vector3 target = CellCentre({2, 2}) + Vector3(0.2f, 0, 0.1f);
  ASSERT_TRUE(soldier->FindPath(CellCentre({2, 2}), target, true, false));
  EXPECT_EQ(soldier->pathToCoverFinal, std::vector<Vector3>{target});
}

// The wall fills column 4 over the grid's whole depth except z = 6. Any way from column 3 to
// column 5 has to land on column 4, so even diagonal steps cannot avoid the gap.
TEST_F(SoldierPathfindingTest, WallWithAGapIsPassedThroughTheGap) {
  for (int z = 0; z < 8; ++z)
    if (z != 6) Block({4, z});
  ASSERT_TRUE(Grid(9, 8));
  ASSERT_TRUE(soldier->FindPath(CellCentre({1, 1}), CellCentre({7, 1}), true, false));
  const std::vector<Cell> cells = PathCells();
  bool throughGap = false;
  for (Cell c : cells) {
    // Any cell in column 4 other than (4, 6) is a blocked one.
    EXPECT_FALSE(c.first == 4 && c.second != 6) << c.first << "," << c.second;
    throughGap = throughGap || c == Cell{4, 6};
  }
  EXPECT_TRUE(throughGap);
  EXPECT_EQ(cells.back(), (Cell{7, 1}));
}

// The grid is deliberately not built. FindPath must survive that by returning false, clearing
// isallok and logging a warning that names the soldier.
TEST_F(SoldierPathfindingTest, SearchWithoutAGridFailsAndSaysSo) {
  EXPECT_FALSE(soldier->FindPath({0, 0, 0}, {3, 0, 3}, true, false));
  EXPECT_FALSE(soldier->isallok);
  EXPECT_TRUE(LogContains("Error al ejecutar: soldier", engine::LogLevel::Warning));
  // Missing nodes give the fixed distance 1000 and a warning instead of a crash.
  EXPECT_EQ(soldier->GetDistance(nullptr, nullptr), 1000);
  EXPECT_TRUE(LogContains("NODE A OR B VACIO!!", engine::LogLevel::Warning));
}

// --- the 500-cell limit ---

struct LimitCase {
  const char* name;
  int sx, sz;
  bool built;
  size_t errors;  // the 501st probe and one per later column
};
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierGridLimitTest : public SoldierPathfindingTest,
                             public ::testing::WithParamInterface<LimitCase> {};

// The limit counts probes, one per cell: the 500th is still accepted and the 501st makes the whole
// build fail.
TEST_P(SoldierGridLimitTest, BuildsUpTo500Cells) {
  const LimitCase& c = GetParam();
  EXPECT_EQ(Grid(c.sx, c.sz), c.built);
  EXPECT_EQ(soldier->GridActivo, c.built);
  EXPECT_EQ(soldier->isallok, c.built);
  // A failed build leaves no cells behind, not even the 500 that had been probed.
  EXPECT_EQ(soldier->grid.size(), c.built ? static_cast<size_t>(c.sx * c.sz) : 0u);
  EXPECT_EQ(CountLog("Mas de 500 CheckSpheres:soldier"), c.errors);
  // A grid without columns counts as built but has no corner cells to search between, so the path
  // check is left out for it.
  if (c.built && c.sx > 0)
    EXPECT_TRUE(
        soldier->FindPath(CellCentre({0, 0}), CellCentre({c.sx - 1, c.sz - 1}), true, false));
}

// In the 30 x 30 case 16 columns use 480 probes and the 501st falls in the 17th. That is one
// error, and the 13 columns after it add one each: 14.
INSTANTIATE_TEST_SUITE_P(Sizes, SoldierGridLimitTest,
                         ::testing::Values(LimitCase{"Exactly500", 20, 25, true, 0},
                                           LimitCase{"Empty", 0, 7, true, 0},
                                           LimitCase{"OneColumnOver", 501, 1, false, 1},
                                           LimitCase{"LaterColumnsEachLog", 30, 30, false, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the cell of a position ---

struct PointCase {
  const char* name;
  Vector3 point;
  Cell cell;
};
void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierCellOfPointTest : public SoldierPathfindingTest,
                               public ::testing::WithParamInterface<PointCase> {};

// Positions outside are clamped on each axis separately: (40, 0, 2.5) keeps its z cell 2 and gets
// the last column, 5.
TEST_P(SoldierCellOfPointTest, OutsideTheGridIsTheNearestEdgeCell) {
  // Width and depth differ so that mixed-up axes would show: the last index is 5 along x and 4
  // along z.
  ASSERT_TRUE(Grid(6, 5));
  const EnemyController::Node* n = soldier->NodeFromWorldPoint(GetParam().point);
  ASSERT_NE(n, nullptr);
  // gridY is the index along z.
  EXPECT_EQ((Cell{n->gridX, n->gridY}), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Sides, SoldierCellOfPointTest,
                         ::testing::Values(PointCase{"Inside", {2.7f, 0, 3.2f}, {2, 3}},
                                           PointCase{"LeftOfTheGrid", {-3.2f, 0, 2.5f}, {0, 2}},
                                           PointCase{"RightOfTheGrid", {40, 0, 2.5f}, {5, 2}},
                                           PointCase{"BelowTheGrid", {1.5f, 0, -2.5f}, {1, 0}},
                                           PointCase{"AboveTheGrid", {1.5f, 0, 9}, {1, 4}},
                                           PointCase{"PastTwoSides", {-7, 0, -7}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- nearest cover by path ---

TEST_F(SoldierPathfindingTest, NearestCoverIsTheShortestPathNotTheNearestPoint) {
  // The near cover sits behind a wall, the far one in the open.
  for (int z = 0; z < 7; ++z) Block({3, z});
  // The wall in column 3 leaves only z = 7 open. The cover behind it is 4 units away in a straight
  // line, but the way climbs from z = 1 to 7 and back, at least 12 steps, against 5 to the open
  // cover.
  ASSERT_TRUE(Grid(8, 8));
  soldier->transform()->setPosition(CellCentre({1, 1}));
  CoberturaEnemy* behindWall = Cover("behind_wall", CellCentre({5, 1}));
  CoberturaEnemy* open = Cover("open", CellCentre({1, 6}));
  // The losing cover is listed first, so list order cannot explain the result.
  soldier->covers_available = {behindWall, open};
  soldier->CalculaPathToCoverMasCercano(soldier->transform()->position());
  EXPECT_EQ(soldier->cover_Actual.get(), open);
  // Choosing a cover also reserves it: it is no longer empty and knows its soldier. The covers
  // that were only compared stay free for others.
  EXPECT_FALSE(open->isEmpty);
  EXPECT_EQ(open->enemyasignado.get(), soldier);
  EXPECT_TRUE(behindWall->isEmpty);
  EXPECT_EQ(soldier->pathToCoverFinal.back(), CellCentre({1, 6}));
}

TEST_F(SoldierPathfindingTest, EqualLengthsKeepTheEarlierCover) {
  ASSERT_TRUE(Grid(7, 3));
  soldier->transform()->setPosition(CellCentre({3, 1}));
  CoberturaEnemy* left = Cover("left", CellCentre({0, 1}));
  CoberturaEnemy* right = Cover("right", CellCentre({6, 1}));
  // Both covers are three cells from the soldier. The one created second is listed first, which
  // shows that the order of this list decides and not the order of creation.
  soldier->covers_available = {right, left};
  soldier->CalculaPathToCoverMasCercano(soldier->transform()->position());
  EXPECT_EQ(soldier->cover_Actual.get(), right);
  EXPECT_TRUE(left->isEmpty);
}

// The wall closes all four rows of column 2. With no path, the soldier must not hold the cover, or
// it would stay taken without anyone reaching it.
TEST_F(SoldierPathfindingTest, NoPathToAnyCoverReservesNothing) {
  for (int z = 0; z < 4; ++z) Block({2, z});
  ASSERT_TRUE(Grid(5, 4));
  soldier->transform()->setPosition(CellCentre({0, 0}));
  CoberturaEnemy* cut = Cover("cut_off", CellCentre({4, 2}));
  soldier->covers_available = {cut};
  soldier->CalculaPathToCoverMasCercano(soldier->transform()->position());
  EXPECT_TRUE(soldier->pathToCoverFinal.empty());
  EXPECT_FALSE(soldier->cover_Actual);
  EXPECT_TRUE(cut->isEmpty);
  EXPECT_TRUE(
      LogContains("el enemigo no ha encontrdo ningun path: soldier", engine::LogLevel::Warning));
}

TEST_F(SoldierPathfindingTest, FarCoverIsDiscardedFromTheBoundsButStillChosen) {
  soldier->nodeRadius = 0.5f;
  CoberturaEnemy* near = Cover("near", {3, 0, 0});
  CoberturaEnemy* far = Cover("far", {20, 0, 0});  // beyond 15.81 units
  soldier->covers_available = {near, far};
  // Only the near cover widens the bounds. With the far one included, the right margin would lie
  // near 20 instead of 3.5.
  soldier->CalculateMarginsPath({0, 0, 0});
  EXPECT_TRUE(LogContains("Cover discarded: far", engine::LogLevel::Warning));
  EXPECT_FALSE(LogContains("Cover discarded: near"));
  EXPECT_FLOAT_EQ(soldier->margenMaxX, 3.5f);
  EXPECT_FLOAT_EQ(soldier->margenMinX, -1);
  // The margins span 4.5 units along x, from -1 to 3.5, and the grid is a whole 5 wide.
  EXPECT_EQ(soldier->gridWorldSize, Vector3(5, 2, 0));
  soldier->CalculateGridCellCounts();
  ASSERT_TRUE(soldier->createGridFast());
  // The far cover's cell is the grid's edge; its path ends at its own position.
  soldier->covers_available = {far};
  soldier->CalculaPathToCoverMasCercano({0, 0, 0});
  EXPECT_EQ(soldier->cover_Actual.get(), far);
  // The search runs to the clamped edge cell, but the last point is the cover's real position,
  // well outside the grid.
  EXPECT_EQ(soldier->pathToCoverFinal.back(), Vector3(20, 0, 0));
}

// --- the carrier's frame ---

TEST_F(SoldierPathfindingTest, CarrierFrameGridOnAMovedParent) {
  // The carrier stands far from the origin so that local and world coordinates cannot be confused:
  // local (4, 0, 3) is world (104, 2, 53).
  engine::GameObject* carrier = engine::GameObject::Create("carrier");
  carrier->transform()->setPosition({100, 2, 50});
  engine::Transform* deck = carrier->transform();
  soldier->transform()->SetParent(deck, false);
  soldier->transform()->setLocalPosition({0, 0, 0});
  soldier->ObjetoPadre = deck;
  CoberturaEnemy* cover = Cover("deck_cover", {}, deck);
  // Cover() has put it at the world origin, so the place on the deck is set here in the parent's
  // frame.
  cover->transform()->setLocalPosition({4, 0, 3});
  // A crate on the cover point: cells within a unit of a cover stay walkable.
  Box({104, 2, 53}, {0.9f, 2, 0.9f}, kCoverLayer, nullptr);
  // At local (2, 0, 1) this crate is about 2.8 units from the cover, beyond the one unit kept
  // walkable, and lies between soldier and cover.
  Box({102, 2, 51}, {0.9f, 2, 0.9f}, kCoverLayer, nullptr);
  soldier->covers = {cover};
  soldier->covers_available = {cover};
  soldier->nodeRadius = 0.5f;
  soldier->CalculateMarginsPathLocal();
  soldier->CalculateGridCellCounts();
  EXPECT_EQ(soldier->gridSizeX, 5);
  EXPECT_EQ(soldier->gridSizeY, 4);
  // One call does the rest: it builds the grid, picks and reserves the cover and starts the walk,
  // with no frame run in between.
  soldier->CreateGridFastLocal();
  ASSERT_TRUE(soldier->GridActivo);
  EXPECT_EQ(soldier->cover_Actual.get(), cover);
  ASSERT_TRUE(soldier->isMovingToCover);
  // The walk is in the carrier's frame: from the soldier's local place to the cover's.
  ASSERT_FALSE(soldier->waypoints_bezier.empty());
  EXPECT_LT(Vector3::Distance(soldier->waypoints_bezier.front(), {0, 0, 0}), 0.15f);
  EXPECT_LT(Vector3::Distance(soldier->waypoints_bezier.back(), {4, 0, 3}), 1e-4f);
  // Points in world coordinates would be about 110 units from (2, 0, 1), so this bound catches a
  // missing conversion.
  for (const Vector3& p : soldier->waypoints_bezier)
    EXPECT_LT(Vector3::Distance(p, {2, 0, 1}), 5.0f);
}

TEST_F(SoldierPathfindingTest, StepwiseGridBuildsAColumnPerStepThenWalks) {
  // The blocked cell lies on the straight line from (0, 1) to (4, 1), so the path has to bend.
  Block({2, 1});
  soldier->transform()->setPosition(CellCentre({0, 1}));
  CoberturaEnemy* cover = Cover("cover", CellCentre({4, 1}));
  soldier->covers_available = {cover};
  soldier->nodeRadius = 0.5f;
  soldier->PuntoCentralPath = Vector3(2.5f, 0, 1.5f);
  soldier->gridWorldSize = Vector3(5, 3, 0);
  soldier->CalculateGridCellCounts();
  // Nothing is built by this call's return value alone: the routine advances as frames run, and
  // the checks below follow its clock.
  soldier->StartRoutine(soldier->CreateGrid());
  RunFor(0.12);  // the first column after 0.1 s
  EXPECT_EQ(soldier->grid.size(), 3u);
  RunFor(0.2);  // one more column every 0.05 s
  // At 0.32 s the columns due at 0.15, 0.2, 0.25 and 0.3 s have joined the first: 5 columns of 3
  // cells.
  ASSERT_EQ(soldier->grid.size(), 15u);
  EXPECT_EQ(soldier->cover_Actual.get(), cover);
  EXPECT_FALSE(soldier->isMovingToCover);  // the walk starts 0.5 s later
  // The walk is due at about 0.8 s and the clock now reaches 0.82 s.
  RunFor(0.5);
  EXPECT_TRUE(soldier->isMovingToCover);
  for (const Vector3& p : soldier->pathToCoverFinal)
    EXPECT_GT(Vector3::Distance(p, CellCentre({2, 1})), 0.5f);
}

// --- from path to walk ---

struct WalkCase {
  const char* name;
  engine::Vector2 heights;  // lowest and highest of the region
  float groundY;            // top of the ground box
  float expectedY;          // height of every walk point
};
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierWalkTest : public SoldierPathfindingTest,
                        public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SoldierWalkTest, PathBecomesAGroundedWalk) {
  const WalkCase& c = GetParam();
  // The box is one unit high, so its centre lies half a unit under the wanted top: for 0.3 it
  // spans -0.7 to 0.3. At 40 x 40 it reaches under the whole path.
  Box({5, c.groundY - 0.5f, 5}, {40, 1, 40}, kGroundLayer);
  soldier->transform()->setPosition({0, 1, 0});
  // Equal heights mean a flat region, and the points keep their y of 1 even with ground at 0.3.
  // With 0 and 2 each point is dropped onto the ground.
  soldier->gridHeight = c.heights;
  soldier->SpeedBetweenCovers = 3;
  soldier->pathToCoverFinal = {{2, 1, 0}, {4, 1, 2}, {4, 1, 6}};
  // The counter and the waiting flag start set, so that the checks below can see them cleared when
  // the walk starts.
  soldier->vecesRecheckPath = 1;
  soldier->waitToMovingToCover = true;
  soldier->MovingToCover_step2();
  ASSERT_TRUE(soldier->isMovingToCover);
  EXPECT_FALSE(soldier->waitToMovingToCover);
  EXPECT_EQ(soldier->vecesRecheckPath, 0);
  EXPECT_FLOAT_EQ(soldier->Targetspeed, 3);
  // The first point is a tenth of the way to the path's first point.
  ASSERT_EQ(soldier->pathToCoverFinal.size(), 4u);
  // The soldier stands at x = 0 and the path's first point is at x = 2, so the inserted point is
  // at 0.2.
  EXPECT_NEAR(soldier->pathToCoverFinal[0].x, 0.2f, 1e-5f);
  for (const Vector3& p : soldier->pathToCoverFinal) EXPECT_NEAR(p.y, c.expectedY, 1e-4f);
  EXPECT_NEAR(soldier->waypoints_bezier.back().z, 6, 1e-4f);
  EXPECT_FLOAT_EQ(soldier->actualtime, 0);
  // The duration follows from the curve's length and the speed: a curve of 10 units at speed 3
  // takes 10 * 0.45 / 3 = 1.5 s.
  EXPECT_FLOAT_EQ(soldier->totaltime, soldier->distanceBezier * 0.45f / 3);
  // A walk under way is kept.
  soldier->pathToCoverFinal = {{9, 0, 9}};
  // The second call finds isMovingToCover set and must not rebuild the curve, which would then end
  // at z = 9.
  soldier->MovingToCover_step2();
  EXPECT_NEAR(soldier->waypoints_bezier.back().z, 6, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Regions, SoldierWalkTest,
                         ::testing::Values(WalkCase{"FlatRegionKeepsHeights", {1, 1}, 0.3f, 1},
                                           WalkCase{"PointsPutOnTheGround", {0, 2}, 0.3f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A path is waiting, so only the death can be what stops the walk.
TEST_F(SoldierPathfindingTest, DeadSoldierGetsNoWalk) {
  soldier->isDead = true;
  soldier->pathToCoverFinal = {{2, 0, 0}};
  soldier->MovingToCover_step2();
  EXPECT_FALSE(soldier->isMovingToCover);
  EXPECT_TRUE(soldier->waypoints_bezier.empty());
}

}  // namespace
