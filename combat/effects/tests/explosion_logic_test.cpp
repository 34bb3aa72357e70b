// The area damage: which records a blast's sphere gives for each kind of target (merged per
// target, per collider, per spider part, left to a standing shield, ordered by priority), and how
// the records land: one every 0.01 s of game time, with the civilian and soldier multipliers,
// bosses halved only without a given push, a spider's body and parts each hurt once, only the
// soldiers this blast kills counted, and targets gone in the meantime skipped.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/explosion_logic.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "engine/physics/physics.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = HitData::HitType;

// Places targets around a blast centred one unit above the origin, mostly with a radius of 3, and
// takes them through the three steps of ExplosionLogic. CalculateExplosionDamage turns the sphere
// into HitData records without hurting anything, SortByPriority can reorder them, and
// ApplyExplosionDamage lands them as a routine on the runner's component. The table of target
// kinds checks the records alone, while the later tests step game time until the routine is done.
// Results are read from the targets' own health and from the static counters of MissionTempData.
constexpr engine::LayerMask kEverything = engine::Physics::AllLayers;

// Does nothing itself; a routine needs a component to run on.
struct Runner : engine::Behaviour {};

class ExplosionLogicTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    runner = GameObject::Create("blast")->AddComponent<Runner>();
  }
  // The position is set after the parent, so `at` is a world position with or without one. The
  // collider reaches 0.25 to each side of it.
  static GameObject* Box(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    return go;
  }
  // Comes with the template's own colliders, more than one of them, which the tests on records per
  // collider depend on.
  civilianController* Civilian(Vector3 at) {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/civiles/CivilianWorker");
    EXPECT_TRUE(t);
    GameObject* go = engine::Instantiate(t->root(), at, engine::Quaternion::identity());
    auto* c = go->GetComponent<civilianController>();
    c->myscenecontroller = mission;
    c->isActivo = true;
    return c;
  }
  // A spider robot with a collider of its own body at `at`, 100 health, no movement or turret.
  SpiderController* Spider(Vector3 at) {
    // One unit above `at`, so for a spider at the origin the body's collider sits exactly at the
    // blast's centre.
    GameObject* go = Box("spider", at + Vector3(0, 1, 0));
    auto* s = go->AddComponent<SpiderController>();
    s->myscenecontroller = mission;
    s->ExplodeOnDestroy = false;
    s->ApplyForceOnDestroy = false;
    return s;
  }
  // A leg part of 50 health on two colliders below it.
  static SpiderDestructible* Leg(SpiderController* spider) {
    // The part's own object has no collider. The shin and the foot below it have one each, so a
    // blast has to trace both back to this part and still give it one record.
    GameObject* go = GameObject::Create("leg");
    go->transform()->SetParent(spider->transform(), false);
    auto* leg = go->AddComponent<SpiderDestructible>();
    leg->Root = spider;
    leg->SetInitialDamage(50);
    leg->Damage = 50;
    leg->HasTargetting = false;
    Box("shin", spider->transform()->position() + Vector3(0.5f, 0, 0), go);
    Box("foot", spider->transform()->position() + Vector3(0.5f, -0.5f, 0), go);
    return leg;
  }
  // The first record lands within this call, before any frame is stepped; the others need
  // RunUntilDone.
  engine::RoutineHandle Apply(std::vector<HitData> hits) {
    return runner->StartRoutine(ExplosionLogic::ApplyExplosionDamage(std::move(hits)));
  }
  // Passing a push, whatever its value, is what keeps a boss from having its damage halved.
  engine::RoutineHandle Apply(std::vector<HitData> hits, Vector3 push) {
    return runner->StartRoutine(ExplosionLogic::ApplyExplosionDamage(std::move(hits), push));
  }
  // The limit of 600 frames makes a routine that never ends fail instead of hang. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  void RunUntilDone(engine::RoutineHandle& h) {
    for (int i = 0; i < 600 && !h.done(); ++i) Step();
    ASSERT_TRUE(h.done());
  }

  Runner* runner = nullptr;
};

// --- the calculation, by kind of target -----------------------------------------------------

