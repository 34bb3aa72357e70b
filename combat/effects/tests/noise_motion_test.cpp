// The idle motions of level props: the two hovers (a mine's, activated later by its smart object,
// and the carried grenades', all starting their noise curve together), the jitters around the
// parent's origin and around a start point with the jitter's timed removal, the random jumps of
// RandomRangePos, and the float riding the water behind a boat.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/noise_motion.h"
#include "combat/effects/ocean_bouncy.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "platform/water/water_surface.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::Quaternion;
using engine::Vector3;

constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

bool Within(const Vector3& p, const Vector3& centre, const Vector3& half) {
  const Vector3 d = p - centre;
  return std::abs(d.x) <= half.x + kEps && std::abs(d.y) <= half.y + kEps &&
         std::abs(d.z) <= half.z + kEps;
}

class NoiseMotionTest : public EngineTest {
 protected:
  engine::GameObject* Prop(const char* name, Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setLocalPosition(at);
    return go;
  }
};

// ------------------------------------------------------------------ hovers

TEST_F(NoiseMotionTest, AMineHoversActivateTimeAfterItsSmartObjectArmsItFromItsPoseThen) {
  engine::GameObject* mine = Prop("mine", {1, 0, 2});
  flyperlin* hover = mine->AddComponent<flyperlin>();
  hover->enableflyRotation = true;
  hover->FlyingNoiseWeightsRotation = {0, 40, 0};  // degrees, enough to see in one frame
  Step();
  EXPECT_FALSE(hover->active());  // not automatic: waits for the smart object
  hover->ActivateOn();
  RunFor(1.5);
  EXPECT_FALSE(hover->active());
  ExpectNear(mine->transform()->localPosition(), {1, 0, 2});
  mine->transform()->setLocalPosition({1, 0.5f, 2});  // where it lies when the hover starts
  mine->transform()->setLocalEulerAngles({0, 90, 0});
  RunFor(0.2);
  ASSERT_TRUE(hover->active());
  ExpectNear(hover->originalpos(), {1, 0.5f, 2});

  // Each frame a step of LerpSpeed from the rest pose towards it plus noise of game time.
  hover->Activate();
  const Vector3 rest = mine->transform()->localPosition();
  const Vector3 restAngles = mine->transform()->localEulerAngles();
  Step();
  const float n = engine::Mathf::PerlinNoise(0.5f, engine::Time::time());
  const Vector3 w(0.02f, 1, 0.02f);
  ExpectNear(mine->transform()->localPosition(), Vector3::Lerp(rest, rest + w * n, 0.03f));
  const Vector3 turn(0, 40 * n, 0);
  const Quaternion want = Quaternion::Euler(Vector3::Lerp(restAngles, restAngles + turn, 0.03f));
  EXPECT_LT(Quaternion::Angle(mine->transform()->localRotation(), want), 0.05f);
  EXPECT_GT(Quaternion::Angle(mine->transform()->localRotation(), Quaternion::Euler(restAngles)),
            0.2f);

  // The blast switches it off: it stays where it is.
  hover->setEnabled(false);
  const Vector3 stopped = mine->transform()->localPosition();
  RunFor(1);
  ExpectNear(mine->transform()->localPosition(), stopped);
}

TEST_F(NoiseMotionTest, AnAutomaticHoverStartsByItselfAfterActivateTime) {
  flyperlin* hover = Prop("drone", {0, 3, 0})->AddComponent<flyperlin>();
  hover->automaticActivate = true;
  hover->activateTime = 0.5f;
  RunFor(0.45);
  EXPECT_FALSE(hover->active());
  RunFor(0.1);
  EXPECT_TRUE(hover->active());
  // Over a while the hover stays in the band the weights allow above the rest point.
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_TRUE(
        Within(hover->transform()->localPosition(), {0.01f, 3.5f, 0.01f}, {0.01f, 0.5f, 0.01f}));
  }
}

TEST_F(NoiseMotionTest, CarriedGrenadesActivatedAtDifferentTimesFollowTheSameNoiseCurve) {
  auto Carried = [&](Vector3 at) {
    engine::GameObject* grenade = Prop("grenade", at);
    PerlinFloatingObject* f = Prop("holder", {})->AddComponent<PerlinFloatingObject>();
    f->tr = grenade->transform();
    f->automaticActivate = true;
    f->LerpSpeed = 1;  // straight onto the curve, to compare the curves themselves
    return f;
  };
  // Heights above the rest point over the first frames of the hover.
  auto Curve = [&](PerlinFloatingObject* f) {
    std::vector<float> ys;
    for (int i = 0; i < 40; ++i) {
      Step();
      ys.push_back(f->tr->localPosition().y - 1);
    }
    return ys;
  };
  PerlinFloatingObject* first = Carried({0, 1, 0});
  Step();
  EXPECT_TRUE(first->active());  // at once: never activated before
  EXPECT_FLOAT_EQ(first->activateTime(), engine::Time::time());
  const std::vector<float> a = Curve(first);
  RunFor(1.3);
  PerlinFloatingObject* late = Carried({9, 1, 0});
  Step();
  const std::vector<float> b = Curve(late);
  EXPECT_EQ(late->transform()->localPosition(), Vector3());  // the holder itself stays
  bool varies = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i], b[i], 1e-3) << i;
    varies |= std::abs(a[i] - a[0]) > 1e-3f;
  }
  EXPECT_TRUE(varies);
}

