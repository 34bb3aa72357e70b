// Zombie actions: the action each z_id_attack value leads to, the strike on the player, the bite
// and the fight on a civilian until its death, the jump and the quick-time request, the fight's
// results, the knock-back walk and the animation events of the zombie template; its trail, shown
// by graphics level, and its walk beside its path.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/player/player_control.h"
#include "core/saved_data.h"
#include "engine/animation/animator.h"
#include "tests/support/marker_layer.h"
#include "ui/targetting_screen.h"

namespace {

using engine::Vector3;

class ZombieTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    SetFrameRate(50);
    player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    Step();
    player->initial_life = player->actual_life = 100;
    mission->myplayercontrol = player;
  }

  // A zombie of the content's template, set up and active, facing the player from `at`.
  EnemyController* Zombie(float action, Vector3 at = {0, 0, 10}) {
    EnemyController* z = Soldier("SoldierZombie", true, at);
    z->z_id_attack = action;
    z->myplayercontrol = player;
    z->transform()->LookAt(player->transform()->position());
    return z;
  }

  // An active civilian of the content's template in the mission, with 100 of health.
  civilianController* Civilian(Vector3 at) {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/civiles/CivilianWorker");
    engine::GameObject* go = engine::Instantiate(t->root(), at, engine::Quaternion::identity());
    auto* c = go->GetComponent<civilianController>();
    c->damageobjetive = 100;
    c->isActivo = true;  // as its activation leaves it
    c->anim = go->GetComponent<engine::Animator>();
    c->myscenecontroller = mission;
    mission->map_civilians.emplace_back(c);
    return c;
  }

  static bool InZombieState(EnemyController* z, const std::string& state) {
    engine::Animator* a = z->anim.get();
    return a->GetCurrentAnimatorStateInfo(a->GetLayerIndex("Zombie")).IsName("Zombie." + state);
  }
  static bool Attacking(EnemyController* z) { return z->anim->GetBool("z_isAttack"); }

  PlayerControl* player = nullptr;
};

// What the end of the walk does for each action number. A jump moves the zombie to the player;
// a bite takes 5 and a fight 1 of the civilian's 100 per 0.1 s; the strike loop lowers
// "z_isAttack" between strikes, a plain attack never does.
enum class Outcome { Jump, StrikeLoop, AttackOnly, Bite, Fight };

struct ActionCase {
  const char* name;
  float z_id_attack;
  Outcome outcome;
};

class ZombieActionTest : public ZombieTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ZombieActionTest, TheRoundedUpValueChoosesTheAction) {
  const ActionCase& c = GetParam();
  civilianController* civil = Civilian({1, 0, 10});
  EnemyController* z = Zombie(c.z_id_attack);
  Step();
  z->StartZombieAction();
  EXPECT_FLOAT_EQ(z->anim->GetFloat("z_id_attack"), c.z_id_attack);
  EXPECT_EQ(z->isZombieAction, c.outcome != Outcome::Jump);  // the jump clears it at once
  EXPECT_EQ(z->isquickactioning, c.outcome == Outcome::Jump);
  EXPECT_EQ(Attacking(z), c.outcome != Outcome::Jump);

  RunGameTime(0.15);  // one bite step
  const float bitten = civil->damage;
  bool lowered = false;
  for (int i = 0; i < 175; ++i) {  // 3.5 s: more than one strike window
    Step();
    lowered = lowered || !Attacking(z);
  }
  EXPECT_FLOAT_EQ(bitten, c.outcome == Outcome::Bite    ? 5.0f
                          : c.outcome == Outcome::Fight ? 1.0f
                                                        : 0.0f);
  // (a bite has killed the civilian by then)
  EXPECT_EQ(lowered, c.outcome == Outcome::StrikeLoop || c.outcome == Outcome::Jump ||
                         c.outcome == Outcome::Bite);
  EXPECT_EQ(Vector3::Distance(z->transform()->position(), {0, 0, 1}) < 0.01f,
            c.outcome == Outcome::Jump);
}

