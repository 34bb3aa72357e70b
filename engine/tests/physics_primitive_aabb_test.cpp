// The world boxes the sync computes for primitive shapes against Bullet's own getAabb: every
// float of both corners must be the same, since the broad phase's tree and pair order (and so
// every contact) follow from them; so must the box the step hands the broad phase for a body,
// the one the sync hands it for a body of a compound shape, and a compound's boxes once the sync
// moved a child in it.
// The narrow phase's test whether two boxes meet against Bullet's: a pair it calls apart loses
// its points untested.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/compound_aabb.h"
#include "engine/physics/primitive_aabb.h"

namespace engine::physics_detail {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

btTransform RandomPose(RandomSource& r, float reach) {
  btQuaternion q(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
  if (q.length2() < 1e-6f) q = btQuaternion::getIdentity();
  q.normalize();
  return btTransform(q, btVector3(r.Range(-reach, reach), r.Range(-reach, reach), r.Range(-reach, reach)));
}

struct ShapeCase {
  const char* name;
  std::function<std::unique_ptr<btCollisionShape>()> make;
};

// Poses at the edges of the floats: quarter turns (a basis of exact zeros of both signs), zeros
// of both signs, infinities and NaNs in the origin and the basis.
std::vector<btTransform> EdgePoses() {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto pose = [](float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy,
                 float zz, const btVector3& origin) {
    btTransform t;
    t.getBasis().setValue(xx, xy, xz, yx, yy, yz, zx, zy, zz);
    t.setOrigin(origin);
    return t;
  };
  return {
      pose(1, 0, 0, 0, 1, 0, 0, 0, 1, btVector3(0, 0, 0)),
      pose(1, -0.0f, 0, -0.0f, 1, -0.0f, 0, -0.0f, 1, btVector3(-0.0f, 0, -0.0f)),
      pose(0, -1, 0, 1, -0.0f, 0, 0, 0, 1, btVector3(2, -3, 0.5f)),
      pose(-0.0f, 0, 1, 0, 1, -0.0f, -1, 0, -0.0f, btVector3(-0.0f, -0.0f, -0.0f)),
      pose(1, 0, 0, 0, 1, 0, 0, 0, 1, btVector3(inf, -inf, 1)),
      pose(1, 0, 0, 0, 1, 0, 0, 0, 1, btVector3(nan, 0, -nan)),
      pose(inf, 0, 0, 0, 1, 0, 0, 0, -inf, btVector3(1, 2, 3)),
      pose(1, nan, 0, 0, 1, 0, 0, 0, 1, btVector3(1, 2, 3)),
  };
}

TEST(PrimitiveAabbTest, TheSameBoxesAsBulletsForEachPrimitiveShape) {
  const ShapeCase cases[] = {
      {"Box", [] { return std::make_unique<btBoxShape>(btVector3(0.5f, 1.25f, 3)); }},
      {"ThinBoxWithASmallMargin",
       [] {
         auto b = std::make_unique<btBoxShape>(btVector3(0.02f, 2, 0.7f));
         b->setMargin(0.004f);
         return b;
       }},
      {"Sphere", [] { return std::make_unique<btSphereShape>(0.35f); }},
      {"ScaledSphere",
       [] {
         auto s = std::make_unique<btSphereShape>(0.35f);
         s->setLocalScaling(btVector3(1.7f, 1.7f, 1.7f));
         return s;
       }},
      {"CapsuleAlongY", [] { return std::make_unique<btCapsuleShape>(0.08f, 0.3f); }},
      {"CapsuleAlongX", [] { return std::make_unique<btCapsuleShapeX>(0.06f, 0.25f); }},
      {"CapsuleAlongZ", [] { return std::make_unique<btCapsuleShapeZ>(0.4f, 1.1f); }},
      // Scaled unevenly, a capsule's two other axes differ: its radius is that of the axis
      // after next.
      {"CapsuleAlongYScaledUnevenly",
       [] {
         auto c = std::make_unique<btCapsuleShape>(0.08f, 0.3f);
         c->setLocalScaling(btVector3(1.5f, 2, 0.5f));
         return c;
       }},
      {"CapsuleAlongXScaledUnevenly",
       [] {
         auto c = std::make_unique<btCapsuleShapeX>(0.06f, 0.25f);
         c->setLocalScaling(btVector3(1, 0.5f, 3));
         return c;
       }},
      {"CapsuleAlongZScaledUnevenly",
       [] {
         auto c = std::make_unique<btCapsuleShapeZ>(0.4f, 1.1f);
         c->setLocalScaling(btVector3(2, 0.25f, 1));
         return c;
       }},
  };
  RandomSource r(11);
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<btCollisionShape> shape = c.make();
    for (int i = 0; i < 500; ++i) {
      const btTransform t = RandomPose(r, i < 250 ? 5.0f : 3000.0f);
      btVector3 wantMin, wantMax, gotMin(7, 7, 7), gotMax(7, 7, 7);
      shape->getAabb(t, wantMin, wantMax);
      ASSERT_TRUE(PrimitiveAabb(*shape, t, gotMin, gotMax));
      ASSERT_TRUE(SameBits(gotMin, wantMin)) << "pose " << i;
      ASSERT_TRUE(SameBits(gotMax, wantMax)) << "pose " << i;
    }
    const std::vector<btTransform> edges = EdgePoses();
    for (size_t i = 0; i < edges.size(); ++i) {
      btVector3 wantMin, wantMax, gotMin(7, 7, 7), gotMax(7, 7, 7);
      shape->getAabb(edges[i], wantMin, wantMax);
      ASSERT_TRUE(PrimitiveAabb(*shape, edges[i], gotMin, gotMax));
      EXPECT_TRUE(SameBits(gotMin, wantMin)) << "edge pose " << i;
      EXPECT_TRUE(SameBits(gotMax, wantMax)) << "edge pose " << i;
    }
  }
}

TEST(PrimitiveAabbTest, OtherShapesAreLeftToThemselves) {
  btConvexHullShape hull;
  hull.addPoint(btVector3(0, 0, 0));
  hull.addPoint(btVector3(1, 0, 0));
  hull.addPoint(btVector3(0, 1, 1));
  btCompoundShape compound;
  btVector3 mn, mx;
  EXPECT_FALSE(PrimitiveAabb(hull, btTransform::getIdentity(), mn, mx));
  EXPECT_FALSE(PrimitiveAabb(compound, btTransform::getIdentity(), mn, mx));
}

// A collision world of Bullet's own, whose updateSingleAabb puts Bullet's box of an object in the
// broad phase's proxy.
struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
};

