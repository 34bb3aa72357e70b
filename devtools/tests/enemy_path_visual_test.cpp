// The cover-path visualiser on small levels: the grid from its way points and covers, blocked
// cells, points outside the grid, the choice of the nearest cover by path length, and the same
// path as the soldiers' own search over the same cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemies/enemy_controller.h"
#include "devtools/enemy_path_visual.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

constexpr int kWallLayer = 9;

class EnemyPathVisualTest : public coverline::testing::EngineTest {
 protected:
  engine::Transform* Point(const std::string& name, Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->transform();
  }
  void Wall(Vector3 centre, Vector3 size) {
    engine::GameObject* go = engine::GameObject::Create("wall");
    go->setLayer(kWallLayer);
    go->transform()->setPosition(centre);
    go->AddComponent<engine::BoxCollider>()->setSize(size);
  }
  // A visualiser over the given covers and way points, its grid built (one frame).
  EnemyPathVisual* Visual(const std::vector<Vector3>& covers, const std::vector<Vector3>& walk,
                          float nodeRadius = 0.5f) {
    auto* v = engine::GameObject::Create("visual")->AddComponent<EnemyPathVisual>();
    for (const Vector3& c : covers) v->covers.emplace_back(Point("cover", c));
    for (const Vector3& w : walk) v->interpoints.emplace_back(Point("point", w));
    v->unwalkableMask = engine::LayerMask(1u << kWallLayer);
    v->nodeRadius = nodeRadius;
    Step();
    return v;
  }
  static std::string Cells(const std::vector<EnemyPathVisual::Node*>& path) {
    std::string out;
    for (const auto* n : path)
      out += (out.empty() ? "" : " ") + std::to_string(n->gridX) + "," + std::to_string(n->gridY);
    return out;
  }
};

TEST_F(EnemyPathVisualTest, TheGridSpansAQuarterMoreThanItsPointsWithHalvesToEvenCounts) {
  struct Case {
    const char* name;
    std::vector<Vector3> covers, walk;
    float nodeRadius;
    Vector3 centre;
    float worldX, worldZ;
    int cellsX, cellsY;
  } cases[] = {
      // 4 x 8 widened by a quarter: 5 x 10, cells of 1.
      {"covers only", {{0, 0, 0}, {4, 2, 8}}, {}, 0.5f, {2, 1, 4}, 5, 10, 5, 10},
      // The way points widen the margins too; 2.5 and 3.5 cells go to 2 and 4.
      {"halves to even", {{0, 0, 0}}, {{-4, 0, 2}, {0, 0, 5.6f}}, 1, {-2, 0, 2.8f}, 5, 7, 2, 4},
      // Without covers the margins start at the origin.
      {"no covers", {}, {{2, 0, 3}}, 0.5f, {1, 0, 1.5f}, 3, 4, 3, 4},
  };
  for (const Case& c : cases) {
    EnemyPathVisual* v = Visual(c.covers, c.walk, c.nodeRadius);
    EXPECT_NEAR(Vector3::Distance(v->PuntoCentralPath, c.centre), 0, 1e-4) << c.name;
    EXPECT_EQ(v->gridWorldSize.x, c.worldX) << c.name;
    EXPECT_EQ(v->gridWorldSize.y, c.worldZ) << c.name;
    EXPECT_EQ(v->gridSizeX, c.cellsX) << c.name;
    EXPECT_EQ(v->gridSizeY, c.cellsY) << c.name;
    EXPECT_EQ(v->grid.size(), static_cast<size_t>(c.cellsX * c.cellsY)) << c.name;
    engine::Destroy(v->gameObject());
  }
}

TEST_F(EnemyPathVisualTest, CellsUnderAnObstacleAreBlockedAndPointsOutsideMapToTheEdge) {
  // Covers 8 apart: a 10 x 10 grid of unit cells from -5 to 5 round (0, 0, 0).
  Wall({0.5f, 0, 0.5f}, {0.8f, 2, 0.8f});
  EnemyPathVisual* v = Visual({{-4, 0, -4}, {4, 0, 4}}, {});
  ASSERT_EQ(v->gridSizeX, 10);
  EnemyPathVisual::Node* blocked = v->NodeFromWorldPoint({0.5f, 0, 0.5f});
  ASSERT_NE(blocked, nullptr);
  EXPECT_FALSE(blocked->walkable);
  EXPECT_TRUE(v->NodeFromWorldPoint({-3.5f, 0, 2.5f})->walkable);
  EXPECT_EQ(v->NodeFromWorldPoint({-50, 0, 3})->gridX, 0);
  EXPECT_EQ(v->NodeFromWorldPoint({50, 0, -50})->gridX, 9);
  EXPECT_EQ(v->NodeFromWorldPoint({50, 0, -50})->gridY, 0);

  // The neighbours come in the order dx -1, 0, 1 by dy -1, 0, 1; a corner cell has three.
  EXPECT_EQ(Cells(v->GetNeighbours(*v->NodeFromWorldPoint({0.5f, 0, 0.5f}))),
            "4,4 4,5 4,6 5,4 5,6 6,4 6,5 6,6");
  EXPECT_EQ(Cells(v->GetNeighbours(*v->NodeFromWorldPoint({-5, 0, -5}))), "0,1 1,0 1,1");
}

