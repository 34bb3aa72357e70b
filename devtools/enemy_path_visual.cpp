/*
 * Turns a level's way points and covers into a flat grid of walkable and blocked cells, then
 * searches it for the way to the nearest cover. Start works in a fixed order: the margins give the
 * grid's extent, the extent gives the cell counts, and the counts drive the fill. Update then
 * repeats the search while its switch is on, using `path` both to measure each cover and to hold
 * the final result. `path` points into `grid`, so refilling the grid has to empty it too.
 */
#include "devtools/enemy_path_visual.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

using engine::Vector3;

namespace {

// To the nearest whole number, a half to the even neighbour.
int RoundHalfEven(float v) {
  if (!std::isfinite(v)) return 0;
  // Clamping first keeps the cast within int's range. Under the default rounding mode 2.5 gives 2
  // and 3.5 gives 4.
  const float r = std::nearbyint(std::clamp(v, -1.0e6f, 1.0e6f));
  return static_cast<int>(r);
}

// The position's share of the grid's extent along one axis, within [0, 1].
float Share(float p, float centre, float extent) {
  // Written as a negation so that a NaN extent returns here too.
  if (!(extent > 0)) return 0;
  // With centre 10 and extent 20, position 15 gives (15 - 10 + 10) / 20 = 0.75.
  const float v = (p - centre + extent / 2) / extent;
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void EnemyPathVisual::Start() {
  tr = transform();
  CalculateMarginsPath();
  nodeDiameter = nodeRadius * 2;
  auto count = [this](float extent) {
    return nodeDiameter > 0 ? std::max(0, RoundHalfEven(extent / nodeDiameter)) : 0;
  };
  gridSizeX = count(gridWorldSize.x);
  gridSizeY = count(gridWorldSize.y);
  CreateGrid();
}

void EnemyPathVisual::Update() {
  if (!showPathToCover) return;
  if (const engine::Transform* s = seeker.get()) CalculaPathToCoverMasCercano(s->position());
}

void EnemyPathVisual::CalculateMarginsPath() {
  // The first cover seeds the margins, so the box need not include the world origin. Without one
  // they widen from the values they already hold, zero by default.
  const engine::Transform* first = covers.empty() ? nullptr : covers.front().get();
  if (first) {
    const Vector3 p = first->position();
    margenMinX = margenMaxX = p.x;
    margenMinY = margenMaxY = p.y;
    margenMinZ = margenMaxZ = p.z;
  }
  auto widen = [this](const Vector3& p) {
    margenMinX = std::min(margenMinX, p.x), margenMaxX = std::max(margenMaxX, p.x);
    margenMinY = std::min(margenMinY, p.y), margenMaxY = std::max(margenMaxY, p.y);
    margenMinZ = std::min(margenMinZ, p.z), margenMaxZ = std::max(margenMaxZ, p.z);
  };
  for (const auto& t : interpoints)
    if (t) widen(t->position());
  for (const auto& t : covers)
    if (t) widen(t->position());
  PuntoCentralPath = Vector3((margenMinX + margenMaxX) / 2, (margenMinY + margenMaxY) / 2,
                             (margenMinZ + margenMaxZ) / 2);
  // Points from x = -4 to 6 spread 10, and 12.5 rounds up to 13. If all points share one x or one
  // z, that side is 0 and the grid gets no cells.
  gridWorldSize = engine::Vector2(std::ceil((margenMaxX - margenMinX) * 1.25f),
                                  std::ceil((margenMaxZ - margenMinZ) * 1.25f));
}

void EnemyPathVisual::CreateGrid() {
  grid.clear();
  path.clear();
  pathToCoverFinal.clear();
  const Vector3 corner =
      PuntoCentralPath - Vector3(gridWorldSize.x / 2, 0, 0) - Vector3(0, 0, gridWorldSize.y / 2);
  grid.reserve(static_cast<size_t>(gridSizeX) * static_cast<size_t>(gridSizeY));
  for (int x = 0; x < gridSizeX; ++x)
    for (int y = 0; y < gridSizeY; ++y) {
      const Vector3 p = corner + Vector3(static_cast<float>(x) * nodeDiameter + nodeRadius, 0,
                                         static_cast<float>(y) * nodeDiameter + nodeRadius);
      // Filling with x outside and y inside is what makes the index x * gridSizeY + y in At find
      // the right cell: with a gridSizeY of 13, cell (2, 5) is element 31.
      grid.emplace_back(!engine::Physics::CheckSphere(p, nodeRadius, unwalkableMask), p, x, y);
    }
}

EnemyPathVisual::Node* EnemyPathVisual::At(int x, int y) {
  if (x < 0 || y < 0 || x >= gridSizeX || y >= gridSizeY) return nullptr;
  const size_t i = static_cast<size_t>(x) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(y);
  return i < grid.size() ? &grid[i] : nullptr;
}

EnemyPathVisual::Node* EnemyPathVisual::NodeFromWorldPoint(Vector3 p) {
  if (grid.empty()) return nullptr;
  const float px = Share(p.x, PuntoCentralPath.x, gridWorldSize.x);
  const float pz = Share(p.z, PuntoCentralPath.z, gridWorldSize.y);
  // Scaling by the count less one puts a share of 1 on the last cell: with 13 cells, 0.75 gives
  // index 9.
  return At(RoundHalfEven(px * static_cast<float>(gridSizeX - 1)),
            RoundHalfEven(pz * static_cast<float>(gridSizeY - 1)));
}

std::vector<EnemyPathVisual::Node*> EnemyPathVisual::GetNeighbours(const Node& node) {
  std::vector<Node*> out;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      if (Node* n = At(node.gridX + dx, node.gridY + dy)) out.push_back(n);
    }
  return out;
}

int EnemyPathVisual::GetDistance(const Node& a, const Node& b) {
  return engine::GridDistance(a.gridX, a.gridY, b.gridX, b.gridY);
}

bool EnemyPathVisual::FindPath(Vector3 startPos, Vector3 targetPos, bool toCoverFinal) {
  Node* start = NodeFromWorldPoint(startPos);
  Node* target = NodeFromWorldPoint(targetPos);
  if (!search_.Find(start, target, [this](int x, int y) { return At(x, y); })) return false;
  RetracePath(start, target, toCoverFinal);
  return true;
}

void EnemyPathVisual::RetracePath(Node* startNode, Node* endNode, bool ToCoverFinal) {
  // Every cell of the chain was reached by this search, so it ends at the start; the bound only
  // guards the loop.
  std::vector<Node*> cells;
  size_t bound = grid.size();
  // The start cell is left out, so when start and end are the same cell the list is empty.
  for (Node* n = endNode; n && n != startNode && bound > 0; n = n->parent, --bound)
    cells.push_back(n);
  std::reverse(cells.begin(), cells.end());
  if (ToCoverFinal) {
    pathToCoverFinal.clear();
    for (const Node* n : cells) pathToCoverFinal.push_back(n->worldPosition);
  } else {
    path = std::move(cells);
  }
}

void EnemyPathVisual::CalculaPathToCoverMasCercano(Vector3 player) {
  if (covers.empty()) return;
  // A path of 10000 units or more never wins; if no cover does, index 0 stays the choice.
  float best = 10000;
  size_t bestIndex = 0;
  for (size_t i = 0; i < covers.size(); ++i) {
    const engine::Transform* cover = covers[i].get();
    if (!cover) continue;
    // An unreachable cover leaves the last path in place, and is measured by it.
    FindPath(player, cover->position(), false);
    Longitudpath = 0;
    for (size_t k = 1; k < path.size(); ++k)
      Longitudpath += Vector3::Distance(path[k - 1]->worldPosition, path[k]->worldPosition);
    // The strict comparison leaves a tie with the cover listed first.
    if (Longitudpath < best) {
      best = Longitudpath;
      bestIndex = i;
    }
  }
  const engine::Transform* chosen = covers[bestIndex].get();
  if (!chosen) return;
  // RetracePath fills one list per call, so two searches are needed. The second also replaces
  // `path`, which still holds the last path found in the loop.
  FindPath(player, chosen->position(), true);
  FindPath(player, chosen->position(), false);
}

void EnemyPathVisual::describe(engine::TypeBuilder<EnemyPathVisual>& t) {
  using V = EnemyPathVisual;
  t.field("isinitialwalking", &V::isinitialwalking)
      .field("isloopingway", &V::isloopingway)
      .field("MovingToCoverOnShoot", &V::MovingToCoverOnShoot)
      .field("speed_interpoints", &V::speed_interpoints)
      .field("interpoints", &V::interpoints)
      .field("covers", &V::covers)
      .field("seeker", &V::seeker)
      .field("unwalkableMask", &V::unwalkableMask)
      .field("nodeRadius", &V::nodeRadius)
      .field("showPathToCover", &V::showPathToCover);
}
ENGINE_TYPE(EnemyPathVisual);
