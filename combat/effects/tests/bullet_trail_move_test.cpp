// The common bullet trail's flight: the launch toward a point with its 3-m streak rule, the first
// frame that holds, the mission pause, real-time pace in slow motion, the arrival past the target,
// the removal (destroyed, or deactivated and launched again) and the bullet hole it leaves.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/explosion.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// An explosion behaviour that only records how it was set off.
class BlastProbe : public engine::Behaviour, public Explosion {
 public:
  int explosions = 0;
  Vector3 at;
  // Starts as true, so the false expected by the test can come just from a call to OnExplode.
  bool byPlayer = true;
  engine::LayerMask LayerHit() const override { return {}; }
  ExplosionType Type() const override { return ExplosionType::GRENADE; }
  // Zero radius, zero damage, an empty layer mask and no grenade controller keep the probe without
  // effect on the scene; it just counts and remembers.
  float ExplosionRadius() const override { return 0; }
  float ExplosionDamage() const override { return 0; }
  GrenadeController* Controller() const override { return nullptr; }
  void OnInit() override {}
  void OnActive() override {}
  void OnExplode(const Vector3& position, bool explodedByPlayer) override {
    ++explosions;
    // The position is stored as passed in, which lets the test tell the target from the spot where
    // the trail stopped.
    at = position;
    byPlayer = explodedByPlayer;
  }
};

// Builds trails that have already had their start, so a test begins at the launch. At 60 frames a
// second a trail makes 3.33 m in a frame, and its first launch holds for one frame, so Step(3)
// covers a target 4 or 5 m away: hold, 3.33 m, 6.67 m.
class BulletTrailTest : public coverline::testing::EngineTest {
 protected:
  // A started trail at the origin with a streak and particles on children.
  bulletTrailMove* Trail(bool withStreak = true) {
    engine::GameObject* go = engine::GameObject::Create("trail");
    auto* trail = go->AddComponent<bulletTrailMove>();
    if (withStreak) {
      engine::GameObject* streak = engine::GameObject::Create("streak");
      streak->transform()->SetParent(go->transform(), false);
      // The streak begins hidden, so seeing it active after a launch proves that the launch
      // switched it on.
      streak->SetActive(false);
      trail->bulletline = streak;
    }
    engine::GameObject* fx = engine::GameObject::Create("fx");
    fx->transform()->SetParent(go->transform(), false);
    trail->myparticles = fx->AddComponent<engine::ParticleSystem>();
    // Runs the start now, with ActiveOnStart left off, so the trail waits at the origin and a
    // later StarMoving is the first launch.
    Step();
    return trail;
  }
  static float Z(const bulletTrailMove* t) { return t->transform()->position().z; }
};

TEST_F(BulletTrailTest, HoldsInItsFirstFrameThenFliesAndArrivesPastTheTarget) {
  bulletTrailMove* t = Trail(false);
  // With the automatic destruction off the object is deactivated on arrival, so its fields can
  // still be read afterwards; otherwise the pointer would be left without an object.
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
  // 3.33 m is short of the 5 m target, so the trail is still flying; the next step takes it to
  // 6.67 m and ends the flight.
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
  // Watches the object's life: it must hold through the frame that waits and the one that moves,
  // and turn false in the third, the arrival frame.
  engine::Ref<engine::GameObject> go(t->gameObject());
  t->StarMoving(Vector3(0, 0, 5));
  Step(2);
  EXPECT_TRUE(go);
  Step();
  EXPECT_FALSE(go);
}

// A wall across the trail's path whose near face stands `distance` metres ahead of the origin.
engine::GameObject* Wall(float distance) {
  engine::GameObject* wall = engine::GameObject::Create("wall");
  // The default box is 1 m deep, so its centre goes half a metre behind the wanted face.
  wall->transform()->setPosition(Vector3(0, 0, distance + 0.5f));
  wall->AddComponent<engine::BoxCollider>();
  return wall;
}

struct StreakCase {
  const char* name;
  bool alongFacing;  // the launch that casts a ray, else the one toward a point
  float distance;
  bool shown;
};