// A capsule, a box and a sphere, the primitives the step's boxes are compared on.
struct Primitives {
  btCapsuleShape capsule{0.08f, 0.3f};
  btBoxShape box{btVector3(0.2f, 0.1f, 0.4f)};
  btSphereShape sphere{0.12f};
};

// A body's box at the step: the world's own updateSingleAabb puts Bullet's in the broad phase's
// proxy, for a dynamic body swept from its interpolation pose (and not with continuous
// collision off), a kinematic one and a plain collision object at their pose alone.
TEST(PrimitiveAabbTest, TheStepsBoxOfABodyIsTheOneBulletsUpdateGives) {
  BulletWorld bullet;
  btCollisionWorld& world = bullet.world;
  Primitives shapes;
  auto& [capsule, box, sphere] = shapes;
  btCompoundShape compound;
  btRigidBody dynamic(1, nullptr, &capsule), falling(2, nullptr, &sphere),
      kinematic(0, nullptr, &box);
  kinematic.setCollisionFlags(kinematic.getCollisionFlags() |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
  btCollisionObject plain, hull;
  plain.setCollisionShape(&box);
  hull.setCollisionShape(&compound);
  btCollisionObject* objects[] = {&dynamic, &falling, &kinematic, &plain};
  for (btCollisionObject* o : objects) world.addCollisionObject(o);
  world.addCollisionObject(&hull);
  RandomSource r(17);
  for (const bool continuous : {true, false}) {
    SCOPED_TRACE(continuous ? "continuous" : "discrete");
    world.getDispatchInfo().m_useContinuous = continuous;
    for (int i = 0; i < 200; ++i)
      for (btCollisionObject* o : objects) {
        o->setWorldTransform(RandomPose(r, 20));
        // Where it was before the step: at times far, at times where it is.
        o->setInterpolationWorldTransform(i % 4 == 0 ? o->getWorldTransform() : RandomPose(r, 20));
        world.updateSingleAabb(o);
        btVector3 mn, mx;
        ASSERT_TRUE(GrownAabb(*o, continuous, mn, mx));
        ASSERT_TRUE(SameBits(mn, o->getBroadphaseHandle()->m_aabbMin)) << "pose " << i;
        ASSERT_TRUE(SameBits(mx, o->getBroadphaseHandle()->m_aabbMax)) << "pose " << i;
      }
  }
  btVector3 mn, mx;
  EXPECT_FALSE(GrownAabb(hull, true, mn, mx));
  world.removeCollisionObject(&hull);
  for (btCollisionObject* o : objects) world.removeCollisionObject(o);
}

// The sync's box of a body of a compound shape against the one updateSingleAabb puts in the
// broad phase's proxy: compounds of several children off their origin, of one, of none and of a
// margin of their own, on a dynamic body (swept from its interpolation pose while continuous
// collision is on), a kinematic one and a plain object, at random poses and at the edges of the
// floats; the shape's own box against its getAabb too. Other shapes are left to themselves.
TEST(PrimitiveAabbTest, ACompoundsBoxIsTheOneBulletsUpdateGives) {
  BulletWorld bullet;
  btCollisionWorld& world = bullet.world;
  Primitives shapes;
  auto& [capsule, box, sphere] = shapes;
  btCompoundShape several, one, none, margined;
  RandomSource r(23);
  several.addChildShape(RandomPose(r, 0.5f), &capsule);
  several.addChildShape(RandomPose(r, 0.5f), &box);
  several.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0.1f)),
                        &sphere);
  one.addChildShape(RandomPose(r, 0.2f), &box);
  margined.addChildShape(RandomPose(r, 0.3f), &capsule);
  margined.setMargin(0.07f);
  struct Body {
    const char* name;
    btCompoundShape* shape;
    std::unique_ptr<btCollisionObject> object;
  };
  std::vector<Body> bodies;
  for (btCompoundShape* shape : {&several, &one, &none, &margined}) {
    bodies.push_back({"dynamic", shape, std::make_unique<btRigidBody>(1, nullptr, shape)});
    auto kinematic = std::make_unique<btRigidBody>(0, nullptr, shape);
    kinematic->setCollisionFlags(kinematic->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
    bodies.push_back({"kinematic", shape, std::move(kinematic)});
    auto plain = std::make_unique<btCollisionObject>();
    plain->setCollisionShape(shape);
    bodies.push_back({"plain", shape, std::move(plain)});
  }
  for (Body& b : bodies) world.addCollisionObject(b.object.get());
  std::vector<btTransform> poses = EdgePoses();
  for (int i = 0; i < 200; ++i) poses.push_back(RandomPose(r, 20));
  for (const bool continuous : {true, false}) {
    SCOPED_TRACE(continuous ? "continuous" : "discrete");
    world.getDispatchInfo().m_useContinuous = continuous;
    for (size_t i = 0; i < poses.size(); ++i)
      for (Body& b : bodies) {
        SCOPED_TRACE(b.name);
        btCollisionObject* o = b.object.get();
        o->setWorldTransform(poses[i]);
        // Where it was before the step: at times where it is, at times far or at an edge.
        o->setInterpolationWorldTransform(i % 4 == 0 ? poses[i] : poses[(i * 7 + 3) % poses.size()]);
        btVector3 own[2], ours[2];
        b.shape->getAabb(poses[i], own[0], own[1]);
        CompoundAabbOf::At(*b.shape, poses[i], ours[0], ours[1]);
        ASSERT_TRUE(SameBits(ours[0], own[0]) && SameBits(ours[1], own[1])) << "pose " << i;
        const int state = o->getActivationState();
        world.updateSingleAabb(o);
        btVector3 mn, mx;
        ASSERT_TRUE(GrownCompoundAabb(*o, continuous, mn, mx));
        // A moving box too large for the broad phase (an infinite or NaN pose) is Bullet's to
        // refuse: the sync hands it to updateSingleAabb, which leaves the proxy's box as it was.
        if (!o->isStaticObject() && !((mx - mn).length2() < btScalar(1e12))) {
          EXPECT_EQ(o->getActivationState(), DISABLE_SIMULATION) << "pose " << i;
          o->forceActivationState(state);
          continue;
        }
        ASSERT_TRUE(SameBits(mn, o->getBroadphaseHandle()->m_aabbMin)) << "pose " << i;
        ASSERT_TRUE(SameBits(mx, o->getBroadphaseHandle()->m_aabbMax)) << "pose " << i;
      }
  }
  btCollisionObject plainBox;
  plainBox.setCollisionShape(&box);
  btVector3 mn, mx;
  EXPECT_FALSE(GrownCompoundAabb(plainBox, true, mn, mx));
  for (Body& b : bodies) world.removeCollisionObject(b.object.get());
}

