// The camera rig's published reference: set by the rig, and gone with the scene when the engine
// resets, so that nothing reads a freed rig afterwards.

#include <gtest/gtest.h>

#include "combat/player/camera_player_links.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

class CameraRigTest : public coverline::testing::EngineTest {};

TEST_F(CameraRigTest, AnEngineResetForgetsTheRig) {
  auto* rig = engine::GameObject::Create("CameraPlayer")->AddComponent<CameraPlayerLinks>();
  Step();
  ASSERT_EQ(CameraPlayerLinks::_instance, rig);
  engine::Runtime::Reset();
  EXPECT_EQ(CameraPlayerLinks::_instance, nullptr);
}

}  // namespace
