// Animator: target matching of the character root and the inverse-kinematics goals.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Holds the left hand on a point while `hold` is set, from its IK pass.
class HandProbe : public Behaviour {
 public:
  bool hold = true;
  int passes = 0;
  int lastLayer = -1;
  void OnAnimatorIK(int layer) override {
    ++passes;
    lastLayer = layer;
    if (!hold) return;
    auto* a = GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(1, 2, 3));
    a->SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::Euler(0, 90, 0));
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.5f);  // clamped
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0.5f);
  }
  static void describe(TypeBuilder<HandProbe>& t) { t.field("hold", &HandProbe::hold); }
};
ENGINE_TYPE(HandProbe);

// Receivers of the IK pass whose override comes from a base, registered or not.
class InheritedHand : public HandProbe {
 public:
  static void describe(TypeBuilder<InheritedHand>& t) { t.base<HandProbe>(); }
};
ENGINE_TYPE(InheritedHand);
class UnregisteredHand : public HandProbe {};
class UnregisteredIK : public Behaviour {
 public:
  int passes = 0;
  void OnAnimatorIK(int) override { ++passes; }
};

// A 1-s looping "Vault" state and a "Land" state it leaves for on the trigger; the second layer
// asks for the IK pass when `ik` is set.
std::string Controller(bool ik) {
  return std::string(R"({"format": "animator/1",
    "parameters": [{"name": "Land", "type": "trigger"}],
    "layers": [{"name": "Base Layer", "states": [{"name": "Vault", "length": 1, "loop": true},
                                                   {"name": "Land", "length": 1}],
                "transitions": [{"from": "Vault", "to": "Land", "duration": 0,
                                 "when": [["Land"]]}]},
               {"name": "Arms", "ik": )") +
         (ik ? "true" : "false") + R"(, "states": [{"name": "Hold", "length": 1}]}]})";
}

class AnimatorTargetsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
  }
  static Animator* Make(bool ik = false) {
    GameObject* go = GameObject::Create("Character");
    auto* a = go->AddComponent<Animator>();
    a->setRuntimeAnimatorController(
        AnimatorController::FromText("inline.anim.json", Controller(ik)));
    return a;
  }
  static float Yaw(const Animator* a) { return a->transform()->eulerAngles().y; }
};

struct MatchCase {
  const char* name;
  MatchTargetWeightMask mask;
  Vector3 endPosition;  // where the root ends, from the origin toward (4, 1, 2)
  float endYaw;         // from 0 toward 90
};
void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name;
}

class MatchMaskTest : public AnimatorTargetsTest,
                      public ::testing::WithParamInterface<MatchCase> {};

const MatchCase kMatchCases[] = {
    {"Full", {{1, 1, 1}, 1}, {4, 1, 2}, 90},
    {"RotationOnly", {{0, 0, 0}, 1}, {0, 0, 0}, 90},
    {"PositionOnly", {{1, 1, 1}, 0}, {4, 1, 2}, 0},
    {"HeightOnly", {{0, 1, 0}, 0}, {0, 1, 0}, 0},
};

TEST_P(MatchMaskTest, ReachesTheWeightedTargetAtTheWindowsEnd) {
  const MatchCase& c = GetParam();
  Animator* a = Make();
  Step();  // enters Vault
  a->MatchTarget(Vector3(4, 1, 2), Quaternion::Euler(0, 90, 0), c.mask, 0.14f, 0.2f);
  EXPECT_TRUE(a->isMatchingTarget());
  // Untouched before the window opens.
  while (a->GetCurrentAnimatorStateInfo(0).normalizedTime + 0.02f <= 0.14f) {
    Step();
    EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 0));
    EXPECT_NEAR(Yaw(a), 0, 1e-3f);
  }
  // Moving inside it, done once it closes.
  Step();
  const float inside = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_GT(inside, 0.14f);
  EXPECT_LT(inside, 0.2f);
  while (a->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.2f) Step();
  EXPECT_FALSE(a->isMatchingTarget());
  const Vector3 p = a->transform()->position();
  EXPECT_NEAR(p.x, c.endPosition.x, 1e-4f);
  EXPECT_NEAR(p.y, c.endPosition.y, 1e-4f);
  EXPECT_NEAR(p.z, c.endPosition.z, 1e-4f);
  EXPECT_NEAR(Yaw(a), c.endYaw, 1e-2f);
  // It stays put after the window.
  Step(5);
  EXPECT_EQ(a->transform()->position(), p);
}

