// The grid A*: costs, blocked cells, the order of ties, no path, and costs kept between searches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/grid_search.h"

namespace engine {
namespace {

struct Cell {
  bool walkable = true;
  int gridX = 0, gridY = 0, gCost = 0, hCost = 0;
  Cell* parent = nullptr;
  GridSearchMarks marks;
};

// A grid from rows of text, row y = 0 first: '#' blocked, anything else walkable.
struct Grid {
  explicit Grid(const std::vector<std::string>& rows)
      : w(static_cast<int>(rows.front().size())), h(static_cast<int>(rows.size())) {
    cells.resize(static_cast<size_t>(w * h));
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        Cell& c = *at(x, y);
        c.gridX = x, c.gridY = y;
        c.walkable = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '#';
      }
  }
  Cell* at(int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return nullptr;
    return &cells[static_cast<size_t>(x * h + y)];
  }
  // The cells after the start up to the target, as "x,y" steps.
  std::string Path(Cell* start, Cell* target) {
    std::vector<std::string> steps;
    for (Cell* c = target; c && c != start; c = c->parent)
      steps.insert(steps.begin(), std::to_string(c->gridX) + "," + std::to_string(c->gridY));
    std::string out;
    for (const auto& s : steps) out += (out.empty() ? "" : " ") + s;
    return out;
  }
  bool Find(int sx, int sy, int tx, int ty) {
    return search.Find(at(sx, sy), at(tx, ty), [this](int x, int y) { return at(x, y); });
  }
  int w, h;
  std::vector<Cell> cells;
  GridSearch<Cell> search;
};

TEST(GridSearchTest, StepsCostTenStraightAndFourteenDiagonal) {
  EXPECT_EQ(GridDistance(0, 0, 0, 0), 0);
  EXPECT_EQ(GridDistance(0, 0, 3, 0), 30);
  EXPECT_EQ(GridDistance(0, 0, 2, 2), 28);
  EXPECT_EQ(GridDistance(5, 1, 0, 3), 14 * 2 + 10 * 3);
}

TEST(GridSearchTest, PathsFollowTheCheapestCellsInTheNeighbourOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int sx, sy, tx, ty;
    bool found;
    const char* path;  // the cells after the start
    int cost;          // the target's cost over the start's
  } cases[] = {
      {"a straight run", {"....."}, 0, 0, 4, 0, true, "1,0 2,0 3,0 4,0", 40},
      {"a diagonal", {"...", "...", "..."}, 0, 0, 2, 2, true, "1,1 2,2", 28},
      // Both ways round the block cost the same: lower h, then the cell opened first (dx -1
      // before +1, dy -1 before +1) decide, always the same way.
      {"round a block", {"...", ".#.", "..."}, 0, 1, 2, 1, true, "1,0 2,1", 28},
      {"through a wall's gap",
       {"..#..", "..#..", "....."},
       0,
       0,
       4,
       0,
       true,
       "1,1 2,2 3,1 4,0",
       56},
      {"diagonals pass between blocked cells", {".#", "#."}, 0, 0, 1, 1, true, "1,1", 14},
      {"no way through", {"..#..", "..#..", "..#.."}, 0, 0, 4, 2, false, "", 0},
      {"the start is the target", {"..."}, 1, 0, 1, 0, true, "", 0},
  };
  for (const Case& c : cases) {
    Grid g(c.rows);
    EXPECT_EQ(g.Find(c.sx, c.sy, c.tx, c.ty), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_EQ(g.Path(g.at(c.sx, c.sy), g.at(c.tx, c.ty)), c.path) << c.name;
    EXPECT_EQ(g.at(c.tx, c.ty)->gCost - g.at(c.sx, c.sy)->gCost, c.cost) << c.name;
  }
}

TEST(GridSearchTest, ALaterSearchReCostsTheCellsItReaches) {
  Grid g({".....", ".....", "....."});
  ASSERT_TRUE(g.Find(0, 0, 4, 2));
  ASSERT_TRUE(g.Find(4, 2, 0, 0)) << "cells closed by the first search are open to the second";
  EXPECT_EQ(g.Path(g.at(4, 2), g.at(0, 0)), "3,1 2,0 1,0 0,0");
  EXPECT_EQ(g.at(0, 0)->gCost - g.at(4, 2)->gCost, 48);
  EXPECT_FALSE(g.search.Find(nullptr, g.at(0, 0), [&](int x, int y) { return g.at(x, y); }));
}

}  // namespace
}  // namespace engine
