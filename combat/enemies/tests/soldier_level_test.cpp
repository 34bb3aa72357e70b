// The soldiers' test level: it loads without errors, with its sun, its path points under
// "CoberturasEnemies" and its soldiers waiting in the inactive pool.

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using SoldierLevelTest = coverline::testing::EngineTest;

TEST_F(SoldierLevelTest, LoadsWithItsPathsAndWaitingSoldiers) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
  Step();
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  EXPECT_NE(engine::GameObject::Find("refSun0"), nullptr);
  EXPECT_NE(engine::GameObject::Find("CoberturasEnemies/act_patrol_4"), nullptr);
  EnemyController* e = nullptr;
  for (EnemyController* s : engine::FindObjectsOfType<EnemyController>(true))
    if (s->gameObject()->name() == "act_patroller") e = s;
  ASSERT_NE(e, nullptr);
  engine::GameObject* patroller = e->gameObject();
  EXPECT_EQ(patroller->transform()->parent()->gameObject()->name(), "poolEnemies");
  ASSERT_EQ(e->InitialPath.size(), 5u);
  EXPECT_EQ(e->InitialPath[4]->gameObject()->name(), "act_patrol_4");
  EXPECT_TRUE(e->isloopingway);
  EXPECT_FALSE(patroller->activeInHierarchy());
}

}  // namespace
