// Grid path-finding: for every move to a cover the soldier lays a square grid over the ground
// between where it walks, its intro path and its candidate covers, marks the blocked cells, and
// runs an A* search from where it stands to every candidate. The shortest path wins, that cover
// is reserved in the same call, and the path becomes the curve the per-frame step walks.
//
// Nothing carries over from one move to the next: bounds, counts and cells are rebuilt each time.
// The search itself is the engine's grid A* (engine/math/grid_search.h: ties go to the lower
// hCost, then to the cell opened first), which the cover-path visualiser runs too.

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"

using engine::Vector3;

namespace {

const std::string& NameOf(const EnemyController& e) {
  return e.gameObject()->name();
}

// A coordinate already divided by the cell width, as a cell index in [0, n - 1]: positions
// before the first cell map to it, positions past the last one to the last.
int CellIndex(float v, int n) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<float>(n - 1)) return n - 1;
  return static_cast<int>(v);
}

bool NearAnyCover(const EnemyController& e, const Vector3& p) {
  for (const auto& ref : e.covers)
    if (const CoberturaEnemy* c = ref.get())
      if (Vector3::Distance(c->transform()->position(), p) <= 1.0f) return true;
  return false;
}

EnemyController::Node* GridAt(EnemyController& e, int x, int y) {
  if (x < 0 || y < 0 || x >= e.gridSizeX || y >= e.gridSizeY) return nullptr;
  const size_t i =
      static_cast<size_t>(x) * static_cast<size_t>(e.gridSizeY) + static_cast<size_t>(y);
  return i < e.grid.size() ? &e.grid[i] : nullptr;
}

// The cells of the world grid (or, with a carrier, the carrier-frame grid: cells near a cover
// stay walkable, local positions in the carrier's frame). Capped at 500 probes unless `capped`
// is false; a build past the cap leaves no grid.
bool BuildGrid(EnemyController& e, bool carrierFrame, bool capped) {
  e.grid.clear();
  e.path.clear();
  engine::Transform* carrier = carrierFrame ? e.ObjetoPadre.get() : nullptr;
  const float r = e.nodeRadius, d = e.nodeDiameter;
  const Vector3 centre = carrier ? carrier->TransformPoint(e.PuntoCentralPath) : e.PuntoCentralPath;
  const Vector3 corner =
      centre - Vector3(e.gridWorldSize.x / 2, 0, 0) - Vector3(0, 0, e.gridWorldSize.y / 2);
  const long cells = static_cast<long>(std::max(0, e.gridSizeX)) * std::max(0, e.gridSizeY);
  e.grid.reserve(
      static_cast<size_t>(capped ? std::min<long>(cells, EnemyController::kMaxGridCells) : cells));
  int probes = 0;
  bool ok = true;
  for (int x = 0; x < e.gridSizeX; ++x) {
    for (int y = 0; y < e.gridSizeY; ++y) {
      if (capped && ++probes > EnemyController::kMaxGridCells) {
        engine::Debug::LogError("Mas de 500 CheckSpheres:" + NameOf(e));
        ok = false;
        break;
      }
      const Vector3 p =
          corner + Vector3(static_cast<float>(x) * d + r, 0, static_cast<float>(y) * d + r);
      bool walkable = !engine::Physics::CheckSphere(p, r, e.unwalkableMask);
      if (carrierFrame) {
        if (!walkable && NearAnyCover(e, p)) walkable = true;
        const Vector3 local = carrier ? carrier->InverseTransformPoint(p) : p;
        e.grid.emplace_back(walkable, p, local, x, y);
      } else {
        e.grid.emplace_back(walkable, p, p - Vector3(r, 0, r), x, y);
      }
    }
  }
  if (!ok) e.grid.clear();
  return ok;
}

