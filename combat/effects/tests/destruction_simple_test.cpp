// Destructible objects: health to destruction (and below 0), pushes on a destroyed object, the
// mission gate, the damage stages, the destruction steps on one rich object (physics, broken
// version, layers, shown and hidden objects, pieces falling after it, linked parents, the enemy
// cover, the explosion and its shock wave, the marker), the blast against soldiers and the
// player, indestructible objects, timed self-destruction, freezing and sinking, contact damage,
// team factors, the hit on a random point, the trigger destroyer and the debris freeze.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/canvas_cobertura.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/team_factor.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "tests/support/marker_layer.h"
#include "ui/targetting_screen.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Passed with blows whose rotation does not matter to the test, so a call's other arguments stand
// out.
const engine::Quaternion kNoTurn = engine::Quaternion::identity();

// Adds destructible objects to the soldier fixture, which supplies the mission, audio and camera
// filter objects used below. A test builds pieces, sets their fields, steps the engine so that
// they start, then hits them directly instead of firing a weapon.
class DestructionSimpleTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    // The static instance is pointed at the fixture's mission after the base set-up, because the
    // base is what provides that object.
    SceneController::_instance = mission;
    mission->mission_name = "mission_2";
  }
  void TearDown() override {
    // Cleared before the base tears down, so that the static does not outlive the mission object
    // it points to.
    SceneController::_instance = nullptr;
    SoldierTest::TearDown();
  }
  // A crate with its collider, started.
  DestructionSimple* Piece(const std::string& name, Vector3 at, float health = 50,
                           bool start = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    auto* d = go->AddComponent<DestructionSimple>();
    // Health goes in before the first step because the component takes its full health,
    // initialDamage, from this value when it starts.
    d->actualDamage = health;
    // With start false the piece has not started yet. The caller can then fill in fields that are
    // read at start, and has to call Step itself before the first hit.
    if (start) Step();
    return d;
  }
  // Hits the object at its own position. The direction is passed on as given, so its length counts
  // in the push that a destroyed object receives.
  static void Hit(DestructionSimple* d, float damage, Vector3 dir = {1, 0, 0}) {
    d->ApplyDamage(damage, d->transform()->position(), dir, kNoTurn);
  }
  // Steps whole frames until the game clock has advanced by the given time. It can overshoot by
  // part of a frame, so tests leave a margin around each delay, such as 0.11 s for a delay of 0.1
  // s.
  void RunGameTime(double seconds) {
    // The end is fixed once as a double. The small tolerance in the loop keeps rounding in the
    // summed frame times from costing an extra frame.
    const double end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < end - 1e-9) Step();
  }
};

// --- health, pushes, gate ---------------------------------------------------------------------

