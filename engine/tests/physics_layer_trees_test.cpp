// The queries' trees test a segment against a box as Bullet's ray walks do (btRayAabb2): the same
// answer and the same entry distance, bit for bit, for segments along and across the axes, from
// inside, on a face and outside, and for boxes grown as a sweep grows them. A ray's walk and its
// pruning read these numbers, so any difference would change which colliders a query meets.
// A walk meets every leaf its segment crosses, and a closest-hit walk leaves what lies beyond.
// A leaf is placed again when Bullet's update of the same tree would put it back in, to the same
// box: the trees' count of changes, which the steps' look-ups around waiting limbs read, moves
// with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <LinearMath/btAabbUtil2.h>

#include "engine/math/random.h"
#include "engine/physics/layer_trees.h"

namespace engine::physics_detail {
namespace {

using Segment = LayerTrees::Segment;

struct Bullet {
  bool crosses;
  float t;
};

// What Bullet's walk decides: btRayAabb2 from the segment's start with its inverse direction and
// signs, over [0, length], the box grown by `grow`; the entry clamped at the start.
Bullet BulletCrosses(const Segment& s, const btDbvtVolume& v, const btVector3& grow) {
  const btVector3 bounds[2] = {v.Mins() - grow, v.Maxs() + grow};
  const unsigned signs[3] = {s.inverse[0] < 0, s.inverse[1] < 0, s.inverse[2] < 0};
  float tmin = 0;
  const bool crosses = btRayAabb2(s.from, s.inverse, signs, bounds, tmin, 0, s.length);
  return {crosses, tmin > 0 ? tmin : 0};
}

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Ungrown(const btVector3& grow) {
  return grow.x() == 0 && grow.y() == 0 && grow.z() == 0;
}

// Crosses, and for a growth of 0 the test that takes the box as it is (a ray's), as Bullet's.
void ExpectAsBullet(const Segment& s, const btDbvtVolume& v, const btVector3& grow,
                    const char* what) {
  const Bullet want = BulletCrosses(s, v, grow);
  float t = -1;
  const bool got = s.Crosses(v, grow, t);
  ASSERT_EQ(got, want.crosses) << what;
  if (got) EXPECT_TRUE(SameBits(t, want.t)) << what << ": " << t << " against " << want.t;
  if (!Ungrown(grow)) return;
  float u = -1;
  ASSERT_EQ(s.Crosses<false>(v, grow, u), want.crosses) << what << ", as it is";
  if (want.crosses) EXPECT_TRUE(SameBits(u, want.t)) << what << ", as it is: " << u;
}

// CrossesTwo (and for a growth of 0 the form that takes the boxes as they are) as Bullet's slab
// test of each box, the entries but for the sign of a zero.
void ExpectTwoAsBullet(const Segment& s, const btDbvtVolume& a, const btDbvtVolume& b,
                       const btVector3& grow, const std::string& what) {
  const Bullet wantA = BulletCrosses(s, a, grow), wantB = BulletCrosses(s, b, grow);
  for (const bool asItIs : {false, true}) {
    if (asItIs && !Ungrown(grow)) return;
    float ta = -1, tb = -1;
    const unsigned got =
        asItIs ? s.CrossesTwo<false>(a, b, grow, ta, tb) : s.CrossesTwo(a, b, grow, ta, tb);
    const std::string where = what + (asItIs ? ", as they are" : "");
    ASSERT_EQ((got & Segment::kFirst) != 0, wantA.crosses) << where;
    ASSERT_EQ((got & Segment::kSecond) != 0, wantB.crosses) << where;
    ASSERT_EQ(got & ~Segment::kBoth, 0u) << where;
    if (wantA.crosses) EXPECT_EQ(ta, wantA.t) << where;
    if (wantB.crosses) EXPECT_EQ(tb, wantB.t) << where;
  }
}

TEST(LayerTreesSegment, CrossesABoxAsBulletsSlabTestDoes) {
  const btDbvtVolume unit = btDbvtVolume::FromMM(btVector3(-1, -1, -1), btVector3(1, 1, 1));
  const btVector3 none(0, 0, 0);
  struct Case {
    const char* name;
    btVector3 from, dir;
    float length;
    btVector3 grow;
  };
  const std::vector<Case> cases = {
      {"along x, hits", {-5, 0, 0}, {1, 0, 0}, 10, none},
      {"along -x, hits", {5, 0.5f, 0.5f}, {-1, 0, 0}, 10, none},
      {"along x, too short", {-5, 0, 0}, {1, 0, 0}, 3.9f, none},
      {"along x, beside the box", {-5, 1.5f, 0}, {1, 0, 0}, 10, none},
      {"along x, on the top face", {-5, 1, 0}, {1, 0, 0}, 10, none},
      {"from inside", {0.2f, -0.3f, 0.1f}, {0, 0, 1}, 0.5f, none},
      {"from a face, outwards", {0, 0, 1}, {0, 0, 1}, 2, none},
      {"from a face, inwards", {0, 0, 1}, {0, 0, -1}, 2, none},
      {"pointing away", {0, 0, 3}, {0, 0, 1}, 10, none},
      {"diagonal, hits", {-3, -3, -3}, btVector3(1, 1, 1).normalized(), 10, none},
      {"diagonal, misses a corner", {-3, -1.2f, 0}, btVector3(1, 1, 0).normalized(), 10, none},
      {"negative zero component", {-5, 0, 0}, {1, -0.0f, 0}, 10, none},
      {"passes beside it, grown to meet it", {-5, 1.3f, 0}, {1, 0, 0}, 10, {0.5f, 0.5f, 0.5f}},
      {"ends before it, grown to reach it", {-5, 0, 0}, {1, 0, 0}, 3.7f, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases)
    ExpectAsBullet(Segment::Along(c.from, c.dir, c.length), unit, c.grow, c.name);
  // A top face at -0, which most of the segments start level with (a growth of 0 added to it
  // makes it 0).
  const btDbvtVolume topAtMinusZero =
      btDbvtVolume::FromMM(btVector3(-1, -1, -1), btVector3(1, -0.0f, 1));
  for (const Case& c : cases)
    ExpectAsBullet(Segment::Along(c.from, c.dir, c.length), topAtMinusZero, c.grow, c.name);
}

TEST(LayerTreesSegment, CrossesRandomBoxesAsBulletsSlabTestDoes) {
  RandomSource r(41);
  int crossing = 0;
  for (int i = 0; i < 4000; ++i) {
    const btVector3 c(r.Range(-20.0f, 20.0f), r.Range(-20.0f, 20.0f), r.Range(-20.0f, 20.0f));
    const btVector3 h(r.Range(0.01f, 4.0f), r.Range(0.01f, 4.0f), r.Range(0.01f, 4.0f));
    const btDbvtVolume box = btDbvtVolume::FromMM(c - h, c + h);
    const btVector3 from(r.Range(-25.0f, 25.0f), r.Range(-25.0f, 25.0f), r.Range(-25.0f, 25.0f));
    // Aimed near the box, so that some segments cross it, some pass beside and some stop short.
    const btVector3 aim =
        c + btVector3(r.Range(-6.0f, 6.0f), r.Range(-6.0f, 6.0f), r.Range(-6.0f, 6.0f));
    btVector3 dir = aim - from;
    // One segment in four runs in a plane of the axes, as a ray along a floor does.
    if (i % 4 == 0) dir[i / 4 % 3] = 0;
    if (dir.fuzzyZero()) continue;
    dir.normalize();
    const float grow = i % 3 == 0 ? r.Range(0.0f, 1.0f) : 0.0f;
    const Segment s = Segment::Along(from, dir, r.Range(0.0f, 60.0f));
    ExpectAsBullet(s, box, btVector3(grow, grow, grow), "random");
    float t = 0;
    crossing += s.Crosses(box, btVector3(grow, grow, grow), t);
  }
  EXPECT_GT(crossing, 200);  // a fair share of both answers
  EXPECT_LT(crossing, 3800);
}

// Two boxes tested at once answer each as Bullet's slab test does, with its entry (a zero's sign
// apart): boxes crossed, passed by and reached only when grown, and the boxes whose slab distances
// the one comparison of the nearest far distance with the farthest near one cannot decide (a
// bound that is not a number, a box turned inside out, a direction so short on an axis that its
// inverse is infinite), whatever the unused fourth lane of a box holds.
TEST(LayerTreesSegment, CrossesTwoBoxesAtOnceAsBulletsSlabTestDoesEach) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto box = [](btVector3 mn, btVector3 mx) { return btDbvtVolume::FromMM(mn, mx); };
  const btDbvtVolume unit = box({-1, -1, -1}, {1, 1, 1});
  btDbvtVolume junk = unit;  // the fourth lanes not numbers
  junk.tMins()[3] = nan;
  junk.tMaxs()[3] = nan;
  const std::vector<std::pair<const char*, btDbvtVolume>> boxes = {
      {"unit", unit},
      {"unit, its fourth lanes not numbers", junk},
      {"beside", box({-1, 1.2f, -1}, {1, 3, 1})},
      {"far along", box({20, -1, -1}, {22, 1, 1})},
      {"behind", box({-9, -1, -1}, {-7, 1, 1})},
      {"flat", box({0, -1, -1}, {0, 1, 1})},
      {"a bound not a number", box({-1, nan, -1}, {1, 1, 1})},
      {"inside out on y", box({-1, 1, -1}, {1, -1, 1})},
      {"inside out on z, beside", box({-1, 3, 1}, {1, 4, -1})},
      {"a face at the start's z", box({-1, -1, 0.25f}, {1, 1, 2})},
      {"its top at -0, level with the start", box({-1, -1, -1}, {1, -0.0f, 1})},
  };
  struct Ray {
    const char* name;
    btVector3 from, dir;
    float length;
    btVector3 grow;
  };
  const btVector3 none(0, 0, 0);
  const std::vector<Ray> rays = {
      {"along x", {-5, 0, 0.25f}, {1, 0, 0}, 30, none},
      {"along -x, short", {5, 0.5f, 0.25f}, {-1, 0, 0}, 5, none},
      {"diagonal", {-4, -3, -2}, btVector3(1, 0.8f, 0.5f).normalized(), 40, none},
      {"grown", {-5, 1.1f, 0.25f}, {1, 0, 0}, 30, {0.2f, 0.2f, 0.2f}},
      {"from inside", {0.5f, 0.5f, 0.25f}, btVector3(-1, 2, 0).normalized(), 3, none},
      {"a tiny z", {-5, 0, 0.25f}, {1, 0, 1e-40f}, 30, none},
  };
  for (const Ray& ray : rays) {
    const Segment s = Segment::Along(ray.from, ray.dir, ray.length);
    for (const auto& [aName, a] : boxes)
      for (const auto& [bName, b] : boxes)
        ExpectTwoAsBullet(s, a, b, ray.grow,
                          std::string(ray.name) + ": " + aName + " and " + bName);
  }
  // Random pairs, as a walk meets a node's two children.
  RandomSource r(53);
  int both = 0, neither = 0;
  for (int i = 0; i < 3000; ++i) {
    // Two boxes side by side, the segment aimed near them.
    const btVector3 c(r.Range(-10.0f, 10.0f), r.Range(-10.0f, 10.0f), r.Range(-10.0f, 10.0f));
    btDbvtVolume pair[2];
    for (btDbvtVolume& v : pair) {
      const btVector3 at =
          c + btVector3(r.Range(-3.0f, 3.0f), r.Range(-3.0f, 3.0f), r.Range(-3.0f, 3.0f));
      const btVector3 h(r.Range(0.01f, 3.0f), r.Range(0.01f, 3.0f), r.Range(0.01f, 3.0f));
      v = btDbvtVolume::FromMM(at - h, at + h);
    }
    const btVector3 from(r.Range(-15.0f, 15.0f), r.Range(-15.0f, 15.0f), r.Range(-15.0f, 15.0f));
    btVector3 dir =
        c + btVector3(r.Range(-4.0f, 4.0f), r.Range(-4.0f, 4.0f), r.Range(-4.0f, 4.0f)) - from;
    if (i % 4 == 0) dir[i / 4 % 3] = 0;
    if (dir.fuzzyZero()) continue;
    dir.normalize();
    const float g = i % 3 == 0 ? r.Range(0.0f, 1.0f) : 0.0f;
    const btVector3 grow(g, g, g);
    const Segment s = Segment::Along(from, dir, r.Range(0.0f, 40.0f));
    ExpectTwoAsBullet(s, pair[0], pair[1], grow, std::to_string(i));
    float ta = -1, tb = -1;
    const unsigned got = s.CrossesTwo(pair[0], pair[1], grow, ta, tb);
    both += got == Segment::kBoth;
    neither += got == 0;
  }
  EXPECT_GT(both, 100);  // both answers for both boxes, many times
  EXPECT_GT(neither, 100);
}

// A segment's walk of a tree meets every leaf whose box it crosses, once each, in a tree made
// deep by boxes put in one after another along a row as in one of scattered boxes; a closest-hit
// walk, which shrinks its limit at each leaf, walks nearest part first: it ends with the nearest
// leaf's entry, having met only a few leaves of a row it runs along.
TEST(LayerTreesWalk, ASegmentMeetsEveryLeafItCrossesAndAClosestHitWalkStopsEarly) {
  struct Case {
    const char* name;
    bool row;
    btVector3 from, to;
  };
  const std::vector<Case> cases = {
      {"along a row, from its start", true, {-2, 0.2f, 0.1f}, {400, 0.2f, 0.1f}},
      {"along a row, from its end", true, {400, -0.2f, 0.1f}, {-2, -0.2f, 0.1f}},
      {"across a row", true, {150.5f, -5, 0}, {150.5f, 5, 0}},
      {"through scattered boxes", false, {-30, -20, -10}, {30, 25, 12}},
      {"from inside scattered boxes", false, {0, 0, 0}, {-28, 6, 30}},
  };
  constexpr int kLayer = 5;
  for (const Case& c : cases) {
    LayerTrees trees(0.5f);
    std::vector<const btDbvtNode*> leaves;
    RandomSource r(47);
    for (int i = 0; i < 300; ++i) {
      btVector3 centre(static_cast<float>(i), 0, 0), half(0.3f, 0.3f, 0.3f);
      if (!c.row) {
        centre = btVector3(r.Range(-25.0f, 25.0f), r.Range(-25.0f, 25.0f), r.Range(-25.0f, 25.0f));
        half = btVector3(r.Range(0.1f, 2.0f), r.Range(0.1f, 2.0f), r.Range(0.1f, 2.0f));
      }
      leaves.push_back(trees.Insert(kLayer, centre - half, centre + half,
                                    reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1))));
    }
    const btVector3 d = c.to - c.from;
    const Segment s = Segment::Along(c.from, d.normalized(), d.length());
    const btVector3 none(0, 0, 0);
    // What the walks must find: each leaf the segment crosses, and the nearest entry.
    std::vector<int> crossed;
    float nearest = s.length;
    for (size_t i = 0; i < leaves.size(); ++i) {
      float t = 0;
      if (!s.Crosses(leaves[i]->volume, none, t)) continue;
      crossed.push_back(static_cast<int>(i + 1));
      nearest = std::min(nearest, t);
    }
    ASSERT_GE(crossed.size(), 2u) << c.name;