class BulletTrailStreakTest : public BulletTrailTest,
                              public ::testing::WithParamInterface<StreakCase> {};

TEST_P(BulletTrailStreakTest, TheStreakShowsForFarTargetsAndEachLaunchTreatsThreeMetresItsOwnWay) {
  const StreakCase& c = GetParam();
  bulletTrailMove* t = Trail();
  // Switched off beforehand, so that the launch has to decide about the particles: the ray launch
  // turns them on at any distance, the launch toward a point just when the streak shows.
  t->myparticles->gameObject()->SetActive(false);
  if (c.alongFacing) {
    Wall(c.distance);
    t->LayerHit = engine::LayerMask::Everything();
    t->StarMoving();
    // The ray must have found the wall's face first, since the streak rule works on the distance
    // to that point.
    ASSERT_NEAR(t->targetpoint.z, c.distance, 1e-4f);
    EXPECT_TRUE(t->myparticles->gameObject()->activeSelf()) << "whatever the distance";
  } else {
    t->StarMoving(Vector3(0, 0, c.distance));
    EXPECT_EQ(t->myparticles->gameObject()->activeSelf(), c.shown);
  }
  EXPECT_EQ(t->bulletline->activeSelf(), c.shown);
  EXPECT_NEAR(t->DistanceBet, c.distance, 1e-4f);
  EXPECT_TRUE(t->isActive);
}

