// The vehicle path maths: section start times, the effective list, the section lookup and
// fraction, node positions (wrapping or not), node and wheel rotations, and paths that cannot be
// ridden.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/vehicles/jeep_pos_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// --- section start times ---

struct TimesCase {
  std::string name;
  std::vector<Vector3> points;
  std::vector<float> weights;
  std::vector<float> starts;  // empty: the path cannot be ridden
};

class SectionTimesTest : public ::testing::TestWithParam<TimesCase> {};

TEST_P(SectionTimesTest, StartTimesAreTheWeightedShareBeforeEachNode) {
  const TimesCase& c = GetParam();
  std::vector<float> lengths, starts;
  const bool ok = vehicles::SectionTimes(c.points, c.weights, lengths, starts);
  ASSERT_EQ(ok, !c.starts.empty());
  ASSERT_EQ(starts.size(), c.starts.size());
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 1e-6f) << i;
  if (ok) {
    ASSERT_EQ(lengths.size(), c.points.size() - 1);
    for (size_t i = 0; i < lengths.size(); ++i)
      EXPECT_NEAR(lengths[i], c.weights[i] * Vector3::Distance(c.points[i], c.points[i + 1]),
                  1e-5f);
  } else {
    EXPECT_TRUE(lengths.empty());
  }
}

const Vector3 kA{0, 0, 0}, kB{10, 0, 0}, kC{20, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Paths, SectionTimesTest,
    ::testing::Values(
        TimesCase{"even", {kA, kB, kC}, {1, 1, 1}, {0, 0.5f, 1}},
        TimesCase{"first_section_weighs_three", {kA, kB, kC}, {3, 1, 1}, {0, 0.75f, 1}},
        TimesCase{"weightless_section_shares_its_start", {kA, kB, kC}, {0, 1, 1}, {0, 0, 1}},
        TimesCase{"uneven_distances", {kA, {1, 0, 0}, {4, 0, 0}}, {1, 1, 1}, {0, 0.25f, 1}},
        TimesCase{"last_weight_unused", {kA, kB}, {1, 0}, {0, 1}},
        TimesCase{"all_weights_zero", {kA, kB, kC}, {0, 0, 0}, {}},
        TimesCase{"all_in_one_place", {kB, kB, kB}, {1, 1, 1}, {}},
        TimesCase{"negative_total", {kA, kB}, {-1, 1}, {}}, TimesCase{"one_node", {kA}, {1}, {}}),
    [](const auto& info) { return info.param.name; });

// --- section lookup ---

struct LookupCase {
  std::string name;
  std::vector<float> starts;  // of the effective list
  float t;
  int index;
};

class SectionLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SectionLookupTest, LastStartedEntryBelowTheFinal) {
  EXPECT_EQ(vehicles::SectionLookup(GetParam().starts, GetParam().t), GetParam().index);
}

const std::vector<float> kEven = {0, 0, 0.5f, 1, 1};     // three nodes, first and last doubled
const std::vector<float> kWeightless = {0, 0, 0, 1, 1};  // first section of weight 0

INSTANTIATE_TEST_SUITE_P(Times, SectionLookupTest,
                         ::testing::Values(LookupCase{"start_is_second_copy_of_first", kEven, 0, 1},
                                           LookupCase{"before_start", kEven, -0.5f, 1},
                                           LookupCase{"inside_first", kEven, 0.25f, 1},
                                           LookupCase{"on_a_boundary", kEven, 0.5f, 2},
                                           LookupCase{"inside_second", kEven, 0.99f, 2},
                                           LookupCase{"end_is_last_real_node", kEven, 1, 3},
                                           LookupCase{"past_end", kEven, 3, 3},
                                           LookupCase{"weightless_gives_later_node", kWeightless, 0,
                                                      2}),
                         [](const auto& info) { return info.param.name; });

// --- section fraction ---

struct FractionCase {
  std::string name;
  float t, from, to, f;
};

class SectionFractionTest : public ::testing::TestWithParam<FractionCase> {};

TEST_P(SectionFractionTest, EndsFirstThenTheUnclampedShare) {
  const FractionCase& c = GetParam();
  EXPECT_FLOAT_EQ(vehicles::SectionFraction(c.t, c.from, c.to), c.f);
}

