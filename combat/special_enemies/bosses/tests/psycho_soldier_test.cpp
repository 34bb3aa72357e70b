// The psychic boss's fight: hover points, cover patterns, single throws and volleys, the
// clean-up of exploded grenades and the grenades given up when its shield falls.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/effects/destructible_shield.h"
#include "combat/special_enemies/bosses/tests/psycho_test_support.h"
#include "engine/animation/animator_controller.h"
#include "engine/math/random.h"

namespace {

using coverline::testing::PsychoTest;
using engine::Vector3;

// One starting value of the placement counter, with the centre that the next placement should use.
struct PlacementCase {
  const char* name;
  int placementsBefore;  // earlier placements; the fifth is centred on the covers
  bool centred;
};

std::ostream& operator<<(std::ostream& os, const PlacementCase& c) {
  return os << c.name;
}

class HoverPointsTest : public PsychoTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(HoverPointsTest, LieInTheSquareAtHeightAndApart) {
  PsychoSoldier* ps = Boss({20, 1, 12});
  // Six is the number asked for; the test only insists on at least one point, since the spacing
  // rule may leave less room.
  ps->MaxGrenadesSpawns = 6;
  ps->CoversToMove = {engine::Ref<CoberturaEnemy>(Cover("a", {-4, 0, 30})),
                      engine::Ref<CoberturaEnemy>(Cover("b", {4, 0, 34}))};
  // The covers' mean is ((-4 + 4) / 2, 0, (30 + 34) / 2) = (0, 0, 32). The boss stands at height 1
  // and the covers at 0, so the height check also tells the two centres apart.
  const Vector3 centre = GetParam().centred ? Vector3(0, 0, 32) : Vector3(20, 1, 12);
  // The spacing comes from the template's blast radius, so the test follows the content if that
  // radius changes.
  const float minDist = tmpl->root()->GetComponent<PsychicGrenade>()->Grenade->radioExpansion;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    // PlaceHoverPoints() moves the counter on, so it is set back for each seed.
    ps->currentSpawn = GetParam().placementsBefore;
    ps->PlaceHoverPoints();
    const auto& pts = ps->grenadesPositions;
    ASSERT_FALSE(pts.empty());
    for (size_t i = 0; i < pts.size(); ++i) {
      // x and z are bounded separately because the area is a square: a corner point may lie
      // farther than PsychicRadius from the centre.
      EXPECT_LE(std::fabs(pts[i].x - centre.x), ps->PsychicRadius + 1e-4f) << "seed " << seed;
      EXPECT_LE(std::fabs(pts[i].z - centre.z), ps->PsychicRadius + 1e-4f) << "seed " << seed;
      EXPECT_FLOAT_EQ(pts[i].y, centre.y + ps->ObjectsHeightOffset);
      for (size_t j = i + 1; j < pts.size(); ++j)
        EXPECT_GE(Vector3::Distance(pts[i], pts[j]), minDist - 1e-4f) << "seed " << seed;
    }
    // The counter goes from 0 to 1 after an ordinary placement, and from 4 back to 0 after the
    // centred one, which starts the cycle again.
    EXPECT_EQ(ps->currentSpawn, GetParam().centred ? 0 : GetParam().placementsBefore + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, HoverPointsTest,
                         ::testing::Values(PlacementCase{"AroundTheBoss", 0, false},
                                           PlacementCase{"FifthOnTheCovers", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PsychoTest, APatternNeverStartsOnTheCoverTheBossHolds) {
  PsychoSoldier* ps = Boss();
  for (int i = 0; i < 3; ++i)
    ps->CoversToMove.emplace_back(Cover("c" + std::to_string(i), {4.0f * i, 0, 20}));
  // The first pattern only gives the boss a cover to hold, so that the loop has something to
  // compare with.
  ps->generate_movement_pattern();
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    // Read before the call, because generating a pattern replaces CurrentCover with the new
    // pattern's first cover.
    CoberturaEnemy* held = ps->CurrentCover.get();
    ps->generate_movement_pattern();
    ASSERT_FALSE(ps->movement_pattern.empty());
    EXPECT_NE(ps->movement_pattern.front().get(), held) << "seed " << seed;
    EXPECT_EQ(ps->CurrentCover.get(), ps->movement_pattern.front().get());
    EXPECT_EQ(ps->cover_id, 0);
  }
}

TEST_F(PsychoTest, APatternHoldsFewerCoversThanItsUpperBound) {
  PsychoSoldier* ps = Boss();
  for (int i = 0; i < 8; ++i)
    ps->CoversToMove.emplace_back(Cover("c" + std::to_string(i), {2.0f * i, 0, 20}));
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    ps->generate_movement_pattern();
    EXPECT_GE(ps->movement_pattern.size(), 3u);
    // The upper bound is exclusive, as with an integer random range: sizes 3, 4 and 5 may come up,
    // but not 6. Eight covers are more than the longest pattern needs.
    EXPECT_LE(ps->movement_pattern.size(), 5u);
  }
}

TEST_F(PsychoTest, SingleThrowsComeBeforeAVolley) {
  PsychoSoldier* ps = Boss();
  Hovering(ps, {-1, 2, 12});
  Hovering(ps, {1, 2, 12});
  ps->attack_id = 0;
  // Two single throws are due before a volley: attacks 0 and 1 give type 0, the third gives type
  // 1, and the count then starts over with type 0. Two grenades are hovering because a volley
  // needs more than one.
  ps->attacks1 = 2;
  std::vector<int> kinds;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ps->StartAttack());
    EXPECT_TRUE(ps->isAttacking);
    kinds.push_back(ps->Anim->GetInteger("attack_type"));
    // Nothing plays the throw here, so the test ends the attack by hand.
    ps->isAttacking = false;
  }
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(PsychoTest, WithOneGrenadeEveryAttackIsASingleThrow) {
  PsychoSoldier* ps = Boss();
  Hovering(ps, {0, 2, 12});
  ps->attack_id = 0;
  // After one single throw a volley would be due at the second attack; with only one grenade it
  // has to stay a single throw. `isAttacking` is left set between the calls, and StartAttack()
  // does not refuse because of it.
  ps->attacks1 = 1;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ps->StartAttack());
    EXPECT_EQ(ps->Anim->GetInteger("attack_type"), 0) << "attack " << i;
  }
}

