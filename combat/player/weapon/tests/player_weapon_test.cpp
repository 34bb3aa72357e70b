// The player's weapon: its derived values, critical shots, the dispersion of a burst, and the line
// of fire through a small scene of targets lined up along the aim (walls, soldiers, a civilian,
// shields, mechs, drones, destructibles, loose bodies); the projectile visual and its template.

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/projectile.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/player_weapon.h"
#include "combat/player/weapon/team_factor.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mech_part.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/cards/card_tables.h"
#include "core/game_object_pool.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Type = HitData::HitType;

// --- derived values ---

struct FactorCase {
  std::string name;
  std::function<void()> set;  // factors of the case
  int clip;
  float reload;
  float damage;
  float critical;
  float piercing;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FactorCase& c, std::ostream* os) {
  *os << c.name;
}

// The cases write static multipliers and do not put them back themselves. They rely on a reset
// between tests: ClipRoundsDown would not get 33 bullets if the perk's 2 extra ones from the case
// before it were still set.
class WeaponFactorsTest : public coverline::testing::EngineTest,
                          public ::testing::WithParamInterface<FactorCase> {};

// The weapon's own values are the same for all cases (clip 30, reload 2, damage 40, critical 0.1,
// piercing 4), so a changed result in a case comes from its factors alone.
TEST_P(WeaponFactorsTest, CombineTheWeaponWithTeamAndPerk) {
  const FactorCase& c = GetParam();
  PlayerWeapon w;
  w.WeaponParams().setClipSize(30);
  w.WeaponParams().setReloadTime(2);
  w.WeaponParams().setDamage(40);
  w.WeaponParams().setCriticalRate(0.1f);
  w.ProjectilesParams().setPiercingDistance(4);
  // The factors are set after the weapon has been built and filled, so the Calculate methods have
  // to read them at the time of the call. A value cached in a setter would miss them.
  c.set();
  EXPECT_EQ(w.CalculateClipSize(), c.clip);
  EXPECT_FLOAT_EQ(w.CalculateReloadTime(), c.reload);
  EXPECT_FLOAT_EQ(w.CalculateDamage(), c.damage);
  EXPECT_FLOAT_EQ(w.CalculateCriticalRate(), c.critical);
  EXPECT_FLOAT_EQ(w.CalculatePiercingDistance(), c.piercing);
  // A partly used clip must be filled to the calculated size, not to the raw 30: in
  // TeamAndPerkClip it goes from 3 to 39.
  w.CurrentClip = 3;
  w.Reload();
  EXPECT_EQ(w.CurrentClip, c.clip);
}

INSTANTIATE_TEST_SUITE_P(
    Weapon, WeaponFactorsTest,
    ::testing::Values(FactorCase{"NoBonus", [] {}, 30, 2, 40, 0.1f, 4},
                      FactorCase{"TeamAndPerkClip",
                                 [] {
                                   // The team multiplies and the perk adds: 30 × 1.25 = 37.5, plus
                                   // 2 is 39.5, and the fraction is dropped to give 39. Two
                                   // multipliers would give 75.
                                   TeamFactor::TeamFactorextraclipbullets = 1.25f;
                                   PerkFactor::PerkFactorextraclipbullets = 2;
                                 },
                                 39, 2, 40, 0.1f, 4},
                      // 30 × 1.1 = 33.000002 in floats: still 33 bullets.
                      FactorCase{"ClipRoundsDown",
                                 [] { TeamFactor::TeamFactorextraclipbullets = 1.11f; }, 33, 2, 40,
                                 0.1f, 4},
                      FactorCase{"FastReloadDividesPerkMultiplies",
                                 [] {
                                   // 2 s / 2 for the team × 0.5 for the perk = 0.5 s. A larger
                                   // team factor shortens the reload, while a larger perk factor
                                   // lengthens it.
                                   TeamFactor::TeamFactorFastReload = 2;
                                   PerkFactor::PerkFactorFastReload = 0.5f;
                                 },
                                 30, 0.5f, 40, 0.1f, 4},
                      FactorCase{"DamageBothMultiply",
                                 [] {
                                   // 40 × 1.5 × 2 = 120.
                                   TeamFactor::TeamFactorDamage = 1.5f;
                                   PerkFactor::PerkFactorDamage = 2;
                                 },
                                 30, 2, 120, 0.1f, 4},
                      FactorCase{"CriticalAndPiercing",
                                 [] {
                                   // The critical bonus is added, 0.1 + 0.2 = 0.3, while the
                                   // piercing bonus multiplies, 4 × 2.5 = 10.
                                   TeamFactor::TeamCriticalHit = 0.2f;
                                   TeamFactor::TeamFactorPerforationLength = 2.5f;
                                 },
                                 30, 2, 40, 0.3f, 10}),
    [](const auto& info) { return info.param.name; });

class WeaponTest : public coverline::testing::EngineTest {};

