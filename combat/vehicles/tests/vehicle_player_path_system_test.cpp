// The player's vehicle ride through the engine's frames: starting twice rides the same path, the
// clock's pace at node boundaries and at the end, the wheel rays and the body on the ground, a
// stop that leaves the vehicle in place, the seated driver and the groups that cannot be ridden.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr int kGroundLayer = 10;

class VehicleRideTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    auto* vehicle = GameObject::Create("PlayerJeep");
    ride_ = vehicle->AddComponent<VehiclePlayerPathSystem>();
    ride_->vehiclePlayer = vehicle->transform();
    ride_->layerGround = engine::LayerMask(1u << kGroundLayer);
    ride_->bodyCar = Child(vehicle, "body", {0, 0.8f, 0})->transform();
    const char* names[4] = {"DD", "DI", "TD", "TI"};
    const Vector3 at[4] = {{0.8f, 0, 1.2f}, {-0.8f, 0, 1.2f}, {0.8f, 0, -1.2f}, {-0.8f, 0, -1.2f}};
    engine::Ref<Transform>* roots[4] = {&ride_->ruedaDD_root, &ride_->ruedaDI_root,
                                        &ride_->ruedaTD_root, &ride_->ruedaTI_root};
    engine::Ref<Transform>* wheels[4] = {&ride_->ruedaDD, &ride_->ruedaDI, &ride_->ruedaTD,
                                         &ride_->ruedaTI};
    for (int i = 0; i < 4; ++i) {
      GameObject* root = Child(vehicle, std::string("root_") + names[i], at[i]);
      GameObject* wheel = Child(root, std::string("wheel_") + names[i], {});
      Child(wheel, std::string("mesh_") + names[i], {});
      *roots[i] = root->transform();
      *wheels[i] = wheel->transform();
    }
    ride_->spawnConductorref = Child(vehicle, "seat", {0.4f, 1, 0.2f})->transform();
  }

  static GameObject* Child(GameObject* parent, const std::string& name, const Vector3& local) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->setLocalPosition(local);
    return go;
  }
  // A path group of nodes at the given points (with their weights), added to the ride.
  Transform* Group(const std::vector<Vector3>& points, const std::vector<float>& scales = {}) {
    auto* group = GameObject::Create("group_" + std::to_string(ride_->pointsPath.size() + 1));
    for (size_t i = 0; i < points.size(); ++i) {
      auto* node = Child(group, "n" + std::to_string(i), points[i]);
      node->AddComponent<JeepPosData>()->ScaleSpeed = i < scales.size() ? scales[i] : 1;
    }
    ride_->pointsPath.emplace_back(group->transform());
    return group->transform();
  }
  // A slab whose top is at `top` over z = `z`, tilted by `pitch` degrees about X there.
  static void Ground(float top, float pitch = 0, float z = 0) {
    auto* go = GameObject::Create("ground");
    go->setLayer(kGroundLayer);
    const Quaternion tilt = Quaternion::Euler(pitch, 0, 0);
    go->transform()->SetPositionAndRotation(Vector3(0, top, z) - tilt * Vector3(0, 0.5f, 0), tilt);
    go->AddComponent<engine::BoxCollider>()->setSize({200, 1, 200});
  }
  // Ten units per section along z.
  Transform* Straight(int nodes, const std::vector<float>& scales = {}) {
    std::vector<Vector3> points;
    for (int i = 0; i < nodes; ++i) points.push_back({0, 0, 10.0f * i});
    return Group(points, scales);
  }

  VehiclePlayerPathSystem* ride_ = nullptr;
};

TEST_F(VehicleRideTest, StartingTwiceRidesTheSamePath) {
  Straight(3);
  ride_->Starting2();
  const std::vector<Vector3> curve = ride_->waypoints_bezier;
  ASSERT_EQ(ride_->waypoints_jeep.size(), 3u);
  ride_->Starting2();
  EXPECT_EQ(ride_->spawnConductorref->childCount(), 1);  // one driver
  EXPECT_EQ(ride_->waypoints_jeep.size(), 3u);
  EXPECT_EQ(ride_->efective_waypoints_jeep.size(), 5u);
  EXPECT_EQ(ride_->waypoints_bezier, curve);
  // Open: first twice, the three nodes, last twice; five samples per control point and one.
  EXPECT_EQ(curve.size(), 7u * 5 + 1);
  EXPECT_TRUE(ride_->isActivo);
}