TEST_F(PsychoTest, NoAttackWithoutAGrenadeToThrow) {
  PsychoSoldier* ps = Boss();
  PsychicGrenade* thrown = Hovering(ps, {0, 2, 12});
  // The grenade stays in availableGrenades after its activation, so StartAttack() has to look at
  // the grenades' state and not just at the length of the list.
  thrown->Grenade->Activation();
  EXPECT_FALSE(ps->StartAttack());
  EXPECT_FALSE(ps->isAttacking);
}

TEST_F(PsychoTest, ASingleThrowLaunchesOneGrenadeAndTheAttackEndsASecondLater) {
  PsychoSoldier* ps = Boss();
  PsychicGrenade* a = Hovering(ps, {-1, 2, 12});
  PsychicGrenade* b = Hovering(ps, {1, 2, 12});
  ps->attacks1 = 5;
  ASSERT_TRUE(ps->StartAttack());
  // StartAttack() only begins the attack; the grenade leaves at this call, which stands in for the
  // throwing moment of the animation.
  ps->OnAttack(0);
  // The bools add up to the number of grenades thrown. Which of the two goes is left open, so the
  // next line finds out.
  EXPECT_EQ(a->Grenade->IsActive() + b->Grenade->IsActive(), 1);
  PsychicGrenade* thrown = a->Grenade->IsActive() ? a : b;
  EXPECT_FALSE(thrown->Beam->gameObject()->activeSelf());
  // A thrown grenade must stop its hovering motion, which would otherwise keep moving it during
  // the flight.
  EXPECT_FALSE(thrown->FlyBehavior->enabled());
  RunGameTime(0.9);
  EXPECT_TRUE(ps->isAttacking);
  RunGameTime(0.2);
  EXPECT_FALSE(ps->isAttacking);
}