TEST_F(WeaponTest, FactorsGoBackToTheirDefaults) {
  TeamFactor::TeamFactorDamage = 3;
  TeamFactor::TeamCriticalHit = 0.5f;
  TeamFactor::TeamFactorInitialHealth = 2;
  TeamFactor::ResetTeamValues();
  // The critical bonus is the odd one out: it returns to 0, since it is a summand, and the two
  // multipliers return to 1.
  EXPECT_EQ(TeamFactor::TeamFactorDamage, 1);
  EXPECT_EQ(TeamFactor::TeamCriticalHit, 0);
  EXPECT_EQ(TeamFactor::TeamFactorInitialHealth, 1);

  // An engine reset is a new run: neither the formation's nor the perk's bonus carries over.
  TeamFactor::TeamFactorextraclipbullets = 1.5f;
  PerkFactor::PerkFactorDamage = 2;
  PerkFactor::PerkFactorextraclipbullets = 4;
  // If the bonuses survived this call, the weapon below would hold 10 × 1.5 + 4 = 19 bullets and
  // do 40 × 2 = 80 damage.
  engine::Runtime::Reset();
  PlayerWeapon w;
  w.WeaponParams().setClipSize(10);
  w.WeaponParams().setDamage(40);
  EXPECT_EQ(w.CalculateClipSize(), 10);
  EXPECT_FLOAT_EQ(w.CalculateDamage(), 40);
}

// The weapon's 0.1 and the team's 0.2 make a rate of 0.3, measured here over many random shots.
TEST_F(WeaponTest, CriticalShotsFollowTheCombinedRate) {
  PlayerWeapon w;
  w.WeaponParams().setDamage(10);
  w.WeaponParams().setCriticalRate(0.1f);
  w.WeaponParams().setCriticalMultiplier(3);
  TeamFactor::TeamCriticalHit = 0.2f;
  int criticals = 0;
  constexpr int kShots = 20000;
  for (int i = 0; i < kShots; ++i) {
    bool critical = false;
    // GetDamage reports through its reference argument whether this shot was critical. The flag
    // and the returned damage must agree: 10 × 3 = 30 with it, 10 without.
    const float damage = w.GetDamage(critical);
    EXPECT_FLOAT_EQ(damage, critical ? 30.0f : 10.0f);
    criticals += critical;
  }
  // With 20000 shots the standard deviation of the share is about 0.003, so a margin of 0.02 is
  // some six deviations wide. Random failures are practically excluded, yet a rate of 0.1 or 0.2
  // would still be noticed.
  EXPECT_NEAR(static_cast<double>(criticals) / kShots, 0.3, 0.02);
}

// --- dispersion ---

TEST_F(WeaponTest, OnlyBlastWeaponsDisperseAndTheBurstWidensIt) {
  // The aim runs exactly along z, so the x and y of a dispersed direction are the deviation
  // itself.
  const Vector3 aim(0, 0, 1);
  // This weapon has dispersion ratios and five shots in its burst but is not a blast weapon, so
  // neither may have any effect.
  PlayerWeapon single;
  single.WeaponParams().setDispersionRatioMin(0.1f);
  single.WeaponParams().setDispersionRatioMax(0.1f);
  for (int i = 0; i < 5; ++i) single.AddShootToBurst();
  const Vector3 same = single.ApplyDispersion(aim);
  EXPECT_EQ(same.x, 0);
  EXPECT_EQ(same.y, 0);
  EXPECT_EQ(single.CurrentDispersion(), 0);

  PlayerWeapon blast;
  blast.WeaponParams().setBlastWeapon(true);
  blast.WeaponParams().setDispersionRatioMin(0.02f);
  blast.WeaponParams().setDispersionRatioMax(0.05f);
  // The widening depends on the shots already counted in the burst. With none counted, even a
  // blast weapon fires exactly along the aim.
  const Vector3 first = blast.ApplyDispersion(aim);  // no shot in the burst yet
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(first.z, 1);

  // Second shot: at most ratio × 1 sideways and ratio × 0.5 up or down.
  blast.AddShootToBurst();
  // The bounds below come from the maximum ratio of 0.05: 0.05 × 1 = 0.05 on x and 0.05 × 0.5 =
  // 0.025 on y.
  float widest = 0;
  float largestX = 0;
  float largestY = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vector3 d = blast.ApplyDispersion(aim);
    EXPECT_LE(std::fabs(d.x), 0.05f);
    EXPECT_LE(std::fabs(d.y), 0.025f);
    // The deviation is added across the aim and the direction is not normalised afterwards, so z
    // stays exactly 1.
    EXPECT_EQ(d.z, 1);
    largestX = std::max(largestX, std::fabs(d.x));
    largestY = std::max(largestY, std::fabs(d.y));
    // Kept over both axes and all calls, for the comparison with CurrentDispersion after the loop.
    widest = std::max({widest, std::fabs(d.x), std::fabs(d.y)});
  }
  EXPECT_GT(largestX, 0.03f);  // the bounds are reached, not just respected
  EXPECT_GT(largestY, 0.015f);
  // CurrentDispersion is the widest deviation on either axis since the burst began, not that of
  // the latest shot. It therefore matches the maximum gathered over all 2000 calls.
  EXPECT_FLOAT_EQ(blast.CurrentDispersion(), widest);

  // A long burst is capped on each axis.
  for (int i = 0; i < 40; ++i) blast.AddShootToBurst();
  // The burst now counts 41 shots, enough for the uncapped spread to pass the limit on x.
  bool capped = false;
  for (int i = 0; i < 500; ++i) {
    const Vector3 d = blast.ApplyDispersion(aim);
    EXPECT_LE(std::fabs(d.x), WeaponParams::MAX_DEVIATION);
    EXPECT_LE(std::fabs(d.y), WeaponParams::MAX_DEVIATION);
    // Exact comparison of floats is right here, because a capped deviation is the constant itself
    // and not a computed value close to it.
    capped = capped || std::fabs(d.x) == WeaponParams::MAX_DEVIATION;
  }
  EXPECT_TRUE(capped);
  EXPECT_FLOAT_EQ(blast.CurrentDispersion(), WeaponParams::MAX_DEVIATION);

  // Ending the burst clears the shot count and the widest deviation together, so the next burst
  // starts straight again.
  blast.StopBurst();
  EXPECT_EQ(blast.ShootInBurst(), 0);
  EXPECT_EQ(blast.CurrentDispersion(), 0);
  // A new shot and a dispersed direction first, so that Reload has a burst to end. Without them
  // the zeros below would already hold from StopBurst.
  blast.AddShootToBurst();
  blast.ApplyDispersion(aim);
  blast.Reload();
  EXPECT_EQ(blast.ShootInBurst(), 0);
  EXPECT_EQ(blast.CurrentDispersion(), 0);
}

