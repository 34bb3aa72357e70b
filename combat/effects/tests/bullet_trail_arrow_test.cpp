// The arrow trail: the anchor and the direction prepared from the shot's hit, the arrow model stuck
// with its tilt on arrival, the alarm raised only when the arrow hit something, the hit records
// gathered at launch and applied on arrival, and the trail kept until they have all landed.

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_arrow.h"
#include "combat/effects/destruction_simple.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Gives the tests one trail, one arrow model and one crate straight ahead, and fires by a fixed
// sequence. UpdateFlechaTarget takes the hit, makes the anchor and gathers the hit records, then
// StarMoving sends the trail off, and frames are stepped until isActive drops. Over the crate's 4
// m the trail is still under way after two frames and arrives in the third, so the step counts in
// the tests below depend on this distance.
class ArrowTrailTest : public coverline::testing::EngineTest {
 protected:
  // A trail at the origin with an arrow model, and a crate whose near face is 4 m ahead.
  void SetUp() override {
    EngineTest::SetUp();
    crate = engine::GameObject::Create("crate");
    crate->transform()->setPosition(Vector3(0, 0, 4.5f));
    crate->AddComponent<engine::BoxCollider>();
    engine::GameObject* go = engine::GameObject::Create("arrow_trail");
    trail = go->AddComponent<bulletTrailArrow>();
    arrow = engine::GameObject::Create("arrow");
    trail->flechaobj = arrow;
    Step();
  }
  // The hit of a shot from the origin straight ahead.
  engine::RaycastHit Hit() const {
    // The ray starts at the world origin and not at the trail, so moving the trail changes the
    // arrow's direction but not the hit point.
    auto hit = engine::Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1));
    EXPECT_TRUE(hit);
    // After a miss the expectation has already failed; the empty record only avoids reading an
    // optional without a value.
    return hit.value_or(engine::RaycastHit{});
  }
  // Shoots the crate and steps until the trail has arrived.
  void ShootTheCrate() {
    // A trail used for several shots must start from the origin again to fly the same 4 m in the
    // same three frames.
    trail->transform()->setPosition(Vector3(0, 0, 0));
    const engine::RaycastHit hit = Hit();
    trail->UpdateFlechaTarget(hit);
    trail->StarMoving(hit.point);
    Step(3);
  }

  engine::GameObject* crate = nullptr;
  // Kept apart from the trail's own link, so a test can clear flechaobj and still look at the
  // model.
  engine::GameObject* arrow = nullptr;
  bulletTrailArrow* trail = nullptr;
};

TEST_F(ArrowTrailTest, TheHitPreparesAnAnchorInTheTargetAndTheDirectionBackToTheBow) {
  trail->transform()->setPosition(Vector3(0, 3, 0));
  engine::RaycastHit hit = Hit();
  trail->UpdateFlechaTarget(hit);
  ASSERT_TRUE(trail->parentarrow);
  EXPECT_EQ(trail->parentarrow->transform()->parent(), crate->transform());
  EXPECT_NEAR(Vector3::Distance(trail->parentarrow->transform()->position(), hit.point), 0, 1e-4f);
  // From the hit at (0, 0, 4) back to the trail at (0, 3, 0) is (0, 3, -4), 5 m long, which gives
  // (0, 0.6, -0.8) at unit length.
  EXPECT_NEAR(Vector3::Distance(trail->DirectionArrow, Vector3(0, 0.6f, -0.8f)), 0, 1e-4f);

  // Has a point but no object, and must also clear the anchor left by the hit before it.
  engine::RaycastHit nothing;
  nothing.point = Vector3(0, 0, 9);
  trail->UpdateFlechaTarget(nothing);
  EXPECT_FALSE(trail->parentarrow) << "a record without an object makes no anchor";
  EXPECT_TRUE(trail->myhitscollector.empty());
}

