// The enemy drone: its activation and detection check, the path clock while it knows or seeks
// the player, the reposition choices, bursts and their hit chance, the ledger, damage with its
// alarm and smoke, the death reported once, and the blast four seconds later, through cover or
// in the open.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/auto_destruction.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/special_enemy_builders.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Estado = SceneController::EstadosEscena;

class DroneTest : public coverline::testing::ControllerTest {
 protected:
  Transform* Point(const std::string& name, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->transform();
  }
  // A drone with a long straight path far from the origin, the player 30 units away.
  dronController* BuildDrone(int points = 3, const Vector3& base = Vector3(40, 5, 40)) {
    GameObject* root = GameObject::Create("drone");
    auto* d = root->AddComponent<dronController>();
    for (int i = 0; i < points; ++i)
      d->InitialPath.emplace_back(
          Point("p" + std::to_string(i), base + Vector3(0, 0, 20.0f * static_cast<float>(i))));
    const auto child = [](const std::string& name, Transform* parent, float x) {
      GameObject* go = GameObject::Create(name);
      go->transform()->SetParent(parent, false);
      go->transform()->setLocalPosition(Vector3(x, 0, 0));
      return go;
    };
    // Half a unit either side of the body, so that the two cannons' bullet lines can be told apart
    // by where they start.
    d->canonLeft = child("canonL", root->transform(), -0.5f)->transform();
    d->canonRight = child("canonR", root->transform(), 0.5f)->transform();
    d->spawnFire_canonLeft1 = child("fireL", d->canonLeft.get(), 0);
    d->spawnFire_canonRight1 = child("fireR", d->canonRight.get(), 0);
    d->myscenecontroller = controller;
    // Keeps the hit chance at or below zero, so the player loses no life to bullets unless a test
    // raises it.
    d->probabilidad_damageToPlayer = 0;
    player->transform()->setPosition(base + Vector3(30, -5, 0));
    controller->map_drones.emplace_back(d);
    return d;
  }
  // An awake drone, its set-up done.
  dronController* Awake(int points = 3) {
    dronController* d = BuildDrone(points);
    d->StartRoutine(&dronController::Activar, 0.0f);
    Step(2);
    return d;
  }
};

TEST_F(DroneTest, WakesAfterItsDelaysAndChecksThePlayerEveryHalfSecond) {
  dronController* d = BuildDrone();
  // The two delays add up: 0.4 + 0.6 is 1 second, so the drone still sleeps at 0.9 and is awake at
  // 1.1.
  d->retardoStart = 0.4f;
  d->StartRoutine(&dronController::Activar, 0.6f);
  RunFor(0.9);
  EXPECT_FALSE(d->isActivo);
  RunFor(0.2);
  ASSERT_TRUE(d->isActivo);
  EXPECT_EQ(d->objetivoPlayer.get(), player->transform());
  // At its first point, give or take its hover.
  EXPECT_LT(Vector3::Distance(d->transform()->position(), d->InitialPath[0]->position()), 1.1f);
  // The scene finds the player: the drone knows it at its next check, within half a second.
  RunFor(0.2);
  controller->estadoescena = Estado::detectado;
  // No frame has run since the state changed, so the drone cannot know yet: it looks at the scene
  // in its own check and is not told by it.
  EXPECT_FALSE(d->isPlayerDetected);
  RunFor(0.55);
  EXPECT_TRUE(d->isPlayerDetected);
  // The scene was not yet detected when the drone woke, so this stays off. The next test covers
  // the other order.
  EXPECT_FALSE(d->isPlayerDetectedOnActivate);
}

TEST_F(DroneTest, WokenIntoADetectedSceneFinishesItsPassAtDoubleSpeedWithoutFiring) {
  // This has to come before the drone wakes, because the activation is when it notes that the
  // scene is already detected.
  controller->estadoescena = Estado::detectado;
  dronController* d = Awake();
  // With shooting allowed, the lack of bullet lines below is due to the unfinished pass and not to
  // a drone that could not fire anyway.
  d->isActivoToShooting = true;
  ASSERT_TRUE(d->isPlayerDetectedOnActivate);
  // In path seconds. At double speed the pass takes half as long in real time, so a pass of 8
  // would be checked at about 3.7 and 4.3 seconds, either side of its end at 4.
  const float pass = d->totaltime;
  RunFor(pass * 0.5 - 0.3);
  EXPECT_TRUE(d->isFlyingLoop);
  // A bullet line carries an AutoDestruction, so finding none means no shot is in the air.
  EXPECT_EQ(engine::FindObjectsOfType<AutoDestruction>().size(), 0u);
  RunFor(0.6);
  EXPECT_FALSE(d->isFlyingLoop);
  EXPECT_FALSE(d->isPlayerDetectedOnActivate);
}