// --- line of fire ---

// A scene along +z: the shot starts at the origin and looks down the z axis. Targets are thin
// boxes across the aim at the given depth.
class Range {
 public:
  // Builds a target centred on the aim and returns its object, so that a case can add the
  // component that decides how the shot treats it. With a parent given, the collider becomes part
  // of a larger body such as a soldier or a mech.
  GameObject* Box(const std::string& name, float z, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->setParent(parent->transform());
    go->transform()->setPosition(Vector3(0, 0, z));
    go->AddComponent<engine::BoxCollider>()->setSize({2, 2, 0.2f});
    return go;
  }
  // A bare collider without any gameplay component. The shot records it as Type::NONE with no
  // damage, though it may still use up some of the shot's strength.
  GameObject* Wall(float z) { return Box("wall", z); }

  // The root carries the controller but no collider; what can be hit is the chest box below it.
  // Its multiplier of 0.75 is why a shot of 100 is recorded as 75 on these soldiers.
  EnemyController* Soldier(float z, float health = 100, bool active = true) {
    GameObject* root = GameObject::Create("soldier");
    auto* soldier = root->AddComponent<EnemyController>();
    soldier->damage_objetive = health;
    soldier->isActivo = active;
    Part(soldier, z, EnemyBodyParameter::pecho, 0.75f);
    return soldier;
  }
  // A collider of a soldier's body.
  EnemyBodyParameter* Part(EnemyController* soldier, float z, int zone, float multiplier) {
    // Being a child of the soldier's object is the only link to the controller that is set up
    // here, so the parent must not be left out.
    GameObject* go = Box("bodypart", z, soldier->gameObject());
    auto* body = go->AddComponent<EnemyBodyParameter>();
    body->zone_body = zone;
    body->damage_multiplier = multiplier;
    return body;
  }
  DestructibleShield* Shield(float z, float thickness, float health) {
    auto* shield = Box("shield", z)->AddComponent<DestructibleShield>();
    // Thickness is what the shot loses on its way into the shield, and Damage is the shield's
    // health, which is lost behind it. With 30 and 50, a shot of 100 hits for 70 and goes on with
    // 20.
    shield->Thickness = thickness;
    shield->Damage = health;
    // Called by hand once both values are in place, since AddComponent returns before they are
    // set.
    shield->Awake();
    return shield;
  }
  // A mech whose collider is its left cannon; `bare`: its side cannons and cabin are already
  // gone, so that the cannon's hits reach the machine itself.
  MechController* Mech(float z, float health, bool bare = false) {
    GameObject* root = GameObject::Create("mech");
    auto* mech = root->AddComponent<MechController>();
    mech->damage_global = health;
    mech->isActivo = true;
    // All three flags follow `bare`. MechKilledCountsItsDeath sets them, so its 500 damage is
    // measured against the machine's 300 health and a death is foreseen.
    mech->isLeftDamaged = mech->isRightDamaged = mech->isCabinaDamaged = bare;
    mech->CleanAccumulatedDamage();
    auto* part = Box("leg", z, root)->AddComponent<mechPart>();
    // The part needs this link to count as a mech: MechPartWithoutMechFallsThrough leaves it out
    // and gets a plain hit.
    part->mymechParent = mech;
    // This number comes back as parteToDamage in the record, which MechStopsTheShot checks.
    part->tipoParteMech = 2;
    return mech;
  }
};

// One expected record.
struct Rec {
  Type type;
  // The damage after the body part's multiplier, as in 90 × 0.75 = 67.5 for a chest behind a wall.
  float damage;
  float delay;
};

struct Expected {
  // The cases fill this struct by position, so a member added in the middle would silently shift
  // the numbers behind it. For example, {…, 3, true, 2, 1, 1} means three soldiers hit, an
  // accurate shot, two enemies dead, one of them a boss, and one headshot.
  std::vector<Rec> records;
  size_t enemies = 0;
  bool accurate = false;
  // This and the counters below are what the shot is expected to add, not totals.
  int enemiesDied = 0;
  int bossesDied = 0;
  int headshots = 0;
  int civilesDied = 0;
  int jeeps = 0;
  int jeepsMoving = 0;
};

struct FireCase {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  float damage;
  float piercing;
  // Fills the scene before the weapon is made. It uses no return value, so a check has to look its
  // targets up again by type.
  std::function<void(Range&)> build;
  Expected want;
  // Further checks on the result and the scene.
  std::function<void(const WeaponShootResult&)> check = nullptr;
  // Further weapon values.
  std::function<void(PlayerWeapon&)> tune = nullptr;
};

void PrintTo(const FireCase& c, std::ostream* os) {
  *os << c.name;
}

class LineOfFireTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<FireCase> {};

