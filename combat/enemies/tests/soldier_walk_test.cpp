// The per-frame step of an active soldier: the intro walk by time (one-way, approach lap then
// loop, alarmed at activation, on a carrier), its end (walk-out, cover pose, zombie action), the
// freezes at the mission's end, in pause and in the quick-time event, the aim angles and the
// sideways lean out of cover.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/grenade_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/tests/soldier_activation_support.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/follow_parent.h"
#include "missions/runtime/scripting/smart_object.h"

namespace {

using coverline::testing::SoldierActivationTest;

// A smart object of a cover that records who arrived.
class RecordingSmartObject : public SmartObject {
 public:
  // Only arrivals are kept, in call order and with repeats, so comparing the list with a single
  // soldier also proves it arrived exactly once. The other overrides are empty.
  void Arrive(engine::GameObject* who) override { arrivals.push_back(who); }
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}
  std::vector<engine::GameObject*> arrivals;
};
using engine::Vector3;
using State = SceneController::EstadosEscena;

// Shared starting situations for the tests below: a soldier on a timed path and one that stands
// and aims. Both are built through the fixture, so they belong to its mission and react to changes
// of its state.
class SoldierWalkTest : public SoldierActivationTest {
 protected:
  // A walker on a straight path of 10 units along +z from the origin, activated.
  EnemyController* Walker(float speed = 1) {
    EnemyController* e = Waiting({Point({0, 0, 0}), Point({0, 0, 5}), Point({0, 0, 10})});
    // Set before activation, because activation works out the walk's total time from this speed.
    e->speed_interpoints = speed;
    Activate(e, 0);
    return e;
  }
  // A stander at the origin aiming at a target.
  EnemyController* Aiming(Vector3 target) {
    EnemyController* e = Soldier();
    // The target is a bare object, with no player component: aiming needs just a transform. The
    // aiming flag is raised by hand, which skips the reaction that would normally lead to it.
    e->objetivoPlayer = engine::GameObject::Create("target")->transform();
    e->objetivoPlayer->setPosition(target);
    e->isAimingPlayer = true;
    return e;
  }
};

TEST_F(SoldierWalkTest, AOneWayWalkTakesItsLengthTimesAThirdOfASecondOverTheSpeed) {
  EnemyController* e = Walker();
  ASSERT_TRUE(e->isActivo);
  EXPECT_NEAR(e->distanceBezier, 10, 0.01f);
  // A unit takes 0.35 s at speed 1, so 10 units take 10 * 0.35 / 1 = 3.5 s.
  EXPECT_NEAR(e->totaltime, 3.5f, 0.01f);
  EXPECT_LT(e->transform()->position().z, 0.1f);
  EXPECT_NEAR(e->Targetspeed, 1, 1e-6f);
  // Half of the 3.5 s, so half of the 10 units. The tolerance of 0.2 units is about 0.07 s of
  // walking at this pace.
  RunFor(1.75);
  EXPECT_NEAR(e->transform()->position().z, 5, 0.2f);
  EXPECT_NEAR(e->transform()->position().x, 0, 1e-3f);
  // Facing along the walk.
  EXPECT_GT(e->transform()->forward().z, 0.99f);
  // 1.75 + 1.9 = 3.65 s in all, just past the end. An empty waypoint list is how a finished walk
  // shows.
  RunFor(1.9);
  EXPECT_TRUE(e->waypoints_bezier.empty());
  EXPECT_NEAR(e->transform()->position().z, 10, 0.05f);
  // The wanted speed drops to zero at once, while the actual speed and the animator's input follow
  // over the next frames; they are therefore checked only after two more seconds.
  EXPECT_EQ(e->Targetspeed, 0);
  EXPECT_TRUE(e->anim->GetTrigger("WalkOutTrigger"));
  EXPECT_FALSE(e->anim->GetTrigger("RunOutTrigger"));
  EXPECT_FALSE(e->anim->GetBool("ReadyToWalk"));
  // It slows to a stop.
  RunFor(2);
  EXPECT_EQ(e->actualspeed, 0);
  EXPECT_EQ(e->anim->GetFloat("InputSpeed"), 0);
}

TEST_F(SoldierWalkTest, AFastWalkEndsRunning) {
  EnemyController* e = Walker(2);
  // At speed 2 the same path takes 10 * 0.35 / 2 = 1.75 s, so 1.9 s is past its end. The speed of
  // the walk decides which way out is triggered.
  RunFor(1.9);
  ASSERT_TRUE(e->waypoints_bezier.empty());
  EXPECT_TRUE(e->anim->GetTrigger("RunOutTrigger"));
  EXPECT_FALSE(e->anim->GetTrigger("WalkOutTrigger"));
}

