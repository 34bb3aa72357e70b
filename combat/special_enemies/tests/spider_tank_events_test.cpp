// The spider tank's fight script on a tank built in code beside a mission controller: the start
// hooks, the wait for play, the railgun schedule around a looping patrol of 12 patches (3, 7 and
// 11 shootable), the railgun's fall, and the legs that kill it, each counted once, with the
// colliders of leg pieces with and without child parts switched at the death.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/special_enemies/bosses/boss_force_field.h"
#include "combat/special_enemies/bosses/spider_tank_events.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using State = SpiderMovementController::SpiderFSMState;

// Runs the tank's fight script against hand-made events. SetUp wires spider, walk, parts, field
// and patrol while the tank is inactive, then activates it and steps one frame, so the script's
// start finds its references set. From there a test calls StartPlay, then feeds the script patch
// changes through Enter, or damage and part reports, and lets its timers pass with RunFor. The
// order matters: the railgun's ready timer must run out before a shot, and the railgun falls
// before the legs are reported. The template test at the end builds nothing and reads the
// references stored in the loaded asset.
class SpiderTankEventsTest : public coverline::testing::ControllerTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the lines below use its player and the tests use
    // its controller.
    ControllerTest::SetUp();
    SetFrameRate(64);
    Step();
    player->tr = player->transform();

    GameObject* pathObject = GameObject::Create("tank_patrol");
    path = pathObject->AddComponent<LinePath>();
    // The points zigzag between x = 0 and x = 1 while z grows by one, so neighbouring points never
    // coincide and no patch has zero length.
    for (int i = 0; i < 12; ++i)
      path->points.push_back(Vector3(static_cast<float>(i % 2), 0, static_cast<float>(i)));
    for (int i = 0; i < 12; ++i) {
      LinePatch p;
      // Patch i joins point i to the next one, and the modulo closes the ring: patch 11 runs from
      // point 11 back to point 0.
      p.points = {path->points[static_cast<size_t>(i)],
                  path->points[static_cast<size_t>((i + 1) % 12)]};
      p.CanShoot = i == 3 || i == 7 || i == 11;
      path->patches.push_back(p);
    }
    path->loop = true;

    tank = GameObject::Create("SpiderTank");
    // The tank stays inactive until its references are filled in. Activated earlier, the script
    // could start with a null spider, railgun or field.
    tank->SetActive(false);
    spider = tank->AddComponent<SpiderController>();
    spider->damage_global = spider->initial_damage_global = 1000;
    spider->ExplodeOnDestroy = false;
    spider->ApplyForceOnDestroy = false;
    movement = tank->AddComponent<SpiderMovementController>();
    locomotion = tank->AddComponent<SpiderLocomotion>();
    movement->locomotion = locomotion;
    movement->PatrolRoute.Curve = path;
    spider->Movement = movement;
    events = tank->AddComponent<SpiderTankEvents>();
    events->Spider = spider;
    events->Movement = movement;
    events->Locomotion = locomotion;

    railgun = Part("RailGun", 300);
    legA = Part("LegPiece_A", 200);
    legB = Part("LegPiece_B", 200);
    events->RailGunPart = railgun;
    // Each observer pairs a piece with a motor leg, 0 and 1 here. The place for the broken foot
    // stays empty, as these tests do not check it.
    events->ObservableLegsPieces = {DestructibleLegPartObserver{legA, {}, 0},
                                    DestructibleLegPartObserver{legB, {}, 1}};

    GameObject* fieldObject = Child("ForceField");
    // The field starts switched off, so finding it active after SetUp shows that the script raised
    // it.
    fieldObject->SetActive(false);
    fieldCollider = fieldObject->AddComponent<engine::SphereCollider>();
    field = fieldObject->AddComponent<SpiderTankForceField>();
    field->Root = spider;
    events->ForceField = field;

    tank->SetActive(true);
    Step();
  }

  GameObject* Child(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    // The object is parented before Part adds its components, so during SetUp they are added
    // beneath a tank that is still inactive.
    o->transform()->SetParent(tank->transform(), false);
    return o;
  }

  SpiderDestructible* Part(const std::string& name, float health) {
    GameObject* o = Child(name);
    o->AddComponent<engine::BoxCollider>();
    auto* part = o->AddComponent<SpiderDestructible>();
    part->Root = spider;
    // Health goes into Damage, so the 1000 points the tests deal are more than the railgun's 300.
    part->Damage = health;
    part->HasTargetting = false;
    part->AffectedRenderers = {o->AddComponent<engine::MeshRenderer>()};
    return part;
  }

  // False for a part without a collider as well as for one switched off, so only a true result
  // proves that the collider exists.
  static bool ColliderOn(SpiderDestructible* part) {
    return part->AssociatedCollider() && part->AssociatedCollider()->enabled();
  }

  // Play starts after the briefing's pause.
  void StartPlay() {
    // The pause is held for one whole frame before it drops, so that the script can see it both
    // raised and lowered. Play is set before the second frame, which is the one that starts the
    // patrol.
    controller->isPaused = true;
    Step();
    controller->isPaused = false;
    controller->isplayingmision = true;
    Step();
  }

  // The tank enters patch i of its patrol.
  void Enter(int i) {
    // The index goes first because the handler searches for the next railgun patch from it.
    // Entering patch 7 with the index still at 0 would choose 7 again instead of 11.
    movement->patchData.index = i;
    movement->OnPatch_Change.Invoke(&path->GetPatch(i));
  }

  // SetUp fills these pointers anew for each test; the fixture never deletes what they point to.
  LinePath* path = nullptr;
  GameObject* tank = nullptr;
  SpiderController* spider = nullptr;
  SpiderMovementController* movement = nullptr;
  SpiderLocomotion* locomotion = nullptr;
  SpiderTankEvents* events = nullptr;
  SpiderDestructible* railgun = nullptr;
  SpiderDestructible* legA = nullptr;
  SpiderDestructible* legB = nullptr;
  SpiderTankForceField* field = nullptr;
  engine::SphereCollider* fieldCollider = nullptr;
};