TEST_F(DestructionSimpleTest, HitsLowerHealthAndAnyHitReachingZeroDestroys) {
  struct Case {
    const char* name;
    float health;
    std::vector<float> hits;
    float left;
    bool destroyed;
  };
  // In the last row the first 15 takes 10 down to -5 and destroys the object, so the second 15
  // changes nothing. Without that stop the result would be -20.
  const Case cases[] = {
      {"scratched", 50, {20}, 30, false},
      {"exactly zero", 50, {20, 30}, 0, true},
      {"below zero", 50, {80}, -30, true},
      {"no more loss once destroyed", 10, {15, 15}, -5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestructionSimple* d = Piece(c.name, {0, 0.5f, 0}, c.health, true);
    EXPECT_EQ(d->initialDamage, c.health) << "taken from the health at start";
    for (float h : c.hits) Hit(d, h);
    EXPECT_FLOAT_EQ(d->actualDamage, c.left);
    EXPECT_EQ(d->isDamaged, c.destroyed);
    // Removed at once so that the next row's piece, built at the same place, does not share it
    // with this one.
    engine::DestroyImmediate(d->gameObject());
  }
}

// After destruction a hit becomes a push of direction times multiplierForceApplied. The damage
// amount plays no part, and neither health, sounds nor marks change.
TEST_F(DestructionSimpleTest, ADestroyedObjectIsOnlyPushedAndOnlyWhileItsPhysicsIsOn) {
  DestructionSimple* d = Piece("crate", {0, 0.5f, 0}, 10, true);
  d->multiplierForceApplied = 2;
  d->ParticlesOnHit = true;
  Hit(d, 10);
  ASSERT_TRUE(d->isDamaged);
  auto* body = d->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr) << "a body is added on destruction";
  EXPECT_TRUE(d->physicsEnabled());
  EXPECT_FALSE(body->isKinematic);
  // Gravity is switched off, and the velocity left by the destroying hit is cleared after a step.
  // What is measured next then comes from the second hit alone.
  body->useGravity = false;
  Step();
  body->setVelocity(Vector3::zero());
  // Both counts are taken after the destroying hit, which may itself have added a sound or a mark.
  const size_t sounds = engine::AudioEventLog::events().size();
  const int childrenBefore = d->transform()->childCount();
  Hit(d, 5, {0, 0, 3});
  Step();
  // Direction 3 times multiplier 2 gives an impulse of 6, and dividing by the mass gives the
  // speed. The direction is not normalised, or the result would be 2 / mass.
  EXPECT_NEAR(body->velocity().z, 6 / body->mass, 1e-3f);
  EXPECT_FLOAT_EQ(d->actualDamage, 0) << "health is not touched";
  EXPECT_EQ(engine::AudioEventLog::events().size(), sounds) << "no impact sound";
  EXPECT_EQ(d->transform()->childCount(), childrenBefore) << "no mark";
  // The body still exists after this call, but the object no longer passes hits on to it.
  d->disablePhysics();
  body->setVelocity(Vector3::zero());
  Hit(d, 5, {0, 0, 3});
  Step();
  EXPECT_EQ(body->velocity(), Vector3::zero());
}