const ActionCase kActionCases[] = {
    {"MinusOneIsNoAction", -1, Outcome::AttackOnly},
    {"MinusHalfRoundsUpToTheJump", -0.5f, Outcome::Jump},
    {"ZeroJumps", 0, Outcome::Jump},
    {"HalfRoundsUpToStrikes", 0.5f, Outcome::StrikeLoop},
    {"OneStrikes", 1, Outcome::StrikeLoop},
    {"TwoOnlyAttacks", 2, Outcome::AttackOnly},
    {"TwoPointThreeRoundsUpToTheBite", 2.3f, Outcome::Bite},
    {"ThreeBites", 3, Outcome::Bite},
    {"FourFights", 4.0f, Outcome::Fight},
    {"FourPointTwoRoundsUpToFive", 4.2f, Outcome::AttackOnly},
    {"FiveOnlyAttacks", 5, Outcome::AttackOnly},
    {"HugeOnlyAttacks", 1e30f, Outcome::AttackOnly},
};
INSTANTIATE_TEST_SUITE_P(Actions, ZombieActionTest, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ZombieTest, AStrikeHurtsThePlayerDirectlyUnlessTheZombieFightsACivilian) {
  struct {
    const char* name;
    float z_id_attack;
    float power;
    float lifeLost;
  } const cases[] = {{"Strikes", 1, 10, 10},
                     {"AttackOnly", 2, 25, 25},
                     {"FightingACivilian", 4, 10, 0},
                     {"ThreePointFiveFightsToo", 3.5f, 10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->actual_life = 100;
    player->lastOrigenDamage = PlayerControl::origenDamage::enemigo;
    EnemyController* z = Zombie(c.z_id_attack);
    z->potencia_damageToPlayer = c.power;
    z->ActionZombieDamageToPlayerStep2();
    EXPECT_FLOAT_EQ(player->actual_life, 100 - c.lifeLost);
    if (c.lifeLost > 0) EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::zombie);
  }
  // Without a player nothing is hurt, and nothing fails.
  mission->myplayercontrol = nullptr;
  EnemyController* alone = Soldier("SoldierZombie");
  alone->ActionZombieDamageToPlayerStep2();
}

// The template's attack clip strikes while "z_isAttack" is up: the strike loop hurts the player in
// steps of its damage, and stops once the zombie is dead.
TEST_F(ZombieTest, TheStrikeLoopHurtsThePlayerThroughTheAttackClipUntilTheZombieDies) {
  EnemyController* z = Zombie(1);
  Step();
  z->StartZombieAction();
  RunGameTime(4);
  const float lost = 100 - player->actual_life;
  EXPECT_GT(lost, 0);
  EXPECT_FLOAT_EQ(std::fmod(lost, 10.0f), 0);
  Hit(z, 500, EnemyBodyParameter::pecho);
  RunGameTime(0.5);
  const float atDeath = player->actual_life;
  RunGameTime(3);
  EXPECT_FLOAT_EQ(player->actual_life, atDeath);
}