struct TargetCase {
  const char* name;
  // Builds the targets around the origin; returns what the records must name, in order.
  std::function<std::vector<Kind>(ExplosionLogicTest&, std::vector<const void*>&)> build;
};

// The using lines make the protected helpers public, because the lambdas in the case table call
// them from outside the class.
class ExplosionTargetTest : public ExplosionLogicTest,
                            public ::testing::WithParamInterface<TargetCase> {
 public:
  using ExplosionLogicTest::Box;
  using ExplosionLogicTest::Civilian;
  using ExplosionLogicTest::Leg;
  using ExplosionLogicTest::Spider;
  EnemyController* MakeSoldier(Vector3 at) { return Soldier("SoldierRifle", true, at); }
};

// Gives the address of the object a record names, so that targets of unrelated types can be
// compared in one list. A kind with no case here gives null and so fails against a real target.
const void* Target(const HitData& r) {
  switch (r.Type) {
    case Kind::CIVILIAN:
      return r.myciviliancontrol.get();
    case Kind::ENEMY:
      return r.myenemycontrol.get();
    case Kind::SHIELD:
      return r.shield.get();
    case Kind::DESTRUCTIBLE:
      return r.mydestructioncontrol.get();
    case Kind::SPIDER:
      if (!r.spiderhit) return nullptr;
      // A hit on a part names the part, and only a hit on the body itself names the spider. The
      // leg is stored as a SpiderDestructible and read here as a SpiderPart, so the two must share
      // one address.
      if (SpiderPart* part = r.spiderhit->part.get()) return part;
      return r.spiderhit->myspidercontrol.get();
    default:
      return nullptr;
  }
}

TEST_P(ExplosionTargetTest, TheSphereGivesTheRecordsOfEachKind) {
  std::vector<const void*> targets;
  const std::vector<Kind> kinds = GetParam().build(*this, targets);
  const std::vector<HitData> records =
      ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 40, kEverything);
  // Has to stop the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(records.size(), kinds.size());
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].Type, kinds[i]);
    EXPECT_EQ(Target(records[i]), targets[i]);
    EXPECT_EQ(records[i].DamageToApply, 40) << "no fall-off";
    // The point has to lie in the sphere, with 0.01 to spare for rounding.
    EXPECT_LE(Vector3::Distance(records[i].hit.point, {0, 1, 0}), 3.01f);
  }
  // Nothing was damaged, nor counted.
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 0);
}

