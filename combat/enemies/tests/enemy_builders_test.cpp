// Entity templates of the mission build: a template that does not exist is reported, naming the
// template and the entity, and nothing is built.

#include <gtest/gtest.h>

#include "combat/enemies/enemy_builders.h"
#include "engine/log/debug.h"
#include "tests/support/engine_fixture.h"

namespace {

using EnemyBuildersTest = coverline::testing::EngineTest;

TEST_F(EnemyBuildersTest, AMissingTemplateIsReportedAndBuildsNothing) {
  EXPECT_EQ(EnemyBuilders::InstantiateTemplate("CentinelasPrefabs/enemies/NoSuchSoldier",
                                               "enemy4_1_1"),
            nullptr);
  EXPECT_TRUE(LogContains("no template 'CentinelasPrefabs/enemies/NoSuchSoldier' for 'enemy4_1_1'",
                          engine::LogLevel::Warning));
}

}  // namespace