// Builds the scene of the case, computes a single shot along z and compares the result in three
// layers: the raw hits, the records made from them, and the foreseen statistics.
TEST_P(LineOfFireTest, RecordsAndPredictsTheShot) {
  const FireCase& c = GetParam();
  Range range;
  c.build(range);
  PlayerWeapon w;
  w.WeaponParams().setDamage(c.damage);
  w.ProjectilesParams().setPiercingDistance(c.piercing);
  w.ProjectilesParams().setHitMask(engine::Physics::AllLayers);
  // Runs after the common values, so a case can override them as well as add to them.
  if (c.tune) c.tune(w);
  // A start other than zero shows two things: the result's counter continues from the mission's (4
  // + the deaths of this shot), and the mission's own counter still reads 4 afterwards.
  MissionTempData::enemiesDied = 4;  // the counters start from the mission's

  const WeaponShootResult r = w.CalculateLineOfFire(Vector3(0, 0, 0), Vector3(0, 0, 1));

  // The list holds at least the far point even when nothing is hit. The assertion also protects
  // the calls to back() below.
  ASSERT_FALSE(r.AllHits.empty());
  const Vector3 far = r.AllHits.back().point;
  EXPECT_FLOAT_EQ(far.z, PlayerWeapon::kRange);
  // The last entry is the end of the range and not a target, hence no collider.
  EXPECT_EQ(r.AllHits.back().collider, nullptr);
  // Compares neighbours among the real hits only: the bound i + 1 < size leaves out the far point
  // at the end, and cannot wrap around as an unsigned size minus one could.
  for (size_t i = 1; i + 1 < r.AllHits.size(); ++i)
    EXPECT_LE(r.AllHits[i - 1].distance, r.AllHits[i].distance) << "sorted, nearest first";

  // Stops the test on a wrong count, because the loop below indexes the expected records with the
  // same i.
  ASSERT_EQ(r.Hits.size(), c.want.records.size());
  for (size_t i = 0; i < r.Hits.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(r.Hits[i].Type, c.want.records[i].type);
    EXPECT_FLOAT_EQ(r.Hits[i].DamageToApply, c.want.records[i].damage);
    // Delays come from distances computed in floats, so they are compared with a small margin.
    EXPECT_NEAR(r.Hits[i].delayToApply, c.want.records[i].delay, 1e-4f);
  }
  EXPECT_EQ(r.Enemies.size(), c.want.enemies);
  EXPECT_EQ(r.isDisparoCertero, c.want.accurate);
  EXPECT_EQ(r.Stats.enemiesDied, 4 + c.want.enemiesDied);
  EXPECT_EQ(r.Stats.bossesDied, c.want.bossesDied);
  EXPECT_EQ(r.Stats.headshots, c.want.headshots);
  EXPECT_EQ(r.Stats.civilesDied, c.want.civilesDied);
  EXPECT_EQ(r.Stats.num_jeepDestrozadosTotal, c.want.jeeps);
  EXPECT_EQ(r.Stats.num_jeepDestrozadosEnMovimiento, c.want.jeepsMoving);
  EXPECT_EQ(MissionTempData::enemiesDied, 4) << "the mission's counters are not touched";
  if (c.check) c.check(r);
}