struct LoopCase {
  // Index, in the five-point path, of the point where the loop begins. The points before it belong
  // to the approach alone, so 5 - firstPath remain: 2 leaves 3, and 3 leaves 2.
  int firstPath;
  size_t pointsLeft;  // after the approach lap
};

class SoldierLoopTest : public SoldierWalkTest, public ::testing::WithParamInterface<LoopCase> {};

// Follows the lap counter and the stored path through three laps. The approach lap must drop its
// own points exactly once; dropping more on a later lap would shrink the loop until nothing was
// left to walk.
TEST_P(SoldierLoopTest, WalksTheApproachLapOnceThenLoopsOverTheRest) {
  const LoopCase& c = GetParam();
  const std::vector<Vector3> at = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 8}, {0, 0, 8}};
  std::vector<engine::Transform*> path;
  for (const Vector3& p : at) path.push_back(Point(p));
  EnemyController* e = Waiting(path);
  // The loop settings and the speed have to be in place before activation, which builds the first
  // lap from them.
  e->isloopingway = true;
  e->isloopingwayfirstPath = c.firstPath;
  e->speed_interpoints = 2;
  Activate(e, 0);
  ASSERT_TRUE(e->isActivo);
  // The approach lap runs from point 0 to the loop's first point, its ends doubled.
  const Vector3 loopStart = at[static_cast<size_t>(c.firstPath)];
  EXPECT_LT(Vector3::Distance(e->waypoints_bezier.front(), at[0]), 1e-4f);
  EXPECT_LT(Vector3::Distance(e->waypoints_bezier.back(), loopStart), 1e-4f);
  EXPECT_LT(Vector3::Distance(e->waypointLastPos, loopStart), 1e-4f);
  const float lap = e->totaltime;
  EXPECT_NEAR(lap, e->distanceBezier * 0.35f / 2, 1e-4f);
  RunFor(lap + 0.1);
  // Fatal checks, since the next line reads the first remaining point. The path now starts at the
  // loop's first point, which has moved from index firstPath to index 0.
  ASSERT_EQ(e->counterloopingWays, 1);
  ASSERT_EQ(e->InitialPath.size(), c.pointsLeft);
  EXPECT_EQ(e->InitialPath[0].get(), path[static_cast<size_t>(c.firstPath)]);
  EXPECT_FALSE(e->waypoints_bezier.empty());
  EXPECT_NEAR(e->totaltime, e->distanceBezier * 0.35f / 2, 1e-4f);
  // Then lap after lap over the rest, losing no more points.
  const float loop = e->totaltime;
  // The loop differs in length from the approach, so its own duration is used here. Two more laps
  // bring the counter from 1 to 3.
  RunFor(2 * loop + 0.1);
  EXPECT_EQ(e->counterloopingWays, 3);
  EXPECT_EQ(e->InitialPath.size(), c.pointsLeft);
  EXPECT_FALSE(e->waypoints_bezier.empty());
}

INSTANTIATE_TEST_SUITE_P(Laps, SoldierLoopTest, ::testing::Values(LoopCase{2, 3}, LoopCase{3, 2}),
                         [](const auto& info) {
                           return "FirstPath" + std::to_string(info.param.firstPath);
                         });