// A child moved against its body: the compound's child transform, its leaf in the compound's
// tree and the compound's local box as Bullet's updateChildTransform leaves them, child after
// child, for compounds with and without a tree, of primitive children and of one Bullet makes the
// box of itself (a cylinder), at random poses and at the edges of the floats.
TEST(PrimitiveAabbTest, AChildPlacedInACompoundIsPlacedAsBulletPlacesIt) {
  Primitives shapes;
  auto& [capsule, box, sphere] = shapes;
  btCylinderShape cylinder(btVector3(0.1f, 0.2f, 0.1f));
  btCollisionShape* kids[] = {&capsule, &box, &sphere, &cylinder};
  RandomSource r(31);
  for (const bool tree : {true, false}) {
    SCOPED_TRACE(tree ? "with its tree" : "without a tree");
    btCompoundShape ours(tree), bullets(tree);
    for (btCollisionShape* kid : kids) {
      const btTransform at = RandomPose(r, 0.5f);
      ours.addChildShape(at, kid);
      bullets.addChildShape(at, kid);
    }
    std::vector<btTransform> poses = EdgePoses();
    for (int i = 0; i < 100; ++i) poses.push_back(RandomPose(r, 2));
    for (size_t i = 0; i < poses.size(); ++i) {
      const int child = static_cast<int>(i % std::size(kids));
      CompoundAabbOf::PlaceChild(ours, child, poses[i]);
      bullets.updateChildTransform(child, poses[i], true);
      btVector3 mn[2], mx[2];
      ours.getAabb(btTransform::getIdentity(), mn[0], mx[0]);
      bullets.getAabb(btTransform::getIdentity(), mn[1], mx[1]);
      ASSERT_TRUE(SameBits(mn[0], mn[1]) && SameBits(mx[0], mx[1])) << "pose " << i;
      for (int k = 0; k < ours.getNumChildShapes(); ++k) {
        ASSERT_EQ(std::memcmp(&ours.getChildTransform(k), &bullets.getChildTransform(k),
                              sizeof(btTransform)),
                  0);
        if (!tree) continue;
        const btDbvtVolume& a = ours.getChildList()[k].m_node->volume;
        const btDbvtVolume& b = bullets.getChildList()[k].m_node->volume;
        ASSERT_TRUE(SameBits(a.Mins(), b.Mins()) && SameBits(a.Maxs(), b.Maxs()))
            << "pose " << i << ", child " << k;
      }
    }
  }
}

