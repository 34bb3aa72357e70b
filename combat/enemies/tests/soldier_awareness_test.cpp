// A soldier's awareness in a small scene: what its sight routine sees (front and back radius, a
// wall, a see-through layer), the suspicion that lapses, the fight and the one warning to the
// others, the player's shots landing near it, another soldier's warning, the alarm countdown, a
// far soldier's single countdown, a boss reacting to the detected scene, and the corpses its
// sensor finds.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/corpse.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/player/player_control.h"
#include "combat/player/torreta_controller.h"
#include "combat/player/weapon/team_factor.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "ui/alarmsignui.h"
#include "ui/in_game_hud.h"

namespace {

using coverline::testing::SoldierTest;
using engine::Vector3;
using Estado = SceneController::EstadosEscena;

constexpr int kSightPass = 14;

// A soldier of the wave that only listens: it counts the warnings the mission controller relays.
class ListeningSoldier : public EnemyController {
 public:
  int warnings = 0;
  void checkAvisoPlayerDetectedOtherEnemy(Vector3, float) override { ++warnings; }
};

class AwarenessTest : public SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    mission->isplayingmision = true;
    player = engine::GameObject::Create("player")->AddComponent<PlayerControl>();
    mission->myplayercontrol = player;
    listener = engine::GameObject::Create("listener")->AddComponent<ListeningSoldier>();
    mission->map_enemies_OleadaActual.emplace_back(listener);
    TeamFactor::TeamFactorAlertTime = 1;
  }

  // A set-up and active soldier at `at` facing +z, aiming at the player, in the current wave.
  EnemyController* Watcher(Vector3 at = {0, 0, 0}) {
    EnemyController* e = Soldier("SoldierRifle", true, at);
    e->objetivoPlayer = player->transform();
    e->myplayercontrol = player;
    mission->map_enemies.emplace_back(e);
    mission->map_enemies_OleadaActual.emplace_back(e);
    return e;
  }

  void PlacePlayer(Vector3 at) { player->transform()->setPosition(at); }

  // A wall 4 wide and 4 high across the z axis.
  static engine::GameObject* Wall(Vector3 at, int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create("wall");
    go->setLayer(layer);
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>()->setSize(Vector3(4, 4, 0.2f));
    return go;
  }

  static void StartSight(EnemyController* e) { e->StartRoutine(e->SightRoutine()); }

  static bool Suspicious(const EnemyController* e) { return e->isAware && !e->isAimingPlayer; }
  static bool SignShown(const EnemyController* e) {
    return e->alert_suspicious_image && e->alert_suspicious_image->gameObject()->activeSelf();
  }

  PlayerControl* player = nullptr;
  ListeningSoldier* listener = nullptr;
};

struct SightCase {
  std::string name;
  Vector3 player;
  int wallLayer;  // -1: no wall; else a wall 5 in front
  bool seen;
};

void PrintTo(const SightCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierSightTest : public AwarenessTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SoldierSightTest, SeesThePlayerWithinItsFrontOrBackRadiusAndInSight) {
  const SightCase& c = GetParam();
  EnemyController* e = Watcher();
  e->shootingMask = e->shootingMask.with(kSightPass);
  e->Targetspeed = 0.5f;
  if (c.wallLayer >= 0) Wall({0, 1.5f, 5}, c.wallLayer);
  PlacePlayer(c.player);
  StartSight(e);
  RunGameTime(0.15);  // one look
  EXPECT_EQ(Suspicious(e), c.seen);
  EXPECT_EQ(SignShown(e), c.seen);
  EXPECT_FLOAT_EQ(e->Targetspeed, c.seen ? 0 : 0.5f);  // it stops to look
  EXPECT_EQ(e->firstLookpoint, c.seen ? c.player : Vector3::zero());
  EXPECT_EQ(listener->warnings, 0);  // a first sighting warns nobody
}

