// The world boxes the sync computes for primitive shapes against Bullet's own getAabb: every
// float of both corners must be the same, since the broad phase's tree and pair order (and so
// every contact) follow from them.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/random.h"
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

}  // namespace
}  // namespace engine::physics_detail