// The mission is compared with the loaded mission configuration. The fixture's mission_name stays
// "mission_2" in all rows, yet the first two rows are still blocked. The wave bound is inclusive:
// with a minimum of 2, wave 1 is refused and wave 2 passes.
TEST_F(DestructionSimpleTest, TheMissionGateLetsDamageThroughOnlyInItsMissionFromItsWave) {
  struct Case {
    const char* name;
    const char* mission;
    int wave;
    bool damaged;
  };
  const Case cases[] = {
      {"other mission", "mission_3", 5, false},
      {"no mission", "", 5, false},
      {"its mission too early", "mission_2", 1, false},
      {"its mission from its wave", "mission_2", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    auto config = std::make_shared<MissionConfigData>();
    config->missionstring = c.mission;
    MLoadMission::missionconfigData = config;
    mission->id_oleada_actual = c.wave;
    DestructionSimple* d = Piece("gated", {0, 0.5f, 0}, 50, true);
    // Set after the piece has started, which works because the gate is evaluated when a hit
    // arrives.
    d->onlyDestruibleOnMission = "mission_2";
    d->onlyDestruibleDesdeOnOleada = 2;
    Hit(d, 20);
    EXPECT_EQ(d->actualDamage, c.damaged ? 30 : 50);
    EXPECT_EQ(LogContains("el destruible no se dañará:gated"), !c.damaged);
    engine::DestroyImmediate(d->gameObject());
  }
  // A disabled component ignores hits.
  DestructionSimple* off = Piece("off", {0, 0.5f, 0}, 50, true);
  // ApplyDamage is called directly, so the engine does not hold it back for a disabled component.
  // The method has to check this itself.
  off->setEnabled(false);
  Hit(off, 20);
  EXPECT_EQ(off->actualDamage, 50);
}

TEST_F(DestructionSimpleTest, AnIntactHitPlaysTheSurfaceSoundLeavesAMarkAndFeedsTheBadge) {
  DestructionSimple* d = Piece("glass", {0, 0.5f, 0}, 50);
  d->tiposuperficie = DestructionSimple::TipoSuperficie::glass;
  d->ParticlesOnHit = true;
  auto* badge = GameObject::Create("badge")->AddComponent<CanvasCobertura>();
  d->canvasCoberturaEnemigo = badge;
  // With a single clip in the list, whichever entry is chosen for the impact is known by name.
  audio->impactosGlass = {engine::AssetRef<engine::AudioClip>(
      engine::Resources::Load<engine::AudioClip>("CentinelasPrefabs/AudioClips/impacts/glass_1"))};
  // The piece starts only here, after its surface, badge and sound list are in place, so the badge
  // gets its first value from this step.
  Step();
  EXPECT_FLOAT_EQ(badge->lostShare, 0) << "shown full at start";
  // Drops earlier events, so the count of one and the last event's volume belong to the hit below.
  engine::AudioEventLog::Clear();
  Hit(d, 20);
  ASSERT_EQ(engine::AudioEventLog::Count(engine::AudioEvent::Kind::Play, "glass_1"), 1u);
  EXPECT_FLOAT_EQ(engine::AudioEventLog::events().back().volume, 0.7f);
  EXPECT_EQ(d->transform()->childCount(), 1) << "the glass hole, on the object";
  // The badge receives the share lost, not the share left: 20 of 50 is 0.4.
  EXPECT_FLOAT_EQ(badge->lostShare, 0.4f);
}

// --- damage stages and timed self-destruction -------------------------------------------------

TEST_F(DestructionSimpleTest, StagesAt30And60PercentRunOnceInOrderWithTheirDelays) {
  // With a health of 100, the damage dealt so far equals the percentage lost, which makes the
  // stage limits easy to follow.
  DestructionSimple* d = Piece("wall", {0, 0.5f, 0}, 100);
  DestructionSimple* a = Piece("a", {3, 0.5f, 0}, 10);
  DestructionSimple* b = Piece("b", {4, 0.5f, 0}, 10);
  DestructionSimple* c = Piece("c", {5, 0.5f, 0}, 10);
  GameObject* smoke = GameObject::Create("smoke");
  smoke->SetActive(false);
  d->ObjsToDestroy30 = {a, nullptr, b};  // delays 0.1 and 0.3: the empty entry counts
  d->ObjsToShow30 = {smoke};
  d->ObjsToDestroy60 = {c};  // 0.1
  Step();
  // 25 % lost is still under the first limit of 30 %.
  Hit(d, 25);
  EXPECT_FALSE(smoke->activeSelf());
  Hit(d, 40);  // 65 %: both stages in this call
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_FALSE(a->isDamaged || b->isDamaged || c->isDamaged);
  // Just past the first delay. Both lists count their delays from the same hit, so a and c go
  // together while b still waits for 0.3 s.
  RunGameTime(0.11);
  EXPECT_TRUE(a->isDamaged && c->isDamaged);
  EXPECT_FALSE(b->isDamaged);
  RunGameTime(0.2);
  EXPECT_TRUE(b->isDamaged);
  // The delayed blow is worth twice the health left, which guarantees destruction: 10 - 20 = -10.
  EXPECT_FLOAT_EQ(a->actualDamage, -10) << "twice the health left";
  // Once each: a later hit past the stages starts nothing again.
  smoke->SetActive(false);
  // The smoke was hidden by hand just before. At 70 % lost, a stage that ran again would show it
  // once more.
  Hit(d, 5);
  EXPECT_FALSE(smoke->activeSelf());
}

// The call turns hit particles off at once and schedules the blow for later. With no health left
// it returns before doing either. The mission gate also applies to the delayed blow.
TEST_F(DestructionSimpleTest, AutoDestructionWaitsThenDestroysUnlessNothingIsLeftOrTheGateBlocks) {
  DestructionSimple* d = Piece("crate", {0, 0.5f, 0}, 30, true);
  d->ParticlesOnHit = true;
  d->AutoDestruction({0, 0.5f, -1}, 0.5f);
  EXPECT_FALSE(d->ParticlesOnHit);
  RunGameTime(0.4);
  EXPECT_FALSE(d->isDamaged);
  // 0.55 s in total, just past the delay of 0.5 s.
  RunGameTime(0.15);
  EXPECT_TRUE(d->isDamaged);
  // The same double blow as in the stages: 30 - 60 = -30.
  EXPECT_FLOAT_EQ(d->actualDamage, -30);

  DestructionSimple* spent = Piece("spent", {3, 0.5f, 0}, 30, true);
  spent->actualDamage = 0;
  spent->ParticlesOnHit = true;
  spent->AutoDestruction({0, 0, 0}, 0.1f);
  EXPECT_TRUE(spent->ParticlesOnHit) << "nothing at all";
  // The pending blow is looked up by method name, so renaming that method without changing this
  // string would leave the check passing for nothing.
  EXPECT_FALSE(spent->IsInvoking("AutoDestructionStep2"));

  DestructionSimple* gated = Piece("gated", {6, 0.5f, 0}, 30, true);
  gated->onlyDestruibleOnMission = "mission_9";
  gated->AutoDestruction({0, 0, 0}, 0.1f);
  RunGameTime(0.2);
  EXPECT_FALSE(gated->isDamaged);
}

// --- the destruction steps --------------------------------------------------------------------

TEST_F(DestructionSimpleTest, DestructionRunsEveryStepOnARichObject) {
  GameObject* shelf = GameObject::Create("shelf");
  DestructionSimple* d = Piece("tank", {0, 0.5f, 0}, 20);
  // Given a parent so that the hit can show the object being detached from it.
  d->transform()->SetParent(shelf->transform(), true);
  d->gameObject()->AddComponent<engine::MeshRenderer>();
  d->Mass = 4;
  // The entries are combined into one constraint mask when the body is created, as the check on
  // the body's constraints shows.
  d->rigidconstraints = {engine::kFreezeRotationX, engine::kFreezeRotationZ};
  GameObject* broken = GameObject::Create("tank_broken");
  d->PrefabDestroyed = broken;
  d->changeLayerOnDestroyed = true;
  GameObject* label = GameObject::Create("label");
  d->additionalObjectsToChangeLayerOnDestroyed = {label};
  GameObject* lamp = GameObject::Create("lamp");
  d->AddRigidbodyOtherObject = lamp;
  d->MassOtherObject = 7;
  GameObject* intactLook = GameObject::Create("intact look");
  GameObject* fire = GameObject::Create("fire");
  fire->SetActive(false);
  // The empty entries here and in the next list check that a gap is skipped and does not stop the
  // entries after it.
  d->HideObjOnDestroyed = {intactLook, nullptr};
  d->ShowObjOnDestroyed = {nullptr, fire};
  DestructionSimple* near = Piece("near", {3, 0.5f, 0}, 10);
  DestructionSimple* next = Piece("next", {4, 0.5f, 0}, 10);
  // Delays grow by 0.2 s for each object present. This differs from the damage stage lists, where
  // an empty entry also uses up its place.
  d->ObjsToDestroyOnDestroyed = {nullptr, near, next};  // 0.2 s and 0.4 s: present ones count
  DestructionSimple* loose = Piece("loose", {5, 0.5f, 0}, 10);
  // Gives this piece a body at start that stays kinematic, so it hangs in place until the
  // destroyed object releases it.
  loose->addRigidbodyOnStart = true;
  d->ObjsToActivateRigidbodyOnDestroyed = {loose};
  // Linked parents: one waiting for another child, one with no children listed.
  DestructionSimple* other = Piece("other child", {8, 0.5f, 0}, 10);
  DestructionSimple* frame = Piece("frame", {9, 0.5f, 0}, 10);
  // A parent that lists children falls only when all of them are destroyed. Each child also points
  // back to the parent, so breaking either one makes the parent check again.
  frame->ObjectosLinkableHijos = {d, other};
  other->ObjectosLinkablePadre = {frame};
  DestructionSimple* sign = Piece("sign", {10, 0.5f, 0}, 10);
  d->ObjectosLinkablePadre = {frame, sign};
  // The enemy cover it forms.
  auto* cover = GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  // The link is needed in both directions: the cover lists the pieces that count for it, and the
  // piece knows which cover to notify.
  cover->objs_destruibles_afectanDamaged = {d};
  d->AfectaCoverEnemigos = true;
  d->CoberturaEnemigoAsociada = cover;
  d->ExplosionOnDestroyed = true;
  d->_tipoExplosion = DestructionSimple::TipoExplosion::helium;
  // Its marker.
  TargettingScreen* screen = coverline::testing::MakeMarkerLayer();
  d->hasTargettingMark = true;
  d->missionActiveTargetting = "mission_2";
  // Everything above starts in this one step, so all fields and links must be set before it.
  Step();
  EXPECT_TRUE(d->GetComponent<engine::Collider>()->isTrigger());
  EXPECT_FALSE(broken->activeSelf()) << "the broken version waits";
  // Gives the repeating marker check time to run, since the marker does not have to appear on the
  // first frame.
  RunGameTime(0.3);
  ASSERT_TRUE(screen->IsMarked(d->gameObject()));
  ASSERT_TRUE(loose->GetComponent<engine::Rigidbody>()->isKinematic);

  ASSERT_FALSE(filter->isShockWaving);
  // One lethal hit. The checks that follow, up to the marker, run without another step, so these
  // effects must happen inside this call and not on a later frame.
  Hit(d, 20);
  EXPECT_TRUE(d->isDamaged);
  EXPECT_FALSE(d->GetComponent<engine::Collider>()->isTrigger());
  EXPECT_EQ(d->transform()->parent(), nullptr);
  auto* body = d->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass, 4);
  EXPECT_EQ(body->constraints, engine::kFreezeRotationX | engine::kFreezeRotationZ);
  EXPECT_FALSE(body->isKinematic);
  // The intact look is hidden by switching off its renderer. The object itself stays active, since
  // its timers and body are still needed.
  EXPECT_FALSE(d->GetComponent<engine::Renderer>()->enabled());
  EXPECT_TRUE(broken->activeSelf());
  EXPECT_EQ(d->gameObject()->layer(), DestructionSimple::kDestroyedLayer);
  EXPECT_EQ(label->layer(), DestructionSimple::kDestroyedLayer);
  ASSERT_NE(lamp->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(lamp->GetComponent<engine::Rigidbody>()->mass, 7);
  EXPECT_FALSE(intactLook->activeSelf());
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_FALSE(loose->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_TRUE(loose->physicsEnabled());
  EXPECT_EQ(cover->piecesDestroyed(), 1);
  EXPECT_TRUE(cover->isDamaged);
  EXPECT_TRUE(filter->isShockWaving);
  EXPECT_FLOAT_EQ(filter->TimeWave_target, 5) << "a 5-s wave";
  EXPECT_NE(engine::GameObject::Find("HeliumExplosion(Clone)"), nullptr);
  EXPECT_FALSE(screen->IsMarked(d->gameObject())) << "the marker goes";

  RunGameTime(0.02);
  EXPECT_TRUE(sign->isDamaged) << "a parent listing no children goes after 0.01 s";
  EXPECT_FALSE(frame->isDamaged) << "its other child still stands";
  // 0.22 s after the hit: past near's delay of 0.2 s and short of next's 0.4 s. The following wait
  // brings the total to 0.42 s.
  RunGameTime(0.2);
  EXPECT_TRUE(near->isDamaged);
  EXPECT_FALSE(next->isDamaged);
  RunGameTime(0.2);
  EXPECT_TRUE(next->isDamaged);
  // The last standing child falls, and the frame follows after the same short delay as the sign.
  Hit(other, 10);
  RunGameTime(0.02);
  EXPECT_TRUE(frame->isDamaged) << "both children down";
  // The repeating marker check gives a destroyed object no marker again.
  d->CheckActivateTargetting();
  EXPECT_FALSE(screen->IsMarked(d->gameObject()));
}

TEST_F(DestructionSimpleTest, WithoutACameraEffectTheExplosionGoesOffWithoutItsShockWave) {
  // Only the mission's reference is removed. The fixture's own filter remains, so the test can
  // still see that no wave was started on it.
  mission->mymegafilter = nullptr;
  DestructionSimple* d = Piece("barrel", {0, 0.5f, 0}, 5, true);
  d->ExplosionOnDestroyed = true;
  d->_tipoExplosion = DestructionSimple::TipoExplosion::estandar;
  Hit(d, 5);
  EXPECT_TRUE(d->isDamaged);
  EXPECT_FALSE(filter->isShockWaving);
}

// The object never becomes damaged, so hits are not turned into pushes. Health keeps falling and
// each hit that leaves it at or below 0 runs the steps again, but neither the cover nor the linked
// parent is told of a loss.
TEST_F(DestructionSimpleTest, AnIndestructibleObjectRunsItsStepsOnEveryLethalHitAndNeverCounts) {
  DestructionSimple* d = Piece("statue", {0, 0.5f, 0}, 10);
  d->isIndestructible = true;
  GameObject* dust = GameObject::Create("dust");
  dust->SetActive(false);
  d->ShowObjOnDestroyed = {dust};
  auto* cover = GameObject::Create("cover")->AddComponent<CoberturaEnemy>();
  cover->objs_destruibles_afectanDamaged = {d};
  d->AfectaCoverEnemigos = true;
  d->CoberturaEnemigoAsociada = cover;
  DestructionSimple* frame = Piece("frame", {3, 0.5f, 0}, 10);
  frame->ObjectosLinkableHijos = {d};
  d->ObjectosLinkablePadre = {frame};
  Step();
  Hit(d, 5);
  EXPECT_FALSE(dust->activeSelf());
  for (int i = 0; i < 3; ++i) {
    // Hidden again before each hit, so that seeing it active proves the steps ran in this round.
    dust->SetActive(false);
    Hit(d, 10);
    EXPECT_TRUE(dust->activeSelf()) << i;
    EXPECT_FALSE(d->isDamaged);
  }
  // 10 - 5 - 3 × 10 = -25.
  EXPECT_FLOAT_EQ(d->actualDamage, -25);
  // Longer than the 0.01 s after which a linked parent would fall, so a wrongly notified frame
  // would show up here.
  RunGameTime(0.05);
  EXPECT_EQ(cover->piecesDestroyed(), 0);
  EXPECT_FALSE(frame->isDamaged);
}

// Three living soldiers stand about 1 m from the barrel, inside its radius of 2.5, and one stands
// 6 m away. The player is about 1.6 m away, inside the separate player radius of 2.
TEST_F(DestructionSimpleTest, TheBlastKillsTheLivingSoldiersAroundAtTheChestAndHurtsANearPlayer) {
  auto* player = GameObject::Create("player")->AddComponent<PlayerControl>();
  player->transform()->setPosition({1.5f, 0, 0});
  mission->myplayercontrol = player;
  GameObject* truck = GameObject::Create("truck");
  EnemyController* rider = Soldier("SoldierRifle", true, {1, 0, 0});
  rider->transform()->SetParent(truck->transform(), true);
  EnemyController* second = Soldier("SoldierRifle", true, {-1, 0, 0});
  EnemyController* third = Soldier("SoldierRifle", true, {0, 0, 1});
  EnemyController* far = Soldier("SoldierRifle", true, {0, 0, 6});
  EnemyController* dead = Soldier("SoldierRifle", true, {0, 0, -1});
  // The base class must be named because this fixture's own Hit, meant for destructibles, hides
  // the one for soldiers. This soldier lies within the blast but must not be counted, being dead
  // already.
  SoldierTest::Hit(dead, 1000, EnemyBodyParameter::pecho);
  // Starts above zero to show that the total is added to, 4 + 3 = 7, while the maximum keeps the
  // size of this single blast, 3.
  MissionTempData::num_totalmuertosExplosion = 4;
  DestructionSimple* d = Piece("barrel", {0, 0.5f, 0}, 5);
  d->afectaEnemigosOnDestroyed = true;
  d->LayerEnemies = engine::LayerMask::FromLayers({8});
  d->radioExpansion = 2.5f;
  d->afectaPlayerOnDestroyed = true;
  d->radioExpansionPlayer = 2;
  d->DamageToPlayer = 12;
  Step();
  player->actual_life = 100;
  Hit(d, 5);
  EXPECT_TRUE(rider->isDead && second->isDead && third->isDead);
  EXPECT_FALSE(far->isDead);
  EXPECT_EQ(rider->transform()->parent(), nullptr) << "thrown off what it rode";
  // Three kills raise the counter for two as well as the one for three, by one each.
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_tresmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_maxmuertosUnaBala, 3);
  EXPECT_EQ(MissionTempData::num_maxmuertosExplosion, 3);
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 7);
  EXPECT_FLOAT_EQ(player->actual_life, 88);
  EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::destruible);

  // Farther than its radius the player is spared; with no soldier around nothing is counted.
  player->transform()->setPosition({5, 0, 0});
  // Placed 20 m along z, away from the player and from the soldier still alive at z 6, so this
  // explosion reaches nobody.
  DestructionSimple* lone = Piece("lone barrel", {0, 0.5f, 20}, 5, true);
  lone->afectaEnemigosOnDestroyed = true;
  lone->LayerEnemies = engine::LayerMask::FromLayers({8});
  lone->afectaPlayerOnDestroyed = true;
  lone->DamageToPlayer = 12;
  Hit(lone, 5);
  EXPECT_FLOAT_EQ(player->actual_life, 88);
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 7);
}