const TargetCase kTargetCases[] = {
    {"CivilianPerCollider",
     [](ExplosionLogicTest& t, std::vector<const void*>& out) {
       // The cast is valid because build is only ever called with an ExplosionTargetTest. The
       // table's type is declared before that class and can name only its base.
       civilianController* c = static_cast<ExplosionTargetTest&>(t).Civilian({0, 0, 0});
       // Counted with the same sphere instead of written as a number, so the case holds if the
       // template gets more colliders.
       const size_t n = engine::Physics::OverlapSphere({0, 1, 0}, 3).size();
       // With a single collider the case could not tell one record per collider from one per
       // civilian.
       EXPECT_GT(n, 1u);
       out.assign(n, c);
       return std::vector<Kind>(n, Kind::CIVILIAN);
     }},
    {"SoldierMergedWithItsChestZone",
     [](ExplosionLogicTest& t, std::vector<const void*>& out) {
       EnemyController* e = static_cast<ExplosionTargetTest&>(t).MakeSoldier({0, 0, 0});
       out = {e};
       return std::vector<Kind>{Kind::ENEMY};
     }},
    {"ShieldedSoldierLeftToItsShield",
     [](ExplosionLogicTest& t, std::vector<const void*>& out) {
       EnemyController* e = static_cast<ExplosionTargetTest&>(t).MakeSoldier({0, 0, 0});
       // The shield hangs on the soldier, in front of it and inside the sphere. Both are reached,
       // but only the shield may get a record.
       GameObject* shieldGo = ExplosionTargetTest::Box("shield", {0, 1, 0.6f}, e->gameObject());
       auto* shield = shieldGo->AddComponent<DestructibleShield>();
       e->HasShield = true;
       e->Shield = shield;
       out = {shield};
       return std::vector<Kind>{Kind::SHIELD};
     }},
    {"ShieldThatLetsBlastsThroughLeavesTheSoldierExposed",
     [](ExplosionLogicTest& t, std::vector<const void*>& out) {
       EnemyController* e = static_cast<ExplosionTargetTest&>(t).MakeSoldier({0, 0, 0});
       // The box's lowest face is at 4.75, which is 3.75 from the centre and out of reach. The
       // shield gives no record of its own, and the soldier gets one only because the flag below
       // is off.
       GameObject* shieldGo = ExplosionTargetTest::Box("shield", {0, 5, 0});
       auto* shield = shieldGo->AddComponent<DestructibleShield>();
       shield->AbsorbExplosionDamage = false;
       e->HasShield = true;
       e->Shield = shield;
       out = {e};
       return std::vector<Kind>{Kind::ENEMY};
     }},
    {"DestructibleMergedOverItsPieces",
     [](ExplosionLogicTest&, std::vector<const void*>& out) {
       // The wall has no collider of its own. Left and right are both in reach and must merge into
       // one record for it, while the far piece at z = 9 adds nothing.
       GameObject* wall = GameObject::Create("wall");
       auto* d = wall->AddComponent<DestructionSimple>();
       ExplosionTargetTest::Box("left", {-1, 1, 0}, wall);
       ExplosionTargetTest::Box("right", {1, 1, 0}, wall);
       ExplosionTargetTest::Box("far", {0, 1, 9}, wall);
       out = {d};
       return std::vector<Kind>{Kind::DESTRUCTIBLE};
     }},
    {"SpiderOncePerPartAndOnceForItsBody",
     [](ExplosionLogicTest& t, std::vector<const void*>& out) {
       SpiderController* spider = static_cast<ExplosionTargetTest&>(t).Spider({0, 0, 0});
       SpiderDestructible* leg = ExplosionTargetTest::Leg(spider);
       // Three colliders but two records, and the order matters: the body first, then the leg.
       out = {spider, leg};
       return std::vector<Kind>{Kind::SPIDER, Kind::SPIDER};
     }},
    {"PlainCollidersAndFarTargetsGiveNothing",
     [](ExplosionLogicTest&, std::vector<const void*>&) {
       // The rock is in reach but has no component that takes damage; the crate has one but stands
       // 8 away.
       ExplosionTargetTest::Box("rock", {0, 1, 1});
       ExplosionTargetTest::Box("far crate", {0, 1, 8})->AddComponent<DestructionSimple>();
       return std::vector<Kind>{};
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ExplosionTargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(ExplosionLogicTest, SoldierRecordsCarryTheChestZoneAndOnlyTheMaskedLayersCount) {
  EnemyController* e = Soldier("SoldierRifle", true, {0, 0, 0});
  auto records = ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 10, kEverything);
  ASSERT_EQ(records.size(), 1u);
  // The one record of a soldier also names the body zone on its Spine2 object, not only the
  // controller.
  EXPECT_EQ(records[0].myenemybody.get(),
            e->Spine2->gameObject()->GetComponent<EnemyBodyParameter>());
  EXPECT_TRUE(ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 10,
                                                       engine::LayerMask::FromLayers({11}))
                  .empty());
}

TEST_F(ExplosionLogicTest, PriorityPutsDestructiblesAfterTheRestAndNegativeOnesFirst) {
  Soldier("SoldierRifle", true, {0, 0, 0});
  // Created before the early crate, so the order in which they were made cannot produce the
  // expected result.
  GameObject* late = Box("late crate", {1.5f, 0.5f, 0});
  auto* lateD = late->AddComponent<DestructionSimple>();  // priority 1 by default
  GameObject* early = Box("early crate", {-1.5f, 0.5f, 0});
  auto* earlyD = early->AddComponent<DestructionSimple>();
  earlyD->PrioridadEnLaExplosion = -1;
  auto records = ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 10, kEverything);
  ExplosionLogic::SortByPriority(records);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].mydestructioncontrol.get(), earlyD);
  EXPECT_EQ(records[0].Prioridad, -1);
  // The soldier comes between -1 and 1, so the order is ascending.
  EXPECT_EQ(records[1].Type, Kind::ENEMY);
  EXPECT_EQ(records[2].mydestructioncontrol.get(), lateD);
  EXPECT_EQ(records[2].Prioridad, 1);
}