// Part gives the railgun and the legs the same kind of collider, so the difference between them
// here is the work of the script's start.
TEST_F(SpiderTankEventsTest, StartsShieldedWithOnlyTheRailgunHittable) {
  EXPECT_TRUE(ColliderOn(railgun));
  EXPECT_FALSE(ColliderOn(legA));
  EXPECT_FALSE(ColliderOn(legB));
  EXPECT_TRUE(field->gameObject()->activeSelf());
  EXPECT_TRUE(spider->isBoss);
  EXPECT_FLOAT_EQ(movement->IdleTime, 99999);
  EXPECT_FALSE(spider->AlertEnabled());
  EXPECT_TRUE(events->CanShootRailGun());
}

TEST_F(SpiderTankEventsTest, WaitsForTheBriefingThenPatrolsWithTheRailgunArmed) {
  // Ten frames with neither pause nor play must leave the tank waiting. This also shows that the
  // log line checked later comes from StartPlay.
  Step(10);
  EXPECT_NE(movement->currentState, State::Patrolling);
  EXPECT_FALSE(LogContains("Ready to shoot the railgun!"));
  StartPlay();
  EXPECT_EQ(movement->currentState, State::Patrolling);
  EXPECT_TRUE(LogContains("Ready to shoot the railgun!"));
  EXPECT_EQ(events->RailgunPatchIndex, 7);  // from patch 0, at least four patches on
  EXPECT_EQ(events->spawnIndex, 6);
  EXPECT_EQ(events->currentPath.get(), path);
}

TEST_F(SpiderTankEventsTest, AMissionThatStartsWithoutABriefingStillStartsTheTank) {
  controller->isplayingmision = true;
  Step(2);
  EXPECT_EQ(movement->currentState, State::Patrolling);
  EXPECT_TRUE(LogContains("Ready to shoot the railgun!"));
}

TEST_F(SpiderTankEventsTest, TheRailgunScheduleMovesOnShotAfterShot) {
  StartPlay();
  RunFor(6.1);  // the first ready timer
  ASSERT_TRUE(events->CanShootRailGun());
  // The tank has been patrolling for 6.1 s and may have changed patch, so the schedule is worked
  // out again from a known patch, 0.
  movement->patchData.index = 0;
  events->calculateNextShootablePatch();
  ASSERT_EQ(events->RailgunPatchIndex, 7);
  ASSERT_EQ(events->spawnIndex, 6);

  Enter(6);  // not the railgun patch: nothing fires
  EXPECT_TRUE(events->CanShootRailGun());
  ASSERT_TRUE(movement->IsMoving());
  Enter(7);
  EXPECT_FALSE(movement->IsMoving());  // the shot holds the walk
  EXPECT_FALSE(events->CanShootRailGun());
  // From 7 the next shootable patch at least four further on is 11, and the reinforcement patch is
  // the one before it, 10.
  EXPECT_EQ(events->RailgunPatchIndex, 11);
  EXPECT_EQ(events->spawnIndex, 10);
  EXPECT_TRUE(LogContains("p == Movement.CurrentPath.GetPatch (RailgunPatchIndex)? :True"));

  // The railgun patch reached while the timer runs is passed without a shot.
  Enter(11);
  EXPECT_EQ(events->RailgunPatchIndex, 11);
  EXPECT_TRUE(LogContains("Can shoot railgun? False"));
  RunFor(6.1);
  EXPECT_TRUE(events->CanShootRailGun());
  Enter(11);
  // The search wraps round the loop: four patches on from 11 is 15, which is patch 3 of 12, with
  // reinforcements at 2.
  EXPECT_EQ(events->RailgunPatchIndex, 3);
  EXPECT_EQ(events->spawnIndex, 2);
}

