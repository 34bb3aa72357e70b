// Capsule against box contacts: the closest points against a fine walk along the segment, the
// lanes' closest points and contacts to the bit against the one-axis forms, the contacts of the
// usual poses, and the points a collision world's manifold ends up with, in either order of the
// two objects, beside Bullet's own general test of the same pair; and the manifold's points to
// the bit as Bullet's transforms carry the box frame's contacts out.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/capsule_box.h"
#include "engine/physics/contact_result.h"
#include "engine/tests/bullet_points.h"

namespace engine::physics_detail {
namespace {

// From p to the nearest point of the solid box: 0 inside.
float DistanceToBox(const btVector3& p, const btVector3& h) {
  const btVector3 nearest(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                          std::clamp(p.z(), -h.z(), h.z()));
  return (p - nearest).length();
}

btVector3 RandomPoint(RandomSource& r, float scale) {
  return btVector3(r.Range(-scale, scale), r.Range(-scale, scale), r.Range(-scale, scale));
}

TEST(CapsuleBox, ClosestSegmentPointMatchesAFineWalkAlongTheSegment) {
  RandomSource r(17);
  int touching = 0;
  for (int round = 0; round < 1000; ++round) {
    const btVector3 h(r.Range(0.05f, 2.0f), r.Range(0.05f, 2.0f), r.Range(0.05f, 2.0f));
    const btVector3 a = RandomPoint(r, 3);
    // Some segments run along an axis, and some are a point, as capsules often are.
    btVector3 b = round % 7 == 0 ? a : RandomPoint(r, 3);
    if (round % 5 == 1) b = btVector3(a.x(), a.y(), b.z());
    const SegmentBoxResult got = ClosestSegmentBox(a, b, h);
    float walked = 1e9f;
    constexpr int kSteps = 2000;
    for (int i = 0; i <= kSteps; ++i)
      walked = std::min(walked, DistanceToBox(a + (b - a) * (static_cast<float>(i) / kSteps), h));
    SCOPED_TRACE(round);
    ASSERT_GE(got.t, 0.0f);
    ASSERT_LE(got.t, 1.0f);
    // Never farther than some point of the walk, never nearer than the walk allows.
    EXPECT_LE(got.distance, walked + 1e-5f);
    EXPECT_GE(got.distance, walked - (b - a).length() / kSteps - 1e-5f);
    // The reported point of the segment is that far from the reported point of the box.
    const btVector3 p = a + (b - a) * got.t;
    EXPECT_NEAR((p - got.onBox).length(), got.distance, 1e-4f);
    EXPECT_NEAR(DistanceToBox(got.onBox, h), 0.0f, 1e-6f);
    if (got.distance == 0) ++touching;
  }
  EXPECT_GT(touching, 50);  // the table reached the meeting case too
}

// Whether two answers are the same to the bit.
bool SameBits(const SegmentBoxResult& x, const SegmentBoxResult& y) {
  return std::memcmp(&x.t, &y.t, sizeof x.t) == 0 &&
         std::memcmp(&x.distance, &y.distance, sizeof x.distance) == 0 &&
         std::memcmp(x.onBox.m_floats, y.onBox.m_floats, 3 * sizeof(float)) == 0;
}

TEST(CapsuleBox, ClosestSegmentPointInLanesIsTheOneAxisAtATimeAnswerToTheBit) {
  // Cases where the lanes could part from the axes: coordinates on the face planes, zeros of
  // either sign, a segment that is a point or runs along an axis, crossings at the very ends,
  // and pieces whose sums start or stay at zero.
  struct Case {
    const char* name;
    btVector3 a, b, h;
  };
  const btVector3 h(1, 0.5f, 2);
  const Case cases[] = {
      {"apart above", {-0.3f, 0.7f, 0}, {0.3f, 0.9f, 0.4f}, h},
      {"a point outside", {1.5f, 0.75f, -2.5f}, {1.5f, 0.75f, -2.5f}, h},
      {"a point inside", {0.2f, -0.1f, 0.3f}, {0.2f, -0.1f, 0.3f}, h},
      {"along x through the box", {-3, 0.2f, 0.1f}, {3, 0.2f, 0.1f}, h},
      {"along y past an edge", {1.25f, -2, 2.5f}, {1.25f, 2, 2.5f}, h},
      {"ends on face planes", {-1, 0.5f, -2}, {1, -0.5f, 2}, h},
      {"on a face plane", {-0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, h},
      {"crossing a plane at its end", {0.5f, 0, 0}, {1, 0, 0}, h},
      {"negative zeros", {-0.0f, 0.7f, -0.0f}, {-0.0f, 0.9f, -0.0f}, h},
      {"zeros of both signs", {0.0f, -0.0f, 3}, {-0.0f, 0.0f, -3}, h},
      {"through a corner", {0.5f, 0, 1.5f}, {1.5f, 1, 2.5f}, h},
      {"diagonal across", {-2, -1, -3}, {2, 1, 3}, h},
      {"flat box", {-0.5f, 0.1f, 0}, {0.5f, 0.2f, 0}, {1, 0, 1}},
      {"tiny box far off", {10, 10, 10}, {-10, 12, 9}, {1e-3f, 1e-3f, 1e-3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameBits(ClosestSegmentBox(c.a, c.b, c.h), ClosestSegmentBoxByAxis(c.a, c.b, c.h)));
  }
  // And a large table of capsules' cores about boxes, many cut short onto a face plane or an
  // axis, to the bit.
  RandomSource r(29);
  int parted = 0, crossing = 0;
  for (int round = 0; round < 20000; ++round) {
    const btVector3 box(r.Range(0.02f, 3.0f), r.Range(0.02f, 3.0f), r.Range(0.02f, 3.0f));
    btVector3 a = RandomPoint(r, 4), b = RandomPoint(r, 4);
    if (round % 3 == 0) a[round % 9 / 3] = (round & 8 ? -1 : 1) * box[round % 9 / 3];
    if (round % 5 == 0) b[round % 15 / 5] = a[round % 15 / 5];
    if (round % 11 == 0) b = a;
    if (round % 13 == 0) b = a + (b - a) * 0.01f;
    const SegmentBoxResult lanes = ClosestSegmentBox(a, b, box);
    const SegmentBoxResult axes = ClosestSegmentBoxByAxis(a, b, box);
    if (!SameBits(lanes, axes)) ++parted;
    if (lanes.t > 0 && lanes.t < 1) ++crossing;
  }
  EXPECT_EQ(parted, 0);
  EXPECT_GT(crossing, 1000);  // the table reached pieces between the ends too
}

// Whether two lists of contacts are the same to the bit.
bool SameBits(const CapsuleBoxContact* x, const CapsuleBoxContact* y, int n) {
  for (int i = 0; i < n; ++i)
    if (std::memcmp(x[i].normal.m_floats, y[i].normal.m_floats, 3 * sizeof(float)) != 0 ||
        std::memcmp(x[i].onBox.m_floats, y[i].onBox.m_floats, 3 * sizeof(float)) != 0 ||
        std::memcmp(&x[i].depth, &y[i].depth, sizeof(float)) != 0)
      return false;
  return true;
}

TEST(CapsuleBox, ContactsInLanesAreTheOneAxisAtATimeContactsToTheBit) {
  // Capsules lying along faces (two contacts, one cut short by the reach), across edges, with a
  // core still along an axis beside the face or past it, standing, sunk into the box and poking
  // out past an edge; then a large table of cores about boxes, many laid along a face plane.
  struct Case {
    const char* name;
    btVector3 a, b;
    float r;
  };
  const btVector3 h(1, 0.5f, 2);
  constexpr float kReach = 0.02f;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"lying on top", {-0.3f, 0.6f, 0}, {0.3f, 0.6f, 0}, 0.1f},
      {"lying, one end lifted", {-0.3f, 0.6f, 0}, {0.3f, 0.61f, 0}, 0.1f},
      {"lying beyond the reach at one end", {-0.3f, 0.6f, 0}, {0.3f, 0.65f, 0}, 0.1f},
      {"over the edge", {0.7f, 0.6f, 0}, {1.5f, 0.6f, 0}, 0.1f},
      {"beside the face along an axis", {1.2f, 0.6f, -0.5f}, {1.2f, 0.6f, 0.5f}, 0.25f},
      {"along the side face", {1.1f, 0, -0.3f}, {1.1f, 0, 0.3f}, 0.1f},
      {"standing", {0, 0.6f, 0}, {0, 1.4f, 0}, 0.1f},
      {"a point above", {0.2f, 0.55f, -1}, {0.2f, 0.55f, -1}, 0.1f},
      {"sunk in", {-0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}, 0.1f},
      {"poking out past an edge", {0.5f, 0.45f, 0}, {1.5f, 0.45f, 0}, 0.1f},
      {"through the box", {-2, 0.1f, 0.2f}, {2, -0.1f, -0.2f}, 0.1f},
      {"off a corner", {1.05f, 0.55f, 2.05f}, {1.05f, 0.55f, 2.05f}, 0.1f},
      {"negative zeros", {-0.0f, 0.6f, -0.0f}, {-0.0f, 0.6f, 0.3f}, 0.1f},
      // Cores that are not finite (the finite test is made in lanes in one form, by part in the
      // other), at either end.
      {"a NaN at the first end", {kNaN, 0.6f, 0}, {0.3f, 0.6f, 0}, 0.1f},
      {"a NaN at the second end", {-0.3f, 0.6f, 0}, {0.3f, 0.6f, kNaN}, 0.1f},
      {"an infinity at the first end", {-0.3f, kInf, 0}, {0.3f, 0.6f, 0}, 0.1f},
      {"a negative infinity at the second end", {-0.3f, 0.6f, 0}, {-kInf, 0.6f, 0}, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapsuleBoxContact lanes[2], axes[2];
    const int n = CapsuleBoxContacts(c.a, c.b, c.r, h, kReach, lanes);
    ASSERT_EQ(n, CapsuleBoxContactsByAxis(c.a, c.b, c.r, h, kReach, axes));
    EXPECT_TRUE(SameBits(lanes, axes, n));
  }
  RandomSource r(31);
  int parted = 0, pairs = 0;
  for (int round = 0; round < 20000; ++round) {
    const btVector3 box(r.Range(0.02f, 3.0f), r.Range(0.02f, 3.0f), r.Range(0.02f, 3.0f));
    btVector3 a = RandomPoint(r, 4), b = RandomPoint(r, 4);
    // Laid along a face plane a radius off it, or with a coordinate held along the core.
    const float radius = r.Range(0.05f, 0.5f);
    const int k = round % 3;
    if (round % 2 == 0) a[k] = b[k] = (round & 4 ? -1 : 1) * (box[k] + radius * r.Range(0.9f, 1.1f));
    if (round % 5 == 0) b[(k + 1) % 3] = a[(k + 1) % 3];
    CapsuleBoxContact lanes[2], axes[2];
    const int n = CapsuleBoxContacts(a, b, radius, box, kReach, lanes);
    if (n != CapsuleBoxContactsByAxis(a, b, radius, box, kReach, axes) || !SameBits(lanes, axes, n))
      ++parted;
    if (n == 2) ++pairs;
  }
  EXPECT_EQ(parted, 0);
  EXPECT_GT(pairs, 1000);  // the table reached the lying cases too
}

struct Pose {
  const char* name;
  btVector3 a, b;
  int contacts;
  btVector3 normal;
  float depths[2];
};

TEST(CapsuleBox, ContactsOfTheUsualPoses) {
  const btVector3 h(1, 0.5f, 1);  // a box of 2 x 1 x 2 m
  constexpr float kRadius = 0.1f, kReach = 0.02f;
  const Pose poses[] = {
      // Lying along the top face, resting: both ends touch.
      {"lying", {-0.3f, 0.6f, 0}, {0.3f, 0.6f, 0}, 2, {0, 1, 0}, {0, 0}},
      // Lying and sunk in a little.
      {"lying sunk", {-0.3f, 0.55f, 0.2f}, {0.3f, 0.55f, 0.2f}, 2, {0, 1, 0}, {-0.05f, -0.05f}},
      // Standing on one end.
      {"standing", {0, 0.6f, 0}, {0, 1.4f, 0}, 1, {0, 1, 0}, {0}},
      // Tilted: only the lower end is within reach.
      {"tilted", {-0.3f, 0.6f, 0}, {0.3f, 0.9f, 0}, 1, {0, 1, 0}, {0}},
      // Lying across the side face below the top.
      {"against the side", {1.1f, 0, -0.3f}, {1.1f, 0, 0.3f}, 2, {1, 0, 0}, {0, 0}},
      // Partly over the top face, partly beyond its edge: at its end and at the edge.
      {"over the edge", {0.7f, 0.6f, 0}, {1.5f, 0.6f, 0}, 2, {0, 1, 0}, {0, 0}},
      // Too far above.
      {"apart", {-0.3f, 0.7f, 0}, {0.3f, 0.7f, 0}, 0, {0, 0, 0}, {0}},
      // The core inside the box near its top: pushed out through the top.
      {"core inside", {-0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}, 2, {0, 1, 0}, {-0.3f, -0.3f}},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    CapsuleBoxContact got[2];
    const int n = CapsuleBoxContacts(pose.a, pose.b, kRadius, h, kReach, got);
    ASSERT_EQ(n, pose.contacts);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR((got[i].normal - pose.normal).length(), 0.0f, 1e-5f);
      EXPECT_NEAR(got[i].depth, pose.depths[i], 1e-5f);
      EXPECT_NEAR(DistanceToBox(got[i].onBox, h), 0.0f, 1e-6f);
      // On the face the normal leaves.
      const int k = std::fabs(pose.normal.x()) > 0.5f ? 0 : std::fabs(pose.normal.y()) > 0.5f ? 1 : 2;
      EXPECT_NEAR(got[i].onBox[k], pose.normal[k] * h[k], 1e-6f);
    }
  }
  // A core gone non-finite touches nothing.
  CapsuleBoxContact none[2];
  EXPECT_EQ(CapsuleBoxContacts({std::nanf(""), 0.6f, 0}, {0.3f, 0.6f, 0}, kRadius, h, kReach, none), 0);
  EXPECT_EQ(CapsuleBoxContacts({0, 0.6f, 0}, {0, INFINITY, 0}, kRadius, h, kReach, none), 0);
  // Off a corner the normal points from the corner to the segment.
  CapsuleBoxContact got[2];
  ASSERT_EQ(CapsuleBoxContacts({1.05f, 0.55f, 1.05f}, {1.05f, 0.55f, 1.05f}, kRadius, h, kReach, got), 1);
  EXPECT_NEAR((got[0].normal - btVector3(1, 1, 1).normalized()).length(), 0.0f, 1e-5f);
  EXPECT_NEAR((got[0].onBox - btVector3(1, 0.5f, 1)).length(), 0.0f, 1e-6f);
}

// A bare collision world of one capsule and one box, with our contacts or Bullet's.
struct PairWorld {
  btDefaultCollisionConfiguration config;
  CapsuleBoxFuncs ourFuncs;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btCapsuleShape capsuleShape{0.1f, 0.6f};
  btBoxShape boxShape{btVector3(1, 0.5f, 1)};
  btCollisionObject capsule, box;

