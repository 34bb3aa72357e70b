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

#include <algorithm>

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
  // The walks below read straight runs of patches: a wrap splits a run in two, never a modulo
  // per patch.
  const auto firstIn = [&shootable](int from, int to) {  // the first shootable of [from, to)
    for (int b = from; b < to; ++b)
      if (shootable(b)) return b;
    return -1;
  };
  const auto lastIn = [&shootable](int from, int to) {  // the last shootable of [from, to)
    for (int b = to - 1; b >= from; --b)
      if (shootable(b)) return b;
    return -1;
  };
  if (!path.loop) {
    // Only the gap ahead decides: the first shootable patch `between` or more ahead ends the
    // search unused, so the answer is the last shootable one in [current, current + between).
    const long long from = std::max<long long>(current, 0);
    const long long to = std::min<long long>(static_cast<long long>(current) + between, n);
    return from < to ? lastIn(static_cast<int>(from), static_cast<int>(to)) : -1;
  }
  // Move k (1, 2, ...) reaches patch (start + k) mod n; the walk makes at most pathCount + 1
  // moves and stops at the first shootable patch reached at move `between` or later (at move 0:
  // the start itself, which is then not taken).
  const int start = current < 0 ? 0 : (current + 1) % n;
  const long long moves = std::max<long long>(static_cast<long long>(path.pathCount) + 1, 0);
  const long long gap = std::max(between, 0);
  if (moves == 0 || (gap == 0 && shootable(start))) return -1;
  const auto at = [start, n](long long k) { return static_cast<int>((start + k % n) % n); };
  int best = -1;
  const long long m = std::min(gap, moves);  // the moves inside the gap
  if (m > 0) {
    // The last shootable patch of moves 1 .. m: looking back from move m, one lap at most.
    const int last = at(m);
    const int span = static_cast<int>(std::min<long long>(m, n));  // patches looked back over
    const int low = last - span + 1;  // may reach below 0: the rest lies at the end of the path
    best = lastIn(std::max(low, 0), last + 1);
    if (best < 0 && low < 0) best = lastIn(n + low, n);
    if (m == gap && best == last) return best;  // the gap's own end is shootable
    if (m == moves) return best;
  }
  // Moves gap + 1 .. moves: the first shootable patch ends the walk; one lap finds it if any.
  const int first = at(gap + 1);
  const int span = static_cast<int>(std::min<long long>(moves - gap, n));
  const int end = first + span;  // may pass n: the rest lies at the start of the path
  int found = firstIn(first, std::min(end, n));
  if (found < 0 && end > n) found = firstIn(0, end - n);
  return found >= 0 ? found : best;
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