// Delays: 0.1 s per metre behind the first hit (box faces are 0.1 in front of their centres).
const FireCase kFireCases[] = {
    FireCase{"NothingHitGivesTheFarPointOnly",
             100,
             10,
             [](Range&) {},
             {},
             [](const WeaponShootResult& r) {
               // The far point is listed among the raw hits but makes no record.
               EXPECT_EQ(r.AllHits.size(), 1u);
               EXPECT_TRUE(r.Hits.empty());
             }},
    FireCase{"PiercingZeroStopsAtTheFirstHit",
             100,
             0,
             [](Range& s) {
               // The soldier is only 1 m behind the wall but gets no record. He is still among the
               // raw hits: wall, soldier and far point make 3.
               s.Wall(5);
               s.Soldier(6);
             },
             {{{Type::NONE, 0, 0}}},
             [](const WeaponShootResult& r) { EXPECT_EQ(r.AllHits.size(), 3u); }},
    FireCase{"WallCostsTen",
             100,
             10,
             [](Range& s) {
               // The wall takes 10, so 90 reaches the soldier and his chest multiplier makes it
               // 67.5. He stands 3 m behind the wall, hence 0.3 s.
               s.Wall(5);
               s.Soldier(8);
             },
             {{{Type::NONE, 0, 0}, {Type::ENEMY, 90 * 0.75f, 0.3f}}, 1, true}},
    FireCase{"WeakShotStopsInTheWall",
             8,
             10,
             [](Range& s) {
               // 8 - 10 leaves nothing, so the second wall gets no record although it is well
               // within the piercing distance.
               s.Wall(5);
               s.Wall(6);
             },
             {{{Type::NONE, 0, 0}}}},
    FireCase{"ShieldThickness30With100Damage",
             100,
             10,
             [](Range& s) {
               s.Shield(5, 30, 50);
               s.Wall(6);
               s.Wall(7);
             },
             // 70 through the shield, 70 - 50 = 20 behind
             // it, 10 after the first wall.
             {{{Type::SHIELD, 70, 0}, {Type::NONE, 0, 0.1f}, {Type::NONE, 0, 0.2f}}, 0, true}},
    FireCase{"ShieldThickerThanTheShot",
             20,
             10,
             [](Range& s) {
               // 20 - 30 is below zero and is recorded as 0, not as a negative damage. The shield
               // still gets its record and the shot still counts as accurate, but the wall is not
               // reached.
               s.Shield(5, 30, 50);
               s.Wall(6);
             },
             {{{Type::SHIELD, 0, 0}}, 0, true}},
    FireCase{"MechStopsTheShot",
             500,
             10,
             [](Range& s) {
               // The wall gets no record. The mech's 1000 health exceeds the 500 of the shot, so
               // no death is foreseen either.
               s.Mech(5, 1000);
               s.Wall(6);
             },
             {{{Type::MECH, 500, 0}}, 0, true},
             [](const WeaponShootResult& r) {
               EXPECT_EQ(r.Hits[0].parteToDamage, 2);
               EXPECT_EQ(r.HitsCount, 1);
             }},
    FireCase{"MechKilledCountsItsDeath",
             500,
             10,
             [](Range& s) { s.Mech(5, 300, true)->isBoss = true; },
             {{{Type::MECH, 500, 0}}, 0, true, 1, 1}},
    FireCase{"MechPartWithoutMechFallsThrough",
             100,
             10,
             [](Range& s) { s.Box("leg", 5)->AddComponent<mechPart>(); },
             {{{Type::NONE, 0, 0}}}},
    FireCase{"DroneStopsWhateverIsLeft",
             1000,
             10,
             [](Range& s) {
               // 1000 damage against 10 health would leave plenty, but a drone ends the shot in
               // any case: the wall gets no record. The drone's death is counted.
               auto* drone = s.Box("drone", 5)->AddComponent<dronController>();
               drone->damage_global = 10;
               drone->isActivo = true;
               s.Wall(6);
             },
             {{{Type::DRON, 1000, 0}}, 0, true, 1}},
    FireCase{"SpiderPartRecordsPartAndRobot",
             100,
             10,
             [](Range& s) {
               // The collider sits on a leg with a health of its own, 60, while the robot has 500.
               // The shot of 100 exceeds the first and not the second.
               GameObject* root = GameObject::Create("spider");
               auto* spider = root->AddComponent<SpiderController>();
               spider->damage_global = 500;
               spider->IsActivo = true;
               auto* part = s.Box("leg", 5, root)->AddComponent<SpiderDestructible>();
               // Ties the part to the robot, so that the record can name both of them.
               part->Root = spider;
               part->SetInitialDamage(60);
               part->Initialize();
             },
             // The part's own health going foresees no kill: only the robot's body does.
             {{{Type::SPIDER, 100, 0}}, 0, true},
             [](const WeaponShootResult& r) {
               // An assertion and not an expectation, because the next lines dereference the
               // pointer.
               ASSERT_TRUE(r.Hits[0].spiderhit);
               EXPECT_TRUE(r.Hits[0].spiderhit->myspidercontrol);
               EXPECT_TRUE(r.Hits[0].spiderhit->part);
             }},
    FireCase{"DeadSoldierAbsorbs",
             100,
             10,
             [](Range& s) {
               // The dead soldier makes no record and costs nothing: the one behind him gets the
               // full 100 × 0.75 = 75. He still is the first hit from which delays are counted, so
               // 3 m give 0.3 s.
               s.Soldier(5)->isDead = true;
               s.Soldier(8);
             },
             {{{Type::ENEMY, 75, 0.3f}}, 1, true}},
    FireCase{"InactiveSoldierAbsorbs",
             100,
             10,
             [](Range& s) {
               // He gets no record and is not listed among the enemies, yet the shot counts as
               // accurate. The wall behind him is reached 0.1 s later.
               s.Soldier(5, 100, false);
               s.Wall(6);
             },
             {{{Type::NONE, 0, 0.1f}}, 0, true}},
    FireCase{"SecondColliderOfOneSoldierFallsThrough",
             100,
             10,
             [](Range& s) {
               EnemyController* soldier = s.Soldier(5);
               // The lower multiplier of 0.3 appears nowhere in the expected records, since a
               // soldier is damaged once per shot, through the collider hit first.
               s.Part(soldier, 6, EnemyBodyParameter::piernas, 0.3f);
             },
             // The legs make no second soldier record: they
             // are a plain hit.
             {{{Type::ENEMY, 75, 0}, {Type::NONE, 0, 0.1f}}, 1, true}},
    FireCase{"SoldierDamageTakenCostsTheShot",
             100,
             10,
             [](Range& s) {
               // What the shot loses is the damage the soldier has already taken, not his health:
               // 100 - 60 = 40 goes on, and 40 × 0.75 = 30 arrives at the second one. Soldiers
               // with no earlier damage let the whole shot through.
               s.Soldier(5, 1000)->damage = 60;
               s.Soldier(7);
             },
             {{{Type::ENEMY, 75, 0}, {Type::ENEMY, 30, 0.2f}}, 2, true}},
    FireCase{"PredictedKillsAndHeadshots",
             100,
             10,
             [](Range& s) {
               // Soldier() would add a chest collider, and this boss must be hit on the head only.
               // 100 × 1 against 80 health kills him, which gives the boss death and the headshot.
               // With the second soldier that makes two deaths.
               EnemyController* boss = GameObject::Create("boss")->AddComponent<EnemyController>();
               boss->damage_objetive = 80;
               boss->isActivo = true;
               boss->isBoss = true;
               s.Part(boss, 5, EnemyBodyParameter::cabeza, 1);
               s.Soldier(7, 50);   // chest: 75 kills, no headshot
               s.Soldier(9, 500);  // survives
             },
             {{{Type::ENEMY, 100, 0}, {Type::ENEMY, 75, 0.2f}, {Type::ENEMY, 75, 0.4f}},
              3,
              true,
              2,
              1,
              1}},
    FireCase{"PendingKillIsNotCountedTwice",
             100,
             10,
             [](Range& s) {
               // His 50 health is already covered by the 60 on its way, so his death belongs to
               // the earlier shot. This one still records its 75 but adds no death.
               EnemyController* soldier = s.Soldier(5, 50);
               soldier->AccumulateDamage(60);  // an earlier shot on its way kills it
             },
             {{{Type::ENEMY, 75, 0}}, 1, true}},
    FireCase{"CivilianHitAtOnceAndCounted",
             100,
             10,
             [](Range& s) {
               // A civilian makes no record and does not weaken the shot: the soldier behind gets
               // the full 75. The civilian counter goes up although 100 damage is far below the
               // 500 health, so it counts hits on civilians here.
               auto* civilian = s.Box("civilian", 5)->AddComponent<civilianController>();
               civilian->damageobjetive = 500;
               civilian->isActivo = true;  // walking in the mission: an inactive one takes no hits
               s.Soldier(7);
             },
             {{{Type::ENEMY, 75, 0.2f}}, 1, true, 0, 0, 0, 1},
             [](const WeaponShootResult&) {
               auto* civilian = engine::FindObjectOfType<civilianController>();
               // The damage is there as soon as the line of fire has been calculated, with no
               // record for a later step to apply.
               EXPECT_FLOAT_EQ(civilian->damage, 100);
             }},
    FireCase{"UnharmedCivilianStillCounted",
             100,
             10,
             [](Range& s) {
               auto* civilian = s.Box("civilian", 5)->AddComponent<civilianController>();
               civilian->damageobjetive = 500;
               // This flag keeps the damage at 0 but does not keep the hit out of the statistics.
               civilian->PlayerNoDamage = true;
             },
             {{}, 0, false, 0, 0, 0, 1},
             [](const WeaponShootResult&) {
               EXPECT_EQ(engine::FindObjectOfType<civilianController>()->damage, 0);
             }},
    FireCase{"GrenadeExplodesAndStopsTheShot",
             100,
             10,
             [](Range& s) {
               // Like a civilian, a grenade reacts during the calculation itself and leaves no
               // record. Unlike one, it ends the shot, so the wall is missing from the expected
               // records, and the hit counts as accurate.
               s.Box("grenade", 5)->AddComponent<GrenadeController>();
               s.Wall(6);
             },
             {{}, 0, true},
             [](const WeaponShootResult&) {
               EXPECT_TRUE(engine::FindObjectOfType<GrenadeController>()->ExplodedByPlayer());
             }},
    FireCase{"VehiclePartDestroyedCountsTheJeep",
             100,
             10,
             [](Range& s) {
               auto* jeep = GameObject::Create("jeep")->AddComponent<JeepControllerAni>();
               // Makes the destroyed jeep count in both jeep counters, the total and the one for
               // moving jeeps.
               jeep->isInMovimiento = true;
               auto* part = s.Box("door", 5, jeep->gameObject())->AddComponent<DestructionSimple>();
               // 100 damage exceeds the door's 40, so it is destroyed. The link to the jeep below
               // is what turns this into a destroyed jeep and an accurate shot.
               part->actualDamage = 40;
               part->JeepLinked = jeep;
               s.Wall(6);
             },
             {{{Type::DESTRUCTIBLE, 100, 0}, {Type::NONE, 0, 0.1f}}, 0, true, 0, 0, 0, 0, 1, 1}},
    FireCase{"PlainDestructibleIsNotAccurate",
             100,
             10,
             [](Range& s) {
               // The crate is destroyed like the jeep's door, but it has no vehicle linked to it.
               // No counter moves and the shot is not accurate.
               s.Box("crate", 5)->AddComponent<DestructionSimple>()->actualDamage = 30;
               s.Wall(6);
             },
             {{{Type::DESTRUCTIBLE, 100, 0}, {Type::NONE, 0, 0.1f}}}},
    FireCase{
        "DebrisBelowZeroHealthCostsNothing",
        100,
        10,
        [](Range& s) {
          auto* debris = s.Box("debris", 5)->AddComponent<DestructionSimple>();
          // Subtracting a health of -20 would strengthen the shot to 120. The crate behind must
          // get exactly 100.
          debris->actualDamage = -20;
          debris->isDamaged = true;
          s.Box("crate", 6)->AddComponent<DestructionSimple>()->actualDamage = 30;
          s.Wall(7);
        },
        {{{Type::DESTRUCTIBLE, 100, 0}, {Type::DESTRUCTIBLE, 100, 0.1f}, {Type::NONE, 0, 0.2f}}}},
    FireCase{"LooseBodyCostsFive",
             100,
             10,
             [](Range& s) {
               // A kinematic body is recorded too, with the full strength of the shot at that
               // point. The wall's record then shows that the shot went on.
               s.Box("barrel", 5)->AddComponent<engine::Rigidbody>()->isKinematic = true;
               s.Wall(6);
             },
             {{{Type::RIGIDBODY, 100, 0}, {Type::NONE, 0, 0.1f}}},
             [](const WeaponShootResult& r) { EXPECT_TRUE(r.Hits[0].myrigidbody); }},
    FireCase{"BeyondPiercingIsSkipped",
             100,
             2,
             [](Range& s) {
               // Piercing is measured from the first hit, not from the muzzle. The wall at 6 is 1
               // m behind it and counts; the one at 9 is 4 m behind and is skipped, though the
               // shot still has 80 left.
               s.Wall(5);
               s.Wall(6);
               s.Wall(9);
             },
             {{{Type::NONE, 0, 0}, {Type::NONE, 0, 0.1f}}}},
    FireCase{"ShieldOfASoldierIsTheShieldsHit",
             100,
             10,
             [](Range& s) {
               EnemyController* soldier = s.Soldier(6);
               DestructibleShield* shield = s.Shield(5, 30, 500);
               // The shield now hangs below the soldier, as his body parts do. Its hit must still
               // be taken as the shield's and not as one on the soldier found further up.
               shield->transform()->setParent(soldier->transform());
               soldier->HasShield = true;
               soldier->Shield = shield;
             },
             // 70 through the shield, 70 - 500 left behind it: the soldier is not reached.
             {{{Type::SHIELD, 70, 0}}, 0, true}},
    FireCase{"CriticalShotMultipliesEveryRecord",
             50,
             10,
             [](Range& s) {
               // The multiplier applies before the wall takes its share: 50 × 2 = 100, minus 10 is
               // 90, × 0.75 = 67.5. The other way round it would be (50 - 10) × 2 × 0.75 = 60.
               s.Wall(5);
               s.Soldier(7, 1000);
             },
             {{{Type::NONE, 0, 0}, {Type::ENEMY, 90 * 0.75f, 0.2f}}, 1, true},
             [](const WeaponShootResult& r) { EXPECT_TRUE(r.CriticalShoot); },
             [](PlayerWeapon& w) {
               // A rate of 1 makes the critical shot certain, so the case does not depend on
               // chance.
               w.WeaponParams().setCriticalRate(1);
               w.WeaponParams().setCriticalMultiplier(2);
             }},
    FireCase{"MutantLetsTheRestThrough",
             100,
             10,
             [](Range& s) {
               // Its death is counted, 100 against 40 health, and the wall behind still gets a
               // record. A mech or a drone would have ended the shot.
               auto* mutant = s.Box("mutant", 5)->AddComponent<MutantController>();
               mutant->damage_global = 40;
               mutant->isActivo = true;
               s.Wall(6);
             },
             {{{Type::MUTANT, 100, 0}, {Type::NONE, 0, 0.1f}}, 0, true, 1}},
    FireCase{"SpiderWithoutPartsIsHitOnItsBody",
             100,
             10,
             [](Range& s) {
               // The controller sits on the collider's own object, so the record names the robot
               // and leaves the part empty. The robot ends the shot: the wall gets no record.
               auto* spider = s.Box("spider", 5)->AddComponent<SpiderController>();
               spider->damage_global = 500;
               spider->IsActivo = true;
               s.Wall(6);
             },
             {{{Type::SPIDER, 100, 0}}, 0, true},
             [](const WeaponShootResult& r) {
               ASSERT_TRUE(r.Hits[0].spiderhit);
               EXPECT_FALSE(r.Hits[0].spiderhit->part);
             }},
    FireCase{"InactiveScriptedEnemyAbsorbs",
             100,
             10,
             [](Range& s) {
               // isActive is left unset on the turret, so it makes no record and its 50 health
               // costs nothing. As the first hit it still starts the delays, which is why the
               // laser 1 m behind has 0.1 s.
               s.Box("turret", 5)->AddComponent<CustomEnemy>()->CurrentHealth = 50;
               auto* live = s.Box("laser", 6)->AddComponent<CustomEnemy>();
               live->CurrentHealth = 30;
               live->isActive = true;
               s.Wall(7);
             },
             // 100 on the live one, then 100 - 30 reaches the wall.
             {{{Type::CUSTOM_ENEMY, 100, 0.1f}, {Type::NONE, 0, 0.2f}}, 0, true, 1}},
};

