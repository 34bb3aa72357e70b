// Our changes of a Bullet box tree beside Bullet's own: two trees, each in a room of its own,
// through the same run of leaves put in, taken out, moved a little, moved out of their boxes and
// far away (boxes whose fourth lanes hold odd values, a bound that is not a number, zeros of
// either sign in the velocity), and optimised, with and without a lookahead; after every change
// both trees are the same to the bit (every node's place, parent, box and leaf) and every answer
// the same.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/tree_update.h"
#include "engine/tests/bullet_trees.h"

namespace engine::physics_detail {
namespace {

btDbvtVolume Box(RandomSource& r, const btVector3& centre, float size) {
  const btVector3 h(r.Range(0.05f, size), r.Range(0.05f, size), r.Range(0.05f, size));
  btDbvtVolume v = btDbvtVolume::FromMM(centre - h, centre + h);
  // The fourth lanes are no part of a box, but Bullet copies, keeps and changes them in its own
  // ways, and a box handed in may hold anything there.
  switch (r.Next(4)) {
    case 0:
      v.tMins().m_floats[3] = -0.0f;
      v.tMaxs().m_floats[3] = -0.0f;
      break;
    case 1:
      v.tMins().m_floats[3] = r.Range(-5.0f, 5.0f);
      v.tMaxs().m_floats[3] = r.Range(-5.0f, 5.0f);
      break;
    default:
      break;
  }
  return v;
}

TEST(TreeUpdate, ChangesTheTreeAsBulletsOwnChangesDoToTheBit) {
  for (const float spread : {2.0f, 10.0f, 40.0f}) {  // a heap of limbs, a room, a level
    for (const int lookahead : {-1, 2}) {
      SCOPED_TRACE(testing::Message() << "spread " << spread << " lookahead " << lookahead);
      RandomSource r(static_cast<uint32_t>(spread * 10 + lookahead + 1));
      BulletRoom roomA, roomB;
      RoomOwned<btDbvt> bullet(roomA), ours(roomB);
      bullet->m_lkhd = ours->m_lkhd = lookahead;
      struct Slot {
        btDbvtNode *a = nullptr, *b = nullptr;
        btVector3 centre;
      };
      std::vector<Slot> slots(120);
      const auto id = [](const void* data) {
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(data));
      };
      int answers = 0, kept = 0;
      for (int round = 0; round < 1500; ++round) {
        Slot& s = slots[static_cast<size_t>(r.Next(static_cast<int>(slots.size())))];
        void* data = reinterpret_cast<void*>(static_cast<uintptr_t>(&s - slots.data() + 1));
        const int op = r.Next(10);
        // Each change made on both trees, Bullet's in its room, ours in the other.
        {
          if (!s.a) {
            s.centre = btVector3(r.Range(-spread, spread), r.Range(-spread, spread) * 0.3f,
                                 r.Range(-spread, spread));
            const btDbvtVolume v = Box(r, s.centre, 1.0f);
            {
              InRoom in(roomA);
              s.a = bullet->insert(v, data);
            }
            InRoom in(roomB);
            s.b = tree::Insert(*ours, v, data);
          } else if (op == 0) {
            {
              InRoom in(roomA);
              bullet->remove(s.a);
            }
            InRoom in(roomB);
            tree::Remove(*ours, s.b);
            s.a = s.b = nullptr;
          } else if (op == 1) {  // far away at once
            s.centre = btVector3(r.Range(-spread, spread), 0, r.Range(-spread, spread));
            btDbvtVolume va = Box(r, s.centre, 1.0f), vb = va;
            {
              InRoom in(roomA);
              bullet->update(s.a, va);
            }
            InRoom in(roomB);
            tree::Update(*ours, s.b, vb);
          } else if (op <= 5) {  // a little or out of its box, grown by a margin
            s.centre += btVector3(r.Range(-1.0f, 1.0f), r.Range(-0.3f, 0.3f), r.Range(-1.0f, 1.0f)) *
                        (op <= 3 ? 0.05f : 0.6f);
            btDbvtVolume va = Box(r, s.centre, 0.6f), vb = va;
            if (round % 97 == 0) va.tMaxs().setY(std::numeric_limits<float>::quiet_NaN());
            if (round % 89 == 0) va.tMins().setX(std::numeric_limits<float>::quiet_NaN());
            vb = va;
            const float margin = r.Next(3) == 0 ? 0.0f : 0.5f;
            bool a, b;
            {
              InRoom in(roomA);
              a = bullet->update(s.a, va, margin);
            }
            {
              InRoom in(roomB);
              b = tree::Update(*ours, s.b, vb, margin);
            }
            ASSERT_EQ(a, b);
            kept += !a;
            ++answers;
            std::vector<int64_t> grownA, grownB;  // the box as each grew it
            WriteVolume(va, grownA);
            WriteVolume(vb, grownB);
            ASSERT_EQ(grownA, grownB);
          } else if (op <= 8) {  // the broad phase's: a margin and a signed velocity
            s.centre += btVector3(r.Range(-1.0f, 1.0f), r.Range(-0.3f, 0.3f), r.Range(-1.0f, 1.0f)) *
                        (op == 6 ? 0.05f : 0.6f);
            btDbvtVolume va = Box(r, s.centre, 0.6f), vb = va;
            btVector3 velocity;
            for (int i = 0; i < 3; ++i) {
              const int k = r.Next(4);
              velocity[i] = k == 0 ? 0.0f : k == 1 ? -0.0f : r.Range(-0.3f, 0.3f);
            }
            bool a, b;
            {
              InRoom in(roomA);
              a = bullet->update(s.a, va, velocity, 0.5f);
            }
            {
              InRoom in(roomB);
              b = tree::Update(*ours, s.b, vb, velocity, 0.5f);
            }
            ASSERT_EQ(a, b);
            kept += !a;
            ++answers;
          } else {
            const int passes = r.Next(3) == 0 ? -1 : r.Next(1, 4);
            {
              InRoom in(roomA);
              bullet->optimizeIncremental(passes);
            }
            InRoom in(roomB);
            tree::OptimizeIncremental(*ours, passes);
          }
        }
        std::vector<int64_t> a, b;
        WriteTree(*bullet, roomA, id, a);
        WriteTree(*ours, roomB, id, b);
        ASSERT_EQ(a, b) << "round " << round;
      }
      EXPECT_GT(answers, 500);
      EXPECT_GT(kept, 20);  // boxes that stayed inside their leaf's
    }
  }
}

// A new leaf goes down the side whose box is nearer, by the sum of the distances along the three
// axes of the boxes' centres (doubled): where the two sums are equal, or the same three distances
// summed in another order would rank the sides the other way, it goes where Bullet's sums send it.
// Each case is a tree of two point boxes, a and b, whose distances from the new one at the origin
// are the same three numbers in another order.
TEST(TreeUpdate, ANewLeafGoesDownTheSideBulletsSumsPick) {
  RandomSource r(5);
  int ties = 0, turns = 0;
  for (int tries = 0; tries < 20000 && (ties < 10 || turns < 10); ++tries) {
    const float p = r.Range(-3.0f, 3.0f), q = r.Range(-3.0f, 3.0f), s = r.Range(-3.0f, 3.0f);
    const auto sum = [](float x, float y, float z, bool firstTwo) {
      x = std::fabs(2 * x), y = std::fabs(2 * y), z = std::fabs(2 * z);
      return firstTwo ? (x + y) + z : x + (y + z);
    };
    const bool tie = sum(p, q, s, true) == sum(q, s, p, true);
    const bool turn = (sum(p, q, s, true) < sum(q, s, p, true)) !=
                      (sum(p, q, s, false) < sum(q, s, p, false));
    if (!(tie && ties < 10) && !(turn && turns < 10)) continue;
    ties += tie;
    turns += turn;
    const auto point = [](float x, float y, float z) {
      return btDbvtVolume::FromMM(btVector3(x, y, z), btVector3(x, y, z));
    };
    BulletRoom roomA, roomB;
    std::vector<int64_t> written[2];
    for (int side = 0; side < 2; ++side) {
      BulletRoom& room = side == 0 ? roomA : roomB;
      InRoom in(room);
      {
        btDbvt t;
        void* a = reinterpret_cast<void*>(uintptr_t{1});
        void* b = reinterpret_cast<void*>(uintptr_t{2});
        void* o = reinterpret_cast<void*>(uintptr_t{3});
        if (side == 0) {
          t.insert(point(p, q, s), a);
          t.insert(point(q, s, p), b);
          t.insert(point(0, 0, 0), o);
        } else {
          tree::Insert(t, point(p, q, s), a);
          tree::Insert(t, point(q, s, p), b);
          tree::Insert(t, point(0, 0, 0), o);
        }
        WriteTree(
            t, room,
            [](const void* data) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(data)); },
            written[side]);
      }
    }
    ASSERT_EQ(written[0], written[1]) << p << " " << q << " " << s;
  }
  EXPECT_GE(ties, 10);
  EXPECT_GE(turns, 10);
}