// --- the application ------------------------------------------------------------------------

TEST_F(ExplosionLogicTest, RecordsLandOneEveryHundredthAndOnlyThisBlastsKillsCount) {
  // Frames of 1 ms, because at 60 frames a second a single frame would last longer than the 0.01 s
  // between two records.
  SetFrameRate(1000);
  EnemyController* a = Soldier("SoldierRifle", true, {-1, 0, 0});
  EnemyController* b = Soldier("SoldierRifle", true, {1, 0, 0});
  EnemyController* c = Soldier("SoldierRifle", true, {0, 0, 1});
  EnemyController* dead = Soldier("SoldierRifle", true, {0, 0, -1});
  // Killed before the blast, so its record must use up a turn without adding to the kills.
  Hit(dead, 1000, EnemyBodyParameter::pecho);
  ASSERT_TRUE(dead->isDead);
  MissionTempData::num_maxmuertosUnaBala = 1;
  auto records = ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 200, kEverything);
  ASSERT_EQ(records.size(), 4u) << "the dead soldier still gets a record";
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 0);

  // Taken before Apply, since the first record already lands inside that call.
  const double start = engine::Time::timeAsDouble();
  auto h = Apply(std::move(records));
  // The first record lands at once, the next ones 0.01 s apart.
  EXPECT_TRUE(a->isDead);
  // The list is not sorted here, so this relies on the record of a coming first.
  EXPECT_FALSE(b->isDead || c->isDead);
  RunUntilDone(h);
  // Four records at 0.01 s each make 0.04 s, so the wait also follows the last one and the dead
  // soldier's.
  EXPECT_NEAR(engine::Time::timeAsDouble() - start, 0.04, 0.003);
  EXPECT_TRUE(a->isDead && b->isDead && c->isDead);
  EXPECT_TRUE(LogContains("double kill"));
  EXPECT_TRUE(LogContains("triple kill"));
  // Three kills pass through two on the way, so one blast raises both the double and the triple
  // counter by one.
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_tresmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_maxmuertosUnaBala, 3);
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 3) << "the soldier dead before is not";
}

TEST_F(ExplosionLogicTest, OneKillOrNoneWritesNoKillLineAndKeepsTheMaximum) {
  Soldier("SoldierRifle", true, {0, 0, 0});
  // A higher value from earlier, which a blast with one kill must not lower.
  MissionTempData::num_maxmuertosUnaBala = 2;
  auto h = Apply(ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 200, kEverything));
  RunUntilDone(h);
  EXPECT_FALSE(LogContains("double kill"));
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, 0);
  EXPECT_EQ(MissionTempData::num_maxmuertosUnaBala, 2);
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 1);
  // An empty list ends at once.
  auto empty = Apply({});
  // Checked without stepping a frame: with no records there is nothing to wait for.
  EXPECT_TRUE(empty.done());
}

TEST_F(ExplosionLogicTest, SoldiersTakeThreeTimesTheDamageAndBossesHalfOfItWithoutAGivenPush) {
  struct Case {
    const char* name;
    bool boss;
    bool withPush;
    float taken;
  };
  // A damage of 10 is tripled to 30 for a soldier. A boss takes half of that, 15, unless a push is
  // given, and then the full 30.
  const Case cases[] = {
      {"soldier", false, false, 30},
      {"soldier pushed", false, true, 30},
      {"boss", true, false, 15},
      {"boss pushed", true, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* e = Soldier("SoldierRifle", true, {0, 0, 0});
    e->isBoss = c.boss;
    // Above the largest expected 30, so nobody dies and the damage taken can be read exactly.
    e->damage_objetive = 100;
    auto records = ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 10, kEverything);
    auto h = c.withPush ? Apply(std::move(records), {0, 0, 4}) : Apply(std::move(records));
    RunUntilDone(h);
    EXPECT_FLOAT_EQ(e->damage, c.taken);
    // Each case puts its soldier in the same place, so the last one has to be gone at once or the
    // next blast would hit both.
    engine::DestroyImmediate(e->gameObject());
  }
}

