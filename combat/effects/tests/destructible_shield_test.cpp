// Shields: the wobble of a hit and its swing back, the strength and the callbacks by kind of hit,
// a broken plate shrinking or falling, the pieces and the root breaking in either order, the
// return of root and pieces on their delays, hiding while the soldier fires, growing in at the
// start, and a shield soldier of the content: its record, set-up, animator, death and shelter
// from blasts, and mission_2's shield soldier.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/explosion_logic.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_builders.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/enemy_data.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Compares by the length of the difference, so one tolerance of 0.0001 covers all three axes
// together. A failure prints the first argument, so pass the measured vector there and the
// expected one second.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_LT((a - b).magnitude(), 1e-4f) << a.x << ", " << a.y << ", " << a.z;
}

// Degrees between the plate's present local rotation and its neutral one. The angle carries no
// sign, so a test that cares which way the plate turned must look at an axis as well.
float Tilt(const DestructibleShield* s) {
  return Quaternion::Angle(s->transform()->localRotation(), s->NeutralRotation());
}

// Builds shields out of bare objects, with no soldier attached, so the plate's own rules can be
// seen alone. Nothing in the fixture starts a single plate: a test sets the remaining fields and
// callbacks first and then calls Step().
class ShieldTest : public EngineTest {
 protected:
  // A plate facing +z with a collider, under `parent` when one is given.
  DestructibleShield* Plate(const char* name, float damage, engine::Transform* parent = nullptr,
                            Vector3 local = {0, 1, 0}) {
    GameObject* go = GameObject::Create(name);
    // The parent is set before the local position, so that position is read relative to the
    // parent: a piece at (0.2, 0.3, 0) under a root at (0, 1, 0) stands at (0.2, 1.3, 0) in the
    // world.
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(local);
    go->AddComponent<engine::BoxCollider>()->setSize({0.6f, 1, 0.05f});
    auto* s = go->AddComponent<DestructibleShield>();
    s->Damage = damage;
    // Longer than the tests that break a single plate run for, so it does not come back in the
    // middle of their checks. Root() shortens it to 2 for itself and its pieces.
    s->AutoRestoreTime = 5;
    return s;
  }
  // A root of strength 50 with `n` pieces of strength 10 under it, counting its callbacks.
  DestructibleShield* Root(int n, bool destroyChildren = false) {
    // The root needs a parent of its own, because starting it moves its pieces up to be its
    // siblings under this holder.
    holder = GameObject::Create("holder")->transform();
    DestructibleShield* root = Plate("root", 50, holder);
    root->DestroyChildren = destroyChildren;
    root->AutoRestoreTime = 2;
    for (int i = 0; i < n; ++i) {
      DestructibleShield* p =
          Plate("piece", 10, root->transform(), {0.2f * static_cast<float>(i), 0.3f, 0});
      p->AutoRestoreTime = 2;
      // Kept in creation order, which is also the order of ChildIndex and so of the return after a
      // break. The list is appended to, so a second Root() in one test needs it cleared first.
      pieces.push_back(p);
    }
    // Set on the root alone; the pieces get no listener, so the counter shows what the root's
    // listener was told and nothing else.
    root->OnDestroyCallback = [this] { ++destroyed; };
    Step();  // started: the root has taken its pieces
    return root;
  }
  // 1000 is far above the strengths used here (10 and 50), so one call breaks any plate that can
  // be destroyed. The shot travels along +z.
  static void Break(DestructibleShield* s) { s->ApplyDamage(1000, {1, 1, 0}, {0, 0, 1}); }

  engine::Transform* holder = nullptr;
  // Plain pointers that own nothing; the scene's objects hold the plates.
  std::vector<DestructibleShield*> pieces;
  int destroyed = 0;
};

