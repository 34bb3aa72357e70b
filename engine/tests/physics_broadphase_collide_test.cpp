// The broad phase's new proxies, placements and pass of each step beside Bullet's own: two broad
// phases driven through the same run of proxies coming, going, resting, drifting, leaving their
// leaves and jumping away (one box for a while with a bound that is not a number), the one's new
// proxies, placements and pass ours, the other's Bullet's, and after every pass both trees, the
// pair cache in its order, the stages' lists and every count the same, and each of our leaves
// holding its proxy's facts for the pair search. Bullet's trees are shaped in part by where their
// nodes lie in memory, so each broad phase gets its own room, handed out alike.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/broadphase_collide.h"
#include "engine/physics/leaf_walk.h"
#include "engine/tests/bullet_trees.h"

namespace engine::physics_detail {
namespace {

// Bullet's broad phase with our new proxies, placement and pass. The search for a new or placed
// proxy's new pairs is Bullet's walk of both trees against its leaf, as Bullet's createProxy and
// setAabb make it.
struct OurPass : btDbvtBroadphase {
  struct NewCollider : btDbvt::ICollide {
    btDbvtBroadphase* bp;
    const btDbvtNode* leaf;
    void Process(const btDbvtNode* n) override {
      if (n == leaf) return;
      bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data),
                                          static_cast<btDbvtProxy*>(leaf->data));
      ++bp->m_newpairs;
    }
  };
  btBroadphaseProxy* createProxy(const btVector3& mn, const btVector3& mx, int, void* object,
                                 int group, int mask, btDispatcher*) override {
    btDbvtProxy* proxy = MakeProxy(*this, mn, mx, object, group, mask, LayerOf(group));
    if (m_deferedcollide) return proxy;
    NewCollider collider;
    collider.bp = this;
    collider.leaf = proxy->leaf;
    m_sets[0].collideTV(m_sets[0].m_root, proxy->leaf->volume, collider);
    m_sets[1].collideTV(m_sets[1].m_root, proxy->leaf->volume, collider);
    return proxy;
  }
  struct Collider : btDbvt::ICollide {
    btDbvtBroadphase* bp;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
      if (na == nb) return;
      bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data),
                                          static_cast<btDbvtProxy*>(nb->data));
      ++bp->m_newpairs;
    }
  };
  void setAabb(btBroadphaseProxy* p, const btVector3& mn, const btVector3& mx,
               btDispatcher*) override {
    auto& proxy = *static_cast<btDbvtProxy*>(p);
    if (!PlaceProxy(*this, proxy, mn, mx) || m_deferedcollide) return;
    Collider collider;
    collider.bp = this;
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy.leaf, collider);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy.leaf, collider);
  }
  void calculateOverlappingPairs(btDispatcher* d) override { CollidePairs(*this, d); }
  // The layer each proxy's object is given (some beyond the 32 the facts hold).
  static int LayerOf(int group) { return group % 40; }
};

// Everything of a broad phase the pass reads or writes, node places as offsets in its room.
struct Snapshot {
  std::vector<int64_t> trees, pairs, stages;
  std::vector<int64_t> counts;
};

Snapshot Take(btDbvtBroadphase& bp, const BulletRoom& room) {
  Snapshot s;
  const auto uid = [](const void* data) {
    return static_cast<int64_t>(static_cast<const btDbvtProxy*>(data)->m_uniqueId);
  };
  for (const btDbvt& set : bp.m_sets) WriteTree(set, room, uid, s.trees);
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

// A slot's proxy's filter group and mask: every group meets every mask (Bullet's cache filter),
// each slot's own pair of them.
int GroupOf(size_t slot) { return 1 + static_cast<int>(slot % 63); }
int FamilyOf(size_t slot) { return -1 - (1 << (8 + slot % 16)); }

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
    BulletRoom roomA, roomB;
    RoomOwned<btDbvtBroadphase> bullet(roomA);
    RoomOwned<OurPass> ours(roomB);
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
              p = static_cast<btDbvtProxy*>(bp.createProxy(m.mn, m.mx, 0, nullptr, GroupOf(m.slot),
                                                           FamilyOf(m.slot), nullptr));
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
      // Each of our proxies' leaves holds its facts, through every move between the two trees.
      for (size_t i = 0; i < slots.size(); ++i) {
        const btDbvtProxy* p = slots[i].b;
        if (!p) continue;
        const LeafFacts f = ReadLeafFacts(*p->leaf);
        const int layer = OurPass::LayerOf(GroupOf(i));
        ASSERT_EQ(f.family, FamilyOf(i)) << i;
        ASSERT_EQ(f.group, GroupOf(i)) << i;
        ASSERT_EQ(f.layer, layer < 32 ? layer : -1) << i;
        ASSERT_EQ(LeafFamily(*p->leaf), f.family);
        ASSERT_EQ(LeafGroup(*p->leaf), f.group);
        ASSERT_EQ(LeafLayer(*p->leaf), f.layer);
      }
      removed += std::max(0, before - bullet->m_paircache->getNumOverlappingPairs());
      rested += bullet->m_sets[1].m_leaves;
      peak = std::max(peak, bullet->m_paircache->getNumOverlappingPairs());
    }
    // The run put the clean-up and the fixed set to work.
    EXPECT_GT(removed, 20);
    EXPECT_GT(rested, 1000);
    EXPECT_GT(peak, 4);
  }
}