// --- after destruction: freezing, sinking -----------------------------------------------------

TEST_F(DestructionSimpleTest, WithoutABrokenVersionItFreezesOrSinksAndGoesAfterStopOnTime) {
  struct Case {
    const char* name;
    bool destroyOnStop;
  };
  for (const Case& c : {Case{"freezes", false}, Case{"sinks", true}}) {
    SCOPED_TRACE(c.name);
    DestructionSimple* d = Piece(c.name, {0, 5, 0}, 5, true);
    d->StopOnTime = 1;
    d->DestroyOnStop = c.destroyOnStop;
    // Taken before the hit because the component pointer cannot be used once the object is
    // deleted. This reference then tests false.
    engine::Ref<GameObject> go = d->gameObject();
    Hit(d, 5);
    auto* body = d->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    RunGameTime(0.5);
    EXPECT_FALSE(body->isKinematic) << "falling";
    // 1.05 s after the hit, just past StopOnTime.
    RunGameTime(0.55);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->detectCollisions);
    // Read after the freeze, so any later drop comes from the sinking and not from the fall.
    const float y = d->transform()->position().y;
    RunGameTime(1);
    if (!c.destroyOnStop) {
      EXPECT_FLOAT_EQ(d->transform()->position().y, y);
      // The frozen piece stays in the scene for good, so it is removed by hand. The sinking one
      // has to delete itself.
      engine::DestroyImmediate(d->gameObject());
      continue;
    }
    EXPECT_LT(d->transform()->position().y, y - 0.01f) << "sinking";
    // Brings the total to 16.15 s, past 1 s until the freeze plus 15 s until deletion.
    RunGameTime(14.1);
    EXPECT_FALSE(go) << "deleted 15 s after it froze";
  }
}