TEST_F(ShieldTest, AHitTiltsThePlateAwayFromItAndItSwingsBack) {
  DestructibleShield* s = Plate("shield", 50);
  Step();
  // The plate's centre is at (0, 1, 0), so x = 1 gives the hit a clear side. No frame runs before
  // the check below, which means the tilt must be applied within ApplyDamage itself.
  s->ApplyDamage(10, {1, 1, 0}, {0, 0, 1});  // right of the plate's centre
  EXPECT_NEAR(Tilt(s), DestructibleShield::kTiltDegrees, 0.01f);
  // Turned about the world's up axis: the struck edge gives way, away from the side it faces.
  EXPECT_LT(s->transform()->right().z, 0);
  // 0.08 s stays inside the hold of a tenth of a second; the further 0.3 s covers the rest of the
  // hold and the whole swing back.
  RunFor(0.08);
  EXPECT_NEAR(Tilt(s), DestructibleShield::kTiltDegrees, 0.01f) << "held a tenth of a second";
  RunFor(0.3);
  EXPECT_LT(Tilt(s), 0.01f);
  // A hit straight on the plate's axis has no side to tilt to.
  s->ApplyDamage(10, s->transform()->position() + Vector3(0, 0, 2), {0, 0, 1});
  EXPECT_LT(Tilt(s), 0.01f);
  // Both hits count, even the one that tilts nothing: 50 - 10 - 10 = 30.
  EXPECT_FLOAT_EQ(s->DamageLeft(), 30);
}

// One row of the table below: the hits dealt in order to a plate of strength 50, and the state
// expected after the last of them.
struct HitCase {
  const char* name;
  bool canBeDestroyed;
  std::vector<float> hits;
  float left;
  bool destroyed;
  bool tilted;
  int callbacks;  // of each kind
};

class ShieldHitTest : public ShieldTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShieldHitTest, StrengthTiltAndCallbacksFollowTheKindOfHit) {
  const HitCase& c = GetParam();
  DestructibleShield* s = Plate("shield", 50);
  s->CanBeDestroyed = c.canBeDestroyed;
  int hits = 0;
  std::vector<float> told;
  // Both callbacks are in place before the plate starts. They capture locals by reference, so the
  // plate must not be hit after this test body ends.
  s->OnHitCallback = [&] { ++hits; };
  s->OnDamageCallback = [&](float d, const Vector3&, const Vector3&) { told.push_back(d); };
  Step();
  // The hits land with no frame between them, so there is no time to swing back and the tilt read
  // below is exactly what the hits left.
  for (float h : c.hits) s->ApplyDamage(h, {1, 1, 0}, {0, 0, 1});
  EXPECT_FLOAT_EQ(s->DamageLeft(), c.left);
  EXPECT_EQ(s->Destroyed(), c.destroyed);
  EXPECT_EQ(Tilt(s) > 1, c.tilted);
  EXPECT_EQ(hits, c.callbacks);
  // The damage callback hears the shield's configured strength, not the hit.
  EXPECT_EQ(told, std::vector<float>(static_cast<size_t>(c.callbacks), 50.0f));
}