// The available cover with the shortest path from `start` (world or carrier frame), reserved.
void NearestCoverByPath(EnemyController& e, const Vector3& start, bool local) {
  if (!e.GridActivo || e.covers_available.empty()) return;
  engine::Transform* carrier = local ? e.ObjetoPadre.get() : nullptr;
  float best = local ? 100000.0f : 10000.0f;
  size_t bestIndex = 0;
  bool found = false;
  std::vector<Vector3> bestPath;
  for (size_t i = 0; i < e.covers_available.size(); ++i) {
    CoberturaEnemy* cover = e.covers_available[i].get();
    if (!cover) continue;
    Vector3 target = cover->transform()->position();
    if (carrier) target = carrier->InverseTransformPoint(target);
    const bool reached = e.FindPath(start, target, true, local);
    if (!e.isallok) return;
    e.Longitudpath = 0;
    if (!reached) {
      engine::Debug::LogWarning("el enemigo no ha encontrdo ningun path: " + NameOf(e));
      continue;
    }
    const auto& p = e.pathToCoverFinal;
    e.Longitudpath = Vector3::Distance(start, p.front());
    for (size_t k = 1; k < p.size(); ++k) e.Longitudpath += Vector3::Distance(p[k - 1], p[k]);
    if (e.Longitudpath > 0 && e.Longitudpath < best) {
      best = e.Longitudpath;
      bestPath = p;
      bestIndex = i;
      found = true;
    }
  }
  e.pathToCoverFinal.clear();
  if (!found) return;
  e.pathToCoverFinal = std::move(bestPath);
  e.pathInCarrierFrame = local;
  CoberturaEnemy* cover = e.covers_available[bestIndex].get();
  if (!cover->isEmpty && cover->enemyasignado && cover->enemyasignado.get() != &e) {
    e.isallok = false;
    engine::Debug::LogWarning("EL COVER YA ESTA OCUPADO");
    return;
  }
  e.ReserveCover(cover);
}

// After a build and its search: walk to the chosen cover, shoot from here without one, or try
// one second search after a failure.
void ContinueAfterSearch(EnemyController& e) {
  if (e.isallok) {
    if (e.pathToCoverFinal.empty())
      e.shootFromHere();
    else
      e.MovingToCover_step2();
    return;
  }
  engine::Debug::LogWarning("isallok");
  if (e.vecesRecheckPath == 0) {
    e.vecesRecheckPath = 1;
    engine::Debug::LogWarning("segunda busqueda de cover");
    e.MovingToCover();
  }
}

}  // namespace

// --- region and cells ---

void EnemyController::UpdatePathGrid() {
  engine::Transform* carrier = ObjetoPadre.get();
  UpdatePathGrid(carrier ? carrier->TransformPoint(waypointLastPos) : waypointLastPos);
}

void EnemyController::UpdatePathGrid(Vector3 centre) {
  CalculateMarginsPath(centre);
  CalculateGridCellCounts();
  CreateGridFast();
}