// A dynamic body's two boxes joined where their bounds are equal but for a zero's sign, or one
// of them is not a number: the step keeps the corner updateSingleAabb keeps (its setMin and
// setMax keep their own lane unless the other's is beyond it). A box flat along one axis and no
// contact threshold make such zeros of its poses' places.
TEST(PrimitiveAabbTest, TheStepsBoxJoinsItsTwoPosesAsBulletsDoesAtEqualAndNaNBounds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const btScalar threshold = gContactBreakingThreshold;
  gContactBreakingThreshold = 0;
  BulletWorld bullet;
  btCollisionWorld& world = bullet.world;
  btBoxShape flat(btVector3(0, 0.5f, 0));  // its margin makes up the first and last half sizes
  btSphereShape point(0);
  btRigidBody box(1, nullptr, &flat), sphere(1, nullptr, &point);
  btCollisionObject* objects[] = {&box, &sphere};
  for (btCollisionObject* o : objects) world.addCollisionObject(o);
  struct Poses {
    const char* name;
    btVector3 now, before;
  } cases[] = {
      {"zero now, minus zero before", btVector3(0, 1, 0), btVector3(-0.0f, 1, -0.0f)},
      {"minus zero now, zero before", btVector3(-0.0f, 1, -0.0f), btVector3(0, 1, 0)},
      {"the same place", btVector3(0, 1, -0.0f), btVector3(0, 1, -0.0f)},
      {"a NaN before", btVector3(0, 1, 0), btVector3(nan, 1, 0)},
  };
  for (const Poses& c : cases) {
    SCOPED_TRACE(c.name);
    for (btCollisionObject* o : objects) {
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), c.now));
      o->setInterpolationWorldTransform(btTransform(btQuaternion::getIdentity(), c.before));
      world.updateSingleAabb(o);
      btVector3 mn, mx;
      ASSERT_TRUE(GrownAabb(*o, true, mn, mx));
      EXPECT_TRUE(SameBits(mn, o->getBroadphaseHandle()->m_aabbMin));
      EXPECT_TRUE(SameBits(mx, o->getBroadphaseHandle()->m_aabbMax));
    }
  }
  for (btCollisionObject* o : objects) world.removeCollisionObject(o);
  gContactBreakingThreshold = threshold;
}

