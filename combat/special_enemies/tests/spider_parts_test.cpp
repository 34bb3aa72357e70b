// The health tree of a spider's parts: own health, health pooled by a parent, pieces that are one
// with their parent; the events each hit raises, the parts it switches off, the pending-damage
// ledger, the hit flash and the body pieces that pass everything to the spider.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_part.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A part of a test tree: its own health, its parent (an index, -1 for none) and how it joins it.
struct PartSpec {
  // Health of this part alone; what its children add shows only in the totals.
  float health;
  // Must be lower than the part's own index, because Build looks the parent up among the parts
  // already made.
  int parent = -1;
  // Damage to this part is taken from the parent's health, and its own stays as it was.
  bool samePiece = false;
  // Set on the parent, not the child: its total then includes its children, and a hit on one of
  // them raises a hit on it too.
  bool poolsChildren = false;
};

struct Hit {
  int part;
  float damage;
};

// A part after the hits.
struct PartAfter {
  float damage;      // own health left
  int hits = 0;      // OnHitPart raised
  int destroys = 0;  // OnDestroyPart raised
  // Kept apart from destroyed because a part can be switched off without counting as destroyed, as
  // one of the trees below shows.
  bool collider = true;
  bool destroyed = false;  // IsDamaged
};

// The hits land in the order listed, and after holds one entry per part, in the same order as
// tree.
struct TreeCase {
  std::string name;
  std::vector<PartSpec> tree;
  std::vector<Hit> hits;
  std::vector<PartAfter> after;
};

