// The analytic leg solver: the knee finder's reach limits and knee side, the leg solve with and
// without joint limits, the target at the hip, and random reachable targets met exactly once the
// leg animator has turned the knee; a mirrored leg solved without rescaling its object, a leg left
// as it is when solved again to the same point from the same pose, and rigs solved on the bones.

#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/spiders/leg_ik.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

struct KneeCase {
  const char* name;
  float thigh, shin, pelvis;  // pelvis: its distance from the hip along +x
  Vector3 target;
  float ankleDistance;  // of the solution from the hip
  float kneeMinDegrees = 0;
};

// The angle at the knee between the thigh (to the pelvis point B) and the shin, in degrees.
float KneeAngle(const Vector3& B, const Vector3& knee, const Vector3& ankle) {
  return Vector3::Angle(B - knee, ankle - knee);
}

class KneeFinder : public ::testing::TestWithParam<KneeCase> {};

TEST_P(KneeFinder, MovesTheAnkleIntoReachAndBendsTheKneeUp) {
  const KneeCase& c = GetParam();
  const Vector3 H(0, 0, 0), P(c.pelvis, 0, 0);
  const Vector3 up(0, 1, 0);
  auto s = IK1SpiderAnalytic::findKnee(H, P, c.target, c.thigh, c.shin, up,
                                       c.kneeMinDegrees * engine::Mathf::Deg2Rad);
  ASSERT_TRUE(s.valid);
  EXPECT_NEAR((s.ankle - H).magnitude(), c.ankleDistance, 1e-4);
  Vector3 u = c.target.normalized();
  EXPECT_NEAR(Vector3::Dot((s.ankle - H).normalized(), u), 1, 1e-5);  // along the target line
  // The knee sits a thigh from the pelvis point on the line and a shin from the ankle.
  Vector3 B = H + u * c.pelvis;
  EXPECT_NEAR((s.knee - B).magnitude(), c.thigh, 1e-4);
  EXPECT_NEAR((s.ankle - s.knee).magnitude(), c.shin, 1e-4);
  EXPECT_GT(s.knee.y, 0);
  EXPECT_GE(KneeAngle(B, s.knee, s.ankle), c.kneeMinDegrees - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KneeFinder,
    ::testing::Values(
        KneeCase{"Far_target_held_at_1_998", 1, 1, 0, {3, 0, 0}, 1.998f},
        KneeCase{"Near_target_not_moved", 1, 1, 0, {0.01f, 0, 0}, 0.01f},
        KneeCase{"Too_near_moved_out_to_1_001", 2, 1, 0, {0.5f, 0, 0}, 1.001f},
        KneeCase{"Pelvis_far_limit", 1, 1, 0.3f, {4, 0, 0}, 0.3f + 1.998f},
        KneeCase{"Pelvis_near_limit", 2, 1, 0.3f, {0.5f, 0, 0}, 0.3f + 1.001f},
        KneeCase{"Reachable_diagonal", 1, 1.2f, 0, {1, -1, 0.5f}, 1.5f},
        // The knee's smallest angle moves a nearer target out to where the knee
        // opens to it: sqrt(T^2 + S^2 - 2 T S cos(min)) from the pelvis point.
        KneeCase{"Knee_min_60_moves_a_near_target_out", 1, 1.2f, 0, {0.5f, 0, 0}, 1.1135529f, 60},
        KneeCase{"Knee_min_60_leaves_a_farther_target", 1, 1.2f, 0, {1, -1, 0.5f}, 1.5f, 60},
        KneeCase{"Knee_min_with_a_pelvis", 1, 1, 0.3f, {0.4f, 0, 0}, 0.3f + 1.4142136f, 90},
        KneeCase{
            "Knee_min_below_the_reach_limit_changes_nothing", 2, 1, 0, {0.5f, 0, 0}, 1.001f, 1},
        KneeCase{
            "Knee_min_170_keeps_the_leg_almost_straight", 1, 1.2f, 0, {1, 0, 0}, 2.1916977f, 170}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KneeFinderEdge, NearTargetKneeStandsSquareToTheLine) {
  auto s = IK1SpiderAnalytic::findKnee({0, 0, 0}, {0, 0, 0}, {0.01f, 0, 0}, 1, 1, {0, 1, 0});
  EXPECT_NEAR(s.knee.magnitude(), 1, 1e-4);
  EXPECT_NEAR(s.knee.x, 0.005f, 1e-4);  // almost straight up
}

TEST(KneeFinderEdge, AKneeMinimumPastAStraightLegHoldsTheLegStraight) {
  auto s = IK1SpiderAnalytic::findKnee({0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, 1, 1.2f, {0, 1, 0}, 4);
  ASSERT_TRUE(s.valid);
  EXPECT_NEAR(s.ankle.x, 2.2f, 1e-4);
  EXPECT_NEAR(s.knee.x, 1, 1e-4);
  EXPECT_NEAR(s.knee.y, 0, 1e-3);
  EXPECT_FALSE(std::isnan(s.knee.y));
}

TEST(KneeFinderEdge, TargetAtTheHipOrPelvisIsRefused) {
  auto atHip = IK1SpiderAnalytic::findKnee({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 1, 1, {0, 1, 0});
  EXPECT_FALSE(atHip.valid);
  // Equal bones and a pelvis: a target a pelvis length away leaves no room for the thigh.
  auto atPelvis =
      IK1SpiderAnalytic::findKnee({0, 0, 0}, {0.3f, 0, 0}, {0, 0.3f, 0}, 1, 1, {0, 1, 0});
  EXPECT_FALSE(atPelvis.valid);
}

// A leg on a bare skeleton: root at the origin, hip, pelvis at the hip, knee 1 on, ankle 1.2 on.
class LegSolve : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto bone = [](const char* name, Transform* parent, const Vector3& local) {
      Transform* t = engine::GameObject::Create(name)->transform();
      t->SetParent(parent, false);
      t->setLocalPosition(local);
      return t;
    };
    legObject = engine::GameObject::Create("leg");
    root = legObject->transform();
    hip = bone("hip", root, {0, 1, 0});
    pelvis = bone("pelvis", hip, {0, 0, 0});
    knee = bone("knee", pelvis, {-1, 0, 0});
    ankle = bone("ankle", knee, {-1.2f, 0, 0});
  }

  SpiderLegAnimator* Animator() {
    auto* a = legObject->AddComponent<SpiderLegAnimator>();
    a->Root = root;
    a->hip = hip;
    a->pelvis = pelvis;
    a->knee = knee;
    a->ankle = ankle;
    a->CaptureLimits();
    return a;
  }

  engine::GameObject* legObject = nullptr;
  Transform *root = nullptr, *hip = nullptr, *pelvis = nullptr, *knee = nullptr, *ankle = nullptr;
};

TEST_F(LegSolve, RandomReachableTargetsAreMet) {
  SpiderLegAnimator* leg = Animator();
  engine::RandomSource rnd(1234);
  int solved = 0;
  for (int i = 0; i < 300; ++i) {
    Vector3 dir = rnd.onUnitSphere();
    if (dir.y > -0.2f || std::fabs(dir.y) > 0.97f) continue;  // below the hip, not straight down
    float dist = rnd.Range(0.3f, 2.1f);                       // within 0.2 .. 2.2
    Vector3 target = hip->position() + dir * dist;
    leg->SolveIK(target);
    EXPECT_LT((ankle->position() - target).magnitude(), 1e-4) << "target " << target;
    ++solved;
  }
  EXPECT_GT(solved, 50);
}

TEST_F(LegSolve, MirroredLegReachesTheTargetAndKeepsItsScale) {
  legObject->transform()->setLocalScale({-1, 1, 1});
  SpiderLegAnimator* leg = Animator();
  leg->isMirrored = true;
  Vector3 target(1.2f, 0, 0.6f);  // on the mirrored side
  leg->SolveIK(target);
  EXPECT_EQ(legObject->transform()->localScale(), Vector3(-1, 1, 1));
  EXPECT_LT((ankle->position() - target).magnitude(), 1e-4);
}

// Thigh 1, shin 1.2 and the knee at 60 degrees or wider: the ankle stays 1.1136 or more from
// the hip, whichever solve poses the leg.
TEST_F(LegSolve, EverySolveHoldsTheKneeMinimum) {
  const float kneeMin = 60 * engine::Mathf::Deg2Rad;
  const float nearest = std::sqrt(1 + 1.44f - 2.4f * std::cos(kneeMin));
  const Vector3 offset = Vector3(-0.3f, -0.35f, 0.2f);  // 0.51 from the hip: too near
  const Vector3 target = hip->position() + offset;

  SpiderLegAnimator* leg = Animator();
  leg->ik.KneeMinAngleConstraint = kneeMin;
  leg->SolveIK(target);
  EXPECT_NEAR((ankle->position() - hip->position()).magnitude(), nearest, 1e-3);
  EXPECT_NEAR(Vector3::Angle(offset, ankle->position() - hip->position()), 0, 0.1f);
  EXPECT_NEAR(
      Vector3::Angle(pelvis->position() - knee->position(), ankle->position() - knee->position()),
      60, 0.1f);

  IK1SpiderAnalytic chain;
  chain.KneeMinAngleConstraint = kneeMin;
  Transform* bones[4] = {root, hip, knee, ankle};
  chain.Solve(bones + 1, target, false);
  EXPECT_NEAR((chain.finalEffectorSol - hip->position()).magnitude(), nearest, 1e-3);
  chain.Solve(bones, target, true);
  EXPECT_NEAR((chain.finalEffectorSol - hip->position()).magnitude(), nearest, 1e-3);
}

TEST_F(LegSolve, TargetAtTheHipLeavesThePose) {
  SpiderLegAnimator* leg = Animator();
  leg->SolveIK(Vector3(-1, 0, 0.5f));
  Quaternion h = hip->localRotation(), p = pelvis->localRotation();
  IK1SpiderAnalytic ik;
  ik.Solve(root, hip, pelvis, knee, ankle, hip->position());
  EXPECT_EQ(ik.finalEffectorSol, hip->position());
  EXPECT_EQ(hip->localRotation(), h);
  EXPECT_EQ(pelvis->localRotation(), p);
  EXPECT_FALSE(std::isnan(hip->localRotation().w));
}

TEST_F(LegSolve, HipLimitsApplyOnlyWithConstraints) {
  // The target lies 60 degrees off the hip's rest direction; limits of 30 degrees.
  const float yaw = 60 * 3.14159265f / 180;
  Vector3 target = hip->position() + Vector3(-std::cos(yaw), -0.8f, std::sin(yaw)) * 1.2f;
  for (bool constrained : {false, true}) {
    hip->setLocalRotation(Quaternion::identity());
    pelvis->setLocalRotation(Quaternion::identity());
    knee->setLocalRotation(Quaternion::identity());
    IK1SpiderAnalytic ik;
    // Zero limit directions are never read without constraints.
    if (constrained) {
      const float a = 30 * 3.14159265f / 180;
      ik.HipMinRotY = Vector3(-std::cos(a), 0, std::sin(a));
      ik.HipMaxRotY = Vector3(-std::cos(a), 0, -std::sin(a));
      ik.PelvisMinRotZ = ik.PelvisMaxRotZ = Vector3(1, 0, 0);  // 180 degrees: no cap
      ik.ApplyConstraints = true;
    }
    ik.Solve(root, hip, pelvis, knee, ankle, target);
    Vector3 pointing = hip->rotation() * Vector3(-1, 0, 0);
    float turned = Vector3::Angle(Vector3(-1, 0, 0), Vector3(pointing.x, 0, pointing.z));
    EXPECT_NEAR(turned, constrained ? 30 : 60, 0.5f) << (constrained ? "limited" : "free");
  }
}

TEST_F(LegSolve, PelvisLimitCapsTheBend) {
  Vector3 target = hip->position() + Vector3(-0.3f, -1.5f, 0);
  IK1SpiderAnalytic ik;
  const float g = 20 * 3.14159265f / 180;
  ik.HipMinRotY = ik.HipMaxRotY = Vector3(1, 0, 0);
  ik.PelvisMaxRotZ = Vector3(-std::cos(g), -std::sin(g), 0);
  ik.PelvisMinRotZ = Vector3(-std::cos(g), std::sin(g), 0);
  ik.ApplyConstraints = true;
  ik.Solve(root, hip, pelvis, knee, ankle, target);
  Vector3 pointing = pelvis->rotation() * Vector3(-1, 0, 0);
  EXPECT_LE(Vector3::Angle(Vector3(-1, 0, 0), pointing), 20.5f);
}

TEST_F(LegSolve, ChainVariantTurnsOnlyTheHip) {
  // hip -> knee -> ankle with no pelvis bone.
  Transform* k2 = engine::GameObject::Create("k2")->transform();
  k2->SetParent(hip, false);
  k2->setLocalPosition({-1, 0, 0});
  Transform* a2 = engine::GameObject::Create("a2")->transform();
  a2->SetParent(k2, false);
  a2->setLocalPosition({-1, 0, 0});
  IK1SpiderAnalytic ik;
  Transform* bones[3] = {hip, k2, a2};
  Vector3 target = hip->position() + Vector3(-1, -1, 0.2f);
  ik.Solve(bones, target, false);
  EXPECT_EQ(k2->localRotation(), Quaternion::identity());
  EXPECT_NEAR((ik.finalEffectorSol - target).magnitude(), 0, 1e-4);  // within reach: not moved
  // The hip points at the knee point bent upward in the target's vertical plane.
  Vector3 H = hip->position(), v = target - H;
  Vector3 K = Vector3::Cross(v, Vector3(v.z, 0, -v.x).normalized()).normalized();
  auto expected = IK1SpiderAnalytic::findKnee(H, H, target, 1, 1, K);
  EXPECT_NEAR((k2->position() - expected.knee).magnitude(), 0, 1e-3);
  EXPECT_GT(expected.knee.y, H.y - 0.5f);
}

}  // namespace

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// A leg as the spiders carry it: top > body (the leg's root) > leg object > hip > pelvis >
// knee > ankle, the leg object mirrored or not.
class LegOnABody : public coverline::testing::EngineTest {
 public:
  void Build(bool mirrored) {
    auto bone = [](const char* name, Transform* parent, const Vector3& local) {
      Transform* t = engine::GameObject::Create(name)->transform();
      t->SetParent(parent, false);
      t->setLocalPosition(local);
      return t;
    };
    top = engine::GameObject::Create("top")->transform();
    top->setPosition({3, 0, -2});
    body = bone("body", top, {0, 0.9f, 0});
    legObject = bone("leg", body, {mirrored ? 0.5f : -0.5f, 0, 0.5f});
    if (mirrored) legObject->setLocalScale({-1, 1, 1});
    hip = bone("hip", legObject, {0, 0, 0});
    hip->setLocalRotation(Quaternion::Euler(0, 45, 0));
    pelvis = bone("pelvis", hip, {0, 0, 0});
    knee = bone("knee", pelvis, {-1, 0, 0});
    ankle = bone("ankle", knee, {-1.2f, 0, 0});
    leg = legObject->gameObject()->AddComponent<SpiderLegAnimator>();
    leg->Root = body;
    leg->hip = hip;
    leg->pelvis = pelvis;
    leg->knee = knee;
    leg->ankle = ankle;
    leg->isMirrored = mirrored;
    leg->CaptureLimits();
  }
  // A foot point below the leg on its side.
  Vector3 FootPoint() const {
    return body->TransformPoint(Vector3(legObject->localPosition().x * 2.6f, -0.9f, 1.3f));
  }

  Transform *top = nullptr, *body = nullptr, *legObject = nullptr;
  Transform *hip = nullptr, *pelvis = nullptr, *knee = nullptr, *ankle = nullptr;
  SpiderLegAnimator* leg = nullptr;
};

TEST_F(LegOnABody, MirroredLegIsSolvedWithoutRescalingItsObject) {
  Build(true);
  const uint64_t before = legObject->changeStamp();
  const Vector3 target = FootPoint();
  leg->SolveIK(target);
  EXPECT_LT((ankle->position() - target).magnitude(), 1e-4);
  EXPECT_EQ(legObject->localScale(), Vector3(-1, 1, 1));
  EXPECT_EQ(legObject->changeStamp(), before) << "the object (and its collider) stayed put";
}

// Each case changes one thing the solve reads after the leg was solved to a point; the next
// solve to the same point (or the changed one) runs again and meets it.
struct ResolveCase {
  const char* name;
  bool mirrored;
  void (*change)(LegOnABody& f, Vector3& target);
};

void PrintTo(const ResolveCase& c, std::ostream* os) {
  *os << c.name;
}

class LegResolve : public LegOnABody, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(LegResolve, SolvesAgainOnlyWhenAnInputChanged) {
  Build(GetParam().mirrored);
  Vector3 target = FootPoint();
  leg->SolveIK(target);
  ASSERT_EQ(leg->solveCount(), 1);
  const uint64_t changes = Transform::ChangeCount();
  leg->SolveIK(target);
  EXPECT_EQ(leg->solveCount(), 1) << "the same point from the same pose";
  EXPECT_EQ(Transform::ChangeCount(), changes) << "nothing was written";

  GetParam().change(*this, target);
  leg->SolveIK(target);
  EXPECT_EQ(leg->solveCount(), 2);
  EXPECT_LT((ankle->position() - target).magnitude(), 1e-3);
  leg->SolveIK(target);
  EXPECT_EQ(leg->solveCount(), 2) << "and then left as it is";
}

const ResolveCase kResolveCases[] = {
    {"AnotherPoint", false, [](LegOnABody&, Vector3& t) { t += Vector3(0, 0.1f, 0.05f); }},
    {"TheTopMoved", false,
     [](LegOnABody& f, Vector3&) {
       f.top->setPosition({3, 0.2f, -2});
     }},
    {"TheBodyTurned", false,
     [](LegOnABody& f, Vector3&) { f.body->setLocalRotation(Quaternion::Euler(0, 5, 0)); }},
    {"TheLegObjectMoved", false,
     [](LegOnABody& f, Vector3&) {
       f.legObject->setLocalPosition({-0.5f, 0.1f, 0.5f});
     }},
    {"TheHipWasTurnedAway", false,
     [](LegOnABody& f, Vector3&) { f.hip->setLocalRotation(Quaternion::Euler(0, 20, 0)); }},
    {"ThePelvisWasTurnedAway", false,
     [](LegOnABody& f, Vector3&) { f.pelvis->setLocalRotation(Quaternion::Euler(0, 0, 30)); }},
    {"TheKneeWasTurnedAway", false,
     [](LegOnABody& f, Vector3&) { f.knee->setLocalRotation(Quaternion::identity()); }},
    {"TheShinGrew", false,
     [](LegOnABody& f, Vector3&) {
       f.ankle->setLocalPosition({-1.3f, 0, 0});
     }},
    {"AnotherRestRotation", false,
     [](LegOnABody& f, Vector3&) { f.leg->defaultRotKnee = Quaternion::Euler(0, 0, 10); }},
    {"ConstraintsOn", false,
     [](LegOnABody& f, Vector3&) {
       f.leg->ApplyConstraints = true;
       f.leg->CaptureLimits();
     }},
    {"AnotherLimit", false,
     [](LegOnABody& f, Vector3&) { f.leg->ik.KneeMinRotZ = Vector3(1, 0.01f, 0).normalized(); }},
    {"AnotherRoot", false, [](LegOnABody& f, Vector3&) { f.leg->Root = f.top; }},
    {"TheLegObjectReparentedInPlace", false,
     [](LegOnABody& f, Vector3&) { f.legObject->SetParent(f.top, true); }},
    {"MirroredPoint", true, [](LegOnABody&, Vector3& t) { t += Vector3(0.05f, 0, 0); }},
    {"TheMirroredObjectMoved", true,
     [](LegOnABody& f, Vector3&) {
       f.legObject->setLocalPosition({0.5f, 0, 0.45f});
     }},
    {"TheMirroredObjectTurned", true,
     [](LegOnABody& f, Vector3&) { f.legObject->setLocalRotation(Quaternion::Euler(0, 10, 0)); }},
    {"TheMirroredBodyMoved", true,
     [](LegOnABody& f, Vector3&) {
       f.body->setLocalPosition({0, 0.95f, 0});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, LegResolve, ::testing::ValuesIn(kResolveCases),
                         [](const ::testing::TestParamInfo<ResolveCase>& info) {
                           return std::string(info.param.name);
                         });

// A root that the mirror would move (it hangs below the mirrored object) is solved on the bones
// themselves, the object's scale flipped for the solve and back; a visible model of its own takes
// the solved rotations.
TEST_F(LegOnABody, RootBelowTheMirroredObjectAndModelBonesOfTheirOwn) {
  Build(true);
  Transform* inner = engine::GameObject::Create("inner")->transform();
  inner->SetParent(legObject, false);
  inner->setLocalPosition({0.1f, 0, 0});
  leg->Root = inner;
  Transform* model[3];
  Transform* parent = legObject;
  for (int i = 0; i < 3; ++i) {
    model[i] = engine::GameObject::Create("model")->transform();
    model[i]->SetParent(parent, false);
    parent = model[i];
  }
  leg->modelHip = model[0];
  leg->modelPelvis = model[1];
  leg->modelKnee = model[2];
  const Vector3 target = FootPoint();
  leg->SolveIK(target);
  EXPECT_LT((ankle->position() - target).magnitude(), 1e-4);
  EXPECT_EQ(legObject->localScale(), Vector3(-1, 1, 1));
  EXPECT_EQ(model[0]->localRotation(), hip->localRotation());
  EXPECT_EQ(model[1]->localRotation(), pelvis->localRotation());
  EXPECT_EQ(model[2]->localRotation(), knee->localRotation());
}

}  // namespace
