// The narrow phase's result against Bullet's btManifoldResult: the same points added one after
// the other to a manifold of each, every point of both manifolds the same to the bit after each,
// or a seed would no longer pin a game.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/math/random.h"
#include "engine/physics/contact_result.h"
#include "engine/tests/bullet_points.h"

namespace engine::physics_detail {
namespace {

int g_added = 0, g_started = 0;

bool HalfFriction(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                  const btCollisionObjectWrapper*, int, int) {
  cp.m_combinedFriction *= 0.5f;
  ++g_added;
  return true;
}
void Started(btPersistentManifold* const&) {
  ++g_started;
}
btScalar LargestFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return btMax(a->getFriction(), b->getFriction());
}

struct Case {
  const char* name;
  int points;            // added one after the other
  bool swapped = false;  // the manifold's first object is the result's second
  bool near = false;     // each point near the one before (within the breaking threshold)
  int flagsA = 0, flagsB = 0;
  float frictionA = 0.6f, frictionB = 0.8f;
  float rolling = 0;  // each side's rolling and spinning friction
  bool ownRules = false;  // the world's own friction rule and contact callbacks
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ContactResultTest : public ::testing::TestWithParam<Case> {};

TEST_P(ContactResultTest, AddsThePointsBulletsResultAddsToTheBit) {
  const Case& c = GetParam();
  btBoxShape box(btVector3(0.5f, 0.3f, 0.4f));
  btCapsuleShape capsule(0.2f, 0.8f);
  const auto saved = gCalculateCombinedFrictionCallback;
  if (c.ownRules) {
    gCalculateCombinedFrictionCallback = &LargestFriction;
    gContactAddedCallback = &HalfFriction;
    gContactStartedCallback = &Started;
  }
  int beyond = 0, replaced = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    RandomSource r(seed);
    btCollisionObject a, b;
    a.setCollisionShape(&box);
    b.setCollisionShape(&capsule);
    for (btCollisionObject* o : {&a, &b})
      o->setWorldTransform(btTransform(
          btQuaternion(RandomVector(r, 1).normalized(), r.Range(-3.0f, 3.0f)), RandomVector(r, 1)));
    a.setFriction(c.frictionA);
    b.setFriction(c.frictionB);
    a.setRestitution(0.3f);
    b.setRestitution(0.5f);
    a.setRollingFriction(c.rolling);
    b.setSpinningFriction(c.rolling * 0.5f);
    a.setContactStiffnessAndDamping(3000, 20);  // sets its own flag
    a.setCollisionFlags(c.flagsA);
    b.setCollisionFlags(c.flagsB);
    const btCollisionObjectWrapper wa(nullptr, &box, &a, a.getWorldTransform(), 2, 7);
    const btCollisionObjectWrapper wb(nullptr, &capsule, &b, b.getWorldTransform(), -1, 3);
    const btScalar breaking = 0.02f;
    btPersistentManifold ourManifold(c.swapped ? &b : &a, c.swapped ? &a : &b, 0, breaking, 0.02f);
    btPersistentManifold bulletsManifold(c.swapped ? &b : &a, c.swapped ? &a : &b, 0, breaking,
                                         0.02f);
    ContactResult ours(&wa, &wb);
    btManifoldResult bullets(&wa, &wb);
    ours.setPersistentManifold(&ourManifold);
    bullets.setPersistentManifold(&bulletsManifold);
    // The parts and triangles the pair's test names (those of the objects made with the result
    // otherwise: none).
    if (c.swapped)
      for (btManifoldResult* result : {static_cast<btManifoldResult*>(&ours), &bullets}) {
        result->setShapeIdentifiersA(2, 7);
        result->setShapeIdentifiersB(-1, 3);
      }
    btVector3 point = RandomVector(r, 0.5f);
    for (int i = 0; i < c.points; ++i) {
      const btVector3 normal = RandomVector(r, 1).normalized();
      // Now and then a point beyond the breaking distance, which neither adds.
      const btScalar depth = i % 5 == 3 ? breaking * 1.5f : r.Range(-0.05f, 0.015f);
      point = c.near ? point + RandomVector(r, 0.004f) : RandomVector(r, 0.5f);
      const int before = ourManifold.getNumContacts();
      ours.addContactPoint(normal, point, depth);
      bullets.addContactPoint(normal, point, depth);
      if (depth > breaking) ++beyond;
      if (depth <= breaking && ourManifold.getNumContacts() == before) ++replaced;
      ASSERT_EQ(ourManifold.getNumContacts(), bulletsManifold.getNumContacts()) << "seed " << seed;
      for (int k = 0; k < ourManifold.getNumContacts(); ++k) {
        ASSERT_TRUE(SamePoint(ourManifold.getContactPoint(k), bulletsManifold.getContactPoint(k)))
            << "seed " << seed << " point " << i << " entry " << k;
        // What the solver and the refresh leave on a cached point: a replaced one keeps its
        // impulses, right-hand side and lifetime (a friction anchor only while its friction
        // stays within the cone), and takes the new point's friction directions, flags, motions
        // and mixing settings.
        for (btPersistentManifold* m : {&ourManifold, &bulletsManifold}) {
          btManifoldPoint& p = m->getContactPoint(k);
          p.m_appliedImpulse = 0.5f + 0.25f * k;
          p.m_appliedImpulseLateral1 = 0.1f * (i % 3);
          p.m_appliedImpulseLateral2 = 0.2f;
          p.m_prevRHS = 0.125f;
          p.m_lifeTime = i + k;
          p.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
          p.m_lateralFrictionDir1 = btVector3(0, 1, 0);
          p.m_contactMotion1 = p.m_contactMotion2 = 0.3f;
          p.m_contactCFM = p.m_contactERP = p.m_frictionCFM = 0.01f;
        }
      }
    }
  }
  gCalculateCombinedFrictionCallback = saved;
  gContactAddedCallback = nullptr;
  gContactStartedCallback = nullptr;
  // The cases reach what they are made for.
  EXPECT_GT(beyond, 0);
  if (c.near) EXPECT_GT(replaced, 30);
  if (c.ownRules) {
    EXPECT_GT(g_added, 0);
    EXPECT_GT(g_started, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactResultTest,
    ::testing::Values(
        Case{"NewPoints", 4},
        // More points than the manifold keeps: it chooses the four to keep.
        Case{"MorePointsThanItKeeps", 9},
        Case{"NearPointsReplaceTheCachedOne", 8, false, true},
        Case{"Swapped", 9, true},
        Case{"SwappedNear", 8, true, true},
        Case{"StiffnessDampingAndFrictionAnchors", 8, false, true,
             btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING,
             btCollisionObject::CF_HAS_FRICTION_ANCHOR},
        Case{"FrictionClampedAndRolling", 6, false, false, 0, 0, 5.0f, 4.0f, 0.2f},
        Case{"NegativeFrictionClamped", 6, false, false, 0, 0, -5.0f, 4.0f, -30.0f},
        Case{"OwnRulesAndCallbacks", 8, false, true, btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK,
             0, 0.6f, 0.8f, 0, true}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::physics_detail