// --- contact damage, team factors, random point ----------------------------------------------

TEST_F(DestructionSimpleTest, ABumpDamagesTheOtherDestructibleOnlyWhenAsked) {
  DestructionSimple* rock = Piece("rock", {0, 0.5f, 0}, 50, true);
  DestructionSimple* crate = Piece("crate", {1, 0.5f, 0}, 50, true);
  // The collision is built by hand and passed straight to the handler, since the two boxes stand
  // too far apart to touch.
  engine::Collision bump;
  bump.gameObject = crate->gameObject();
  bump.contacts.push_back({{0.5f, 0.5f, 0}, {-1, 0, 0}});
  rock->OnCollisionEnter(bump);
  EXPECT_EQ(crate->actualDamage, 50) << "not checking contacts";
  rock->checkOnCollisionEnter = true;
  rock->OnCollisionEnter(bump);
  EXPECT_TRUE(LogContains("Object:rock collision with:crate"));
  EXPECT_EQ(crate->actualDamage, 50) << "no contact damage set";
  rock->ApplyDamageOnCollision = 15;
  rock->OnCollisionEnter(bump);
  // Only the object that was bumped into pays: 50 - 15 = 35. The contact is logged even while the
  // damage is 0.
  EXPECT_EQ(crate->actualDamage, 35);
  EXPECT_EQ(rock->actualDamage, 50);
}

