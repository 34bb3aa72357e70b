// Player damage and death: hits the player cannot take, the cover's pieces absorbing while the
// player hides or aims, the cover bar, the lost cover exposing the player, the view and support
// ally factors, god mode, the loss window of the second warning, direct damage, the death that
// ends the mission once, and the enemy of the wave its camera turns to.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/canvas_cobertura.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"
#include "tests/support/engine_fixture.h"

namespace {

using Origin = PlayerControl::origenDamage;
const engine::Vector3 kZero = engine::Vector3::zero();

class PlayerDamageTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MLoadMission::missionconfigData.reset();
    hud = coverline::testing::BuildHud();
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    Step();  // the controller has started (and cleared the scene of players)
    auto* body = engine::GameObject::Create("Player");
    player = body->AddComponent<PlayerControl>();
    Step();
    MissionTempData::resetValues();
    MissionTempData::tiempojuego = 10;
    controller->myplayercontrol = player;
    player->myscenecontroller = controller;
    player->initial_life = player->actual_life = 100;
    player->istercerapersona = false;
    animator = body->AddComponent<engine::Animator>();
    animator->controller = engine::AssetRef<engine::AnimatorController>(
        engine::Resources::Load<engine::AnimatorController>("Animators/PlayerSoldier"),
        "Animators/PlayerSoldier");
    player->anim = animator;
    cover = engine::GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
    player->myspawnplayer = cover;
    Step();  // the animator takes its controller's parameters
  }
  void TearDown() override {
    Centinelas::MODE_DIOS = false;
    EngineTest::TearDown();
  }
  DestructionSimple* Piece(float health, engine::Vector3 at, bool optional = false) {
    auto* go = engine::GameObject::Create("piece");
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>();
    auto* d = go->AddComponent<DestructionSimple>();
    d->initialDamage = d->actualDamage = health;
    (optional ? cover->objs_destruibles_opcionales : cover->objs_destruibles).emplace_back(d);
    return d;
  }
  void Aim(bool on) { animator->SetBool("IsAim", on); }
  void Hit(float damage, engine::Vector3 at = engine::Vector3::zero()) {
    player->ApplyDamage(damage, kZero, at, kZero, nullptr, Origin::enemigo, nullptr);
  }

  InGameHUD* hud = nullptr;
  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
  engine::Animator* animator = nullptr;
  SpawnPlayerValues* cover = nullptr;
};

TEST_F(PlayerDamageTest, HitsThePlayerCannotTakeLeaveNoTrace) {
  DestructionSimple* piece = Piece(50, {1, 0, 0});
  Aim(true);
  struct Row {
    const char* name;
    void (*set)(PlayerControl&);
    void (*reset)(PlayerControl&);
  };
  const Row rows[] = {
      {"early", [](PlayerControl&) { MissionTempData::tiempojuego = 2; },
       [](PlayerControl&) { MissionTempData::tiempojuego = 10; }},
      {"intro", [](PlayerControl& p) { p.isPlayingIntro = true; },
       [](PlayerControl& p) { p.isPlayingIntro = false; }},
      {"moving", [](PlayerControl& p) { p.isMovingBetweenSpawns = true; },
       [](PlayerControl& p) { p.isMovingBetweenSpawns = false; }},
      {"quick action", [](PlayerControl& p) { p.isQuickAction = true; },
       [](PlayerControl& p) { p.isQuickAction = false; }},
  };
  for (const Row& r : rows) {
    r.set(*player);
    Hit(30);
    EXPECT_EQ(player->actual_life, 100) << r.name;
    EXPECT_EQ(piece->actualDamage, 50) << r.name;
    EXPECT_FALSE(player->isShakingCamera) << r.name;
    r.reset(*player);
  }
}

TEST_F(PlayerDamageTest, BehindIntactCoverThePiecesTakeTheHit) {
  DestructionSimple* near = Piece(50, {1, 0, 0});
  DestructionSimple* far = Piece(20, {5, 0, 0});
  Hit(30);
  EXPECT_EQ(player->actual_life, 100);
  // Farthest first, each piece taking the hit while the budget lasts: the far one absorbs 20 of
  // the 30, the near one the rest. A piece's health goes below 0 with a hit larger than it.
  EXPECT_EQ(far->actualDamage, -10);
  EXPECT_TRUE(far->isDamaged);
  EXPECT_EQ(near->actualDamage, 20);
  EXPECT_FLOAT_EQ(player->shakeEffectValue, 1.0f);
  EXPECT_FALSE(player->isDamagingToPlayer || player->isShownDamageOnCamera);
}