INSTANTIATE_TEST_SUITE_P(Animator, MatchMaskTest, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTargetsTest, MatchRequestsThatEndEarlyOrComeTooLate) {
  const MatchTargetWeightMask full;
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  Animator* a = Make();
  Step(15);  // 0.3 of the pass: the window 0.14..0.2 of this pass is gone
  a->MatchTarget(Vector3(4, 0, 0), turn, full, 0.14f, 0.2f);
  EXPECT_FALSE(a->isMatchingTarget());

  // Interrupted with completion: at the target at once.
  a->MatchTarget(Vector3(4, 0, 0), turn, full, 0.5f, 0.9f);
  ASSERT_TRUE(a->isMatchingTarget());
  a->InterruptMatchTarget();
  EXPECT_FALSE(a->isMatchingTarget());
  EXPECT_EQ(a->transform()->position(), Vector3(4, 0, 0));
  EXPECT_NEAR(Yaw(a), 90, 1e-2f);

  // Interrupted without completion: left where it is.
  a->transform()->setPosition(Vector3(0, 0, 0));
  a->MatchTarget(Vector3(9, 0, 0), turn, full, 0.5f, 0.9f);
  a->InterruptMatchTarget(false);
  Step(20);
  EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 0));

  // Leaving the state mid-window ends the match where it stands.
  auto time = [a] { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; };
  while (time() - std::floor(time()) > 0.05f) Step();  // into the next pass
  const float pass = std::floor(time());
  a->MatchTarget(Vector3(8, 0, 0), turn, full, 0.1f, 0.9f);
  while (time() < pass + 0.3f) Step();
  const float x = a->transform()->position().x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 8);
  a->SetTrigger("Land");
  Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Land"));
  EXPECT_FALSE(a->isMatchingTarget());
  const float after = a->transform()->position().x;
  Step(30);
  EXPECT_EQ(a->transform()->position().x, after);
  EXPECT_LT(after, 8);
}

TEST_F(AnimatorTargetsTest, IKGoalsHoldOnlyWhileTheIKPassSetsThem) {
  Animator* a = Make(true);
  auto* hand = a->gameObject()->AddComponent<HandProbe>();
  Step();
  EXPECT_EQ(hand->passes, 1);
  EXPECT_EQ(hand->lastLayer, 1) << "the layer that asks for the pass";
  EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
  EXPECT_NEAR(
      Quaternion::Angle(a->GetIKRotation(AvatarIKGoal::LeftHand), Quaternion::Euler(0, 90, 0)), 0,
      1e-2f);
  EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
  EXPECT_FLOAT_EQ(a->GetIKRotationWeight(AvatarIKGoal::LeftHand), 0.5f);
  for (AvatarIKGoal other :
       {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::RightHand})
    EXPECT_EQ(a->GetIKPositionWeight(other), 0);

  hand->hold = false;
  Step();
  EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "released";
  EXPECT_EQ(a->GetIKRotationWeight(AvatarIKGoal::LeftHand), 0);
  EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3)) << "the last goal stays";

  hand->hold = true;
  hand->setEnabled(false);
  Step();
  EXPECT_EQ(hand->passes, 2) << "a disabled behaviour gets no pass";
  EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);

  // Every behaviour with an IK callback gets the pass, however its type came to have it.
  Animator* other = Make(true);
  auto* inherited = other->gameObject()->AddComponent<InheritedHand>();
  auto* unregistered = other->gameObject()->AddComponent<UnregisteredHand>();
  auto* bare = other->gameObject()->AddComponent<UnregisteredIK>();
  Step();
  EXPECT_EQ(inherited->passes, 1);
  EXPECT_EQ(unregistered->passes, 1);
  EXPECT_EQ(bare->passes, 1);

  Animator* plain = Make(false);
  auto* idle = plain->gameObject()->AddComponent<HandProbe>();
  Step(3);
  EXPECT_EQ(idle->passes, 0) << "no layer asks for the pass";
}

}  // namespace
}  // namespace engine