TEST_F(ZombieTest, ABiteOrAFightGoesOnUntilTheCivilianDies) {
  struct {
    const char* name;
    bool haslucha;
    int steps;  // to kill a civilian of full health, one each 0.1 s
  } const cases[] = {{"BiteIn20Steps", false, 20}, {"FightIn100Steps", true, 100}};
  TargettingScreen* marks = coverline::testing::MakeMarkerLayer("marks");
  Step();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mission->map_civilians.clear();
    civilianController* civil = Civilian({0.5f, 0, 10});
    engine::Animator* ca = civil->gameObject()->GetComponent<engine::Animator>();
    ca->SetBool("fight_OUT", true);
    Step();
    EnemyController* z = Zombie(c.haslucha ? 4 : 3);
    const double start = engine::Time::time();
    z->StartRoutine(z->ActionZombieToCivilian(c.haslucha));
    EXPECT_EQ(z->civilian.get(), civil);
    EXPECT_EQ(ca->GetBool("fight_IN"), c.haslucha);
    EXPECT_EQ(!ca->GetBool("fight_OUT"), c.haslucha);
    EXPECT_TRUE(Attacking(z));
    int steps = 0;
    float last = 0;
    bool attackingToTheEnd = true;
    for (int frame = 0; frame < 50 * 15 && !civil->isDead; ++frame) {
      Step();
      if (civil->damage == last) continue;
      last = civil->damage;
      if (++steps == 1) {  // marked at the first step
        EXPECT_TRUE(z->hasTargetMark);
        EXPECT_TRUE(marks->IsMarked(z->Head->gameObject()));
      }
      if (!civil->isDead) attackingToTheEnd = attackingToTheEnd && Attacking(z);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(civil->isDead);
    EXPECT_TRUE(attackingToTheEnd);
    EXPECT_FALSE(Attacking(z));
    // 0.1 s a step, give or take a frame each.
    EXPECT_GE(engine::Time::time() - start, c.steps * 0.1 - 0.001);
    EXPECT_LE(engine::Time::time() - start, c.steps * 0.12 + 0.001);
    marks->DestroyTargetting(z->Head->gameObject());
  }
}