TEST_F(ArrowTrailTest, TheArrowSticksInItsAnchorTiltedByWholeDegreesFromMinusFiveToFour) {
  std::set<int> tilts;
  // The tilt varies from shot to shot. With three axes each, 60 shots give 180 samples of ten
  // possible values, enough for both extremes to turn up in practice.
  for (int shot = 0; shot < 60; ++shot) {
    // Without a streak the trail is deactivated on arrival, so each new shot has to wake it.
    trail->gameObject()->SetActive(true);
    // The model still hangs in the previous shot's anchor; it is taken out and its angles zeroed
    // so that no earlier tilt enters the next measurement.
    arrow->transform()->SetParent(nullptr, false);
    arrow->transform()->setLocalEulerAngles(Vector3(0, 0, 0));
    ShootTheCrate();
    ASSERT_FALSE(trail->isActive);
    ASSERT_EQ(arrow->transform()->parent(), trail->parentarrow->transform());
    ASSERT_EQ(arrow->transform()->localPosition(), Vector3(0, 0, 0));
    const engine::Quaternion expected = trail->parentarrow->transform()->rotation();
    // Taking the anchor's rotation out leaves the tilt alone, whichever way the anchor faces.
    const Vector3 e =
        (engine::Quaternion::Inverse(expected) * arrow->transform()->rotation()).eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      // Euler angles come back from 0 to 360, so a tilt of -5 reads as 355 and is brought back to
      // -5 here.
      const float signedAngle = a > 180 ? a - 360 : a;
      const int whole = static_cast<int>(std::lround(signedAngle));
      EXPECT_NEAR(signedAngle, whole, 0.05f);
      tilts.insert(whole);
    }
  }
  EXPECT_EQ(*tilts.begin(), -5);
  EXPECT_EQ(*tilts.rbegin(), 4);
}

struct AlarmCase {
  const char* name;
  int records;
  bool alarmed;
};

class ArrowAlarmTest : public ArrowTrailTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(ArrowAlarmTest, AnArrowThatHitSomebodyAlarmsTheMissionAtItsAnchor) {
  const AlarmCase& c = GetParam();
  auto* mission = engine::GameObject::Create("mission")->AddComponent<SceneController>();
  Step();
  const engine::RaycastHit hit = Hit();
  trail->UpdateFlechaTarget(hit);
  // Set after UpdateFlechaTarget because that call fills the list itself. Blank records are
  // enough: the alarm depends on there being some, not on what they hold.
  trail->myhitscollector.assign(size_t(c.records), HitData{});
  trail->StarMoving(hit.point);
  Step(2);
  // A civilian yet to be alarmed joins the wave's civilians when the alarm is raised.
  mission->notAlertedCivilians.emplace_back();
  // Counted after two frames, just before the arrival frame, so the difference checked below comes
  // from that frame alone.
  const size_t civilians = mission->map_civilians_OleadaActual.size();
  Step();
  ASSERT_FALSE(trail->isActive);
  EXPECT_EQ(arrow->transform()->parent(), trail->parentarrow->transform()) << "sticks either way";
  EXPECT_EQ(mission->map_civilians_OleadaActual.size(), civilians + (c.alarmed ? 1 : 0));
  EXPECT_TRUE(trail->myhitscollector.empty()) << "a list is applied once";
}

