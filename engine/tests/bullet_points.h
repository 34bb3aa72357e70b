#pragma once
// What the physics tests that hold our routines against Bullet's share: random vectors of a
// seeded source, the comparison of two contact points and of two manifolds to the bit, a pair's
// processing by a collision algorithm and its manifold, a rigid body's making and its state as
// floats.

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/contact_result.h"

namespace engine::physics_detail {

inline btVector3 RandomVector(RandomSource& r, float scale) {
  return btVector3(r.Range(-scale, scale), r.Range(-scale, scale), r.Range(-scale, scale));
}

// Every float, id and flag of the two points; not the padding between them.
inline bool SamePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
  const auto same = [&](size_t from, size_t to) {
    return std::memcmp(reinterpret_cast<const char*>(&a) + from,
                       reinterpret_cast<const char*>(&b) + from, to - from) == 0;
  };
  return same(0, offsetof(btManifoldPoint, m_index1) + sizeof(int)) &&
         same(offsetof(btManifoldPoint, m_userPersistentData),
              offsetof(btManifoldPoint, m_lateralFrictionDir2) + sizeof(btVector3));
}

// The pair of `a` and `b` processed by `algorithm`, its points added as the step's dispatcher adds
// them (our ContactResult) or as Bullet's result does.
inline void ProcessPair(btCollisionAlgorithm& algorithm, const btCollisionObjectWrapper& a,
                        const btCollisionObjectWrapper& b, bool contactResult) {
  btDispatcherInfo info;
  if (contactResult) {
    ContactResult result(&a, &b);
    algorithm.processCollision(&a, &b, info, &result);
  } else {
    btManifoldResult result(&a, &b);
    algorithm.processCollision(&a, &b, info, &result);
  }
}

// The algorithm's first manifold, if it keeps one.
inline const btPersistentManifold* FirstManifold(btCollisionAlgorithm& algorithm) {
  btManifoldArray manifolds;
  algorithm.getAllContactManifolds(manifolds);
  return manifolds.size() ? manifolds[0] : nullptr;
}

// Whether both manifolds are missing, or both hold the same points to the bit.
inline testing::AssertionResult SameManifolds(const btPersistentManifold* m,
                                              const btPersistentManifold* reference) {
  if ((m == nullptr) != (reference == nullptr))
    return testing::AssertionFailure() << (m ? "no reference manifold" : "no manifold");
  if (!m) return testing::AssertionSuccess();
  if (m->getNumContacts() != reference->getNumContacts())
    return testing::AssertionFailure()
           << m->getNumContacts() << " points against " << reference->getNumContacts();
  for (int k = 0; k < m->getNumContacts(); ++k)
    if (!SamePoint(m->getContactPoint(k), reference->getContactPoint(k)))
      return testing::AssertionFailure() << "point " << k << " differs";
  return testing::AssertionSuccess();
}

// A rigid body of `shape` and `mass` (none: a fixed one) at `at`, with the shape's inertia for
// that mass.
inline std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, float mass,
                                             const btTransform& at) {
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = at;
  return std::make_unique<btRigidBody>(info);
}

// A body's state after a step, put after `state`: its basis by rows, its place and its linear
// and angular velocities, three floats each.
inline void AppendState(std::vector<float>& state, const btRigidBody& body) {
  const auto put = [&](const btVector3& v) {
    state.insert(state.end(), v.m_floats, v.m_floats + 3);
  };
  const btTransform& t = body.getWorldTransform();
  for (int r = 0; r < 3; ++r) put(t.getBasis()[r]);
  put(t.getOrigin());
  put(body.getLinearVelocity());
  put(body.getAngularVelocity());
}

}  // namespace engine::physics_detail
