// The common bullet trail's flight: the launch toward a point with its 3-m streak rule, the first
// frame that holds, the mission pause, real-time pace in slow motion, the arrival past the target,
// the removal (destroyed, or deactivated and launched again) and the bullet hole it leaves.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/destruction_simple.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class BulletTrailTest : public coverline::testing::EngineTest {
 protected:
  // A started trail at the origin with a streak and particles on children.
  bulletTrailMove* Trail(bool withStreak = true) {
    engine::GameObject* go = engine::GameObject::Create("trail");
    auto* trail = go->AddComponent<bulletTrailMove>();
    if (withStreak) {
      engine::GameObject* streak = engine::GameObject::Create("streak");
      streak->transform()->SetParent(go->transform(), false);
      streak->SetActive(false);
      trail->bulletline = streak;
    }
    engine::GameObject* fx = engine::GameObject::Create("fx");
    fx->transform()->SetParent(go->transform(), false);
    trail->myparticles = fx->AddComponent<engine::ParticleSystem>();
    Step();
    return trail;
  }
  static float Z(const bulletTrailMove* t) { return t->transform()->position().z; }
};

TEST_F(BulletTrailTest, HoldsInItsFirstFrameThenFliesAndArrivesPastTheTarget) {
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  t->StarMoving(Vector3(0, 0, 5));
  EXPECT_TRUE(t->isActive);
  EXPECT_FLOAT_EQ(t->DistanceBet, 5);
  EXPECT_GT(t->transform()->forward().z, 0.999f);
  Step();
  EXPECT_FLOAT_EQ(Z(t), 0) << "the first frame does not move";
  EXPECT_TRUE(t->particlesStarted);
  Step();
  const float step = 200.0f * engine::Time::deltaTime();
  EXPECT_NEAR(Z(t), step, 1e-3f);
  EXPECT_TRUE(t->isActive);
  Step();
  EXPECT_NEAR(Z(t), 2 * step, 1e-3f) << "not pulled back to the target";
  EXPECT_GT(Z(t), 5);
  EXPECT_FALSE(t->isActive);
  EXPECT_FALSE(t->myparticles->isPlaying());
  EXPECT_FALSE(t->gameObject()->activeSelf()) << "kept for its owner, deactivated at once";
}

TEST_F(BulletTrailTest, WithoutAStreakItIsDestroyedInItsArrivalFrame) {
  bulletTrailMove* t = Trail(false);
  engine::Ref<engine::GameObject> go(t->gameObject());
  t->StarMoving(Vector3(0, 0, 5));
  Step(2);
  EXPECT_TRUE(go);
  Step();
  EXPECT_FALSE(go);
}

struct StreakCase {
  const char* name;
  float distance;
  bool shown;
};

class BulletTrailStreakTest : public BulletTrailTest,
                              public ::testing::WithParamInterface<StreakCase> {};

TEST_P(BulletTrailStreakTest, ThePointLaunchShowsTheStreakFromThreeMetres) {
  const StreakCase& c = GetParam();
  bulletTrailMove* t = Trail();
  t->myparticles->gameObject()->SetActive(false);
  t->StarMoving(Vector3(0, 0, c.distance));
  EXPECT_EQ(t->bulletline->activeSelf(), c.shown);
  EXPECT_EQ(t->myparticles->gameObject()->activeSelf(), c.shown);
}

