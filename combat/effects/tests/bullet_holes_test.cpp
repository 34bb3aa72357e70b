// The impact marks outlive a mission only as long as the engine does: after an engine reset the
// marks load again from the new engine's resources instead of pointing at freed prototypes.

#include <gtest/gtest.h>

#include "combat/effects/bullet_holes.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/math/quaternion.h"
#include "engine/scene/template_asset.h"
#include "tests/support/engine_fixture.h"

namespace {

class BulletHolesResetTest : public coverline::testing::EngineTest {};

TEST_F(BulletHolesResetTest, MarksLoadAgainAfterAnEngineReset) {
  SavedData::SaveInt("LevelGraphics", 1);
  auto before = BulletHoles::GetSplat(8, "");
  ASSERT_TRUE(before && before->root());
  ASSERT_EQ(BulletHoles::createdbulletHole("")->root()->name(), "bulletholeconcrete_low");
  before.reset();

  engine::Runtime::Reset();  // the saved graphics level goes with the old engine

  const auto blood = BulletHoles::GetSplat(8, "");
  ASSERT_TRUE(blood && blood->root());
  EXPECT_EQ(blood->root()->name(), "bloodsplatter");
  // The detail of the concrete hole is chosen again, from the new engine's settings.
  const auto concrete = BulletHoles::createdbulletHole("");
  ASSERT_TRUE(concrete && concrete->root());
  EXPECT_EQ(concrete->root()->name(), "bulletholeconcrete");
  EXPECT_NE(BulletHoles::createdbulletHole({1, 2, 3}, engine::Quaternion::identity(), 0), nullptr);
}

}  // namespace