    std::vector<int> met;
    auto note = [&met](void* data) {
      met.push_back(static_cast<int>(reinterpret_cast<uintptr_t>(data)));
    };
    trees.Sweep(1u << kLayer, s, none, note);
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met, crossed) << c.name;

    // A closest-hit walk: each leaf it meets is a hit where the segment enters its box.
    met.clear();
    float limit = s.length;
    trees.Ray(1u << kLayer, s, &limit, [&](void* data) {
      met.push_back(static_cast<int>(reinterpret_cast<uintptr_t>(data)));
      float t = 0;
      if (s.Crosses(leaves[static_cast<size_t>(met.back() - 1)]->volume, none, t))
        limit = std::min(limit, t);
    });
    EXPECT_EQ(limit, nearest) << c.name;
    if (c.row && crossed.size() > 100) EXPECT_LE(met.size(), 4u) << c.name;
  }
}

// A leaf is placed again exactly where Bullet's update would put it back in: a box inside the
// leaf's (on its faces too) leaves it as it is, a box out on any one side or with a bound that is
// not a number takes it out; the leaf's box then is Bullet's to the bit.
TEST(LayerTreesPlace, PlacesALeafWhereBulletsUpdateWould) {
  const btVector3 lo(-1, -2, -3), hi(1, 2, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::pair<btVector3, btVector3>> boxes = {
      {lo, hi},  // its very faces
      {lo * 0.5f, hi * 0.5f},
      {btVector3(0, 0, 0), btVector3(0, 0, 0)},
  };
  for (int axis = 0; axis < 3; ++axis) {
    btVector3 below = lo, above = hi, gone = lo;
    below[axis] -= 0.01f;
    above[axis] += 0.01f;
    gone[axis] = nan;
    boxes.push_back({below, hi});
    boxes.push_back({lo, above});
    boxes.push_back({gone, hi});
  }
  RandomSource r(43);
  for (int i = 0; i < 200; ++i) {
    // Around the leaf, about half of them inside it.
    const btVector3 c =
        hi * btVector3(r.Range(-0.3f, 0.3f), r.Range(-0.3f, 0.3f), r.Range(-0.3f, 0.3f));
    const btVector3 h =
        hi * btVector3(r.Range(0.0f, 1.0f), r.Range(0.0f, 1.0f), r.Range(0.0f, 1.0f));
    boxes.push_back({c - h, c + h});
  }
  int moved = 0;
  for (const auto& [mn, mx] : boxes) {
    LayerTrees trees(0.5f);
    btDbvt bullet;
    // The leaf as both hold it once placed: the box grown by the margin.
    btDbvtNode* ours = trees.Insert(3, lo + btVector3(0.5f, 0.5f, 0.5f),
                                    hi - btVector3(0.5f, 0.5f, 0.5f), nullptr);
    btDbvtNode* theirs = bullet.insert(btDbvtVolume::FromMM(lo, hi), nullptr);
    ASSERT_EQ(std::memcmp(&ours->volume, &theirs->volume, sizeof(btDbvtVolume)), 0);
    const uint64_t before = trees.changes(1u << 3);
    btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
    const bool bulletMoved = bullet.update(theirs, box, 0.5f);
    trees.Place(3, ours, mn, mx);
    EXPECT_EQ(trees.changes(1u << 3) != before, bulletMoved);
    EXPECT_EQ(std::memcmp(&ours->volume, &theirs->volume, sizeof(btDbvtVolume)), 0);
    moved += bulletMoved;
  }
  EXPECT_GT(moved, 30);  // both answers, many times
  EXPECT_LT(moved, static_cast<int>(boxes.size()) - 30);
}

}  // namespace
}  // namespace engine::physics_detail