TEST_F(NoiseMotionTest, AFloatingObjectActivatedAgainWaitsAsLongAsTheTimeOfItsLastActivation) {
  PerlinFloatingObject* f = Prop("grenade", {})->AddComponent<PerlinFloatingObject>();
  RunFor(1);
  f->Activate();
  const float at = f->activateTime();
  EXPECT_GT(at, 0.9f);
  f->ActivateOn();
  RunFor(at - 0.1f);
  EXPECT_FLOAT_EQ(f->activateTime(), at);
  RunFor(0.2);
  EXPECT_GT(f->activateTime(), at);
}

// ------------------------------------------------------------------ jitter

TEST_F(NoiseMotionTest, AJitterRemovesItsObjectOrSwitchesItselfOffAfterTimeToHide) {
  struct {
    const char* name;
    bool hide, disable;
    bool objectAfter, enabledAfter;
  } const cases[] = {{"DefaultRemovesTheObject", true, false, false, false},
                     {"SwitchesItselfOff", false, true, true, false},
                     {"KeepsGoing", false, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* go = Prop("spark", {});
    PerlinOffset* j = go->AddComponent<PerlinOffset>();
    j->isHideOnTime = c.hide;
    j->isEnableOnTime = c.disable;
    engine::Ref<engine::GameObject> ref = go;
    RunFor(1.95);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(j->enabled());
    RunFor(0.1);
    EXPECT_EQ(static_cast<bool>(ref), c.objectAfter);
    if (ref) EXPECT_EQ(j->enabled(), c.enabledAfter);
    if (ref) engine::Destroy(go);
    Step();
  }
}

TEST_F(NoiseMotionTest, JittersStayInTheirMarginAroundTheParentOriginOrTheirStartPoint) {
  engine::GameObject* parent = Prop("parent", {10, 0, 0});
  engine::GameObject* a = Prop("aroundOrigin", {});
  a->transform()->SetParent(parent->transform(), false);
  PerlinOffset* offset = a->AddComponent<PerlinOffset>();
  offset->isHideOnTime = false;
  offset->RandomMargin = {0.1f, 0.2f, 0.3f};
  engine::GameObject* b = Prop("aroundStart", {});
  b->transform()->SetParent(parent->transform(), false);
  b->transform()->setLocalPosition({0, 4, 0});
  PerlinRandOffset* rand = b->AddComponent<PerlinRandOffset>();
  rand->RandomMargin = {0.1f, 0.2f, 0.3f};
  Step();
  ExpectNear(rand->Localpos(), {0, 4, 0});
  bool movedA = false, movedB = false;
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_TRUE(Within(a->transform()->localPosition(), {}, {0.1f, 0.2f, 0.3f}));
    ASSERT_TRUE(Within(b->transform()->localPosition(), {0, 4, 0}, {0.1f, 0.2f, 0.3f}));
    movedA |= a->transform()->localPosition() != Vector3();
    movedB |= b->transform()->localPosition() != Vector3(0, 4, 0);
  }
  EXPECT_TRUE(movedA);
  EXPECT_TRUE(movedB);
}

TEST_F(NoiseMotionTest, AJitterWithoutMarginEasesBackAtFiveTimesTheFrameTime) {
  engine::GameObject* go = Prop("spark", {1, 0, 0});
  PerlinOffset* j = go->AddComponent<PerlinOffset>();
  j->RandomMargin = {};
  engine::GameObject* other = Prop("dust", {0, 1, 0});
  PerlinRandOffset* r = other->AddComponent<PerlinRandOffset>();
  r->RandomMargin = {};
  Step();  // started: both take their first step
  ExpectNear(go->transform()->localPosition(), {1 - 5.0f / 60, 0, 0});
  ExpectNear(other->transform()->localPosition(), {0, 1, 0});
}

// ------------------------------------------------------------------ random jumps

TEST_F(NoiseMotionTest, RandomJumpsLandInTheRangeBetweenUpdateTimeAndItsRandomExtra) {
  engine::GameObject* go = Prop("light", {2, 3, 4});
  RandomRangePos* r = go->AddComponent<RandomRangePos>();
  r->range = {1, 0, 0.5f};
  Step();
  ExpectNear(r->startPosition(), {2, 3, 4});
  std::vector<float> jumps;
  Vector3 last = go->transform()->localPosition();
  for (int i = 0; i < 60 * 30; ++i) {
    Step();
    const Vector3 p = go->transform()->localPosition();
    if (p != last) jumps.push_back(engine::Time::time());
    last = p;
    ASSERT_TRUE(Within(p, {2, 3, 4}, {1, 0, 0.5f}));
  }
  ASSERT_GE(jumps.size(), 10u);
  for (size_t i = 1; i < jumps.size(); ++i) {
    EXPECT_GE(jumps[i] - jumps[i - 1], 1 - 0.02f);
    EXPECT_LE(jumps[i] - jumps[i - 1], 2.5f + 0.02f);
  }
}