// What the step's look for bodies fallen out of the world takes on trust: a primitive shape's box
// holds its origin at any pose, so its top is never below the origin. A shape of negative
// extents, or one of any other kind, is not trusted.
TEST(PrimitiveAabbTest, APrimitiveShapesBoxHoldsItsOriginAtAnyPose) {
  struct HoldCase {
    const char* name;
    std::function<std::unique_ptr<btCollisionShape>()> make;
    bool holds;
  };
  const HoldCase cases[] = {
      {"Box", [] { return std::make_unique<btBoxShape>(btVector3(0.5f, 1.25f, 3)); }, true},
      {"FlatBox", [] { return std::make_unique<btBoxShape>(btVector3(0.3f, 0, 0.3f)); }, true},
      {"InsideOutBox", [] { return std::make_unique<btBoxShape>(btVector3(0.3f, -1, 0.3f)); },
       false},
      {"Sphere", [] { return std::make_unique<btSphereShape>(0.35f); }, true},
      {"CapsuleAlongY", [] { return std::make_unique<btCapsuleShape>(0.08f, 0.3f); }, true},
      {"CapsuleAlongX", [] { return std::make_unique<btCapsuleShapeX>(0.06f, 0.25f); }, true},
      {"CapsuleAlongZ", [] { return std::make_unique<btCapsuleShapeZ>(0.05f, 0.4f); }, true},
      {"CapsuleOfNegativeRadius", [] { return std::make_unique<btCapsuleShape>(-0.1f, 0.3f); },
       false},
      {"CapsuleAlongZOfNegativeRadius",
       [] { return std::make_unique<btCapsuleShapeZ>(-0.1f, 0.3f); }, false},
      {"CapsuleOfNegativeHeight", [] { return std::make_unique<btCapsuleShapeX>(0.1f, -0.3f); },
       false},
      {"Hull",
       [] {
         auto hull = std::make_unique<btConvexHullShape>();
         hull->addPoint(btVector3(2, 2, 2));
         hull->addPoint(btVector3(3, 2, 2));
         hull->addPoint(btVector3(2, 3, 3));
         return hull;
       },
       false},
      {"Compound", [] { return std::make_unique<btCompoundShape>(); }, false},
  };
  RandomSource r(23);
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<btCollisionShape> shape = c.make();
    ASSERT_EQ(AabbHoldsOrigin(*shape), c.holds);
    if (!c.holds) continue;
    for (int i = 0; i < 500; ++i) {
      const btTransform t = RandomPose(r, i < 250 ? 5.0f : 3000.0f);
      btVector3 mn, mx;
      shape->getAabb(t, mn, mx);
      for (int axis = 0; axis < 3; ++axis) {
        ASSERT_LE(mn[axis], t.getOrigin()[axis]) << "pose " << i;
        ASSERT_GE(mx[axis], t.getOrigin()[axis]) << "pose " << i;
      }
    }
  }
}

