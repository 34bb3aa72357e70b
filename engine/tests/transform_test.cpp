// Transforms in a hierarchy: world and local conversions, re-parenting, sibling order.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class TransformTest : public coverline::testing::EngineTest {};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST_F(TransformTest, ConversionsUnderARotatedNonUniformlyScaledParent) {
  Transform* parent = GameObject::Create("P")->transform();
  parent->setPosition(Vector3(10, 0, 0));
  parent->setRotation(Quaternion::Euler(0, 90, 0));  // +Z maps to +X
  parent->setLocalScale(Vector3(2, 1, 3));
  Transform* child = GameObject::Create("C")->transform();
  child->SetParent(parent, false);
  child->setLocalPosition(Vector3(0, 1, 1));
  // Local (0, 1, 1) scaled to (0, 1, 3), turned to (3, 1, 0), moved by (10, 0, 0).
  ExpectNear(child->position(), Vector3(13, 1, 0));
  ExpectNear(parent->InverseTransformPoint(Vector3(13, 1, 0)), Vector3(0, 1, 1));
  ExpectNear(parent->TransformDirection(Vector3::forward()), Vector3::right());
  ExpectNear(parent->TransformVector(Vector3::forward()), Vector3(3, 0, 0));
  ExpectNear(parent->InverseTransformVector(Vector3(3, 0, 0)), Vector3::forward());
  ExpectNear(child->forward(), Vector3::right());

  child->setPosition(Vector3(10, 0, 6));  // world -> local through the scale
  ExpectNear(child->localPosition(), Vector3(-3, 0, 0));
  child->setRotation(Quaternion::identity());
  ExpectNear(child->localEulerAngles(), Vector3(0, 270, 0), 1e-3f);
}

TEST_F(TransformTest, SetParentKeepingThePoseKeepsTheWorldPose) {
  Transform* parent = GameObject::Create("P")->transform();
  parent->setPosition(Vector3(1, 2, 3));
  parent->setRotation(Quaternion::Euler(30, 45, 0));
  parent->setLocalScale(Vector3(2, 0.5f, 4));
  Transform* child = GameObject::Create("C")->transform();
  child->setPosition(Vector3(-4, 5, 6));
  child->setRotation(Quaternion::Euler(30, 45, 0));
  child->setLocalScale(Vector3(2, 1, 8));
  Vector3 pos = child->position();
  Quaternion rot = child->rotation();
  child->SetParent(parent, true);
  ExpectNear(child->position(), pos);
  EXPECT_LT(Quaternion::Angle(child->rotation(), rot), 1e-2f);
  ExpectNear(child->lossyScale(), Vector3(2, 1, 8), 1e-3f);
  ExpectNear(child->localScale(), Vector3(1, 2, 2), 1e-3f);

  child->SetParent(nullptr, false);  // local values stay
  ExpectNear(child->position(), child->localPosition());
  EXPECT_EQ(child->gameObject()->scene()->roots().back(), child->gameObject());
}

TEST_F(TransformTest, RefusesCyclesAndKeepsSiblingOrder) {
  Transform* a = GameObject::Create("A")->transform();
  Transform* b = GameObject::Create("B")->transform();
  Transform* c = GameObject::Create("C")->transform();
  b->SetParent(a);
  c->SetParent(a);
  EXPECT_FALSE(a->SetParent(c)) << "a descendant cannot become the parent";
  EXPECT_TRUE(LogContains("descendants", LogLevel::Error));
  EXPECT_EQ(c->GetSiblingIndex(), 1);
  c->SetAsFirstSibling();
  EXPECT_EQ(a->GetChild(0), c);
  EXPECT_EQ(a->Find("B"), b);
  EXPECT_EQ(a->Find("B/Nothing"), nullptr);
  EXPECT_EQ(c->path(), "A/C");
}

TEST_F(TransformTest, MovingAParentMovesCachedChildren) {
  Transform* a = GameObject::Create("A")->transform();
  Transform* b = GameObject::Create("B")->transform();
  b->SetParent(a, false);
  b->setLocalPosition(Vector3(0, 0, 1));
  ExpectNear(b->position(), Vector3(0, 0, 1));
  a->Rotate(Vector3(0, 90, 0));
  ExpectNear(b->position(), Vector3(1, 0, 0));
  a->Translate(Vector3(0, 0, 2));  // along its own forward, now +X
  ExpectNear(b->position(), Vector3(3, 0, 0));
  b->LookAt(Vector3(3, 0, 10));
  ExpectNear(b->forward(), Vector3::forward());
}

}  // namespace
}  // namespace engine
