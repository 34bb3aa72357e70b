// The spider's turret: its body turns a few degrees per frame toward a target and its mounts
// pitch, it returns to neutral, tells whether a point is in its line of fire, spins its barrels
// up and down (a new ramp replacing a running one), fires from its barrels in turns and pulses or
// turns down its lights.

#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/spiders/spider_aim.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class SpiderAimTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* turret = GameObject::Create("turret");
    aim = turret->AddComponent<SpiderAim>();
    mount1 = Child("mount1", turret->transform(), Vector3(0.5f, 0, 0));
    mount2 = Child("mount2", turret->transform(), Vector3(-0.5f, 0, 0));
    aim->AimCanon1 = mount1;
    aim->AimCanon2 = mount2;
    aim->canon1 = Child("barrel1", mount1, Vector3(0, 0, 1));
    aim->canon2 = Child("barrel2", mount2, Vector3(0, 0, 1));
    aim->spawnFire_canon1 = Child("flash1", aim->canon1.get(), Vector3(0, 0, 1))->gameObject();
    aim->spawnFire_canon2 = Child("flash2", aim->canon2.get(), Vector3(0, 0, 1))->gameObject();
    // The parts must hang in place before this first frame, because set-up works on them: it hides
    // the two flashes, which BarrelsFireInTurns later relies on.
    Step();  // starts: initialised
  }

  static Transform* Child(const std::string& name, Transform* parent, Vector3 at) {
    Transform* t = GameObject::Create(name)->transform();
    // The parent comes first, since `at` is meant relative to it; a local position set before that
    // would be relative to the world.
    t->setParent(parent);
    t->setLocalPosition(at);
    return t;
  }

  // Degrees between the turret body's forward and the flat direction to `p`.
  float BodyOffBy(Vector3 p) const {
    const Transform* body = aim->transform();
    Vector3 to = p - body->position();
    // Height is dropped because the body only turns level: a target at (-10, 4, 0) counts as 90
    // degrees off, just like one at (-10, 0, 0).
    to.y = 0;
    return Vector3::Angle(body->forward(), to);
  }

  SpiderAim* aim = nullptr;
  Transform* mount1 = nullptr;
  Transform* mount2 = nullptr;
};

