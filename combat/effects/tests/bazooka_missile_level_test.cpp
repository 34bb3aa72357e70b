// The bazooka soldier of the test level through the engine's frames: its aiming line shows
// first, then each shot launches a missile with the soldier's damage that flies to the hit,
// explodes, hurts the player standing within its radius, and leaves scorch marks on the boxes
// around it that are gone 5 s later. The player's bazooka in chapter 1: raised and fired at a
// soldier, its missile flies to the hit and the blast kills the soldier.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_misil.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/tests/test_level_player.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class BazookaMissileLevelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MLoadMission::missionconfigData.reset();
    MissionTempData::resetValues();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
    Step();
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    Step();
    MissionTempData::tiempojuego = 10;
    // The player stands at PlayerStart with its hit volume; its own frame step is off.
    player = coverline::testing::TestLevelPlayer([this] { Step(); });
    ASSERT_NE(player, nullptr);
    player->myscenecontroller = controller;
    controller->myplayercontrol = player;
    ClearLog();  // the bare controller's complaints about the missing mission
  }
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }

  // The level's bazooka soldier set up at its stand, in its aiming pose, starting to shoot.
  EnemyController* Bazooka() {
    EnemyController* e = nullptr;
    for (EnemyController* s : engine::FindObjectsOfType<EnemyController>(true))
      if (s->gameObject()->name() == "fire_bazooka") e = s;
    engine::GameObject* stand = engine::GameObject::Find("fire_bazooka_stand");
    if (!e || !stand) return nullptr;
    e->PreStart();
    e->transform()->SetPositionAndRotation(stand->transform()->position(),
                                           stand->transform()->rotation());
    e->myplayercontrol = player;
    e->objetivoPlayer = player->transform();
    e->isActivo = true;
    e->isActivoToShooting = true;
    e->gameObject()->SetActive(true);
    e->ActivateColliders(false);
    e->anim->Play("Base Layer.Rifle_Idle");
    e->takeTorreta();  // none here: the soldier aims with its own weapon
    e->Invoke("Shooting", 0.5f);
    return e;
  }
  static std::vector<engine::GameObject*> Marks() {
    std::vector<engine::GameObject*> found;
    for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
      if (r->gameObject()->name().find("_extra_decal_") != std::string::npos)
        found.push_back(r->gameObject());
    return found;
  }

  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
};

