/*
 * Adapts LinePath to the patch search, which sees a path only as a shape and a callback, and
 * rewrites a path's shootable marks.
 */
#include "combat/special_enemies/bosses/spider_tank_patches.h"

#include "combat/special_enemies/spiders/line_path.h"

namespace spider_tank {

PathShape ShapeOf(const LinePath& path) {
  return PathShape{path.Loop(), path.PatchesCount(), path.PathCount()};
}

int NextShootablePatch(const LinePath& path, int current, int between) {
  return NextShootablePatch(ShapeOf(path), current, between,
                            [&path](int i) { return path.GetPatch(i).CanShoot; });
}

void RelabelShootable(LinePath& path, int between) {
  const int count = path.PathCount() < path.PatchesCount() ? path.PathCount() : path.PatchesCount();
  int k = between;
  for (int i = 0; i < count; ++i) {
    // With `between` 2, k runs 2, 1, 0 and over again, so patches 2, 5 and 8 are marked.
    path.GetPatch(i).CanShoot = k == 0;
    if (--k < 0) k = between;
  }
}

}  // namespace spider_tank
