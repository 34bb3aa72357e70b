// The cover-path visualiser's nearest-cover search on a 200 x 200 grid (four walls to pass round,
// one cover: its measuring search and the two that fill the results) beside three runs of a plain
// binary-heap A* over the same cells and costs, in the same run. Before timing, both must find
// paths of the same cost.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <queue>
#include <vector>

#include "bench/engine_start.h"
#include "devtools/enemy_path_visual.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/grid_search.h"
#include "engine/physics/collider.h"

namespace {

using engine::Vector3;

constexpr int kSize = 200;
constexpr int kWallLayer = 9;
// Cells of one unit from -100 to 100 along X and Z: the covers 160 apart widened by a quarter.
const Vector3 kFrom(-99.5f, 0, -99.5f), kTo(99.5f, 0, 99.5f);

EnemyPathVisual* BuildLevel() {
  bench_support::StartEngine("enemy-path-visual");
  auto wall = [](float x0, float x1, float z) {
    engine::GameObject* go = engine::GameObject::Create("wall");
    go->setLayer(kWallLayer);
    go->transform()->setPosition({(x0 + x1) / 2, 0, z});
    go->AddComponent<engine::BoxCollider>()->setSize({x1 - x0, 2, 0.6f});
  };
  // Gaps at alternate ends.
  wall(-100, 79.7f, -60.5f);
  wall(-79.7f, 100, -20.5f);
  wall(-100, 79.7f, 20.5f);
  wall(-79.7f, 100, 60.5f);
  auto point = [](const Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create("cover");
    go->transform()->setPosition(at);
    return go->transform();
  };
  auto* v = engine::GameObject::Create("visual")->AddComponent<EnemyPathVisual>();
  v->covers.emplace_back(point({-80, 0, -80}));
  v->covers.emplace_back(point({80, 0, 80}));
  v->unwalkableMask = engine::LayerMask(1u << kWallLayer);
  v->nodeRadius = 0.5f;
  engine::Runtime::Step(1.0 / 60);
  v->covers.clear();
  v->covers.emplace_back(point(kTo));
  return v->gridSizeX == kSize && v->gridSizeY == kSize ? v : nullptr;
}

// The plain A*: a binary heap of (f, h, cell), a closed flag per cell, the same costs and
// neighbours.
struct PlainAStar {
  std::vector<char> walkable;
  std::vector<int> g;
  std::vector<char> closed;

  int Run(int sx, int sz, int tx, int tz) {
    const size_t n = static_cast<size_t>(kSize) * kSize;
    g.assign(n, 1 << 30);
    closed.assign(n, 0);
    struct Entry {
      int f, h, cell;
      bool operator>(const Entry& o) const { return f != o.f ? f > o.f : h > o.h; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int start = sx * kSize + sz, target = tx * kSize + tz;
    g[static_cast<size_t>(start)] = 0;
    const int h0 = engine::GridDistance(sx, sz, tx, tz);
    open.push({h0, h0, start});
    while (!open.empty()) {
      const Entry cur = open.top();
      open.pop();
      if (closed[static_cast<size_t>(cur.cell)]) continue;
      closed[static_cast<size_t>(cur.cell)] = 1;
      if (cur.cell == target) return g[static_cast<size_t>(target)];
      const int cx = cur.cell / kSize, cz = cur.cell % kSize;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
          const int nx = cx + dx, nz = cz + dz;
          if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= kSize || nz >= kSize) continue;
          const int nb = nx * kSize + nz;
          if (!walkable[static_cast<size_t>(nb)] || closed[static_cast<size_t>(nb)]) continue;
          const int cost = g[static_cast<size_t>(cur.cell)] + engine::GridDistance(cx, cz, nx, nz);
          if (cost >= g[static_cast<size_t>(nb)]) continue;
          g[static_cast<size_t>(nb)] = cost;
          const int h = engine::GridDistance(nx, nz, tx, tz);
          open.push({cost + h, h, nb});
        }
    }
    return -1;
  }
};

PlainAStar PlainOver(const EnemyPathVisual& v) {
  PlainAStar plain;
  for (const auto& n : v.grid) plain.walkable.push_back(n.walkable);
  return plain;
}

void BM_NearestCover200x200_Visualiser(benchmark::State& state) {
  EnemyPathVisual* v = BuildLevel();
  if (!v) return state.SkipWithError("no 200 x 200 grid");
  PlainAStar plain = PlainOver(*v);
  v->CalculaPathToCoverMasCercano(kFrom);
  const EnemyPathVisual::Node* from = v->NodeFromWorldPoint(kFrom);
  const EnemyPathVisual::Node* to = v->NodeFromWorldPoint(kTo);
  if (v->path.empty() || to->gCost - from->gCost != plain.Run(0, 0, kSize - 1, kSize - 1))
    return state.SkipWithError("the searches disagree");
  for (auto _ : state) {
    v->CalculaPathToCoverMasCercano(kFrom);
    benchmark::DoNotOptimize(v->path.data());
  }
  state.counters["path_cells"] = static_cast<double>(v->path.size());
}
BENCHMARK(BM_NearestCover200x200_Visualiser)->Unit(benchmark::kMillisecond);

void BM_NearestCover200x200_ThreePlainSearches(benchmark::State& state) {
  EnemyPathVisual* v = BuildLevel();
  if (!v) return state.SkipWithError("no 200 x 200 grid");
  PlainAStar plain = PlainOver(*v);
  if (plain.Run(0, 0, kSize - 1, kSize - 1) < 0) return state.SkipWithError("no path");
  for (auto _ : state)
    for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(plain.Run(0, 0, kSize - 1, kSize - 1));
}
BENCHMARK(BM_NearestCover200x200_ThreePlainSearches)->Unit(benchmark::kMillisecond);

}  // namespace