const StreakCase kStreakCases[] = {
    {"PointJustUnderThreeMetresHidden", false, 2.99f, false},
    {"PointExactlyThreeMetresShown", false, 3, true},
    {"PointFarShown", false, 50, true},
    {"RayJustUnderThreeMetresHidden", true, 2.99f, false},
    {"RayExactlyThreeMetresHidden", true, 3, false},
    {"RayJustOverThreeMetresShown", true, 3.01f, true},
    {"RayFarShown", true, 50, true},
};
INSTANTIATE_TEST_SUITE_P(Streak, BulletTrailStreakTest, ::testing::ValuesIn(kStreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTrailTest, TheRayLaunchTakesWhatItHitsAndKeepsItsFacing) {
  engine::GameObject* wall = Wall(10);
  // A turned wall has a normal that differs from the reversed flight direction, so the test can
  // tell whether the normal comes from the hit itself.
  wall->transform()->setRotation(engine::Quaternion::Euler(0, 30, 0));
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  t->LayerHit = engine::LayerMask::Everything();
  // A point off the line of flight that the ray's hit has to replace; turning toward it would
  // bring forward().z down to about 0.71.
  t->targetpoint = Vector3(5, 0, 5);
  t->StarMoving();
  EXPECT_EQ(t->objimpact.get(), wall);
  EXPECT_NEAR(t->targetpoint.x, 0, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(t->targetNormal, wall->transform()->forward()), -1, 1e-4f);
  EXPECT_GT(t->transform()->forward().z, 0.999f) << "not turned toward the point";
  RunFor(0.2);
  EXPECT_FALSE(t->isActive);
  // The wall has no surface tag, so the hole is the concrete one.
  EXPECT_NE(engine::GameObject::Find("bulletholeconcrete(Clone)"), nullptr);
}

struct RayMissCase {
  const char* name;
  engine::LayerMask layers;
  float maxDistance;
};

class BulletTrailRayMissTest : public BulletTrailTest,
                               public ::testing::WithParamInterface<RayMissCase> {};

TEST_P(BulletTrailRayMissTest, AMissFliesAlongTheFacingForTheCallersDistanceAndLeavesNoHole) {
  const RayMissCase& c = GetParam();
  Wall(10);
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  t->LayerHit = c.layers;
  t->MaxDistance = c.maxDistance;
  // Just the distance of this point, 20 m, is used after a miss; the direction stays that of the
  // trail, so y must remain 0.
  t->targetpoint = Vector3(0, 20, 0);  // the caller's point, not on the facing
  // A leftover from an earlier launch. The miss has to clear it, or the arrival would put a hole
  // on an object this shot never touched.
  t->objimpact = engine::GameObject::Create("hit_by_an_earlier_shot");
  t->StarMoving();
  EXPECT_EQ(t->objimpact.get(), nullptr);
  EXPECT_FLOAT_EQ(t->DistanceBet, 20);
  RunFor(0.2);
  EXPECT_FALSE(t->isActive);
  EXPECT_NEAR(t->transform()->position().y, 0, 1e-4f);
  // The flight itself collides with nothing, so the trail passes the wall at 10 m and ends beyond
  // 20 m.
  EXPECT_GE(Z(t), 20) << "along its own facing";
  EXPECT_EQ(engine::GameObject::Find("bulletholeconcrete(Clone)"), nullptr);
}

const RayMissCase kRayMissCases[] = {
    {"NoLayerToHit", engine::LayerMask(), 200},
    {"WallBeyondTheRay", engine::LayerMask::Everything(), 9},
};
INSTANTIATE_TEST_SUITE_P(RayMiss, BulletTrailRayMissTest, ::testing::ValuesIn(kRayMissCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTrailTest, ATrailUnderAnOwnerSwitchesItsLineOffAtTheRayLaunch) {
  engine::GameObject* owner = engine::GameObject::Create("owner");
  bulletTrailMove* t = Trail(false);
  engine::GameObject* line = engine::GameObject::Create("line");
  line->transform()->SetParent(t->transform(), false);
  t->linerenderer = line;
  t->targetpoint = Vector3(0, 0, 50);
  // Both launches use the same trail and line; the parent given to the trail between them is the
  // one difference that switches the line off.
  t->StarMoving();
  EXPECT_TRUE(line->activeSelf()) << "a trail at the top of the scene keeps it";
  t->transform()->SetParent(owner->transform(), true);
  t->StarMoving();
  EXPECT_FALSE(line->activeSelf());
}

TEST_F(BulletTrailTest, ATrailActiveOnStartCastsItsRayWhenItStarts) {
  Wall(30);
  // Built by hand and not with Trail, because that helper steps a frame and the start would be
  // over before ActiveOnStart could be set.
  engine::GameObject* go = engine::GameObject::Create("trail");
  // A quarter turn about y makes the trail face +x, while the wall at 30 m and the target point
  // both lie along +z.
  go->transform()->setRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* t = go->AddComponent<bulletTrailMove>();
  t->ActiveOnStart = true;
  t->LayerHit = engine::LayerMask::Everything();
  t->targetpoint = Vector3(0, 0, 40);
  engine::GameObject* side = Wall(30);
  // The centre at x = 12.5 puts the near face at 12 m, the distance expected below.
  side->transform()->setPosition(Vector3(12.5f, 0, 0));
  EXPECT_FALSE(t->isActive);
  Step();
  EXPECT_TRUE(t->isActive);
  EXPECT_EQ(t->objimpact.get(), side) << "along its facing, not toward the point";
  EXPECT_NEAR(t->DistanceBet, 12, 1e-4f);
}

TEST_F(BulletTrailTest, AStreakedTrailHidesOnArrivalAndGoesOneAndAHalfSecondsLater) {
  bulletTrailMove* t = Trail();
  engine::Ref<engine::GameObject> go(t->gameObject());
  t->StarMoving(Vector3(0, 0, 4));
  Step(3);
  ASSERT_FALSE(t->isActive);
  EXPECT_FALSE(t->bulletline->activeSelf());
  // The checks at 1.4 s and 1.6 s after the arrival enclose the delay of 1.5 s, which keeps the
  // object after its streak is hidden.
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
  // Otherwise activating the object would start the particles by itself and the last check could
  // not show that the flight step leaves them alone.
  t->myparticles->playOnAwake = false;
  t->gameObject()->SetActive(true);
  // The launch does not move the trail back, so its owner has to place it at the muzzle again.
  t->transform()->setPosition(Vector3(0, 0, 0));
  t->targetpoint = Vector3(0, 0, 30);
  t->StarMoving();  // the launch that leaves the particles to the flight step
  Step();
  // The held frame belongs to the first flight alone: the counter is not reset, so the second
  // flight moves in its first frame.
  EXPECT_GT(Z(t), 0) << "the counter stays as the first flight left it";
  EXPECT_TRUE(t->isActive);
  EXPECT_TRUE(t->myparticles->gameObject()->activeSelf());
  EXPECT_FALSE(t->myparticles->isPlaying()) << "the flight step started them once already";
}

TEST_F(BulletTrailTest, HoldsStillWhileTheMissionIsPaused) {
  auto* mission = engine::GameObject::Create("mission")->AddComponent<SceneController>();
  bulletTrailMove* t = Trail(false);
  t->StarMoving(Vector3(0, 0, 100));
  // One frame to hold and one to move, so the trail is under way before the pause.
  Step(2);
  const float z = Z(t);
  ASSERT_GT(z, 0);
  mission->isPaused = true;
  Step(5);
  EXPECT_FLOAT_EQ(Z(t), z);
  mission->isPaused = false;
  // A single frame is enough to move again, so the pause neither ends the flight nor brings back
  // the held frame.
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
  // The reciprocal of the time scale, 1 / 0.25 = 4; a trail that ignores the scale makes up for
  // the slowdown with it.
  scaler->InvFactorSlowMotion = 4;
  bulletTrailMove* t = Trail(false);
  t->IgnoreTimeScale = c.ignoreTimeScale;
  t->StarMoving(Vector3(0, 0, 1000));
  Step();
  // The first frame holds, so the pace is measured as the difference between this position and the
  // one after the next frame.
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
  // A size other than 1 tells half of the trail's own size, 2 / 2 = 1, from a fixed final scale.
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
  // In the held frame the trail is shrunk to nothing; it appears at half size as soon as it moves.
  EXPECT_EQ(go->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_EQ(line->transform()->parent(), nullptr);
  Step();
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
  // The line no longer has the trail as its parent, so the flight has to copy the position to it.
  EXPECT_EQ(line->transform()->position(), go->transform()->position());
}

TEST_F(BulletTrailTest, OnArrivalTheArrowStaysInItsAnchor) {
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  engine::GameObject* arrow = engine::GameObject::Create("arrow");
  engine::GameObject* anchor = engine::GameObject::Create("anchor");
  anchor->transform()->setPosition(Vector3(0, 0, 3));
  t->flechaobj = arrow;
  // The anchor is given by the test here; on arrival the arrow becomes its child with no offset,
  // wherever the trail itself has stopped.
  t->parentarrow = anchor;
  t->StarMoving(Vector3(0, 0, 3));
  Step(3);
  EXPECT_EQ(arrow->transform()->parent(), anchor->transform());
  EXPECT_EQ(arrow->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(BulletTrailTest, TheArrowAnchorIsMadeInsideWhatTheShotHitAtTheHitPoint) {
  engine::GameObject* target = Wall(6);
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  engine::GameObject* arrow = engine::GameObject::Create("arrow");
  t->flechaobj = arrow;
  auto hit = engine::Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1));
  ASSERT_TRUE(hit);
  // Has to come before the launch: it creates the anchor at the hit point as a child of the object
  // hit, and the arrival hangs the arrow on it.
  t->UpdateFlechaTarget(*hit);
  ASSERT_TRUE(t->parentarrow);
  EXPECT_EQ(t->parentarrow->transform()->parent(), target->transform());
  EXPECT_NEAR(Vector3::Distance(t->parentarrow->transform()->position(), hit->point), 0, 1e-4f);
  t->StarMoving(hit->point);
  RunFor(0.1);
  ASSERT_FALSE(t->isActive);
  EXPECT_EQ(arrow->transform()->parent(), t->parentarrow->transform());
  // The target moves on, the arrow with it.
  target->transform()->setPosition(Vector3(3, 0, 6.5f));
  EXPECT_NEAR(arrow->transform()->position().x, 3, 1e-4f);

  engine::RaycastHit nothing;
  // A point alone is not enough; without an object hit, the anchor of the earlier shot is let go
  // so that a later arrow cannot end up there.
  nothing.point = Vector3(0, 0, 9);
  t->UpdateFlechaTarget(nothing);
  EXPECT_FALSE(t->parentarrow) << "a record without an object makes no anchor";
}

TEST_F(BulletTrailTest, OnArrivalItSetsOffItsExplosionAtTheTargetAsNotThePlayers) {
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  auto* blast = engine::GameObject::Create("blast")->AddComponent<BlastProbe>();
  t->Explosion = blast;
  t->StarMoving(Vector3(0, 0, 4));
  // After the held frame and one step the trail is at 3.33 m, short of the 4 m target, so nothing
  // may go off yet.
  Step(2);
  EXPECT_EQ(blast->explosions, 0);
  Step();
  EXPECT_EQ(blast->explosions, 1);
  EXPECT_EQ(blast->at, Vector3(0, 0, 4)) << "the target, not where the trail stands";
  EXPECT_FALSE(blast->byPlayer);
}

// Where a hole goes: the top of the scene, the destructible hit, or the object it names.
enum class HoleParent { Scene, Destructible, Named };

struct HoleCase {
  const char* name;
  bool hitSomething;          // the shooter gave the object it hit
  bool generate;              // GenerateBulletHole
  bool onDestructible;        // the hit object is a part of a destructible
  bool destructibleIsParent;  // its isTransformParent
  bool namesAnother;          // its VincularParticulasOtherTransform is set
  const char* tag;            // the hit object's surface
  const char* holeName;       // the hole made, or null for none
  HoleParent parent;
};

class BulletTrailHoleTest : public BulletTrailTest,
                            public ::testing::WithParamInterface<HoleCase> {};

TEST_P(BulletTrailHoleTest, OnArrivalTheHitObjectGetsAHoleOfItsSurface) {
  const HoleCase& c = GetParam();
  engine::GameObject* wall = engine::GameObject::Create("wall");
  // The shot hits a child while the destructible sits on its parent, so the arrival has to look up
  // the hierarchy to find it.
  engine::GameObject* face = engine::GameObject::Create("face");
  face->transform()->SetParent(wall->transform(), false);
  face->setTag(c.tag);
  engine::GameObject* other = engine::GameObject::Create("other");
  if (c.onDestructible) {
    auto* piece = wall->AddComponent<DestructionSimple>();
    piece->isTransformParent = c.destructibleIsParent;
    if (c.namesAnother) piece->VincularParticulasOtherTransform = other->transform();
  }
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  t->GenerateBulletHole = c.generate;
  // A launch toward a point casts no ray, so the shooter has to supply the object hit and its
  // normal; left empty, no hole is made.
  if (c.hitSomething) t->objimpact = face;
  t->targetNormal = Vector3(0, 0, -1);
  t->StarMoving(Vector3(0, 0, 4));
  Step(3);
  ASSERT_FALSE(t->isActive);
  const std::string name = std::string(c.holeName ? c.holeName : "bulletholeconcrete") + "(Clone)";
  engine::GameObject* hole = nullptr;
  // Looks for the hole at the top of the scene and then below the two possible parents, so it is
  // found wherever it went and its parent can be checked afterwards.
  for (const char* under : {"", "wall/", "other/"})
    if (!hole) hole = engine::GameObject::Find(under + name);
  if (!c.holeName) {
    EXPECT_EQ(hole, nullptr);
    return;
  }
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->transform()->position(), Vector3(0, 0, 4)) << "at the target point";
  EXPECT_GT(Vector3::Dot(hole->transform()->forward(), Vector3(0, 0, -1)), 0.999f)
      << "facing along the surface normal";
  // A null parent stands for the top of the scene.
  const engine::Transform* parent = c.parent == HoleParent::Destructible ? wall->transform()
                                    : c.parent == HoleParent::Named      ? other->transform()
                                                                         : nullptr;
  EXPECT_EQ(hole->transform()->parent(), parent);
}

const HoleCase kHoleCases[] = {
    {"MetalWall", true, true, false, false, false, "metal", "bulletholeMetal", HoleParent::Scene},
    {"UntaggedFallsBackToConcrete", true, true, false, false, false, "", "bulletholeconcrete",
     HoleParent::Scene},
    {"OnADestructibleStaysWithIt", true, true, true, true, true, "glass", "bulletholeglass",
     HoleParent::Destructible},
    {"OnADestructibleThatNamesAnotherGoesWithThat", true, true, true, false, true, "wood",
     "bulletwood", HoleParent::Named},
    {"OnADestructibleThatKeepsNoneStaysAtTheTop", true, true, true, false, false, "metal",
     "bulletholeMetal", HoleParent::Scene},
    {"NothingHitNoHole", false, true, false, false, false, "metal", nullptr, HoleParent::Scene},
    {"HolesSwitchedOffNoHole", true, false, false, false, false, "metal", nullptr,
     HoleParent::Scene},
};
INSTANTIATE_TEST_SUITE_P(Holes, BulletTrailHoleTest, ::testing::ValuesIn(kHoleCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HoleChanceCase {
  const char* name;
  float chance;     // porcentageVisualizacionImpactos
  int least, most;  // holes of 200 shots
};

class BulletTrailHoleChanceTest : public BulletTrailTest,
                                  public ::testing::WithParamInterface<HoleChanceCase> {};

TEST_P(BulletTrailHoleChanceTest, ADestructibleShowsItsShareOfHolesEachRolledByWholeDegrees) {
  const HoleChanceCase& c = GetParam();
  constexpr int kShots = 200;
  engine::GameObject* wall = engine::GameObject::Create("wall");
  // The share of hits that leave a hole, from 0 for none to 1 for every hit; such holes become
  // children of the wall, where they are counted.
  wall->AddComponent<DestructionSimple>()->porcentageVisualizacionImpactos = c.chance;
  bulletTrailMove* t = Trail(false);
  t->DestroyAutomatically = false;
  t->targetNormal = Vector3(0, 0, -1);
  for (int shot = 0; shot < kShots; ++shot) {
    // The previous arrival deactivated the trail and left it past the target, so each shot wakes
    // it, takes it back to the origin and names the object hit again.
    t->gameObject()->SetActive(true);
    t->transform()->setPosition(Vector3(0, 0, 0));
    t->objimpact = wall;
    t->StarMoving(Vector3(0, 0, 1));
    // One step of 3.33 m passes the 1 m target; the second frame is needed by the first shot,
    // which holds for a frame.
    Step(2);
    ASSERT_FALSE(t->isActive);
  }
  const engine::Transform* holes = wall->transform();
  EXPECT_GE(holes->childCount(), c.least);
  EXPECT_LE(holes->childCount(), c.most);
  const engine::Quaternion facing = engine::Quaternion::LookRotation(Vector3(0, 0, -1));
  for (const engine::Transform* hole : holes->children()) {
    // Taking the facing out of the rotation leaves the turn about the surface normal. Euler angles
    // run from 0 to 360, so 350 becomes -10 to fit the range from -180 to 179.
    float roll = (engine::Quaternion::Inverse(facing) * hole->rotation()).eulerAngles().z;
    if (roll >= 180) roll -= 360;
    EXPECT_NEAR(roll, std::round(roll), 0.02f) << "a whole number of degrees";
    EXPECT_GE(roll, -180.02f);
    EXPECT_LE(roll, 179.02f);
  }
}

const HoleChanceCase kHoleChanceCases[] = {
    {"NeverAtZero", 0, 0, 1},
    {"AboutHalfAtOneHalf", 0.5f, 70, 130},
    {"AlwaysAtOne", 1, 200, 200},
};
INSTANTIATE_TEST_SUITE_P(HoleChance, BulletTrailHoleChanceTest,
                         ::testing::ValuesIn(kHoleChanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