// The second call must change nothing: 40 × 1.5 = 60, where applying the factor twice would give
// 90.
TEST_F(DestructionSimpleTest, TeamFactorsScaleBothHealthValuesOnce) {
  const float saved = TeamFactor::TeamFactorShieldCover;
  TeamFactor::TeamFactorShieldCover = 1.5f;
  DestructionSimple* d = Piece("sandbags", {0, 0.5f, 0}, 40, true);
  d->ApplyTeamFactors();
  d->ApplyTeamFactors();
  EXPECT_FLOAT_EQ(d->initialDamage, 60);
  EXPECT_FLOAT_EQ(d->actualDamage, 60);
  // The factor is static and shared by all tests in the process, so the earlier value is put back.
  TeamFactor::TeamFactorShieldCover = saved;
}

TEST_F(DestructionSimpleTest, AHitOnARandomPointMakesTheFirstColliderSolidOrDoesNothingWithout) {
  GameObject* wallGo = GameObject::Create("wall");
  auto* wall = wallGo->AddComponent<DestructionSimple>();
  wall->actualDamage = 50;
  GameObject* body = GameObject::Create("wall body");
  // The collider sits on a child, so the search for the first collider has to look below the
  // object itself.
  body->transform()->SetParent(wallGo->transform(), false);
  auto* collider = body->AddComponent<engine::BoxCollider>();
  // Starts as a trigger so that the call's change to a solid collider can be seen.
  collider->setIsTrigger(true);
  Step();
  wall->ApplyDamageOnRamdomPoint(10, {0, 0.5f, 0}, {0, 1, -5}, 1, 0.3f, {0, 0, 1}, {0, 0, -1});
  EXPECT_EQ(wall->actualDamage, 40);
  EXPECT_FALSE(collider->isTrigger());

  auto* bare = GameObject::Create("bare")->AddComponent<DestructionSimple>();
  bare->actualDamage = 50;
  Step();
  bare->ApplyDamageOnRamdomPoint(10, {0, 0, 0}, {0, 0, 0}, 1, 0.3f, {0, 0, 1}, {0, 0, -1});
  // With no collider to aim at, the call ends before any damage is dealt.
  EXPECT_EQ(bare->actualDamage, 50);
}

