#pragma once
// The cover-path visualiser: a level builder's tool. Placed in a level, it lays a square grid
// over its way points and covers (a quarter wider than they spread), marks the cells that an
// obstacle on `unwalkableMask` overlaps, and, while `showPathToCover` is on, finds every frame
// the shortest walkable path from `seeker` to the nearest cover. The result stays in its public
// fields (`path`, `pathToCoverFinal`, `Longitudpath`) for inspection. The search is the soldiers'
// own (engine::GridSearch, which EnemyController runs too).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/grid_search.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class EnemyPathVisual : public engine::Behaviour {
 public:
  // One grid cell. Costs stay in the cells between searches; a search overwrites those of every
  // cell it reaches.
  class Node {
   public:
    Node() = default;
    Node(bool walkable_, engine::Vector3 world, int x, int y)
        : walkable(walkable_), worldPosition(world), gridX(x), gridY(y) {}
    int fCost() const { return gCost + hCost; }

    bool walkable = false;
    engine::Vector3 worldPosition;
    int gridX = 0, gridY = 0;
    int gCost = 0, hCost = 0;
    Node* parent = nullptr;
    engine::GridSearchMarks marks;
  };

  // Kept for the walk the level's soldiers share; this tool does not read them.
  bool isinitialwalking = true;
  bool isloopingway = false;
  bool MovingToCoverOnShoot = false;
  float speed_interpoints = 0.5f;

  std::vector<engine::Ref<engine::Transform>> interpoints;  // the walk's way points
  std::vector<engine::Ref<engine::Transform>> covers;
  engine::Ref<engine::Transform> seeker;  // where the search starts
  engine::LayerMask unwalkableMask;
  float nodeRadius = 0.5f;
  bool showPathToCover = false;  // the search of every frame

  // Computed when the scene starts.
  engine::Ref<engine::Transform> tr;
  float margenMinX = 0, margenMaxX = 0, margenMinY = 0, margenMaxY = 0, margenMinZ = 0,
        margenMaxZ = 0;
  engine::Vector3 PuntoCentralPath;
  engine::Vector2 gridWorldSize;  // whole world units along X and along Z
  float nodeDiameter = 1;
  int gridSizeX = 0, gridSizeY = 0;
  std::vector<Node> grid;  // [x * gridSizeY + y]
  // Computed by the searches.
  std::vector<Node*> path;
  std::vector<engine::Vector3> pathToCoverFinal;
  float Longitudpath = 0;

  void Start() override;
  void Update() override;

  // The path from `player` to the nearest cover by path length: `pathToCoverFinal` as world
  // positions, `path` as cells. Without covers nothing is searched.
  void CalculaPathToCoverMasCercano(engine::Vector3 player);
  // The up to eight cells round `node`, dx = -1, 0, 1 (outer) by dy = -1, 0, 1 (inner).
  std::vector<Node*> GetNeighbours(const Node& node);
  // The cell of a position; outside the grid, the nearest edge cell. Null without a grid.
  Node* NodeFromWorldPoint(engine::Vector3 worldPosition);

  static void describe(engine::TypeBuilder<EnemyPathVisual>& t);

 private:
  void CalculateMarginsPath();
  void CreateGrid();
  // False when no path joins them; the result lists then stay as they were.
  bool FindPath(engine::Vector3 startPos, engine::Vector3 targetPos, bool toCoverFinal);
  void RetracePath(Node* startNode, Node* endNode, bool ToCoverFinal);
  static int GetDistance(const Node& nodeA, const Node& nodeB);
  Node* At(int x, int y);

  engine::GridSearch<Node> search_;
};