TEST_F(PsychoTest, AVolleyTakesGrenadesInTheirLastMomentOfRisingButNotEarlier) {
  PsychoSoldier* ps = Boss();
  PsychicGrenade* hovering = Hovering(ps, {0, 2, 12});
  auto rising = [&](Vector3 from) {
    engine::GameObject* go =
        engine::Instantiate(tmpl->root(), from, engine::Quaternion::identity());
    auto* g = go->GetComponent<PsychicGrenade>();
    g->Spawn({0, 2, 12});
    ps->availableGrenades.emplace_back(g);
    return g;
  };
  // The two rises differ in length: 10 units away and about 30. When the near one enters its
  // arriving time, the far one still has a good way to go.
  PsychicGrenade* late = rising({10, 0, 12});
  PsychicGrenade* early = rising({-30, 0, 12});
  while (late->t > PsychicGrenade::kArrivingTime) Step();
  // Guards the set-up: if the far grenade were this close too, the checks below would prove
  // nothing.
  ASSERT_GT(early->t, PsychicGrenade::kArrivingTime);
  ps->OnAttack(2);
  EXPECT_TRUE(hovering->Grenade->IsActive());
  EXPECT_TRUE(late->Grenade->IsActive());
  // The throw also ends the rise, so that the two do not both steer the grenade.
  EXPECT_FALSE(late->Rising());
  EXPECT_FALSE(early->Grenade->IsActive());
  EXPECT_TRUE(early->Rising());
}

TEST_F(PsychoTest, GrenadesExplodingTogetherEachLeaveTheList) {
  PsychoSoldier* ps = Boss();
  engine::Ref<PsychicGrenade> a(Hovering(ps, {-1, 2, 40}));
  engine::Ref<PsychicGrenade> b(Hovering(ps, {1, 2, 40}));
  engine::Ref<PsychicGrenade> c(Hovering(ps, {3, 2, 40}));
  // Two explosions with no step between them, of the first and last in the list. The callback does
  // not say which grenade burst, so the clean-up must find it by state and leave the middle one
  // alone.
  a->Grenade->ExplosionNow();
  c->Grenade->ExplosionNow();
  ASSERT_EQ(ps->availableGrenades.size(), 1u);
  EXPECT_EQ(ps->availableGrenades[0].get(), b.get());
  // Leaving the list is immediate, but the objects go half a second later. The Refs make it
  // possible to ask about them after that.
  RunGameTime(0.6);
  EXPECT_FALSE(a) << "an exploded grenade is removed half a second later";
  EXPECT_FALSE(c);
  EXPECT_TRUE(b);
}

TEST_F(PsychoTest, AFallenShieldGivesTheGrenadesUpOneAfterAnother) {
  PsychoSoldier* ps = Boss();
  std::vector<engine::Ref<PsychicGrenade>> gs;
  for (int i = 0; i < 3; ++i) gs.emplace_back(Hovering(ps, {2.0f * i, 2, 40}));
  engine::Ref<PsychicGrenade> thrown(Hovering(ps, {-6, 2, 40}));
  thrown->Grenade->Activation();  // already on its way: left alone
  ps->OnShieldDestroyed();
  // The list is emptied at once, thrown grenade included, while the objects live on until their
  // own bursts.
  EXPECT_TRUE(ps->availableGrenades.empty());
  EXPECT_FALSE(ps->spawn);
  // -1 marks a grenade that has not burst yet, so only the first sighting is recorded.
  std::vector<double> burst(3, -1);
  const double start = engine::Time::time();
  // The last burst is due at 2 + 0.5 * 2 = 3 s, so 3.2 s covers all three.
  while (engine::Time::time() - start < 3.2) {
    Step();
    for (size_t i = 0; i < gs.size(); ++i)
      if (burst[i] < 0 && gs[i] && gs[i]->Grenade->IsExploded())
        burst[i] = engine::Time::time() - start;
  }
  // Expected at 2, 2.5 and 3 s. The Ref is tested in the loop above because the first grenade is
  // already removed while the last is still waiting.
  for (size_t i = 0; i < gs.size(); ++i)
    EXPECT_NEAR(burst[i], 2 + 0.5 * static_cast<double>(i), 0.05) << "grenade " << i;
}

