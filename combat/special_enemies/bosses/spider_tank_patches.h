#pragma once
// Where the spider tank fires its railgun next: the search for the next shootable patch of the
// path it walks, and the patch before it, whose entry sends the reinforcements.
//
// Looping path: from the patch after the current one, walk on (wrapping) until at least
// `between` patches have been passed and a shootable patch is reached; the answer is the last
// shootable patch met on the way, so a path with too few shootable patches still yields one
// (the walk gives up after PathCount + 1 moves). With `between` 0 and the next patch shootable
// the walk stops at once and nothing is found.
// Open path: from the current patch forward, the last shootable patch met before the end of the
// path or before a shootable patch at least `between` ahead, which ends the search unused; this
// may be the current patch itself.
// Nothing found is -1. A current index below 0 (not yet on the path) counts as before patch 0.

class LinePath;

namespace spider_tank {

struct PathShape {
  bool loop = false;
  int patches = 0;    // PatchesCount
  int pathCount = 0;  // PathCount: the loop's walk gives up after this many moves and one more
};

template <class Shootable>
int NextShootablePatch(const PathShape& path, int current, int between, Shootable&& shootable) {
  const int n = path.patches;
  if (n <= 0) return -1;
  int best = -1;
  if (path.loop) {
    const int start = current < 0 ? 0 : (current + 1) % n;
    int a = start;
    bool s = shootable(a);  // each patch is asked once
    for (int i = 0; i <= path.pathCount && (i < between || !s); ++i) {
      a = a + 1 == n ? 0 : a + 1;
      s = shootable(a);
      if (s) best = a;
    }
    return best;
  }
  for (int i = 0;; ++i) {
    const int b = current + i;
    if (b >= n) break;
    if (b < 0) continue;
    const bool s = shootable(b);
    if (i >= between && s) break;
    if (s) best = b;
  }
  return best;
}

// The patch whose entry sends the reinforcements for a railgun patch `shootIndex` (≥ 0): on a
// loop the one before it (wrapping); on an open path the one before it unless the railgun patch
// directly follows the previous one, then the railgun patch itself.
inline int SpawnPatchFor(const PathShape& path, int shootIndex, int previousShootIndex) {
  if (path.loop) return shootIndex - 1 < 0 ? path.patches + shootIndex - 1 : shootIndex - 1;
  return shootIndex > previousShootIndex + 1 ? shootIndex - 1 : shootIndex;
}

PathShape ShapeOf(const LinePath& path);
int NextShootablePatch(const LinePath& path, int current, int between);

// Marks every (between + 1)th patch shootable, from patch `between` on, and all others not.
void RelabelShootable(LinePath& path, int between);

}  // namespace spider_tank