TEST_F(SoldierWalkTest, AnAlarmedSceneMakesTheWalkOneWayAndTheStanderFireAtOnce) {
  // The alarm is raised before activation, which is when the walk is made one-way and takes the
  // alarm speed.
  mission->estadoescena = State::detectado;
  EnemyController* e = Waiting({Point({0, 0, 0}), Point({0, 0, 3}), Point({3, 0, 3})});
  // A loop is asked for on purpose, to show that the alarm overrides it. The duration must
  // likewise come from the alarm speed of 3 and not from the ordinary speed of 1.
  e->isloopingway = true;
  e->isloopingwayfirstPath = 1;
  e->speed_interpoints = 1;
  e->speed_onalarm = 3;
  Activate(e, 0);
  EXPECT_FALSE(e->isloopingway);
  EXPECT_TRUE(e->AwarePostInitialWalking);
  EXPECT_EQ(e->Targetspeed, 3);
  EXPECT_NEAR(e->totaltime, e->distanceBezier * 0.35f / 3, 1e-4f);
  EXPECT_FALSE(e->isAimingPlayer);
  RunFor(e->totaltime + 0.1);
  // It reacts at the end of its walk.
  EXPECT_TRUE(e->waypoints_bezier.empty());
  EXPECT_FALSE(e->AwarePostInitialWalking);
  EXPECT_TRUE(e->isAimingPlayer);

  // Standers react at once, unless driving.
  EnemyController* stander = Waiting();
  stander->isinitialwalking = false;
  Activate(stander, 0);
  EXPECT_TRUE(stander->isAimingPlayer);
  auto* jeep = engine::GameObject::Create("jeep")->AddComponent<JeepControllerAni>();
  jeep->posiciones_jeep.emplace_back(Point({5, 0, 5}));
  EnemyController* driver = Waiting();
  driver->isinitialwalking = false;
  // The jeep and the driving action are all that set this soldier apart from the stander above, so
  // they are what keeps it from aiming.
  driver->myjeep = jeep;
  driver->JeepAction = "conductor";
  Activate(driver, 0);
  EXPECT_FALSE(driver->isAimingPlayer);
}

// The first point is both the start of the walk and the parent the soldier is attached to, so
// moving it must shift the rest of the walk as well.
TEST_F(SoldierWalkTest, AFirstPointWithAReparentingMarkerCarriesTheWalker) {
  engine::Transform* platform = Point({0, 0, 0});
  platform->gameObject()->AddComponent<FollowPArent>();
  EnemyController* e = Waiting({platform, Point({0, 0, 6})});
  e->speed_interpoints = 1;
  Activate(e, 0);
  EXPECT_EQ(e->ObjetoPadre.get(), platform);
  EXPECT_EQ(e->transform()->parent(), platform);
  // The 6 units take 2.1 s, so this is about 1.05 s in, near z = 3. Moving the platform by 10
  // along x must change x alone, apart from one frame of walking.
  RunFor(e->totaltime / 2);
  const float z = e->transform()->position().z;
  // The platform moves: the walk goes on in its frame.
  platform->setPosition({10, 0, 0});
  Step();
  EXPECT_NEAR(e->transform()->position().x, 10, 1e-3f);
  EXPECT_NEAR(e->transform()->position().z, z, 0.1f);
  // A full duration on top of the half already walked is sure to reach the end, which is now the
  // last point shifted by the platform: (10, 0, 6).
  RunFor(e->totaltime);
  EXPECT_LT(Vector3::Distance(e->transform()->position(), Vector3(10, 0, 6)), 0.05f);
}

// --- freezes ---

TEST_F(SoldierWalkTest, TheMissionsEndFreezesTheSoldier) {
  EnemyController* e = Walker();
  RunFor(0.5);
  // The walk's own clock. If it stands still the soldier does not advance, so the freeze tests
  // compare it before and after.
  const float walked = e->actualtime;
  // Raised by hand so that the check below shows the freeze itself puts the outline out.
  e->ShowContour = true;
  mission->estadoescena = State::prefinal;
  RunFor(0.5);
  EXPECT_EQ(e->anim->speed, 0);
  EXPECT_EQ(e->actualtime, walked);
  EXPECT_FALSE(e->ShowContour);
  // The state goes straight from one ending to the next, with no normal frame between them, so the
  // clock must still show the value taken before the first.
  mission->estadoescena = State::finalmision;
  RunFor(0.5);
  EXPECT_EQ(e->actualtime, walked);
}

TEST_F(SoldierWalkTest, APauseRemembersTheAnimatorSpeedOnce) {
  EnemyController* e = Walker();
  // A value other than 1 tells a restored speed from one merely reset to the default.
  e->anim->speed = 0.7f;
  Step();
  mission->isPaused = true;
  Step();
  const float walked = e->actualtime;
  EXPECT_EQ(e->anim->speed, 0);
  Step(3);  // a second paused frame does not take the frozen speed as the one to restore
  EXPECT_FLOAT_EQ(e->anim_prespeed, 0.7f);
  EXPECT_EQ(e->actualtime, walked);
  mission->isPaused = false;
  Step();
  EXPECT_FLOAT_EQ(e->anim->speed, 0.7f);
  // The flag is down again once the speed has been given back, so the remembered value does not
  // outlive the pause.
  EXPECT_FALSE(e->save_anim_prespeed);
  EXPECT_GT(e->actualtime, walked);
}