INSTANTIATE_TEST_SUITE_P(
    Times, SectionFractionTest,
    ::testing::Values(FractionCase{"end", 1, 0, 0.5f, 1},
                      FractionCase{"past_end", 1.5f, 0.5f, 1, 1},
                      FractionCase{"start", 0, 0.5f, 1, 0},
                      FractionCase{"before_start", -1, 0, 0.5f, 0},
                      FractionCase{"middle", 0.75f, 0.5f, 1, 0.5f},
                      FractionCase{"beyond_section_not_clamped", 0.9f, 0, 0.5f, 1.8f},
                      FractionCase{"no_time_section_reached", 0.5f, 0.5f, 0.5f, 1},
                      FractionCase{"no_time_section_ahead", 0.5f, 0.7f, 0.7f, 0}),
    [](const auto& info) { return info.param.name; });

// --- records in a scene ---

class JeepPathTest : public coverline::testing::EngineTest {
 protected:
  JeepPosData* Node(const Vector3& at, float yaw = 0, float scale = 1) {
    auto* go = engine::GameObject::Create("node_" + std::to_string(nodes_.size()));
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    auto* n = go->AddComponent<JeepPosData>();
    n->ScaleSpeed = scale;
    nodes_.push_back(n);
    return n;
  }
  // Three nodes 10 apart along x, facing yaw 0, 90 and 180.
  void ThreeNodes() {
    Node(kA, 0);
    Node(kB, 90);
    Node(kC, 180);
    ASSERT_TRUE(vehicles::CalculateEfectiveNodes(nodes_, efective_));
  }
  static float Yaw(const Quaternion& q) { return q.eulerAngles().y; }

  std::vector<JeepPosData*> nodes_, efective_;
};

TEST_F(JeepPathTest, SectionValuesAreWrittenAndTheEffectiveListDoublesTheEnds) {
  Node(kA, 0, 3);
  Node(kB);
  JeepPosData* last = Node(kC);
  last->length = -7;  // not written
  ASSERT_TRUE(vehicles::CalculateEfectiveNodes(nodes_, efective_));
  EXPECT_FLOAT_EQ(nodes_[0]->length, 30);
  EXPECT_FLOAT_EQ(nodes_[1]->length, 10);
  EXPECT_FLOAT_EQ(last->length, -7);
  EXPECT_FLOAT_EQ(nodes_[1]->tiempoSeccionNormalizada, 0.75f);
  EXPECT_EQ(efective_, (std::vector<JeepPosData*>{nodes_[0], nodes_[0], nodes_[1], last, last}));
  EXPECT_EQ(vehicles::CalculateIdFirst(efective_, 0), 1);
  EXPECT_EQ(vehicles::CalculateIdFirst(efective_, 1), 3);
}

TEST_F(JeepPathTest, APathWithoutLengthIsRefusedAndLeftUntouched) {
  Node(kA, 0, 0)->tiempoSeccionNormalizada = 0.3f;
  Node(kB, 0, 0);
  efective_ = {nodes_[0]};
  EXPECT_FALSE(vehicles::CalculateEfectiveNodes(nodes_, efective_));
  EXPECT_TRUE(efective_.empty());
  EXPECT_FLOAT_EQ(nodes_[0]->tiempoSeccionNormalizada, 0.3f);
  EXPECT_FLOAT_EQ(nodes_[0]->length, 0);
  // The path operations on the refused list answer neutral values, never NaN.
  EXPECT_EQ(vehicles::GetPositionInternal(efective_, 0.5f, 1), Vector3::zero());
  float roll = 0;
  EXPECT_EQ(vehicles::GetRotationWheels(efective_, 0.5f, true, 1, roll, 10),
            Quaternion::identity());
  EXPECT_FLOAT_EQ(roll, 10);
}

