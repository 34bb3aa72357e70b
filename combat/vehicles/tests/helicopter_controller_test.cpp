// The helicopter ride: its path read depth first with unweighted sections, the lap clock (held
// while the mission's start screen shows), the lead-in nodes dropped after the first lap, the
// eased time scale, the rotor, and paths it cannot fly.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/vehicles/helicopter_controller.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Flies a HelicopterController along small hand-built node paths and checks its clock, curve and
// position against numbers worked out from the nodes. Path builds the scene nodes that
// PosicionarHelicoptero looks up by pathName, so a test builds the path first, places the
// helicopter next and calls ActivarHelicoptero before it runs the frames of the flight. The frame
// rate is fixed at 50, so a frame is 0.02 s and the rotor and easing figures can be worked out by
// hand. The parameterized part feeds the same fixture paths that give no curve.
class HelicopterRideTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    auto* go = GameObject::Create("Helicopter");
    heli_ = go->AddComponent<HelicopterController>();
    auto* rotor = GameObject::Create("rotor");
    rotor->transform()->SetParent(go->transform(), false);
    heli_->rotor_up = rotor->transform();
    heli_->pathName = "round";
    heli_->Speed = 10;
  }
  void TearDown() override {
    // The pointer is static and would outlive the test, so it is cleared here; the next test then
    // starts without a mission.
    SceneController::_instance = nullptr;
    EngineTest::TearDown();
  }
  struct NodeSetup {
    Vector3 at;
    bool inLoop = true;
    float scale = 1;
  };
  // helicopterPaths/round with the nodes; the second is nested under the first (depth first).
  std::vector<HelicopterPosData*> Path(const std::vector<NodeSetup>& nodes) {
    auto* root = GameObject::Create(HelicopterController::kPathsRoot);
    auto* path = GameObject::Create("round");
    path->transform()->SetParent(root->transform(), false);
    std::vector<HelicopterPosData*> out;
    GameObject* parent = path;
    for (size_t i = 0; i < nodes.size(); ++i) {
      auto* node = GameObject::Create("n" + std::to_string(i));
      node->transform()->SetParent(parent->transform(), false);
      // World positions are set after parenting, so nodes nested under n0 land on the given points
      // and not on offsets from it. n0 gets its own place before a child hangs on it.
      node->transform()->setPosition(nodes[i].at);
      node->transform()->setRotation(Quaternion::Euler(0, 30.0f * i, 0));
      auto* data = node->AddComponent<HelicopterPosData>();
      data->IncludeInLoop = nodes[i].inLoop;
      data->ScaleSpeed = nodes[i].scale;
      out.push_back(data);
      // From here on the parent is n0, and out already lists the nodes in depth-first order, ready
      // to compare with HelicopterDataPath.
      if (i == 0) parent = node;
    }
    return out;
  }
  // A square of side 20 at height 10.
  static std::vector<NodeSetup> Square() {
    return {{{0, 10, 0}}, {{20, 10, 0}}, {{20, 10, 20}}, {{0, 10, 20}}};
  }

  HelicopterController* heli_ = nullptr;
};

TEST_F(HelicopterRideTest, PlacingReadsTheNodesDepthFirstWithUnweightedSections) {
  std::vector<NodeSetup> setup = Square();
  setup[0].scale = 5;  // weights nothing here
  const auto nodes = Path(setup);
  heli_->PosicionarHelicoptero();
  EXPECT_TRUE(LogContains("posicionar Helicoptero"));
  EXPECT_EQ(CountLog("distance:20"), 3u);
  ASSERT_EQ(heli_->HelicopterDataPath, nodes);
  // The square is not closed, so there are three sections of 20 and the starts fall at thirds. If
  // the scale of 5 weighted the first section, the lengths would count as 100, 20 and 20 and the
  // second start would be near 0.71.
  const float starts[] = {0, 1.0f / 3, 2.0f / 3, 1};
  for (size_t i = 0; i < nodes.size(); ++i)
    EXPECT_NEAR(nodes[i]->tiempoSeccionNormalizada, starts[i], 1e-5f) << i;
  EXPECT_FLOAT_EQ(nodes[0]->length, 20);
  // First node three times, the inner ones, the last three times: 8 control points.
  EXPECT_EQ(heli_->waypoints_bezier.size(), 8u * 5 + 1);
  EXPECT_NEAR(heli_->totaltime, heli_->distanceBezier / 10, 1e-5f);
  EXPECT_EQ(heli_->transform()->position(), Vector3(0, 10, 0));
  EXPECT_EQ(heli_->actualTarget, Vector3(0, 10, 0));
}

TEST_F(HelicopterRideTest, ALapTakesItsLengthOverTheSpeedAndDropsTheLeadIn) {
  std::vector<NodeSetup> setup = {{{0, 30, -40}, false}, {{0, 20, -20}, false}};
  for (const NodeSetup& s : Square()) setup.push_back(s);
  const auto nodes = Path(setup);
  heli_->PosicionarHelicoptero();
  heli_->ActivarHelicoptero();
  const float lap = heli_->totaltime;
  RunFor(lap - 0.1);
  EXPECT_EQ(heli_->counterLoops, 0);
  EXPECT_EQ(heli_->HelicopterDataPath.size(), 6u);
  // This puts the clock about 0.1 s past the end of the first lap, when the nodes with
  // IncludeInLoop false must be gone.
  RunFor(0.2);
  EXPECT_EQ(heli_->counterLoops, 1);
  ASSERT_EQ(heli_->HelicopterDataPath.size(), 4u);
  EXPECT_EQ(heli_->HelicopterDataPath.front(), nodes[2]);
  EXPECT_EQ(heli_->waypoints_bezier.front(), Vector3(0, 10, 0));  // the loop starts at the third
  EXPECT_LT(heli_->totaltime, lap);
  EXPECT_LT(heli_->actualtime, 0.2f);
  // Later laps keep the loop as it is.
  const float loopLap = heli_->totaltime;
  // The clock is already about 0.1 s into the loop, so this run crosses the end once and stops
  // some 0.2 s into the next lap.
  RunFor(loopLap + 0.1);
  EXPECT_EQ(heli_->counterLoops, 2);
  EXPECT_EQ(heli_->HelicopterDataPath.size(), 4u);
  EXPECT_FLOAT_EQ(heli_->totaltime, loopLap);
}