TEST_F(SoldierWalkTest, TheQuickTimeEventFreezesTheSoldierUntilItEnds) {
  EnemyController* e = Walker();
  e->anim->speed = 0.8f;
  // Called twice on purpose: the second call finds the animator already at 0 and must not store
  // that over the 0.8, or the soldier would stay frozen after the event. Ending it twice must be
  // just as harmless.
  e->quickAction_ON();
  e->quickAction_ON();
  EXPECT_EQ(e->anim->speed, 0);
  EXPECT_FLOAT_EQ(e->quickAction_anim, 0.8f);
  const float walked = e->actualtime;
  RunFor(0.3);
  EXPECT_EQ(e->actualtime, walked);
  e->quickAction_OFF();
  e->quickAction_OFF();
  EXPECT_FLOAT_EQ(e->anim->speed, 0.8f);
  EXPECT_FALSE(e->quickAction_pause);
  RunFor(0.3);
  EXPECT_GT(e->actualtime, walked);
}

TEST_F(SoldierWalkTest, AHitStopsTheWalkExceptForTheTournamentBoss) {
  // The plain soldier has to come first: the tournament configuration stays in place until the
  // test is torn down and would otherwise apply to it too.
  for (bool tournamentBoss : {false, true}) {
    SCOPED_TRACE(tournamentBoss ? "tournament boss" : "soldier");
    if (tournamentBoss) MakeTournament();
    EnemyController* e = Walker();
    e->isBoss = tournamentBoss;
    // Sets the animator value a hit reaction would show, without dealing damage, so nothing but
    // the walk is affected.
    e->anim->SetFloat("isHitting", 1);
    const float walked = e->actualtime;
    RunFor(0.5);
    EXPECT_EQ(e->actualtime > walked, tournamentBoss);
  }
}

// --- the end of a walk ---

TEST_F(SoldierWalkTest, ArrivingAtACoverJoinsItsAvailableEnemySmartObjectsInOrder) {
  // An empty entry of the level's list is skipped with an error naming the cover and soldier.
  auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  // Builds a smart object with a given owner and availability, the two properties that decide
  // whether an arriving soldier joins it.
  auto object = [](OwnerType owner, bool available) {
    auto* so = engine::GameObject::Create("so")->AddComponent<RecordingSmartObject>();
    so->ownerType = owner;
    so->setIsAvailable(available);
    return so;
  };
  RecordingSmartObject* associated = object(OwnerType::ENEMY, true);
  RecordingSmartObject* listed = object(OwnerType::ENEMY, true);
  RecordingSmartObject* players = object(OwnerType::PLAYER, true);
  RecordingSmartObject* taken = object(OwnerType::ENEMY, false);
  cover->AssociatedSmartObject = associated;
  // Entry 0 fails by owner, entry 1 by availability and entry 2 is empty; entry 3 must still be
  // reached. The error names the position in this list, counted from zero and without the
  // associated object.
  cover->SmartObjects = {engine::Ref<SmartObject>(players), engine::Ref<SmartObject>(taken),
                         engine::Ref<SmartObject>(), engine::Ref<SmartObject>(listed)};
  EnemyController* e = Soldier();
  e->cover_Actual = cover;
  e->isMovingToCover = true;
  // A walk written directly into the soldier: two points, their normalized times and a duration of
  // 0.1 s. With the moving-to-cover flag up, its end counts as an arrival at the cover.
  e->waypoints_bezier = {Vector3(0, 0, 0), Vector3(0, 0, 1)};
  e->normalizedtime = {0, 1};
  e->totaltime = 0.1f;
  RunFor(0.2);
  ASSERT_TRUE(e->isCover);
  EXPECT_EQ(associated->arrivals, std::vector<engine::GameObject*>{e->gameObject()});
  EXPECT_EQ(listed->arrivals, std::vector<engine::GameObject*>{e->gameObject()});
  EXPECT_TRUE(players->arrivals.empty());
  EXPECT_TRUE(taken->arrivals.empty());
  EXPECT_TRUE(
      LogContains("smart objects of 'cover': entry 2 is empty, skipped at the arrival of '" +
                      e->gameObject()->name() + "'",
                  engine::LogLevel::Error));
}

struct GrenadeCase {
  const char* name;
  // 0.05 falls due well within the 0.3 s the test runs; 0 means the cover gives no grenades.
  float frequency;  // of the cover's grenade decisions
  int inFlight;     // enemy grenades in the air
  bool playerMoving;
  bool throws;
};