const StreakCase kStreakCases[] = {
    {"JustUnderThreeMetresHidden", 2.99f, false},
    {"ExactlyThreeMetresShown", 3, true},
    {"FarShown", 50, true},
};
INSTANTIATE_TEST_SUITE_P(Streak, BulletTrailStreakTest, ::testing::ValuesIn(kStreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTrailTest, AStreakedTrailHidesOnArrivalAndGoesOneAndAHalfSecondsLater) {
  bulletTrailMove* t = Trail();
  engine::Ref<engine::GameObject> go(t->gameObject());
  t->StarMoving(Vector3(0, 0, 4));
  Step(3);
  ASSERT_FALSE(t->isActive);
  EXPECT_FALSE(t->bulletline->activeSelf());
  RunFor(1.4);
  EXPECT_TRUE(go);
  RunFor(0.2);
  EXPECT_FALSE(go);
}

TEST_F(BulletTrailTest, AKeptTrailIsDeactivatedAndFliesAgainFromItsFirstFrame) {
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  t->StarMoving(Vector3(0, 0, 4));
  Step(3);
  ASSERT_FALSE(t->gameObject()->activeSelf());
  t->gameObject()->SetActive(true);
  t->transform()->setPosition(Vector3(0, 0, 0));
  t->StarMoving(Vector3(0, 0, 30));
  Step();
  EXPECT_GT(Z(t), 0) << "the counter stays as the first flight left it";
  EXPECT_TRUE(t->isActive);
}

TEST_F(BulletTrailTest, HoldsStillWhileTheMissionIsPaused) {
  auto* mission = engine::GameObject::Create("mission")->AddComponent<SceneController>();
  bulletTrailMove* t = Trail(false);
  t->StarMoving(Vector3(0, 0, 100));
  Step(2);
  const float z = Z(t);
  ASSERT_GT(z, 0);
  mission->isPaused = true;
  Step(5);
  EXPECT_FLOAT_EQ(Z(t), z);
  mission->isPaused = false;
  Step();
  EXPECT_GT(Z(t), z);
}

struct SlowMotionCase {
  const char* name;
  bool ignoreTimeScale;
  float speedShare;  // of the real-time speed
};

class BulletTrailSlowMotionTest : public BulletTrailTest,
                                  public ::testing::WithParamInterface<SlowMotionCase> {};

TEST_P(BulletTrailSlowMotionTest, InSlowMotionOnlyATrailThatIgnoresTheTimeScaleKeepsItsPace) {
  const SlowMotionCase& c = GetParam();
  auto* scaler = engine::GameObject::Create("timescaling")->AddComponent<TIMESCALING>();
  Step();
  ASSERT_EQ(TIMESCALING::_instance, scaler);
  engine::Time::setTimeScale(0.25f);
  scaler->InvFactorSlowMotion = 4;
  bulletTrailMove* t = Trail(false);
  t->IgnoreTimeScale = c.ignoreTimeScale;
  t->StarMoving(Vector3(0, 0, 1000));
  Step();
  const float z = Z(t);
  Step();
  EXPECT_NEAR(Z(t) - z, 200 * engine::Time::unscaledDeltaTime() * c.speedShare, 1e-3f);
}

const SlowMotionCase kSlowMotionCases[] = {
    {"IgnoringTheTimeScaleKeepsRealTimePace", true, 1},
    {"OtherwiseSlowsWithTheGame", false, 0.25f},
};
INSTANTIATE_TEST_SUITE_P(SlowMotion, BulletTrailSlowMotionTest,
                         ::testing::ValuesIn(kSlowMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTrailTest, ScalesFromZeroToHalfItsSizeAndCarriesItsDetachedLine) {
  engine::GameObject* go = engine::GameObject::Create("trail");
  go->SetActive(false);  // set up as a template's copy would be before it wakes
  go->transform()->setLocalScale(Vector3(2, 2, 2));
  engine::GameObject* line = engine::GameObject::Create("line");
  line->transform()->SetParent(go->transform(), false);
  auto* t = go->AddComponent<bulletTrailMove>();
  t->ModifyScaleOnMove = true;
  t->desparent_linerenderer = true;
  t->linerenderer = line;
  go->SetActive(true);
  Step();
  t->StarMoving(Vector3(0, 0, 100));
  Step();
  EXPECT_EQ(go->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_EQ(line->transform()->parent(), nullptr);
  Step();
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(line->transform()->position(), go->transform()->position());
}

TEST_F(BulletTrailTest, OnArrivalTheArrowStaysInItsAnchor) {
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  engine::GameObject* arrow = engine::GameObject::Create("arrow");
  engine::GameObject* anchor = engine::GameObject::Create("anchor");
  anchor->transform()->setPosition(Vector3(0, 0, 3));
  t->flechaobj = arrow;
  t->parentarrow = anchor;
  t->StarMoving(Vector3(0, 0, 3));
  Step(3);
  EXPECT_EQ(arrow->transform()->parent(), anchor->transform());
  EXPECT_EQ(arrow->transform()->localPosition(), Vector3(0, 0, 0));
}

struct HoleCase {
  const char* name;
  bool hitSomething;     // the shooter gave the object it hit
  bool generate;         // GenerateBulletHole
  bool onDestructible;   // the hit object is a part of a destructible
  const char* tag;       // the hit object's surface
  const char* holeName;  // the hole made, or null for none
};

class BulletTrailHoleTest : public BulletTrailTest,
                            public ::testing::WithParamInterface<HoleCase> {};

TEST_P(BulletTrailHoleTest, OnArrivalTheHitObjectGetsAHoleOfItsSurface) {
  const HoleCase& c = GetParam();
  engine::GameObject* wall = engine::GameObject::Create("wall");
  engine::GameObject* face = engine::GameObject::Create("face");
  face->transform()->SetParent(wall->transform(), false);
  face->setTag(c.tag);
  if (c.onDestructible) wall->AddComponent<DestructionSimple>();
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  t->GenerateBulletHole = c.generate;
  if (c.hitSomething) t->objimpact = face;
  t->targetNormal = Vector3(0, 0, -1);
  t->StarMoving(Vector3(0, 0, 4));
  Step(3);
  ASSERT_FALSE(t->isActive);
  const std::string name = std::string(c.holeName ? c.holeName : "bulletholeconcrete") + "(Clone)";
  engine::GameObject* hole = engine::GameObject::Find(name);
  if (!hole) hole = engine::GameObject::Find("wall/" + name);
  if (!c.holeName) {
    EXPECT_EQ(hole, nullptr);
    return;
  }
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->transform()->position(), Vector3(0, 0, 4)) << "at the target point";
  EXPECT_GT(Vector3::Dot(hole->transform()->forward(), Vector3(0, 0, -1)), 0.999f)
      << "facing along the surface normal";
  EXPECT_EQ(hole->transform()->parent(), c.onDestructible ? wall->transform() : nullptr)
      << "kept on a destructible, else at the top of the scene";
}

const HoleCase kHoleCases[] = {
    {"MetalWall", true, true, false, "metal", "bulletholeMetal"},
    {"UntaggedFallsBackToConcrete", true, true, false, "", "bulletholeconcrete"},
    {"OnADestructibleStaysWithIt", true, true, true, "glass", "bulletholeglass"},
    {"NothingHitNoHole", false, true, false, "metal", nullptr},
    {"HolesSwitchedOffNoHole", true, false, false, "metal", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Holes, BulletTrailHoleTest, ::testing::ValuesIn(kHoleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