struct ExposedCase {
  const char* name;
  bool thirdPerson;
  bool ally;  // a support ally fights beside the player
  float expectedLife;
};
std::ostream& operator<<(std::ostream& os, const ExposedCase& c) {
  return os << c.name;
}
class ExposedTable : public PlayerDamageTest, public ::testing::WithParamInterface<ExposedCase> {};

TEST_P(ExposedTable, AimingThePlayerTakesTheHitAndTheFarPieceAShare) {
  player->istercerapersona = GetParam().thirdPerson;
  engine::Animator* allyAnimator = nullptr;
  if (GetParam().ally) {
    engine::GameObject* body = engine::GameObject::Create("ally");
    allyAnimator = body->AddComponent<engine::Animator>();
    allyAnimator->controller = animator->controller;
    auto* ally = body->AddComponent<PlayerIAApoyo>();
    ally->setEnabled(false);  // standing by: only its animator is read
    ally->anim = allyAnimator;
    controller->myPlayerApoyo = ally;
    Step();
  }
  DestructionSimple* near = Piece(50, {1, 0, 0});
  DestructionSimple* far = Piece(50, {5, 0, 0});
  Aim(true);
  Hit(40);
  EXPECT_FLOAT_EQ(far->actualDamage, 44);  // 0.15 x 40
  EXPECT_FLOAT_EQ(near->actualDamage, 50);
  EXPECT_FLOAT_EQ(player->actual_life, GetParam().expectedLife);
  EXPECT_TRUE(player->isHitting && player->isShownDamageOnCamera && player->isDamagingToPlayer);
  EXPECT_FLOAT_EQ(player->shakeEffectValue, 1.2f);
  EXPECT_FLOAT_EQ(MissionTempData::PlayerHealth, GetParam().expectedLife);
  // The hit reaction is the ally's when there is one, and so is the damage indicator.
  const bool playerReacts = animator->GetTrigger("Hit") || animator->GetTrigger("Hit2");
  EXPECT_EQ(playerReacts, !GetParam().ally);
  if (allyAnimator) {
    EXPECT_TRUE(allyAnimator->GetTrigger("Hit"));
    EXPECT_FLOAT_EQ(player->temp_damageapoyo, 0.75f);
    player->isHitting = false;
    Hit(4);
    EXPECT_FLOAT_EQ(player->temp_damageapoyo, 1) << "at most 1";
  } else {
    EXPECT_EQ(player->temp_damageapoyo, 0);
  }
  RunFor(1.1);
  EXPECT_FALSE(player->isHitting);
}

INSTANTIATE_TEST_SUITE_P(Views, ExposedTable,
                         ::testing::Values(ExposedCase{"Aiming", false, false, 60},
                                           ExposedCase{"ThirdPerson", true, false, 80},
                                           ExposedCase{"AimingWithASupportAlly", false, true, 90},
                                           ExposedCase{"ThirdPersonWithAnAlly", true, true, 80}),
                         [](const ::testing::TestParamInfo<ExposedCase>& info) {
                           return std::string(info.param.name);
                         });

// The cover bar shows the share of cover a hit leaves: 1 - (health - damage) / full health, the
// pieces' health taken before they absorb it; a cover without pieces shows none.
struct CoverBarCase {
  const char* name;
  bool withPieces;
  bool aiming;
  float damage;
  float bar;
};
class CoverBarTable : public PlayerDamageTest,
                      public ::testing::WithParamInterface<CoverBarCase> {};