TEST_F(ExplosionLogicTest, EachCivilianColliderHurtsTwiceTheDamage) {
  civilianController* c = Civilian({0, 0, 0});
  // High enough that the civilian outlives all of its records.
  c->damageobjetive = 1000;
  auto records = ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 5, kEverything);
  const size_t n = records.size();
  ASSERT_GT(n, 1u);
  auto h = Apply(std::move(records));
  RunUntilDone(h);
  // Each record takes 5 twice, so 10 per collider; three colliders would make 30.
  EXPECT_FLOAT_EQ(c->damage, 10.0f * static_cast<float>(n));
}

TEST_F(ExplosionLogicTest, TargetsGoneBeforeTheirTurnAreSkippedAndTheRestStillLand) {
  SetFrameRate(1000);
  GameObject* crate = Box("crate", {1, 1, 0});
  auto* d = crate->AddComponent<DestructionSimple>();
  d->actualDamage = 100;
  GameObject* wall = Box("wall", {-1, 1, 0});
  auto* kept = wall->AddComponent<DestructionSimple>();
  kept->actualDamage = 100;
  Step();
  auto records = ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 30, kEverything);
  ASSERT_EQ(records.size(), 2u);
  // The records are already made and still name the crate. The step after this lets the
  // destruction take effect before they are applied.
  engine::Destroy(crate);
  Step();
  const double start = engine::Time::timeAsDouble();
  auto h = Apply(std::move(records));
  RunUntilDone(h);
  // Destructibles take the plain damage, with no multiplier: 100 - 30 = 70.
  EXPECT_FLOAT_EQ(kept->actualDamage, 70);
  // Two turns of 0.01 s, although only one of them had a target left.
  EXPECT_NEAR(engine::Time::timeAsDouble() - start, 0.02, 0.003) << "the gone target's turn too";
}

TEST_F(ExplosionLogicTest, ASpiderTakesTheBlastInItsBodyAndInEachPartOnce) {
  SpiderController* spider = Spider({0, 0, 0});
  SpiderDestructible* leg = Leg(spider);
  Step();
  auto records = ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 30, kEverything);
  ASSERT_EQ(records.size(), 2u);
  auto h = Apply(std::move(records));
  RunUntilDone(h);
  // The body loses 30 once, from 100 to 70; the leg's record does not also count against it.
  EXPECT_FLOAT_EQ(spider->damage_global, 70);
  // From 50 to 20. Counting both of its colliders would have left -10.
  EXPECT_FLOAT_EQ(leg->Damage, 20);
  EXPECT_FALSE(spider->isDamaged);
  // A blast that takes the rest of its health kills it.
  auto again = Apply(ExplosionLogic::CalculateExplosionDamage({0, 1, 0}, 3, 80, kEverything));
  RunUntilDone(again);
  // The second blast takes 80 from the 70 that were left.
  EXPECT_TRUE(spider->isDamaged);
  EXPECT_EQ(mission->EnemiesDiedCounter_enMisionActual, 1);
}

TEST_F(ExplosionLogicTest, ARigidbodyRecordGetsAnUpwardImpulseOfAboutThree) {
  GameObject* ball = Box("ball", {0, 1, 0});
  auto* body = ball->AddComponent<engine::Rigidbody>();
  // Gravity would eat into the upward speed that is measured below.
  body->useGravity = false;
  // Written by hand and not taken from a sphere, so this covers only how such a record is applied.
  HitData r;
  r.Type = Kind::RIGIDBODY;
  r.myrigidbody = body;
  // At the body's own position, so the impulse has no lever arm to spin it.
  r.hit.point = body->position();
  auto h = Apply({r});
  RunUntilDone(h);
  Step(3);
  // Speed times mass gives back the impulse, so the check does not depend on the body's mass.
  const Vector3 v = body->velocity() * body->mass;
  // The impulse may vary a little, so both the upward part and the sideways drift get a margin of
  // 0.3.
  EXPECT_NEAR(v.y, 3, 0.3f);
  EXPECT_LE(std::abs(v.x), 0.3f);
}

}  // namespace
