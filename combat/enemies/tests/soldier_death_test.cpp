// A soldier's death: what the killing hit tells and shows (headshot count, flashes, slow
// motion), the ragdoll and the death spin, the dropped weapon, the body switched off later, and
// KillEnemy on active and inactive soldiers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/corpse.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/hide_weapon_on_die.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/animation/animator.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/project.h"
#include "engine/ui/canvas.h"
#include "ui/in_game_hud.h"

namespace {

using coverline::testing::SoldierTest;
using Zone = EnemyBodyParameter::partesCuerpo;

TEST_F(SoldierTest, TheKillingHitCountsHeadshotsFlashesAndSlowsTime) {
  struct {
    const char* name;
    int zone;
    bool kill;  // through KillEnemy
    int headshots;
  } const cases[] = {{"Headshot", Zone::cabeza, false, 1},
                     {"ChestShot", Zone::pecho, false, 0},
                     {"KillEnemyIsNeverAHeadshot", Zone::cabeza, true, 0}};
  auto* hud = engine::GameObject::Create("hud")->AddComponent<InGameHUD>();
  engine::GameObject* badge = engine::GameObject::Create("headshot");
  hud->KillStreak_HeadShot = badge;
  mission->Hud = hud;
  filter->shader = "Hidden/nadir/lookupfilter";  // a working effect, whose flashes run out
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MissionTempData::resetValues();
    badge->SetActive(false);
    EnemyController* e = Soldier();
    RunFor(2.5);  // any earlier slow motion, badge and flashes are over
    ASSERT_FALSE(filter->fogonazoActivo);
    ASSERT_FALSE(filter->fogonazoBloomActivo);
    if (c.kill)
      e->KillEnemy();
    else
      Hit(e, 500, c.zone, e->Head.get());
    EXPECT_EQ(MissionTempData::headshots, c.headshots);
    EXPECT_EQ(badge->activeSelf(), c.headshots > 0);  // the kill-streak badge
    EXPECT_EQ(e->reportedDeaths, 1);
    EXPECT_TRUE(filter->fogonazoBloomActivo);
    EXPECT_FLOAT_EQ(filter->tiempofxBloom, 0.5f);
    EXPECT_FLOAT_EQ(filter->intensidadmaxfxBloom, 1.5f);
    EXPECT_TRUE(filter->fogonazoActivo);
    EXPECT_FLOAT_EQ(filter->tiempofx, 0.35f);
    EXPECT_FLOAT_EQ(filter->intensidadmaxfx, 0.15f);
    EXPECT_TRUE(scaler->TimeProgramado);
    EXPECT_FLOAT_EQ(scaler->TargetScale, 0.2f);
  }
}

TEST_F(SoldierTest, NoSlowMotionDuringTheFinalShotAndNoFlashWithoutACameraEffect) {
  auto* player = engine::GameObject::Create("player")->AddComponent<PlayerControl>();
  player->lanzarbalafinal = true;
  mission->mymegafilter = nullptr;
  EnemyController* e = Soldier();
  e->myplayercontrol = player;
  Hit(e, 500, Zone::pecho);
  EXPECT_TRUE(e->isDead);
  EXPECT_FALSE(scaler->TimeProgramado);
  EXPECT_FALSE(filter->fogonazoBloomActivo);
  EXPECT_FALSE(filter->fogonazoActivo);
}

TEST_F(SoldierTest, TheBodyBecomesARagdollPushedAndSpunByTheShot) {
  EnemyController* e = Soldier();
  Hit(e, 500, Zone::pecho);
  EXPECT_TRUE(e->isRigidbodyActivated);
  EXPECT_FALSE(e->enabled());
  EXPECT_FALSE(e->anim->enabled());
  EXPECT_FLOAT_EQ(e->canvasgroup->alpha, 0);
  for (const auto& c : e->colliders) EXPECT_FALSE(c->isTrigger());
  // Joints hang each bone from its parent bone; the hips have none.
  EXPECT_EQ(e->Hips->gameObject()->GetComponent<engine::CharacterJoint>(), nullptr);
  const struct {
    engine::Transform* bone;
    engine::Rigidbody* parent;
  } joints[] = {{e->LeftLeg.get(), e->leftUpLegBody.get()},
                {e->Head.get(), e->spine2Body.get()},
                {e->RightForeArm.get(), e->rightArmBody.get()},
                {e->Spine2.get(), e->hipsbody.get()}};
  for (const auto& j : joints) {
    auto* joint = j.bone->gameObject()->GetComponent<engine::CharacterJoint>();
    ASSERT_NE(joint, nullptr) << j.bone->name();
    EXPECT_EQ(joint->connectedBody.get(), j.parent) << j.bone->name();
    EXPECT_FALSE(j.bone->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic);
  }
  // Children move to the dead layer except the corpse holder.
  for (engine::Transform* child : e->transform()->children()) {
    const int layer = child->gameObject()->layer();
    EXPECT_EQ(layer, child == e->corpse->transform() ? 15 : EnemyController::kDeadLayer)
        << child->name();
  }
  Step();
  EXPECT_GT(e->spine2Body->velocity().z, 0);  // pushed along the shot
}