// The tilt column tells a damaging hit from a breaking one. With {20, 30} the first hit leaves 30
// and tilts the plate, and the second breaks it without straightening it. With {60, 10, 10} the
// first hit breaks it at once, so it never tilts; strength stops at 0 rather than -10, and the
// later two hits call nothing.
INSTANTIATE_TEST_SUITE_P(
    Hits, ShieldHitTest,
    ::testing::Values(
        HitCase{"APartialHitLowersTheStrength", true, {20}, 30, false, true, 1},
        HitCase{"AHitLeavingExactlyZeroBreaksIt", true, {20, 30}, 0, true, true, 2},
        HitCase{"AnIndestructibleOneOnlyCallsBack", false, {1000, 5}, 50, false, false, 2},
        HitCase{"ABrokenOneIgnoresHitsEntirely", true, {60, 10, 10}, 0, true, false, 1}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(ShieldTest, ABrokenPlateShrinksAwayOrFallsWithItsBody) {
  holder = GameObject::Create("holder")->transform();
  DestructibleShield* bare = Plate("bare", 10, holder);
  // Same strength as the bare plate, so the rigid body alone decides which way it breaks. It
  // stands 3 to the side to keep the two apart.
  DestructibleShield* heavy = Plate("heavy", 10, holder, {3, 1, 0});
  auto* body = heavy->gameObject()->AddComponent<engine::Rigidbody>();
  heavy->myrigidbody = body;
  // Made a trigger on purpose: the check further down can then show that falling turns the
  // collider solid.
  heavy->gameObject()->GetComponent<engine::Collider>()->setIsTrigger(true);
  Step();
  EXPECT_TRUE(body->isKinematic) << "kinematic while it stands";
  Break(bare);
  Break(heavy);
  RunFor(0.25);
  EXPECT_EQ(bare->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f));
  // The shrunken plate keeps its place under the holder, while the one that falls is detached and
  // keeps its full size.
  EXPECT_EQ(bare->transform()->parent(), holder);
  EXPECT_EQ(heavy->transform()->parent(), nullptr);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(heavy->gameObject()->GetComponent<engine::Collider>()->isTrigger());
  EXPECT_GT(body->velocity().z, 0) << "pushed along the shot";
  EXPECT_GT(body->angularVelocity().y, 0) << "spun about up";
  EXPECT_EQ(heavy->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(ShieldTest, TheRootTakesThePiecesBelowItAndSetsThemBesideIt) {
  DestructibleShield* root = Root(2);
  ASSERT_EQ(root->pieces().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    DestructibleShield* p = pieces[static_cast<size_t>(i)];
    // The root lists the pieces in the order they were made, and each piece's ChildIndex agrees
    // with its place in that list. The staggered return depends on this index.
    EXPECT_EQ(root->pieces()[static_cast<size_t>(i)].get(), p);
    EXPECT_EQ(p->Parent.get(), root);
    EXPECT_EQ(p->ChildIndex, i);
    EXPECT_EQ(p->transform()->parent(), holder);
    EXPECT_TRUE(root->IsPartOfTheShield(p->gameObject()));
  }
  // Where they were in the world.
  ExpectNear(pieces[1]->transform()->position(), Vector3(0.2f, 1.3f, 0));
  // Shrinking the root leaves its pieces as they are.
  Break(root);
  // Long enough for the root to shrink. Had the pieces stayed its children, they would have shrunk
  // in the world with it; as siblings they keep their scale.
  RunFor(0.3);
  EXPECT_EQ(pieces[0]->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(ShieldTest, TheLastOfRootAndPiecesToBreakBringsTheShieldDown) {
  struct Order {
    const char* name;
    bool rootFirst;
    int notices;  // a piece's report tells its root's listener only with a soldier
  };
  for (const Order& o : {Order{"pieces first", false, 1}, Order{"root first", true, 0}}) {
    SCOPED_TRACE(o.name);
    // Root() appends to the list and the counter runs on, so both are reset or the second order
    // would work on the first shield's pieces.
    pieces.clear();
    destroyed = 0;
    DestructibleShield* root = Root(2);
    if (o.rootFirst) Break(root);
    Break(pieces[0]);
    Break(pieces[1]);
    // Zero for a different reason in each order. Pieces first: the root still stands, so the
    // shield is not down. Root first: everything is down, but the last report came from a piece
    // and there is no soldier.
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(root->Destroyed(), o.rootFirst) << "the root stands while pieces go";
    if (!o.rootFirst) Break(root);
    EXPECT_EQ(destroyed, o.notices);
    for (DestructibleShield* p : pieces) EXPECT_TRUE(p->Destroyed());
  }
}

TEST_F(ShieldTest, DestroyChildrenBreaksEveryPieceOffWithTheRoot) {
  DestructibleShield* root = Root(3, true);
  Break(pieces[0]);
  EXPECT_EQ(destroyed, 0);
  Break(root);
  // One notice for the whole shield, although the root takes two standing pieces down with it and
  // a third was broken earlier.
  EXPECT_EQ(destroyed, 1);
  for (DestructibleShield* p : pieces) {
    EXPECT_TRUE(p->Destroyed());
    // Pieces that were never hit end with no strength left too, so they cannot count as standing.
    EXPECT_EQ(p->DamageLeft(), 0);
    EXPECT_EQ(p->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f)) << "at once";
  }
}

TEST_F(ShieldTest, ThePiecesReturnOneTenthOfASecondApartAfterTheRoot) {
  DestructibleShield* root = Root(3, true);
  Break(root);  // restores 2 s later; the pieces 1.1, 1.2 and 1.3 s after that
  // A snapshot of who stands: the root first, then the pieces in index order.
  auto restored = [&] {
    std::vector<bool> r{!root->Destroyed()};
    for (DestructibleShield* p : pieces) r.push_back(!p->Destroyed());
    return r;
  };
  // Each grows back for 0.1 s before it counts as standing.
  RunFor(2.05);
  // The root began to grow at 2.0 s but stands only from 2.1 s. The pieces begin at 3.1, 3.2 and
  // 3.3 s and stand at 3.2, 3.3 and 3.4 s, so each check below falls about 0.05 s after one of
  // these moments.
  EXPECT_EQ(restored(), (std::vector<bool>{false, false, false, false}));
  RunFor(0.1);  // 2.15
  EXPECT_EQ(restored(), (std::vector<bool>{true, false, false, false}));
  EXPECT_FLOAT_EQ(root->DamageLeft(), 50);
  RunFor(1.1);  // 3.25
  EXPECT_EQ(restored(), (std::vector<bool>{true, true, false, false}));
  RunFor(0.1);  // 3.35
  EXPECT_EQ(restored(), (std::vector<bool>{true, true, true, false}));
  RunFor(0.1);  // 3.45
  EXPECT_EQ(restored(), (std::vector<bool>{true, true, true, true}));
  for (DestructibleShield* p : pieces) {
    EXPECT_FLOAT_EQ(p->DamageLeft(), 10);
    EXPECT_EQ(p->transform()->localScale(), Vector3(1, 1, 1));
  }
}

TEST_F(ShieldTest, AStandingPieceIsLeftAsItIsWhenTheRootReturns) {
  DestructibleShield* root = Root(2);
  // Leaves 10 - 4 = 6, a value that differs from both full and broken, so a refill would show.
  pieces[0]->ApplyDamage(4, {1, 1, 0}, {0, 0, 1});
  Break(pieces[1]);
  // DestroyChildren is off here, so the root breaks alone and the damaged piece goes on standing.
  Break(root);
  EXPECT_EQ(destroyed, 0) << "a piece stands";
  RunFor(2.2);
  EXPECT_FALSE(root->Destroyed());
  EXPECT_FLOAT_EQ(pieces[0]->DamageLeft(), 6) << "not refilled";
  // The broken piece follows the root, as the second piece.
  EXPECT_TRUE(pieces[1]->Destroyed());
  // Now at 3.4 s. The piece keeps the slot of its own index even though the first needs no return:
  // 2 s for the root, 1.2 s for the second slot and 0.1 s to grow make 3.3 s.
  RunFor(1.2);
  EXPECT_FALSE(pieces[1]->Destroyed());
  EXPECT_FLOAT_EQ(pieces[0]->DamageLeft(), 6);
}

TEST_F(ShieldTest, UnattachingBreaksEverythingOffForGood) {
  DestructibleShield* root = Root(2);
  // The pieces come off as well, though this root was made without DestroyChildren.
  root->UnattachShield();
  EXPECT_EQ(destroyed, 0) << "no notice";
  EXPECT_TRUE(root->Destroyed());
  for (DestructibleShield* p : pieces) EXPECT_TRUE(p->Destroyed());
  EXPECT_EQ(root->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f));
  // Well past the 2 s after which the root would otherwise restore itself and the seconds its
  // pieces need to follow.
  RunFor(10);
  EXPECT_TRUE(root->Destroyed());
  for (DestructibleShield* p : pieces) EXPECT_TRUE(p->Destroyed());
  // Brought back on purpose, it returns.
  root->RestoreShield(1);
  RunFor(2.5);
  EXPECT_FALSE(root->Destroyed());
  for (DestructibleShield* p : pieces) EXPECT_FALSE(p->Destroyed());
}

TEST_F(ShieldTest, AShieldShownLaterStartsShrunkAndGrowsIn) {
  DestructibleShield* s = Plate("shield", 50);
  // Must be set before the first frame, since that is when the plate decides to start shrunk.
  s->StartShowOn = 1;
  Step();
  EXPECT_EQ(s->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f));
  RunFor(0.9);
  EXPECT_EQ(s->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f));
  RunFor(1.3);  // the wait, a frame, and a second on the way
  EXPECT_EQ(s->transform()->localScale(), Vector3(1, 1, 1));
  ExpectNear(s->transform()->localPosition(), Vector3(0, 1, 0));
  // Growing in leaves the plate at its full strength and back at the place where it was put.
  EXPECT_FLOAT_EQ(s->DamageLeft(), 50);
}

// --- on a soldier of the content ---

class ShieldSoldierTest : public coverline::testing::SoldierTest {
 protected:
  // The values differ from the template's strength of 60, so a test can tell whether the record
  // was applied. The pieces' flags for breaking and for blasts are the opposite of the root's, to
  // show whose rules win.
  static EnemyData Record() {
    EnemyData d;
    d.hasShield = true;
    d.shield.Damage = 70;
    d.shield.Thickness = 6;
    d.shield.RestoreTime = 3;
    d.shield.CanBeDestroyed = true;
    d.shield.AbsorbExplosionDamage = false;
    d.shield.DestroyChildren = true;
    for (float strength : {15.0f, 25.0f}) {
      ShieldParams piece;
      piece.Damage = strength;
      piece.Thickness = 1;
      piece.RestoreTime = 9;
      piece.CanBeDestroyed = false;  // the root's rules count
      piece.AbsorbExplosionDamage = true;
      d.shield.Children.push_back(piece);
    }
    return d;
  }
  // Uses at(), so a shield with too few pieces throws instead of reading past the end.
  static DestructibleShield* Piece(EnemyController* e, size_t i) {
    return e->Shield->pieces().at(i).get();
  }
};

TEST_F(ShieldSoldierTest, TheRecordSetsTheRootAndEachPieceAndTheSetUpRaisesTheShield) {
  EnemyController* e = Soldier("SoldierRiotShield", false);
  ASSERT_NE(e, nullptr);
  DestructibleShield* root = e->Shield.get();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->gameObject()->activeSelf()) << "the template carries it put away";
  // Applying the record is enough to fill in the pieces and move them beside the root; the checks
  // up to PreStart() run without a single frame.
  EnemyBuilders::SetNotInSceneData(e, Record());
  EXPECT_FLOAT_EQ(root->Damage, 70);
  EXPECT_FLOAT_EQ(root->Thickness, 6);
  EXPECT_FLOAT_EQ(root->AutoRestoreTime, 3);
  EXPECT_FALSE(root->AbsorbExplosionDamage);
  EXPECT_TRUE(root->DestroyChildren);
  EXPECT_FALSE(root->IsPiece);
  ASSERT_EQ(root->pieces().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    DestructibleShield* p = Piece(e, i);
    EXPECT_FLOAT_EQ(p->Damage, i == 0 ? 15 : 25);
    EXPECT_FLOAT_EQ(p->Thickness, 1);
    EXPECT_FLOAT_EQ(p->AutoRestoreTime, 9);
    // The piece's own record says false here and true for blasts; the root's true and false
    // replace them. Strength, thickness and restore time do stay the piece's own.
    EXPECT_TRUE(p->CanBeDestroyed);
    EXPECT_FALSE(p->AbsorbExplosionDamage);
    EXPECT_TRUE(p->IsPiece);
    EXPECT_EQ(p->transform()->parent(), root->transform()->parent());
    EXPECT_TRUE(root->IsPartOfTheShield(p->gameObject()));
  }
  // Raises the shield and links root and pieces to the soldier. The link is what lets a shield
  // reach the soldier's animator and follow its fire.
  e->PreStart();
  EXPECT_TRUE(root->gameObject()->activeSelf());
  EXPECT_EQ(root->myenemycontrol.get(), e);
  EXPECT_EQ(Piece(e, 1)->myenemycontrol.get(), e);
}