TEST_F(PsychoTest, GivenUpGrenadesBurstSmallAndShowNoBeam) {
  PsychoSoldier* ps = Boss();
  PsychicGrenade* g = Hovering(ps, {0, 2, 40});
  // Hovering() skips the rise that would show the beam, so it is switched on here to give
  // Deactivate() something to hide.
  g->Beam->gameObject()->SetActive(true);
  ps->Deactivate();
  EXPECT_TRUE(g->MarkedForDestruction);
  EXPECT_FALSE(g->Beam->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(g->Grenade->radioExpansion, 0.5f);
  EXPECT_FALSE(g->enabled());
  EXPECT_FALSE(g->Rotation->enabled());
}

TEST_F(PsychoTest, AStopInTheMiddleOfAnAttackLeavesTheBossFreeToMove) {
  PsychoSoldier* ps = Boss();
  Hovering(ps, {0, 2, 40});
  ASSERT_TRUE(ps->StartAttack());
  ps->OnAttack(0);
  // The stop falls within the second after the throw, while the attack still counts as running.
  // Deactivate() has to clear it itself for the boss to move again.
  ps->Deactivate();
  EXPECT_FALSE(ps->isAttacking);
  EXPECT_TRUE(ps->canMove());
}

TEST_F(PsychoTest, SpawningComesBackAfterTheShieldRecovers) {
  PsychoSoldier* ps = Boss();
  auto* shield = ps->gameObject()->AddComponent<DestructibleShield>();
  shield->AutoRestoreTime = 10;
  ps->Shield = shield;
  // The end of the recovery draws a new movement pattern, which needs covers to choose from.
  ps->CoversToMove = {engine::Ref<CoberturaEnemy>(Cover("a", {0, 0, 20})),
                      engine::Ref<CoberturaEnemy>(Cover("b", {4, 0, 20}))};
  ps->OnShieldDestroyed();
  RunGameTime(9 + 2.9);  // 0.9 of the restore time, then most of the recovery
  EXPECT_TRUE(ps->Anim->GetBool("recovering"));
  // Recovery lasts 3 s, so it ends at 9 + 3 = 12 s; the checks fall at 11.9 and 12.1 s.
  RunGameTime(0.2);
  EXPECT_FALSE(ps->Anim->GetBool("recovering"));
  EXPECT_FALSE(ps->movement_pattern.empty());
  // Spawning waits about three seconds more after the recovery, so it is still off here and on at
  // 15.2 s.
  EXPECT_FALSE(ps->spawn);
  RunGameTime(3.1);
  EXPECT_TRUE(ps->spawn);
}

TEST_F(PsychoTest, ASpawnRaisesAGrenadeFromACoverWithThePhaseFuse) {
  PsychoSoldier* ps = Boss();
  // With a single cover to rise from, the random choice has just one outcome.
  ps->CoversToSpawn = {engine::Ref<CoberturaEnemy>(Cover("s", {6, 0, 18}))};
  ps->CoversToMove = {engine::Ref<CoberturaEnemy>(Cover("m", {0, 0, 12}))};
  ps->GrenadeFuseTime = 1.5f;
  const float templateFuse = tmpl->root()->GetComponent<PsychicGrenade>()->Grenade->tiempoToExplode;
  ps->SpawnGrenade();
  ASSERT_EQ(ps->availableGrenades.size(), 1u);
  PsychicGrenade* g = ps->availableGrenades[0].get();
  // The phase's fuse goes to the new copy; the template has to keep its own.
  EXPECT_FLOAT_EQ(g->Grenade->tiempoToExplode, 1.5f);
  EXPECT_FLOAT_EQ(tmpl->root()->GetComponent<PsychicGrenade>()->Grenade->tiempoToExplode,
                  templateFuse);
  // The beam is tied to the boss itself, at least one unit above its origin.
  EXPECT_EQ(g->BeamConnector.get(), ps->transform());
  EXPECT_GE(g->BeamConnectorOffset.y, 1);
  EXPECT_TRUE(g->Rising());
}

// Puts the boss component on a complete soldier, where the other tests use a bare object, to see
// what binding changes on that soldier.
class PsychoBindingTest : public PsychoTest {
 protected:
  PsychoSoldier* Bind(EnemyController* e) {
    auto* ps = e->gameObject()->AddComponent<PsychoSoldier>();
    ps->AssociatedEnemy = e;
    ps->PsychoController = engine::AssetRef<engine::AnimatorController>(
        engine::Resources::Load<engine::AnimatorController>("Animators/PsychoSoldier"),
        "Animators/PsychoSoldier");
    ps->GrenadePrefab = engine::AssetRef<engine::GameObject>(kGrenade, tmpl, tmpl->root());
    ps->Delay = 100;
    // Binding happens during these steps, not in AddComponent(), so the fields above must be
    // filled in first.
    Step(2);
    return ps;
  }
};

TEST_F(PsychoBindingTest, TheBossTakesItsSoldierOver) {
  EnemyController* e = Soldier({0, 0, 12}, "psycho_soldier");
  CoberturaEnemy* move = Cover("move", {0, 0, 20});
  CoberturaEnemy* rise = Cover("rise", {6, 0, 18});
  CoberturaEnemy* taken = Cover("taken", {-6, 0, 18});
  taken->isEmpty = false;
  CoberturaEnemy* otherGroup = Cover("other_group", {-8, 0, 18});
  otherGroup->grupoCobertura = e->GrupoCobertura + 1;
  // Only `rise` may be left to spawn from: `move` is a preferred cover, `taken` is not empty and
  // `other_group` belongs to a different group.
  e->covers = {engine::Ref<CoberturaEnemy>(move), engine::Ref<CoberturaEnemy>(rise),
               engine::Ref<CoberturaEnemy>(taken), engine::Ref<CoberturaEnemy>(otherGroup)};
  e->coversPreferentes = {engine::Ref<CoberturaEnemy>(move)};
  PsychoSoldier* ps = Bind(e);
  ASSERT_TRUE(ps->bound());
  ASSERT_EQ(ps->CoversToSpawn.size(), 1u);
  EXPECT_EQ(ps->CoversToSpawn[0].get(), rise);
  ASSERT_EQ(ps->CoversToMove.size(), 1u);
  // The soldier's own controller is switched off so that it does not steer the body against the
  // boss. Its callback still works, as the call below shows.
  EXPECT_FALSE(e->enabled());
  EXPECT_FLOAT_EQ(e->speed_interpoints, ps->Speed);
  EXPECT_EQ(ps->Anim.get(), e->anim.get());
  EXPECT_EQ(e->anim->runtimeAnimatorController(), ps->PsychoController.get());
  if (e->weapon_object) EXPECT_FALSE(e->weapon_object->activeSelf());
  ASSERT_TRUE(e->OnHitCallback);
  e->OnHitCallback();
  EXPECT_TRUE(ps->isBeingHit);
}

TEST_F(PsychoBindingTest, ASoldierWithoutCoversToMoveBetweenStaysAPlainSoldier) {
  EnemyController* e = Soldier({0, 0, 12}, "coverless");
  // It has a cover to spawn from but no preferred one to move to. Binding must then give up before
  // it switches the soldier's controller off, or nothing would drive the soldier.
  e->covers = {engine::Ref<CoberturaEnemy>(Cover("rise", {6, 0, 18}))};
  e->coversPreferentes.clear();
  PsychoSoldier* ps = Bind(e);
  EXPECT_FALSE(ps->bound());
  EXPECT_TRUE(e->enabled());
  EXPECT_TRUE(LogContains("[PsychoSoldier] coverless has no preferred covers"));
}

}  // namespace