// Shot on open ground, the body tumbles, settles and is asleep as a whole well before it is
// switched off: a corpse costs the physics nothing once it lies still.
TEST_F(SoldierTest, ARagdollOnOpenGroundIsAsleepWholeSixSecondsAfterTheShot) {
  engine::GameObject* ground = engine::GameObject::Create("ground");
  ground->setLayer(engine::Project::NameToLayer("Ground"));
  ground->transform()->setPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
  EnemyController* e = Soldier();
  Hit(e, 500, Zone::pecho);
  RunGameTime(6);
  ASSERT_TRUE(e->gameObject()->activeSelf());
  int loose = 0;
  for (engine::Rigidbody* rb : e->GetComponentsInChildren<engine::Rigidbody>()) {
    if (rb->isKinematic) continue;
    ++loose;
    EXPECT_TRUE(rb->IsSleeping()) << rb->name();
    EXPECT_GT(rb->position().y, -0.05f) << rb->name() << " lies on the ground";
  }
  EXPECT_EQ(loose, 11) << "every ragdoll body is loose";
}

// A zone outside 0 to 4 spins the body like a chest hit; legs spin it the other way.
TEST_F(SoldierTest, AnUnknownZoneSpinsLikeTheChest) {
  struct {
    int zone;
    float x;  // soldiers stand far apart
  } const shots[] = {{Zone::pecho, 0}, {7, 50}, {Zone::piernas, 100}};
  EnemyController* soldiers[3];
  for (int i = 0; i < 3; ++i) {
    soldiers[i] = Soldier("SoldierRifle", true, engine::Vector3(shots[i].x, 0, 0));
    soldiers[i]->Hips->gameObject()->GetComponent<engine::Collider>()->setEnabled(false);
  }
  for (int i = 0; i < 3; ++i) {
    EnemyController* e = soldiers[i];
    e->ApplyDamage(500, 1, engine::Vector3(0, 0, 0), nullptr,
                   e->Spine2->position() + engine::Vector3(0.1f, 0, 0), shots[i].zone, true);
  }
  Step();
  const engine::Vector3 chest = soldiers[0]->hipsbody->angularVelocity();
  const engine::Vector3 other = soldiers[1]->hipsbody->angularVelocity();
  const engine::Vector3 legs = soldiers[2]->hipsbody->angularVelocity();
  EXPECT_NEAR(other.x, chest.x, 1e-3f);
  EXPECT_NEAR(other.y, chest.y, 1e-3f);
  EXPECT_NEAR(other.z, chest.z, 1e-3f);
  EXPECT_GT(std::abs(chest.y), 1e-3f);  // the side spin of a hit right of the middle
  EXPECT_LT(legs.z * chest.z, 0);       // the forward roll goes the other way
}

