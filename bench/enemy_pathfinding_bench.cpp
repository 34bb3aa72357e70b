// The soldier's grid search: FindPath on a 500-cell grid (20 x 25 cells with three walls to
// pass round) beside a plain binary-heap A* over the same cells in the same run, and the build of
// that grid (createGridFast) beside 500 bare CheckSphere calls at the cells' centres. Before
// timing, both searches must find paths of the same cost, and the build the same cells as the
// bare probes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <queue>
#include <vector>

#include "bench/soldier_bench_support.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vector3;

// Cells are one unit wide with the grid's corner at the origin. A cell's flat index is x * kSizeZ
// + z, so cell (18, 23) is 18 * 25 + 23 = 473 of the 500.
constexpr int kSizeX = 20, kSizeZ = 25;
constexpr int kCoverLayer = 9;

Vector3 Centre(int x, int z) {
  return {static_cast<float>(x) + 0.5f, 0, static_cast<float>(z) + 0.5f};
}

// Walls across the grid, each with a gap at alternating ends.
void BuildScene() {
  soldier_bench::StartEngine("enemy-pathfinding");
  auto wall = [](float x0, float x1, float z) {
    engine::GameObject* go = engine::GameObject::Create("wall");
    go->setLayer(kCoverLayer);
    go->transform()->setPosition({(x0 + x1) / 2, 0, z});
    go->AddComponent<engine::BoxCollider>()->setSize({x1 - x0, 2, 0.4f});
  };
  // Each wall blocks just its own row: this one spans z 6.3 to 6.7, while the probes of radius 0.5
  // centred at 5.5 and 7.5 reach only 6.0 and 7.0. The open ends lie at high x, low x, then high
  // x, so a path has to cross the grid between walls.
  wall(0, 16, 6.5f);
  wall(4, 20, 12.5f);
  wall(0, 16, 18.5f);
}

EnemyController* Soldier() {
  auto* e = engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
  e->unwalkableMask = engine::LayerMask(1u << kCoverLayer);
  e->nodeRadius = 0.5f;
  e->PuntoCentralPath = Vector3(kSizeX / 2.0f, 0, kSizeZ / 2.0f);
  // The Z extent goes in the vector's y. Around the centre (10, 0, 12.5) this covers 0 to 20 along
  // X and 0 to 25 along Z, the layout Centre assumes.
  e->gridWorldSize = Vector3(kSizeX, kSizeZ, 0);
  e->CalculateGridCellCounts();
  return e;
}

// The plain search takes these two cells as the literals 1, 1, 18, 23, so both places have to
// change together.
const Vector3 kFrom = Centre(1, 1), kTo = Centre(18, 23);

// Reads the costs that the last FindPath left in the grid's nodes, so it has to follow a search to
// the same target. Subtracting the start's cost cancels whatever value the start node held.
int PathCost(EnemyController& e, const EnemyController::Node* target) {
  return target->gCost - e.NodeFromWorldPoint(kFrom)->gCost;
}

// The plain A*: a binary heap of (f, h, cell), a closed flag per cell, octile costs, the same
// eight neighbours; the path retraced into positions as the soldier's search does.
struct PlainAStar {
  // Filled by the caller before Run, one flag per cell in flat index order. It is copied straight
  // from the soldier's grid, which must therefore hold its cells in that order too.
  std::vector<char> walkable;
  std::vector<int> g, parent;
  std::vector<char> closed;
  std::vector<Vector3> path;

  // Diagonal steps cost 14 and straight ones 10. From (1, 1) to (18, 23) dx is 17 and dz is 22,
  // giving 14 * 17 + 10 * 5 = 288, the least the path could cost with no walls.
  static int Octile(int ax, int az, int bx, int bz) {
    const int dx = std::abs(ax - bx), dz = std::abs(az - bz);
    return dx > dz ? 14 * dz + 10 * (dx - dz) : 14 * dx + 10 * (dz - dx);
  }