struct TurnCase {
  std::string name;
  Vector3 target;
  // The flat angle divided by 5 degrees and rounded up: 90 / 5 = 18 and 180 / 5 = 36, while (1, 0,
  // 10) lies about 5.7 degrees to the right and so needs 2.
  int framesToFace;  // aim steps, the first one at the order
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages; without it the struct would be dumped as raw bytes.
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class SpiderAimTurnTest : public SpiderAimTest, public ::testing::WithParamInterface<TurnCase> {};

const TurnCase kTurns[] = {
    {"RightSide", Vector3(10, 0, 0), 18},
    {"LeftSideAndAbove", Vector3(-10, 4, 0), 18},
    {"StraightBehind", Vector3(0, 0, -10), 36},
    {"AheadSlightlyRight", Vector3(1, 0, 10), 2},
};

TEST_P(SpiderAimTurnTest, BodyTurnsAtMostFiveDegreesAFrame) {
  const TurnCase& c = GetParam();
  Transform* target = GameObject::Create("target")->transform();
  target->setPosition(c.target);
  const float start = BodyOffBy(c.target);
  aim->AimTo(target);
  // Starts at 1 because AimTo makes the first turn itself: for a target at 90 degrees it leaves
  // 85, and 17 frames do the rest.
  int steps = 1;
  float last = start;
  // The cap of 100 keeps a turret that fails to reach its target from looping forever; the step
  // count checked below then fails the test instead.
  while (BodyOffBy(c.target) > 0.01f && steps < 100) {
    const float now = BodyOffBy(c.target);
    EXPECT_LE(last - now, 5.01f);
    last = now;
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, c.framesToFace);
  EXPECT_NEAR(Vector3::Dot(aim->transform()->up(), Vector3::up()), 1, 1e-4f)
      << "the body stays level";
  Step(5);
  EXPECT_LT(BodyOffBy(c.target), 0.01f) << "it keeps facing the target";
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, SpiderAimTurnTest, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpiderAimTest, MountsFaceAnObjectAtOnceAndAPointStepwise) {
  Transform* target = GameObject::Create("target")->transform();
  target->setPosition(Vector3(0, 10, 10));  // straight ahead, 45 degrees up
  aim->AimTo(target);
  // The mounts sit 0.5 to either side of the body, yet the expected direction has no sideways
  // part, since a mount does not turn toward the middle.
  const Vector3 to = Vector3(0, 1, 1).normalized();  // a mount only pitches
  EXPECT_NEAR(Vector3::Dot(mount1->forward(), to), 1, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(mount2->forward(), to), 1, 1e-4f);

  aim->AimTo(Vector3(0, -10, 10));  // now 90 degrees below where it looks
  // Measured against the old direction `to`: the point asks for a swing from 45 degrees up to 45
  // degrees down, and one call covers 5 of those 90 degrees.
  EXPECT_NEAR(Vector3::Angle(mount1->forward(), to), 5, 0.01f);
}

// The return handle outlives the movement: it is still held after the body has reached neutral,
// and a new order is what clears it. A plain StopAim therefore acts differently depending on
// whether a return is held.
TEST_F(SpiderAimTest, ReturnToNeutralThenStopAimWaitsForTheNextOrder) {
  Transform* target = GameObject::Create("target")->transform();
  target->setPosition(Vector3(10, 0, 0));
  aim->AimTo(target);
  Step(9);
  // The order and the nine frames make ten turns of 5 degrees, so 50 of the 90 degrees are done
  // and 40 remain.
  EXPECT_NEAR(BodyOffBy(Vector3(10, 0, 0)), 40, 0.01f);
  aim->StopAim(true);
  EXPECT_TRUE(aim->HasReturnHandle());
  RunFor(2.1);
  EXPECT_LT(Quaternion::Angle(aim->transform()->localRotation(), Quaternion::identity()), 0.01f);

  aim->StopAim(false);  // held return: nothing
  EXPECT_TRUE(aim->HasReturnHandle());
  aim->LookAt(Vector3(10, 0, 0));
  EXPECT_FALSE(aim->HasReturnHandle());
  // A few frames of turning leave the body partway, so the stop below has a running aim to halt
  // and the unchanged angle afterwards means something.
  Step(3);
  aim->StopAim(false);  // no return held: the aim stops where it is
  const float off = BodyOffBy(Vector3(10, 0, 0));
  Step(5);
  EXPECT_FLOAT_EQ(BodyOffBy(Vector3(10, 0, 0)), off);
  EXPECT_FALSE(aim->HasReturnHandle());
}

struct LofCase {
  std::string name;
  float degrees;  // off the body's forward, to the right
  float height;
  float distance;
  bool inLine;
};

void PrintTo(const LofCase& c, std::ostream* os) {
  *os << c.name;
}

class SpiderAimLofTest : public SpiderAimTest, public ::testing::WithParamInterface<LofCase> {};

// The edge of the cone lies between 41 and 42 degrees on either side. Height and distance are
// varied to show that they do not count: a point 50 up at a flat distance of 2 is still in line at
// 30 degrees.
const LofCase kLof[] = {
    {"Ahead", 0, 0, 10, true},
    {"JustInsideTheCone", 41, 0, 10, true},
    {"JustOutsideTheCone", 42, 0, 10, false},
    {"InsideTheConeHighAbove", 30, 50, 2, true},
    {"OutsideTheConeFarAway", 45, -3, 500, false},
    {"LeftEdge", -41, 0, 10, true},
    {"Behind", 180, 0, 10, false},
};

TEST_P(SpiderAimLofTest, FlatConeAboutTheForward) {
  const LofCase& c = GetParam();
  // The turret stands at the origin facing +z, so the sine gives the sideways part and the cosine
  // the forward part; a negative angle lands on the left.
  const float r = c.degrees * engine::Mathf::Deg2Rad;
  const Vector3 p(std::sin(r) * c.distance, c.height, std::cos(r) * c.distance);
  EXPECT_EQ(aim->IsInLOF(p), c.inLine);
}

INSTANTIATE_TEST_SUITE_P(Points, SpiderAimLofTest, ::testing::ValuesIn(kLof),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpiderAimTest, SpinRampsUpAndDownAndTheBarrelsStop) {
  aim->StartRotatingCanons();
  EXPECT_TRUE(aim->IsRotating());
  aim->StartRotatingCanons();  // spinning up: nothing more
  // One routine per barrel; a second start that was not ignored would bring the count to 4.
  EXPECT_EQ(aim->SpinRoutines(), 2);
  RunFor(3);
  EXPECT_FLOAT_EQ(aim->actualSpeedRotating, 1);
  const Quaternion before = aim->canon1->localRotation();
  Step();
  // At full speed a barrel turns 60 degrees per frame, far enough below 180 for Quaternion::Angle
  // to report the step itself and not the shorter way round.
  EXPECT_NEAR(Quaternion::Angle(before, aim->canon1->localRotation()), 60, 0.01f);

  aim->StopRotatingCanons();
  RunFor(3);
  EXPECT_EQ(aim->actualSpeedRotating, 0);
  EXPECT_FALSE(aim->IsRotating());
  EXPECT_EQ(aim->SpinRoutines(), 0);
  const Quaternion stopped = aim->canon1->localRotation();
  Step(3);
  EXPECT_EQ(Quaternion::Angle(stopped, aim->canon1->localRotation()), 0);
}

// The ramp down must be replaced, not joined: if it went on beside the new ramp up, it could pull
// the speed back to 0 or leave extra routines turning the barrels.
TEST_F(SpiderAimTest, StartDuringTheRampDownEndsAtFullSpinWithOneRoutinePerBarrel) {
  aim->StartRotatingCanons();
  RunFor(3);
  aim->StopRotatingCanons();
  Step(10);
  // A precondition: the barrels must still be spinning here, or the restart would be an ordinary
  // start from rest.
  ASSERT_GT(aim->actualSpeedRotating, 0.1f);
  aim->StartRotatingCanons();
  EXPECT_EQ(aim->SpinRoutines(), 2);
  RunFor(3);
  EXPECT_FLOAT_EQ(aim->actualSpeedRotating, 1);
  EXPECT_TRUE(aim->IsRotating());
  EXPECT_EQ(aim->SpinRoutines(), 2);
}

TEST_F(SpiderAimTest, BarrelsFireInTurns) {
  EXPECT_EQ(aim->CurrentCanon(), aim->canon1.get());
  EXPECT_EQ(aim->CurrentSpawn(), aim->spawnFire_canon1.get());
  aim->UpdateShootingCanon();
  EXPECT_EQ(aim->CurrentCanon(), aim->canon2.get());
  EXPECT_EQ(aim->CurrentSpawn(), aim->spawnFire_canon2.get());
  aim->UpdateShootingCanon();
  EXPECT_EQ(aim->CurrentCanon(), aim->canon1.get());
  EXPECT_FALSE(aim->spawnFire_canon1->activeSelf()) << "the flashes are hidden at set-up";

  aim->canon2 = nullptr;  // one barrel: it fires every shot
  // The turn was at canon1, so this call would normally pass it to canon2; with that barrel gone
  // it stays where it is.
  aim->UpdateShootingCanon();
  EXPECT_EQ(aim->CurrentCanon(), aim->canon1.get());
}

class SpiderAimLedsTest : public SpiderAimTest {
 protected:
  void SetUp() override {
    SpiderAimTest::SetUp();
    for (int i = 0; i < 2; ++i) {
      auto* led = GameObject::Create("led")->AddComponent<engine::SpriteRenderer>();
      aim->leds.emplace_back(led);
    }
    // The two colours differ in red alone, from 0 to 1, so the red channel reads directly as the
    // progress of the pulse.
    aim->LedColor1 = engine::Color(0, 0, 0, 1);
    aim->LedColor2 = engine::Color(1, 0, 0, 1);
    aim->ledsAnimTime = 1;
  }
  engine::Color led(int i) const { return aim->leds[static_cast<size_t>(i)]->color; }
};

TEST_F(SpiderAimLedsTest, PulseAndTurnDown) {
  // Both lights are put at the rest colour by hand, so that the turn-down has nothing left to
  // fade.
  aim->leds[0]->color = aim->leds[1]->color = aim->LedColor1;
  aim->EnableLeds(false);  // already at rest: ends at once
  EXPECT_EQ(led(0), aim->LedColor1);
  EXPECT_EQ(led(1), aim->LedColor1);

  aim->EnableLeds(true);
  RunFor(0.5);
  EXPECT_NEAR(led(0).r, 0.5f, 0.05f);
  RunFor(0.5);
  EXPECT_NEAR(led(1).r, 1, 0.05f);  // at the peak of the pulse

  aim->EnableLeds(false);
  float last = led(0).r;
  // Checked frame by frame, since a jump back to the peak or a pulse still running beside the fade
  // would make red rise again.
  for (int i = 0; i < 30; ++i) {
    Step();
    EXPECT_LE(led(0).r, last) << "it fades continuously";
    last = led(0).r;
  }
  EXPECT_GT(led(0).r, 0.3f) << "a turn-down from the peak takes ledsAnimTime";
  RunFor(0.6);
  EXPECT_EQ(led(0), aim->LedColor1);
  EXPECT_EQ(led(1), aim->LedColor1);
}

// The base fixture leaves `leds` empty; neither order may then start a routine that would run with
// nothing to light.
TEST_F(SpiderAimTest, NoLightsIgnoreTheLightOrders) {
  aim->EnableLeds(true);
  aim->EnableLeds(false);
  EXPECT_EQ(aim->runningRoutineCount(), 0u);
}

}  // namespace
