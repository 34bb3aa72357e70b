// The dock yard's inset views and its corpse, through the engine's frames of chapter 2's first
// mission: the soldier of cover c_2 killed there shows the cover's death camera in the inset panel
// once; the player's Front run from cover_dock watches the quay in the same panel on the way; and
// the dock worker's corpse in front of the player is cut apart as the level starts.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/death_cam.h"
#include "combat/effects/hack_on_start.h"
#include "combat/effects/split_cam_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "platform/dismember/dismember.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class InsetCamerasLevelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = "mission2_1";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
    Step();
    controller = SceneController::_instance;
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->splitscreens.size(), 1u);
    panel = controller->splitscreens[0].get();
    ASSERT_NE(panel, nullptr);
    player = controller->myplayercontrol.get();
    ASSERT_NE(player, nullptr);
  }
  // Steps up to `seconds` of game time until `done`; whether it came.
  template <class F>
  bool RunUntil(F done, double seconds) {
    const double end = engine::Time::time() + seconds;
    while (!done() && engine::Time::time() < end) Step();
    return done();
  }

  SceneController* controller = nullptr;
  SplitCamController* panel = nullptr;
  PlayerControl* player = nullptr;
};

TEST_F(InsetCamerasLevelTest, TheSoldierKilledInCoverC2ShowsItsDeathCameraOnce) {
  auto* cover = GameObject::Find("CoberturasEnemies/c_2")->GetComponent<CoberturaEnemy>();
  ASSERT_NE(cover, nullptr);
  GameObject* deathCamObject = cover->camaraMuerte.get();
  ASSERT_NE(deathCamObject, nullptr);
  auto* deathCam = deathCamObject->GetComponent<DeathCam>();
  ASSERT_NE(deathCam, nullptr);
  GameObject* deathCamera = deathCam->DeathCamera->gameObject();
  EXPECT_FALSE(deathCamera->activeSelf());
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  controller->Start_Mission();
  RunFor(1);
  // The wave's soldier whose cover is c_2 holds it.
  EnemyController* soldier = nullptr;
  for (const auto& ref : controller->map_enemies)
    if (EnemyController* e = ref.get())
      if (!e->coversPreferentes.empty() && e->coversPreferentes.front().get() == cover) soldier = e;
  ASSERT_NE(soldier, nullptr);
  soldier->ReserveCover(cover);
  RunFor(1);
  ASSERT_EQ(cover->enemyasignado.get(), soldier);
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  engine::Transform* chest = soldier->Spine2.get();
  soldier->ApplyDamage(1000, 1, Vector3::forward(), chest, chest->position(),
                       EnemyBodyParameter::pecho, true);
  ASSERT_TRUE(soldier->isDead);
  EXPECT_TRUE(cover->deathCamStarted());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(deathCamera->activeSelf());
  EXPECT_EQ(panel->CameraObjLinked.get(), deathCamera);

  // Shown once: the panel comes up one time in the seconds after, and goes.
  int shows = 1;
  bool was = true;
  const double end = engine::Time::time() + 4;
  while (engine::Time::time() < end) {
    Step();
    const bool now = panel->gameObject()->activeSelf();
    if (now && !was) ++shows;
    was = now;
  }
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->CameraObjLinked->name(), "InsetCamera");
  // Another soldier of the wave dies in the same cover: no second showing.
  EnemyController* next = nullptr;
  for (const auto& ref : controller->map_enemies)
    if (EnemyController* e = ref.get())
      if (!e->isDead && e->isActivo) next = e;
  ASSERT_NE(next, nullptr);
  RunFor(1);  // the first soldier's hold of the cover is over
  next->ReserveCover(cover);
  ASSERT_EQ(cover->enemyasignado.get(), next);
  engine::Transform* nextChest = next->Spine2.get();
  next->ApplyDamage(1000, 1, Vector3::forward(), nextChest, nextChest->position(),
                    EnemyBodyParameter::pecho, true);
  ASSERT_TRUE(next->isDead);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  RunFor(1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(cover->isEmpty);
}

TEST_F(InsetCamerasLevelTest, TheFrontRunFromTheDockWatchesTheQuayInTheInsetPanel) {
  controller->Start_Mission();
  RunFor(0.5);
  SpawnPlayerValues* dock = player->myspawnplayer.get();
  ASSERT_NE(dock, nullptr);
  ASSERT_EQ(dock->gameObject()->name(), "cover_dock");
  GameObject* insetCamera = panel->CameraObjLinked.get();
  ASSERT_NE(insetCamera, nullptr);
  const Vector3 rest = panel->transform()->localPosition();

  player->nextSpawnFront();
  ASSERT_TRUE(player->isMovingBetweenSpawns);
  ASSERT_TRUE(RunUntil([&] { return panel->gameObject()->activeSelf(); }, 1.5))
      << "the inset never came up";
  EXPECT_TRUE(insetCamera->activeSelf());
  const Vector3 from = insetCamera->transform()->position();
  RunFor(0.6);
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_GT(Vector3::Distance(insetCamera->transform()->position(), from), 0.5f)
      << "the inset camera rides its path";
  // It looks down the quay, towards the soldiers' side.
  EXPECT_GT(insetCamera->transform()->forward().z, 0.5f);

  ASSERT_TRUE(RunUntil([&] { return !panel->gameObject()->activeSelf(); }, 3)) << "never hidden";
  EXPECT_FALSE(insetCamera->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return !player->isMovingBetweenSpawns; }, 5));
  EXPECT_EQ(player->myspawnplayer->gameObject()->name(), "cover_dock_bollard");
  // The next run starts from the same rest position.
  panel->Activar();
  EXPECT_EQ(panel->initialPosition, rest);
}

TEST_F(InsetCamerasLevelTest, TheCorpseInFrontOfTheDockIsCutApartAsTheLevelStarts) {
  GameObject* corpse = GameObject::Find("dock_worker_corpse");
  ASSERT_NE(corpse, nullptr);
  auto* hack = corpse->GetComponent<HackOnStart>();
  ASSERT_NE(hack, nullptr);
  // In the player's view from the dock.
  const engine::Transform* dock = player->myspawnplayer->transform();
  const Vector3 d = corpse->transform()->position() - dock->position();
  EXPECT_LT(std::abs(std::atan2(d.x, d.z) * 57.3f - dock->eulerAngles().y), 30.0f);
  EXPECT_LT(d.magnitude(), 15.0f);

  RunFor(2);
  EXPECT_TRUE(LogContains("BONE: mixamorig:LeftArm"));
  auto* mark = corpse->GetComponent<SeverableCharacter>();
  ASSERT_NE(mark, nullptr);
  ASSERT_EQ(mark->pieces.size(), 2u);
  EXPECT_EQ(mark->pieces[0]->name(), "mixamorig:LeftArm_piece");
  EXPECT_EQ(mark->pieces[1]->name(), "mixamorig:Head_piece");
  EXPECT_EQ(GameObject::Find("dock_worker_corpse/shadow"), nullptr);
  GameObject* visceras = GameObject::Find("bloodvisceras(Clone)");
  ASSERT_NE(visceras, nullptr);
  EXPECT_LT(Vector3::Distance(visceras->transform()->position(), hack->bloodPosition()), 1e-4f);
  EXPECT_FALSE(hack->enabled());
  auto* ragdoll = corpse->GetComponent<RagdollSwitch>();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_TRUE(ragdoll->isRagdoll);
  // The body settles on the quay instead of falling through it.
  RunFor(2);
  EXPECT_GT(corpse->transform()->Find("mixamorig:Hips")->position().y, -0.1f);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

}  // namespace
