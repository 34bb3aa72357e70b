// A sphere against a box: the algorithm that passes by a pair surely apart keeps the manifold
// Bullet's convex-convex algorithm keeps, to the bit, over runs of poses from deep in to far
// away, and its test of "surely apart" never takes a pair Bullet's GJK gives a point.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/math/random.h"
#include "engine/physics/sphere_box.h"
#include "engine/tests/bullet_points.h"

namespace engine::physics_detail {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The test alone on a table: a unit core with a margin of 0.04 and a sphere of 0.25, reaching
// 0.02 beyond, is surely beyond only past 0.25 + 0.04 + 0.02 from the core and the room for
// rounding (a millimetre near the origin).
TEST(SphereBox, SurelyBeyondOnlyWellPastTheReach) {
  struct Row {
    const char* name;
    btVector3 centre;
    btTransform pose;
    bool beyond;
  };
  const btTransform still = btTransform::getIdentity();
  const btTransform turned(btQuaternion(btVector3(0, 0, 1), 0.7853982f), btVector3(5, 0, 0));
  const btTransform away(btQuaternion::getIdentity(), btVector3(5000, 0, 0));
  const btVector3 core(1, 1, 1);
  const Row rows[] = {
      {"Inside", btVector3(0.2f, 0.1f, 0), still, false},
      {"Touching", btVector3(1.29f, 0, 0), still, false},
      {"AtTheReach", btVector3(1.31f, 0, 0), still, false},
      {"WithinTheSlack", btVector3(1.311f, 0, 0), still, false},
      {"PastTheSlack", btVector3(1.315f, 0, 0), still, true},
      {"OffAnEdge", btVector3(1.2f, 1.2f, 0), still, false},  // 0.28 from the edge
      {"PastAnEdge", btVector3(1.3f, 1.3f, 0), still, true},  // 0.42 from it
      {"PastACorner", btVector3(1.2f, 1.2f, 1.2f), still, true},
      {"TurnedOffAnEdge", btVector3(5 + 1.414f + 0.3f, 0, 0), turned, false},
      {"TurnedPastAnEdge", btVector3(5 + 1.414f + 0.4f, 0, 0), turned, true},
      {"Far", btVector3(0, 40, 0), still, true},
      // Five kilometres out, the room for rounding is five centimetres.
      {"FarOutWithinTheSlack", btVector3(5001.35f, 0, 0), away, false},
      {"FarOutPastTheSlack", btVector3(5001.4f, 0, 0), away, true},
      {"NaNCentre", btVector3(kNaN, 3, 0), still, false},
      {"InfiniteCentre", btVector3(kInf, 0, 0), still, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(SphereSurelyBeyond(row.centre, 0.25f, row.pose, core, 0.04f, 0.02f), row.beyond)
        << row.name;
  EXPECT_FALSE(SphereSurelyBeyond(btVector3(40, 0, 0), 0.25f, still, core, 0.04f, kNaN));
}

// A sphere and a box with the dispatcher's algorithm for them: ours, or Bullet's convex-convex
// one; the sphere is the first object or the second.
struct Pair {
  btDefaultCollisionConfiguration config;
  SphereBoxFuncs funcs;
  btCollisionDispatcher dispatcher{&config};
  btSphereShape sphere{0.3f};
  btBoxShape box{btVector3(0.9f, 0.25f, 0.6f)};
  btCollisionObject s, b;
  bool sphereFirst;
  btCollisionAlgorithm* algorithm = nullptr;

  Pair(bool ours, bool sphereFirst_) : sphereFirst(sphereFirst_) {
    if (ours) {
      funcs.MakeFrom(config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE,
                                                            BOX_SHAPE_PROXYTYPE));
      dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             &funcs.sphereBox);
      dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             &funcs.boxSphere);
    }
    box.setLocalScaling(btVector3(1.2f, 1, 0.9f));
    s.setCollisionShape(&sphere);
    b.setCollisionShape(&box);
    b.setWorldTransform(btTransform(btQuaternion(btVector3(0.2f, 1, 0.1f), 0.6f),
                                    btVector3(0.5f, 0.2f, -0.3f)));
    const btCollisionObjectWrapper w0 = Wrap(First()), w1 = Wrap(Second());
    algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  }
  ~Pair() {
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
  }
  btCollisionObject& First() { return sphereFirst ? s : b; }
  btCollisionObject& Second() { return sphereFirst ? b : s; }
  static btCollisionObjectWrapper Wrap(btCollisionObject& o) {
    return btCollisionObjectWrapper(nullptr, o.getCollisionShape(), &o, o.getWorldTransform(), -1,
                                    -1);
  }
  void Test(const btVector3& centre, bool contactResult) {
    s.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
    const btCollisionObjectWrapper w0 = Wrap(First()), w1 = Wrap(Second());
    ProcessPair(*algorithm, w0, w1, contactResult);
  }
  const btPersistentManifold* Manifold() { return FirstManifold(*algorithm); }
};

// Runs of a sphere along random lines through the box, from deep in to half a metre beyond its
// reach and back, and random poses near it: every step's manifold the same to the bit as
// Bullet's, whichever object comes first and whichever result takes the points; the runs pass by
// many steps surely apart.
TEST(SphereBox, TheAlgorithmKeepsTheManifoldBulletsKeeps) {
  RandomSource random(11);
  for (bool sphereFirst : {true, false})
    for (bool contactResult : {true, false}) {
      Pair ours(true, sphereFirst), bullets(false, sphereFirst);
      ASSERT_NE(dynamic_cast<SphereBoxAlgorithm*>(ours.algorithm), nullptr);
      int beyond = 0, touching = 0;
      for (int run = 0; run < 60; ++run) {
        const btVector3 from = btVector3(0.5f, 0.2f, -0.3f) + RandomVector(random, 0.3f);
        btVector3 way = RandomVector(random, 1);
        if (way.length2() < 1e-4f) way = btVector3(0, 1, 0);
        way.normalize();
        const bool jumpy = run % 3 == 2;  // poses drawn whole about the box
        for (int step = 0; step < 80; ++step) {
          const float t = step < 40 ? step / 40.0f : (80 - step) / 40.0f;
          const btVector3 centre = jumpy ? btVector3(0.5f, 0.2f, -0.3f) + RandomVector(random, 2)
                                         : from + way * (2.2f * t);
          ours.Test(centre, contactResult);
          bullets.Test(centre, false);
          SCOPED_TRACE(testing::Message() << "run " << run << " step " << step);
          const btPersistentManifold* m = ours.Manifold();
          const btPersistentManifold* reference = bullets.Manifold();
          ASSERT_TRUE(SameManifolds(m, reference));
          if (!m) continue;
          touching += m->getNumContacts() > 0;
          const btTransform& pose = ours.b.getWorldTransform();
          beyond += SphereSurelyBeyond(centre, ours.sphere.getMargin(), pose,
                                       ours.box.getHalfExtentsWithoutMargin(),
                                       ours.box.getMargin(), m->getContactBreakingThreshold());
        }
      }
      EXPECT_GT(beyond, 1000);
      EXPECT_GT(touching, 1000);
    }
}

}  // namespace
}  // namespace engine::physics_detail
