// A soldier's health as the enemy operations answer it, and its one-time set-up for each kind of
// soldier: weapon model and laser, bullet-line pool, firing interval, zombie and shotgun tuning,
// the tournament boss's label, and that a second set-up changes nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/corpse.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/tournament_mission_temp_data.h"

namespace {

using coverline::testing::SoldierTest;

// One row of the table: before changes the record of a soldier not yet set up, and check runs once
// PreStart has read it. The name becomes the suffix of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct SetupCase {
  std::string name;
  std::function<void(EnemyController&)> before;  // the record's values
  std::function<void(EnemyController&)> check;   // after PreStart
};

// Gives an empty string for a soldier without a laser, so a row can compare or search the name
// without first testing the reference.
std::string LaserOf(const EnemyController& e) {
  return e.laser_line_obj ? e.laser_line_obj->name() : "";
}

class SoldierSetupTest : public SoldierTest, public ::testing::WithParamInterface<SetupCase> {
 protected:
  // opponentData is static and outlives the fixture, so it is emptied here; otherwise the rival's
  // name from one row would still be there for the next test.
  void TearDown() override {
    TournamentMissionTempData::opponentData = {};
    SoldierTest::TearDown();
  }
};

TEST_P(SoldierSetupTest, SetsUpEachKindOfSoldier) {
  const SetupCase& c = GetParam();
  // The tournament has to exist before the soldier is made. The row is picked by its literal name,
  // so renaming it in the table means renaming it here too, or it runs without a tournament.
  if (c.name == "TournamentBossShowsTheRivalsNameLower") MakeTournament();
  EnemyController* e = Soldier("SoldierRifle", false);
  ASSERT_NE(e, nullptr);
  // The record is changed before PreStart because set-up takes effect once: a flag such as
  // IsSniper set afterwards would find the weapon, laser and pool already chosen.
  c.before(*e);
  e->PreStart();
  EXPECT_TRUE(e->initialized);
  // Set-up alone does not make the soldier active; the two flags are separate states.
  EXPECT_FALSE(e->isActivo);
  c.check(*e);
}

