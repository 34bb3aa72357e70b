// The refresh of a pair's manifold against Bullet's (btManifoldResult::refreshContactPoints):
// the same points kept, removed and rewritten to the bit, with either order of the objects.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "engine/math/random.h"
#include "engine/physics/manifold_refresh.h"
#include "engine/tests/bullet_points.h"

namespace engine::physics_detail {
namespace {

int g_processed[2];
const btCollisionObject* g_oursFirst = nullptr;
bool Processed(btManifoldPoint&, void* body0, void*) {
  ++g_processed[body0 == g_oursFirst ? 0 : 1];
  return true;
}

// Four points added to a manifold of each (by Bullet's result), then both objects moved a
// little or farther: some points stay, some go past the breaking distance along the normal or
// across it. After each refresh both manifolds hold the same points, and the processed-point
// callback heard of as many.
TEST(ManifoldRefresh, KeepsAndRemovesThePointsBulletsRefreshDoes) {
  gContactProcessedCallback = &Processed;
  int kept = 0, removed = 0;
  for (bool swapped : {false, true})
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      RandomSource r(seed);
      btBoxShape box(btVector3(0.5f, 0.3f, 0.4f));
      btCollisionObject a, b, c;  // c: a stand-in first object for the other manifold's callback
      for (btCollisionObject* o : {&a, &b}) {
        o->setCollisionShape(&box);
        o->setWorldTransform(
            btTransform(btQuaternion(RandomVector(r, 1).normalized(), r.Range(-3.0f, 3.0f)),
                        RandomVector(r, 1)));
      }
      const btCollisionObjectWrapper wa(nullptr, &box, &a, a.getWorldTransform(), -1, -1);
      const btCollisionObjectWrapper wb(nullptr, &box, &b, b.getWorldTransform(), -1, -1);
      btPersistentManifold ours(swapped ? &b : &a, swapped ? &a : &b, 0, 0.02f, 0.02f);
      btPersistentManifold bullets(swapped ? &b : &a, swapped ? &a : &b, 0, 0.02f, 0.02f);
      g_oursFirst = swapped ? &b : &a;
      btManifoldResult toOurs(&wa, &wb), toBullets(&wa, &wb);
      toOurs.setPersistentManifold(&ours);
      toBullets.setPersistentManifold(&bullets);
      for (int i = 0; i < 4; ++i) {
        const btVector3 normal = RandomVector(r, 1).normalized();
        const btVector3 point = RandomVector(r, 0.5f);
        const btScalar depth = r.Range(-0.03f, 0.015f);
        toOurs.addContactPoint(normal, point, depth);
        toBullets.addContactPoint(normal, point, depth);
      }
      for (int step = 0; step < 4; ++step) {
        const float reach = step == 3 ? 0.05f : 0.008f;
        for (btCollisionObject* o : {&a, &b})
          o->setWorldTransform(
              btTransform(btQuaternion(RandomVector(r, 1).normalized(), r.Range(-reach, reach)) *
                              o->getWorldTransform().getRotation(),
                          o->getWorldTransform().getOrigin() + RandomVector(r, reach)));
        g_processed[0] = g_processed[1] = 0;
        const int before = ours.getNumContacts();
        // Bullet's callback is told the manifold's objects: tell the two manifolds apart by a
        // stand-in first object for Bullet's while it refreshes.
        RefreshContactPoints(toOurs);
        g_oursFirst = &c;
        toBullets.refreshContactPoints();
        g_oursFirst = swapped ? &b : &a;
        SCOPED_TRACE(seed);
        SCOPED_TRACE(step);
        ASSERT_EQ(ours.getNumContacts(), bullets.getNumContacts());
        EXPECT_EQ(g_processed[0], g_processed[1]);
        for (int k = 0; k < ours.getNumContacts(); ++k)
          ASSERT_TRUE(SamePoint(ours.getContactPoint(k), bullets.getContactPoint(k))) << k;
        kept += ours.getNumContacts();
        removed += before - ours.getNumContacts();
      }
    }
  gContactProcessedCallback = nullptr;
  EXPECT_GT(kept, 50);
  EXPECT_GT(removed, 50);
}

}  // namespace
}  // namespace engine::physics_detail