TEST_F(EnemyPathVisualTest, TheNearestCoverIsTheFirstWithTheShortestPath) {
  // A 10 x 10 grid of unit cells from -5 to 5; a path's length runs between its cells, so a
  // one-cell path measures 0.
  struct Case {
    const char* name;
    std::vector<Vector3> covers;
    Vector3 seeker;
    Vector3 chosen;  // the chosen cover's cell
  } cases[] = {
      {"the nearer of three", {{4, 0, 4}, {-2, 0, -2}, {-4, 0, 4}}, {0, 0, 0}, {-1.5f, 0, -1.5f}},
      {"equal lengths: the first",
       {{2.5f, 0, 0.5f}, {-1.5f, 0, 0.5f}},
       {0.5f, 0, 0.5f},
       {2.5f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    EnemyPathVisual* v = Visual(c.covers, {{-4, 0, -4}, {4, 0, 4}});
    ASSERT_EQ(v->gridSizeX, 10) << c.name;
    v->CalculaPathToCoverMasCercano(c.seeker);
    ASSERT_FALSE(v->pathToCoverFinal.empty()) << c.name;
    EXPECT_NEAR(Vector3::Distance(v->pathToCoverFinal.back(), c.chosen), 0, 1e-4) << c.name;
    ASSERT_EQ(v->path.size(), v->pathToCoverFinal.size()) << c.name;
    for (size_t k = 0; k < v->path.size(); ++k)
      EXPECT_EQ(v->path[k]->worldPosition, v->pathToCoverFinal[k]) << c.name;
    engine::Destroy(v->gameObject());
  }
}

TEST_F(EnemyPathVisualTest, ASeekerInTheCoversCellTakesItWithAnEmptyPath) {
  EnemyPathVisual* v = Visual({{4, 0, 4}, {-4, 0, -4}}, {});
  v->showPathToCover = true;
  v->seeker = Point("seeker", {-4, 0, -4});
  Step();
  EXPECT_TRUE(v->path.empty());
  EXPECT_TRUE(v->pathToCoverFinal.empty());
  EXPECT_EQ(v->Longitudpath, 0) << "the last cover measured";
}

TEST_F(EnemyPathVisualTest, AnUnreachableCoverLeavesTheLastPathInPlace) {
  // A wall across the whole grid between the seeker and the second cover.
  Wall({0, 0, 2}, {40, 2, 0.8f});
  EnemyPathVisual* v = Visual({{-2, 0, -4}, {2, 0, 6}}, {});
  const Vector3 seeker(-2, 0, -1);
  v->CalculaPathToCoverMasCercano(seeker);
  const std::string toFirst = Cells(v->path);
  ASSERT_FALSE(toFirst.empty());
  EXPECT_EQ(v->pathToCoverFinal.back(), v->NodeFromWorldPoint({-2, 0, -4})->worldPosition);
  v->covers.erase(v->covers.begin());
  v->CalculaPathToCoverMasCercano(seeker);
  EXPECT_EQ(Cells(v->path), toFirst) << "no path: the lists stay as they were";
  v->covers.clear();
  v->path.clear();
  v->CalculaPathToCoverMasCercano(seeker);
  EXPECT_TRUE(v->path.empty()) << "no covers, no search";
}

TEST_F(EnemyPathVisualTest, ItFindsTheSamePathAsTheSoldiersOwnSearch) {
  // Two walls with gaps at alternate ends across a 10 x 10 grid of unit cells.
  Wall({-1, 0, -1.5f}, {8, 2, 0.6f});
  Wall({1, 0, 1.5f}, {8, 2, 0.6f});
  EnemyPathVisual* v = Visual({{-4, 0, -4}, {4, 0, 4}}, {});
  ASSERT_EQ(v->gridSizeX, 10);
  ASSERT_EQ(v->gridSizeY, 10);

  auto* soldier = engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
  soldier->unwalkableMask = v->unwalkableMask;
  soldier->nodeRadius = v->nodeRadius;
  soldier->PuntoCentralPath = v->PuntoCentralPath;
  soldier->gridWorldSize = Vector3(v->gridWorldSize.x, v->gridWorldSize.y, 0);
  soldier->CalculateGridCellCounts();
  ASSERT_TRUE(soldier->createGridFast());

  const Vector3 from(-4.5f, 0, -4.5f), to(4.5f, 0, 4.5f);
  ASSERT_TRUE(soldier->FindPath(from, to, false, false));
  v->covers.clear();
  v->covers.emplace_back(Point("far cover", to));
  v->CalculaPathToCoverMasCercano(from);
  ASSERT_EQ(v->path.size(), soldier->path.size());
  ASSERT_GT(v->path.size(), 10u) << "round both walls";
  for (size_t i = 0; i < v->path.size(); ++i)
    EXPECT_NEAR(Vector3::Distance(v->path[i]->worldPosition, soldier->path[i]->worldPosition), 0,
                1e-4)
        << "step " << i;
}

}  // namespace