TEST_F(JeepPathTest, PositionsInterpolateTheSectionAndWrapPastTheEnd) {
  ThreeNodes();
  EXPECT_LT((vehicles::GetPositionInternal(efective_, 0.25f, 1) - Vector3(5, 0, 0)).magnitude(),
            1e-4f);
  EXPECT_LT((vehicles::GetPositionInternal(efective_, 0.75f, 2) - Vector3(15, 0, 0)).magnitude(),
            1e-4f);
  // From the final entry (start 1) the next is the first (start 0): t 0.5 is half way back.
  EXPECT_LT((vehicles::GetPositionInternal(efective_, 0.5f, 4) - Vector3(10, 0, 0)).magnitude(),
            1e-4f);
  // Without wrapping the final entry stays where it is.
  EXPECT_LT((vehicles::GetPositionInternal(efective_, 0.5f, 4, false) - kC).magnitude(), 1e-4f);
  // At the end the fraction is 1 whatever the section: the next entry.
  EXPECT_LT((vehicles::GetPositionInternal(efective_, 1, 2) - kC).magnitude(), 1e-4f);
}

TEST_F(JeepPathTest, NodeRotationIsSphericalBetweenTheSectionsNodes) {
  ThreeNodes();
  EXPECT_NEAR(Yaw(vehicles::GetRotationInternal(efective_, 0.25f, 1)), 45, 1e-3f);
  EXPECT_NEAR(Yaw(vehicles::GetRotationInternal(efective_, 0.5f, 2)), 90, 1e-3f);
}

TEST_F(JeepPathTest, WheelsSteerByTheNodeOffsetRollAndAdvanceTheCounterPerCall) {
  ThreeNodes();
  for (JeepPosData* n : nodes_) {
    n->offsetdirFrontWheels = 30;
    n->WheelSpeedForward = 2;
    n->WheelSpeedBackward = 0.5f;
  }
  float counter = 0;
  // At the start of the first section: the first node's forward turned by 30, no roll yet.
  const Quaternion front = vehicles::GetRotationWheels(efective_, 0, true, 1, counter, 10);
  EXPECT_LT(Quaternion::Angle(front, Quaternion::Euler(0, 30, 0)), 0.01f);
  EXPECT_FLOAT_EQ(counter, 10);
  // The second front wheel in the same frame rolls further: 2 x 10 degrees about X.
  const Quaternion second = vehicles::GetRotationWheels(efective_, 0, true, 1, counter, 10);
  EXPECT_LT(Quaternion::Angle(second, Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0)),
            0.01f);
  EXPECT_FLOAT_EQ(counter, 20);
  // Rear wheels ignore the steer: half way through the first section, yaw 45, roll 0.5 x 20.
  const Quaternion rear = vehicles::GetRotationWheels(efective_, 0.25f, false, 1, counter, 10);
  EXPECT_LT(Quaternion::Angle(rear, Quaternion::Euler(0, 45, 0) * Quaternion::Euler(10, 0, 0)),
            0.01f);
  EXPECT_FLOAT_EQ(counter, 30);
}

// A pair of front wheels rolled through one WheelRoll ends with the very bits each would have
// from its own angles plus the step: the second takes the first's new turn only when it held the
// first's turn and rolls by the same step.
TEST_F(JeepPathTest, APairOfFrontWheelsRollsAsEachWouldFromItsOwnAngles) {
  struct Case {
    const char* name;
    Quaternion first, second;  // the wheels' local turns before the roll
    Vector3 firstStep, secondStep;
    bool sameWheel;  // the pair is one wheel twice
  };
  const Quaternion steer = Quaternion::Euler(0, 12.5f, 0);
  const Vector3 step(375, 0, 0);
  const std::vector<Case> cases = {
      {"the same turn", steer, steer, step, step, false},
      {"another turn", steer, Quaternion::Euler(0, -77, 0) * steer, step, step, false},
      {"the same turn with its sign flipped", steer, Quaternion(-steer.x, -steer.y, -steer.z,
                                                                -steer.w), step, step, false},
      {"another step", steer, steer, step, Vector3(250, 0, 0), false},
      {"one wheel twice", steer, steer, step, step, true},
  };
  auto bits = [](const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Transform* a = engine::GameObject::Create("a")->transform();
    engine::Transform* b = c.sameWheel ? a : engine::GameObject::Create("b")->transform();
    a->setLocalRotation(c.first);
    if (!c.sameWheel) b->setLocalRotation(c.second);
    // Each wheel's own roll, in the pair's order.
    engine::Transform* plainA = engine::GameObject::Create("plainA")->transform();
    plainA->setLocalRotation(a->localRotation());
    plainA->setLocalEulerAngles(plainA->localEulerAngles() + c.firstStep);
    engine::Transform* plainB = engine::GameObject::Create("plainB")->transform();
    plainB->setLocalRotation(c.sameWheel ? plainA->localRotation() : b->localRotation());
    plainB->setLocalEulerAngles(plainB->localEulerAngles() + c.secondStep);

    vehicles::WheelRoll roll;
    roll.Roll(*a, c.firstStep);
    EXPECT_TRUE(bits(a->localRotation(), plainA->localRotation()));
    roll.Roll(*b, c.secondStep);
    EXPECT_TRUE(bits(b->localRotation(), plainB->localRotation()));
  }
}

