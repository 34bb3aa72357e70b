// The destructible props of chapter 1's soldier covers, as the level holds them: the wooden crates
// in front of two covers join those covers and leave them without cover when broken, the first
// with a health panel of its own, and the gas bottle between two covers explodes only in
// mission_2, with its effect, its shock wave and the soldiers around it killed.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

struct PropsCase {
  const char* mission;
  bool bottleExplodes;
};

class BlastPropsTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<PropsCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = GetParam().mission;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    Step(2);
    controller_ = SceneController::_instance;
    ASSERT_NE(controller_, nullptr);
  }
  static DestructionSimple* Prop(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find("BlastProps/" + name);
    return go ? go->GetComponent<DestructionSimple>() : nullptr;
  }
  static CoberturaEnemy* Cover(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find("CoberturasEnemies/" + name);
    return go ? go->GetComponent<CoberturaEnemy>() : nullptr;
  }
  // A soldier of the content's template standing at a cover, active.
  EnemyController* SoldierAt(const CoberturaEnemy* cover) {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/SoldierRifle");
    EXPECT_TRUE(t);
    engine::GameObject* go = engine::Instantiate(t->root(), cover->transform()->position(),
                                                 engine::Quaternion::identity());
    auto* e = go->GetComponent<EnemyController>();
    e->myscenecontroller = controller_;
    e->PreStart();
    e->isActivo = true;
    return e;
  }
  SceneController* controller_ = nullptr;
};

TEST_P(BlastPropsTest, CratesJoinTheirCoversAndTheBottleExplodesOnlyInItsMission) {
  DestructionSimple* crateC4 = Prop("crate_c4");
  DestructionSimple* crateC6 = Prop("crate_c6");
  DestructionSimple* bottle = Prop("gas_bottle_c5");
  ASSERT_TRUE(crateC4 && crateC6 && bottle);
  EXPECT_EQ(crateC4->CoberturaEnemigoAsociada.get(), Cover("c_4"));
  EXPECT_EQ(crateC6->CoberturaEnemigoAsociada.get(), Cover("c_6"));
  EXPECT_EQ(bottle->CoberturaEnemigoAsociada.get(), nullptr);
  EXPECT_EQ(crateC4->initialDamage, 30);

  // A broken crate leaves its cover without cover.
  crateC4->ApplyDamage(30, crateC4->transform()->position(), {0, 0, 1},
                       engine::Quaternion::identity());
  EXPECT_TRUE(crateC4->isDamaged);
  EXPECT_TRUE(Cover("c_4")->isDamaged);

  EnemyController* atC5 = SoldierAt(Cover("c_5"));
  EnemyController* atC6 = SoldierAt(Cover("c_6"));
  EnemyController* atC3 = SoldierAt(Cover("c_3"));
  Step();
  Nadir_LookupFilter* filter = controller_->mymegafilter.get();
  ASSERT_NE(filter, nullptr);
  ASSERT_FALSE(filter->isShockWaving);
  MissionTempData::num_dosmuertosUnaBala = 0;
  bottle->ApplyDamage(10, bottle->transform()->position(), {0, 0, 1},
                      engine::Quaternion::identity());
  const bool explodes = GetParam().bottleExplodes;
  EXPECT_EQ(bottle->isDamaged, explodes);
  EXPECT_EQ(atC5->isDead && atC6->isDead, explodes);
  EXPECT_FALSE(atC3->isDead) << "out of the blast";
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, explodes ? 1 : 0);
  EXPECT_EQ(engine::GameObject::Find("HeliumExplosion(Clone)") != nullptr, explodes);
  EXPECT_EQ(filter->isShockWaving, explodes);
  if (!explodes) EXPECT_TRUE(LogContains("el destruible no se dañará:gas_bottle_c5"));
}

// The crate before cover c_4 carries a health panel of its own: each hit shows what is left,
// the panel slides in and hides 5 s later, and the broken crate's panel stays hidden for good.
TEST_P(BlastPropsTest, TheCratesHealthPanelShowsWhatEachHitLeavesAndGoesWithTheCrate) {
  DestructionSimple* crate = Prop("crate_c4");
  ASSERT_NE(crate, nullptr);
  CanvasEnemy* panel = crate->canvasCoberturaEnemigo_opcional.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->canvasgroup.get(), nullptr);
  EXPECT_EQ(panel->canvasgroup->alpha, 0) << "hidden until the crate is hurt";
  const engine::Vector3 at = crate->transform()->position();
  crate->ApplyDamage(12, at, {0, 0, 1}, engine::Quaternion::identity());
  EXPECT_EQ(panel->damage_value_text->text, "60%");
  RunFor(1);
  EXPECT_FLOAT_EQ(panel->canvasgroup->alpha, 1);
  crate->ApplyDamage(9, at, {0, 0, 1}, engine::Quaternion::identity());
  EXPECT_EQ(panel->damage_value_text->text, "30%");
  RunFor(CanvasEnemy::kShownSeconds);
  EXPECT_FLOAT_EQ(panel->canvasgroup->alpha, 0) << "hidden 5 s after it showed";
  crate->ApplyDamage(9, at, {0, 0, 1}, engine::Quaternion::identity());
  EXPECT_TRUE(crate->isDamaged);
  EXPECT_TRUE(panel->isDamaged());
  RunFor(1);
  EXPECT_FLOAT_EQ(panel->canvasgroup->alpha, 0) << "a broken crate shows no panel";
}

INSTANTIATE_TEST_SUITE_P(Chapter1, BlastPropsTest,
                         ::testing::Values(PropsCase{"mission_2", true},
                                           PropsCase{"mission_3", false},
                                           PropsCase{"mission_1", false}),
                         [](const ::testing::TestParamInfo<PropsCase>& i) {
                           return std::string(i.param.mission);
                         });

}  // namespace