TEST_F(VehicleRideTest, AStartPlacesTheVehicleAtItsClockFacingAlongTheCurve) {
  Straight(3);
  ride_->counterTotal = 10;
  ride_->OffsetPathInitial = 5;
  ride_->Starting2();
  EXPECT_FLOAT_EQ(ride_->countertime, 5);
  EXPECT_LT((ride_->transform()->position() - Vector3(0, 0, 10)).magnitude(), 0.05f);
  EXPECT_LT(Quaternion::Angle(ride_->transform()->rotation(), Quaternion::identity()), 0.5f);
  // Each front wheel's steer at the start advanced the roll counter once.
  EXPECT_FLOAT_EQ(ride_->counterRotation, 2 * ride_->counterRotationStep);
}

// One frame's clock advance from a given clock value.
struct PaceCase {
  std::string name;
  float clock;
  bool loop;
  float masterSpeed;
  float rate;        // clock units per second in that frame
  bool stillRiding;  // after the frame
  float startClock;  // the clock before the advance (a looping end restarts at 0)
};

class VehicleRidePaceTest : public VehicleRideTest,
                            public ::testing::WithParamInterface<PaceCase> {};

TEST_P(VehicleRidePaceTest, TheClockAdvancesByTheNodeOneLaterThanTheSection) {
  const PaceCase& c = GetParam();
  // Node weights 1, 2, 3 over two equal sections: starts 0, 1/3, 1.
  Straight(3, {1, 2, 3});
  ride_->counterTotal = 10;
  ride_->isLoopingWay = c.loop;
  ride_->OffsetPathInitial = c.clock;
  ride_->Starting2();
  ride_->masterSpeed = c.masterSpeed;
  Step();
  EXPECT_NEAR(ride_->countertime, c.startClock + c.rate * frameTime(), 1e-4f);
  EXPECT_EQ(ride_->isActivo, c.stillRiding);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, VehicleRidePaceTest,
    ::testing::Values(
        // First section (effective index 1): the second node's weight.
        PaceCase{"first_section_second_node", 1, false, 1, 2, true, 1},
        // Second section (index 2): the third node's weight.
        PaceCase{"second_section_third_node", 5, false, 1, 3, true, 5},
        PaceCase{"on_the_boundary", 10.0f / 3 + 0.01f, false, 1, 3, true, 10.0f / 3 + 0.01f},
        PaceCase{"master_speed_scales", 1, false, 0.5f, 1, true, 1},
        PaceCase{"master_speed_zero_freezes", 1, false, 0, 0, true, 1},
        // The final index is past the node list: weight 1.
        PaceCase{"open_at_the_end_stops", 10, false, 1, 1, false, 10},
        PaceCase{"open_beyond_the_end_stops", 12, false, 1, 1, false, 12},
        PaceCase{"loop_in_its_last_stretch_half_time", 9.5f, true, 1, 0.5f, true, 9.5f},
        PaceCase{"loop_at_the_end_restarts", 10, true, 1, 0.5f, true, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(VehicleRideTest, AnOpenRideTurnsToTheLastNodeAtItsEnd) {
  Transform* group = Straight(3);
  group->GetChild(2)->setRotation(Quaternion::Euler(0, 90, 0));
  ride_->counterTotal = 10;
  ride_->OffsetPathInitial = 9.5f;
  ride_->Starting2();
  RunFor(0.4);
  EXPECT_TRUE(ride_->isActivo);
  EXPECT_GT(ride_->transform()->eulerAngles().y, 20);  // turning toward 90 at twice the rate
  RunFor(1);
  EXPECT_FALSE(ride_->isActivo);
}

struct WheelCase {
  std::string name;
  bool ground;
  float top;     // ground height, the wheel roots being at 0
  float target;  // the wheels' target height
};

class VehicleRideWheelTest : public VehicleRideTest,
                             public ::testing::WithParamInterface<WheelCase> {};

TEST_P(VehicleRideWheelTest, EachWheelFindsTheGroundBelowItsProbe) {
  const WheelCase& c = GetParam();
  if (c.ground) Ground(c.top);
  Straight(2);
  ride_->Starting2();
  ride_->masterSpeed = 0;
  Step();
  for (const Vector3* t : {&ride_->offsetRuedaDD_target, &ride_->offsetRuedaDI_target,
                           &ride_->offsetRuedaTD_target, &ride_->offsetRuedaTI_target}) {
    EXPECT_NEAR(t->y, c.target, 1e-4f);
    EXPECT_FLOAT_EQ(t->x, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ground, VehicleRideWheelTest,
                         ::testing::Values(WheelCase{"level", true, -0.55f, 0},
                                           WheelCase{"a_little_below", true, -1, -0.45f},
                                           WheelCase{"far_below_clamped", true, -3, -2},
                                           WheelCase{"just_under_the_probe", true, 0.45f, 1.0f},
                                           WheelCase{"above_the_probe_not_found", true, 0.8f, 0},
                                           WheelCase{"a_hole", false, 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(VehicleRideTest, OnASlopeTheFrontWheelsRiseAndTheBodyPitchesUp) {
  Ground(-0.55f, -10, 10);  // rising toward +z under the middle node
  Straight(3);
  ride_->counterTotal = 1000;  // barely moving, half way along (past the curve's start)
  ride_->OffsetPathInitial = 500;
  ride_->AdjustLerpPosBodylocal = false;
  ride_->Starting2();
  RunFor(2);
  EXPECT_GT(ride_->offsetRuedaDD.y, ride_->offsetRuedaTD.y + 0.2f);
  EXPECT_NEAR(ride_->offsetRuedaDD.y, ride_->offsetRuedaDI.y, 1e-3f);
  // Pitch up is a negative turn about X.
  const float pitch = ride_->bodyCar->localEulerAngles().x;
  EXPECT_GT(pitch, 340);
  EXPECT_LT(pitch, 355);
  EXPECT_NEAR(ride_->OffsetBodyLocalRotationZ, 0, 0.5f);
  // The body rises by the mean of the four wheel offsets.
  const float mean = 0.25f * (ride_->offsetRuedaDD.y + ride_->offsetRuedaDI.y +
                              ride_->offsetRuedaTD.y + ride_->offsetRuedaTI.y);
  EXPECT_NEAR(ride_->bodyCar->localPosition().y, 0.8f + mean, 1e-4f);
}

// The ground under a vehicle that has settled on it level turns (about X: the road climbs; about
// Z: it leans sideways; both): the body takes the new pitch and roll.
struct TiltCase {
  std::string name;
  float pitch, roll;  // the ground's turn, degrees
};

class VehicleRideTiltTest : public VehicleRideTest,
                            public ::testing::WithParamInterface<TiltCase> {};

TEST_P(VehicleRideTiltTest, TheBodyFollowsTheGroundWhenItTurnsUnderTheSettledVehicle) {
  const TiltCase& c = GetParam();
  auto* ground = GameObject::Create("ground");
  ground->setLayer(kGroundLayer);
  ground->transform()->setPosition({0, -1.05f, 10});
  ground->AddComponent<engine::BoxCollider>()->setSize({200, 1, 200});
  Straight(3);
  ride_->counterTotal = 1000;  // barely moving, half way along
  ride_->OffsetPathInitial = 500;
  ride_->AdjustLerpPosBodylocal = false;
  ride_->Starting2();
  RunFor(2);
  ASSERT_NEAR(ride_->OffsetBodyLocalRotation, 0, 0.1f);
  ASSERT_NEAR(ride_->OffsetBodyLocalRotationZ, 0, 0.1f);
  ground->transform()->setRotation(Quaternion::Euler(c.pitch, 0, c.roll));
  RunFor(3);
  if (c.pitch != 0) EXPECT_GT(std::fabs(ride_->OffsetBodyLocalRotation), 2);
  if (c.roll != 0) EXPECT_GT(std::fabs(ride_->OffsetBodyLocalRotationZ), 2);
  const Quaternion tilt =
      Quaternion::Euler(ride_->OffsetBodyLocalRotation, 0, ride_->OffsetBodyLocalRotationZ);
  EXPECT_LT(Quaternion::Angle(ride_->bodyCar->localRotation(), tilt), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ground, VehicleRideTiltTest,
                         ::testing::Values(TiltCase{"climbs", -8, 0}, TiltCase{"leans", 0, 8},
                                           TiltCase{"climbs_and_leans", -8, 8}),
                         [](const auto& info) { return info.param.name; });

TEST_F(VehicleRideTest, StoppingLeavesTheVehicleWhereItIs) {
  Ground(-0.55f);
  Straight(3);
  ride_->counterTotal = 10;
  ride_->Starting2();
  RunFor(1);
  EXPECT_GT(ride_->transform()->position().z, 0.2f);
  ride_->Stopping();
  const Vector3 at = ride_->transform()->position();
  const float clock = ride_->countertime;
  RunFor(1);
  EXPECT_FALSE(ride_->isActivo);
  EXPECT_EQ(ride_->transform()->position(), at);
  EXPECT_FLOAT_EQ(ride_->countertime, clock);
}

TEST_F(VehicleRideTest, TheWheelsSpinAFixedStepEveryFrame) {
  Straight(2);
  ride_->Starting2();
  Step(3);
  EXPECT_FLOAT_EQ(ride_->rotationSpeed.x, 375);
}

// On a straight level road along +z every wheel's mesh carries the spin: the front ones steered
// along the road first, the rear ones with the spin alone, each of a pair as the other.
TEST_F(VehicleRideTest, EveryWheelMeshSpinsAndTheFrontOnesSteerAlongTheRoad) {
  Ground(-0.55f);
  Straight(3);
  ride_->counterTotal = 100;
  ride_->OffsetPathInitial = 20;
  ride_->Starting2();
  Step(3);
  const Quaternion spin = Quaternion::Euler(ride_->rotationSpeed);
  const char* names[4] = {"DD", "DI", "TD", "TI"};
  const engine::Ref<Transform>* wheels[4] = {&ride_->ruedaDD, &ride_->ruedaDI, &ride_->ruedaTD,
                                             &ride_->ruedaTI};
  for (int i = 0; i < 4; ++i) {
    const Transform* mesh = (*wheels[i])->GetChild(0);
    EXPECT_LT(Quaternion::Angle(mesh->localRotation(), spin), 0.01f) << names[i];
    EXPECT_LT(Quaternion::Angle(mesh->rotation(), spin), 0.01f) << names[i];
  }
}

TEST_F(VehicleRideTest, TheDriverIsSeatedWithoutThePlayersControls) {
  Straight(2);
  ride_->Starting2();
  Step();
  GameObject* driver = ride_->conductor.get();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->transform()->parent(), ride_->spawnConductorref.get());
  EXPECT_LT((driver->transform()->position() - ride_->spawnConductorref->position()).magnitude(),
            1e-4f);
  EXPECT_NE(driver->GetComponent<PlayerIAApoyo>(), nullptr);
  EXPECT_EQ(driver->GetComponent<PlayerControl>(), nullptr);
}

struct BrokenCase {
  std::string name;
  int group;
  std::vector<Vector3> points;
  std::vector<float> scales;
  float counterTotal;
  std::string logged;
};

class VehicleRideBrokenTest : public VehicleRideTest,
                              public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(VehicleRideBrokenTest, AGroupThatCannotBeRiddenIsLoggedAndNothingMoves) {
  const BrokenCase& c = GetParam();
  Group(c.points, c.scales);
  ride_->pointsPathIdActivo = c.group;
  ride_->counterTotal = c.counterTotal;
  const Vector3 at = ride_->transform()->position();
  ride_->Starting2();
  Step(5);
  EXPECT_FALSE(ride_->isActivo);
  EXPECT_EQ(ride_->transform()->position(), at);
  EXPECT_EQ(ride_->conductor.get(), nullptr);
  EXPECT_TRUE(LogContains(c.logged, engine::LogLevel::Error)) << c.logged;
}

const std::vector<Vector3> kTwo = {{0, 0, 0}, {0, 0, 10}};

INSTANTIATE_TEST_SUITE_P(
    Groups, VehicleRideBrokenTest,
    ::testing::Values(
        BrokenCase{"group_past_the_end", 2, kTwo, {}, 40, "no path group 2 among its 1"},
        BrokenCase{"group_zero", 0, kTwo, {}, 40, "no path group 0 among its 1"},
        BrokenCase{"one_node", 1, {{0, 0, 0}}, {}, 40, "path group 'group_1': needs two"},
        BrokenCase{"weights_all_zero", 1, kTwo, {0, 0}, 40, "path group 'group_1': needs two"},
        BrokenCase{"nodes_in_one_place",
                   1,
                   {{1, 0, 1}, {1, 0, 1}},
                   {},
                   40,
                   "path group 'group_1': needs two"},
        BrokenCase{"no_clock_total", 1, kTwo, {}, 0, "the clock total 0"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