TEST_F(SoldierTest, TheBodyIsSwitchedOffAfterTenSecondsAZombieAfterTwo) {
  struct {
    const char* name;
    bool zombie;
    double off;
  } const cases[] = {{"Soldier", false, 10}, {"Zombie", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* e = Soldier("SoldierRifle", false);
    e->isZombie = c.zombie;
    e->PreStart();
    e->isActivo = true;
    Hit(e, 500, Zone::estomago);
    EXPECT_TRUE(e->corpse->isCorpseEnabled);
    RunGameTime(c.off - 0.1);
    EXPECT_TRUE(e->gameObject()->activeSelf());
    RunGameTime(0.2);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(e->Head->gameObject()->GetComponent<engine::CharacterJoint>(), nullptr);
    EXPECT_TRUE(e->leftLegBody->isKinematic);
    EXPECT_FALSE(e->headbody->isKinematic);
  }
}

TEST_F(SoldierTest, TheDroppedWeaponFallsSinksAndIsGoneAfterTwoSeconds) {
  EnemyController* e = Soldier();
  engine::GameObject* weapon = e->weapon_object.get();
  ASSERT_NE(weapon, nullptr);
  Hit(e, 500, Zone::pecho);
  EXPECT_EQ(weapon->transform()->parent(), nullptr);
  ASSERT_NE(weapon->GetComponent<HideWeaponOnDie>(), nullptr);
  EXPECT_NE(weapon->GetComponent<engine::Rigidbody>(), nullptr);
  RunGameTime(1.05);
  auto* hide = weapon->GetComponent<HideWeaponOnDie>();
  EXPECT_TRUE(hide->isHiding);
  EXPECT_TRUE(weapon->GetComponent<engine::Rigidbody>()->isKinematic);
  const float y = weapon->transform()->position().y;
  Step(10);
  EXPECT_NEAR(weapon->transform()->position().y, y - 10 * HideWeaponOnDie::kSinkPerFrame, 1e-4f);
  RunGameTime(1.0);
  EXPECT_FALSE(e->weapon_object);
}

// A rider of a vehicle that drops its dead crew leaves it at once; one set to leave its carrier
// on death leaves it a moment later, carrying the carrier's speed into its fall.
TEST_F(SoldierTest, ADeadRiderLeavesItsCarrier) {
  struct {
    const char* name;
    bool crewDropped;
    bool parentnullondie;
  } const cases[] = {{"VehicleDropsItsCrew", true, false}, {"SoldierLeavesOnDeath", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* carrier = engine::GameObject::Create("carrier");
    auto* jeep = carrier->AddComponent<JeepControllerAni>();
    jeep->JeepDesparentarEnemyOnDie = c.crewDropped;
    EnemyController* e = Soldier();
    e->transform()->SetParent(carrier->transform(), false);
    e->ObjetoPadre = carrier->transform();
    e->myjeep = jeep;
    e->parentnullondie = c.parentnullondie;
    Hit(e, 500, Zone::pecho);
    EXPECT_EQ(e->transform()->parent() == nullptr, c.crewDropped);
    for (int frame = 0; frame < 40; ++frame) {  // the carrier moves 0.1 along x a frame
      carrier->transform()->setPosition(carrier->transform()->position() +
                                        engine::Vector3(0.1f, 0, 0));
      Step();
    }
    EXPECT_EQ(e->transform()->parent(), nullptr);
    if (c.parentnullondie) EXPECT_GT(e->hipsbody->velocity().x, 1);
  }
}

// A soldier still waiting in an inactive pool can be hit and killed without errors: its death is
// reported and its corpse left, though nothing of it runs.
TEST_F(SoldierTest, ASoldierOutOfTheSceneTakesHitsAndDiesQuietly) {
  engine::GameObject* pool = engine::GameObject::Create("poolEnemies");
  EnemyController* e = Soldier();
  e->transform()->SetParent(pool->transform(), true);
  pool->SetActive(false);
  Hit(e, 30, Zone::pecho);
  Hit(e, 500, Zone::pecho);
  EXPECT_FLOAT_EQ(e->damage, 100);
  EXPECT_EQ(e->reportedDeaths, 1);
  EXPECT_TRUE(e->corpse->isCorpseEnabled);
  // The fixture's mission controller is kept inactive (it builds nothing), so the routines its
  // death report starts are refused; only the soldier's own errors count here.
  std::vector<std::string> errors;
  for (const std::string& line : LogLines(engine::LogLevel::Error))
    if (line.find("'mission'") == std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// Killing a soldier that was never activated reports it dead once, however often it is killed
// and even when it is activated and killed later.
TEST_F(SoldierTest, KillEnemyReportsADeathOnce) {
  EnemyController* e = Soldier();
  e->isActivo = false;
  e->KillEnemy();
  e->KillEnemy();
  EXPECT_EQ(e->reportedDeaths, 1);
  EXPECT_FLOAT_EQ(e->ForceHideOnTime, 1);
  e->isActivo = true;
  e->KillEnemy();
  EXPECT_TRUE(e->isDead);
  EXPECT_EQ(e->reportedDeaths, 1);

  EnemyController* active = Soldier();
  active->KillEnemy();
  EXPECT_TRUE(active->isDead);
  EXPECT_FLOAT_EQ(active->damage, 100);
  EXPECT_EQ(active->reportedDeaths, 1);
}

}  // namespace