TEST_F(NoiseMotionTest, WithNoRangeTheTargetIsPutBackOnEveryTick) {
  engine::GameObject* go = Prop("light", {2, 3, 4});
  go->AddComponent<RandomRangePos>();
  Step();
  go->transform()->setLocalPosition({9, 9, 9});
  RunFor(2.6);
  ExpectNear(go->transform()->localPosition(), {2, 3, 4});
}

TEST_F(NoiseMotionTest, DisablingPutsBackItsOwnPositionNotTheTargets) {
  engine::GameObject* go = Prop("lamp", {2, 3, 4});
  engine::GameObject* target = Prop("bulb", {0, 0, 0});
  // Set before it wakes, as a scene does.
  go->SetActive(false);
  RandomRangePos* r = go->AddComponent<RandomRangePos>();
  r->Target = target->transform();
  r->range = {1, 1, 1};
  go->SetActive(true);
  RunFor(2.6);
  const Vector3 moved = target->transform()->localPosition();
  EXPECT_NE(moved, Vector3());
  EXPECT_TRUE(Within(moved, {2, 3, 4}, {1, 1, 1}));  // around the lamp's start, not the bulb's
  go->transform()->setLocalPosition({7, 7, 7});
  r->setEnabled(false);
  ExpectNear(go->transform()->localPosition(), {2, 3, 4});
  ExpectNear(target->transform()->localPosition(), moved);
  RunFor(3);  // the loop is stopped
  ExpectNear(target->transform()->localPosition(), moved);
}

// ------------------------------------------------------------------ float on the water

// Water rising 0.1 per metre northwards, for telling the two sample points apart.
class SlopedWater : public engine::Behaviour, public WaterSurface {
 public:
  float WaterHeight(float, float z) const override { return 0.1f * z; }
};

class OceanBouncyTest : public NoiseMotionTest {
 protected:
  // A boat at the origin heading north (+Z), and a float that starts as its child.
  ocean_bouncy* Float() {
    boat = Prop("boat", {});
    engine::GameObject* go = Prop("float", {0, 0, -2});
    go->transform()->SetParent(boat->transform(), false);
    ocean_bouncy* f = go->AddComponent<ocean_bouncy>();
    f->followObj = boat->transform();
    return f;
  }
  engine::GameObject* boat = nullptr;
};

TEST_F(OceanBouncyTest, TheFloatRisesToTheMeanHeightUnderItsTwoSamplePoints) {
  struct {
    const char* name;
    float forwardmul, mag;
    float height;  // mag x the mean of the heights 9 - forwardmul and 3 - forwardmul ahead
  } const cases[] = {{"Default", 3, 1, 0.3f},
                     {"PointsFurtherAhead", 0, 1, 0.6f},
                     {"HalfTheSwell", 3, 0.5f, 0.15f}};
  Prop("sea", {})->AddComponent<SlopedWater>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ocean_bouncy* f = Float();
    f->forwardmul = c.forwardmul;
    f->mag = c.mag;
    f->offset = {0, 0.1f, -3};
    Step();
    EXPECT_EQ(f->transform()->parent(), nullptr);            // it left the boat
    EXPECT_NEAR(f->finalY(), c.height * (0.5f / 60), 1e-4);  // one frame's approach from 0
    RunFor(30);
    EXPECT_NEAR(f->finalY(), c.height, 1e-3);
    ExpectNear(f->transform()->position(), {0, c.height + 0.1f, -3}, 1e-3f);
    engine::Destroy(f->gameObject());
    engine::Destroy(boat);
    Step();
  }
}

TEST_F(OceanBouncyTest, TheFloatFollowsTheBoatAndLeansWithTheSwellUnderIt) {
  engine::GameObject* sea = Prop("sea", {0, 2, 0});
  sea->AddComponent<FlatWaterSurface>();
  ocean_bouncy* f = Float();
  f->offset_rot = {0, 180, 0};
  boat->transform()->setPosition({5, 0, 1});
  RunFor(40);
  ExpectNear(f->transform()->position(), {5, 2, 1}, 1e-3f);
  // Both heights raise the look direction: (6 ahead) + 2 x 2 up.
  const Quaternion want = Quaternion::LookRotation({0, 4, 6}) * Quaternion::Euler(0, 180, 0);
  EXPECT_LT(Quaternion::Angle(f->transform()->rotation(), want), 0.5f);
}

TEST_F(OceanBouncyTest, WithoutWaterTheFloatHoldsStill) {
  ocean_bouncy* f = Float();
  Step();
  const Vector3 at = f->transform()->position();
  boat->transform()->setPosition({5, 0, 1});
  RunFor(1);
  EXPECT_EQ(f->transform()->position(), at);
}

}  // namespace