class SoldierStepGrenadeTest : public SoldierWalkTest,
                               public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(SoldierStepGrenadeTest, ASoldierShootingFromAGrenadeCoverMayThrow) {
  const GrenadeCase& c = GetParam();
  auto* player = engine::GameObject::Create("player")->AddComponent<PlayerControl>();
  player->isMovingBetweenSpawns = c.playerMoving;
  mission->myplayercontrol = player;
  for (int i = 0; i < c.inFlight; ++i)
    mission->grenadesActivas.emplace_back(
        engine::GameObject::Create("grenade")->AddComponent<GrenadeController>());
  auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  cover->FrecuencyLaunchGrenades = c.frequency;
  // Certainty takes chance out of the test: once a decision is due, only the other conditions can
  // prevent the throw.
  cover->ProbabilityLaunchGrenades = 1;
  EnemyController* e = Aiming({0, 0, 10});
  e->cover_Actual = cover;
  e->isShooting = true;
  // Puts the animator straight into the rifle aiming state instead of waiting for its transitions.
  e->anim->Play(EnemyController::RifleIdleAimState, 0, 0);
  RunFor(0.3);
  EXPECT_EQ(e->anim->GetBool("LaunchGrenade"), c.throws);
}

// Every refusing case differs from the throwing one in a single input, so a failure points to the
// condition that broke.
INSTANTIATE_TEST_SUITE_P(
    Grenades, SoldierStepGrenadeTest,
    ::testing::Values(GrenadeCase{"ThrowsWhenDue", 0.05f, 0, false, true},
                      GrenadeCase{"NotWhileAnotherFlies", 0.05f, 1, false, false},
                      GrenadeCase{"NotFromACoverWithoutGrenades", 0, 0, false, false},
                      GrenadeCase{"NotWhileThePlayerMovesBetweenCovers", 0.05f, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoverPoseCase {
  // The shape of the cover goes in and exactly one pose comes out. The low front matters only when
  // the cover is high: without height both shapes give the low right pose.
  const char* name;
  bool up, lowFront;
  bool loR, hiR, loFront;
};

class SoldierCoverPoseTest : public SoldierWalkTest,
                             public ::testing::WithParamInterface<CoverPoseCase> {};

TEST_P(SoldierCoverPoseTest, ArrivingAtACoverTakesThePoseOfItsShape) {
  const CoverPoseCase& c = GetParam();
  EnemyController* e = Soldier();
  e->isMovingToCover = true;
  e->isAware = true;
  e->isCoverUp = c.up;
  e->isCoverLowFront = c.lowFront;
  e->waypoints_bezier = {Vector3(0, 0, 0), Vector3(0, 0, 1)};
  e->normalizedtime = {0, 1};
  e->totaltime = 0.2f;
  // 0.15 s of a 0.2 s walk: three quarters done, and already turning towards the player. The next
  // 0.1 s passes the end, where the turning flag must drop again.
  RunFor(0.15);
  EXPECT_TRUE(e->isRotatingToPlayerNearCover);  // close to its end
  RunFor(0.1);
  EXPECT_TRUE(e->isCover);
  EXPECT_FALSE(e->isMovingToCover);
  EXPECT_FALSE(e->isRotatingToPlayerNearCover);
  EXPECT_TRUE(e->waypoints_bezier.empty());
  EXPECT_TRUE(e->isAimingPlayer);
  engine::Animator* a = e->anim.get();
  EXPECT_TRUE(a->GetBool("IsCover"));
  EXPECT_EQ(a->GetBool("IsLoR"), c.loR);
  EXPECT_EQ(a->GetBool("IsHiR"), c.hiR);
  EXPECT_EQ(a->GetBool("IsLoFront"), c.loFront);
  // The cover pose takes the place of the walk-out that ends an ordinary walk.
  EXPECT_FALSE(a->GetTrigger("WalkOutTrigger"));
}

INSTANTIATE_TEST_SUITE_P(
    Covers, SoldierCoverPoseTest,
    ::testing::Values(CoverPoseCase{"Low", false, false, true, false, false},
                      // Low front without height still crouches to the right.
                      CoverPoseCase{"LowFrontNotHigh", false, true, true, false, false},
                      CoverPoseCase{"HighLowFront", true, true, false, false, true},
                      CoverPoseCase{"High", true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierWalkTest, AZombieActsAtTheEndOfItsWalkUnlessKnockedBack) {
  // The action itself, by its number, is the zombie's (soldier_zombie_test.cpp).
  for (bool knockedBack : {false, true}) {
    SCOPED_TRACE(knockedBack ? "knocked back" : "walking in");
    // Not set up by the helper, because the zombie flag and the action number have to be known
    // before PreStart runs; the two set-up steps follow by hand.
    EnemyController* e = Soldier("SoldierRifle", false);
    e->isZombie = true;
    e->z_id_attack = 2.3f;  // bites a civilian: no civilian here, so it only stands
    e->PreStart();
    e->isActivo = true;
    // Marks the idle phase as over; until then a zombie's walk does not advance.
    e->isidletoactionstep2 = true;
    e->isZombieKnockBack = knockedBack;
    e->actualpos = Vector3(0, 0, 0);
    e->waypoints_bezier = {Vector3(0, 0, 0), Vector3(0, 0, 1)};
    e->normalizedtime = {0, 1};
    e->totaltime = 0.1f;
    RunFor(0.2);
    EXPECT_TRUE(e->waypoints_bezier.empty());
    EXPECT_FALSE(e->isZombieKnockBack);
    // Starting the action copies its number to the animator. A walk that ends a knock-back only
    // clears the knock-back flag, so the animator's number stays 0.
    EXPECT_FLOAT_EQ(e->anim->GetFloat("z_id_attack"), knockedBack ? 0 : 2.3f);
  }
}

// --- aiming ---

struct AimCase {
  const char* name;
  Vector3 target;
  // Equal bounds demand the exact limit of the clamp, which runs from -35 to 15; the level case
  // allows a degree either way.
  float low, high;  // where the vertical aim angle settles
};

class SoldierAimTest : public SoldierWalkTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(SoldierAimTest, TurnsToTheTargetAndClampsTheVerticalAim) {
  const AimCase& c = GetParam();
  EnemyController* e = Aiming(c.target);
  RunFor(3);
  EXPECT_GE(e->AproxAnguloZ, c.low);
  EXPECT_LE(e->AproxAnguloZ, c.high);
  EXPECT_FLOAT_EQ(e->anim->GetFloat("VerAimAngle"), e->AproxAnguloZ);
  EXPECT_FLOAT_EQ(e->anim->GetFloat("HorAimAngle"), 10);
  // Facing the target, turned ten degrees further.
  Vector3 to = c.target - e->transform()->position();
  to.y = 0;
  const float yaw = engine::Vector3::SignedAngle(to, e->transform()->forward(), Vector3::up());
  EXPECT_NEAR(yaw, 10, 1);
  EXPECT_EQ(e->anim->GetFloat("Turn90"), 0);
}

// The first two targets lie about 76 degrees below and above the soldier (20 up or down, 5 away),
// far past either limit. The third is less than a degree above level, so its result of about 10 is
// not its elevation.
INSTANTIATE_TEST_SUITE_P(
    Targets, SoldierAimTest,
    ::testing::Values(AimCase{"FarBelowClampsDown", {5, -20, 0}, -35, -35},
                      AimCase{"FarAboveClampsUp", {0, 20, -5}, 15, 15},
                      AimCase{"LevelSettlesOnTheTenDegreeTurn", {-30, 0.5f, 30}, 9, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierWalkTest, CoverAnimationsLeanTheSoldierSideways) {
  EnemyController* e = Soldier("SoldierRifle", true, Vector3(2, 0, 2));
  e->transform()->setRotation(engine::Quaternion::Euler(0, 90, 0));  // right is -z
  e->objetivoPlayer = engine::GameObject::Create("target")->transform();
  Step();
  e->anim->SetFloat("OffsetLateral", 1);
  Step(2);
  // The lean is the animator's offset times 0.75 units to the soldier's right: 1 * 0.75 takes z
  // from 2 to 1.25.
  EXPECT_LT(Vector3::Distance(e->transform()->position(), Vector3(2, 0, 2 - 0.75f)), 1e-4f);
  // Throwing a grenade from a high cover's back, it leans the full 0.75 to its side.
  e->anim->SetBool("IsHiBack", true);
  // At the usual scale 0.4 would give a lean of 0.3 to the right. The grenade throw ignores that
  // size and goes the full 0.75 to the left, measured from the soldier's original place and not
  // from the previous lean: z is 2.75.
  e->anim->SetFloat("OffsetLateral", 0.4f);
  e->anim->Play(EnemyController::LaunchGrenadeState, 0, 0);
  Step();
  EXPECT_TRUE(e->isLaunchGrenade);
  EXPECT_LT(Vector3::Distance(e->transform()->position(), Vector3(2, 0, 2 + 0.75f)), 1e-4f);
}

}  // namespace
