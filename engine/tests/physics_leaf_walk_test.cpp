// The leaves a moved leaf's box meets, found in Bullet's order: beside Bullet's own walk of the
// same tree against the leaf, over crowded and sparse trees, for a leaf inside the tree walked
// and for one of another tree; also beside Bullet's walk of the tree against the leaf's box, which
// its search for a new proxy's pairs makes. The box tests themselves answer as Bullet's Intersect
// and Contain for bounds that touch, are signed zeros, infinite or not numbers.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/layer_trees.h"
#include "engine/physics/leaf_walk.h"

namespace engine::physics_detail {
namespace {

struct Recorder : btDbvt::ICollide {
  std::vector<const btDbvtNode*> met;
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a != b) met.push_back(a);
  }
};

// Bullet's walk of a tree against a box (collideTV), the leaf of that box passed by.
struct BoxRecorder : btDbvt::ICollide {
  const btDbvtNode* leaf = nullptr;
  std::vector<const btDbvtNode*> met;
  void Process(const btDbvtNode* n) override {
    if (n != leaf) met.push_back(n);
  }
};

btDbvtVolume RandomBox(RandomSource& r, float spread, float size) {
  const btVector3 c(r.Range(-spread, spread), r.Range(-spread, spread), r.Range(-spread, spread));
  const btVector3 h(r.Range(0.05f, size), r.Range(0.05f, size), r.Range(0.05f, size));
  return btDbvtVolume::FromMM(c - h, c + h);
}

TEST(LeafWalk, MeetsTheLeavesBulletsWalkMeetsInItsOrder) {
  RandomSource r(29);
  int met = 0;
  for (const float spread : {2.0f, 10.0f, 40.0f}) {  // from a heap of limbs to a level
    btDbvt tree, other;
    std::vector<btDbvtNode*> leaves;
    for (int i = 0; i < 300; ++i)
      leaves.push_back(tree.insert(RandomBox(r, spread, 1.5f), nullptr));
    std::vector<btDbvtNode*> outside;
    for (int i = 0; i < 20; ++i)
      outside.push_back(other.insert(RandomBox(r, spread, 1.5f), nullptr));
    std::vector<const btDbvtNode*> stack;
    WalkStack unset;  // its room reused from walk to walk, never filled
    auto check = [&](const btDbvtNode* leaf) {
      Recorder bullet;
      tree.collideTTpersistentStack(tree.m_root, leaf, bullet);
      std::vector<const btDbvtNode*> ours, again;
      ForEachLeafMeeting(tree, leaf, stack, [&](const btDbvtNode* n) { ours.push_back(n); });
      EXPECT_EQ(ours, bullet.met);
      EXPECT_TRUE(stack.empty());
      ForEachLeafMeeting(tree, leaf, unset, [&](const btDbvtNode* n) { again.push_back(n); });
      EXPECT_EQ(again, bullet.met);
      EXPECT_TRUE(unset.empty());
      BoxRecorder byBox;
      byBox.leaf = leaf;
      tree.collideTV(tree.m_root, leaf->volume, byBox);
      EXPECT_EQ(ours, byBox.met);
      met += static_cast<int>(ours.size());
    };
    SCOPED_TRACE(spread);
    for (size_t i = 0; i < leaves.size(); i += 7) check(leaves[i]);
    for (const btDbvtNode* leaf : outside) check(leaf);
  }
  EXPECT_GT(met, 1000);  // crowded enough that the order is put to the test
}