// --- companions -------------------------------------------------------------------------------

TEST_F(DestructionSimpleTest, TheTriggerDestroyerBreaksEachDestructibleOnceWhileItIsActive) {
  struct Case {
    const char* name;
    float deactivateOnTime;
    float wait;
    bool destroys;
  };
  const Case cases[] = {
      {"always on", 0, 5, true},
      {"within its time", 2, 1, true},
      {"after its time", 2, 2.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    GameObject* jeep = GameObject::Create("jeep");
    auto* destroyer = jeep->AddComponent<OnColliderDestructions>();
    destroyer->DeactivateOnTime = c.deactivateOnTime;
    DestructionSimple* crate = Piece("crate", {0, 0.5f, 2}, 30, true);
    RunFor(c.wait);
    engine::Collider* collider = crate->GetComponent<engine::Collider>();
    destroyer->OnTriggerEnter(collider);
    EXPECT_EQ(crate->isDamaged, c.destroys);
    EXPECT_TRUE(LogContains("OnTriggerEnter jeep:crate") ==
                (c.deactivateOnTime == 0 || c.destroys));
    if (c.destroys) {
      EXPECT_EQ(destroyer->objsDestruidos.size(), 1u);
      // The blow equals the crate's full health, 30 - 30 = 0, so a single contact is enough.
      EXPECT_FLOAT_EQ(crate->actualDamage, 0) << "its full health";
      // The same collider enters again, as it would when a vehicle rolls back and forth over the
      // wreck. The list of objects already broken keeps it from being handled twice.
      destroyer->OnTriggerEnter(collider);
      EXPECT_EQ(destroyer->objsDestruidos.size(), 1u) << "once";
    }
    engine::DestroyImmediate(jeep);
    engine::DestroyImmediate(crate->gameObject());
  }
}

TEST_F(DestructionSimpleTest, DebrisFreezesAndLosesItsColliderAfterItsTime) {
  GameObject* piece = GameObject::Create("debris");
  auto* body = piece->AddComponent<engine::Rigidbody>();
  auto* collider = piece->AddComponent<engine::BoxCollider>();
  // The time is set before the first frame runs, so it is in place when the component starts. The
  // checks fall at 0.9 s and 1.1 s, on either side of it.
  piece->AddComponent<DisablePhysics>()->TimeToDisable = 1;
  RunGameTime(0.9);
  EXPECT_FALSE(body->isKinematic);
  RunGameTime(0.2);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->detectCollisions || body->useGravity);
  EXPECT_FALSE(collider->enabled());
}

}  // namespace
