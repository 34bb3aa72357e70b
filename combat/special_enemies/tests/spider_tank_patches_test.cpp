// The spider tank's railgun schedule: the next shootable patch on looping and open paths, the
// reinforcement patch before it, and a schedule walked shot after shot around a loop.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/bosses/spider_tank_patches.h"

namespace {

using spider_tank::NextShootablePatch;
using spider_tank::PathShape;
using spider_tank::SpawnPatchFor;

// Checks the railgun schedule as plain index arithmetic, without a scene. NextShootablePatch picks
// the patch to fire from, given a path shape, a current patch, a gap and a predicate, and answers
// -1 when it finds none; SpawnPatchFor then picks the reinforcement patch for that shot. Two
// tables try each function alone, on loops and open paths. The last test chains them, each shot
// becoming the start of the next search.
struct SearchCase {
  const char* name;
  bool loop;
  int patches;
  // Indices must lie from 0 to patches - 1, since Flags writes them without a bounds check.
  std::vector<int> shootable;
  int current;
  // Works differently by path. On the loop, from 0 with 3, patch 3 is still too near and 7 is
  // taken. On an open path it limits the view: from 2 with 3, only patches 2 to 4 count, and 5 is
  // left out.
  int between;
  int expected;
};

std::vector<bool> Flags(int n, const std::vector<int>& on) {
  std::vector<bool> f(static_cast<size_t>(n), false);
  for (int i : on) f[static_cast<size_t>(i)] = true;
  return f;
}

// A loop of n patches over n points; an open path of n patches over n + 1 points.
PathShape Shape(bool loop, int n) {
  return PathShape{loop, n, n};
}

class ShootableSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ShootableSearchTest, FindsThePatch) {
  const SearchCase& c = GetParam();
  const std::vector<bool> flags = Flags(c.patches, c.shootable);
  // The lambda does not check its index, so the search may ask only for patches that exist. The
  // cases starting at -1 or 12, and those with no patches, depend on that.
  EXPECT_EQ(NextShootablePatch(Shape(c.loop, c.patches), c.current, c.between,
                               [&flags](int i) { return flags[static_cast<size_t>(i)]; }),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ShootableSearchTest,
    ::testing::Values(
        // Loops.
        SearchCase{"LoopFromTheStart", true, 12, {3, 7, 11}, 0, 3, 7},
        SearchCase{"LoopAfterTheShotAtSeven", true, 12, {3, 7, 11}, 7, 3, 11},
        SearchCase{"LoopWrapsAround", true, 12, {3, 7, 11}, 11, 3, 3},
        SearchCase{"LoopOnlyTheNextPatchWalksTheWholePath", true, 12, {1}, 0, 3, 1},
        SearchCase{"LoopNoGapStopsAtOnceOnTheNext", true, 12, {1, 5}, 0, 0, -1},
        SearchCase{"LoopNoGapTakesTheFirstAfterTheNext", true, 12, {2, 5}, 0, 0, 2},
        SearchCase{"LoopNothingShootable", true, 12, {}, 4, 3, -1},
        SearchCase{"LoopBeforeThePathStarts", true, 12, {3, 7, 11}, -1, 3, 3},
        SearchCase{"LoopEmpty", true, 0, {}, 0, 3, -1},
        // Open paths.
        SearchCase{"OpenCurrentShootableNextFiveAhead", false, 12, {2, 7}, 2, 3, 2},
        SearchCase{"OpenTakesTheLastBeforeTheGap", false, 12, {3, 4, 9}, 2, 3, 4},
        SearchCase{"OpenShootableAtTheGapIsNotTaken", false, 12, {5}, 2, 3, -1},
        SearchCase{"OpenRunsToTheEnd", false, 12, {10}, 9, 3, 10},
        SearchCase{"OpenPastTheEnd", false, 12, {3}, 12, 3, -1},
        SearchCase{"OpenNothingShootable", false, 12, {}, 0, 3, -1},
        SearchCase{"OpenBeforeThePathStarts", false, 12, {0, 1}, -1, 3, 1},
        SearchCase{"OpenEmpty", false, 0, {}, 0, 3, -1}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

struct SpawnCase {
  const char* name;
  bool loop;
  int shootIndex;
  // Matters on open paths: for a shot at 4 after one at 3, the patch before is already used, so 4
  // itself is expected. The loop still gives 11 for a shot at 0 after one at 11.
  int previous;
  int expected;
};

class SpawnPatchTest : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnPatchTest, IsThePatchBeforeTheRailgunPatch) {
  const SpawnCase& c = GetParam();
  EXPECT_EQ(SpawnPatchFor(Shape(c.loop, 12), c.shootIndex, c.previous), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SpawnPatchTest,
    ::testing::Values(SpawnCase{"LoopBefore", true, 7, -1, 6},
                      SpawnCase{"LoopWrapsToTheLast", true, 0, 11, 11},
                      SpawnCase{"OpenBefore", false, 7, 3, 6},
                      SpawnCase{"OpenRightAfterThePreviousIsItself", false, 4, 3, 4},
                      SpawnCase{"OpenFirstOnTheCurrentPatch", false, 0, -1, 0}),
    [](const ::testing::TestParamInfo<SpawnCase>& info) { return std::string(info.param.name); });

TEST(SpiderTankScheduleTest, ShotAfterShotAroundALoop) {
  const std::vector<bool> flags = Flags(12, {3, 7, 11});
  const auto shootable = [&flags](int i) { return flags[static_cast<size_t>(i)]; };
  const PathShape loop = Shape(true, 12);
  int current = 0;
  int previous = -1;
  // Each row holds the shot and its reinforcement patch. The fourth repeats the first, because the
  // search from 3 passes over nothing shootable before 7, so the cycle closes after three shots.
  const int expected[][2] = {{7, 6}, {11, 10}, {3, 2}, {7, 6}};
  for (const auto& e : expected) {
    const int shot = NextShootablePatch(loop, current, 3, shootable);
    EXPECT_EQ(shot, e[0]);
    EXPECT_EQ(SpawnPatchFor(loop, shot, previous), e[1]);
    // Updated only after SpawnPatchFor, which needs the shot before this one.
    previous = shot;
    current = shot;  // the tank fires from the patch and searches on from there
  }
}

}  // namespace