// A front wheel steered by a world turn and rolled at once ends with the very local turn a wheel
// steered by setRotation and then rolled has, whatever holds it: no parent, a turned parent, a
// turned and stretched one, one mirrored; and a pair of wheels steered alike still shares the
// first's roll.
TEST_F(JeepPathTest, AWheelSteeredAndRolledAtOnceEndsAsOneSteeredThenRolled) {
  struct Case {
    const char* name;
    bool parented;
    Quaternion parentTurn;
    Vector3 parentScale;
  };
  const std::vector<Case> cases = {
      {"no parent", false, Quaternion::identity(), Vector3(1, 1, 1)},
      {"a turned parent", true, Quaternion::Euler(3, 131.5f, -2), Vector3(1, 1, 1)},
      {"a turned and stretched parent", true, Quaternion::Euler(-20, 47, 8),
       Vector3(1.5f, 0.7f, 2)},
      {"a mirrored parent", true, Quaternion::Euler(0, -63, 0), Vector3(-1, 1, 1)},
  };
  const Quaternion steers[] = {Quaternion::Euler(0, 12.5f, 0), Quaternion::Euler(4, -171, 1),
                               Quaternion(0.1f, 0.7f, 0.05f, 0.7f)};  // the last not of unit length
  const Vector3 step(375, 0, 0);
  auto bits = [](const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (const Case& c : cases) {
    for (const Quaternion& steer : steers) {
      SCOPED_TRACE(c.name);
      engine::Transform* parent = engine::GameObject::Create("body")->transform();
      parent->SetPositionAndRotation(Vector3(5, 1, -3), c.parentTurn);
      parent->setLocalScale(c.parentScale);
      auto wheel = [&](const char* name) {
        engine::Transform* t = engine::GameObject::Create(name)->transform();
        if (c.parented) t->SetParent(parent, false);
        t->setLocalRotation(Quaternion::Euler(30, 0, 0));
        return t;
      };
      engine::Transform* plain[2] = {wheel("plainA"), wheel("plainB")};
      engine::Transform* once[2] = {wheel("onceA"), wheel("onceB")};
      vehicles::WheelRoll plainRoll, onceRoll;
      for (int i = 0; i < 2; ++i) {
        plain[i]->setRotation(steer);
        plainRoll.Roll(*plain[i], step);
        onceRoll.SteerAndRoll(*once[i], steer, step);
        EXPECT_TRUE(bits(once[i]->localRotation(), plain[i]->localRotation())) << i;
      }
    }
  }
}

TEST_F(JeepPathTest, NodesComeFromAGroupsChildrenOrAPathsWholeHierarchy) {
  auto* path = engine::GameObject::Create("path");
  auto child = [](engine::GameObject* parent, const char* name, bool record) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    if (record) go->AddComponent<JeepPosData>();
    return go;
  };
  auto* a = child(path, "a", true);
  auto* nested = child(a, "a_inner", true);
  child(path, "plain", false);
  auto* b = child(path, "b", true);
  const auto direct = vehicles::DirectChildNodes(path->transform());
  EXPECT_EQ(direct, (std::vector<JeepPosData*>{a->GetComponent<JeepPosData>(),
                                               b->GetComponent<JeepPosData>()}));
  const auto all = vehicles::HierarchyNodes(path->transform());
  EXPECT_EQ(all, (std::vector<JeepPosData*>{a->GetComponent<JeepPosData>(),
                                            nested->GetComponent<JeepPosData>(),
                                            b->GetComponent<JeepPosData>()}));
  EXPECT_TRUE(vehicles::DirectChildNodes(nullptr).empty());
}

}  // namespace