TEST_F(BazookaMissileLevelTest, ItsMissilesFlyToTheHitExplodeHurtThePlayerAndScorchTheBoxesAround) {
  EnemyController* e = Bazooka();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->IsBazooka);
  ASSERT_TRUE(e->laser_line_obj);
  RunFor(0.6);
  EXPECT_TRUE(e->laser_line_obj->activeSelf()) << "the aiming line shows first";
  EXPECT_TRUE(engine::FindObjectsOfType<bulletTrailMisil>().empty());
  // The first missile.
  bulletTrailMisil* missile = nullptr;
  for (int i = 0; i < 60 * 15 && !missile; ++i) {
    Step();
    auto flying = engine::FindObjectsOfType<bulletTrailMisil>();
    if (!flying.empty()) missile = flying.front();
  }
  ASSERT_NE(missile, nullptr) << "no missile in 15 s";
  EXPECT_TRUE(missile->isActivo);
  EXPECT_FLOAT_EQ(missile->DamageExplosion, e->potencia_damageToPlayer);
  EXPECT_FALSE(e->laser_line_obj->activeSelf()) << "hidden as the missile leaves";
  EXPECT_EQ(player->actual_life, 500) << "a bazooka's shot never hurts by itself";
  EXPECT_LT(Vector3::Distance(missile->hitpoint, Vector3(0, 1, 0)), 1.5f) << "aimed at the player";
  const engine::Ref<engine::GameObject> flew(missile->gameObject());
  for (int i = 0; i < 120 && !missile->stop; ++i) Step();
  ASSERT_TRUE(missile->stop);
  RunFor(0.2);
  EXPECT_FALSE(flew->activeSelf()) << "put away after its explosion";
  EXPECT_FLOAT_EQ(500 - player->actual_life, e->potencia_damageToPlayer);
  EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::explosion);
  // The crate beside the player and the floor under it take scorch marks.
  std::vector<engine::GameObject*> marks = Marks();
  bool crateMarked = false;
  engine::GameObject* crate = engine::GameObject::Find("scorch_crate");
  ASSERT_NE(crate, nullptr);
  const engine::Bounds crateBox = crate->GetComponent<engine::BoxCollider>()->bounds();
  for (engine::GameObject* mark : marks) {
    const auto* mesh = mark->GetComponent<engine::MeshFilter>()->mesh();
    if (mesh && mesh->vertexCount() == 4 &&
        crateBox.SqrDistance(mesh->vertices()[0]) < 0.05f * 0.05f)
      crateMarked = true;
  }
  EXPECT_GE(marks.size(), 2u);
  EXPECT_TRUE(crateMarked);
  std::vector<engine::Ref<engine::GameObject>> kept(marks.begin(), marks.end());
  e->DisableShooting();
  RunFor(5);
  for (const auto& mark : kept) EXPECT_FALSE(mark) << "a mark outlived its 5 s";
  for (const std::string& line : LogLines(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

// The chapter's third mission builds its bazooka soldier, set up with its aiming line, for its
// second turn.
class BazookaMissionTest : public coverline::testing::EngineTest {};

TEST_F(BazookaMissionTest, TheThirdMissionBuildsItsBazookaSoldier) {
  Centinelas::mission_load = "mission_3";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  Step();
  std::vector<EnemyController*> bazookas;
  for (EnemyController* e : engine::FindObjectsOfType<EnemyController>(true))
    if (e->IsBazooka) bazookas.push_back(e);
  ASSERT_EQ(bazookas.size(), 1u);
  EnemyController* e = bazookas[0];
  EXPECT_EQ(e->TurnoEnOleada, 1);
  // The record's 12, tuned by chapter 1's difficulty: x 1.2 at the new player's combat-level gap.
  EXPECT_FLOAT_EQ(e->potencia_damageToPlayer, 12 * 1.2f);
  e->PreStart();
  EXPECT_TRUE(e->laser_line_obj) << "the bazooka's aiming line";
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

// The player's bazooka in the first mission: it fires only raised, and its shot is the bazooka's
// own missile ("Prefabs/bulletlineMisil": the first bazooka shows no projectile), whose blast does
// the damage.
class PlayerBazookaChapterTest : public coverline::testing::ChapterMissionTest {};

TEST_F(PlayerBazookaChapterTest, ARaisedShotAtASoldierKillsItByTheBlast) {
  MissionTempData::resetValues();
  PlayerControl* p = StartMission(
      [](MissionConfigData& m) { m.mode_player = MissionConfigData::list_modes_player::bazooka; });
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->IsProjectileWeapon());
  SceneController* c = SceneController::_instance;
  ASSERT_FALSE(c->map_enemies_OleadaActual.empty());
  EnemyController* e = c->map_enemies_OleadaActual.front().get();
  ASSERT_NE(e, nullptr);
  // At its cover, its walk done.
  for (int i = 0; i < 60 * 20 && !(e->isActivo && e->waypoints_bezier.empty()); ++i) Step();
  ASSERT_TRUE(e->isActivo);
  ASSERT_FALSE(e->isDead);
  // A finger drags the aim onto its head; the first press raises the bazooka, a press with the
  // head centred fires.
  const engine::Camera* cam = CameraPlayerLinks::_instance->CamaraPlayerLocal_cam.get();
  ASSERT_NE(cam, nullptr);
  const Vector3 centre(static_cast<float>(engine::Screen::width() / 2),
                       static_cast<float>(engine::Screen::height() / 2), 0);
  for (int i = 0; i < 60 * 10 && MissionTempData::num_disparos == 0; ++i) {
    Vector3 s = cam->WorldToScreenPoint(e->Head->position());
    p->posX += (s.x - centre.x) * 0.4f;
    p->posY += (s.y - centre.y) * 0.4f;
    s.z = 0;
    if (Vector3::Distance(s, centre) < 1.5f && p->ShootCommandAvailable()) p->SendShootCommand();
    Step();
  }
  ASSERT_EQ(MissionTempData::num_disparos, 1);
  EXPECT_FALSE(e->isDead) << "the launch itself hurts nobody";
  auto missiles = engine::FindObjectsOfType<bulletTrailMisil>(true);
  ASSERT_EQ(missiles.size(), 1u) << "the shot is a missile";
  const bulletTrailMisil* missile = missiles.front();
  EXPECT_EQ(missile->gameObject()->name().rfind("bulletlineMisil", 0), 0u);
  EXPECT_TRUE(missile->isActivo);
  EXPECT_FALSE(missile->affectPlayer);
  EXPECT_LT(Vector3::Distance(missile->hitpoint, e->Head->position()), 0.5f);
  for (int i = 0; i < 60 * 2 && !e->isDead; ++i) Step();
  EXPECT_TRUE(missile->stop);
  EXPECT_TRUE(e->isDead) << "killed by the blast";
  EXPECT_EQ(MissionTempData::enemiesDied, 1);
  EXPECT_EQ(MissionTempData::num_totalmuertosExplosion, 1);
}

}  // namespace
