// The broad phase's pass of each step beside Bullet's own: two broad phases driven through the
// same run of proxies coming, going, resting, drifting, leaving their leaves and jumping away
// (one box for a while with a bound that is not a number), the one's pass ours, the other's
// Bullet's, and after every pass both trees, the pair cache in its order, the stages' lists and
// every count the same. Bullet's trees are shaped in part by where their nodes lie in memory, so
// each broad phase gets its own room, handed out alike.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/broadphase_collide.h"

namespace engine::physics_detail {
namespace {

// Memory for Bullet's allocations, handed out the same way for the same calls: a freed block goes
// back to its size's list, and the last freed is the first taken again.
struct Room {
  static constexpr size_t kSize = 16u << 20;
  std::unique_ptr<unsigned char[]> bytes{new unsigned char[kSize + 64]};
  unsigned char* base = reinterpret_cast<unsigned char*>(
      (reinterpret_cast<uintptr_t>(bytes.get()) + 63) & ~uintptr_t{63});
  size_t used = 0;
  std::map<size_t, std::vector<void*>> freed;
  std::map<void*, size_t> sizes;
};
Room* g_room = nullptr;

void* RoomAlloc(size_t size, int alignment) {
  Room& r = *g_room;
  if (auto& list = r.freed[size]; !list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  const size_t a = static_cast<size_t>(alignment < 16 ? 16 : alignment);
  const size_t at = (r.used + a - 1) / a * a;
  if (at + size > Room::kSize) return nullptr;
  r.used = at + size;
  void* p = r.base + at;
  r.sizes[p] = size;
  return p;
}
void RoomFree(void* p) {
  if (p) g_room->freed[g_room->sizes.at(p)].push_back(p);
}

// Bullet's allocations go to `room` while it lives.
struct InRoom {
  explicit InRoom(Room& room) {
    g_room = &room;
    btAlignedAllocSetCustomAligned(RoomAlloc, RoomFree);
  }
  ~InRoom() {
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    g_room = nullptr;
  }
};

struct OurPass : btDbvtBroadphase {
  void calculateOverlappingPairs(btDispatcher* d) override { CollidePairs(*this, d); }
};

// Everything of a broad phase the pass reads or writes, node places as offsets in its room.
struct Snapshot {
  std::vector<int64_t> trees, pairs, stages;
  std::vector<int64_t> counts;
};

void Volume(const btDbvtVolume& v, std::vector<int64_t>& out) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(std::bit_cast<uint32_t>(v.Mins().m_floats[i]));
    out.push_back(std::bit_cast<uint32_t>(v.Maxs().m_floats[i]));
  }
}
void Tree(const btDbvtNode* n, const Room& room, std::vector<int64_t>& out) {
  if (!n) {
    out.push_back(-1);
    return;
  }
  out.push_back(reinterpret_cast<const unsigned char*>(n) - room.base);
  Volume(n->volume, out);
  if (n->isleaf()) {
    out.push_back(static_cast<const btDbvtProxy*>(n->data)->m_uniqueId);
    return;
  }
  out.push_back(-2);
  Tree(n->childs[0], room, out);
  Tree(n->childs[1], room, out);
}
Snapshot Take(btDbvtBroadphase& bp, const Room& room) {
  Snapshot s;
  for (const btDbvt& set : bp.m_sets) {
    Tree(set.m_root, room, s.trees);
    s.trees.push_back(set.m_leaves);
    s.trees.push_back(set.m_opath);
  }
  const btBroadphasePairArray& pairs = bp.m_paircache->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    s.pairs.push_back(pairs[i].m_pProxy0->m_uniqueId);
    s.pairs.push_back(pairs[i].m_pProxy1->m_uniqueId);
  }
  for (btDbvtProxy* list : bp.m_stageRoots) {
    for (btDbvtProxy* p = list; p; p = p->links[1]) s.stages.push_back(p->m_uniqueId);
    s.stages.push_back(-1);
  }
  s.counts = {bp.m_stageCurrent,
              bp.m_newpairs,
              bp.m_fixedleft,
              bp.m_updates_call,
              bp.m_updates_done,
              std::bit_cast<uint32_t>(bp.m_updates_ratio),
              bp.m_pid,
              bp.m_cid,
              bp.m_needcleanup};
  return s;
}

// One change of a proxy's box, or its coming or going.
struct Move {
  enum Kind { kPlace, kCreate, kDestroy } kind;
  size_t slot;
  btVector3 mn, mx;
};