  // The path's cost, or -1.
  int Run(int sx, int sz, int tx, int tz) {
    const int n = kSizeX * kSizeZ;
    // Far above a real cost (500 steps of 14 make 7000), so the first route to reach a cell
    // replaces it.
    g.assign(static_cast<size_t>(n), 1 << 30);
    parent.assign(static_cast<size_t>(n), -1);
    closed.assign(static_cast<size_t>(n), 0);
    struct Entry {
      int f, h, cell;
      // Used through std::greater, this puts the lowest f on top of the heap and, among equals,
      // the entry with the lower h.
      bool operator>(const Entry& o) const { return f != o.f ? f > o.f : h > o.h; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int start = sx * kSizeZ + sz, target = tx * kSizeZ + tz;
    g[static_cast<size_t>(start)] = 0;
    open.push({Octile(sx, sz, tx, tz), Octile(sx, sz, tx, tz), start});
    while (!open.empty()) {
      const Entry cur = open.top();
      open.pop();
      // A cell is pushed again when a cheaper route to it turns up, and its older entries stay in
      // the heap. The cheapest one pops first and closes the cell; the later ones are dropped
      // here.
      if (closed[static_cast<size_t>(cur.cell)]) continue;
      closed[static_cast<size_t>(cur.cell)] = 1;
      if (cur.cell == target) {
        path.clear();
        // Follows the parents back, so the path runs from target to start and leaves the start
        // cell out. It is empty when both are the same cell.
        for (int c = target; c != start; c = parent[static_cast<size_t>(c)])
          path.push_back(Centre(c / kSizeZ, c % kSizeZ));
        return g[static_cast<size_t>(target)];
      }
      const int cx = cur.cell / kSizeZ, cz = cur.cell % kSizeZ;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
          const int nx = cx + dx, nz = cz + dz;
          // The bounds have to be tested before the flat index is formed, or z = -1 would land in
          // the previous x column. A diagonal step is allowed whatever the two cells beside it
          // hold.
          if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= kSizeX || nz >= kSizeZ) continue;
          const int nb = nx * kSizeZ + nz;
          if (!walkable[static_cast<size_t>(nb)] || closed[static_cast<size_t>(nb)]) continue;
          const int cost = g[static_cast<size_t>(cur.cell)] + Octile(cx, cz, nx, nz);
          if (cost >= g[static_cast<size_t>(nb)]) continue;
          g[static_cast<size_t>(nb)] = cost;
          parent[static_cast<size_t>(nb)] = cur.cell;
          const int h = Octile(nx, nz, tx, tz);
          open.push({cost + h, h, nb});
        }
    }
    return -1;
  }
};

void BM_FindPath500_Soldier(benchmark::State& state) {
  BuildScene();
  EnemyController* e = Soldier();
  if (!e->createGridFast() || e->grid.size() != 500) return state.SkipWithError("no grid");
  PlainAStar plain;
  for (const auto& n : e->grid) plain.walkable.push_back(n.walkable);
  if (!e->FindPath(kFrom, kTo, true, false)) return state.SkipWithError("no path");
  // Only the costs are compared, since two searches can break ties differently and still both find
  // a cheapest path.
  if (PathCost(*e, e->NodeFromWorldPoint(kTo)) != plain.Run(1, 1, 18, 23))
    return state.SkipWithError("the searches disagree");
  for (auto _ : state) benchmark::DoNotOptimize(e->FindPath(kFrom, kTo, true, false));
  state.counters["path_points"] = static_cast<double>(e->pathToCoverFinal.size());
}
BENCHMARK(BM_FindPath500_Soldier)->Unit(benchmark::kMicrosecond);

void BM_FindPath500_BinaryHeap(benchmark::State& state) {
  BuildScene();
  EnemyController* e = Soldier();
  if (!e->createGridFast()) return state.SkipWithError("no grid");
  PlainAStar plain;
  for (const auto& n : e->grid) plain.walkable.push_back(n.walkable);
  if (plain.Run(1, 1, 18, 23) < 0) return state.SkipWithError("no path");
  for (auto _ : state) benchmark::DoNotOptimize(plain.Run(1, 1, 18, 23));
  // The path leaves out the start cell, hence the extra one.
  state.counters["path_points"] = static_cast<double>(plain.path.size() + 1);
}
BENCHMARK(BM_FindPath500_BinaryHeap)->Unit(benchmark::kMicrosecond);

void BM_CreateGrid500_Soldier(benchmark::State& state) {
  BuildScene();
  EnemyController* e = Soldier();
  int blocked = 0;
  if (!e->createGridFast()) return state.SkipWithError("no grid");
  for (const auto& n : e->grid) {
    blocked += n.walkable ? 0 : 1;
    // A cell is walkable when its probe hits nothing, so equal values here mean that the two
    // disagree.
    if (n.walkable == engine::Physics::CheckSphere(n.worldPosition, 0.5f, e->unwalkableMask))
      return state.SkipWithError("the build and the bare probes disagree");
  }
  for (auto _ : state) benchmark::DoNotOptimize(e->createGridFast());
  state.counters["blocked"] = blocked;
}
BENCHMARK(BM_CreateGrid500_Soldier)->Unit(benchmark::kMicrosecond);

void BM_CheckSphere500_Bare(benchmark::State& state) {
  BuildScene();
  const engine::LayerMask mask(1u << kCoverLayer);
  int blocked = 0;
  for (auto _ : state) {
    // Reset on each pass so that the counter reports one sweep of the grid, comparable with the
    // count from the soldier's build.
    blocked = 0;
    for (int x = 0; x < kSizeX; ++x)
      for (int z = 0; z < kSizeZ; ++z)
        blocked += engine::Physics::CheckSphere(Centre(x, z), 0.5f, mask) ? 1 : 0;
    benchmark::DoNotOptimize(blocked);
  }
  state.counters["blocked"] = blocked;
}
BENCHMARK(BM_CheckSphere500_Bare)->Unit(benchmark::kMicrosecond);

}  // namespace