void EnemyController::CalculateMarginsPath(Vector3 c) {
  float minX = c.x - 1, maxX = c.x + 1, minZ = c.z - 1, maxZ = c.z + 1, minY = c.y, maxY = c.y;
  auto widen = [&](const Vector3& p) {
    if (p.x < minX) minX = p.x - nodeRadius;
    if (p.x > maxX) maxX = p.x + nodeRadius;
    if (p.z < minZ) minZ = p.z - nodeRadius;
    if (p.z > maxZ) maxZ = p.z + nodeRadius;
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  if (CalculateZPath)
    for (const auto& point : InitialPath)
      if (const engine::Transform* t = point.get()) widen(t->position());
  for (const auto& ref : covers_available) {
    const CoberturaEnemy* cover = ref.get();
    if (!cover) continue;
    const Vector3 p = cover->transform()->position();
    if (Vector3::Distance(p, c) >= kCoverBoundsRadii * nodeRadius) {
      engine::Debug::LogWarning("Cover discarded: " + cover->gameObject()->name());
      continue;
    }
    widen(p);
  }
  margenMinX = minX, margenMaxX = maxX, margenMinY = minY, margenMaxY = maxY;
  margenMinZ = minZ, margenMaxZ = maxZ;
  PuntoCentralPath = Vector3((minX + maxX) / 2, (minY + maxY) / 2, (minZ + maxZ) / 2);
  gridWorldSize = Vector3(std::ceil(std::fabs(maxX - minX)), std::ceil(std::fabs(maxZ - minZ)), 0);
  gridHeight = engine::Vector2(minY, maxY);
}

void EnemyController::CalculateMarginsPathLocal() {
  engine::Transform* carrier = ObjetoPadre.get();
  auto toLocal = [carrier](const Vector3& p) {
    return carrier ? carrier->InverseTransformPoint(p) : p;
  };
  const Vector3 me = toLocal(transform()->position());
  float minX = me.x - 0.5f, maxX = me.x + 0.5f, minY = me.y - 0.5f, maxY = me.y + 0.5f;
  float minZ = me.z - 0.5f, maxZ = me.z + 0.5f;
  auto widen = [&](const Vector3& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  };
  if (CalculateZPath) {
    for (const auto& point : InitialPath)
      if (const engine::Transform* t = point.get()) widen(toLocal(t->position()));
  } else if (!InitialPath.empty() && InitialPath.back()) {
    widen(toLocal(InitialPath.back()->position()));
  }
  for (const auto& ref : covers_available)
    if (const CoberturaEnemy* cover = ref.get()) widen(toLocal(cover->transform()->position()));
  margenMinX = minX, margenMaxX = maxX, margenMinY = minY, margenMaxY = maxY;
  margenMinZ = minZ, margenMaxZ = maxZ;
  PuntoCentralPath = Vector3((minX + maxX) / 2, me.y, (minZ + maxZ) / 2);
  gws = Vector3((maxX - minX) / 2, (maxY - minY) / 2, maxZ - minZ + 0.5f);
  gridWorldSize = Vector3(std::ceil(std::fabs(maxX - minX)), std::ceil(std::fabs(maxZ - minZ)), 0);
}

void EnemyController::CalculateGridCellCounts() {
  nodeDiameter = nodeRadius * 2;
  auto count = [this](float extent) {
    if (!(nodeDiameter > 0)) return 0;
    const float n = std::floor(extent / nodeDiameter);
    return n > 0 ? static_cast<int>(std::min(n, 1.0e6f)) : 0;
  };
  gridSizeX = count(gridWorldSize.x);
  gridSizeY = count(gridWorldSize.y);
}

bool EnemyController::createGridFast() {
  const bool ok = BuildGrid(*this, false, true);
  GridActivo = isallok = ok;
  return ok;
}

void EnemyController::CreateGridFast() {
  if (createGridFast()) CalculaPathToCoverMasCercano(transform()->position());
  ContinueAfterSearch(*this);
}

void EnemyController::CreateGridFastLocal() {
  const bool ok = BuildGrid(*this, true, true);
  GridActivo = isallok = ok;
  if (ok) {
    engine::Transform* carrier = ObjetoPadre.get();
    const Vector3 me = transform()->position();
    CalculaPathToCoverMasCercanoLocal(carrier ? carrier->InverseTransformPoint(me) : me);
  }
  ContinueAfterSearch(*this);
}

engine::Routine<> EnemyController::CreateGrid() {
  co_await engine::WaitSeconds(0.1f);
  grid.clear();
  path.clear();
  const float r = nodeRadius, d = nodeDiameter;
  const Vector3 corner =
      PuntoCentralPath - Vector3(gridWorldSize.x / 2, 0, 0) - Vector3(0, 0, gridWorldSize.y / 2);
  for (int x = 0; x < gridSizeX; ++x) {
    if (x > 0) co_await engine::WaitSeconds(0.05f);
    for (int y = 0; y < gridSizeY; ++y) {
      const Vector3 p =
          corner + Vector3(static_cast<float>(x) * d + r, 0, static_cast<float>(y) * d + r);
      const bool walkable =
          !engine::Physics::CheckSphere(p, r, unwalkableMask) || NearAnyCover(*this, p);
      grid.emplace_back(walkable, p, p - Vector3(r, 0, r), x, y);
    }
  }
  GridActivo = isallok = true;
  CalculaPathToCoverMasCercano(transform()->position());
  if (isallok) {
    co_await engine::WaitSeconds(0.5f);
    MovingToCover_step2();
  } else {
    ContinueAfterSearch(*this);
  }
}

// --- search ---

EnemyController::Node* EnemyController::NodeFromWorldPoint(Vector3 p) {
  if (grid.empty() || gridSizeX <= 0 || gridSizeY <= 0 || !(nodeDiameter > 0)) return nullptr;
  const Vector3& r0 = grid.front().localPosition;
  return GridAt(*this, CellIndex((p.x - r0.x) / nodeDiameter, gridSizeX),
                CellIndex((p.z - r0.z) / nodeDiameter, gridSizeY));
}

std::vector<EnemyController::Node*> EnemyController::GetNeighbours(const Node* node) {
  std::vector<Node*> out;
  if (!node) return out;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      if (Node* n = GridAt(*this, node->gridX + dx, node->gridY + dy)) out.push_back(n);
    }
  return out;
}

int EnemyController::GetDistance(const Node* a, const Node* b) const {
  if (!a || !b) {
    engine::Debug::LogWarning("NODE A OR B VACIO!!");
    return 1000;
  }
  return engine::GridDistance(a->gridX, a->gridY, b->gridX, b->gridY);
}

engine::Vector2 EnemyController::ManhattanDistance(Vector3 p1, Vector3 p2) {
  return engine::Vector2(std::fabs(p2.x - p1.x), std::fabs(p2.z - p1.z));
}