TEST(BroadphaseCollide, KeepsBulletsTreesPairsAndCountsPassAfterPass) {
  for (const float spread : {3.0f, 10.0f, 25.0f}) {  // a heap of limbs, a room, a level
    SCOPED_TRACE(spread);
    RandomSource r(static_cast<uint32_t>(spread * 7));
    Room roomA, roomB;
    std::unique_ptr<btDbvtBroadphase> bullet, ours;
    {
      InRoom in(roomA);
      bullet = std::make_unique<btDbvtBroadphase>();
    }
    {
      InRoom in(roomB);
      ours = std::make_unique<OurPass>();
    }
    struct Slot {
      btDbvtProxy *a = nullptr, *b = nullptr;
      btVector3 centre, half;
      int mode = 0;  // 0 resting, 1 drifting, 2 roaming
    };
    std::vector<Slot> slots(70);
    auto box = [](const Slot& s, btVector3& mn, btVector3& mx) {
      mn = s.centre - s.half;
      mx = s.centre + s.half;
    };
    auto apply = [&](const std::vector<Move>& moves) {
      for (int side = 0; side < 2; ++side) {
        InRoom in(side == 0 ? roomA : roomB);
        btDbvtBroadphase& bp = side == 0 ? *bullet : *ours;
        for (const Move& m : moves) {
          btDbvtProxy*& p = side == 0 ? slots[m.slot].a : slots[m.slot].b;
          switch (m.kind) {
            case Move::kCreate:
              p = static_cast<btDbvtProxy*>(bp.createProxy(m.mn, m.mx, 0, nullptr, 1, -1, nullptr));
              break;
            case Move::kDestroy:
              bp.destroyProxy(p, nullptr);
              p = nullptr;
              break;
            case Move::kPlace:
              bp.setAabb(p, m.mn, m.mx, nullptr);
              break;
          }
        }
        bp.calculateOverlappingPairs(nullptr);
      }
    };
    std::vector<Move> moves;
    for (size_t i = 0; i < slots.size(); ++i) {
      Slot& s = slots[i];
      s.centre = btVector3(r.Range(-spread, spread), r.Range(-spread, spread) * 0.3f,
                           r.Range(-spread, spread));
      s.half = btVector3(r.Range(0.1f, 1.0f), r.Range(0.1f, 1.0f), r.Range(0.1f, 1.0f));
      s.mode = r.Next(3);
      Move m{Move::kCreate, i, {}, {}};
      box(s, m.mn, m.mx);
      moves.push_back(m);
    }
    apply(moves);
    int removed = 0, rested = 0, peak = 0;
    for (int step = 0; step < 240; ++step) {
      SCOPED_TRACE(step);
      moves.clear();
      for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (r.Next(40) == 0) s.mode = r.Next(3);
        if (!s.a) {
          if (r.Next(6) == 0) {  // comes back elsewhere
            s.centre = btVector3(r.Range(-spread, spread), 0, r.Range(-spread, spread));
            Move m{Move::kCreate, i, {}, {}};
            box(s, m.mn, m.mx);
            moves.push_back(m);
          }
          continue;
        }
        if (i == 3 && step >= 100 && step < 104) {
          // For a few passes this box has a bound that is not a number: its leaf meets nothing.
          Move m{Move::kPlace, i, {}, {}};
          box(s, m.mn, m.mx);
          m.mx.setY(std::numeric_limits<float>::quiet_NaN());
          moves.push_back(m);
          continue;
        }
        if (r.Next(90) == 0) {
          moves.push_back({Move::kDestroy, i, {}, {}});
          continue;
        }
        // A while when all but one rest: the clean-up then looks at a tenth of the cache a pass.
        if (s.mode == 0 || (step >= 150 && step < 190 && i != 0)) continue;
        const int jump = r.Next(30);
        if (jump == 0)  // far away at once
          s.centre = btVector3(r.Range(-spread, spread), r.Range(-spread, spread) * 0.3f,
                               r.Range(-spread, spread));
        else
          s.centre += btVector3(r.Range(-1.0f, 1.0f), r.Range(-0.3f, 0.3f), r.Range(-1.0f, 1.0f)) *
                      (s.mode == 1 ? 0.06f : 0.5f);
        Move m{Move::kPlace, i, {}, {}};
        box(s, m.mn, m.mx);
        moves.push_back(m);
      }
      const int before = bullet->m_paircache->getNumOverlappingPairs();
      apply(moves);
      const Snapshot a = Take(*bullet, roomA), b = Take(*ours, roomB);
      ASSERT_EQ(a.trees, b.trees);
      ASSERT_EQ(a.pairs, b.pairs);
      ASSERT_EQ(a.stages, b.stages);
      ASSERT_EQ(a.counts, b.counts);
      removed += std::max(0, before - bullet->m_paircache->getNumOverlappingPairs());
      rested += bullet->m_sets[1].m_leaves;
      peak = std::max(peak, bullet->m_paircache->getNumOverlappingPairs());
    }
    // The run put the clean-up and the fixed set to work.
    EXPECT_GT(removed, 20);
    EXPECT_GT(rested, 1000);
    EXPECT_GT(peak, 4);
    for (int side = 0; side < 2; ++side) {
      InRoom in(side == 0 ? roomA : roomB);
      for (Slot& s : slots)
        if (btDbvtProxy* p = side == 0 ? s.a : s.b) (side == 0 ? *bullet : *ours).destroyProxy(p, nullptr);
      (side == 0 ? bullet : ours).reset();
    }
  }
}

}  // namespace
}  // namespace engine::physics_detail