INSTANTIATE_TEST_SUITE_P(Weapon, LineOfFireTest, ::testing::ValuesIn(kFireCases),
                         [](const auto& info) { return info.param.name; });

// --- the projectile visual ---

TEST_F(WeaponTest, ProjectileTemplateLoadsOnceOrReportsItsName) {
  PlayerWeapon w;
  w.LoadParams();  // no name: nothing to load
  EXPECT_FALSE(w.ProjectilesParams().Prefab());
  EXPECT_FALSE(LogContains("Wrong prefab name"));

  w.ProjectilesParams().setPrefabName("Prefabs/NoSuchBullet");
  // The failed load leaves the template empty and logs a single error. The earlier call without a
  // name must not have logged one.
  w.LoadParams();
  EXPECT_FALSE(w.ProjectilesParams().Prefab());
  EXPECT_EQ(CountLog("Wrong prefab name for the projectile"), 1u);

  w.ProjectilesParams().setPrefabName("Prefabs/bulletline");
  w.LoadParams();
  ASSERT_TRUE(w.ProjectilesParams().Prefab());
  // The loaded template stays inactive, so that only its copies act in the scene. A spawned
  // projectile therefore has to be switched on, as the next test checks.
  EXPECT_FALSE(w.ProjectilesParams().Prefab()->root()->activeSelf());
}

