// The pending-damage ledgers the player's shots book on, one per kind of target: booking only
// while the target can take damage, alive until the booked damage reaches what it has left,
// cleared back to the target's real state when a record lands. Also the shield a shot passes
// through and the charge effect of the weapon.

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/object_animation.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/player_weapon_helper.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_part.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// One target behind a uniform face: its health is 100 and it can take damage until `disable`.
struct Target {
  std::function<DamageState&(float)> accumulate;
  std::function<void()> clean;
  std::function<void()> disable;  // inactive, or the component disabled
  std::function<void()> kill;     // its real state: destroyed or dead
};

struct LedgerCase {
  std::string name;
  std::function<Target()> make;
};

void PrintTo(const LedgerCase& c, std::ostream* os) {
  *os << c.name;
}

template <class T>
T* Make(const char* name) {
  return GameObject::Create(name)->AddComponent<T>();
}

// Drones, mutants and mechs share their health field and activity flag. The mech has already
// lost its side cannons and its cabin, so that its body takes the hits; it is gone once dead.
template <class T>
Target SpecialTarget() {
  T* e = Make<T>("special");
  e->damage_global = 100;
  e->isActivo = true;
  Target t;
  if constexpr (std::is_same_v<T, MechController>) {
    e->isLeftDamaged = e->isRightDamaged = e->isCabinaDamaged = true;
    e->CleanAccumulatedDamage();
    t.accumulate = [e](float d) -> DamageState& { return e->AccumulateDamage(d, 0); };
    t.kill = [e] { e->isDamaged = true; };
  } else {
    t.accumulate = [e](float d) -> DamageState& { return e->AccumulateDamage(d); };
    t.kill = [e] { e->damage_global = 0; };
  }
  t.clean = [e] { e->CleanAccumulatedDamage(); };
  t.disable = [e] { e->isActivo = false; };
  return t;
}

const LedgerCase kLedgers[] = {
    {"Drone", SpecialTarget<dronController>},
    {"Mutant", SpecialTarget<MutantController>},
    {"Mech", SpecialTarget<MechController>},
    {"SpiderBody",
     [] {
       auto* s = Make<SpiderController>("spider");
       s->damage_global = 100;
       s->IsActivo = true;
       return Target{[s](float d) -> DamageState& { return s->AccumulateDamage(d, nullptr); },
                     [s] { s->CleanAccumulatedDamage(); }, [s] { s->IsActivo = false; },
                     [s] { s->damage_global = 0; }};
     }},
    {"SpiderBodyPart",  // a piece of the body: its bookings are the spider's
     [] {
       auto* s = Make<SpiderController>("spider");
       s->damage_global = 100;
       s->IsActivo = true;
       GameObject* plate = GameObject::Create("plate");
       plate->transform()->setParent(s->transform());
       auto* part = plate->AddComponent<SpiderDestructibleApplyController>();
       part->Root = s;
       return Target{[part](float d) -> DamageState& { return part->AccumulateDamage(d); },
                     [part] { part->CleanAccumulatedDamage(); }, [s] { s->IsActivo = false; },
                     [s] { s->damage_global = 0; }};
     }},
    {"CustomEnemy",
     [] {
       auto* c = Make<CustomEnemy>("turret");
       c->CurrentHealth = 100;
       return Target{[c](float d) -> DamageState& { return c->AccumulateDamage(d); },
                     [c] { c->CleanAccumulatedDamage(); }, [c] { c->setEnabled(false); },
                     [c] { c->isDead = true; }};
     }},
    {"Destructible",
     [] {
       auto* d = Make<DestructionSimple>("crate");
       d->actualDamage = 100;
       return Target{[d](float v) -> DamageState& { return d->AccumulateDamage(v); },
                     [d] { d->CleanAccumulatedDamage(); }, [d] { d->setEnabled(false); },
                     [d] { d->isDamaged = true; }};
     }},
};

class TargetLedgerTest : public coverline::testing::EngineTest,
                         public ::testing::WithParamInterface<LedgerCase> {};

TEST_P(TargetLedgerTest, BooksUntilTheHealthLeftAndCleansToTheRealState) {
  Target t = GetParam().make();
  EXPECT_TRUE(t.accumulate(60).IsAlive);
  const DamageState& ledger = t.accumulate(40);  // 100 booked: it will die
  EXPECT_FALSE(ledger.IsAlive);
  EXPECT_FLOAT_EQ(ledger.AccumulatedDamage, 100);
  t.clean();  // the records landed, but the target's real state does not say it is gone
  EXPECT_TRUE(ledger.IsAlive);
  EXPECT_EQ(ledger.AccumulatedDamage, 0);

  t.kill();
  t.clean();
  EXPECT_FALSE(ledger.IsAlive);
}