TEST_P(CoverBarTable, AHitBehindOrOverCoverMovesTheCoverBar) {
  const CoverBarCase& c = GetParam();
  hud->cover_slider = coverline::testing::HudChild(hud->gameObject(), "cover_slider")
                          ->AddComponent<engine::Image>();
  hud->cover_slider->setFillAmount(1);
  if (c.withPieces) {
    Piece(50, {1, 0, 0});
    Piece(20, {5, 0, 0});
  }
  Aim(c.aiming);
  Hit(c.damage);
  EXPECT_NEAR(hud->cover_slider->fillAmount(), c.bar, 1e-5f);
  EXPECT_NEAR(MissionTempData::CoverHealth, 100 * c.bar, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Hits, CoverBarTable,
                         ::testing::Values(CoverBarCase{"BehindCover", true, false, 30, 40.0f / 70},
                                           CoverBarCase{"AimingOverCover", true, true, 30,
                                                        40.0f / 70},
                                           CoverBarCase{"LargerThanTheCover", true, false, 100, 0},
                                           CoverBarCase{"NoPieces", false, false, 10, 0}),
                         [](const ::testing::TestParamInfo<CoverBarCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PlayerDamageTest, EachHitOnTheCoverLowersTheBarFromWhatThePiecesHaveLeft) {
  hud->cover_slider = coverline::testing::HudChild(hud->gameObject(), "cover_slider")
                          ->AddComponent<engine::Image>();
  DestructionSimple* near = Piece(50, {1, 0, 0});
  DestructionSimple* far = Piece(20, {5, 0, 0});
  Hit(30);  // the far piece takes 30 (to -10), the near one 30 (to 20): 10 of 70 left
  ASSERT_FLOAT_EQ(near->actualDamage + far->actualDamage, 10);
  Hit(5);
  EXPECT_NEAR(hud->cover_slider->fillAmount(), 5.0f / 70, 1e-5f);
}

TEST_F(PlayerDamageTest, AHitAsLargeAsTheCoverExposesAndOpensTheSideMoves) {
  auto* left = engine::GameObject::Create("left")->AddComponent<SpawnPlayerValues>();
  cover->nextSpawnPlayerLeft = left;
  auto* canvas = engine::GameObject::Create("badge")->AddComponent<CanvasCobertura>();
  cover->coberturaCanvasLinked = canvas;
  DestructionSimple* piece = Piece(10, {2, 0, 0});
  Hit(100);                                  // not aiming, lost share 1
  EXPECT_FLOAT_EQ(piece->actualDamage, -5);  // a budget of 15: the piece absorbs 10 of it
  EXPECT_FLOAT_EQ(player->actual_life, 95);  // the player takes the 5 left
  EXPECT_TRUE(canvas->isDamaged);
  EXPECT_TRUE(MissionTempData::ChangeCoverAvailable);
  EXPECT_EQ(hud->panelCentralText->text, "COVER DAMAGED!");
}

TEST_F(PlayerDamageTest, GodModeRaisesLifeToTheFloorBeforeTheHit) {
  Aim(true);
  Centinelas::MODE_DIOS = true;
  player->actual_life = 5;
  Hit(3);
  EXPECT_FLOAT_EQ(player->actual_life, 7);
  Hit(12);
  EXPECT_TRUE(player->isDead);
}

TEST_F(PlayerDamageTest, TheLossWindowWarnsOnTheThirdQuickHit) {
  Aim(true);
  player->show_message_duckandcover = true;
  RunFor(2);  // a quiet spell
  Hit(10);
  EXPECT_FLOAT_EQ(player->temp_damage_value, 0);  // opens the window uncounted
  RunFor(0.5);
  Hit(10);
  EXPECT_FLOAT_EQ(player->temp_damage_value, 10);
  EXPECT_NE(hud->panelCentralText->text, "DUCK AND COVER!");
  RunFor(0.5);
  Hit(10);
  EXPECT_FLOAT_EQ(player->temp_damage_value, 0);  // warned, the window restarts
  EXPECT_EQ(hud->panelCentralText->text, "DUCK AND COVER!");
}

TEST_F(PlayerDamageTest, DirectDamageIgnoresCoverViewAndGodMode) {
  DestructionSimple* piece = Piece(50, {1, 0, 0});
  player->istercerapersona = true;
  Centinelas::MODE_DIOS = true;
  player->ApplyDirectDamage(30, kZero, kZero, Origin::mina);
  EXPECT_FLOAT_EQ(player->actual_life, 70);
  EXPECT_EQ(piece->actualDamage, 50);
  EXPECT_EQ(player->lastOrigenDamage, Origin::mina);
  EXPECT_TRUE(player->isHitting && player->isShownDamageOnCamera);
}

TEST_F(PlayerDamageTest, DeathBuildsTheRagdollAndEndsTheMissionAsLostOnce) {
  auto bone = [&](const char* name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent ? parent : player->transform(), false);
    return go->transform();
  };
  player->Hips = player->hips = bone("Hips", nullptr);
  player->Spine2 = bone("Spine2", player->Hips.get());
  player->Head = bone("Head", player->Spine2.get());
  auto* filter = engine::GameObject::Create("filter")->AddComponent<Nadir_LookupFilter>();
  controller->mymegafilter = filter;
  Aim(true);
  controller->isplayingmision = true;
  Hit(150);
  EXPECT_EQ(filter->Grey_amount, 1);
  ASSERT_TRUE(player->isDead && player->isRigidbodyActivated);
  EXPECT_NE(player->Hips->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
  auto* neck = player->Head->gameObject()->GetComponent<engine::CharacterJoint>();
  ASSERT_NE(neck, nullptr);
  EXPECT_EQ(neck->connectedBody.get(),
            player->Spine2->gameObject()->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(player->Hips->gameObject()->layer(), 12);
  EXPECT_FALSE(animator->enabled());
  Hit(50);
  player->ApplyDirectDamage(50, kZero, kZero, Origin::explosion);
  EXPECT_FALSE(controller->isfinalmision);
  RunFor(1.05);
  EXPECT_TRUE(controller->isfinalmision);
  RunFor(1);
  EXPECT_EQ(CountLog("FinalMission LAst CheckObjetives!!!"), 1u);
}

// At the player's death the camera turns to the nearest enemy of the wave: living soldiers,
// then drones, then mechs still standing, each taking the place when no farther than the best
// so far; a boss takes it whatever its distance and holds it against all but later bosses.
enum class Kind { Soldier, Drone, Mech };

struct WaveEnemy {
  Kind kind;
  float distance;  // ahead of the player
  bool boss = false;
  bool dead = false;
};

struct DeathCameraCase {
  const char* name;
  std::vector<WaveEnemy> wave;
  int chosen;  // index in `wave`
};

// An enemy of the kind on `go`, on its list of the wave, with its boss flag and its own word for
// dead.
template <class E, class DeadFlag>
void Join(engine::GameObject* go, std::vector<engine::Ref<E>>& wave, DeadFlag dead,
          const WaveEnemy& w) {
  E* e = go->AddComponent<E>();
  e->isBoss = w.boss;
  e->*dead = w.dead;
  wave.emplace_back(e);
}

class DeathCameraTest : public PlayerDamageTest,
                        public ::testing::WithParamInterface<DeathCameraCase> {};

TEST_P(DeathCameraTest, TurnsToTheNearestEnemyOfTheWaveABossFirst) {
  const DeathCameraCase& c = GetParam();
  std::vector<engine::GameObject*> objects;
  for (const WaveEnemy& w : c.wave) {
    // Inactive: only their places and flags are read.
    engine::GameObject* go = engine::GameObject::Create("enemy");
    go->SetActive(false);
    go->transform()->setPosition(engine::Vector3(0, 0, w.distance));
    objects.push_back(go);
    if (w.kind == Kind::Soldier)
      Join(go, controller->map_enemies_OleadaActual, &EnemyController::isDead, w);
    if (w.kind == Kind::Drone)
      Join(go, controller->map_drones_OleadaActual, &dronController::isDamaged, w);
    if (w.kind == Kind::Mech)
      Join(go, controller->map_mechs_OleadaActual, &MechController::isDamaged, w);
  }
  Aim(true);
  Hit(150);
  ASSERT_TRUE(player->isDead);
  EXPECT_EQ(player->last_enemy_alive.get(), objects[static_cast<size_t>(c.chosen)]);
}

INSTANTIATE_TEST_SUITE_P(
    Waves, DeathCameraTest,
    ::testing::Values(
        DeathCameraCase{"TheNearestSoldier", {{Kind::Soldier, 9}, {Kind::Soldier, 4}}, 1},
        DeathCameraCase{"ASoldierNearerThanAMech", {{Kind::Soldier, 5}, {Kind::Mech, 10}}, 0},
        DeathCameraCase{"AMechNearerThanTheSoldiers", {{Kind::Soldier, 10}, {Kind::Mech, 5}}, 1},
        DeathCameraCase{"ADroneNearerThanTheSoldiers", {{Kind::Soldier, 10}, {Kind::Drone, 5}}, 1},
        DeathCameraCase{
            "ADestroyedMechIsPassedOver", {{Kind::Soldier, 10}, {Kind::Mech, 5, false, true}}, 0},
        DeathCameraCase{
            "ABossMechOverANearerSoldier", {{Kind::Soldier, 3}, {Kind::Mech, 20, true}}, 1},
        DeathCameraCase{
            "ABossSoldierOverANearerMech", {{Kind::Soldier, 20, true}, {Kind::Mech, 5}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
