// The dock yard of chapter 2 as its first mission plays, through the engine's frames: the merged
// props stand as one mesh in front of `cover_dock`; the player aims at the top crate and shoots
// it: the group comes apart, the crate breaks and opens the yard gate, its fall knocks the steel
// drum beside it, and 3 s later the pieces still standing are one mesh again. Then the player
// shoots the soldier holding cover c_2, and the cover's death camera shows once.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/combine_children.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/object_animation.h"
#include "combat/effects/split_cam_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "combat/player/weapon/iweapon_control.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "missions/definitions/m_load_mission.h"

namespace {

class DockCratesLevelTest : public coverline::testing::ChapterMissionTest {
 protected:
  // chapter2 with mission2_1, started, the player settled in `cover_dock`.
  PlayerControl* Start() {
    Centinelas::mission_load = "mission2_1";
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
    RunFor(1.0);
    SceneController* c = SceneController::_instance;
    PlayerControl* p = c ? c->myplayercontrol.get() : nullptr;
    if (!p) return nullptr;
    c->Start_Mission();
    for (int i = 0; !Settled(*p) && i < 60 * 20; ++i) Step();
    EXPECT_TRUE(Settled(*p)) << "the camera never settled in its cover";
    return p;
  }
  static engine::GameObject* Piece(const char* name) {
    return engine::GameObject::Find(std::string("dock_crates_combined/") + name);
  }
  static bool Drawn(const char* name) {
    engine::GameObject* go = Piece(name);
    return go && go->GetComponent<engine::MeshRenderer>()->enabled();
  }
  // One frame of the finger's drag toward `target`; true when it is under the screen centre.
  static bool AimAt(PlayerControl& p, const engine::Vector3& target) {
    const engine::Camera* cam = CameraPlayerLinks::_instance->CamaraPlayerLocal_cam.get();
    const engine::Vector3 s = cam->WorldToScreenPoint(target);
    const float cx = static_cast<float>(engine::Screen::width()) / 2;
    const float cy = static_cast<float>(engine::Screen::height()) / 2;
    p.posX += (s.x - cx) * 0.3f;
    p.posY += (s.y - cy) * 0.3f;
    return std::hypot(s.x - cx, s.y - cy) < 1.5f;
  }
};

TEST_F(DockCratesLevelTest, AShotCrateOpensTheGateTheGroupMergesAgainAndTheDeathCameraShowsOnce) {
  PlayerControl* p = Start();
  ASSERT_NE(p, nullptr);
  engine::GameObject* group = engine::GameObject::Find("dock_crates_combined");
  ASSERT_NE(group, nullptr);
  auto* combiner = group->GetComponent<CombineChildren>();
  ASSERT_TRUE(combiner && combiner->IsCombined());
  engine::GameObject* combined = combiner->staticMeshObject();
  EXPECT_EQ(combined->name(), "dock_crates_combined_CombinedMesh");
  const engine::Mesh* merged = combined->GetComponent<engine::MeshFilter>()->sharedMesh.get();
  EXPECT_EQ(merged->vertexCount(), 2 * 24 + 2 * 41);  // two crates and two drums
  EXPECT_EQ(merged->triangleCount(), 2 * 12 + 2 * 24);
  EXPECT_EQ(merged->uv2().size(), static_cast<size_t>(merged->vertexCount()));
  for (const char* piece : {"crate_base", "crate_top", "drum_a", "drum_b"})
    EXPECT_FALSE(Drawn(piece)) << piece;
  auto* crate = Piece("crate_top")->GetComponent<DestructionSimple>();
  auto* drum = Piece("drum_a")->GetComponent<DestructionSimple>();
  ASSERT_TRUE(crate && drum);
  EXPECT_EQ(crate->mycombinechildren.get(), combiner);

  // The finger drags the aim onto the crate and holds fire until it breaks.
  const engine::Vector3 aim = Piece("crate_top")->transform()->position();
  IWeaponControl* weapon = p->WeaponControl();
  ASSERT_NE(weapon, nullptr);
  for (int i = 0; i < 60 * 10 && !crate->isDamaged; ++i) {
    if (AimAt(*p, aim) && weapon->ShootCommandAvailable()) {
      weapon->SendShootCommand();
      p->anim->SetFloat("IsAimIK", 1);  // the raise animation's weight
    }
    Step();
  }
  ASSERT_TRUE(crate->isDamaged) << "the crate was never shot apart";
  weapon->SendStopShootCommand();
  const double broke = engine::Time::timeAsDouble();
  EXPECT_FALSE(combiner->IsCombined());
  EXPECT_FALSE(combined->activeSelf());
  EXPECT_TRUE(Drawn("crate_base"));
  EXPECT_TRUE(Drawn("drum_a"));
  EXPECT_TRUE(Piece("crate_top/crate_top_broken")->activeSelf());
  // The crate hid the gate's switch: the gate starts opening.
  engine::GameObject* leaf = engine::GameObject::Find("dock_gate/gate_leaf");
  ASSERT_NE(leaf, nullptr);
  const float shut = leaf->transform()->localPosition().y;
  auto* gate = engine::GameObject::Find("dock_gate")->GetComponent<ObjectAnimation>();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->isActive);

