// A still view in cover keeps its last camera-collision answer only while nothing it could see
// has changed: a wall put up, switched on, moved or moved to the camera's layer behind a camera
// that holds still pulls the camera in at the next camera step.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

struct StillViewCase {
  const char* name;
  void (*before)(engine::GameObject* wall);  // the wall while the view holds still
  void (*change)(engine::GameObject* wall);
};

void PrintTo(const StillViewCase& c, std::ostream* os) {
  *os << c.name;
}

class StillViewTest : public coverline::testing::EngineTest,
                      public ::testing::WithParamInterface<StillViewCase> {};

// The pivot at the origin facing +z, the camera 10 behind it. While the view holds still the
// wall does not pull the camera; after the change it stands 2.8 behind the pivot on the camera's
// collision layer, more than 5 in front of the camera, and the next camera step pulls it in.
TEST_P(StillViewTest, AChangeBehindAStillCameraReachesItsNextStep) {
  const StillViewCase& c = GetParam();
  auto* p = engine::GameObject::Create("Body")->AddComponent<PlayerControl>();
  auto* rig = engine::GameObject::Create("Rig")->AddComponent<CameraPlayerLinks>();
  engine::Transform* pivot = engine::GameObject::Create("Root")->transform();
  engine::Transform* local = engine::GameObject::Create("Local")->transform();
  local->SetParent(pivot, false);
  rig->CamaraPlayerRoot = pivot;
  rig->CamaraPlayerLocal = local;
  auto* cover = engine::GameObject::Create("Cover")->AddComponent<SpawnPlayerValues>();
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->setLayer(9);
  wall->transform()->setPosition({0, 0, -3});
  wall->AddComponent<engine::BoxCollider>()->setSize({10, 10, 0.4f});
  c.before(wall);
  Step();
  p->myspawnplayer = cover;
  p->CamaraPlayerCam = local->gameObject()->AddComponent<engine::Camera>();
  p->LayerCamaraCollider = engine::LayerMask(1u << 9);
  p->FollowCamMultiplier = 0;
  p->tr = p->transform();
  local->setLocalPosition({1, 2, -10});
  Step();
  // The view settles, then holds still: a camera step moves nothing.
  for (int i = 0; i < 1000; ++i) p->moveCam();
  const uint64_t still = engine::Transform::ChangeCount();
  p->moveCam();
  ASSERT_EQ(engine::Transform::ChangeCount(), still);
  ASSERT_EQ(p->OffsetBetweenCamandPlayer.z, p->defaultOffsetPlayerZ);
  c.change(wall);
  p->moveCam();
  EXPECT_NE(p->OffsetBetweenCamandPlayer.z, p->defaultOffsetPlayerZ);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillViewTest,
    ::testing::Values(StillViewCase{"WallPutUp", [](engine::GameObject* w) { w->SetActive(false); },
                                    [](engine::GameObject* w) { w->SetActive(true); }},
                      StillViewCase{"ColliderSwitchedOn",
                                    [](engine::GameObject* w) {
                                      w->GetComponent<engine::BoxCollider>()->setEnabled(false);
                                    },
                                    [](engine::GameObject* w) {
                                      w->GetComponent<engine::BoxCollider>()->setEnabled(true);
                                    }},
                      StillViewCase{"WallMovedCloser",
                                    [](engine::GameObject* w) {
                                      w->transform()->setPosition({0, 0, -8});
                                    },
                                    [](engine::GameObject* w) {
                                      w->transform()->setPosition({0, 0, -3});
                                    }},
                      StillViewCase{"WallMovedToTheCameraLayer",
                                    [](engine::GameObject* w) { w->setLayer(10); },
                                    [](engine::GameObject* w) { w->setLayer(9); }}),
    [](const ::testing::TestParamInfo<StillViewCase>& info) { return info.param.name; });

}  // namespace