btVector3 WithW(btVector3 v, float w) {
  v.setW(w);
  return v;
}

struct BoxPair {
  const char* name;
  btVector3 min1, max1, min2, max2;
  bool meet;
};

TEST(PrimitiveAabbTest, BoxesMeetAsBulletsTestSaysForEveryAxisBoundAndNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const btVector3 lo(0, 0, 0), hi(1, 1, 1);
  const BoxPair cases[] = {
      {"Overlapping", lo, hi, btVector3(0.5f, 0.5f, 0.5f), btVector3(2, 2, 2), true},
      {"OneInsideTheOther", lo, hi, btVector3(0.2f, 0.2f, 0.2f), btVector3(0.4f, 0.4f, 0.4f),
       true},
      {"FacesTouching", lo, hi, btVector3(1, 0, 0), btVector3(2, 1, 1), true},
      {"ApartAlongXAbove", lo, hi, btVector3(1.01f, 0, 0), btVector3(2, 1, 1), false},
      {"ApartAlongXBelow", lo, hi, btVector3(-2, 0, 0), btVector3(-0.01f, 1, 1), false},
      {"ApartAlongYAlone", lo, hi, btVector3(0, 3, 0), btVector3(1, 4, 1), false},
      {"ApartAlongZAlone", lo, hi, btVector3(0, 0, -4), btVector3(1, 1, -3), false},
      {"TheFourthLaneIsNoAxis", WithW(lo, 10), hi, btVector3(0.5f, 0.5f, 0.5f),
       WithW(btVector3(2, 2, 2), -10), true},
      {"NaNBoundsKeepThemMeeting", btVector3(nan, 0, 0), btVector3(nan, 1, 1), btVector3(5, 0, 0),
       btVector3(6, 1, 1), true},
      {"ANaNOppositeABoundThatPartsThemAlongItsAxis", btVector3(nan, 0, 0), hi,
       btVector3(5, 0, 0), btVector3(6, 1, 1), false},
      {"NaNOnAnotherAxisStillApart", btVector3(0, nan, 0), hi, btVector3(0, 0, 5),
       btVector3(1, 1, 6), false},
  };
  for (const BoxPair& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoxesMeet(c.min1, c.max1, c.min2, c.max2), c.meet);
    EXPECT_EQ(BoxesMeet(c.min1, c.max1, c.min2, c.max2),
              TestAabbAgainstAabb2(c.min1, c.max1, c.min2, c.max2));
    EXPECT_EQ(BoxesMeet(c.min2, c.max2, c.min1, c.max1),
              TestAabbAgainstAabb2(c.min2, c.max2, c.min1, c.max1));
  }
  // Random boxes, apart and meeting many times each, and a box with itself.
  RandomSource r(5);
  int meet = 0;
  for (int i = 0; i < 2000; ++i) {
    auto corner = [&] {
      return btVector3(r.Range(-2.0f, 2.0f), r.Range(-2.0f, 2.0f), r.Range(-2.0f, 2.0f));
    };
    const btVector3 a = corner(), b = corner();
    const btVector3 size(r.Range(0.0f, 2.0f), r.Range(0.0f, 2.0f), r.Range(0.0f, 2.0f));
    const bool want = TestAabbAgainstAabb2(a, a + size, b, b + size);
    ASSERT_EQ(BoxesMeet(a, a + size, b, b + size), want) << "pair " << i;
    ASSERT_TRUE(BoxesMeet(a, a + size, a, a + size));
    meet += want;
  }
  EXPECT_GT(meet, 100);
  EXPECT_LT(meet, 1900);
}

}  // namespace
}  // namespace engine::physics_detail
