// A soldier's grenade in the test level, through the engine's frames: from its low cover the
// soldier decides to throw, its throw animation takes the grenade, arms it and lets it go; the
// grenade shows its path, flies over the crates with the HUD's indicator following it, lands,
// blinks and goes off beside the player, who is hurt, and beside a soldier, who is hurt too.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/tests/test_level_player.h"
#include "combat/player/player_control.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/alarmsignui.h"
#include "ui/in_game_hud.h"

namespace {

using engine::Vector3;

class GrenadeLevelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MissionTempData::resetValues();
    MissionTempData::tiempojuego = 10;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
    Step();
    // A mission controller that builds nothing, its camera effect and a HUD with the grenade
    // indicators.
    engine::GameObject* missionGo = engine::GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    SceneController::_instance = mission;
    filter = engine::GameObject::Create("camera")->AddComponent<Nadir_LookupFilter>();
    mission->mymegafilter = filter;
    engine::GameObject* hudGo = engine::GameObject::Create("HUD");
    hudGo->SetActive(false);
    auto* hud = hudGo->AddComponent<InGameHUD>();
    auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/HUD/AlarmSigns");
    ASSERT_TRUE(tmpl);
    signs = engine::Instantiate(tmpl->root())->GetComponent<alarmsignuiController>();
    hud->GrenadesSign_Controller = signs;
    mission->Hud = hud;
    // The player stands at PlayerStart with its hit volume; its own frame step is off.
    player = coverline::testing::TestLevelPlayer([this] { Step(); });
    ASSERT_NE(player, nullptr);
    player->myscenecontroller = mission;
    mission->myplayercontrol = player;
  }

  SceneController* mission = nullptr;
  Nadir_LookupFilter* filter = nullptr;
  alarmsignuiController* signs = nullptr;
  PlayerControl* player = nullptr;
};

TEST_F(GrenadeLevelTest, ASoldiersGrenadeFliesFromItsCoverBlinksAndHurtsThePlayer) {
  auto* cover =
      engine::GameObject::Find("CoberturasEnemies/cover_lo")->GetComponent<CoberturaEnemy>();
  ASSERT_NE(cover, nullptr);
  EnemyController* e = nullptr;
  for (EnemyController* c : engine::FindObjectsOfType<EnemyController>(true))
    if (c->gameObject()->name() == "cover_runner_0") e = c;
  ASSERT_NE(e, nullptr);
  e->transform()->SetParent(nullptr, true);
  e->PreStart();
  e->transform()->SetPositionAndRotation(cover->transform()->position(),
                                         cover->transform()->rotation());
  e->myscenecontroller = mission;
  e->myplayercontrol = player;
  e->objetivoPlayer = player->transform();
  e->cover_Actual = cover;
  e->isActivo = true;
  e->gameObject()->SetActive(true);
  e->ActivateColliders(false);
  // A second soldier stands where the grenade will land, a step in front of the player.
  EnemyController* beside = nullptr;
  for (EnemyController* c : engine::FindObjectsOfType<EnemyController>(true))
    if (c->gameObject()->name() == "cover_runner_1") beside = c;
  ASSERT_NE(beside, nullptr);
  beside->transform()->SetParent(nullptr, true);
  beside->PreStart();
  beside->transform()->setPosition(Vector3(1.2f, 0, 1.5f));
  beside->myscenecontroller = mission;
  beside->isActivo = true;
  beside->gameObject()->SetActive(true);
  beside->ActivateColliders(true);
  Step();
  cover->ProbabilityLaunchGrenades = 1;
  RunFor(cover->FrecuencyLaunchGrenades + 0.1);
  ASSERT_TRUE(e->CheckLaunchGrenade());

  // The throw animation takes the grenade and lets it go.
  GrenadeController* g = nullptr;
  for (int i = 0; i < 120 && !g; ++i) {
    Step();
    for (GrenadeController* c : engine::FindObjectsOfType<GrenadeController>()) g = c;
  }
  ASSERT_NE(g, nullptr) << "the animation's GetGrenade";
  EXPECT_TRUE(g->IsActive());
  EXPECT_EQ(mission->grenadesActivas.size(), 1u);
  EXPECT_FALSE(e->CheckLaunchGrenade()) << "one grenade at a time";
  for (int i = 0; i < 120 && !g->isLaunching; ++i) Step();
  ASSERT_TRUE(g->isLaunching) << "released and flying";
  EXPECT_EQ(g->transform()->parent(), nullptr);
  ASSERT_EQ(signs->alarmsigns_list.size(), 1u) << "the indicator follows it";
  alarmsignui* sign = signs->alarmsigns_list[0].get();

  // Flight over the crates to the ground near the player, blinking all along.
  float highest = g->transform()->position().y;
  int toggles = 0;
  bool lit = g->grenadeAdd_renderer->enabled();
  while (!g->IsExploded() && engine::Time::time() < 30) {
    Step();
    highest = std::max(highest, g->transform()->position().y);
    if (g->grenadeAdd_renderer->enabled() != lit) {
      lit = !lit;
      ++toggles;
    }
  }
  ASSERT_TRUE(g->IsExploded());
  EXPECT_FALSE(e->anim->GetBool("LaunchGrenade")) << "the throw has ended";
  EXPECT_GT(highest, 2.0f) << "over the crates";
  EXPECT_GT(toggles, 25);
  const Vector3 at = g->transform()->position();
  EXPECT_LT(Vector3::Distance(at, player->transform()->position()), 2.0f) << at.x << ", " << at.z;
  EXPECT_LT(player->actual_life, 500.0f);
  EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::granada);
  EXPECT_TRUE(filter->isShockWaving);
  EXPECT_TRUE(mission->grenadesActivas.empty());
  Step();
  EXPECT_FALSE(sign->gameObject()->activeSelf());
  RunFor(0.5);
  EXPECT_GT(beside->damage, 0) << "the soldier beside the landing point";
  EXPECT_FALSE(g->gameObject()->activeSelf());
}

}  // namespace