const AlarmCase kAlarmCases[] = {
    {"HitRecordsRaiseTheAlarm", 2, true},
    {"NoRecordsNoAlarm", 0, false},
};
INSTANTIATE_TEST_SUITE_P(Alarm, ArrowAlarmTest, ::testing::ValuesIn(kAlarmCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowTrailTest, WithoutAnArrowModelItSticksNothingAndAppliesNothing) {
  trail->flechaobj = nullptr;
  const engine::RaycastHit hit = Hit();
  trail->UpdateFlechaTarget(hit);
  // A waiting record shows that the missing model, not an empty list, is what keeps damage from
  // being applied.
  trail->myhitscollector.assign(1, HitData{});
  trail->StarMoving(hit.point);
  Step(3);
  EXPECT_FALSE(trail->isActive);
  EXPECT_FALSE(trail->applyingDamage());
  EXPECT_EQ(arrow->transform()->parent(), nullptr);
}

struct ArrowDamageCase {
  const char* name;
  bool withStreak;
};

class ArrowDamageTest : public ArrowTrailTest,
                        public ::testing::WithParamInterface<ArrowDamageCase> {};

TEST_P(ArrowDamageTest, TheRecordsGatheredAtLaunchLandOnArrivalInPriorityOrderEveryOne) {
  const ArrowDamageCase& c = GetParam();
  if (c.withStreak) {
    engine::GameObject* streak = engine::GameObject::Create("streak");
    streak->transform()->SetParent(trail->transform(), false);
    trail->bulletline = streak;
  }
  // Three destructible plates stuck on the crate's face, where the arrow lands.
  DestructionSimple* plates[3];
  // Deliberately out of creation order: the plates must be hit as 1, 2, 0, which neither creation
  // order nor its reverse would give.
  const int priorities[3] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* plate = engine::GameObject::Create("plate");
    // At 0.02 m thick the plates span z 4.01 to 4.03, just behind the crate's face at 4, so the
    // ray still hits the crate first and the flight stays 4 m.
    plate->transform()->setPosition(Vector3(0, 0, 4.02f));
    plate->AddComponent<engine::BoxCollider>()->setSize(Vector3(0.3f, 0.3f, 0.02f));
    plates[i] = plate->AddComponent<DestructionSimple>();
    plates[i]->initialDamage = plates[i]->actualDamage = 100;
    plates[i]->PrioridadEnLaExplosion = priorities[i];
  }
  // Must be set before UpdateFlechaTarget, which gathers the records at launch.
  trail->LayerHit = engine::LayerMask::Everything();
  const engine::RaycastHit hit = Hit();
  trail->UpdateFlechaTarget(hit);
  ASSERT_EQ(trail->myhitscollector.size(), 3u) << "gathered at launch";
  EXPECT_FLOAT_EQ(plates[0]->actualDamage, 100) << "nothing lands before arrival";
  trail->StarMoving(hit.point);
  Step(2);
  EXPECT_FLOAT_EQ(plates[1]->actualDamage, 100);
  Step();  // arrival
  ASSERT_FALSE(trail->isActive);
  // Each record takes 80 of a plate's 100. One lands on arrival, the next a frame later and the
  // last within the following 0.1 s.
  EXPECT_FLOAT_EQ(plates[1]->actualDamage, 20) << "the smallest priority first, at once";
  EXPECT_FLOAT_EQ(plates[2]->actualDamage, 100);
  EXPECT_TRUE(trail->gameObject()->activeSelf()) << "kept while its records land";
  Step();
  EXPECT_FLOAT_EQ(plates[2]->actualDamage, 20);
  EXPECT_FLOAT_EQ(plates[0]->actualDamage, 100);
  RunFor(0.1);
  EXPECT_FLOAT_EQ(plates[0]->actualDamage, 20);
  EXPECT_FALSE(trail->applyingDamage());
  // With every record landed, a trail without a streak is already inactive, while one with a
  // streak is still within the 1.5 s it is kept after arrival.
  EXPECT_EQ(trail->gameObject()->activeSelf(), c.withStreak) << "then removed";
}

const ArrowDamageCase kArrowDamageCases[] = {
    {"WithoutAStreak", false},
    {"WithAStreak", true},
};
INSTANTIATE_TEST_SUITE_P(Damage, ArrowDamageTest, ::testing::ValuesIn(kArrowDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ArrowEndCase {
  const char* name;
  bool withStreak;
  double keptFor;  // seconds from arrival to deactivation
};

class ArrowEndTest : public ArrowTrailTest, public ::testing::WithParamInterface<ArrowEndCase> {};

TEST_P(ArrowEndTest, AnArrivedArrowTrailIsDeactivatedNeverDestroyed) {
  const ArrowEndCase& c = GetParam();
  if (c.withStreak) {
    engine::GameObject* streak = engine::GameObject::Create("streak");
    streak->transform()->SetParent(trail->transform(), false);
    trail->bulletline = streak;
  }
  // A Ref turns false once its object is destroyed, which lets the end of the test tell a
  // deactivated trail from a destroyed one.
  engine::Ref<engine::GameObject> go(trail->gameObject());
  ShootTheCrate();
  ASSERT_FALSE(trail->isActive);
  if (c.keptFor > 0) {
    EXPECT_TRUE(go->activeSelf());
    // Checks both sides of the limit: still active at 1.45 s, inactive by 1.55 s.
    RunFor(c.keptFor - 0.05);
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.1);
  }
  ASSERT_TRUE(go);
  EXPECT_FALSE(go->activeSelf());
}

const ArrowEndCase kArrowEndCases[] = {
    {"WithoutAStreakAtOnce", false, 0},
    {"WithAStreakOneAndAHalfSecondsLater", true, 1.5},
};
INSTANTIATE_TEST_SUITE_P(End, ArrowEndTest, ::testing::ValuesIn(kArrowEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