TEST_P(TargetLedgerTest, BooksNothingWhileItCannotTakeDamage) {
  Target t = GetParam().make();
  t.disable();
  const DamageState& ledger = t.accumulate(500);
  EXPECT_TRUE(ledger.IsAlive);
  EXPECT_EQ(ledger.AccumulatedDamage, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetLedgerTest, ::testing::ValuesIn(kLedgers),
                         [](const auto& info) { return info.param.name; });

class TargetTest : public coverline::testing::EngineTest {};

TEST_F(TargetTest, MechBooksEachPartBesideTheWhole) {
  auto* mech = Make<MechController>("mech");
  mech->damage_global = 500;
  mech->isActivo = true;
  mech->isLeftDamaged = mech->isRightDamaged = true;
  mech->CleanAccumulatedDamage();
  mech->AccumulateDamage(30, MechController::kCentral);
  mech->AccumulateDamage(20, MechController::kBody);  // the cabin stands: the body is shut
  mech->AccumulateDamage(5, MechController::kCentral);
  const MechDamageState& ledger = mech->GetCurrentAccumulatedDamage();
  EXPECT_FLOAT_EQ(ledger.CentralAccumulated, 35);
  EXPECT_FLOAT_EQ(ledger.AccumulatedDamage, 0);
  mech->CleanAccumulatedDamage();
  EXPECT_EQ(ledger.CentralAccumulated, 0);
  EXPECT_EQ(ledger.AccumulatedDamage, 0);
  EXPECT_TRUE(ledger.isLeftDamaged);
}

TEST_F(TargetTest, CivilianDiesOnceItsHealthIsGone) {
  auto* civilian = Make<civilianController>("civilian");
  civilian->damageobjetive = 100;
  civilian->isActivo = true;
  civilian->ApplyDamage(40, 2, Vector3(0, 0, 1), civilian->transform(), Vector3(0, 0, 0), 0);
  EXPECT_FLOAT_EQ(civilian->damage, 80);
  EXPECT_FALSE(civilian->isDead);
  civilian->ApplyDamage(20, 1, Vector3(0, 0, 1), nullptr, Vector3(0, 0, 0), 0);
  EXPECT_TRUE(civilian->isDead);
  EXPECT_FALSE(civilian->isActivo);
  civilian->ApplyDamage(50, 1, Vector3(0, 0, 1), nullptr, Vector3(0, 0, 0), 0);
  EXPECT_FLOAT_EQ(civilian->damage, 100) << "a dead civilian takes no more damage";
  civilian->CleanAccumulatedDamage();
  EXPECT_FALSE(civilian->accDamage.IsAlive);
}

TEST_F(TargetTest, ShieldTiltsBackThenBreaksAtZeroUnlessIndestructible) {
  auto* shield = Make<DestructibleShield>("shield");
  shield->Damage = 100;
  auto* piece = Make<DestructibleShield>("piece");
  piece->transform()->setParent(shield->transform());
  Step();  // the root takes its piece
  EXPECT_TRUE(shield->IsPartOfTheShield(shield->gameObject()));
  EXPECT_TRUE(shield->IsPartOfTheShield(piece->gameObject()));
  EXPECT_FALSE(shield->IsPartOfTheShield(GameObject::Create("other")));
  EXPECT_FALSE(shield->IsPartOfTheShield(nullptr));

  EXPECT_FLOAT_EQ(shield->DamageLeft(), 100);
  shield->ApplyDamage(60, Vector3(1, 0, 0), Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(shield->DamageLeft(), 40);
  EXPECT_GT(
      engine::Quaternion::Angle(shield->transform()->rotation(), engine::Quaternion::identity()),
      0.5f);
  RunFor(0.3);
  EXPECT_LT(
      engine::Quaternion::Angle(shield->transform()->rotation(), engine::Quaternion::identity()),
      0.01f);
  shield->ApplyDamage(60, Vector3(1, 0, 0), Vector3(0, 0, 1));
  EXPECT_EQ(shield->DamageLeft(), 0);
  EXPECT_TRUE(shield->Destroyed());

  auto* wall = Make<DestructibleShield>("riot_wall");
  wall->Damage = 100;
  wall->CanBeDestroyed = false;
  Step();
  wall->ApplyDamage(1000, Vector3(1, 0, 0), Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(wall->DamageLeft(), 100);
  EXPECT_FALSE(wall->Destroyed());
  EXPECT_LT(
      engine::Quaternion::Angle(wall->transform()->rotation(), engine::Quaternion::identity()),
      0.01f);
}

TEST_F(TargetTest, ChargeEffectShowsForTheChargeTimeInRealLength) {
  auto* scaling = Make<TIMESCALING>("timescaling");
  TIMESCALING::_instance = scaling;
  scaling->InvFactorSlowMotion = 2;  // slow motion at half speed: the charge keeps its length
  GameObject* effect = GameObject::Create("charge");
  auto* anim = effect->AddComponent<ObjectAnimation>();
  effect->SetActive(false);
  auto* helper = Make<PlayerWeaponHelper>("weapon");
  helper->ChargeObject = anim;
  helper->Charge(1);
  EXPECT_TRUE(effect->activeSelf());
  RunFor(0.4);
  EXPECT_TRUE(effect->activeSelf());
  RunFor(0.2);  // 0.6 s of frames count 1.2 s
  EXPECT_FALSE(effect->activeSelf());

  helper->Charge(5);
  Step();
  helper->StopCharge();
  EXPECT_FALSE(effect->activeSelf());
  RunFor(3);
  EXPECT_FALSE(effect->activeSelf());
  TIMESCALING::_instance = nullptr;
}

}  // namespace
