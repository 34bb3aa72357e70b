#pragma once
// GridSearch: an A* search over a square grid of cells, each joined to its up to eight
// neighbours. A straight step costs 10 and a diagonal one 14 (GridDistance, which is also the
// estimate to the target); diagonal steps pass between blocked cells.
//
// The cell with the lowest f = g + h is expanded first; on equal f the lower h, and on a full tie
// the cell opened first. Neighbours are visited in the order dx = -1, 0, 1 (outer) by
// dy = -1, 0, 1 (inner). A neighbour that is walkable and not closed takes the new cost, its
// estimate and its parent when the cost is below its own or when it is not open yet.
//
// Cells keep their costs and parents between searches; a search re-costs every cell it reaches
// from its start, so a retrace from the target after a successful search follows this search's
// parents. The open and closed sets are marked on the cells by search number, and the open set
// is a binary heap whose entries carry the order of first opening, so a search allocates nothing
// once its heap has grown.
//
// A cell type provides: `bool walkable`, `int gridX, gridY, gCost, hCost`, `Cell* parent` and
// `GridSearchMarks marks`.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine {

// 14 per diagonal step and 10 per straight step between two cells of the grid.
inline int GridDistance(int ax, int ay, int bx, int by) {
  const int dx = std::abs(ax - bx), dy = std::abs(ay - by);
  return dx > dy ? 14 * dy + 10 * (dx - dy) : 14 * dx + 10 * (dy - dx);
}

// The search's bookkeeping on a cell.
struct GridSearchMarks {
  uint32_t openedBy = 0, closedBy = 0;  // the search that last opened and closed the cell
  uint32_t openOrder = 0;               // when that search first opened it
};

template <class Cell>
class GridSearch {
 public:
  // Searches from `start` to `target`; `at(x, y)` gives the cell at those indices, or null
  // outside the grid. True when the target was reached (its parents lead back to `start`).
  template <class At>
  bool Find(Cell* start, Cell* target, At&& at) {
    if (!start || !target) return false;
    const uint32_t search = ++search_;
    uint32_t opened = 0;
    heap_.clear();
    start->marks.openedBy = search;
    start->marks.openOrder = opened++;
    Push({start->gCost + start->hCost, start->hCost, start->marks.openOrder, start});
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), Later);
      const Entry e = heap_.back();
      heap_.pop_back();
      Cell* current = e.cell;
      // An entry left behind by a later, cheaper cost of the same cell.
      if (current->marks.closedBy == search || e.f != current->gCost + current->hCost ||
          e.h != current->hCost)
        continue;
      current->marks.closedBy = search;
      if (current == target) return true;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          if (dx == 0 && dy == 0) continue;
          Cell* n = at(current->gridX + dx, current->gridY + dy);
          if (!n || !n->walkable || n->marks.closedBy == search) continue;
          const int cost =
              current->gCost + GridDistance(current->gridX, current->gridY, n->gridX, n->gridY);
          const bool open = n->marks.openedBy == search;
          if (cost < n->gCost || !open) {
            n->gCost = cost;
            n->hCost = GridDistance(n->gridX, n->gridY, target->gridX, target->gridY);
            n->parent = current;
            if (!open) {
              n->marks.openedBy = search;
              n->marks.openOrder = opened++;
            }
            Push({n->gCost + n->hCost, n->hCost, n->marks.openOrder, n});
          }
        }
    }
    return false;
  }

 private:
  struct Entry {
    int f, h;
    uint32_t order;
    Cell* cell;
  };
  // The heap's order: the entry that comes later sits lower.
  static bool Later(const Entry& a, const Entry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.order > b.order;
  }
  void Push(const Entry& e) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }

  std::vector<Entry> heap_;
  uint32_t search_ = 0;
};

}  // namespace engine