struct ClockCase {
  std::string name;
  bool detected, onActivate, searching;
  float rate;  // path seconds per second
};
std::ostream& operator<<(std::ostream& o, const ClockCase& c) {
  return o << c.name;
}

class DroneClockTest : public DroneTest, public ::testing::WithParamInterface<ClockCase> {};

// The flags are set by hand after the drone wakes, so each rate is measured without the events
// that normally lead to it. One second is well short of the first search pause at 7.
TEST_P(DroneClockTest, PathClockRunsAtItsRate) {
  const ClockCase& c = GetParam();
  dronController* d = Awake();
  d->isPlayerDetected = c.detected;
  d->isPlayerDetectedOnActivate = c.onActivate;
  d->isSearching = c.searching;
  const float before = d->actualtime;
  RunFor(1.0);
  EXPECT_NEAR(d->actualtime - before, c.rate, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Drone, DroneClockTest,
                         ::testing::Values(ClockCase{"Seeking", false, false, false, 1},
                                           ClockCase{"SearchPause", false, false, true, 0.01f},
                                           ClockCase{"Detected", true, false, false, 0},
                                           ClockCase{"DetectedOnActivate", true, true, false, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DroneTest, SearchPausesComeEverySixSecondsFromSevenAndWaitForTheApproach) {
  dronController* d = Awake();
  // Checked just before and after 7 seconds, then at about 9.1, when the pause is over, and on
  // either side of 13, which is 7 + 6.
  RunFor(6.9);
  EXPECT_FALSE(d->isSearching);
  RunFor(0.2);
  EXPECT_TRUE(d->isSearching);
  RunFor(2.0);
  EXPECT_FALSE(d->isSearching);
  RunFor(3.8);
  EXPECT_FALSE(d->isSearching);
  RunFor(0.3);
  EXPECT_TRUE(d->isSearching);

  dronController* approach = BuildDrone(5);
  // The approach to the third point is still under way at 7.5 seconds, when a drone without one
  // would be in its first pause.
  approach->isloopingwayfirstPath = 2;
  approach->StartRoutine(&dronController::Activar, 0.0f);
  RunFor(7.5);
  EXPECT_FALSE(approach->isSearching);
}

TEST_F(DroneTest, ApproachEndsAtItsPointThenLoopsOverTheRest) {
  dronController* d = BuildDrone(5);
  // An index into the path: the approach runs from the first point to the third, and the two
  // points after it are left for the loop.
  d->isloopingwayfirstPath = 2;
  d->isloopingway = true;
  d->StartRoutine(&dronController::Activar, 0.0f);
  Step(2);
  ASSERT_TRUE(d->isFlyingLoop);
  // Copied before the approach ends, because the path is cut then and index 2 would name its last
  // point instead.
  const Vector3 c = d->InitialPath[2]->position();
  EXPECT_LT(Vector3::Distance(d->waypoints_bezier.back(), c), 0.01f);
  RunFor(d->totaltime + 0.1);
  // The two points before C are dropped, 5 - 2 = 3, and the index goes back to 0 so that no second
  // approach begins.
  ASSERT_EQ(d->InitialPath.size(), 3u);
  EXPECT_EQ(d->isloopingwayfirstPath, 0);
  EXPECT_TRUE(d->isFlyingLoop);
  // The loop starts and ends at C.
  EXPECT_LT(Vector3::Distance(d->waypoints_bezier.front(), c), 0.01f);
  EXPECT_LT(Vector3::Distance(d->waypoints_bezier.back(), c), 0.01f);
}

struct RepositionCase {
  std::string name;
  int count;
};
std::ostream& operator<<(std::ostream& o, const RepositionCase& c) {
  return o << c.name;
}

class DroneRepositionTest : public DroneTest,
                            public ::testing::WithParamInterface<RepositionCase> {};

// The choice needs no awake drone, just the count and the last index. With five positions a run
// might be 3, 0, 1, 0: the first pick is not 0, and 0 comes back every second time.
TEST_P(DroneRepositionTest, MovesAlternateBetweenTheFirstAndAnother) {
  const int n = GetParam().count;
  dronController* d = BuildDrone();
  // A fixed seed makes the same picks in every run.
  engine::Random::InitState(7);
  for (int i = 0; i < 8; ++i) {
    const int id = d->NextRandomPositionIndex(n);
    // The method does not store its own choice. The caller has to, since the next pick depends on
    // it, and without this line the alternation would stop.
    d->lastrandoposid = id;
    ASSERT_GE(id, 0);
    ASSERT_LT(id, n);
    if (n == 1 || i % 2 == 1)
      EXPECT_EQ(id, 0) << i;
    else
      EXPECT_NE(id, 0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Drone, DroneRepositionTest,
                         ::testing::Values(RepositionCase{"One", 1}, RepositionCase{"Two", 2},
                                           RepositionCase{"Five", 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DroneTest, DetectedDroneFliesToItsSinglePositionInFourSeconds) {
  dronController* d = Awake();
  const Vector3 spot(10, 8, 10);
  d->RandomDetectedPositions.emplace_back(Point("spot", spot));
  controller->estadoescena = Estado::detectado;
  // Long enough to cross the half-second check, so the flight starts by 0.5 at the latest and its
  // four seconds are over by the check at 4.6.
  RunFor(0.6);
  ASSERT_TRUE(d->isMovingToAnotherPosition);
  EXPECT_FALSE(d->isFlyingLoop);
  RunFor(4.0);
  EXPECT_FALSE(d->isMovingToAnotherPosition);
  EXPECT_LT(Vector3::Distance(d->actualTarget, spot), 0.01f);
}

TEST_F(DroneTest, BurstsFireFromOneToThreeSecondsOfEachFourWithCannonsInTurn) {
  dronController* d = Awake();
  d->isActivoToShooting = true;
  d->isPlayerDetected = true;
  d->isloopingway = false;
  const float start = engine::Time::time();
  std::vector<std::pair<float, float>> shots;  // time, x of the bullet line
  const int frames = static_cast<int>(4.5 / frameTime());
  // Scans after each frame, so a shot's time is right to within one frame.
  for (int f = 0; f < frames; ++f) {
    Step();
    for (AutoDestruction* line : engine::FindObjectsOfType<AutoDestruction>()) {
      if (line->gameObject()->name() == "seen") continue;
      // A line stays in the scene for some frames. Renaming it marks it as counted, so one shot
      // does not enter the list again.
      line->gameObject()->setName("seen");
      shots.emplace_back(engine::Time::time() - start, line->transform()->position().x);
    }
  }
  ASSERT_GT(shots.size(), 10u);
  for (const auto& [t, x] : shots) {
    // Folds the second cycle onto the first. The run stops at 4.5, half a second into that cycle
    // and before its burst, so a shot at 4.2 would fold to 0.2 and fail the lower bound.
    const float inBurst = t < 4.05f ? t : t - 4;
    EXPECT_GT(inBurst, 0.95f) << t;
    EXPECT_LT(inBurst, 3.1f) << t;
  }
  // The cannons take turns: the bullet lines leave from both sides.
  int left = 0;
  // 40 is the x of the flight path. The count must be neither zero nor the whole list, which would
  // mean that one side did all the firing.
  for (const auto& shot : shots) left += shot.second < 40 ? 1 : 0;
  EXPECT_GT(left, 0);
  EXPECT_LT(left, static_cast<int>(shots.size()));
}

// Each frame a rotor turns about its up by a whole number of degrees from 80 to 95 against the
// clock, drawn anew, and a detected drone's cannons roll 40 degrees: to the bit the turns
// Transform::Rotate makes of those angles.
TEST_F(DroneTest, RotorsTurnAWholeDrawnNumberOfDegreesAndCannonsRollFortyEachFrame) {
  using engine::Quaternion;
  dronController* d = Awake();
  GameObject* rotor = GameObject::Create("rotor");
  rotor->transform()->SetParent(d->transform(), false);
  // Starting from a tilt keeps the rotor's own up apart from the world's, so a turn about the
  // wrong one would not match.
  rotor->transform()->setLocalRotation(Quaternion::Euler(3, 10, -4));
  d->rotors.emplace_back(rotor->transform());
  d->isPlayerDetected = true;
  // Compares the components with no tolerance, since neighbouring whole degrees differ by little
  // and the match has to name one of them.
  auto sameBits = [](const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  };
  // What Rotate(axis, degrees) about the object's own axes makes of a local rotation.
  auto rotated = [](const Quaternion& q, const Vector3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axis. On the left it would turn about
    // the parent's.
    return (q * Quaternion::AngleAxis(degrees, axis)).normalized();
  };
  std::vector<int> drawn;
  // There are 16 possible angles, 80 to 95. If drawn evenly, the chance of missing a given one in
  // 200 frames is about 2.5 in a million, so both ends can be expected below.
  for (int f = 0; f < 200; ++f) {
    const Quaternion rotorBefore = rotor->transform()->localRotation();
    const Quaternion cannonBefore = d->canonLeft->localRotation();
    Step();
    int found = 0;
    // The search reaches past both ends of the range, so an angle outside it is still found and
    // then shows up in the smallest or largest draw. Zero lies outside the search and stands for
    // no match.
    for (int deg = -100; deg <= -75 && !found; ++deg)
      if (sameBits(rotated(rotorBefore, Vector3::up(), static_cast<float>(deg)),
                   rotor->transform()->localRotation()))
        found = deg;
    ASSERT_NE(found, 0) << "frame " << f;
    drawn.push_back(found);
    EXPECT_TRUE(sameBits(rotated(cannonBefore, Vector3::forward(), 40), d->canonLeft->localRotation()))
        << "frame " << f;
  }
  EXPECT_EQ(*std::min_element(drawn.begin(), drawn.end()), -95);
  EXPECT_EQ(*std::max_element(drawn.begin(), drawn.end()), -80);
}

// The health here is a fraction from 0 to 1, not points.
struct HitChanceCase {
  std::string name;
  float probability, health, chance;
};
std::ostream& operator<<(std::ostream& o, const HitChanceCase& c) {
  return o << c.name;
}

class DroneHitChanceTest : public ::testing::TestWithParam<HitChanceCase> {};

// The expected values follow probability - 0.25 × health: 0.8 - 0.25 = 0.55 at full health, 0.8 -
// 0.125 = 0.675 at half, and the whole 0.8 at none. The function is static, so no scene is set up.
TEST_P(DroneHitChanceTest, GrowsAsTheDroneIsWorn) {
  const HitChanceCase& c = GetParam();
  EXPECT_FLOAT_EQ(dronController::HitChance(c.probability, c.health), c.chance);
}

INSTANTIATE_TEST_SUITE_P(Drone, DroneHitChanceTest,
                         ::testing::Values(HitChanceCase{"Full", 0.8f, 1, 0.55f},
                                           HitChanceCase{"Half", 0.8f, 0.5f, 0.675f},
                                           HitChanceCase{"Wrecked", 0.8f, 0, 0.8f},
                                           HitChanceCase{"LowProbabilityAtFull", 0.25f, 1, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DroneTest, LowProbabilityAtFullHealthNeverHurtsThePlayer) {
  dronController* d = Awake();
  d->isActivoToShooting = true;
  d->isPlayerDetected = true;
  // At full health this gives 0.25 - 0.25 = 0. Nothing damages the drone here, so the chance stays
  // there for the whole run.
  d->probabilidad_damageToPlayer = 0.25f;
  const float life = player->actual_life;
  int shots = 0;
  for (int f = 0; f < static_cast<int>(8.0 / frameTime()); ++f) {
    Step();
    // Counts frames in which a cannon's fire is shown, not single shots. It is there to prove that
    // the drone was firing, as otherwise an unhurt player would show nothing.
    shots += d->spawnFire_canonLeft1->activeSelf() || d->spawnFire_canonRight1->activeSelf();
  }
  EXPECT_GT(shots, 20);
  EXPECT_EQ(player->actual_life, life);
}

TEST_F(DroneTest, LedgerBooksOnlyWhileActiveAndClearsToItsState) {
  dronController* d = BuildDrone();
  // Booked while asleep, so it is dropped whole: it must not reappear once the drone wakes.
  d->AccumulateDamage(500);
  EXPECT_TRUE(d->GetCurrentAccumulatedDamage().IsAlive);
  EXPECT_EQ(d->GetCurrentAccumulatedDamage().AccumulatedDamage, 0);
  d->StartRoutine(&dronController::Activar, 0.0f);
  Step(2);
  d->AccumulateDamage(60);
  EXPECT_TRUE(d->GetCurrentAccumulatedDamage().IsAlive);
  // 60 + 40 reaches the full 100 exactly, which is already enough for the ledger to count the
  // drone as gone.
  d->AccumulateDamage(40);
  EXPECT_FALSE(d->GetCurrentAccumulatedDamage().IsAlive);
  // No damage has landed, so the drone itself is alive and the cleaned ledger goes back to saying
  // so.
  d->CleanAccumulatedDamage();
  EXPECT_TRUE(d->GetCurrentAccumulatedDamage().IsAlive);
  EXPECT_EQ(d->GetCurrentAccumulatedDamage().AccumulatedDamage, 0);
}

TEST_F(DroneTest, FirstHitAlarmsTheSceneAfterTheAlarmDelayAndTwoSeconds) {
  MissionTempData::EnemiesDelayAlarm = 1;
  dronController* d = Awake();
  d->ApplyDamage(10, Vector3(0, 0, 0), Vector3(0, 0, 0));
  // The drone that was hit knows at once. Just the scene's alarm waits, 1 + 2 = 3 seconds, hence
  // the checks at 2.9 and 3.1.
  EXPECT_TRUE(d->isPlayerDetected);
  RunFor(2.9);
  EXPECT_NE(controller->estadoescena, Estado::detectado);
  RunFor(0.2);
  EXPECT_EQ(controller->estadoescena, Estado::detectado);
  // Static data, so it is put back for the tests that follow. The checks above are not fatal ones,
  // so a failure still reaches this line.
  MissionTempData::EnemiesDelayAlarm = 0;
}

struct SmokeCase {
  std::string name;
  float healthLeft;  // of 100
  int shown;
};
std::ostream& operator<<(std::ostream& o, const SmokeCase& c) {
  return o << c.name;
}

class DroneSmokeTest : public DroneTest, public ::testing::WithParamInterface<SmokeCase> {};

TEST_P(DroneSmokeTest, ShowsSmokeByItsWear) {
  const SmokeCase& c = GetParam();
  dronController* d = Awake();
  std::vector<GameObject*> smokes;
  for (int i = 0; i < 4; ++i) {
    smokes.push_back(GameObject::Create("smoke" + std::to_string(i)));
    // Hidden first, so that a smoke found active was turned on by the damage.
    smokes.back()->SetActive(false);
    d->ParticlesDamaged.emplace_back(smokes.back());
  }
  // The damage is what is missing from 100: 60 left means a hit of 40, and the "Untouched" case
  // lands a hit of 0, which shows nothing.
  d->ApplyDamage(100 - c.healthLeft, Vector3(0, 0, 0), Vector3(0, 0, 0));
  int shown = 0;
  for (GameObject* s : smokes) shown += s->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, c.shown);
  // Together with the count, this shows that the smokes light up from the front of the list with
  // no gaps.
  for (int i = 0; i < c.shown; ++i) EXPECT_TRUE(smokes[static_cast<size_t>(i)]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Drone, DroneSmokeTest,
                         ::testing::Values(SmokeCase{"Untouched", 100, 0},
                                           SmokeCase{"SixtyPercent", 60, 2},
                                           SmokeCase{"TwentyPercent", 20, 4}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DroneTest, ExactKillDiesOnceFallsAndExplodesFourSecondsLater) {
  dronController* d = Awake();
  ClearLog();
  d->ApplyDamage(100, Vector3(0, 0, 0), Vector3(0, 0, 0));
  // The field holds the health left, not the damage taken. It starts at 100 and counts as dead at
  // exactly 0.
  EXPECT_EQ(d->damage_global, 0);
  EXPECT_TRUE(d->isDamaged);
  EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, 1);
  auto* body = d->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Physics has to move the wreck for it to fall, which a kinematic body would not allow.
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(d->gameObject()->layer(), dronController::kWreckLayer);
  // A later hit is still subtracted, to -30, but must not count a second death.
  d->ApplyDamage(30, Vector3(0, 0, 0), Vector3(0, 0, 0));
  EXPECT_EQ(d->damage_global, -30);
  EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, 1);
  RunFor(3.9);
  // The blast logs this line when it goes off, so its presence tells the time: absent at 3.9
  // seconds, there by 4.1.
  EXPECT_FALSE(LogContains("distanceToPlayer From Drone"));
  RunFor(0.2);
  EXPECT_TRUE(LogContains("distanceToPlayer From Drone"));
  RunFor(0.5);
  // The object is switched off and not destroyed, which is why d can still be read here.
  EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST_F(DroneTest, BlastMeetsTheCoverByThePlayerOrThePlayerInTheOpen) {
  dronController* d = BuildDrone();
  Step();
  const Vector3 wreck = d->transform()->position();
  // Just a position to test with. The player itself stays 30 units off, so with nothing in between
  // the result is empty.
  const Vector3 playerPos = wreck + Vector3(1.5f, 0, 0);
  EXPECT_FALSE(d->BlastCover(playerPos).has_value());

  GameObject* cover = GameObject::Create("cover");
  cover->transform()->setPosition(wreck + Vector3(1.2f, 0, 0));
  // The wall is 0.2 thick and spans 1.1 to 1.3 units from the wreck. Either face is less than half
  // a unit from the player's point at 1.5.
  cover->AddComponent<engine::BoxCollider>()->setSize(Vector3(0.2f, 2, 2));
  // Gives the physics a frame to take in the new collider before the query.
  Step();
  const auto hit = d->BlastCover(playerPos);
  ASSERT_TRUE(hit.has_value());
  EXPECT_LT(Vector3::Distance(hit->point, playerPos), 0.5f);
}

TEST_F(DroneTest, BlastHurtsAPlayerWithinItsRadius) {
  dronController* d = Awake();
  d->ApplyDamage(100, Vector3(0, 0, 0), Vector3(0, 0, 0));
  // Keep the wreck where it fell for the blast.
  d->GetComponent<engine::Rigidbody>()->isKinematic = true;
  player->transform()->setPosition(d->transform()->position() + Vector3(0, 0, 1));
  const float life = player->actual_life;
  RunFor(4.3);
  EXPECT_LT(player->actual_life, life);
}

TEST_F(DroneTest, AlarmReachesItWithinItsRadiusOnly) {
  dronController* d = Awake();
  d->isActivoToShooting = true;
  const Vector3 me = d->transform()->position();
  // There is a lower limit as well as an upper one: an alarm 0.05 units away is ignored just like
  // one 25 units away. The second that follows leaves time for any delayed reaction to show.
  d->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0, 0, 0.05f), 0.5f);
  d->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0, 0, 25), 0.5f);
  RunFor(1.0);
  EXPECT_FALSE(d->isPlayerDetected);
  EXPECT_NE(controller->estadoescena, Estado::detectado);
  ClearLog();
  d->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0, 0, 5), 0.5f);
  // The scene turns detected within the call itself, while the drone learns of it during the next
  // 0.6 seconds.
  EXPECT_EQ(controller->estadoescena, Estado::detectado);
  EXPECT_FALSE(d->isPlayerDetected);
  // Its trace: its name, its distance as a warning, and the detection.
  EXPECT_TRUE(LogContains("checkAvisoPlayerDetectedOtherEnemy Drone:drone"));
  EXPECT_TRUE(LogContains("radio Alerta Drone:", engine::LogLevel::Warning));
  EXPECT_TRUE(LogContains("   enemy Drone:drone  su radio es:", engine::LogLevel::Warning));
  EXPECT_TRUE(LogContains("PlayerDetected by drone", engine::LogLevel::Warning));
  RunFor(0.6);
  EXPECT_TRUE(d->isPlayerDetected);
  EXPECT_TRUE(LogContains("checkAvisoPlayerDetectedOtherEnemy_step2:drone"));
}

TEST_F(DroneTest, ADestroyedDroneTakesNoAlarm) {
  dronController* d = Awake();
  d->isActivoToShooting = true;
  // Set by hand, so there is no death report or blast. As shooting is allowed, this flag alone
  // makes the drone refuse the alarm.
  d->isDamaged = true;
  ClearLog();
  d->checkAvisoPlayerDetectedOtherEnemy(d->transform()->position() + Vector3(0, 0, 5), 0.5f);
  EXPECT_NE(controller->estadoescena, Estado::detectado);
  // Not even the first trace is written, so the call returns before doing anything.
  EXPECT_FALSE(LogContains("checkAvisoPlayerDetectedOtherEnemy"));
}

TEST_F(DroneTest, BuilderRefusesAnApproachPastItsPath) {
  DroneData data;
  data.Id = 16512;
  data.prefab_name = "DroneScout";
  data.isloopingwayfirstPath = true;
  // A single point leaves no further one for the approach to end at. The builder then returns null
  // and logs an error with the record's id, instead of making a drone that would read past its
  // path.
  data.inital_Path = {"only"};
  ClearLog();
  EXPECT_EQ(SpecialEnemyBuilders::CreateDroneFromData(data, {}, nullptr), nullptr);
  EXPECT_TRUE(LogContains("16512", engine::LogLevel::Error));
}

}  // namespace