TEST_F(SpiderTankEventsTest, ARailgunPatchOutsidePlayFiresNothingButMovesTheSchedule) {
  StartPlay();
  RunFor(6.1);
  // Play ends only after the ready timer has run out, so a railgun still loading cannot be the
  // reason that nothing fires.
  controller->isplayingmision = false;
  movement->patchData.index = 0;
  events->calculateNextShootablePatch();
  Enter(7);
  EXPECT_TRUE(movement->IsMoving());
  EXPECT_EQ(events->RailgunPatchIndex, 11);
  EXPECT_FALSE(events->CanShootRailGun());
  EXPECT_TRUE(LogContains("railgunReadyTimer start!"));
}

TEST_F(SpiderTankEventsTest, AnAbsentPatchIsLoggedAndIgnored) {
  StartPlay();
  const int before = events->RailgunPatchIndex;
  movement->OnPatch_Change.Invoke(nullptr);
  EXPECT_TRUE(LogContains("OnPatch_Change_railgun: LinePatch Null"));
  EXPECT_EQ(events->RailgunPatchIndex, before);
}

// The damage lands right after play starts, with no time for the ready timer, so the second stage
// must not depend on an earlier shot.
TEST_F(SpiderTankEventsTest, DestroyingTheRailgunBeforeAnyShotBringsTheSecondStage) {
  StartPlay();
  railgun->ApplyDamage(1000, Vector3(0, 0, 0), Vector3(0, 0, 1));
  EXPECT_TRUE(field->IsDamaged());
  EXPECT_FALSE(field->gameObject()->activeSelf());
  EXPECT_FALSE(fieldCollider->enabled());
  EXPECT_EQ(controller->estadoescena, SceneController::EstadosEscena::detectado);
  EXPECT_TRUE(LogContains("ForzarSiguienteOleada: "));
  // The remainder 3 picks out patches 3, 7 and 11, the same flags SetUp gave the patrol.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(path->GetPatch(i).CanShoot, i % 4 == 3) << i;
  // Patch changes no longer drive the railgun.
  ASSERT_EQ(events->RailgunPatchIndex, 7);
  // Emptying the log keeps messages from earlier patch changes out of the absence check below.
  ClearLog();
  Enter(7);
  EXPECT_EQ(events->RailgunPatchIndex, 7);
  EXPECT_FALSE(LogContains("Is current patch shootable? "));

  RunFor(5.2);
  EXPECT_TRUE(spider->AlertEnabled());
  EXPECT_TRUE(events->PeriodicSpawning());
}

TEST_F(SpiderTankEventsTest, EachLegCountsOnceAndTheSecondKillsTheTank) {
  StartPlay();
  railgun->ApplyDamage(1000, Vector3(0, 0, 0), Vector3(0, 0, 1));
  RunFor(6);
  ASSERT_TRUE(events->PeriodicSpawning());

  events->OnPartDestroyed(legA);
  // Counted twice, this one leg would bring the total to two and kill the tank with the other leg
  // still whole.
  events->OnPartDestroyed(legA);  // a piece reporting again
  EXPECT_EQ(events->numLegsDestroyed, 1);
  EXPECT_FALSE(events->PeriodicSpawning());
  EXPECT_TRUE(LogContains("Part destroyed: "));
  // Three seconds is longer than the death delay measured below, so a death set off by the
  // repeated report would show here.
  RunFor(3);
  EXPECT_FALSE(spider->isDamaged);

  events->OnPartDestroyed(legB);
  EXPECT_EQ(events->numLegsDestroyed, 2);
  // The two waits bracket the delay: the tank is alive 1.9 s after the second leg and dead by 2.1
  // s.
  RunFor(1.9);
  EXPECT_FALSE(spider->isDamaged);
  RunFor(0.2);
  EXPECT_TRUE(spider->isDamaged);
}