TEST_F(ZombieTest, TheBiteTakesTheLastCivilianOfTheMissionWithinTwoUnits) {
  struct {
    const char* name;
    std::vector<float> distances;  // in mission order
    int bitten;                    // index, -1 for none
  } const cases[] = {{"ExactlyTwoIsOutOfReach", {2}, -1},
                     {"JustInside", {1.99f}, 0},
                     {"TheLastOfTwoInReach", {1, 1.5f}, 1},
                     {"TheOneInReach", {1.5f, 3}, 0},
                     {"NoCivilians", {}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mission->map_civilians.clear();
    std::vector<civilianController*> civils;
    for (float d : c.distances) civils.push_back(Civilian({d, 0, 10}));
    EnemyController* z = Zombie(3);
    z->StartRoutine(z->ActionZombieToCivilian(false));
    RunGameTime(0.15);
    for (size_t i = 0; i < civils.size(); ++i)
      EXPECT_FLOAT_EQ(civils[i]->damage, static_cast<int>(i) == c.bitten ? 5.0f : 0.0f) << i;
    EXPECT_EQ(Attacking(z), c.bitten >= 0);
  }
}

TEST_F(ZombieTest, TheBiteEndsWhenTheCivilianGoesTheMissionEndsOrTheZombieDies) {
  struct {
    const char* name;
    void (*interrupt)(EnemyController& z, civilianController& c, SceneController& m);
    float damage;         // taken by the civilian in all
    bool stillAttacking;  // "z_isAttack" after the end
  } const cases[] = {
      {"CivilianHidden",
       [](EnemyController&, civilianController& c, SceneController&) {
         c.gameObject()->SetActive(false);
       },
       25, true},
      {"Prefinal",
       [](EnemyController&, civilianController&, SceneController& m) {
         m.estadoescena = SceneController::EstadosEscena::prefinal;
       },
       25, true},
      // (dead as its death sequence leaves it, without the report that would end this mission)
      {"ZombieDeadBitesOnceMore",
       [](EnemyController& z, civilianController&, SceneController&) { z.isDead = true; }, 30,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mission->map_civilians.clear();
    mission->estadoescena = SceneController::EstadosEscena::normal;
    civilianController* civil = Civilian({1, 0, 10});
    EnemyController* z = Zombie(3);
    engine::RoutineHandle bite = z->StartRoutine(z->ActionZombieToCivilian(false));
    for (int frame = 0; frame < 100 && civil->damage < 25; ++frame) Step();  // five bites
    c.interrupt(*z, *civil, *mission);
    RunGameTime(0.5);
    EXPECT_TRUE(bite.done());
    EXPECT_FLOAT_EQ(civil->damage, c.damage);
    EXPECT_EQ(Attacking(z), c.stillAttacking);
  }
}

TEST_F(ZombieTest, AZombieKilledInAFightLetsTheCivilianGo) {
  civilianController* civil = Civilian({1, 0, 10});
  engine::Animator* ca = civil->gameObject()->GetComponent<engine::Animator>();
  EnemyController* z = Zombie(4);
  Step();
  z->StartRoutine(z->ActionZombieToCivilian(true));
  RunGameTime(0.5);
  EXPECT_TRUE(ca->GetBool("fight_IN"));
  EXPECT_FALSE(ca->GetBool("out_terrified"));
  Hit(z, 500, EnemyBodyParameter::pecho);
  EXPECT_TRUE(ca->GetBool("out_terrified"));
  EXPECT_FALSE(ca->GetBool("fight_OUT"));
  EXPECT_FALSE(civil->isDead);
}

TEST_F(ZombieTest, TheJumpPutsTheZombieBeforeThePlayerAndAsksForTheFightHalfASecondLater) {
  player->transform()->SetPositionAndRotation({5, 0, 2}, engine::Quaternion::Euler(0, 90, 0));
  EnemyController* z = Zombie(0, {5, 0, 12});
  const Vector3 from = z->transform()->position();
  const Vector3 facing = z->transform()->eulerAngles();
  Step();
  z->StartZombieAction();
  EXPECT_TRUE(LogContains("Action Zombie On Player!"));
  EXPECT_TRUE(z->isquickactioning);
  EXPECT_FALSE(z->isZombieAction);
  EXPECT_EQ(z->ActionZombie_lastPos, from);
  EXPECT_EQ(z->ActionZombie_lastRot, facing);
  // One unit along the player's forward (+X here), turned to the player.
  EXPECT_LT(Vector3::Distance(z->transform()->position(), {6, 0, 2}), 1e-4f);
  EXPECT_LT(Vector3::Distance(z->transform()->forward(), {-1, 0, 0}), 1e-4f);
  RunGameTime(0.4);
  EXPECT_FALSE(player->QuickAction_enemy);
  RunGameTime(0.2);
  EXPECT_EQ(player->QuickAction_enemy.get(), z);
  EXPECT_FLOAT_EQ(z->anim->GetFloat("z_quickAction_fight"), player->QuickAction_value)
      << "the fight's gauge shows on the zombie";
  EXPECT_TRUE(InZombieState(z, "z_quickAction"));
  // A player already in a fight takes no second one.
  player->QuickAction_enemy = nullptr;
  player->isQuickAction = true;
  EnemyController* other = Zombie(0, {0, 0, 20});
  other->StartZombieAction();
  RunGameTime(0.6);
  EXPECT_FALSE(player->QuickAction_enemy);
}

TEST_F(ZombieTest, TheFightsResultKillsTheZombieUnlessThePlayerLostWithAnEmptyMeter) {
  struct {
    const char* name;
    bool won;
    float porceDamageCharacter;  // when lost
    int result;
    bool dies;
  } const cases[] = {{"PlayerWon", true, 0, 1, true},
                     {"PlayerLostAFifth", false, 0.2f, 2, true},
                     {"PlayerLostEverything", false, 1, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* z = Zombie(0, {0, 0, 3});
    Step();
    if (c.won)
      z->StartRoutine(z->ActionZombieKilled());
    else
      z->StartRoutine(z->ActionZombieMordisco(c.porceDamageCharacter));
    EXPECT_EQ(z->anim->GetInteger("z_quickAction_result"), c.result);
    if (!c.won) {
      EXPECT_TRUE(LogContains("ActionZombieMordisco! "));
      EXPECT_LT(Vector3::Distance(z->transform()->position(), {0, 0, 0.75f}), 1e-4f);
    }
    RunGameTime(1.9);
    EXPECT_FALSE(z->isDead);
    RunGameTime(1.5);  // the death clip's event of a won fight, or the bite's end
    EXPECT_EQ(z->isDead, c.dies);
    if (c.dies) EXPECT_FLOAT_EQ(z->damage, z->damage_objetive);
  }
}

// The template's idle-to-action clip ends with the event that lets the walk start.
TEST_F(ZombieTest, TheIdleToActionClipLetsTheWalkStart) {
  EnemyController* z = Zombie(1);
  Step();
  EXPECT_FALSE(z->isidletoactionstep2);
  z->anim->SetBool("z_idle_to_action", true);
  RunGameTime(1.1);
  EXPECT_TRUE(z->isidletoactionstep2);
  EXPECT_TRUE(z->anim->GetBool("z_idle_to_action_step2"));
}

TEST_F(ZombieTest, AKnockBackWalksBackThenSlowlyToTheEndOfTheApproach) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "not killed");
    EnemyController* z = Zombie(0, {0, 0, 10});
    z->isidletoactionstep2 = true;  // past its idle: its walks advance
    engine::GameObject* end = engine::GameObject::Create("approach end");
    end->transform()->setPosition({0, 0, 4});
    z->InitialPath = {end->transform()};
    // The player is still in another fight's outcome: the zombie's request for a fight is
    // ignored, and only the knock-back moves it.
    player->isQuickActionResult = true;
    Step();
    z->StartZombieAction();
    RunGameTime(0.1);
    z->StartRoutine(z->ActionZombieKnockBack(killed));
    EXPECT_TRUE(
        LogContains(killed ? "ActionZombieKnockBack! True" : "ActionZombieKnockBack! False"));
    RunGameTime(2.45);
    EXPECT_FALSE(z->isZombieKnockBack);
    RunGameTime(0.1);
    // Back where it jumped from, facing the player, walking 3 units backwards at speed 1.
    EXPECT_TRUE(z->isZombieKnockBack);
    EXPECT_FALSE(z->isZombieAction);
    EXPECT_TRUE(z->waitToMovingToCover);
    EXPECT_LT(Vector3::Distance(z->waypointLastPos, {0, 0, 13}), 1e-3f);
    EXPECT_FLOAT_EQ(z->Targetspeed, 1);
    EXPECT_FLOAT_EQ(z->totaltime, z->distanceBezier * 0.35f);
    EXPECT_FLOAT_EQ(z->anim->GetFloat("z_id_attack"), 0);
    EXPECT_LT(Vector3::Distance(z->transform()->forward(), {0, 0, -1}), 1e-3f);
    // The per-frame step walks it back and ends the knock-back; 2 s later the slow walk
    // forward to the approach's end.
    RunGameTime(1.3);
    EXPECT_FALSE(z->isZombieKnockBack);
    EXPECT_LT(Vector3::Distance(z->transform()->position(), {0, 0, 13}), 0.05f);
    RunGameTime(1.5);
    EXPECT_TRUE(z->waypoints_bezier.empty());
    RunGameTime(0.6);
    EXPECT_FLOAT_EQ(z->Targetspeed, 0.25f);
    EXPECT_LT(Vector3::Distance(z->waypointLastPos, {0, 0, 4}), 1e-3f);
    EXPECT_FLOAT_EQ(z->totaltime, z->distanceBezier * 0.35f / 0.25f);
    EXPECT_EQ(z->isZombieAction, !killed);
    // At the end of that walk its action comes again: it jumps at the player once more.
    RunGameTime(z->totaltime);
    EXPECT_LT(Vector3::Distance(z->transform()->position(), {0, 0, 1}), 1e-3f);
    EXPECT_TRUE(z->isquickactioning);
  }
}

}  // namespace