const SightCase kSightCases[] = {
    {"InFrontAt9", {0, 0, 9}, -1, true},
    {"InFrontAt11", {0, 0, 11}, -1, false},
    {"At9SeventyDegreesOff", {9 * 0.9397f, 0, 9 * 0.3420f}, -1, true},
    {"At9NinetyDegreesOffUsesTheBackRadius", {9, 0, 0}, -1, false},
    {"BehindAt2", {0, 0, -2}, -1, true},
    {"BehindAt4", {0, 0, -4}, -1, false},
    {"InFrontAt9BehindAWall", {0, 0, 9}, 0, false},
    {"InFrontAt9BehindASeeThroughObject", {0, 0, 9}, kSightPass, true},
};
INSTANTIATE_TEST_SUITE_P(Sight, SoldierSightTest, ::testing::ValuesIn(kSightCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AwarenessTest, SuspicionLapsesAfterAboutFiveSecondsAndTheWalkResumes) {
  EnemyController* e = Watcher();
  e->Targetspeed = 0.5f;
  PlacePlayer({0, 0, 9});
  StartSight(e);
  RunGameTime(0.15);
  ASSERT_TRUE(Suspicious(e));
  PlacePlayer({0, 0, 50});  // out of sight from now on
  RunGameTime(4.75);
  EXPECT_TRUE(Suspicious(e));
  EXPECT_LT(e->suspiciousValue, 0.15f);
  EXPECT_GT(e->suspicious_sliderfill->fillAmount(), 0);
  RunGameTime(0.8);
  EXPECT_FALSE(e->isAware);
  EXPECT_FALSE(SignShown(e));
  EXPECT_FLOAT_EQ(e->Targetspeed, 0.5f);
  EXPECT_FALSE(e->IsInvoking("check_suspicious"));
  EXPECT_FALSE(e->isAimingPlayer);
}

TEST_F(AwarenessTest, ASuspiciousSoldierThatSeesThePlayerAgainFightsAndWarnsTheOthersOnce) {
  EnemyController* e = Watcher();
  PlacePlayer({0, 0, 9});
  StartSight(e);
  RunGameTime(0.15);
  ASSERT_TRUE(Suspicious(e));
  RunGameTime(3);
  EXPECT_TRUE(e->isAimingPlayer);
  EXPECT_TRUE(e->isAware);
  EXPECT_FALSE(SignShown(e));
  EXPECT_EQ(listener->warnings, 1);
  // Its alarm (no countdown time) turned the scene detectado.
  EXPECT_EQ(mission->estadoescena, Estado::detectado);
}

TEST_F(AwarenessTest, WithinTheDangerRadiusItFightsAtOnce) {
  EnemyController* e = Watcher();
  e->radioPeligro = 5;
  PlacePlayer({0, 0, 4});
  StartSight(e);
  RunGameTime(0.4);
  EXPECT_TRUE(e->isAimingPlayer);
  EXPECT_EQ(listener->warnings, 1);
}

TEST_F(AwarenessTest, ASoldierThatTakesCoverOnShotsRunsToCoverInsteadOfFighting) {
  EnemyController* e = Watcher();
  e->MovingToCoverOnShoot = true;
  e->radioPeligro = 5;
  PlacePlayer({0, 0, 4});
  StartSight(e);
  RunGameTime(0.4);
  EXPECT_TRUE(e->waitToMovingToCover);
  EXPECT_FALSE(e->isAimingPlayer);
  EXPECT_EQ(listener->warnings, 1);
}

TEST_F(AwarenessTest, ShotsLandingNearReactOncePerHalfSecondAndBehindTheHeadUseTheFrontRadius) {
  struct {
    const char* name;
    Vector3 impact;
    bool heard;
  } const cases[] = {{"BehindAt9", {0, 0, -9}, true},
                     {"InFrontAt9", {0, 0, 9}, false},
                     {"InFrontAt2", {0, 0, 2}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* e = Watcher();
    e->CheckWhenPlayerShoot(c.impact);
    EXPECT_EQ(Suspicious(e), c.heard);
    EXPECT_EQ(e->firstLookpoint, c.heard ? c.impact : Vector3::zero());
  }
  EnemyController* e = Watcher({20, 0, 0});
  const Vector3 impact{20, 0, -2.5f};  // within its back radius, wherever it turns
  e->CheckWhenPlayerShoot(impact);
  ASSERT_TRUE(Suspicious(e));
  RunGameTime(0.3);
  e->CheckWhenPlayerShoot(impact);  // within 0.5 s: no second reaction
  EXPECT_TRUE(Suspicious(e));
  EXPECT_EQ(listener->warnings, 0);
  RunGameTime(0.3);
  e->CheckWhenPlayerShoot(impact);  // a suspicious soldier shot at fights
  EXPECT_TRUE(e->isAimingPlayer);
  EXPECT_EQ(listener->warnings, 1);
}

struct WarningCase {
  std::string name;
  Vector3 warner;
  bool wall;
  Estado state;
  bool suspicious;  // only suspicious
  bool countdown;   // counts down an alarm after the delay
  bool fights;      // fights after the delay
};

void PrintTo(const WarningCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierWarningTest : public AwarenessTest,
                           public ::testing::WithParamInterface<WarningCase> {};

TEST_P(SoldierWarningTest, ReactsToAnotherSoldiersWarningByDistanceSideAndSight) {
  const WarningCase& c = GetParam();
  mission->estadoescena = c.state;
  EnemyController* e = Watcher();
  e->tiempoToAlarm = 2;
  if (c.wall) Wall({0, 1.25f, 7});
  const float delay = 0.05f;  // its place in the relay's list
  e->checkAvisoPlayerDetectedOtherEnemy(c.warner, delay);
  EXPECT_EQ(Suspicious(e), c.suspicious);
  EXPECT_FALSE(e->isWaitToDoAlarm);  // nothing before its delay
  EXPECT_EQ(mission->estadoescena == Estado::detectado, c.state == Estado::detectado);
  RunGameTime(0.1);
  EXPECT_EQ(e->isWaitToDoAlarm, c.countdown);
  EXPECT_EQ(e->isAimingPlayer, c.fights);
  if (c.countdown)
    EXPECT_TRUE(LogContains("Tiempo de Alarma= 2   enemy:" + e->gameObject()->name()));
}

const WarningCase kWarningCases[] = {
    {"BehindAt15OnlyMakesItSuspicious", {0, 0, -15}, false, Estado::normal, true, false, false},
    {"InFrontAt15StartsACountdown", {0, 0, 15}, false, Estado::normal, false, true, false},
    {"InFrontAt15BehindAWallOnlyMakesItSuspicious",
     {0, 0, 15},
     true,
     Estado::normal,
     true,
     false,
     false},
    {"InFrontAt25IsTooFar", {0, 0, 25}, false, Estado::normal, false, false, false},
    {"InADetectedSceneItFightsAfterItsDelay",
     {0, 0, 15},
     false,
     Estado::detectado,
     false,
     false,
     true},
};
INSTANTIATE_TEST_SUITE_P(Warnings, SoldierWarningTest, ::testing::ValuesIn(kWarningCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AwarenessTest, BusySoldiersIgnoreWarnings) {
  struct {
    const char* name;
    void (*make)(EnemyController&);
  } const cases[] = {
      {"CountingDown", [](EnemyController& e) { e.isWaitToDoAlarm = true; }},
      {"Fighting", [](EnemyController& e) { e.isAimingPlayer = true; }},
      {"InCover", [](EnemyController& e) { e.isCover = true; }},
      {"Inactive", [](EnemyController& e) { e.isActivo = false; }},
      {"ReactingAtTheEndOfItsWalk", [](EnemyController& e) { e.AwarePostInitialWalking = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* e = Watcher();
    c.make(*e);
    e->checkAvisoPlayerDetectedOtherEnemy({0, 0, 5}, 0);
    RunGameTime(0.05);
    EXPECT_FALSE(e->isAware);
    EXPECT_FALSE(e->IsInvoking("checkAvisoPlayerDetectedOtherEnemy_step2"));
  }
}

struct CountdownCase {
  std::string name;
  float tiempoToAlarm;
  float factor;        // the squad's alarm-time factor
  double detectAfter;  // the scene turns detectado then; 0: never
  double lasts;        // the countdown's length; 0: none
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierCountdownTest : public AwarenessTest,
                             public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(SoldierCountdownTest, LastsItsTimeInTenthsAndEndsWithinAStepOfTheSceneBeingDetected) {
  const CountdownCase& c = GetParam();
  TeamFactor::TeamFactorAlertTime = c.factor;
  EnemyController* e = Watcher();
  e->tiempoToAlarm = c.tiempoToAlarm;
  ASSERT_TRUE(e->CanSetAlarm());
  e->SetAlarm();  // a corpse seen
  EXPECT_TRUE(e->isAware);
  EXPECT_EQ(e->isWaitToDoAlarm, c.lasts > 0);
  if (c.lasts > 0) {
    EXPECT_FLOAT_EQ(e->alarm_t_filled, 1);
    EXPECT_FALSE(e->CanSetAlarm());
    const double start = engine::Time::timeAsDouble();
    bool halfSeen = false;
    while (e->isWaitToDoAlarm && engine::Time::timeAsDouble() - start < 5) {
      const double t = engine::Time::timeAsDouble() - start;
      if (c.detectAfter > 0 && t >= c.detectAfter) mission->estadoescena = Estado::detectado;
      if (!halfSeen && t >= c.lasts / 2 && c.detectAfter == 0) {
        halfSeen = true;
        EXPECT_NEAR(e->alarm_t_filled, 0.5f, 0.1f);
        EXPECT_NEAR(e->suspicious_sliderfill->fillAmount(), 0.5f, 0.1f);
        EXPECT_EQ(e->suspicious_sliderfill->color, engine::Color::red());
        EXPECT_EQ(mission->estadoescena, Estado::normal);
      }
      Step();
    }
    const double took = engine::Time::timeAsDouble() - start;
    const double expected = c.detectAfter > 0 ? c.detectAfter : c.lasts;
    EXPECT_GE(took, expected);
    EXPECT_LE(took, expected * 1.2 + 0.25);  // 0.1-s steps of whole frames
  }
  EXPECT_FALSE(e->isWaitToDoAlarm);
  EXPECT_EQ(mission->estadoescena, Estado::detectado);
  EXPECT_TRUE(e->isAimingPlayer);  // it fights
}

const CountdownCase kCountdownCases[] = {{"NoTimeRaisesItAtOnce", 0, 1, 0, 0},
                                         {"TwoSeconds", 2, 1, 0, 2},
                                         {"TwoSecondsHalvedBySquadUpgrades", 2, 0.5f, 0, 1},
                                         {"DetectedMidWay", 2, 1, 0.5, 2}};
INSTANTIATE_TEST_SUITE_P(Countdowns, SoldierCountdownTest, ::testing::ValuesIn(kCountdownCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AwarenessTest, AFarSoldierRetriesFightingEverySecondButKeepsOneCountdown) {
  EnemyController* e = Watcher();
  e->tiempoToAlarm = 3;
  PlacePlayer({0, 0, 250});
  e->ActiveDisparar();
  RunGameTime(2);
  EXPECT_TRUE(e->IsInvoking("ActiveDisparar"));
  EXPECT_TRUE(e->isWaitToDoAlarm);
  RunGameTime(3);
  EXPECT_EQ(mission->estadoescena, Estado::detectado);
  EXPECT_EQ(CountLog("Tiempo de Alarma= "), 1u);
  EXPECT_FALSE(e->isWaitToDoAlarm);
}

TEST_F(AwarenessTest, AFightingSoldierMansTheFreeTurretOfItsCoverElseAimsWithIk) {
  struct {
    const char* name;
    bool turret, empty;
    bool mans;
  } const cases[] = {{"FreeTurret", true, true, true},
                     {"TurretTaken", true, false, false},
                     {"NoTurret", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* e = Watcher();
    auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
    TorretaController* turret = nullptr;
    if (c.turret) {
      engine::GameObject* slot = engine::GameObject::Create("turret");
      turret = slot->AddComponent<TorretaController>();
      turret->isEmpty = c.empty;
      cover->torretaAsociada = slot;
    }
    e->cover_Actual = cover;
    e->ActiveDisparar();
    EXPECT_TRUE(e->isAimingPlayer);
    EXPECT_EQ(e->mytorreta.get(), c.mans ? turret : nullptr);
    EXPECT_EQ(e->anim->GetBool("isTorreta"), c.mans);
    EXPECT_FLOAT_EQ(e->anim->GetFloat("IsAimIK"), c.mans ? 0 : 1);
  }
}

TEST_F(AwarenessTest, TheCountdownShowsOneHudIndicatorWhileTheMissionPlays) {
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/HUD/AlarmSigns");
  ASSERT_TRUE(tmpl);
  auto* hud = engine::GameObject::Create("hud")->AddComponent<InGameHUD>();
  engine::GameObject* signs = engine::Instantiate(tmpl->root(), hud->transform());
  hud->AlarmSign_Controller = signs->GetComponent<alarmsignuiController>();
  mission->Hud = hud;
  EnemyController* e = Watcher();
  e->tiempoToAlarm = 2;
  e->checkAvisoPlayerDetectedOtherEnemy({0, 0, 10}, 0);
  e->checkAvisoPlayerDetectedOtherEnemy({0, 0, 10}, 0);  // counting down: ignored
  ASSERT_TRUE(e->isWaitToDoAlarm);
  ASSERT_EQ(hud->AlarmSign_Controller->alarmsigns_list.size(), 1u);
  EXPECT_EQ(hud->AlarmSign_Controller->alarmsigns_list[0]->enemylinked.get(), e);
  mission->isplayingmision = false;
  EnemyController* quiet = Watcher({5, 0, 0});
  quiet->tiempoToAlarm = 2;
  quiet->SetAlarm();
  EXPECT_TRUE(quiet->isWaitToDoAlarm);
  EXPECT_EQ(hud->AlarmSign_Controller->alarmsigns_list.size(), 1u);
}

TEST_F(AwarenessTest, ABossReactsToTheDetectedSceneAtTheEndOfItsWalkOrByTakingCover) {
  EnemyController* walker = Watcher();
  walker->isBoss = true;
  walker->waypoints_bezier = {{0, 0, 0}, {0, 0, 5}};
  EnemyController* standing = Watcher({5, 0, 0});
  standing->isBoss = true;
  EnemyController* soldier = Watcher({-5, 0, 0});
  mission->PlayerDetected();
  EXPECT_FALSE(soldier->isBossAlerted);
  for (EnemyController* e : {walker, standing}) {
    EXPECT_TRUE(e->isBossAlerted);
    EXPECT_TRUE(e->AwarePostInitialWalking);  // it reacts at the end of its walk
  }
  // The walker hurries on; the standing boss has no walk and sets off for a cover at once (with
  // none in this scene, it fights where it stands).
  EXPECT_FLOAT_EQ(walker->Targetspeed, walker->speed_onalarm);
  EXPECT_FALSE(walker->waitToMovingToCover);
  EXPECT_FALSE(walker->isAimingPlayer);
  EXPECT_TRUE(standing->waitToMovingToCover || standing->isMovingToCover ||
              standing->isAimingPlayer);
  // A later countdown's end leaves an alerted boss to its own reaction.
  walker->checkAvisoPlayerDetectedOtherEnemy_step2();
  EXPECT_FALSE(walker->isAimingPlayer);
  EXPECT_FALSE(walker->isAware);
}

TEST_F(AwarenessTest, TheLastSoldierToCalmDownReturnsAnAlertedSceneToNormal) {
  mission->estadoescena = Estado::alerta;
  EnemyController* a = Watcher();
  EnemyController* b = Watcher({5, 0, 0});
  a->ActiveAware();
  b->ActiveAware();
  a->DesactiveAware();
  EXPECT_EQ(mission->estadoescena, Estado::alerta);
  b->DesactiveAware();
  EXPECT_EQ(mission->estadoescena, Estado::normal);
}

// --- corpses ---

class CorpseSensingTest : public AwarenessTest {
 protected:
  // A soldier whose corpse lies at `at`, its parts switched on.
  EnemyController* CorpseAt(Vector3 at) {
    EnemyController* dead = Soldier("SoldierRifle", true, at);
    dead->isActivo = false;
    dead->corpse->EnableCorpse();
    return dead;
  }
  // A watcher at the origin facing +z, its sensor on as its activation leaves it.
  EnemyController* SensingWatcher(float fov = 60) {
    EnemyController* e = Watcher();
    e->tiempoToAlarm = 5;  // still counting down when the test looks
    e->corpseSensor->AngleThresholdDegXZ = fov;
    e->corpseSensor->setEnabled(true);
    return e;
  }
};

TEST_F(CorpseSensingTest, ACorpseInTheConeAndInSightRaisesTheAlarm) {
  struct {
    const char* name;
    Vector3 corpse;
    float fov;
    bool wall;
    bool alarm;
  } const cases[] = {{"InFront", {0, 0, 5}, 60, false, true},
                     {"InFrontBehindAWall", {0, 0, 5}, 60, true, false},
                     {"Behind", {0, 0, -5}, 60, false, false},
                     {"JustInsideTheCone", {5, 0, 0.5f}, 90, false, true},
                     {"OnTheEdgeOfTheCone", {5, 0, 0}, 90, false, false},
                     {"OutOfTheSensorsReach", {0, 0, 12}, 60, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* dead = CorpseAt(c.corpse);
    engine::GameObject* wall = c.wall ? Wall({0, 1, 2.5f}) : nullptr;
    EnemyController* e = SensingWatcher(c.fov);
    RunGameTime(0.2);
    EXPECT_EQ(e->isWaitToDoAlarm, c.alarm);
    EXPECT_EQ(SignShown(e), c.alarm);
    // Clear the stage for the next case.
    for (engine::GameObject* go : {dead->gameObject(), e->gameObject(), wall})
      if (go) engine::Destroy(go);
    mission->estadoescena = Estado::normal;
    Step();
  }
}

TEST_F(CorpseSensingTest, ASoldierKilledInSightLeavesACorpseThatRaisesTheAlarm) {
  EnemyController* victim = Watcher({0, 0, 6});
  EnemyController* e = SensingWatcher();
  ASSERT_FALSE(victim->corpse->corpseParts.empty());
  for (const auto& part : victim->corpse->corpseParts) {
    EXPECT_TRUE(part->isTrigger());
    EXPECT_FALSE(part->enabled());
    EXPECT_EQ(part->gameObject()->layer(), victim->CorpseLayer);
    EXPECT_EQ(part->gameObject()->tag(), "corpse");
    EXPECT_EQ(part->gameObject()->name(),
              part->transform()->parent()->gameObject()->name() + "_corpsepart");
  }
  RunGameTime(0.2);
  EXPECT_FALSE(e->isAware);             // a living soldier is no corpse
  victim->myscenecontroller = nullptr;  // its death neither warns nor ends the mission
  victim->ApplyDamage(500, 1, Vector3::zero(), nullptr, victim->transform()->position(), 2, false);
  ASSERT_TRUE(victim->isDead);
  RunGameTime(0.3);
  EXPECT_EQ(mission->estadoescena, Estado::normal);
  EXPECT_TRUE(e->isWaitToDoAlarm);
}

// Another soldier's sensing sphere that the sight ray enters on its way (the other soldier stands
// out of the watcher's reach, its sphere across the line) neither hides the corpse nor meets the
// watcher's own sphere.
TEST_F(CorpseSensingTest, ASightRayPassesThroughAnotherSoldiersSensingSphere) {
  EnemyController* dead = CorpseAt({0, 0, 8});
  EnemyController* other = Watcher({9, 0, 8});  // 12 m off, its sphere over the line from z = 4
  other->corpseSensor->setEnabled(true);
  EnemyController* e = SensingWatcher();
  ASSERT_GT(Vector3::Distance(other->transform()->position(), e->transform()->position()),
            e->radioFrontAlerta);
  RunGameTime(0.2);
  EXPECT_TRUE(e->isWaitToDoAlarm);
  (void)dead;
}

TEST_F(CorpseSensingTest, TheSensorsLayerMeetsOnlyTheCorpseParts) {
  EnemyController* e = SensingWatcher();
  const int layer = e->corpseSensor->gameObject()->layer();
  EXPECT_EQ(layer, EnemyController::kCorpseSensorLayer);
  EXPECT_EQ(e->corpse->corpseParts.front()->gameObject()->layer(), e->CorpseLayer);
  for (int other = 0; other < 32; ++other)
    EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(layer, other), other != e->CorpseLayer) << other;
  // Nothing the soldiers' shots or sight rays take meets it.
  EXPECT_FALSE(e->shootingMask.Contains(layer));
  EXPECT_FALSE(e->corpseSensor->RaycastLayer.Contains(layer));
}

TEST_F(CorpseSensingTest, OnlyAnActiveLivingSoldierInACalmSceneReactsToCorpses) {
  struct {
    const char* name;
    void (*make)(EnemyController&, SceneController&);
  } const cases[] = {
      {"Inactive", [](EnemyController& e, SceneController&) { e.isActivo = false; }},
      {"Dead", [](EnemyController& e, SceneController&) { e.isDead = true; }},
      {"SceneDetected",
       [](EnemyController&, SceneController& m) { m.estadoescena = Estado::detectado; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* dead = CorpseAt({0, 0, 5});
    EnemyController* e = SensingWatcher();
    c.make(*e, *mission);
    RunGameTime(0.2);
    EXPECT_FALSE(e->isWaitToDoAlarm);
    EXPECT_FALSE(e->isAware);
    engine::Destroy(dead->gameObject());
    engine::Destroy(e->gameObject());
    mission->estadoescena = Estado::normal;
    Step();
  }
}

// A soldier that cannot raise the alarm does not hear its sensor, whose pairs with the corpse in
// front go untested; once it can again, it meets the corpse and raises the alarm.
TEST_F(CorpseSensingTest, ASoldierThatCouldNotRaiseTheAlarmSeesTheCorpseOnceItCan) {
  CorpseAt({0, 0, 5});
  EnemyController* e = SensingWatcher();
  e->isActivo = false;
  EXPECT_FALSE(e->corpseSensor->HearsContactsNow());
  RunGameTime(0.2);
  EXPECT_FALSE(e->isWaitToDoAlarm);
  e->isActivo = true;
  EXPECT_TRUE(e->corpseSensor->HearsContactsNow());
  RunGameTime(0.2);
  EXPECT_TRUE(e->isWaitToDoAlarm);
  EXPECT_FALSE(e->corpseSensor->HearsContactsNow());  // counting down to the alarm
}

// --- the test level ---

class AwarenessLevelTest : public coverline::testing::EngineTest {
 protected:
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }
  static EnemyController* LevelSoldier(const std::string& name) {
    for (EnemyController* s : engine::FindObjectsOfType<EnemyController>(true))
      if (s->gameObject()->name() == name) return s;
    return nullptr;
  }
};

TEST_F(AwarenessLevelTest, ASentryOfTheWaveSeesThePlayerAndItsAlarmReachesTheOthers) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
  Step();
  MissionTempData::resetValues();
  auto* mission = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
  Step();
  mission->resetMissionData();
  engine::GameObject* playerGo = engine::GameObject::Create("Player");
  playerGo->transform()->setPosition(
      engine::GameObject::Find("PlayerStart")->transform()->position());
  mission->myplayercontrol = playerGo->AddComponent<PlayerControl>();
  EnemyController* sentry = LevelSoldier("aware_sentry");
  EnemyController* guard = LevelSoldier("act_guard");
  ASSERT_TRUE(sentry && guard);
  for (EnemyController* e : {sentry, guard}) {
    e->PreStart();
    e->myscenecontroller = mission;
    mission->map_enemies.emplace_back(e);
  }
  guard->tiempoToAlarm = 2;
  mission->isplayingmision = true;
  mission->UpdateEnemiesAndCoversFromOleada();
  const double start = engine::Time::timeAsDouble();
  auto until = [&](double t) {
    while (engine::Time::timeAsDouble() - start < t) Step();
  };
  // Up on its post 8 in front of the player, the sentry looks, becomes suspicious, looks again
  // and fights; its warning reaches the guard 17 away, facing it, which counts down.
  until(1.0);
  ASSERT_TRUE(sentry->isActivo);
  EXPECT_TRUE(sentry->isAimingPlayer);
  EXPECT_TRUE(guard->isWaitToDoAlarm);
  EXPECT_FALSE(guard->isAimingPlayer);
  EXPECT_EQ(mission->estadoescena, SceneController::EstadosEscena::normal);
  // The sentry's delayed alert and its second of countdown end in PlayerDetected; the guard's
  // countdown ends with it and the guard fights.
  until(3.0);
  EXPECT_EQ(mission->estadoescena, SceneController::EstadosEscena::detectado);
  EXPECT_FALSE(guard->isWaitToDoAlarm);
  EXPECT_TRUE(guard->isAimingPlayer);
  EXPECT_EQ(CountLog("Tiempo de Alarma= 1   enemy:aware_sentry"), 1u);
}

}  // namespace