TEST_F(ShieldSoldierTest, ASoldierWithoutAShieldInItsRecordKeepsItPutAway) {
  EnemyController* e = Soldier("SoldierRiotShield", false);
  ASSERT_NE(e, nullptr);
  // The record still holds a full set of shield values; with hasShield off none of them may reach
  // the root, which keeps 60 instead of 70.
  EnemyData d = Record();
  d.hasShield = false;
  EnemyBuilders::SetNotInSceneData(e, d);
  e->PreStart();
  EXPECT_FALSE(e->Shield->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(e->Shield->Damage, 60) << "the template's values";
}

TEST_F(ShieldSoldierTest, TheAnimatorLosesTheShieldWhenItFallsAndRegainsItOnItsReturn) {
  EnemyController* e = Soldier("SoldierRiotShield", false);
  ASSERT_NE(e, nullptr);
  EnemyBuilders::SetNotInSceneData(e, Record());
  e->PreStart();
  e->setEnabled(false);  // only the shield runs
  engine::Animator* a = e->anim.get();
  ASSERT_TRUE(a && a->hasController());
  // Set by hand because the soldier's controller is switched off; otherwise the check that the
  // parameter turns false would prove nothing.
  a->SetBool("HasShield", true);
  Step();
  DestructibleShield* root = e->Shield.get();
  // 100 against a strength of 70 breaks it in one hit. The animator is read with no frame in
  // between, before a transition could use up the triggers.
  root->ApplyDamage(100, root->transform()->position() + Vector3(0.2f, 0, 0), {0, 0, 1});
  EXPECT_FALSE(a->GetBool("HasShield"));
  EXPECT_TRUE(a->GetTrigger("HitTrigger1"));
  EXPECT_TRUE(a->GetTrigger("HitTrigger3"));
  EXPECT_EQ(root->transform()->parent(), nullptr) << "it fell with its body";
  // Back 3 s later, flying home for a second.
  RunGameTime(4.2);
  EXPECT_FALSE(root->Destroyed());
  EXPECT_TRUE(a->GetBool("HasShield"));
  // The fall detached the shield, so its return has to put it back under the soldier as well as at
  // its resting place.
  EXPECT_EQ(root->transform()->parent(), e->transform());
  ExpectNear(root->transform()->localPosition(), Vector3(0, 1.15f, 0.45f));
}

TEST_F(ShieldSoldierTest, TheShieldShrinksAwayWhileTheSoldierFiresAndRefillsOnItsReturn) {
  EnemyController* e = Soldier("SoldierRiotShield", false);
  ASSERT_NE(e, nullptr);
  EnemyBuilders::SetNotInSceneData(e, Record());
  e->PreStart();
  e->setEnabled(false);
  DestructibleShield* root = e->Shield.get();
  // Read from the template instead of assumed to be one, as the shield must return to whatever
  // scale it was given.
  const Vector3 rest = root->transform()->localScale();
  e->isShooting = true;
  RunGameTime(0.9);
  EXPECT_EQ(root->transform()->localScale(), rest) << "not before a second has passed";
  RunGameTime(0.8);
  EXPECT_EQ(root->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f));
  // Hit while shrunk away: without a refill it would come back with 70 - 30 = 40, so the 70 below
  // shows that the return restores it.
  root->ApplyDamage(30, root->transform()->position() + Vector3(0.2f, 0, 0), {0, 0, 1});
  e->isShooting = false;
  RunGameTime(0.5);
  EXPECT_EQ(root->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f))
      << "a second between two changes";
  RunGameTime(1.3);
  EXPECT_EQ(root->transform()->localScale(), rest);
  EXPECT_FLOAT_EQ(root->DamageLeft(), 70);
  // A dead soldier's shield no longer follows its fire.
  e->isShooting = true;
  e->isDead = true;
  // 1.7 s of firing was enough to shrink it earlier, so an unchanged scale after 2 s shows that
  // death stopped the link.
  RunGameTime(2);
  EXPECT_EQ(root->transform()->localScale(), rest);
}