namespace {

// A zombie of the template through the engine's frames: activated, it idles, its idle-to-action
// clip lets it walk its approach, and at the end its strikes hurt the player.
TEST_F(ZombieTest, AnActivatedZombieIdlesWalksUpAndStrikes) {
  std::vector<engine::GameObject*> points;
  for (float z : {8.0f, 5.0f, 2.0f}) {
    points.push_back(engine::GameObject::Create("approach"));
    points.back()->transform()->setPosition({0, 0, z});
  }
  EnemyController* e = Soldier("SoldierZombie", false, {0, 0, 12});
  for (engine::GameObject* p : points) e->InitialPath.emplace_back(p->transform());
  e->myplayercontrol = player;
  e->isZombie = true;
  e->z_id_attack = 1;
  e->z_id_idle = 1;  // an idle phase of half a second
  e->z_id_idle_time = 0.5f;
  e->speed_interpoints = 1;
  e->PreStart();
  e->StartRoutine(e->Activarenemy(0));
  RunGameTime(1);
  EXPECT_TRUE(e->isActivo);
  EXPECT_FALSE(e->isidletoactionstep2);  // still idling: the clip runs for a second
  RunGameTime(12);
  EXPECT_TRUE(e->isidletoactionstep2);
  EXPECT_TRUE(e->isZombieAction);
  EXPECT_LT(Vector3::Distance(e->transform()->position(), {0, 0, 2}), 0.1f);
  const float lost = 100 - player->actual_life;
  EXPECT_GT(lost, 0);
  EXPECT_FLOAT_EQ(std::fmod(lost, 10.0f), 0);
}

// The template's trail: shown when a zombie wakes at the high graphics level only (the saved
// "LevelGraphics": 0 high, 1 medium, 2 low).
struct TrailCase {
  const char* name;
  int graphics;  // -1: never saved
  bool shown;
};

class ZombieTrailTest : public ZombieTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(ZombieTrailTest, ShowsItsTrailAtActivationOnlyAtTheHighGraphicsLevel) {
  const TrailCase& c = GetParam();
  if (c.graphics >= 0) SavedData::SaveInt("LevelGraphics", c.graphics);
  EnemyController* z = Soldier("SoldierZombie", false, {0, 0, 10});
  z->PreStart();
  engine::GameObject* trail = z->zombieTrailRender.get();
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->activeSelf()) << "hidden until the zombie wakes";
  z->StartRoutine(z->Activarenemy(0));
  RunGameTime(0.2);
  ASSERT_TRUE(z->isActivo);
  EXPECT_EQ(trail->activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, ZombieTrailTest,
                         ::testing::Values(TrailCase{"NeverChosen", -1, true},
                                           TrailCase{"High", 0, true},
                                           TrailCase{"Medium", 1, false},
                                           TrailCase{"Low", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zombie with a path offset walks that far beside its walk, in its own axes.
TEST_F(ZombieTest, APathOffsetWalksTheZombieBesideItsApproach) {
  std::vector<engine::Transform*> points;
  for (float z : {20.0f, 12.0f, 4.0f}) {
    points.push_back(engine::GameObject::Create("approach")->transform());
    points.back()->setPosition({0, 0, z});
  }
  EnemyController* e = Soldier("SoldierZombie", false, {0, 0, 24});
  for (engine::Transform* p : points) e->InitialPath.emplace_back(p);
  e->myplayercontrol = player;
  e->z_id_attack = 1;
  e->z_offset_path = Vector3(1, 0, 0);  // a unit to its right
  e->speed_interpoints = 1;
  e->PreStart();
  e->StartRoutine(e->Activarenemy(0));
  RunGameTime(1.5);  // the idle clip lets the walk start
  ASSERT_TRUE(e->isidletoactionstep2);
  RunGameTime(2);
  ASSERT_FALSE(e->waypoints_bezier.empty()) << "still walking";
  // It walks towards -Z: its right is -X.
  EXPECT_NEAR(e->transform()->position().x, -1, 0.1f);
}

}  // namespace
