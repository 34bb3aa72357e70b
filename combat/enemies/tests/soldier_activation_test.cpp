// A waiting soldier's activation: its delay in 0.1-s steps of unpaused mission, the placement
// before it, the seat on a vehicle, the difficulty colour of its alarm image, the health canvas
// fade, the forced hiding after a time of play, the target mark and the shown-but-waiting state,
// and what it aims at: the support ally of a support mission, else the player.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/decal_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/tests/soldier_activation_support.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/centinelas.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"

namespace {

using coverline::testing::SoldierActivationTest;
using engine::Vector3;

// --- the delay ---

struct DelayCase {
  const char* name;
  float timeToActivate;
  float retardoStart;
  double pausedFor;    // the mission is paused for this long from the start
  double activeAfter;  // seconds of game time
};

class ActivationDelayTest : public SoldierActivationTest,
                            public ::testing::WithParamInterface<DelayCase> {};

TEST_P(ActivationDelayTest, CountsTenthsOfUnpausedMissionUntilTheyExceedTheDelay) {
  const DelayCase& c = GetParam();
  EnemyController* e = Waiting();
  e->retardoStart = c.retardoStart;
  mission->isPaused = c.pausedFor > 0;
  const double start = engine::Time::time();
  e->StartRoutine(e->Activarenemy(c.timeToActivate));
  while (!e->isActivo && engine::Time::time() - start < 3) {
    if (engine::Time::time() - start >= c.pausedFor) mission->isPaused = false;
    Step();
  }
  const double took = engine::Time::time() - start;
  EXPECT_TRUE(e->isActivo);
  EXPECT_GE(took, c.activeAfter);
  EXPECT_LT(took, c.activeAfter + 0.09);  // not a tenth later
}

INSTANTIATE_TEST_SUITE_P(
    Delays, ActivationDelayTest,
    ::testing::Values(
        // The first tenth counts at once: anything below it activates on the next frame.
        DelayCase{"BelowATenthOnTheNextFrame", 0.05f, 0, 0, 0},
        // 0.35 is exceeded when the count reaches 0.4, after three waits.
        DelayCase{"SumOfDelayAndRetardo", 0.2f, 0.15f, 0, 0.3},
        // The count must exceed the delay: 1.0 activates at 1.1.
        DelayCase{"AWholeSecond", 1.0f, 0, 0, 1.0},
        // Three paused tenths do not count.
        DelayCase{"PausedTenthsDoNotCount", 0.35f, 0, 0.25, 0.6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierActivationTest, AnActivationEndsWhenTheSoldierIsActiveOrDeadAfterItsWait) {
  // Two activations at once seat a passenger once; a soldier killed while waiting stays down.
  auto* jeep = engine::GameObject::Create("jeep")->AddComponent<JeepControllerAni>();
  jeep->posiciones_jeep = {engine::Ref<engine::Transform>(Point({0, 0, 0})),
                           engine::Ref<engine::Transform>(Point({1, 0, 0}))};
  EnemyController* rider = Waiting();
  rider->myjeep = jeep;
  rider->StartRoutine(rider->Activarenemy(0.3f));
  rider->StartRoutine(rider->Activarenemy(0.1f));
  EnemyController* killed = Waiting();
  killed->StartRoutine(killed->Activarenemy(0.3f));
  Step();
  killed->isDead = true;
  RunFor(0.6);
  EXPECT_TRUE(rider->isActivo);
  EXPECT_EQ(jeep->pasajeros.size(), 1u);
  EXPECT_EQ(rider->runningRoutineCount(), 1u);  // one sight routine, waiting for play
  EXPECT_FALSE(killed->isActivo);
  EXPECT_EQ(killed->runningRoutineCount(), 0u);
  // A soldier already active does not start again.
  const Vector3 where = rider->transform()->position();
  rider->StartRoutine(rider->Activarenemy(0));
  RunFor(0.2);
  EXPECT_EQ(rider->transform()->position(), where);
  EXPECT_EQ(jeep->pasajeros.size(), 1u);
}

TEST_F(SoldierActivationTest, ActivationLeavesThePoolAndSetsUpTheAnimator) {
  engine::GameObject* pool = engine::GameObject::Create("poolEnemies");
  pool->SetActive(false);
  EnemyController* e = Waiting({Point({0, 0, 5}), Point({0, 0, 10})});
  e->transform()->SetParent(pool->transform(), true);
  e->ActivateOnlyOnSceneDetected = true;
  // Run, as the wave refresh does, by an object of the mission: the soldier's own is inactive.
  scaler->StartRoutine(e->Activarenemy(0));
  EXPECT_FALSE(e->ActivateOnlyOnSceneDetected);  // cleared at once
  EXPECT_FALSE(e->canvasgroup->blocksRaycasts);
  RunFor(0.1);
  ASSERT_TRUE(e->isActivo);
  EXPECT_EQ(e->transform()->parent(), nullptr);
  EXPECT_TRUE(e->gameObject()->activeInHierarchy());
  engine::Animator* a = e->anim.get();
  EXPECT_TRUE(a->GetBool("preStartOk"));
  EXPECT_TRUE(a->GetBool("isTest"));
  EXPECT_TRUE(a->GetBool("ReadyToWalk"));
  EXPECT_FALSE(a->GetBool("HasShotgun"));
  EXPECT_TRUE(a->GetBool("isPreClimb"));  // its first climb, once
  EXPECT_FALSE(e->isinitialclimbing);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(a->GetLayerIndex("AimOffset")), 1);
  EXPECT_EQ(e->objetivoPlayer.get(), nullptr);  // no player in this mission
}

// --- placement ---

TEST_F(SoldierActivationTest, PlacementStandsTheSoldierWhereItsPathOrCoverSays) {
  // A walker starts two units behind its first point, facing as it does.
  engine::Transform* first = Point({4, 0, 6}, 90);
  EnemyController* walker = Waiting({first, Point({8, 0, 6})});
  EXPECT_LT(Vector3::Distance(walker->transform()->position(), Vector3(2, 0, 6)), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(walker->transform()->rotation(), first->rotation()), 0.01f);
  EXPECT_EQ(walker->actualtarget.get(), first);
  EXPECT_GT(walker->totaltime, 0);

  // A walker without points says so and stays where it is.
  EnemyController* lost = Waiting({}, Vector3(3, 0, 3));
  EXPECT_TRUE(LogContains("NO HAY PUNTOS PARA ANDAR" + lost->gameObject()->name()));
  EXPECT_EQ(lost->transform()->position(), Vector3(3, 0, 3));
  EXPECT_EQ(lost->actualspeed, 0);
  EXPECT_EQ(lost->totaltime, 0);

  // A stander takes its first point, else its first cover.
  EnemyController* stander = Soldier("SoldierRifle", false);
  stander->isinitialwalking = false;
  stander->InitialPath.emplace_back(Point({-3, 0, 2}, 45));
  stander->PreStart();
  EXPECT_EQ(stander->transform()->position(), Vector3(-3, 0, 2));
  EXPECT_EQ(stander->waypointLastPos, Vector3(-3, 0, 2));
  EnemyController* covered = Soldier("SoldierRifle", false);
  covered->isinitialwalking = false;
  auto* cover = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  cover->transform()->setPosition({5, 0, -5});
  covered->covers.emplace_back(cover);
  covered->PreStart();
  EXPECT_EQ(covered->transform()->position(), Vector3(5, 0, -5));
}

TEST_F(SoldierActivationTest, AStanderStartsInItsFreePreferredCoverInTheCoversPose) {
  auto cover = [&](Vector3 at) {
    auto* c = engine::GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
    c->transform()->setPosition(at);
    c->isCoverUp = c->isCoverUpBack = c->isCoverUpBackRight = true;
    return c;
  };
  CoberturaEnemy* free = cover({4, 0, 4});
  EnemyController* e = Waiting();
  e->isinitialwalking = false;
  e->coversPreferentes.emplace_back(free);
  Activate(e, 0);
  EXPECT_EQ(e->transform()->position(), Vector3(4, 0, 4));
  EXPECT_EQ(e->cover_Actual.get(), free);
  EXPECT_FALSE(free->isEmpty);
  EXPECT_EQ(free->enemyasignado.get(), e);
  EXPECT_TRUE(e->isCoverUp);
  engine::Animator* a = e->anim.get();
  for (const char* pose : {"IsCover", "IsHiBack", "IsHiBackRight", "IsHiR"})
    EXPECT_TRUE(a->GetBool(pose)) << pose;
  EXPECT_FALSE(a->GetBool("IsLoR"));
  // A cover another soldier holds is stood at, not taken.
  CoberturaEnemy* held = cover({-4, 0, 4});
  held->isEmpty = false;
  EnemyController* other = Waiting();
  other->isinitialwalking = false;
  other->coversPreferentes.emplace_back(held);
  Activate(other, 0);
  EXPECT_EQ(other->transform()->position(), Vector3(-4, 0, 4));
  EXPECT_FALSE(other->cover_Actual);
  EXPECT_FALSE(other->anim->GetBool("IsCover"));
}

// --- vehicle seats ---

struct SeatCase {
  const char* action;
  int seat;
};

class SoldierSeatTest : public SoldierActivationTest,
                        public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SoldierSeatTest, TakesTheSeatItsActionNames) {
  const SeatCase& c = GetParam();
  engine::GameObject* body = engine::GameObject::Create("jeep");
  body->transform()->setPosition({10, 0, 0});
  auto* jeep = body->AddComponent<JeepControllerAni>();
  jeep->JeepRoot = Point({10, 0, 0});
  for (int i = 0; i <= 10; ++i) {
    engine::Transform* seat = Point({10.0f + static_cast<float>(i), 1, 0});
    seat->SetParent(jeep->JeepRoot.get(), true);
    jeep->posiciones_jeep.emplace_back(seat);
  }
  EnemyController* e = Waiting();
  e->myjeep = jeep;
  e->JeepAction = c.action;
  Activate(e, 0);
  ASSERT_TRUE(e->isActivo);
  EXPECT_EQ(e->transform()->parent(), jeep->posiciones_jeep[static_cast<size_t>(c.seat)].get());
  EXPECT_LT(Vector3::Distance(e->transform()->position(),
                              jeep->posiciones_jeep[static_cast<size_t>(c.seat)]->position()),
            1e-4f);
  EXPECT_EQ(e->ObjetoPadre.get(), jeep->JeepRoot.get());
  EXPECT_TRUE(e->JeepEnMarcha);
  // Riders get the larger hit boxes.
  EXPECT_EQ(e->Spine2->gameObject()->GetComponent<engine::BoxCollider>()->size(),
            Vector3(0.6f, 0.41f, 0.5f));
  engine::Animator* a = e->anim.get();
  const bool driver = c.seat == 0;
  EXPECT_EQ(jeep->conductor.get(), driver ? e : nullptr);
  // Only the driver starts the vehicle (this one has no path to ride, which it says).
  EXPECT_EQ(LogContains("Enemy vehicle jeep has no path to ride"), driver);
  EXPECT_EQ(jeep->pasajeros.size(), driver ? 0u : 1u);
  EXPECT_EQ(a->GetBool("isDriving"), driver);
  EXPECT_EQ(e->weapon_object->activeSelf(), !driver);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(a->GetLayerIndex("Driving")), driver ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Seats, SoldierSeatTest,
                         ::testing::Values(SeatCase{"conductor", 0}, SeatCase{"paquete7", 7},
                                           SeatCase{"paquete10", 10}, SeatCase{"paquete1", 1},
                                           SeatCase{"paquete11", 1}, SeatCase{"", 1},
                                           SeatCase{"pasajero", 1}),
                         [](const auto& info) {
                           return *info.param.action ? std::string(info.param.action)
                                                     : std::string("Empty");
                         });

// --- the target ---

struct TargetCase {
  const char* name;
  bool ally;    // a support mission: the ally fights beside the player
  bool player;  // the mission has its player
  bool stale;   // the soldier aimed at something else before its activation
};

class SoldierTargetTest : public SoldierActivationTest,
                          public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SoldierTargetTest, AimsAtTheSupportAllyWhenThereIsOneElseAtThePlayer) {
  const TargetCase& c = GetParam();
  // Bare parts of the mission, on inactive objects: only their transforms are aimed at.
  engine::GameObject* playerGo = engine::GameObject::Create("Player");
  playerGo->SetActive(false);
  if (c.player) mission->myplayercontrol = playerGo->AddComponent<PlayerControl>();
  engine::GameObject* allyGo = engine::GameObject::Create("Ally");
  allyGo->SetActive(false);
  if (c.ally) mission->myPlayerApoyo = allyGo->AddComponent<PlayerIAApoyo>();
  engine::Transform* expected =
      c.ally ? allyGo->transform() : (c.player ? playerGo->transform() : nullptr);
  engine::Transform* before = Point({0, 0, 30});

  EnemyController* e = Waiting();
  if (c.stale) e->objetivoPlayer = before;
  Activate(e, 0);
  ASSERT_TRUE(e->isActivo);
  EXPECT_EQ(e->objetivoPlayer.get(), expected ? expected : (c.stale ? before : nullptr));
  // A soldier that lost its target looks for it the same way.
  e->objetivoPlayer = nullptr;
  e->CheckObjetiveTarget();
  EXPECT_EQ(e->objetivoPlayer.get(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SoldierTargetTest,
    ::testing::Values(TargetCase{"ThePlayer", false, true, false},
                      TargetCase{"TheAllyOfASupportMission", true, true, false},
                      TargetCase{"TheAllyReplacesAnEarlierTarget", true, true, true},
                      TargetCase{"ThePlayerReplacesAnEarlierTarget", false, true, true},
                      TargetCase{"NobodyLeavesAnEarlierTarget", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- foot shadows ---

struct ShadowCase {
  const char* name;
  std::vector<const char*> suns;  // scene objects of the level
  size_t feet, circles;
};

class SoldierShadowTest : public SoldierActivationTest,
                          public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(SoldierShadowTest, CastsTheShadowsOfEachSunOfTheLevel) {
  const ShadowCase& c = GetParam();
  for (const char* sun : c.suns)
    engine::GameObject::Create(sun)->transform()->setPosition({0, 20, 0});
  EnemyController* e = Waiting();
  Activate(e, 0);
  ASSERT_TRUE(e->isActivo);
  size_t feet = 0, circles = 0;
  for (DecalController* d : engine::FindObjectsOfType<DecalController>(true)) {
    ASSERT_TRUE(d->refSun);
    if (d->refPie) {
      ++feet;
      EXPECT_TRUE(d->refPie.get() == e->LeftFootShadowRef.get() ||
                  d->refPie.get() == e->RightFootShadowRef.get());
    } else {
      ++circles;
      EXPECT_EQ(d->refCintura.get(), e->Hips.get());
    }
  }
  EXPECT_EQ(feet, c.feet);
  EXPECT_EQ(circles, c.circles);
  // The fields keep the last shadows made.
  EXPECT_EQ(static_cast<bool>(e->shadowfoot1), c.feet > 0);
  EXPECT_EQ(static_cast<bool>(e->shadowfoot2), c.feet > 0);
  EXPECT_EQ(static_cast<bool>(e->shadowfootcircle), c.circles > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Suns, SoldierShadowTest,
    ::testing::Values(ShadowCase{"TwoSunsTwoPairsOfFeet", {"refSun0", "refSun1"}, 4, 0},
                      ShadowCase{"ACircleSunOneShadowAtTheHips", {"refSunCircle0"}, 0, 1},
                      ShadowCase{"EachIndexItsOwnKind", {"refSunCircle0", "refSun1"}, 2, 1},
                      // The count stops at the first index the level lacks.
                      ShadowCase{"AGapEndsTheSuns", {"refSun0", "refSun2"}, 2, 0},
                      ShadowCase{"NoSunNoShadow", {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the alarm image colour ---

struct ColourCase {
  const char* name;
  bool boss;
  bool withMission;
  float factor;
  Centinelas::enumcolores colour;
};

class SoldierColourTest : public SoldierActivationTest,
                          public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SoldierColourTest, ColoursTheAlarmImageByDifficulty) {
  const ColourCase& c = GetParam();
  EnemyController* e = Waiting();
  e->isBoss = c.boss;
  mission->difficultyFactor = c.factor;
  if (!c.withMission) {
    // Without a mission controller the wait would never end: the activation runs from a
    // soldier that knows it, then forgets it.
    e->StartRoutine(e->Activarenemy(0));
    e->myscenecontroller = nullptr;
    SceneController::_instance = mission;
    RunFor(0.1);
    SceneController::_instance = nullptr;
  } else {
    Activate(e, 0);
  }
  ASSERT_TRUE(e->isActivo);
  EXPECT_EQ(engine::Color32(e->alert_standard_image->color), Centinelas::_color(c.colour));
}

using C = Centinelas::enumcolores;
INSTANTIATE_TEST_SUITE_P(
    Colours, SoldierColourTest,
    ::testing::Values(ColourCase{"EasyIsYellow", false, true, 0, C::amarillo},
                      ColourCase{"SlightlyHarderIsOrange", false, true, 0.1f, C::naranja},
                      ColourCase{"UpToThreeTenthsIsOrange", false, true, 0.3f, C::naranja},
                      ColourCase{"AboveThreeTenthsIsRed", false, true, 0.45f, C::rojo},
                      ColourCase{"UpToSixTenthsIsRed", false, true, 0.6f, C::rojo},
                      ColourCase{"HarderIsPurple", false, true, 0.9f, C::morado_intenso},
                      ColourCase{"NegativeIsPurple", false, true, -0.2f, C::morado_intenso},
                      ColourCase{"BossIsAlwaysRed", true, true, 0, C::rojo},
                      ColourCase{"NoMissionIsYellow", false, false, 0.9f, C::amarillo}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the health canvas ---

TEST_F(SoldierActivationTest, TheHealthCanvasFadesOutFiveSecondsAfterTheLastFadeIn) {
  EnemyController* e = Soldier();
  engine::CanvasGroup* canvas = e->canvasgroup.get();
  canvas->alpha = 0;
  e->activarCanvasGroup();
  RunFor(0.13);
  EXPECT_NEAR(canvas->alpha, 0.5f, 0.08f);  // 0.25 s to fade in
  RunFor(0.15);
  EXPECT_EQ(canvas->alpha, 1);
  // The player's aim rests on it for 6 s, calling every frame: it stays shown.
  const double aimEnd = engine::Time::time() + 6;
  while (engine::Time::time() < aimEnd) {
    e->activarCanvasGroup();
    Step();
  }
  EXPECT_EQ(canvas->alpha, 1);
  RunFor(4.9);
  EXPECT_EQ(canvas->alpha, 1);
  RunFor(0.6);  // fading out over 1 s
  EXPECT_GT(canvas->alpha, 0.2f);
  EXPECT_LT(canvas->alpha, 0.8f);
  RunFor(0.6);
  EXPECT_EQ(canvas->alpha, 0);
}

TEST_F(SoldierActivationTest, ABossHealthCanvasStaysShown) {
  EnemyController* e = Soldier();
  e->isBoss = true;
  e->canvasgroup->alpha = 0;
  e->activarCanvasGroup();
  RunFor(7);
  EXPECT_EQ(e->canvasgroup->alpha, 1);
  EXPECT_FALSE(e->IsInvoking("desactivarCanvasGroup"));
}

// --- forced hiding ---

TEST_F(SoldierActivationTest, ForceHideCountsOnlySecondsThatEndInPlay) {
  EnemyController* e = Soldier();
  e->ForceHideOnTime = 10;
  mission->isplayingmision = false;
  e->StartRoutine(&EnemyController::ForceHideOnTime_Action);
  RunFor(1);  // waits for play to start
  EXPECT_EQ(e->counterTimeForceHide, 0);
  mission->isplayingmision = true;
  const double start = engine::Time::time();
  auto until = [&](double t) {
    while (engine::Time::time() - start < t) Step();
  };
  until(5.5);
  EXPECT_EQ(e->counterTimeForceHide, 5);
  mission->isplayingmision = false;  // three steps end outside play
  until(8.5);
  mission->isplayingmision = true;
  until(12.9);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  EXPECT_TRUE(e->isActivo);
  until(13.4);
  EXPECT_EQ(e->counterTimeForceHide, 10);
  EXPECT_FALSE(e->gameObject()->activeSelf());
  EXPECT_FALSE(e->isActivo);
}

// A soldier that goes takes every foot shadow it made, the earlier suns' ones too: they lie
// apart from its body and would stay on the ground where it stood.
struct GoneCase {
  const char* name;
  bool killed;  // else hidden after a second of play
};
void PrintTo(const GoneCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierGoneShadowTest : public SoldierActivationTest,
                              public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SoldierGoneShadowTest, TakesEveryShadowItMadeAway) {
  for (const char* sun : {"refSun0", "refSun1"})
    engine::GameObject::Create(sun)->transform()->setPosition({0, 20, 0});
  EnemyController* e = Waiting();
  if (!GetParam().killed) e->ForceHideOnTime = 1;
  mission->isplayingmision = true;
  Activate(e, 0);
  ASSERT_TRUE(e->isActivo);
  ASSERT_EQ(engine::FindObjectsOfType<DecalController>(true).size(), 4u);
  if (GetParam().killed) {
    e->KillEnemy();
    RunFor(0.1);
    ASSERT_TRUE(e->isDead);
  } else {
    RunFor(2.5);
    ASSERT_FALSE(e->isActivo);
  }
  EXPECT_TRUE(engine::FindObjectsOfType<DecalController>(true).empty());
  EXPECT_FALSE(e->shadowfoot1);
  EXPECT_FALSE(e->shadowfoot2);
}

INSTANTIATE_TEST_SUITE_P(Ways, SoldierGoneShadowTest,
                         ::testing::Values(GoneCase{"Killed", true}, GoneCase{"Hidden", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- target mark ---

TEST_F(SoldierActivationTest, TheTargetMarkComesAfterASecondOfAim) {
  EnemyController* e = Soldier();
  const double end = engine::Time::time() + 0.9;
  while (engine::Time::time() < end) {
    e->ActivarTargetMark();
    Step();
  }
  EXPECT_FALSE(e->hasTargetMark);
  for (int i = 0; i < 12; ++i) {
    e->ActivarTargetMark();
    Step();
  }
  EXPECT_TRUE(e->hasTargetMark);
  // Not allowed, or dead: no mark.
  EnemyController* refused = Soldier();
  refused->AllowTargetMark = false;
  EnemyController* dead = Soldier();
  dead->isDead = true;
  for (int i = 0; i < 90; ++i) {
    refused->ActivarTargetMark();
    dead->ActivarTargetMark();
    Step();
  }
  EXPECT_FALSE(refused->hasTargetMark);
  EXPECT_FALSE(dead->hasTargetMark);
  EXPECT_EQ(refused->countertimetargetting, 0);
}

// --- shown but waiting ---

TEST_F(SoldierActivationTest, AShownSoldierStandsOnItsFirstPointWithoutActivating) {
  engine::Transform* first = Point({2, 0, 8}, 180);
  EnemyController* e = Waiting({first, Point({6, 0, 8})});
  e->showOnStart = true;
  e->canvasgroup->alpha = 1;
  e->StartRoutine(e->ShowbutnotActivate(0.5f));
  EXPECT_FALSE(e->showOnStart);
  RunFor(0.4);
  EXPECT_FALSE(e->isShown);
  RunFor(0.2);
  EXPECT_TRUE(e->isShown);
  EXPECT_FALSE(e->isActivo);
  EXPECT_EQ(e->transform()->position(), Vector3(2, 0, 8));
  EXPECT_EQ(e->canvasgroup->alpha, 0);
  EXPECT_FALSE(e->colliders.front()->isTrigger());
  // Nothing a second time.
  e->transform()->setPosition({0, 0, 0});
  e->StartRoutine(e->ShowbutnotActivate(0));
  EXPECT_EQ(e->transform()->position(), Vector3(0, 0, 0));
}

}  // namespace