TEST_F(WeaponTest, SpawnedProjectileFliesFromTheMuzzle) {
  PlayerWeapon w;
  w.WeaponParams().setCadency(0.15f);
  w.ProjectilesParams().setPrefabName("Prefabs/bulletline");
  w.LoadParams();
  // The gun stands at the origin, so a height of 1 on the projectile can only come from the
  // positions passed to SpawnProjectile.
  GameObject* gun = GameObject::Create("gun");
  w.setWeapon(gun->transform());
  w.setMuzzle(gun->transform());
  engine::RaycastHit target;
  target.point = Vector3(0, 0, 30);
  w.SpawnProjectile(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0), Vector3(0, 1, 0), target,
                    nullptr);
  auto* projectile = engine::FindObjectOfType<Projectile>();
  ASSERT_NE(projectile, nullptr);
  EXPECT_TRUE(projectile->gameObject()->activeSelf());
  EXPECT_TRUE(projectile->IgnoreTimeScale);
  EXPECT_EQ(projectile->WeaponMuzzle.get(), gun->transform());
  EXPECT_FLOAT_EQ(projectile->transform()->position().y, 1);
  EXPECT_FLOAT_EQ(projectile->Target().point.z, 30);
  // The projectile gets its cadency from the weapon that fires it.
  EXPECT_FLOAT_EQ(projectile->Cadency(), 0.15f);
}