// The death after the second leg: each leg piece's own collider takes the hits again and the
// collider of its first child part is switched off; a piece without child parts has only its own.
struct DeathPieceCase {
  // Becomes the test's suffix, so it must be unique and hold only letters, digits and underscores.
  const char* name;
  bool withChild;
};

class SpiderTankDeathTest : public SpiderTankEventsTest,
                            public ::testing::WithParamInterface<DeathPieceCase> {};

TEST_P(SpiderTankDeathTest, TheDeathSwitchesEachLegPiecesCollidersAndKillsTheTank) {
  SpiderDestructible* child = nullptr;
  if (GetParam().withChild) {
    child = Part("LegPiece_A_armor", 50);
    // Part hung the piece on the tank, so it is moved under the leg. The parent and Children links
    // are set by hand as well, since the part tree is kept apart from the transforms.
    child->transform()->SetParent(legA->transform(), false);
    child->parent = legA;
    legA->Children = {child};
  }
  StartPlay();
  railgun->ApplyDamage(1000, Vector3(0, 0, 0), Vector3(0, 0, 1));
  RunFor(6);
  events->OnPartDestroyed(legA);
  RunFor(3);
  // The pieces' colliders are off, as a stagger leaves them before the next one ends.
  for (SpiderDestructible* p : {legA, legB}) p->AssociatedCollider()->setEnabled(false);
  // The child's collider starts on, the opposite of the leg pieces, so each check after the death
  // sees a real change.
  if (child) child->AssociatedCollider()->setEnabled(true);
  events->OnPartDestroyed(legB);
  RunFor(2.1);
  ASSERT_TRUE(spider->isDamaged);
  EXPECT_TRUE(ColliderOn(legA));
  EXPECT_TRUE(ColliderOn(legB));
  if (child) EXPECT_FALSE(child->AssociatedCollider()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Pieces, SpiderTankDeathTest,
                         ::testing::Values(DeathPieceCase{"WithoutChildParts", false},
                                           DeathPieceCase{"WithAChildPart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tank's template: its script reaches the spider, its walk, its field, the railgun part and
// two leg pieces on two different motor legs; the field is a part of the same spider.
class SpiderTankTemplateTest : public coverline::testing::EngineTest {};

TEST_F(SpiderTankTemplateTest, WiresTheFightScriptToTheTank) {
  auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Spiders/SpiderTank");
  ASSERT_TRUE(t);
  // The checks read the template's own root without making an instance, so they see the stored
  // references and not values set by a start hook.
  const GameObject* root = t->root();
  const auto* events = root->GetComponent<SpiderTankEvents>();
  ASSERT_NE(events, nullptr);
  const auto* spider = root->GetComponent<SpiderController>();
  EXPECT_EQ(events->Spider.get(), spider);
  EXPECT_EQ(events->Movement.get(), root->GetComponent<SpiderMovementController>());
  EXPECT_EQ(events->Locomotion.get(), root->GetComponent<SpiderLocomotion>());
  ASSERT_TRUE(events->ForceField);
  EXPECT_EQ(events->ForceField->Root.get(), spider);
  ASSERT_TRUE(events->RailGunPart);
  EXPECT_EQ(events->RailGunPart->gameObject()->name(), "RailGun");
  ASSERT_EQ(events->ObservableLegsPieces.size(), 2u);
  // Two pieces on the same leg would leave the other leg unbreakable.
  EXPECT_NE(events->ObservableLegsPieces[0].LegIndex, events->ObservableLegsPieces[1].LegIndex);
  for (const DestructibleLegPartObserver& piece : events->ObservableLegsPieces) {
    EXPECT_TRUE(piece.DestructiblePart);
    EXPECT_TRUE(piece.DestructedPosition);
    // The cast also catches a negative index: -1 turns into the largest size_t and fails the
    // comparison.
    EXPECT_LT(static_cast<size_t>(piece.LegIndex), events->Locomotion->MotorLegs.size());
  }
  EXPECT_EQ(events->RailgunSpawnerName, "tank_railgun_spawner");
  EXPECT_EQ(events->FrequencySpawnerName, "tank_frequency_spawner");
}

}  // namespace