bool EnemyController::FindPath(Vector3 startPos, Vector3 targetPos, bool toCoverFinal,
                               bool localCoords) {
  Node* start = NodeFromWorldPoint(startPos);
  Node* target = NodeFromWorldPoint(targetPos);
  if (!start || !target) {
    engine::Debug::LogWarning("Error al ejecutar: " + NameOf(*this));
    isallok = false;
    return false;
  }
  if (!gridSearch.Find(start, target, [this](int x, int y) { return GridAt(*this, x, y); }))
    return false;
  if (localCoords)
    RetracePathLocal(start, target, targetPos, toCoverFinal);
  else
    RetracePath(start, target, targetPos, toCoverFinal);
  return true;
}

namespace {
// The cells from the one after `start` up to `end`, in walking order. Each cell of the chain was
// reached by this search, so the chain ends at `start`; the bound only guards the loop.
template <class F>
void Retrace(EnemyController::Node* start, EnemyController::Node* end, size_t bound, F&& add) {
  for (EnemyController::Node* n = end; n && n != start && bound > 0; n = n->parent, --bound) add(n);
}
}  // namespace

void EnemyController::RetracePath(Node* startNode, Node* endNode, Vector3 targetPos,
                                  bool ToCoverFinal) {
  if (ToCoverFinal) {
    pathToCoverFinal.clear();
    Retrace(startNode, endNode, grid.size(),
            [&](Node* n) { pathToCoverFinal.push_back(n->worldPosition); });
    std::reverse(pathToCoverFinal.begin(), pathToCoverFinal.end());
    pathToCoverFinal.push_back(targetPos);
    pathInCarrierFrame = false;
  } else {
    path.clear();
    Retrace(startNode, endNode, grid.size(), [&](Node* n) { path.push_back(n); });
    std::reverse(path.begin(), path.end());
  }
}

void EnemyController::RetracePathLocal(Node* startNode, Node* endNode, Vector3 targetPos,
                                       bool ToCoverFinal) {
  if (ToCoverFinal) {
    std::vector<Vector3> points;
    Retrace(startNode, endNode, grid.size(), [&](Node* n) { points.push_back(n->localPosition); });
    std::reverse(points.begin(), points.end());
    points.push_back(targetPos);
    pathToCoverFinal = std::move(points);
    pathInCarrierFrame = true;
  } else {
    path.clear();
    Retrace(startNode, endNode, grid.size(), [&](Node* n) { path.push_back(n); });
    std::reverse(path.begin(), path.end());
  }
}

void EnemyController::CalculaPathToCoverMasCercano(Vector3 start) {
  NearestCoverByPath(*this, start, false);
}

void EnemyController::CalculaPathToCoverMasCercanoLocal(Vector3 start) {
  NearestCoverByPath(*this, start, true);
}

// --- from path to walk ---

void EnemyController::MovingToCover_step2() {
  if (isDead || isMovingToCover || pathToCoverFinal.empty()) return;
  lookRandomlyOnAware = false;
  ShowDetectedSign();
  engine::Transform* carrier = ObjetoPadre.get();
  // A carrier-frame path is already in the carrier's frame: the soldier's point is taken there
  // and the heights stay those of the carrier's deck.
  const bool local = pathInCarrierFrame && carrier;
  const Vector3 me =
      local ? carrier->InverseTransformPoint(transform()->position()) : transform()->position();
  std::vector<Vector3>& points = pathToCoverFinal;
  points.insert(points.begin(), me + (points.front() - me) * 0.1f);
  if (!local) {
    const float length = std::fabs(gridHeight.y - gridHeight.x);
    if (length > 0)
      for (Vector3& p : points)
        if (auto hit = engine::Physics::Raycast(Vector3(p.x, gridHeight.y, p.z), Vector3::down(),
                                                length, RaycastYMask))
          p.y = hit->point.y;
  }
  waypoints_bezier = Bezier::GetBezierCurve(points.front(), points, points.back(), false);
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  if (carrier && !local)
    for (Vector3& p : waypoints_bezier) p = carrier->InverseTransformPoint(p);
  actualtime = 0;
  totaltime = distanceBezier * 0.45f / SpeedBetweenCovers;
  Targetspeed = SpeedBetweenCovers;
  isloopingway = false;
  waitToMovingToCover = false;
  isAimingPlayer = false;
  vecesRecheckPath = 0;
  isMovingToCover = true;
  isallok = true;
}