TEST(LeafWalk, ADeepTreeGrowsTheStackAndKeepsTheOrder) {
  // Boxes put in along a line one after the other hang in a chain far deeper than the walk's
  // first room; a wide leaf meets them all, so the walk holds a node of every level at once.
  for (const float step : {1.0f, -1.0f}) {
    btDbvt tree, other;
    for (int i = 0; i < 400; ++i) {
      const btVector3 c(step * static_cast<float>(i), 0, 0);
      tree.insert(
          btDbvtVolume::FromMM(c - btVector3(0.4f, 0.4f, 0.4f), c + btVector3(0.4f, 0.4f, 0.4f)),
          nullptr);
    }
    const btDbvtNode* wide =
        other.insert(btDbvtVolume::FromMM(btVector3(-500, -1, -1), btVector3(500, 1, 1)), nullptr);
    Recorder bullet;
    tree.collideTTpersistentStack(tree.m_root, wide, bullet);
    WalkStack stack;
    std::vector<const btDbvtNode*> ours;
    ForEachLeafMeeting(tree, wide, stack, [&](const btDbvtNode* n) { ours.push_back(n); });
    SCOPED_TRACE(step);
    EXPECT_EQ(ours.size(), 400u);
    EXPECT_EQ(ours, bullet.met);
    EXPECT_GT(stack.capacity(), 64u);  // the room grew for the walk
    EXPECT_TRUE(stack.empty());
  }
}

TEST(LeafWalk, AnEmptyTreeMeetsNothing) {
  btDbvt empty, other;
  const btDbvtNode* leaf =
      other.insert(btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(1, 1, 1)), nullptr);
  std::vector<const btDbvtNode*> stack;
  int calls = 0;
  ForEachLeafMeeting(empty, leaf, stack, [&](const btDbvtNode*) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// Each case moves one bound of a node's box (axis by axis, lower or upper) to a value beside the
// leaf's box [0, 1]^3 (the node [-1, 2]^3 otherwise): the walk's tests of one node and of two
// children at once, and the broad phase's test whether a box holds another, as Bullet decides.
TEST(LeafWalk, TheBoxTestsAnswerAsBulletsForEveryBound) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {-2.0f, -1.0f, -0.0f, 0.0f, 0.5f, 1.0f, 1.0000001f, 3.0f, inf, -inf, nan};
  struct alignas(16) Node {
    btDbvtVolume v;
  };
  const btDbvtVolume leaf = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(1, 1, 1));
  const leaf_walk_detail::Box box(leaf);
  constexpr unsigned kFirst = leaf_walk_detail::Box::kFirst;
  constexpr unsigned kSecond = leaf_walk_detail::Box::kSecond;
  const Node wide{btDbvtVolume::FromMM(btVector3(-1, -1, -1), btVector3(2, 2, 2))};
  int meets = 0, apart = 0, holds = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (const bool upper : {false, true})
      for (const float value : values)
        for (const bool inLeaf : {false, true}) {
          // The bound moved on the node's box, or on the leaf's for the test of the leaf's box.
          Node node{inLeaf ? leaf : wide.v};
          (upper ? node.v.tMaxs() : node.v.tMins())[axis] = value;
          SCOPED_TRACE(testing::Message() << axis << (upper ? " upper " : " lower ") << value
                                          << (inLeaf ? " of the leaf" : " of the node"));
          const leaf_walk_detail::Box other(node.v);
          const bool bullet = Intersect(node.v, leaf);
          EXPECT_EQ(box.Meets(node.v), bullet);
          EXPECT_EQ(other.Meets(leaf), Intersect(leaf, node.v));
          // A child meets the leaf where its byte of the mask is all set.
          const unsigned first = box.MeetMask(node.v, wide.v);
          const unsigned second = box.MeetMask(wide.v, node.v);
          EXPECT_EQ((first & kFirst) == kFirst, bullet);
          EXPECT_TRUE((first & kSecond) == kSecond);
          EXPECT_TRUE((second & kFirst) == kFirst);
          EXPECT_EQ((second & kSecond) == kSecond, bullet);
          const btDbvtVolume& held = inLeaf ? node.v : leaf;
          const bool contains = wide.v.Contain(held);
          EXPECT_EQ(BoxHolds(wide.v, held.Mins(), held.Maxs()), contains);
          EXPECT_EQ(BoxHolds(node.v, leaf.Mins(), leaf.Maxs()), node.v.Contain(leaf));
          meets += bullet;
          apart += !bullet;
          holds += contains;
        }
  EXPECT_GT(meets, 0);
  EXPECT_GT(apart, 0);
  EXPECT_GT(holds, 0);
}

}  // namespace
}  // namespace engine::physics_detail
