// The dock yard's animated objects as chapter 2 plays them through the engine's frames: the yard
// gate beside cover_dock waits until code starts it, then lifts its leaf (and its collider) with
// its warning light on and shows its open light; the crane's cargo lift rises in mission2_2 only;
// the decorations turn, bob, wobble, tremble, face the camera and blow papers about.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/object_animation.h"
#include "combat/effects/offset_scripts.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class DockYardTest : public coverline::testing::EngineTest {
 protected:
  void Load(const char* mission) {
    Centinelas::mission_load = mission;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
    Step();
    ASSERT_NE(SceneController::_instance, nullptr);
    ASSERT_EQ(SceneController::_instance->mission_name, mission);
  }
  void TearDown() override {
    Centinelas::mission_load.clear();
    EngineTest::TearDown();
  }
  static GameObject* Find(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // Whether a ray across the gate's opening at height y meets the leaf.
  static bool GateBlocksAt(float y) {
    for (const auto& hit : engine::Physics::RaycastAll(Vector3(-8, y, 3), Vector3(0, 0, 1), 4))
      if (hit.collider && hit.collider->gameObject()->name() == "gate_leaf") return true;
    return false;
  }
};

TEST_F(DockYardTest, TheGateWaitsForItsStartThenLiftsItsLeafWithItsLights) {
  Load("mission2_1");
  GameObject* gate = Find("dock_gate");
  ASSERT_NE(gate, nullptr);
  auto* anim = gate->GetComponent<ObjectAnimation>();
  ASSERT_NE(anim, nullptr);
  engine::Transform* leaf = gate->transform()->Find("gate_leaf");
  ASSERT_NE(leaf, nullptr);
  GameObject* warning = gate->transform()->Find("gate_warning")->gameObject();
  GameObject* open = gate->transform()->Find("gate_open_light")->gameObject();

  RunFor(4);
  EXPECT_FALSE(anim->isActive) << "it does not start on its own";
  EXPECT_EQ(leaf->localPosition(), Vector3(0, 1.5f, 0));
  EXPECT_TRUE(GateBlocksAt(1));
  EXPECT_FALSE(warning->activeSelf());

  anim->Starting();
  EXPECT_TRUE(warning->activeSelf());
  const Quaternion lamp = warning->transform()->localRotation();
  RunFor(1.25);
  // Half the time of an ease-out: seven eighths of the 3.2 m.
  EXPECT_NEAR(leaf->localPosition().y, 1.5f + 2.8f, 0.05f);
  EXPECT_GT(Quaternion::Angle(warning->transform()->localRotation(), lamp), 1) << "it spins";
  EXPECT_FALSE(open->activeSelf());
  RunFor(1.5);
  EXPECT_FALSE(anim->isActive);
  EXPECT_NEAR(leaf->localPosition().y, 4.7f, 1e-4f);
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(GateBlocksAt(1)) << "the opening is clear";
}

struct LiftCase {
  const char* mission;
  bool rises;
};

std::ostream& operator<<(std::ostream& os, const LiftCase& c) {
  return os << c.mission;
}

class DockLiftTest : public DockYardTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(DockLiftTest, TheCargoLiftRisesOnlyInItsMission) {
  Load(GetParam().mission);
  GameObject* lift = Find("dock_lift");
  ASSERT_NE(lift, nullptr);
  engine::Transform* platform = lift->transform()->Find("lift_platform");
  GameObject* arrived = lift->transform()->Find("lift_arrived")->gameObject();
  RunFor(0.9);
  EXPECT_NEAR(platform->localPosition().y, 0.1f, 1e-4f) << "its delay";
  RunFor(5);
  EXPECT_NEAR(platform->localPosition().y, GetParam().rises ? 4.1f : 0.1f, 1e-4f);
  EXPECT_EQ(arrived->activeSelf(), GetParam().rises);
  EXPECT_FALSE(lift->GetComponent<ObjectAnimation>()->isActive);
}

INSTANTIATE_TEST_SUITE_P(Chapter2, DockLiftTest,
                         ::testing::Values(LiftCase{"mission2_1", false},
                                           LiftCase{"mission2_2", true},
                                           LiftCase{"mission2_3", false}),
                         [](const ::testing::TestParamInfo<LiftCase>& info) {
                           return std::string(info.param.mission);
                         });

TEST_F(DockYardTest, TheYardsDecorationsMove) {
  Load("mission2_1");
  engine::Transform* dish = Find("radar_mast/radar_dish")->transform();
  engine::Transform* boom = Find("dock_crane/crane_boom")->transform();
  engine::Transform* hook = Find("dock_crane/crane_boom/crane_hook")->transform();
  engine::Transform* block = Find("dock_crane/crane_boom/crane_hook/hook_block")->transform();
  engine::Transform* sock = Find("yard_windsock")->transform();
  engine::Transform* sign = Find("dock_sign")->transform();
  engine::Transform* lamp = Find("shed_lamp")->transform();
  engine::Transform* body = Find("yard_generator/generator_body")->transform();
  engine::Transform* board = Find("dock_billboard")->transform();
  const Vector3 dishUp = dish->forward();
  const Vector3 dishRight = dish->right();
  const Vector3 hookAt = hook->localPosition();
  const Quaternion sockAt = sock->localRotation();
  auto* papers = Find("yard_papers/dust")->GetComponent<engine::ParticleSystem>();
  bool gust = false;
  for (int i = 0; i < 15 * 60 && !gust; ++i) {
    Step();
    gust = papers->isPlaying();
  }
  EXPECT_TRUE(gust) << "the wind blows within 15 s";
  RunFor(1);

  // The dish turns about the vertical axis, its spin axis kept.
  EXPECT_LT(Vector3::Distance(dish->forward(), dishUp), 1e-3f);
  EXPECT_NEAR(std::abs(dishUp.y), 1, 1e-4f);
  EXPECT_GT(Vector3::Angle(dish->right(), dishRight), 1);
  // The boom slews slowly, the hook swings under it, the block and the windsock turn at random.
  EXPECT_GT(boom->localEulerAngles().y, 0.5f);
  EXPECT_LT(boom->localEulerAngles().y, 35.01f);
  EXPECT_GT(Vector3::Distance(hook->localPosition(), hookAt), 1e-3f);
  EXPECT_LT(Vector3::Distance(hook->localPosition(), hookAt), 0.6f);
  const Vector3 blockAngles = block->localEulerAngles();
  EXPECT_LT(std::min(blockAngles.x, 360 - blockAngles.x), 1e-2f) << "it only turns about y";
  EXPECT_LT(std::min(blockAngles.z, 360 - blockAngles.z), 1e-2f);
  EXPECT_GT(Quaternion::Angle(sock->localRotation(), sockAt), 0.5f);
  // The sign stands upright; the lamp's wobble is over; the generator trembles in place.
  EXPECT_LT(Quaternion::Angle(sign->localRotation(), Quaternion::identity()), 1e-3f);
  const Quaternion lampNow = lamp->localRotation();
  RunFor(0.5);
  EXPECT_EQ(lamp->localRotation(), lampNow);
  EXPECT_LT(Vector3::Distance(body->localPosition(), {0, 0.6f, 0}), 0.021f);
  // The billboard faces the player's camera.
  const engine::Transform* cam = board->GetComponent<LookAt>()->cam.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->gameObject()->name(), "CamaraPlayerLocal");
  const Vector3 to = (cam->position() - board->position()).normalized();
  EXPECT_LT(Vector3::Angle(board->forward(), to), 0.5f);
}

}  // namespace