// GoogleTest finds this by its name and prints a failing case by its title instead of as raw
// bytes.
void PrintTo(const TreeCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds a tree of parts from specs and counts the events each one raises. Tests address parts by
// their index in the specs, with the root at 0.
class SpiderPartsTest : public coverline::testing::EngineTest {
 protected:
  struct Counts {
    int hits = 0, destroys = 0;
  };

  // The parts of the tree, the root first; each has a box collider.
  void Build(const std::vector<PartSpec>& specs) {
    // Sized up front, since the listeners index into it. They hold the shared pointer by value, so
    // the counts outlive the fixture's member if a part raises an event late.
    counts_ = std::make_shared<std::vector<Counts>>(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
      GameObject* go = GameObject::Create("part" + std::to_string(i));
      go->AddComponent<engine::BoxCollider>();
      auto* p = go->AddComponent<SpiderDestructible>();
      p->SetInitialDamage(specs[i].health);
      p->SamePieceAsParent = specs[i].samePiece;
      p->AccumulateDamageFromChildren = specs[i].poolsChildren;
      p->HasTargetting = false;
      // The link is made three ways: the transform hierarchy, the child's parent pointer and the
      // parent's Children list. Leaving one out would give a tree that is only partly joined.
      if (specs[i].parent >= 0) {
        SpiderDestructible* parent = parts_[static_cast<size_t>(specs[i].parent)];
        go->transform()->setParent(parent->transform());
        p->parent = parent;
        parent->Children.emplace_back(p);
      }
      auto counts = counts_;
      p->OnHitPart.AddListener([counts, i](SpiderDestructible*) { ++(*counts)[i].hits; });
      p->OnDestroyPart.AddListener([counts, i](SpiderDestructible*) { ++(*counts)[i].destroys; });
      parts_.push_back(p);
    }
    Step();  // every part starts, the root last totting up its children again
    parts_[0]->Initialize();
  }

  SpiderDestructible* part(int i) const { return parts_[static_cast<size_t>(i)]; }
  const Counts& counts(int i) const { return (*counts_)[static_cast<size_t>(i)]; }

  std::vector<SpiderDestructible*> parts_;
  std::shared_ptr<std::vector<Counts>> counts_;
};

class SpiderPartTreeTest : public SpiderPartsTest,
                           public ::testing::WithParamInterface<TreeCase> {};

// A killing hit raises OnDestroyPart and not OnHitPart on the part that dies. In the second
// pooling tree the root has 50 of its own and two children of 25. Each child's death raises one
// hit on the root and leaves its 50 alone; the last hit of 50 then destroys it, giving 2 hits and
// 1 destroy. With a same-piece child, a hit of 20 takes the root from 50 to 30 and the child keeps
// its 30.
const TreeCase kTrees[] = {
    {"OverkillDestroysOnceAndIgnoresLaterHits",
     {{20}},
     {{0, 30}, {0, 10}},
     {{0, 0, 1, false, true}}},
    {"PoolingParentLosesAChildsShareAndIsHit",
     {{50, -1, false, true}, {25, 0}, {25, 0}},
     {{1, 25}},
     {{50, 1, 0, true, false}, {0, 0, 1, false, true}, {25, 0, 0, true, false}}},
    {"PoolingParentDiesWhenAllItsHealthIsGone",
     {{50, -1, false, true}, {25, 0}, {25, 0}},
     {{1, 25}, {2, 25}, {0, 50}},
     {{0, 2, 1, false, true}, {0, 0, 1, false, true}, {0, 0, 1, false, true}}},
    {"HitOnASamePieceChildLowersTheParent",
     {{50}, {30, 0, true}, {30, 0, true}},
     {{1, 20}},
     {{30, 1, 0, true, false}, {30, 0, 0, true, false}, {30, 0, 0, true, false}}},
    // The same-piece children's health stays in the pool: the parent is switched off but never
    // counts as destroyed, and it raises a hit.
    {"ParentWithSamePieceShareIsSwitchedOffButNotDestroyed",
     {{50}, {30, 0, true}, {30, 0, true}},
     {{1, 60}},
     {{0, 1, 0, false, false}, {30, 0, 0, true, false}, {30, 0, 0, true, false}}},
    {"DestroyedParentThatDoesNotPoolIsDestroyedAgainByAChild",
     {{20}, {10, 0}},
     {{0, 20}, {1, 10}},
     {{0, 0, 2, false, true}, {0, 0, 1, false, true}}},
    {"PooledChildHitWithoutDying",
     {{50, -1, false, true}, {25, 0}},
     {{1, 10}},
     {{50, 1, 0, true, false}, {15, 1, 0, true, false}}},
};

// The event counts are compared exactly, so an event raised twice, or on the wrong part of the
// tree, fails as surely as a missing one.
TEST_P(SpiderPartTreeTest, HitsLeaveHealthsEventsAndSwitches) {
  const TreeCase& c = GetParam();
  Build(c.tree);
  for (const Hit& h : c.hits) part(h.part)->ApplyDamage(h.damage, Vector3(), Vector3());
  for (size_t i = 0; i < c.after.size(); ++i) {
    SCOPED_TRACE("part " + std::to_string(i));
    const PartAfter& want = c.after[i];
    SpiderDestructible* p = part(static_cast<int>(i));
    EXPECT_FLOAT_EQ(p->Damage, want.damage);
    EXPECT_EQ(counts(static_cast<int>(i)).hits, want.hits);
    EXPECT_EQ(counts(static_cast<int>(i)).destroys, want.destroys);
    EXPECT_EQ(p->AssociatedCollider()->enabled(), want.collider);
    EXPECT_EQ(p->IsDamaged(), want.destroyed);
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, SpiderPartTreeTest, ::testing::ValuesIn(kTrees),
                         [](const auto& info) { return info.param.name; });

// Part 1 does not pool, yet it totals 35, its 25 and the 10 of its same-piece child. The root adds
// 35 and 25 for its children, 60, and its own 50 makes 110.
TEST_F(SpiderPartsTest, TotalsPoolChildrenAndSamePieces) {
  Build({{50, -1, false, true}, {25, 0}, {25, 0}, {10, 1, true}});
  EXPECT_FLOAT_EQ(part(0)->TotalDamage(), 110);
  EXPECT_FLOAT_EQ(part(1)->TotalDamage(), 35);
  EXPECT_FLOAT_EQ(part(0)->ChildrenDamage(), 60);
}

TEST_F(SpiderPartsTest, AllSamePieceChildrenFlashOnAHit) {
  Build({{50}, {30, 0, true}, {30, 0, true}, {30, 0}});
  // No frame runs after the hit, so the factors are still at their full starting value. The hit on
  // one same-piece child lights its sibling and the parent as well.
  part(1)->ApplyDamage(5, Vector3(), Vector3());
  EXPECT_FLOAT_EQ(part(1)->CurrentDamageFactor(), part(1)->DamageFactor);
  EXPECT_FLOAT_EQ(part(2)->CurrentDamageFactor(), part(2)->DamageFactor);
  EXPECT_FLOAT_EQ(part(0)->CurrentDamageFactor(), part(0)->DamageFactor);
  EXPECT_EQ(part(3)->CurrentDamageFactor(), 0) << "a separate child does not flash";
}

// Switching the pooling root off or on carries through to its children's colliders.
TEST_F(SpiderPartsTest, SwitchingReachesThePooledSubtreeAndSparesDestroyedParts) {
  Build({{50, -1, false, true}, {25, 0}, {25, 0}});
  part(0)->DisablePart();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(part(i)->AssociatedCollider()->enabled()) << i;
  part(0)->EnablePart();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(part(i)->AssociatedCollider()->enabled()) << i;

  // 25 is all the child's health, so this destroys it, and the EnablePart that follows must not
  // bring its collider back.
  part(1)->ApplyDamage(25, Vector3(), Vector3());
  part(1)->EnablePart();
  EXPECT_FALSE(part(1)->AssociatedCollider()->enabled()) << "a destroyed part stays off";
}

// Forcing destruction switches off the part and its same-piece child but spares the separate one.
// It is not damage: the health still reads 50 and the part raises neither event.
TEST_F(SpiderPartsTest, ForceDestroyTakesSamePieceChildrenWithoutEvents) {
  Build({{50}, {30, 0, true}, {30, 0}});
  part(0)->ForceDestroy();
  EXPECT_FALSE(part(0)->AssociatedCollider()->enabled());
  EXPECT_FALSE(part(1)->AssociatedCollider()->enabled());
  EXPECT_TRUE(part(2)->AssociatedCollider()->enabled());
  EXPECT_FLOAT_EQ(part(0)->Damage, 50);
  EXPECT_EQ(counts(0).destroys + counts(0).hits, 0);
}

TEST_F(SpiderPartsTest, PendingDamageIsMeasuredAgainstTheFullTotal) {
  Build({{100}});
  part(0)->ApplyDamage(60, Vector3(), Vector3());
  // 60 of the 100 are already gone, so 40 pending would finish the part if measured against what
  // is left. It still reads alive because the ledger compares with the full 100.
  EXPECT_TRUE(part(0)->AccumulateDamage(40).IsAlive);
  // The 60 adds to the 40 booked before, reaching 100. The reference is to the part's own ledger,
  // so the cleaning below shows through it without asking again.
  const DamageState& ledger = part(0)->AccumulateDamage(60);
  EXPECT_FALSE(ledger.IsAlive);
  EXPECT_FLOAT_EQ(ledger.AccumulatedDamage, 100);
  part(0)->CleanAccumulatedDamage();
  EXPECT_TRUE(ledger.IsAlive);
  EXPECT_EQ(ledger.AccumulatedDamage, 0);
}

// Addresses are compared to prove that a joined child books into its parent's ledger itself, not a
// copy. Part 1 is joined by the root's pooling, part 3 by being one piece with part 2, which is
// the root of a second tree.
TEST_F(SpiderPartsTest, PendingDamageOfJoinedChildrenGoesToTheParent) {
  Build({{50, -1, false, true}, {25, 0}, {25, -1}, {10, 2, true}});
  EXPECT_EQ(&part(1)->AccumulateDamage(5), &part(0)->GetCurrentAccumulatedDamage());
  EXPECT_EQ(&part(3)->AccumulateDamage(5), &part(2)->GetCurrentAccumulatedDamage());
  EXPECT_FLOAT_EQ(part(0)->GetCurrentAccumulatedDamage().AccumulatedDamage, 5);
  EXPECT_FLOAT_EQ(part(2)->GetCurrentAccumulatedDamage().AccumulatedDamage, 5);
}

TEST_F(SpiderPartsTest, MaterialFlashFadesToExactlyZeroAndStays) {
  Build({{100}});
  SpiderDestructible* p = part(0);
  auto* r = p->gameObject()->AddComponent<engine::MeshRenderer>();
  r->sharedMaterialRefs.emplace_back();
  p->AffectedRenderers.emplace_back(r);
  // Selects the glow written to the material instead of switching the renderer on and off.
  p->ShowAffectedRenderersOnDamaged = false;
  // Run again because the renderer was added after Build had already started the part.
  p->Initialize();
  p->ApplyDamage(10, Vector3(), Vector3());
  Step();
  const float first = r->material()->GetFloat(SpiderDestructible::kMultiplierDamage);
  EXPECT_GT(first, 3.5f);
  EXPECT_LT(first, 5.0f);
  RunFor(5);
  // Compared with exactly 0, not nearly 0: the fade must finish and write its last value, or a
  // faint glow would stay on the part.
  EXPECT_EQ(r->material()->GetFloat(SpiderDestructible::kMultiplierDamage), 0);
  Step(10);
  EXPECT_EQ(r->material()->GetFloat(SpiderDestructible::kMultiplierDamage), 0);
}

TEST_F(SpiderPartsTest, ShownRenderersShowOnlyWhileTheFlashLasts) {
  Build({{100}});
  SpiderDestructible* p = part(0);
  auto* r = p->gameObject()->AddComponent<engine::MeshRenderer>();
  p->AffectedRenderers.emplace_back(r);
  p->Initialize();
  // Renderers shown on damage start hidden, from Initialize on, and the hit below is what reveals
  // them.
  EXPECT_FALSE(r->enabled());
  p->ApplyDamage(10, Vector3(), Vector3());
  Step();
  EXPECT_TRUE(r->enabled());
  RunFor(5);
  EXPECT_FALSE(r->enabled());
  // 90 is what the first hit left of the 100, so this one destroys the part. The renderer must
  // then stay hidden even on the first frame after the hit.
  p->ApplyDamage(90, Vector3(), Vector3());
  Step();
  EXPECT_FALSE(r->enabled()) << "a destroyed part hides its renderers";
}

// A flash that went out long ago fades again, frame by frame, as the first one did: on the part
// hit and on a same-piece child of its.
TEST_F(SpiderPartsTest, AFlashLongAfterTheLastFadesAsTheFirst) {
  // 1000 health against four hits of 10 keeps both parts alive, so destruction never disturbs the
  // glow.
  Build({{1000}, {1000, 0, true}});
  std::vector<engine::Material*> glows;
  for (int i = 0; i < 2; ++i) {
    auto* r = part(i)->gameObject()->AddComponent<engine::MeshRenderer>();
    r->sharedMaterialRefs.emplace_back();
    part(i)->AffectedRenderers.emplace_back(r);
    part(i)->ShowAffectedRenderersOnDamaged = false;
    part(i)->Initialize();
    glows.push_back(r->material());
  }
  // Hits one part and records its own glow for 200 frames. For the child, the damage goes to the
  // root but the glow read is still the child's.
  auto fade = [&](int i) {
    std::vector<float> seen;
    part(i)->ApplyDamage(10, Vector3(), Vector3());
    for (int f = 0; f < 200; ++f) {
      Step();
      seen.push_back(glows[static_cast<size_t>(i)]->GetFloat(SpiderDestructible::kMultiplierDamage));
    }
    return seen;
  };
  for (int i : {0, 1}) {
    const std::vector<float> first = fade(i);
    ASSERT_GT(first.front(), 3.5f) << i;
    ASSERT_EQ(first.back(), 0) << i;
    // These frames pass with the glow already out. A fade that kept counting time since the last
    // flash would begin the next one partly or wholly spent.
    Step(120);
    // The two runs must match value for value, which relies on Step advancing by the same time
    // each frame.
    EXPECT_EQ(fade(i), first) << i;
  }
}

// The plate has no health of its own and reaches the spider through Root. Booking 30 changes only
// the spider's ledger; applying 40 takes damage_global from 100 to 60, so the pending 30 is not
// charged as well. Cleaning through the plate empties the spider's ledger.
TEST_F(SpiderPartsTest, BodyPieceBooksAndHitsTheSpider) {
  auto* spider = GameObject::Create("spider")->AddComponent<SpiderController>();
  spider->damage_global = spider->initial_damage_global = 100;
  spider->IsActivo = true;
  GameObject* plate = GameObject::Create("plate");
  plate->transform()->setParent(spider->transform());
  auto* piece = plate->AddComponent<SpiderDestructibleApplyController>();
  piece->Root = spider;
  EXPECT_EQ(&piece->AccumulateDamage(30), &spider->GetCurrentAccumulatedDamage());
  EXPECT_FLOAT_EQ(spider->GetCurrentAccumulatedDamage().AccumulatedDamage, 30);
  piece->ApplyDamage(40, Vector3(), Vector3());
  EXPECT_FLOAT_EQ(spider->damage_global, 60);
  piece->CleanAccumulatedDamage();
  EXPECT_EQ(spider->GetCurrentAccumulatedDamage().AccumulatedDamage, 0);
}

}  // namespace