TEST_F(HelicopterRideTest, TheLapClockHoldsWhileTheStartScreenShows) {
  Path(Square());
  auto* sceneObject = GameObject::Create("SceneController");
  sceneObject->SetActive(false);
  SceneController::_instance = sceneObject->AddComponent<SceneController>();
  SceneController::_instance->isShowCanvas = true;
  heli_->PosicionarHelicoptero();
  heli_->ActivarHelicoptero();
  RunFor(1);
  EXPECT_FLOAT_EQ(heli_->actualtime, 0);
  SceneController::_instance->isShowCanvas = false;
  Step(10);
  // Ten frames of 0.02 s give 0.2 s counted from zero: the held second is not caught up.
  EXPECT_NEAR(heli_->actualtime, 10 * frameTime(), 1e-5f);
}

TEST_F(HelicopterRideTest, ASlowerNextNodeEasesTheHelicopterBackAlongTheCurve) {
  std::vector<NodeSetup> setup = Square();
  setup[1].scale = 0.5f;
  Path(setup);
  heli_->PosicionarHelicoptero();
  heli_->ActivarHelicoptero();
  // That is 25 frames, each closing 1% of the gap to 0.5: 0.5 + 0.5 x 0.99^25 is about 0.89,
  // inside the bounds below.
  RunFor(0.5);
  // Eased at 0.5 x frame time: from 1 toward 0.5, still far from it.
  EXPECT_LT(heli_->multiplierSpeed, 1);
  EXPECT_GT(heli_->multiplierSpeed, 0.85f);
  const float t = heli_->actualtime / heli_->totaltime;
  // The multiplier scales the lap fraction itself and not the step per frame, so a value under 1
  // puts the target behind where the clock alone would have it: 0.1 of the lap at 0.89 is read at
  // 0.089.
  const Vector3 expected = Bezier::GetPositionInternal(
      heli_->waypoints_bezier, heli_->normalizedtime, t * heli_->multiplierSpeed);
  EXPECT_LT((heli_->finalTarget - expected).magnitude(), 1e-4f);
  // The helicopter trails its target, smoothed.
  EXPECT_EQ(heli_->transform()->localPosition(), heli_->actualTarget);
}

TEST_F(HelicopterRideTest, TheRotorTurnsEveryActiveFrame) {
  Path(Square());
  heli_->PosicionarHelicoptero();
  Step(2);
  EXPECT_LT(Quaternion::Angle(heli_->rotor_up->localRotation(), Quaternion::identity()), 1e-3f);
  heli_->ActivarHelicoptero();
  Step(2);
  // Two active frames make -66 degrees about y, which is 33 a frame at this frame rate.
  EXPECT_LT(Quaternion::Angle(heli_->rotor_up->localRotation(), Quaternion::Euler(0, -66, 0)),
            0.01f);
}

// One path the helicopter must refuse. The nodes are built under "round" whatever the case, while
// pathName is what the controller looks for, so a differing name makes the path missing.
struct BrokenPath {
  std::string name;
  std::string pathName;
  std::vector<Vector3> nodes;
  std::string logged;
};

class HelicopterBrokenPathTest : public HelicopterRideTest,
                                 public ::testing::WithParamInterface<BrokenPath> {};

TEST_P(HelicopterBrokenPathTest, APathThatCannotBeFlownLeavesTheHelicopterWhereItIs) {
  const BrokenPath& c = GetParam();
  std::vector<NodeSetup> setup;
  for (const Vector3& v : c.nodes) setup.push_back({v});
  Path(setup);
  heli_->pathName = c.pathName;
  // No case has a node on this spot, so any placing or flying would show in the position.
  heli_->transform()->setPosition({5, 5, 5});
  heli_->PosicionarHelicoptero();
  heli_->ActivarHelicoptero();
  Step(5);
  EXPECT_EQ(heli_->transform()->position(), Vector3(5, 5, 5));
  EXPECT_TRUE(heli_->waypoints_bezier.empty());
  EXPECT_TRUE(LogContains(c.logged, engine::LogLevel::Error)) << c.logged;
  // It still turns its rotor.
  EXPECT_GT(Quaternion::Angle(heli_->rotor_up->localRotation(), Quaternion::identity()), 1);
}

// Three nodes on one point fail with the same message as a single node, since no section between
// them has a length. The name becomes the test's suffix, so it has to be unique and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, HelicopterBrokenPathTest,
    ::testing::Values(
        BrokenPath{
            "missing", "elsewhere", {{0, 0, 0}, {1, 0, 0}}, "no path 'helicopterPaths/elsewhere'"},
        BrokenPath{"one_node", "round", {{0, 0, 0}}, "'helicopterPaths/round' needs two nodes"},
        BrokenPath{"all_in_one_place",
                   "round",
                   {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}},
                   "'helicopterPaths/round' needs two nodes"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