// Our nodes have room for a broad-phase leaf's facts after the node; the heap must still place
// them as it places Bullet's nodes of the node alone, which the trees' shapes read. Bullet's
// default allocation asks the C library for the size, a pointer and the alignment's slack, and
// keeps the block's start in the pointer before the one it gives: the C library's allocator
// places a block by the size of its chunk, so both requests must come to chunks of one size.
// A request may be handed a free chunk a little larger than its own, kept whole, so each size's
// chunk is the least of sixteen blocks held at once. (Debian's Bullet takes its blocks from
// calloc, which here does not hand a block just freed back at once, so the test compares the
// chunks, not the places.) A sanitizer's allocator keeps chunks of its own, and the test is left
// out there.
TEST(TreeUpdate, ANodeWithRoomForItsFactsTakesAChunkOfBulletsNodesSize) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's allocator has chunks of its own";
#endif
#endif
  const auto chunk = [](size_t size) {
    constexpr int kBlocks = 16;
    void* nodes[kBlocks];
    size_t least = std::numeric_limits<size_t>::max();
    for (void*& node : nodes) {
      node = btAlignedAlloc(size, 16);
      least = std::min(least, malloc_usable_size(static_cast<void**>(node)[-1]));
    }
    for (void* node : nodes) btAlignedFree(node);
    return least;
  };
  EXPECT_EQ(chunk(sizeof(btDbvtNode)), chunk(tree::kNodeRoom));
  // The check can fail: 16 bytes more is a chunk of the next size.
  EXPECT_NE(chunk(sizeof(btDbvtNode)), chunk(tree::kNodeRoom + 16));
}

}  // namespace
}  // namespace engine::physics_detail