  PairWorld(bool ours, bool capsuleFirst, const btTransform& capsulePose) {
    if (ours) ourFuncs.RegisterWith(dispatcher);
    boxShape.setMargin(0.04f);
    capsule.setCollisionShape(&capsuleShape);
    capsule.setWorldTransform(capsulePose);
    box.setCollisionShape(&boxShape);
    box.setWorldTransform(btTransform::getIdentity());
    if (capsuleFirst) {
      world.addCollisionObject(&capsule);
      world.addCollisionObject(&box);
    } else {
      world.addCollisionObject(&box);
      world.addCollisionObject(&capsule);
    }
  }
  ~PairWorld() {
    world.removeCollisionObject(&capsule);
    world.removeCollisionObject(&box);
  }
};

TEST(CapsuleBox, AManifoldGetsTheSameContactEitherWayRoundAndAgreesWithBullet) {
  // Standing on one end a few millimetres above the top (within the pair's contact distance), and
  // leaning with its lower end as far above it (away from the box's edges, which Bullet rounds by
  // the box's margin).
  btTransform standing = btTransform::getIdentity();
  standing.setOrigin(btVector3(0.2f, 0.5f + 0.3f + 0.1f + 0.004f, 0.1f));
  const float tilt = 0.6f;
  btTransform leaning(btQuaternion(btVector3(0, 0, 1), tilt),
                      btVector3(0.3f, 0.5f + 0.1f + 0.003f + 0.3f * std::cos(tilt), 0.2f));
  for (const btTransform& pose : {standing, leaning}) {
    PairWorld reference(false, true, pose);
    reference.world.performDiscreteCollisionDetection();
    ASSERT_EQ(reference.dispatcher.getNumManifolds(), 1);
    const btPersistentManifold* bullet = reference.dispatcher.getManifoldByIndexInternal(0);
    ASSERT_EQ(bullet->getNumContacts(), 1);
    const bool bulletCapsuleFirst = bullet->getBody0() == &reference.capsule;
    // From the box towards the capsule, as Bullet found it.
    const btVector3 bulletNormal = bulletCapsuleFirst ? bullet->getContactPoint(0).m_normalWorldOnB
                                                      : -bullet->getContactPoint(0).m_normalWorldOnB;
    for (const bool capsuleFirst : {true, false}) {
      SCOPED_TRACE(capsuleFirst ? "capsule first" : "box first");
      PairWorld ours(true, capsuleFirst, pose);
      ours.world.performDiscreteCollisionDetection();
      ASSERT_EQ(ours.dispatcher.getNumManifolds(), 1);
      const btPersistentManifold* m = ours.dispatcher.getManifoldByIndexInternal(0);
      ASSERT_EQ(m->getNumContacts(), 1);
      const btManifoldPoint& p = m->getContactPoint(0);
      const bool oursCapsuleFirst = m->getBody0() == &ours.capsule;
      const btVector3 normal = oursCapsuleFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
      const btVector3 onBox = oursCapsuleFirst ? p.m_positionWorldOnB : p.m_positionWorldOnA;
      const btVector3 onCapsule = oursCapsuleFirst ? p.m_positionWorldOnA : p.m_positionWorldOnB;
      EXPECT_NEAR(p.getDistance(), bullet->getContactPoint(0).getDistance(), 2e-3f);
      EXPECT_GT(normal.dot(bulletNormal), 0.999f);
      // The two points lie a depth apart along the normal, the one on the box on its surface.
      EXPECT_NEAR((onCapsule - onBox).dot(normal), p.getDistance(), 1e-5f);
      EXPECT_NEAR(DistanceToBox(onBox, btVector3(1, 0.5f, 1)), 0.0f, 1e-5f);
    }
  }
}

// A manifold handed in by its maker (as a compound's pairs can be) may hold the box first: the
// contact goes in that order, its normal from the capsule to the box.
TEST(CapsuleBox, AManifoldHandedInWithTheBoxFirstGetsItsContactInThatOrder) {
  btTransform standing = btTransform::getIdentity();
  standing.setOrigin(btVector3(0.2f, 0.5f + 0.3f + 0.1f + 0.004f, 0.1f));
  PairWorld pair(false, true, standing);
  btPersistentManifold* shared = pair.dispatcher.getNewManifold(&pair.box, &pair.capsule);
  btCollisionAlgorithmConstructionInfo ci(&pair.dispatcher, 0);
  ci.m_manifold = shared;
  const btCollisionObjectWrapper capsule(nullptr, &pair.capsuleShape, &pair.capsule, standing, -1, -1);
  const btCollisionObjectWrapper box(nullptr, &pair.boxShape, &pair.box, btTransform::getIdentity(), -1, -1);
  CapsuleBoxFuncs funcs;
  btCollisionAlgorithm* algorithm = funcs.capsuleFirst.CreateCollisionAlgorithm(ci, &capsule, &box);
  btManifoldResult result(&capsule, &box);
  algorithm->processCollision(&capsule, &box, pair.world.getDispatchInfo(), &result);
  ASSERT_EQ(shared->getNumContacts(), 1);
  const btManifoldPoint& p = shared->getContactPoint(0);
  EXPECT_NEAR(p.getDistance(), 0.004f, 1e-5f);
  EXPECT_NEAR((p.m_normalWorldOnB - btVector3(0, -1, 0)).length(), 0.0f, 1e-5f);
  EXPECT_NEAR(p.m_positionWorldOnA.y(), 0.5f, 1e-5f);  // on the box's top
  EXPECT_NEAR(p.m_positionWorldOnB.y(), 0.504f, 1e-5f);  // on the capsule's lower end
  // Not the algorithm's to release.
  btManifoldArray manifolds;
  algorithm->getAllContactManifolds(manifolds);
  EXPECT_EQ(manifolds.size(), 0);
  algorithm->~btCollisionAlgorithm();
  pair.dispatcher.freeCollisionAlgorithm(algorithm);
  pair.dispatcher.releaseManifold(shared);
}

// The algorithm's manifold holds, to the bit, the contacts of the core's ends taken into the box's
// frame by Bullet's transforms (the capsule's up axis times its half height from its centre,
// invXform), carried back to the world by them (the basis times the normal, the transform of the
// point on the box) and handed to Bullet's result in the manifold's order of the two objects,
// then refreshed by Bullet: both objects turned and moved at random, the manifold either way
// round.
TEST(CapsuleBox, AManifoldHoldsTheBoxFramesContactsCarriedOutByBulletsTransforms) {
  RandomSource r(17);
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btCapsuleShape capsuleShape(0.1f, 0.6f);
  btBoxShape boxShape(btVector3(1, 0.5f, 1));
  boxShape.setMargin(0.04f);
  btCollisionObject capsule, box;
  capsule.setCollisionShape(&capsuleShape);
  box.setCollisionShape(&boxShape);
  CapsuleBoxFuncs funcs;
  btDispatcherInfo info;
  auto turn = [&r] {
    return btQuaternion(RandomVector(r, 1).normalized(), r.Range(-3.1f, 3.1f));
  };
  int points = 0;
  for (int i = 0; i < 300; ++i) {
    const btTransform tb(turn(), RandomVector(r, 3));
    // Near the box, often lying on a face (both ends touching).
    const btTransform tc(i % 3 ? turn() : tb.getRotation() * btQuaternion(btVector3(0, 0, 1), 1.5708f),
                         tb * btVector3(r.Range(-0.9f, 0.9f), 0.5f + 0.1f + r.Range(-0.05f, 0.015f),
                                        r.Range(-0.9f, 0.9f)));
    capsule.setWorldTransform(tc);
    box.setWorldTransform(tb);
    const btCollisionObjectWrapper cw(nullptr, &capsuleShape, &capsule, tc, -1, -1);
    const btCollisionObjectWrapper bw(nullptr, &boxShape, &box, tb, -1, -1);
    for (const bool boxFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "pose " << i << (boxFirst ? ", box first" : ""));
      btPersistentManifold* ours = boxFirst ? dispatcher.getNewManifold(&box, &capsule)
                                            : dispatcher.getNewManifold(&capsule, &box);
      btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
      ci.m_manifold = ours;
      btCollisionAlgorithm* algorithm = funcs.capsuleFirst.CreateCollisionAlgorithm(ci, &cw, &bw);
      ContactResult result(&cw, &bw);
      algorithm->processCollision(&cw, &bw, info, &result);
      result.refreshContactPoints();  // handed in: the algorithm leaves its refresh to its maker

      btPersistentManifold* bullets = boxFirst ? dispatcher.getNewManifold(&box, &capsule)
                                               : dispatcher.getNewManifold(&capsule, &box);
      btManifoldResult theirs(&cw, &bw);
      theirs.setPersistentManifold(bullets);
      const btVector3 axis = tc.getBasis().getColumn(1) * capsuleShape.getHalfHeight();
      CapsuleBoxContact found[2];
      const int n = CapsuleBoxContacts(tb.invXform(tc.getOrigin() - axis),
                                       tb.invXform(tc.getOrigin() + axis), capsuleShape.getRadius(),
                                       boxShape.getHalfExtentsWithMargin(),
                                       bullets->getContactBreakingThreshold(), found);
      for (int k = 0; k < n; ++k) {
        const btVector3 normal = tb.getBasis() * found[k].normal;
        const btVector3 onBox = tb * found[k].onBox;
        if (boxFirst)
          theirs.addContactPoint(-normal, onBox + normal * found[k].depth, found[k].depth);
        else
          theirs.addContactPoint(normal, onBox, found[k].depth);
      }
      theirs.refreshContactPoints();

      ASSERT_EQ(ours->getNumContacts(), bullets->getNumContacts());
      for (int k = 0; k < ours->getNumContacts(); ++k)
        EXPECT_TRUE(SamePoint(ours->getContactPoint(k), bullets->getContactPoint(k))) << k;
      points += ours->getNumContacts();
      algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(algorithm);
      dispatcher.releaseManifold(ours);
      dispatcher.releaseManifold(bullets);
    }
  }
  EXPECT_GT(points, 400);  // most poses touch, many at both ends
}

}  // namespace
}  // namespace engine::physics_detail