// The pair cache's look whether it holds a pair answers as Bullet's findPair, either way round,
// while pairs come and go and the cache grows its tables (and its hash) several times.
TEST(BroadphaseCollide, ThePairCacheHoldsThePairsFindPairFinds) {
  RandomSource r(3);
  PairCache cache;
  std::vector<btBroadphaseProxy> proxies(90);
  for (size_t i = 0; i < proxies.size(); ++i) {
    proxies[i].m_uniqueId = static_cast<int>(i * 7 % proxies.size()) + 1;  // not in list order
    proxies[i].m_collisionFilterGroup = 1;
    proxies[i].m_collisionFilterMask = -1;
  }
  int held = 0;
  for (int round = 0; round < 4000; ++round) {
    btBroadphaseProxy& a = proxies[static_cast<size_t>(r.Next(static_cast<int>(proxies.size())))];
    btBroadphaseProxy& b = proxies[static_cast<size_t>(r.Next(static_cast<int>(proxies.size())))];
    if (&a == &b) continue;
    if (round < 2500 && r.Next(3) != 0)
      cache.addOverlappingPair(&a, &b);
    else if (r.Next(4) == 0)
      cache.removeOverlappingPair(&a, &b, nullptr);
    const bool found = cache.findPair(&a, &b) != nullptr;
    ASSERT_EQ(cache.Holds(a, b), found) << round;
    ASSERT_EQ(cache.Holds(b, a), found) << round;
    held += found;
  }
  EXPECT_GT(cache.getNumOverlappingPairs(), 300);  // grown well past its first tables
  EXPECT_GT(held, 1000);
}

// A cache that notes each pair cleaned of its algorithm, as the two creation numbers.
template <class Cache>
struct NotingCache : Cache {
  std::vector<int> cleaned;
  void cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* d) override {
    cleaned.push_back(pair.m_pProxy0->m_uniqueId);
    cleaned.push_back(pair.m_pProxy1->m_uniqueId);
    Cache::cleanOverlappingPair(pair, d);
  }
};

std::vector<int> PairsOf(btOverlappingPairCache& cache) {
  std::vector<int> ids;
  const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    ids.push_back(pairs[i].m_pProxy0->m_uniqueId);
    ids.push_back(pairs[i].m_pProxy1->m_uniqueId);
  }
  return ids;
}

// A proxy's pairs cleaned and removed as Bullet's cache cleans and removes them: the same pairs
// cleaned in the same order, the same pairs left in the same order, proxy after proxy, of
// proxies with many pairs, one or none (the last pair of the cache among them). Pairs are added
// again and removed one by one in between (as the broad phase's clean-up removes them), so that
// the count of each proxy's pairs, which ends our walk, follows every way a pair comes and goes.
TEST(BroadphaseCollide, ThePairCacheDropsAProxysPairsAsBulletsDoes) {
  RandomSource r(11);
  NotingCache<btHashedOverlappingPairCache> bullet;
  NotingCache<PairCache> ours;
  std::vector<btBroadphaseProxy> proxies(60);
  for (size_t i = 0; i < proxies.size(); ++i) {
    proxies[i].m_uniqueId = static_cast<int>(i * 13 % proxies.size()) + 1;
    proxies[i].m_collisionFilterGroup = 1;
    proxies[i].m_collisionFilterMask = -1;
  }
  for (int round = 0; round < 700; ++round) {
    // The first proxies crowded with pairs, the rest with few.
    const int span = round % 3 == 0 ? 8 : static_cast<int>(proxies.size());
    btBroadphaseProxy& a = proxies[static_cast<size_t>(r.Next(span))];
    btBroadphaseProxy& b = proxies[static_cast<size_t>(r.Next(static_cast<int>(proxies.size())))];
    if (&a == &b) continue;
    bullet.addOverlappingPair(&a, &b);
    ours.addOverlappingPair(&a, &b);
  }
  ASSERT_EQ(PairsOf(ours), PairsOf(bullet));
  const auto churn = [&](int rounds) {
    for (int round = 0; round < rounds; ++round) {
      btBroadphaseProxy& a = proxies[static_cast<size_t>(r.Next(static_cast<int>(proxies.size())))];
      btBroadphaseProxy& b = proxies[static_cast<size_t>(r.Next(static_cast<int>(proxies.size())))];
      if (&a == &b) continue;
      if (round % 2 == 0) {  // held or not: a pair not held is removed as nothing
        bullet.removeOverlappingPair(&a, &b, nullptr);
        ours.removeOverlappingPair(&b, &a, nullptr);
      } else {
        bullet.addOverlappingPair(&a, &b);
        ours.addOverlappingPair(&a, &b);
      }
    }
  };
  churn(400);
  ASSERT_EQ(PairsOf(ours), PairsOf(bullet));
  for (size_t i = 0; i < proxies.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 10 == 5) churn(60);  // dropped proxies among them, which may take pairs again
    btBroadphaseProxy* p = &proxies[(i * 7) % proxies.size()];
    bullet.cleanProxyFromPairs(p, nullptr);
    ours.cleanProxyFromPairs(p, nullptr);
    ASSERT_EQ(ours.cleaned, bullet.cleaned);
    bullet.removeOverlappingPairsContainingProxy(p, nullptr);
    ours.removeOverlappingPairsContainingProxy(p, nullptr);
    ASSERT_EQ(PairsOf(ours), PairsOf(bullet));
    ASSERT_EQ(ours.cleaned, bullet.cleaned);  // the removal cleans each pair it removes
  }
  for (btBroadphaseProxy& p : proxies) {  // those that took pairs again
    bullet.removeOverlappingPairsContainingProxy(&p, nullptr);
    ours.removeOverlappingPairsContainingProxy(&p, nullptr);
    ASSERT_EQ(PairsOf(ours), PairsOf(bullet));
  }
  EXPECT_EQ(bullet.getNumOverlappingPairs(), 0);
  EXPECT_EQ(ours.getNumOverlappingPairs(), 0);
  EXPECT_GT(bullet.cleaned.size(), 1000u);
}

}  // namespace
}  // namespace engine::physics_detail