// Each row changes just the fields it is about and leaves the rest of the SoldierRifle template as
// it is, so the first row, which changes nothing, shows the values the others depart from.
const SetupCase kSetupCases[] = {
    {"RifleHoldsItsWeaponWithoutLaser", [](EnemyController&) {},
     [](EnemyController& e) {
       ASSERT_TRUE(e.weapon_object);
       EXPECT_EQ(e.weapon_object->transform()->parent(), e.weapon_spawn.get());
       EXPECT_TRUE(e.muzzle_spawn);
       EXPECT_EQ(LaserOf(e), "");
       EXPECT_EQ(e.poolBalas.size(), 25u);
       // The pool's root is inactive, which keeps the 25 lines under it out of the scene until a
       // shot takes one out.
       EXPECT_FALSE(e.poolBalasRoot->activeSelf());
       EXPECT_EQ(e.poolBalasRoot->name(), "poolBalasEnemy" + e.gameObject()->name());
       // An interval of 0.125 s is eight bullets a second, since 1 / 0.125 = 8.
       EXPECT_FLOAT_EQ(e.frecuenciaDisparo, 0.125f);
       EXPECT_EQ(e.muzzle_flash->transform()->localScale(), engine::Vector3(1, 1, 1));
     }},
    {"RecordWeaponNameChoosesTheModel", [](EnemyController& e) { e.weapon_prefab = "sniper"; },
     [](EnemyController& e) {
       ASSERT_TRUE(e.weapon_object);
       // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
       // test that accepts whatever is appended to the model's name.
       EXPECT_EQ(e.weapon_object->name().rfind("sniper", 0), 0u);
     }},
    {"SniperGetsTheLaserAndItsInterval",
     [](EnemyController& e) {
       e.IsSniper = true;
       e.SniperShootFrequency = 3;
     },
     [](EnemyController& e) {
       EXPECT_EQ(LaserOf(e).rfind("laser_line", 0), 0u);
       // The bazooka's laser name also contains laser_line, so the prefix test above cannot tell
       // the two lasers apart; this line does.
       EXPECT_EQ(LaserOf(e).find("bazooka"), std::string::npos);
       EXPECT_FALSE(e.laser_line_obj->activeSelf());
       EXPECT_EQ(e.laser_line_obj->transform()->parent(), e.muzzle_spawn.get());
       // The record's 3 seconds replace the rifle's 0.125, and the muzzle flash is doubled in size
       // along with it.
       EXPECT_FLOAT_EQ(e.frecuenciaDisparo, 3);
       EXPECT_EQ(e.muzzle_flash->transform()->localScale(), engine::Vector3(2, 2, 2));
     }},
    {"SniperAndBazookaGetsTheSniperLaser",
     [](EnemyController& e) {
       // With both flags set the sniper's laser wins. The order in which set-up tests the two
       // flags therefore matters.
       e.IsSniper = true;
       e.IsBazooka = true;
     },
     [](EnemyController& e) {
       EXPECT_EQ(LaserOf(e).find("bazooka"), std::string::npos);
       EXPECT_FLOAT_EQ(e.frecuenciaDisparo, e.SniperShootFrequency);
     }},
    {"BazookaGetsItsOwnLaser", [](EnemyController& e) { e.IsBazooka = true; },
     [](EnemyController& e) {
       EXPECT_NE(LaserOf(e).find("laser_line_bazooka"), std::string::npos);
       EXPECT_FLOAT_EQ(e.frecuenciaDisparo, e.SniperShootFrequency);
     }},
    {"UnarmedZombieHasNoWeaponAndNoPool",
     [](EnemyController& e) {
       // Both flags are needed for an unarmed zombie. With isZombie alone, as in the next row, the
       // zombie keeps its weapon, and in neither case are bullet lines made.
       e.isZombie = true;
       e.z_hasweapon = false;
     },
     [](EnemyController& e) {
       EXPECT_FALSE(e.weapon_object);
       EXPECT_FALSE(e.poolBalasRoot);
       EXPECT_TRUE(e.anim->GetBool("zombie"));
     }},
    {"ArmedZombieHasTheWeaponButNoPool", [](EnemyController& e) { e.isZombie = true; },
     [](EnemyController& e) {
       EXPECT_TRUE(e.weapon_object);
       EXPECT_TRUE(e.poolBalas.empty());
       // The time may differ from run to run within its limits, so the row checks the range of 2
       // to 5 and not one value.
       EXPECT_GE(e.isZombieWeaponTimeTarget, 2);
       EXPECT_LE(e.isZombieWeaponTimeTarget, 5);
     }},
    {"ShotgunOverridesItsRecord",
     [](EnemyController& e) {
       // The three values below differ on purpose from what set-up must leave: 0.5 becomes 2.5,
       // false becomes true and 0.1 becomes 0.6. A set-up that respected the record would fail
       // each check.
       e.IsShotgun = true;
       e.frecuencyShootMin = 0.5f;
       e.canShootOnWalking = false;
       e.WalkingShootingThreshold = 0.1f;
     },
     [](EnemyController& e) {
       EXPECT_FLOAT_EQ(e.WeaponType, EnemyController::SHOTGUN);
       EXPECT_TRUE(e.canShootOnWalking);
       EXPECT_FLOAT_EQ(e.frecuencyShootMin, 2.5f);
       // The firing interval follows the overridden minimum, so the override has to be in place
       // before the interval is taken from it.
       EXPECT_FLOAT_EQ(e.frecuenciaDisparo, 2.5f);
       EXPECT_FLOAT_EQ(e.idleID, 0.5f);
       EXPECT_FLOAT_EQ(e.WalkingShootingThreshold, 0.6f);
     }},
    {"SecondSetUpChangesNothing", [](EnemyController&) {},
     [](EnemyController& e) {
       // The addresses are kept from the first set-up, so that a second model or pool put in place
       // of the first is noticed even if it has the same name.
       engine::GameObject* weapon = e.weapon_object.get();
       engine::GameObject* pool = e.poolBalasRoot.get();
       const size_t keep = e.KeepLayerChildren.size();
       e.PreStart();
       EXPECT_EQ(e.weapon_object.get(), weapon);
       EXPECT_EQ(e.poolBalasRoot.get(), pool);
       // Filling the same root again would leave 50 children here, although the root's address
       // would still match.
       EXPECT_EQ(e.poolBalasRoot->transform()->childCount(), 25);
       EXPECT_EQ(e.KeepLayerChildren.size(), keep);
       EXPECT_EQ(engine::FindObjectsOfType<Corpse>(true).size(), 1u);
     }},
    {"BodyCollidersAreTriggersOnKinematicBones", [](EnemyController&) {},
     [](EnemyController& e) {
       EXPECT_EQ(e.colliders.size(), 11u);  // the weapon's collider is not on the soldier's layer
       for (const auto& c : e.colliders) EXPECT_TRUE(c->isTrigger());
       // The loop goes over pointers to the fields, so each reference is first asserted to be set
       // and then followed to its body.
       for (auto* body : {&e.hipsbody, &e.headbody, &e.leftLegBody, &e.rightForeArmBody}) {
         ASSERT_TRUE(*body);
         EXPECT_TRUE((*body)->isKinematic);
       }
       ASSERT_TRUE(e.corpse);
       EXPECT_EQ(e.corpse->gameObject()->layer(), 15);
       ASSERT_TRUE(e.corpseSensor);
       EXPECT_EQ(e.corpseSensor->transform()->parent(), e.Head.get());
       // The sensor is already attached to the head at set-up but stays disabled while the soldier
       // lives through it.
       EXPECT_FALSE(e.corpseSensor->enabled());
       EXPECT_EQ(e.KeepLayerChildren.size(), 2u);
       EXPECT_FLOAT_EQ(e.damage_slider->fillAmount(), 1);
       EXPECT_FALSE(e.enemy_name->gameObject()->activeSelf());
     }},
    {"TournamentBossShowsTheRivalsNameLower",
     [](EnemyController& e) {
       e.isBoss = true;
       // The name has to be in opponentData before PreStart, which copies it to the label and
       // shows the label that an ordinary soldier keeps hidden.
       TournamentMissionTempData::opponentData.name = "Rival";
     },
     [](EnemyController& e) {
       EXPECT_TRUE(e.enemy_name->gameObject()->activeSelf());
       EXPECT_EQ(e.enemy_name->text, "Rival");
       EXPECT_FLOAT_EQ(e.enemy_name->transform()->localPosition().y, -70);
       EXPECT_FALSE(e.alert_standard_image->gameObject()->activeSelf());
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SoldierSetupTest, ::testing::ValuesIn(kSetupCases),
                         [](const auto& info) { return info.param.name; });

// The look pivot and the bullet-line pool live outside the soldier's hierarchy: a soldier that
// goes takes them along, so that spawners making soldiers through a long mission pile none up.
TEST_F(SoldierTest, ItsLookPivotAndBulletPoolGoWithIt) {
  EnemyController* e = Soldier("SoldierRifle", false);
  ASSERT_NE(e, nullptr);
  e->PreStart();
  // The references are taken while the soldier exists, because e must not be followed after the
  // destruction. Being const, they can turn false for one reason: the object they refer to is
  // gone.
  const engine::Ref<engine::GameObject> pivot = e->looktargetpersonaje;
  const engine::Ref<engine::GameObject> pool = e->poolBalasRoot;
  ASSERT_TRUE(pivot);
  ASSERT_TRUE(pool);
  engine::Destroy(e->gameObject());
  // Destruction takes effect as the frame is completed, so one step has to pass before the
  // references are tested.
  Step();
  EXPECT_FALSE(pivot);
  EXPECT_FALSE(pool);
}

// The tournament boss holds its rival's own weapon, placed as that rival's character holds it;
// a weapon with no pose for the character leaves the boss unarmed.
TEST_F(SoldierTest, TheTournamentBossHoldsItsRivalsWeapon) {
  MakeTournament();
  DataCharacter character;
  character.id = 4;
  DataWeapon weapon;
  weapon.forgame_prefab_delayed = DelayedAsset("CentinelasPrefabs/weapons/rifle");
  DataWeapon::offsetbyCharacter pose;
  // The weapon has a single pose, for character 4. The first case finds it and is armed; the
  // second turns the rival into character 5, finds no pose and gets no weapon.
  pose.idCharacter = 4;
  pose.game_posIdle = engine::Vector3(0.1f, 0.2f, 0.3f);
  weapon.offsets.push_back(pose);
  TournamentMissionTempData::opponentData.selected_character = &character;
  TournamentMissionTempData::opponentData.selected_weapon = &weapon;
  struct {
    int character;
    bool armed;
  } const cases[] = {{4, true}, {5, false}};
  for (const auto& c : cases) {
    // opponentData holds a pointer to this local character, so changing its id here is enough for
    // the next soldier to see another rival.
    character.id = c.character;
    EnemyController* e = Soldier("SoldierRifle", false);
    e->isBoss = true;
    e->PreStart();
    ASSERT_EQ(static_cast<bool>(e->weapon_object), c.armed) << "character " << c.character;
    if (!c.armed) continue;
    EXPECT_EQ(e->weapon_object->transform()->parent(), e->weapon_spawn.get());
    EXPECT_EQ(e->weapon_object->transform()->localPosition(), pose.game_posIdle);
    EXPECT_FALSE(e->laser_line_obj);
  }
  // The static data points at the local character and weapon, so it is emptied before they go out
  // of scope.
  TournamentMissionTempData::opponentData = {};
}

// Each sound is every numbered clip of its name that exists (the digits that do not are
// skipped), the reward a single clip; a second soldier gets the very same clips.
TEST_F(SoldierTest, SoundsAreTheNumberedClipsThatExistAndTheReward) {
  EnemyController* first = Soldier();
  EnemyController* second = Soldier();
  // Pointers to members let one loop read the same list from both soldiers.
  struct {
    const char* name;
    std::vector<std::shared_ptr<engine::AudioClip>> EnemyController::*clips;
    size_t count;
  } const sounds[] = {{"fire", &EnemyController::fireAudioClips, 2},
                      {"flesh", &EnemyController::FleshImpactAudioClips, 3},
                      {"headshot", &EnemyController::HeadShotImpactAudioClips, 2},
                      {"pain", &EnemyController::PainAudioClips, 2}};
  for (const auto& s : sounds) {
    ASSERT_EQ((first->*s.clips).size(), s.count) << s.name;
    for (size_t i = 0; i < s.count; ++i) {
      ASSERT_TRUE((first->*s.clips)[i]) << s.name;
      // Comparing shared pointers compares addresses, so an equal clip loaded a second time for
      // the second soldier would fail here.
      EXPECT_EQ((first->*s.clips)[i], (second->*s.clips)[i]) << s.name;
    }
  }
  ASSERT_TRUE(first->RewardDeadAudioClip);
  EXPECT_EQ(first->RewardDeadAudioClip->name(), "sfx_bwk_rewardshot");
  EXPECT_EQ(first->RewardDeadAudioClip, second->RewardDeadAudioClip);
}

// Health is kept as damage taken; the difficulty step scales full health and damage taken by
// the same factor, so what is left scales by it too.
TEST_F(SoldierTest, HealthIsFullHealthMinusDamageTakenAndScalesWithDifficulty) {
  EnemyController* e = Soldier();
  EXPECT_FLOAT_EQ(e->GetCurrentHealth(), 100);
  e->SetCurrentHealth(37);
  EXPECT_FLOAT_EQ(e->GetCurrentHealth(), 37);
  EXPECT_FLOAT_EQ(e->damage, 63);
  for (const float f : {0.5f, 1.5f, 2.0f}) {
    // Both values are set anew in each round, otherwise the factors would pile up: 0.5 and then
    // 1.5 would give 75 instead of 150.
    e->SetInitialHealth(100);
    e->SetCurrentHealth(70);
    Enemy* asEnemy = e;
    // With factor 2, full health goes from 100 to 200 and damage taken from 30 to 60, which leaves
    // 140, or 70 * 2. Scaling full health alone would leave 170. The calls go through the base
    // class, as the difficulty operations belong to Enemy's interface.
    asEnemy->ApplyDifficultyFactorToInitialHealth(f);
    asEnemy->ApplyDifficultyFactorToHealth(f);
    EXPECT_FLOAT_EQ(asEnemy->GetCurrentHealth(), 70 * f) << "factor " << f;
    EXPECT_FLOAT_EQ(asEnemy->GetInitialHealth(), 100 * f) << "factor " << f;
  }
  e->SetDamage(4);
  e->SetDamageProbability(0.5f);
  e->ApplyDifficultyFactorToDamage(2);
  e->ApplyDifficultyFactorToDamageProbability(0.5f);
  EXPECT_FLOAT_EQ(e->GetDamage(), 8);
  EXPECT_FLOAT_EQ(e->GetDamageProbability(), 0.25f);
}

TEST_F(SoldierTest, BodyZonesTakeTheirMultipliers) {
  struct {
    int zone;
    float multiplier;
  } const cases[] = {{0, 1}, {1, 0.5f}, {2, 0.75f}, {3, 0.75f}, {4, 0.3f}, {7, 0.5f}, {-1, 0.5f}};
  for (const auto& c : cases) {
    engine::GameObject* go = engine::GameObject::Create("part");
    // The part is inactive while its component is added, so zone_body can be set before activation
    // derives the multiplier from it. On an active object the multiplier would be derived from the
    // default zone.
    go->SetActive(false);
    auto* part = go->AddComponent<EnemyBodyParameter>();
    part->zone_body = c.zone;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(part->damage_multiplier, c.multiplier) << "zone " << c.zone;
  }
  // The template's chest collider carries its zone.
  EnemyController* e = Soldier();
  auto* chest = e->Spine2->gameObject()->GetComponent<EnemyBodyParameter>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->zone_body, EnemyBodyParameter::pecho);
  EXPECT_FLOAT_EQ(chest->damage_multiplier, 0.75f);
}

}  // namespace