TEST_F(ShieldSoldierTest, TheSoldiersDeathDropsTheShieldWithNoReturn) {
  EnemyController* e = Soldier("SoldierRiotShield", false);
  ASSERT_NE(e, nullptr);
  EnemyBuilders::SetNotInSceneData(e, Record());
  e->PreStart();
  e->isActivo = true;
  Step();
  DestructibleShield* root = e->Shield.get();
  Hit(e, 500, EnemyBodyParameter::pecho);
  ASSERT_TRUE(e->isDead);
  EXPECT_TRUE(root->Destroyed());
  EXPECT_EQ(root->transform()->parent(), nullptr);
  EXPECT_EQ(Piece(e, 0)->transform()->localScale(), Vector3(0.05f, 0.05f, 0.05f));
  // Outlasts the root's restore time of 3 s and the staggered return of the pieces behind it, so a
  // return that was still pending would show.
  RunGameTime(8);
  EXPECT_TRUE(root->Destroyed());
  EXPECT_TRUE(Piece(e, 1)->Destroyed());
}

// Has no behaviour of its own; the blast's routine needs a component to run on.
struct BlastRunner : engine::Behaviour {};

// Grenade-sized blasts at the soldier's feet: while the shield stands, its plates take them and
// the soldier none; once all of it is down, the next blast reaches the soldier.
TEST_F(ShieldSoldierTest, BlastsBreakTheShieldWhileTheSoldierBehindItIsSpared) {
  EnemyController* e = Soldier("SoldierRiotShield", false);
  ASSERT_NE(e, nullptr);
  EnemyData d = Record();
  // The record has this off. It must be on for the plates to take the blast, and the long restore
  // time keeps the shield down until the second blast.
  d.shield.AbsorbExplosionDamage = true;
  d.shield.RestoreTime = 30;
  EnemyBuilders::SetNotInSceneData(e, d);
  e->PreStart();
  e->isActivo = true;
  Step();
  auto* runner = engine::GameObject::Create("blast")->AddComponent<BlastRunner>();
  auto blast = [&] {
    auto hits =
        ExplosionLogic::CalculateExplosionDamage({0, 0.5f, 1}, 3, 80, engine::Physics::AllLayers);
    // Sorted before the list is moved into the routine, since the hits are no longer ours to touch
    // after that.
    ExplosionLogic::SortByPriority(hits);
    engine::RoutineHandle h =
        runner->StartRoutine(ExplosionLogic::ApplyExplosionDamage(std::move(hits)));
    // Runs frames until the routine has dealt all its hits; the limit of 120 keeps a routine that
    // never ends from hanging the test.
    for (int i = 0; i < 120 && !h.done(); ++i) Step();
  };
  blast();
  DestructibleShield* root = e->Shield.get();
  EXPECT_TRUE(root->Destroyed());
  EXPECT_TRUE(Piece(e, 0)->Destroyed());
  EXPECT_TRUE(Piece(e, 1)->Destroyed());
  EXPECT_FLOAT_EQ(e->damage, 0) << "sheltered";
  EXPECT_FALSE(e->isDead);
  // The same blast again: with root and pieces down, nothing shelters the soldier and it is
  // killed.
  blast();
  EXPECT_TRUE(e->isDead);
}