  // The drum takes the knock; every destructible is done, so the merge comes 3 s later.
  while (engine::Time::timeAsDouble() < broke + 2.9) Step();
  EXPECT_FALSE(combiner->IsCombined());
  RunFor(0.6);
  ASSERT_TRUE(combiner->IsCombined());
  EXPECT_LT(drum->actualDamage, 0) << "the drum took the knock";
  EXPECT_FALSE(drum->isDamaged);
  merged = combined->GetComponent<engine::MeshFilter>()->sharedMesh.get();
  EXPECT_EQ(merged->vertexCount(), 24 + 2 * 41) << "the broken crate stays out";
  EXPECT_TRUE(LogContains("counter vertices:106"));
  for (const char* piece : {"crate_base", "drum_a", "drum_b", "crate_top"})
    EXPECT_FALSE(Drawn(piece)) << piece;
  EXPECT_TRUE(Piece("crate_top/crate_top_broken")->activeSelf());
  EXPECT_NEAR(leaf->transform()->localPosition().y, shut + 3.2f, 1e-3f) << "the gate is open";

  // The soldier of cover c_2 holds it; the player shoots it dead there.
  SceneController* c = SceneController::_instance;
  auto* cover = engine::GameObject::Find("CoberturasEnemies/c_2")->GetComponent<CoberturaEnemy>();
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(cover->camaraMuerte.get(), nullptr);
  EnemyController* soldier = nullptr;
  for (const auto& ref : c->map_enemies)
    if (EnemyController* e = ref.get(); e && e->isActivo && !e->coversPreferentes.empty() &&
                                        e->coversPreferentes.front().get() == cover)
      soldier = e;
  ASSERT_NE(soldier, nullptr);
  soldier->ReserveCover(cover);
  RunFor(0.5);
  ASSERT_EQ(cover->enemyasignado.get(), soldier);
  SplitCamController* panel = c->splitscreens[0].get();
  ASSERT_NE(panel, nullptr);
  int shows = 0;
  bool was = panel->gameObject()->activeSelf();
  for (int i = 0; i < 60 * 20 && !soldier->isDead; ++i) {
    if (AimAt(*p, soldier->Spine2->position()) && weapon->ShootCommandAvailable()) {
      weapon->SendShootCommand();
      p->anim->SetFloat("IsAimIK", 1);
    }
    Step();
  }
  ASSERT_TRUE(soldier->isDead) << "the soldier in c_2 was never shot dead";
  weapon->SendStopShootCommand();
  EXPECT_TRUE(cover->deathCamStarted());
  for (int i = 0; i < 60 * 4; ++i) {
    const bool now = panel->gameObject()->activeSelf();
    if (now && !was) ++shows;
    was = now;
    Step();
  }
  EXPECT_EQ(shows, 1) << "the death camera shows once";
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
