// The water surface the floats ask: the flat local water answers its own height everywhere,
// and the look-up finds the water of the scene or nothing.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "platform/water/water_surface.h"
#include "tests/support/engine_fixture.h"

namespace {

class WaterSurfaceTest : public coverline::testing::EngineTest {};

TEST_F(WaterSurfaceTest, FlatWaterIsLevelAtItsObjectsHeightPlusItsLevelAndIsFoundInTheScene) {
  EXPECT_EQ(WaterSurface::Find(), nullptr);
  engine::GameObject* sea = engine::GameObject::Create("sea");
  sea->transform()->setPosition({100, 1.5f, -40});
  FlatWaterSurface* water = sea->AddComponent<FlatWaterSurface>();
  water->level = 0.25f;
  ASSERT_EQ(WaterSurface::Find(), water);
  for (float x : {-500.0f, 0.0f, 100.0f})
    for (float z : {-40.0f, 3.0f})
      EXPECT_FLOAT_EQ(water->WaterHeight(x, z), 1.75f) << x << ", " << z;
  sea->SetActive(false);
  EXPECT_EQ(WaterSurface::Find(), nullptr);
}

}  // namespace