// --- in chapter 1 ---

using ChapterShieldTest = coverline::testing::EngineTest;

TEST_F(ChapterShieldTest, TheSecondMissionsSecondSoldierCarriesItsRecordsShield) {
  // A static choice of mission, so it has to be set before the scene loads.
  Centinelas::mission_load = "mission_2";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  EnemyController* soldier = nullptr;
  // rfind from position 0 matches at the start of the name only, and the underscore keeps out
  // longer numbers: "enemy2_a" fits, "enemy20_a" does not. If several fit, the last one found is
  // used.
  for (EnemyController* e : engine::FindObjectsOfType<EnemyController>(true))
    if (e->name().rfind("enemy2_", 0) == 0) soldier = e;
  ASSERT_NE(soldier, nullptr);
  ASSERT_TRUE(soldier->HasShield);
  DestructibleShield* root = soldier->Shield.get();
  ASSERT_NE(root, nullptr);
  EXPECT_FLOAT_EQ(root->Damage, 60);
  EXPECT_FLOAT_EQ(root->AutoRestoreTime, 6);
  EXPECT_TRUE(root->AbsorbExplosionDamage);
  ASSERT_EQ(root->pieces().size(), 2u);
  // The pieces carry their own strength of 20 and are linked to the same soldier as the root.
  for (const auto& piece : root->pieces()) {
    EXPECT_TRUE(piece->IsPiece);
    EXPECT_FLOAT_EQ(piece->Damage, 20);
    EXPECT_EQ(piece->myenemycontrol.get(), soldier);
  }
  // Set up while it waits in the pool: the shield is raised with it.
  EXPECT_TRUE(soldier->initialized);
  EXPECT_TRUE(root->gameObject()->activeSelf());
}

}  // namespace