TEST_F(WeaponTest, PooledProjectilesAndTheirErrors) {
  PlayerWeapon w;
  w.ProjectilesParams().setPrefabName("Prefabs/bulletline");
  auto* pool = GameObject::Create("pool")->AddComponent<GameObjectPool>();
  // The size is set before CreateProjectilesPool, which makes that many objects.
  pool->PoolSize = 2;
  // The pool has to be attached before LoadParams, since that call hands it the name of the
  // template.
  w.setPool(pool);
  w.LoadParams();
  EXPECT_EQ(pool->PrefabName, "Prefabs/bulletline");
  w.CreateProjectilesPool();
  // A second call must not add another two objects, so the free count stays at 2.
  w.CreateProjectilesPool();  // once
  EXPECT_EQ(pool->freeCount(), 2u);
  // Three shots on a pool of two: the first two take its objects, and the third logs an error and
  // spawns nothing.
  engine::RaycastHit target;
  for (int i = 0; i < 3; ++i)
    w.SpawnProjectile(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 0), Vector3(0, 0, 0),
                      target, nullptr);
  EXPECT_EQ(pool->usedCount(), 2u);
  EXPECT_EQ(CountLog("All pooled objects are in use!"), 1u);
  // Each projectile knows the pool it was taken from.
  for (auto* p : engine::FindObjectsOfType<Projectile>()) EXPECT_EQ(p->Pool.get(), pool);

  PlayerWeapon bare;
  // This template loads correctly but carries no Projectile component, so the error is logged when
  // it is spawned and not when it is loaded.
  bare.ProjectilesParams().setPrefabName("Prefabs/casquillo");  // no Projectile on it
  bare.LoadParams();
  bare.SpawnProjectile(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 0), Vector3(0, 0, 0),
                       target, nullptr);
  EXPECT_EQ(CountLog("No projectile object for the projectil. WTF?"), 1u);
}

// --- the game's weapons ---

TEST_F(WeaponTest, EveryWeaponOfTheGameIsReadyToFire) {
  std::unique_ptr<CardTables> tables = CardTables::Load("Data");
  ASSERT_TRUE(tables);
  // With an empty list the loop below would pass without having checked a weapon.
  ASSERT_FALSE(tables->weapons.weaponslist.empty());
  for (const DataWeapon& def : tables->weapons.weaponslist) {
    // Adds the weapon's name to any failure inside the loop, as all weapons share the same checks.
    SCOPED_TRACE(def.weapon_name);
    PlayerWeapon w(def.MissionParameters());
    EXPECT_GT(w.CalculateClipSize(), 0);
    EXPECT_GT(w.CalculateDamage(), 0);
    EXPECT_GT(w.CalculateReloadTime(), 0);
    const engine::LayerMask mask = w.ProjectilesParams().HitMask();
    for (int layer : {0, 8, 11, 17}) EXPECT_TRUE(mask.Contains(layer)) << layer;
    for (int layer : {2, 5, 12}) EXPECT_FALSE(mask.Contains(layer)) << layer;  // never the player
    w.LoadParams();
    // An empty name is accepted from a bazooka alone. Its missile template is then checked
    // instead, both that it loads and that it has the component that flies it.
    if (w.ProjectilesParams().PrefabName().empty()) {
      // Only a bazooka goes without a projectile: its shots fly the bazooka's own missile.
      EXPECT_EQ(def.modeplayer, mode_player::bazooka);
      const auto missile = engine::Resources::Load<engine::Template>("Prefabs/bulletlineMisil");
      ASSERT_TRUE(missile && missile->root());
      EXPECT_TRUE(missile->root()->GetComponent<bulletTrailMisil>());
    } else {
      ASSERT_TRUE(w.ProjectilesParams().Prefab());
      EXPECT_TRUE(w.ProjectilesParams().Prefab()->root()->GetComponent<Projectile>());
    }
    const WeaponSoundsParam& sounds = w.WeaponParams().Sounds;
    // Neither list may be empty, because the loop over the clips below would then have nothing to
    // check.
    EXPECT_FALSE(sounds.ShootSfxs().empty());
    EXPECT_FALSE(sounds.ReloadSfxsNames().empty());
    for (const auto* list : {&sounds.ShootSfxs(), &sounds.ReloadSfxsNames()})
      for (const std::string& clip : *list)
        EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(clip)) << clip;
  }
  // Checked once after the loop, because the log covers the LoadParams calls of all weapons.
  EXPECT_FALSE(LogContains("Wrong prefab name"));
}

}  // namespace
