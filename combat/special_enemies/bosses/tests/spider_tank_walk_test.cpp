// The spider tank's next-shootable-patch search gives the answers of the plain walk, patch by
// patch (a modulo at every step on a loop, every patch to the end on an open path), for every
// flag pattern of paths of up to 6 patches, from every start, with every gap and walk length
// around them; it asks only for patches of the path, and on an open path only for the gap ahead.

#include <gtest/gtest.h>

#include <vector>

#include "combat/special_enemies/bosses/spider_tank_patches.h"

namespace {

using spider_tank::PathShape;

// The walk as the tank's script reads: one patch a step.
int PlainWalk(const PathShape& path, int current, int between, const std::vector<bool>& flags) {
  const int n = path.patches;
  if (n <= 0) return -1;
  const auto s = [&flags](int i) { return flags[static_cast<size_t>(i)]; };
  int best = -1;
  if (path.loop) {
    int a = current < 0 ? 0 : (current + 1) % n;
    for (int i = 0; i <= path.pathCount && (i < between || !s(a)); ++i) {
      a = (a + 1) % n;
      if (s(a)) best = a;
    }
    return best;
  }
  for (int i = 0;; ++i) {
    const int b = current + i;
    if (b >= n) break;
    if (b < 0) continue;
    if (i >= between && s(b)) break;
    if (s(b)) best = b;
  }
  return best;
}

TEST(SpiderTankWalkTest, EveryShortPathGivesThePlainWalksAnswer) {
  long checked = 0;
  for (int n = 0; n <= 6; ++n) {
    for (unsigned pattern = 0; pattern < (1u << n); ++pattern) {
      std::vector<bool> flags(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) flags[static_cast<size_t>(i)] = (pattern >> i) & 1u;
      for (const bool loop : {true, false}) {
        for (int walk = -1; walk <= 2 * n + 2; ++walk) {
          const PathShape path{loop, n, walk};
          for (int current = -2; current <= n + 1; ++current) {
            for (int between = -1; between <= 2 * n + 2; ++between) {
              bool outside = false;
              const int got = spider_tank::NextShootablePatch(path, current, between, [&](int i) {
                if (i < 0 || i >= n || (!loop && (i < current || i >= current + between)))
                  outside = true;
                return i >= 0 && i < n && flags[static_cast<size_t>(i)];
              });
              const int want = PlainWalk(path, current, between, flags);
              ASSERT_EQ(got, want)
                  << (loop ? "loop" : "open") << " of " << n << " patches, flags " << pattern
                  << ", walk " << walk << ", from " << current << ", gap " << between;
              ASSERT_FALSE(outside)
                  << (loop ? "loop" : "open") << " of " << n << " patches asks outside "
                  << (loop ? "the path" : "the gap ahead") << ", flags " << pattern << ", walk "
                  << walk << ", from " << current << ", gap " << between;
              ++checked;
            }
          }
          if (!loop) break;  // an open path has no walk length
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
