// Transforms in a hierarchy: world and local conversions, the kept world-to-local matrix,
// re-parenting, sibling order, and the list of followed transforms whose world pose changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class TransformTest : public coverline::testing::EngineTest {
 protected:
  // grandparent > parent > child, beside a loose root.
  struct Family {
    Transform *grandparent, *parent, *child, *loose;
  };
  static Family MakeFamily() {
    Family f{GameObject::Create("grandparent")->transform(),
             GameObject::Create("parent")->transform(), GameObject::Create("child")->transform(),
             GameObject::Create("loose")->transform()};
    f.parent->SetParent(f.grandparent, false);
    f.child->SetParent(f.parent, false);
    return f;
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A transform's world values are those of the matrix and quaternion operations on its local
// values, to the bit: a root's matrix is Matrix4x4::TRS of them and a child's is its parent's times
// that; the world rotation is the normalised product; the scale is each axis of the matrix turned
// back by the inverse world rotation.
void ExpectWorldValuesOfTheOperations(Transform* t) {
  const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  if (!t->parent()) {
    EXPECT_TRUE(SameBits(t->localToWorldMatrix(), local));
    EXPECT_TRUE(SameBits(t->rotation(), t->localRotation()));
  } else {
    EXPECT_EQ(t->localToWorldMatrix(), t->parent()->localToWorldMatrix() * local);
    const Quaternion product = t->parent()->rotation() * t->localRotation();
    EXPECT_TRUE(SameBits(t->rotation(), product.normalized()));
  }
  const Quaternion inv = Quaternion::Inverse(t->rotation());
  const Matrix4x4& m = t->localToWorldMatrix();
  const Vector3 scale((inv * m.MultiplyVector(Vector3::right())).x,
                      (inv * m.MultiplyVector(Vector3::up())).y,
                      (inv * m.MultiplyVector(Vector3::forward())).z);
  EXPECT_TRUE(SameBits(t->lossyScale(), scale));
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

// A turn about a point gives the very bits of moving the object about the point and then turning
// it, the world pose read again in between, for a root and for objects under moved, turned and
// scaled parents, with children that follow.
TEST_F(TransformTest, ATurnAboutAPointIsTheMoveAndTheTurnToTheBit) {
  struct Case {
    const char* name;
    Vector3 parentAt, parentEuler, parentScale;
    bool parented;
    Vector3 at, euler, point, axis;
    float degrees;
  };
  const Case cases[] = {
      {"a root", {}, {}, {1, 1, 1}, false, {1, 2, 3}, {10, 20, 30}, {0, 0, 0}, {0, 1, 0}, 40},
      {"a child of a turned parent", {3, -1, 2}, {0, 75, 10}, {1, 1, 1}, true, {0.5f, 0, 2},
       {5, 0, 0}, {1, 1, 1}, {1, 0.2f, -0.3f}, -17.5f},
      {"a child of a scaled parent", {0, 4, 0}, {30, 0, 0}, {2, 0.5f, 1.5f}, true, {1, 1, 1},
       {0, 0, 45}, {-2, 0, 5}, {0, 0, 1}, 123},
      {"no turn", {1, 1, 1}, {0, 40, 0}, {1, 1, 1}, true, {2, 0, 0}, {0, 10, 0}, {0, 0, 0},
       {0, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t[2];
    for (Transform*& x : t) {
      x = GameObject::Create("turned")->transform();
      GameObject::Create("rider")->transform()->SetParent(x, false);
      if (c.parented) {
        Transform* p = GameObject::Create("parent")->transform();
        p->setPosition(c.parentAt);
        p->setRotation(Quaternion::Euler(c.parentEuler));
        p->setLocalScale(c.parentScale);
        x->SetParent(p, false);
      }
      x->setPosition(c.at);
      x->setRotation(Quaternion::Euler(c.euler));
    }
    (void)t[0]->GetChild(0)->position();
    t[0]->GetChild(0)->setHasChanged(false);
    const Vector3 atBefore = t[0]->localPosition();
    const Quaternion turnBefore = t[0]->localRotation();
    t[0]->RotateAround(c.point, c.axis, c.degrees);
    const Quaternion q = Quaternion::AngleAxis(c.degrees, c.axis);
    t[1]->setPosition(c.point + q * (t[1]->position() - c.point));
    t[1]->setRotation(q * t[1]->rotation());
    EXPECT_TRUE(SameBits(t[0]->localPosition(), t[1]->localPosition()));
    EXPECT_TRUE(SameBits(t[0]->localRotation(), t[1]->localRotation()));
    EXPECT_TRUE(SameBits(t[0]->position(), t[1]->position()));
    EXPECT_TRUE(SameBits(t[0]->rotation(), t[1]->rotation()));
    EXPECT_TRUE(SameBits(t[0]->GetChild(0)->position(), t[1]->GetChild(0)->position()));
    // The rider is told of the change, if there was one (a zero turn may still round the place).
    EXPECT_EQ(t[0]->GetChild(0)->hasChanged(), !SameBits(atBefore, t[0]->localPosition()) ||
                                                    !SameBits(turnBefore, t[0]->localRotation()));
  }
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

// The world scale is kept between reads: each change above, or of the transform's own values,
// must show in the next read.
TEST_F(TransformTest, TheWorldScaleFollowsEveryChangeAboveIt) {
  Transform* root = GameObject::Create("R")->transform();
  Transform* mid = GameObject::Create("M")->transform();
  Transform* leaf = GameObject::Create("L")->transform();
  mid->SetParent(root, false);
  leaf->SetParent(mid, false);
  ExpectNear(leaf->lossyScale(), Vector3(1, 1, 1));
  root->setLocalScale(Vector3(2, 3, 4));
  ExpectNear(leaf->lossyScale(), Vector3(2, 3, 4));
  mid->setLocalScale(Vector3(0.5f, 1, 1));
  ExpectNear(leaf->lossyScale(), Vector3(1, 3, 4));
  leaf->setLocalScale(Vector3(1, 1, 2));
  ExpectNear(leaf->lossyScale(), Vector3(1, 3, 8));
  mid->SetParent(nullptr, false);  // the root's scale no longer counts
  ExpectNear(leaf->lossyScale(), Vector3(0.5f, 1, 2));
  ExpectNear(leaf->lossyScale(), Vector3(0.5f, 1, 2));  // a second read gives the same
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

// A hierarchy grandparent > parent > child beside a loose root; parent and child are followed.
// Each case changes it after the list was taken and names what the next take lists.
struct ChangedListCase {
  const char* name;
  void (*change)(Transform* grandparent, Transform* parent, Transform* child, Transform* loose);
  std::vector<std::string> listed;
};

void PrintTo(const ChangedListCase& c, std::ostream* os) {
  *os << c.name;
}

class ChangedListTest : public TransformTest,
                        public ::testing::WithParamInterface<ChangedListCase> {};

std::vector<std::string> TakeNames() {
  std::vector<Transform*> taken;
  Transform::TakeChanged(taken);
  std::vector<std::string> names;
  for (Transform* t : taken) names.push_back(t->gameObject()->name());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(ChangedListTest, ListsEachFollowedTransformWhoseWorldPoseChanged) {
  auto [grandparent, parent, child, loose] = MakeFamily();
  parent->Follow();
  child->Follow();
  (void)child->position();  // read, as a follower does when it takes the list
  TakeNames();

  GetParam().change(grandparent, parent, child, loose);
  EXPECT_EQ(TakeNames(), GetParam().listed);
  EXPECT_TRUE(TakeNames().empty()) << "a take empties the list";
}

const ChangedListCase kChangedLists[] = {
    {"NothingMoved", [](Transform*, Transform*, Transform*, Transform*) {}, {}},
    {"AnUnfollowedRootMoved",
     [](Transform*, Transform*, Transform*, Transform* loose) {
       loose->setPosition({1, 0, 0});
     },
     {}},
    {"TheChildMovedTwice",
     [](Transform*, Transform*, Transform* child, Transform*) {
       child->setLocalPosition({1, 0, 0});
       child->setLocalRotation(Quaternion::Euler(0, 90, 0));
     },
     {"child"}},
    {"TheUnfollowedGrandparentMovedBoth",
     [](Transform* grandparent, Transform*, Transform*, Transform*) {
       grandparent->setLocalScale({2, 2, 2});
     },
     {"child", "parent"}},
    {"TheParentMovedAgainAfterTheChildWasRead",
     [](Transform*, Transform* parent, Transform* child, Transform*) {
       parent->setPosition({1, 0, 0});
       std::vector<Transform*> taken;
       Transform::TakeChanged(taken);
       (void)child->position();
       parent->setPosition({2, 0, 0});
     },
     {"child", "parent"}},
    // The child was listed by the first move; whoever took it reads it before relying on it.
    {"TheParentMovedAgainBeforeTheChildWasRead",
     [](Transform*, Transform* parent, Transform*, Transform*) {
       parent->setPosition({1, 0, 0});
       std::vector<Transform*> taken;
       Transform::TakeChanged(taken);
       parent->setPosition({2, 0, 0});
     },
     {"parent"}},
    {"TheChildReparentedUnderTheLooseRoot",
     [](Transform*, Transform*, Transform* child, Transform* loose) {
       child->SetParent(loose, true);
     },
     {"child"}},
    {"TheChildUnfollowedAfterItMoved",
     [](Transform*, Transform*, Transform* child, Transform*) {
       child->setPosition({1, 0, 0});
       child->Unfollow();
       child->Follow();  // followed again, by the end of the case
     },
     {}},
    {"TheChildFollowedTwiceAndLetGoOnce",
     [](Transform*, Transform*, Transform* child, Transform*) {
       child->Follow();
       child->setPosition({1, 0, 0});
       child->Unfollow();
     },
     {"child"}},
    {"TheChildDestroyedAfterItMoved",
     [](Transform*, Transform* parent, Transform* child, Transform*) {
       parent->setPosition({1, 0, 0});
       DestroyImmediate(child->gameObject());
     },
     {"parent"}},
};

// The same list read where it lies: what it holds, each transform taken off it (listed again by
// its next change), and whether it holds any at all.
std::vector<std::string> TakeNamesInPlace() {
  std::vector<std::string> names;
  Transform::TakeEachChanged([&names](Transform* t) { names.push_back(t->gameObject()->name()); });
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(ChangedListTest, HoldsTheSameReadWhereItLies) {
  auto [grandparent, parent, child, loose] = MakeFamily();
  parent->Follow();
  child->Follow();
  (void)child->position();
  TakeNames();
  EXPECT_FALSE(Transform::AnyChanged());

  GetParam().change(grandparent, parent, child, loose);
  EXPECT_EQ(Transform::AnyChanged(), !GetParam().listed.empty());
  EXPECT_EQ(TakeNamesInPlace(), GetParam().listed);
  EXPECT_FALSE(Transform::AnyChanged()) << "a take empties the list";
  (void)parent->position();
  parent->setPosition({5, 0, 0});
  const std::vector<std::string> again = TakeNames();
  EXPECT_NE(std::find(again.begin(), again.end(), "parent"), again.end())
      << "a taken transform is listed again by its next change";
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedListTest, ::testing::ValuesIn(kChangedLists),
                         [](const ::testing::TestParamInfo<ChangedListCase>& info) {
                           return std::string(info.param.name);
                         });

// A list longer than any of the cases above, which grows while it is filled: every moved
// follower once, those let go or destroyed meanwhile gone from anywhere in it, and a second
// round listed anew after the take.
TEST_F(TransformTest, AListOfManyChangesHoldsEachFollowerOnce) {
  Transform* root = GameObject::Create("root")->transform();
  std::vector<Transform*> followed;
  for (int i = 0; i < 300; ++i) {
    Transform* t = GameObject::Create("t" + std::to_string(i))->transform();
    if (i % 2 == 1) t->SetParent(root, false);  // half of them moved with the root
    t->Follow();
    (void)t->position();
    followed.push_back(t);
  }
  TakeNames();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    root->setPosition({1.0f + round, 0, 0});
    std::vector<std::string> expected;
    for (size_t i = 0; i < followed.size(); ++i) {
      if (!followed[i]) continue;
      followed[i]->setLocalRotation(Quaternion::Euler(0, 10.0f + round, 0));
      if (round == 0 && i % 7 == 3) {
        followed[i]->Unfollow();
        followed[i] = nullptr;
      } else if (round == 0 && i % 11 == 5) {
        DestroyImmediate(followed[i]->gameObject());
        followed[i] = nullptr;
      } else {
        expected.push_back(followed[i]->gameObject()->name());
      }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TakeNames(), expected);
    for (Transform* t : followed)
      if (t) (void)t->position();
  }
}

// A list that grows well past the room any other case left it, read where it lies: the list
// moved to its larger room as it grew.
TEST_F(TransformTest, AListThatGrewIsReadWhereItLies) {
  TakeNames();
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    Transform* t = GameObject::Create("t" + std::to_string(i))->transform();
    t->Follow();
    (void)t->position();
    t->setPosition({1, 0, 0});
    expected.push_back(t->gameObject()->name());
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(TakeNamesInPlace(), expected);
  EXPECT_FALSE(Transform::AnyChanged());
}

// The kept world-to-local matrix of a child in grandparent > parent > child (beside a loose
// root), read before a change: after it, the matrix read again is the inverse of the new pose.
struct InverseCase {
  const char* name;
  void (*change)(Transform* grandparent, Transform* parent, Transform* child, Transform* loose);
};

void PrintTo(const InverseCase& c, std::ostream* os) {
  *os << c.name;
}

class KeptInverseTest : public TransformTest, public ::testing::WithParamInterface<InverseCase> {};

TEST_P(KeptInverseTest, FollowsEveryChangeOfTheWorldPose) {
  auto [grandparent, parent, child, loose] = MakeFamily();
  grandparent->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 30, 0));
  parent->setLocalPosition({0, 1, 0});
  parent->setLocalScale({2, 1, 1});
  child->SetLocalPositionAndRotation({1, 0, 1}, Quaternion::Euler(10, 0, 0));
  loose->SetPositionAndRotation({-5, 0, 2}, Quaternion::Euler(0, 0, 45));
  const Matrix4x4 before = child->worldToLocalMatrix();
  const Matrix4x4* kept = &child->worldToLocalMatrix();
  EXPECT_EQ(*kept, before) << "read twice without a change";
  const uint64_t version = child->worldVersion();

  GetParam().change(grandparent, parent, child, loose);
  EXPECT_NE(child->worldVersion(), version);
  const Matrix4x4& after = child->worldToLocalMatrix();
  EXPECT_EQ(&after, kept) << "the transform keeps one matrix";
  EXPECT_NE(after, before) << "still the inverse of the old pose";
  EXPECT_EQ(after, child->localToWorldMatrix().inverse());
  ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});
  ExpectNear(child->InverseTransformVector(child->TransformVector({0, 1, 2})), {0, 1, 2});
}

const InverseCase kInverseCases[] = {
    {"LocalPosition",
     [](Transform*, Transform*, Transform* c, Transform*) { c->setLocalPosition({0, 3, 0}); }},
    {"LocalRotation",
     [](Transform*, Transform*, Transform* c, Transform*) {
       c->setLocalRotation(Quaternion::Euler(0, 0, 60));
     }},
    {"LocalScale",
     [](Transform*, Transform*, Transform* c, Transform*) { c->setLocalScale({-1, 1, 1}); }},
    {"LocalPositionAndRotation",
     [](Transform*, Transform*, Transform* c, Transform*) {
       c->SetLocalPositionAndRotation({2, 0, 0}, Quaternion::Euler(0, 90, 0));
     }},
    {"WorldPosition",
     [](Transform*, Transform*, Transform* c, Transform*) { c->setPosition({4, 4, 4}); }},
    {"WorldRotation",
     [](Transform*, Transform*, Transform* c, Transform*) {
       c->setRotation(Quaternion::Euler(45, 0, 0));
     }},
    {"WorldPositionAndRotation",
     [](Transform*, Transform*, Transform* c, Transform*) {
       c->SetPositionAndRotation({0, 0, 9}, Quaternion::Euler(0, 10, 20));
     }},
    {"Motion",
     [](Transform*, Transform*, Transform* c, Transform*) {
       c->Translate({0, 0, 1});
       c->Rotate({0, 15, 0});
     }},
    {"RotateAroundAndLookAt",
     [](Transform*, Transform*, Transform* c, Transform*) {
       c->RotateAround({0, 0, 0}, {0, 1, 0}, 40);
       c->LookAt({10, 0, 0});
     }},
    {"NewParentKeepingLocalValues",
     [](Transform*, Transform*, Transform* c, Transform* loose) { c->SetParent(loose, false); }},
    // The world pose stays and the scale is approximated: the parent's scale was not uniform.
    {"NewParentKeepingTheWorldPose",
     [](Transform*, Transform*, Transform* c, Transform* loose) { c->SetParent(loose, true); }},
    {"ToTheSceneRoot",
     [](Transform*, Transform*, Transform* c, Transform*) { c->SetParent(nullptr, false); }},
    {"TheParentMoved",
     [](Transform*, Transform* p, Transform*, Transform*) {
       p->setLocalRotation(Quaternion::Euler(0, 0, 30));
     }},
    {"TheGrandparentScaled",
     [](Transform* g, Transform*, Transform*, Transform*) { g->setLocalScale({1, 3, 1}); }},
    // The grandparent moves after the parent was read but before the child is.
    {"TheGrandparentMovedAfterTheParentWasRead",
     [](Transform* g, Transform* p, Transform*, Transform*) {
       (void)p->worldToLocalMatrix();
       g->setPosition({0, -7, 0});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptInverseTest, ::testing::ValuesIn(kInverseCases),
                         [](const ::testing::TestParamInfo<InverseCase>& info) {
                           return std::string(info.param.name);
                         });

// Changes that leave a transform's world values as they were, to the bit: its world version stays
// and so do the scale and inverse derived from them, while its stamp says it changed (its readers
// look, and find the version they read). A setter given the values already held is no change at
// all (SameValueTest below).
struct SamePoseCase {
  const char* name;
  void (*change)(Transform* grandparent, Transform* parent, Transform* child);
};

void PrintTo(const SamePoseCase& c, std::ostream* os) {
  *os << c.name;
}

class SamePoseTest : public TransformTest, public ::testing::WithParamInterface<SamePoseCase> {};

TEST_P(SamePoseTest, KeepsTheWorldVersionAndWhatWasDerived) {
  auto [grandparent, parent, child, loose] = MakeFamily();
  grandparent->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 30, 0));
  parent->SetLocalPositionAndRotation({0, 1, 0}, Quaternion::Euler(20, 0, 5));
  parent->setLocalScale({2, 1, 1});
  child->SetLocalPositionAndRotation({1, 0, 1}, Quaternion::Euler(10, 0, 0));
  const Matrix4x4* inverse = &child->worldToLocalMatrix();
  const Matrix4x4 inverseBefore = *inverse;
  const Vector3 scale = child->lossyScale();
  const uint64_t version = child->worldVersion(), stamp = child->changeStamp();

  GetParam().change(grandparent, parent, child);
  EXPECT_NE(child->changeStamp(), stamp);
  EXPECT_EQ(child->worldVersion(), version);
  EXPECT_EQ(std::memcmp(&child->worldToLocalMatrix(), &inverseBefore, sizeof inverseBefore), 0);
  EXPECT_EQ(&child->worldToLocalMatrix(), inverse);
  const Vector3 scaleAfter = child->lossyScale();
  EXPECT_EQ(std::memcmp(&scaleAfter, &scale, sizeof scale), 0);
  child->setLocalPosition({1, 0, 2});  // a real move still counts
  EXPECT_NE(child->worldVersion(), version);
}

const SamePoseCase kSamePoses[] = {
    {"ParentMovedAndBackBeforeTheChildWasRead",
     [](Transform*, Transform* p, Transform*) {
       const Vector3 was = p->localPosition();
       p->setLocalPosition({5, 5, 5});
       (void)p->position();
       p->setLocalPosition(was);
     }},
    {"GrandparentScaledAndBack",
     [](Transform* g, Transform*, Transform*) {
       g->setLocalScale({3, 3, 3});
       g->setLocalScale({1, 1, 1});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, SamePoseTest, ::testing::ValuesIn(kSamePoses),
                         [](const ::testing::TestParamInfo<SamePoseCase>& info) {
                           return std::string(info.param.name);
                         });

// A setter handed the values the transform already holds (to the bit, after the normalising and
// the conversion to local values it makes) changes nothing: no stamp, no change count, nothing
// listed for the followers below it. The poses are exact in floats (a rotation of 120 degrees
// about the diagonal, whole numbers), so that the values read back are those held.
struct SameValueCase {
  const char* name;
  void (*set)(Transform* root, Transform* parent);
};

void PrintTo(const SameValueCase& c, std::ostream* os) {
  *os << c.name;
}

class SameValueTest : public TransformTest, public ::testing::WithParamInterface<SameValueCase> {};

TEST_P(SameValueTest, ChangesNothing) {
  auto [grandparent, parent, child, loose] = MakeFamily();
  const Quaternion diagonal(0.5f, 0.5f, 0.5f, 0.5f);
  grandparent->SetPositionAndRotation({1, 2, 3}, diagonal);
  parent->SetLocalPositionAndRotation({0, 1, 0}, diagonal);
  parent->setLocalScale({2, 1, 1});
  child->setLocalPosition({1, 0, 1});
  child->Follow();
  (void)child->position();
  std::vector<Transform*> taken;
  Transform::TakeChanged(taken);
  const uint64_t stamp = child->changeStamp(), changes = Transform::ChangeCount();
  const uint64_t version = child->worldVersion();

  GetParam().set(grandparent, parent);
  EXPECT_EQ(child->changeStamp(), stamp);
  EXPECT_EQ(Transform::ChangeCount(), changes);
  EXPECT_EQ(child->worldVersion(), version);
  Transform::TakeChanged(taken);
  EXPECT_TRUE(taken.empty());

  parent->setLocalPosition({0, 2, 0});  // a real move still counts
  EXPECT_NE(child->changeStamp(), stamp);
  EXPECT_NE(child->worldVersion(), version);
  Transform::TakeChanged(taken);
  EXPECT_EQ(taken, std::vector<Transform*>{child});
  child->Unfollow();
}

const SameValueCase kSameValues[] = {
    {"LocalPosition", [](Transform*, Transform* p) { p->setLocalPosition({0, 1, 0}); }},
    {"LocalRotation",
     [](Transform*, Transform* p) { p->setLocalRotation({0.5f, 0.5f, 0.5f, 0.5f}); }},
    // Normalised to the bits it holds.
    {"LocalRotationOfTwiceTheLength",
     [](Transform*, Transform* p) { p->setLocalRotation({1, 1, 1, 1}); }},
    {"LocalScale", [](Transform*, Transform* p) { p->setLocalScale({2, 1, 1}); }},
    {"LocalPositionAndRotation",
     [](Transform*, Transform* p) {
       p->SetLocalPositionAndRotation({0, 1, 0}, {0.5f, 0.5f, 0.5f, 0.5f});
     }},
    {"WorldPositionOfARoot", [](Transform* r, Transform*) { r->setPosition({1, 2, 3}); }},
    {"WorldRotationOfARoot",
     [](Transform* r, Transform*) { r->setRotation({0.5f, 0.5f, 0.5f, 0.5f}); }},
    {"WorldPoseOfARoot",
     [](Transform* r, Transform*) {
       r->SetPositionAndRotation({1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f});
     }},
    // Under the turned root the same world values come back to the same local ones.
    {"WorldRotationUnderAParent", [](Transform*, Transform* p) { p->setRotation(p->rotation()); }},
    {"WorldPoseUnderAParent",
     [](Transform*, Transform* p) { p->SetPositionAndRotation(p->position(), p->rotation()); }},
};

INSTANTIATE_TEST_SUITE_P(Setters, SameValueTest, ::testing::ValuesIn(kSameValues),
                         [](const ::testing::TestParamInfo<SameValueCase>& info) {
                           return std::string(info.param.name);
                         });

// The world pose set at once, under a turned, unevenly scaled parent and at a root: to the bit
// the local values that setPosition then setRotation give, with a new stamp for the transform
// and its child and the followed child listed; a pose of which only the position, or only the
// rotation, is new still takes the new one.
TEST_F(TransformTest, SettingTheWorldPoseAtOnceIsSettingThePositionThenTheRotation) {
  auto [grandparent, parent, child, loose] = MakeFamily();
  grandparent->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 30, -20));
  grandparent->setLocalScale({2, 0.5f, 1.5f});
  RandomSource r(41);
  for (int i = 0; i < 200; ++i) {
    const Vector3 p(r.Range(-9.0f, 9.0f), r.Range(-9.0f, 9.0f), r.Range(-9.0f, 9.0f));
    const Quaternion q = Quaternion::Euler(r.Range(-180.0f, 180.0f), r.Range(-180.0f, 180.0f),
                                           r.Range(-180.0f, 180.0f));
    for (Transform* t : {parent, loose}) {
      SCOPED_TRACE(t->gameObject()->name());
      Transform* twin = GameObject::Create("twin")->transform();
      twin->SetParent(t->parent(), false);
      twin->setPosition(p);
      twin->setRotation(q);
      // Half the time only one of the two is new.
      if (i % 4 == 1) t->SetLocalPositionAndRotation(twin->localPosition(), t->localRotation());
      if (i % 4 == 3) t->SetLocalPositionAndRotation(t->localPosition(), twin->localRotation());
      child->Follow();
      (void)child->position();
      std::vector<Transform*> taken;
      Transform::TakeChanged(taken);
      const uint64_t stamp = t->changeStamp(), childStamp = child->changeStamp();
      t->SetPositionAndRotation(p, q);
      ASSERT_TRUE(SameBits(t->localPosition(), twin->localPosition())) << "pose " << i;
      ASSERT_TRUE(SameBits(t->localRotation(), twin->localRotation())) << "pose " << i;
      EXPECT_NE(t->changeStamp(), stamp);
      if (t == parent) {
        EXPECT_NE(child->changeStamp(), childStamp);
        Transform::TakeChanged(taken);
        EXPECT_EQ(taken, std::vector<Transform*>{child});
      }
      child->Unfollow();
      DestroyImmediate(twin->gameObject());
    }
  }
}

// The world values of random hierarchies (rotated, scaled unevenly, mirrored) are those of the
// matrix and quaternion operations, to the bit.
TEST_F(TransformTest, WorldValuesAreThoseOfTheMatrixAndQuaternionOperations) {
  RandomSource r(5);
  for (int tree = 0; tree < 40; ++tree) {
    std::vector<Transform*> chain;
    for (int depth = 0; depth < 4; ++depth) {
      Transform* t = GameObject::Create("t")->transform();
      if (!chain.empty()) t->SetParent(chain.back(), false);
      t->SetLocalPositionAndRotation(
          {r.Range(-50.0f, 50.0f), r.Range(-5.0f, 5.0f), r.Range(-50.0f, 50.0f)},
          Quaternion::Euler(r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f)));
      if (depth > 0 && tree % 2 == 0)
        t->setLocalScale({r.Range(0.5f, 2.0f), r.Range(0.5f, 2.0f), tree % 4 == 0 ? -1.0f : 1.0f});
      chain.push_back(t);
    }
    for (Transform* t : chain) {
      SCOPED_TRACE(testing::Message() << "tree " << tree << " at " << t->path());
      ExpectWorldValuesOfTheOperations(t);
    }
  }
}

// After any change, the world values of a chain read before it (so that whatever is kept of
// them was made) are again those of the matrix and quaternion operations on the new local values,
// to the bit: the transform changed, the ones above it and the ones below. The chain is six deep,
// turned, stretched and mirrored; each case changes one of its links (or a copy of it is made).
TEST_F(TransformTest, WorldValuesFollowEveryChangeToTheBit) {
  auto expectOperations = [](Transform* t) {
    SCOPED_TRACE(t->path());
    ExpectWorldValuesOfTheOperations(t);
    const Matrix4x4& m = t->localToWorldMatrix();
    // Points through the world matrix and its inverse, of mixed sizes (so that the order of the
    // sums shows in the bits).
    for (const Vector3& p : {Vector3(0.1f, -3000.5f, 7.25f), Vector3(1e-3f, 0.3f, -2e4f)}) {
      EXPECT_TRUE(SameBits(t->TransformPoint(p), m.MultiplyPoint3x4(p)));
      EXPECT_TRUE(
          SameBits(t->InverseTransformPoint(p), t->worldToLocalMatrix().MultiplyPoint3x4(p)));
    }
    // The local rotation a world rotation (of unit length or not) would set.
    for (const Quaternion& q : {Quaternion::Euler(33, -12, 140), Quaternion(0.3f, -2, 0.5f, 1)}) {
      const Quaternion local = t->parent()
                                   ? (Quaternion::Inverse(t->parent()->rotation()) * q).normalized()
                                   : q.normalized();
      EXPECT_TRUE(SameBits(t->LocalRotationFor(q), local));
    }
  };
  struct Case {
    const char* name;
    // Changes the chain (root first); returns the root of a copy to check too, or null.
    Transform* (*change)(std::vector<Transform*>& chain);
  };
  const Case cases[] = {
      {"its local turn", [](std::vector<Transform*>& c) -> Transform* {
         const Quaternion q(0.2f, -0.9f, 0.4f, 1.3f);  // not of unit length
         c[2]->setLocalRotation(q);
         const Quaternion unit = q.normalized();
         EXPECT_TRUE(SameBits(c[2]->localRotation(), unit));
         return nullptr;
       }},
      {"its local place only", [](std::vector<Transform*>& c) -> Transform* {
         c[2]->setLocalPosition({4, -3, 0.25f});
         return nullptr;
       }},
      {"the root's place only", [](std::vector<Transform*>& c) -> Transform* {
         c[0]->setPosition({-6, 0.5f, 2e3f});
         return nullptr;
       }},
      {"stretched", [](std::vector<Transform*>& c) -> Transform* {
         c[2]->setLocalScale({3, 0.5f, 1.25f});
         return nullptr;
       }},
      {"mirrored", [](std::vector<Transform*>& c) -> Transform* {
         c[3]->setLocalScale({1, -1, 1});
         return nullptr;
       }},
      {"flattened to a zero scale", [](std::vector<Transform*>& c) -> Transform* {
         c[1]->setLocalScale({0, 2, 1});
         return nullptr;
       }},
      {"its local place and turn", [](std::vector<Transform*>& c) -> Transform* {
         const Quaternion q(-1.5f, 0.25f, 3, 0.5f);
         c[4]->SetLocalPositionAndRotation({1, 1, 1}, q);
         const Quaternion unit = q.normalized();
         EXPECT_TRUE(SameBits(c[4]->localRotation(), unit));
         return nullptr;
       }},
      {"its local place, with the turn it has", [](std::vector<Transform*>& c) -> Transform* {
         c[4]->SetLocalPositionAndRotation({1, 1, 1}, c[4]->localRotation());
         return nullptr;
       }},
      {"its world turn", [](std::vector<Transform*>& c) -> Transform* {
         c[3]->setRotation(Quaternion::Euler(5, 10, 15));
         return nullptr;
       }},
      {"its world pose", [](std::vector<Transform*>& c) -> Transform* {
         c[5]->SetPositionAndRotation({7, 8, 9}, Quaternion::Euler(-40, 0, 12));
         return nullptr;
       }},
      {"its world place, with the turn it has", [](std::vector<Transform*>& c) -> Transform* {
         c[5]->SetPositionAndRotation({7, 8, 9}, c[5]->rotation());
         return nullptr;
       }},
      {"turned about a point", [](std::vector<Transform*>& c) -> Transform* {
         c[2]->RotateAround({1, 0, 1}, {0.3f, 1, 0}, 33);
         return nullptr;
       }},
      {"looking at a point", [](std::vector<Transform*>& c) -> Transform* {
         c[4]->LookAt(Vector3(-5, 2, 8));
         return nullptr;
       }},
      {"re-parented keeping its world pose", [](std::vector<Transform*>& c) -> Transform* {
         c[4]->SetParent(c[1], true);
         return nullptr;
       }},
      {"re-parented keeping its local values", [](std::vector<Transform*>& c) -> Transform* {
         c[4]->SetParent(c[0], false);
         return nullptr;
       }},
      {"copied", [](std::vector<Transform*>& c) -> Transform* {
         return Instantiate(c[2]->gameObject())->transform();
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<Transform*> chain;
    for (int depth = 0; depth < 6; ++depth) {
      Transform* t = GameObject::Create("t" + std::to_string(depth))->transform();
      if (!chain.empty()) t->SetParent(chain.back(), false);
      t->SetLocalPositionAndRotation({1.5f * depth, -2.0f, 0.5f},
                                     Quaternion::Euler(10.0f * depth, 40, -25.0f * depth));
      t->setLocalScale({1 + 0.25f * depth, depth == 2 ? -1.0f : 1.0f, 2 - 0.25f * depth});
      chain.push_back(t);
    }
    for (Transform* t : chain) (void)t->lossyScale();
    std::vector<Transform*> checked = chain;
    if (Transform* copy = k.change(chain))
      for (Transform* t = copy;; t = t->GetChild(0)) {
        checked.push_back(t);
        if (t->childCount() == 0) break;
      }
    for (Transform* t : checked) expectOperations(t);
  }
}

// Four transforms in a line: the child under the parent and the grandchild under the child, the
// parent under the root where `rooted`.
struct Line {
  Transform* root;
  Transform* parent;
  Transform* child;
  Transform* grandchild;
};
Line MakeLine(bool rooted) {
  Line l{GameObject::Create("root")->transform(), GameObject::Create("parent")->transform(),
         GameObject::Create("child")->transform(), GameObject::Create("grandchild")->transform()};
  if (rooted) l.parent->SetParent(l.root, false);
  l.child->SetParent(l.parent, false);
  l.grandchild->SetParent(l.child, false);
  return l;
}

// A transform without a turn or a scale of its own holds its parent's world rotation and axes,
// often to the bit, and then shares its parent's world scale. Whichever of the two is read first,
// and after a change above, below or at either, each scale is still the one of the operations
// on its own world values; so is a chain of three such transforms. The parent is turned, scaled
// unevenly and mirrored.
TEST_F(TransformTest, AScaleSharedWithTheParentIsThatOfTheOperations) {
  struct Case {
    const char* name;
    Quaternion childTurn;
    Vector3 childScale;
    bool childFirst;  // the child's scale read before the parent's
    void (*change)(Transform* root, Transform* parent, Transform* child);
  };
  const Quaternion none = Quaternion::identity();
  const Case cases[] = {
      {"no change, the child read first", none, {1, 1, 1}, true, nullptr},
      {"no change, the parent read first", none, {1, 1, 1}, false, nullptr},
      {"a scale of its own", none, {1, 2, 1}, true, nullptr},
      {"a turn of its own", Quaternion::Euler(0, 90, 0), {1, 1, 1}, true, nullptr},
      {"the parent moved", none, {1, 1, 1}, true,
       [](Transform*, Transform* p, Transform*) { p->setLocalPosition({-4, 0.5f, 9}); }},
      {"the parent stretched", none, {1, 1, 1}, false,
       [](Transform*, Transform* p, Transform*) { p->setLocalScale({3, 0.25f, -2}); }},
      {"the root turned", none, {1, 1, 1}, true,
       [](Transform* r, Transform*, Transform*) { r->setLocalRotation(Quaternion::Euler(5, -60, 30)); }},
      {"the child stretched", none, {1, 1, 1}, false,
       [](Transform*, Transform*, Transform* c) { c->setLocalScale({2, 2, 2}); }},
      {"the child turned", none, {1, 1, 1}, true,
       [](Transform*, Transform*, Transform* c) { c->setLocalRotation(Quaternion::Euler(45, 0, 0)); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto [root, parent, child, grandchild] = MakeLine(true);
    root->SetLocalPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 30, -20));
    root->setLocalScale({2, 0.5f, 1.5f});
    parent->SetLocalPositionAndRotation({0.5f, -1, 2}, Quaternion::Euler(-35, 70, 5));
    parent->setLocalScale({1, -1, 3});
    child->SetLocalPositionAndRotation({3, 0.25f, -7}, k.childTurn);
    child->setLocalScale(k.childScale);
    grandchild->setLocalPosition({0, 1, 0});
    const std::vector<Transform*> order =
        k.childFirst ? std::vector<Transform*>{grandchild, child, parent}
                     : std::vector<Transform*>{parent, child, grandchild};
    for (Transform* t : order) (void)t->lossyScale();
    if (k.change) {
      k.change(root, parent, child);
      for (auto it = order.rbegin(); it != order.rend(); ++it) (void)(*it)->lossyScale();
    }
    for (Transform* t : {root, parent, child, grandchild}) {
      SCOPED_TRACE(t->path());
      ExpectWorldValuesOfTheOperations(t);
    }
  }
}

// A child without a turn or a scale of its own holds what the general products make of its
// parent's world values, to the bit, whatever those are: signed zeros in the axes (a mirrored or
// flattened parent, a quarter turn), a -0 or negative part in the rotation, infinities and NaN
// from an infinite scale, numbers too small to be normal or too large to be summed. The child is
// read at each of its own states in turn (no turn or scale, turned, none again, scaled, none
// again), at a place and at the parent's, with a grandchild of its kind below it. The reference
// is the affine product of the matrices (each column's three products summed in order, the place
// added last) and the normalised product of the rotations.
TEST_F(TransformTest, AChildWithoutATurnOrScaleHoldsTheProductsOfItsParent) {
  const auto product = [](const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 3; ++row) {
        float s = a.m[row] * b.m[col * 4] + a.m[4 + row] * b.m[col * 4 + 1] +
                  a.m[8 + row] * b.m[col * 4 + 2];
        if (col == 3) s += a.m[12 + row];
        r.m[col * 4 + row] = s;
      }
      r.m[col * 4 + 3] = col == 3 ? 1.0f : 0.0f;
    }
    return r;
  };
  const auto expectProducts = [&](Transform* t) {
    SCOPED_TRACE(t->path());
    const Transform* p = t->parent();
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    const Matrix4x4 world = product(p->localToWorldMatrix(), local);
    EXPECT_TRUE(SameBits(t->localToWorldMatrix(), world));
    EXPECT_TRUE(SameBits(t->rotation(), (p->rotation() * t->localRotation()).normalized()));
  };
  const float inf = Mathf::Infinity, nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Quaternion turn;  // the parent's local rotation
    Vector3 scale;    // the parent's local scale
    bool turnedAbove;  // the parent below a turned and stretched root
  };
  const Case cases[] = {
      {"turned and stretched", Quaternion::Euler(20, -75, 140), {2, 0.5f, 3}, false},
      {"turned below a turned root", Quaternion::Euler(-5, 30, 60), {1, 1, 1}, true},
      {"no turn or scale (+0 in the axes)", Quaternion::identity(), {1, 1, 1}, false},
      {"mirrored without a turn (-0 in the axes)", Quaternion::identity(), {-1, 1, 1}, false},
      {"mirrored and turned", Quaternion::Euler(0, 35, 0), {1, -2, 1}, false},
      {"a quarter turn", Quaternion::Euler(0, 90, 0), {1, 1, 1}, false},
      {"a half turn about two axes", Quaternion::Euler(180, 0, 180), {1, 1, 1}, true},
      {"a -0 part in the rotation", Quaternion(-0.0f, 0, 0, 1), {1, 1, 1}, false},
      {"a -0 part in a turned rotation", Quaternion(0.6f, -0.0f, 0, 0.8f), {2, 2, 2}, false},
      {"a negative identity", Quaternion(0, 0, 0, -1), {1, 1, 1}, false},
      {"flattened to a zero scale", Quaternion::Euler(40, 10, -20), {0, 2, 1}, false},
      {"flattened to a -0 scale", Quaternion::identity(), {1, -0.0f, 1}, false},
      {"a scale too small to be normal", Quaternion::Euler(10, 20, 30), {1e-40f, 1, 1}, false},
      {"an infinite scale", Quaternion::identity(), {inf, 1, 1}, false},
      {"an infinite scale, turned", Quaternion::Euler(30, 0, 0), {1, -inf, 1}, false},
      {"a NaN scale", Quaternion::Euler(0, 0, 50), {1, 1, nan}, true},
      {"a huge scale", Quaternion::Euler(15, 25, 35), {3e38f, 1, 1}, false},
      {"two huge axes summing past the float range in a row", Quaternion::Euler(0, 0, 45),
       {3e38f, 3e38f, 1}, false},
  };
  struct ChildState {
    const char* name;
    Vector3 place;
    Quaternion turn;
    Vector3 scale;
  };
  const ChildState states[] = {
      {"none at a place", {3, -0.25f, 7}, Quaternion::identity(), {1, 1, 1}},
      {"turned", {3, -0.25f, 7}, Quaternion::Euler(0, 0, 30), {1, 1, 1}},
      {"none at the parent's place", {0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
      {"a -0 part of its own", {0, 0, 0}, Quaternion(0, -0.0f, 0, 1), {1, 1, 1}},
      {"a negative identity of its own", {1, 2, 3}, Quaternion(0, 0, 0, -1), {1, 1, 1}},
      {"none at a -0 place", {-0.0f, 5, -0.0f}, Quaternion::identity(), {1, 1, 1}},
      {"scaled", {-2, 1, 0.5f}, Quaternion::identity(), {1, 1, 2}},
      {"none again", {-2, 1, 0.5f}, Quaternion::identity(), {1, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto [root, parent, child, grandchild] = MakeLine(k.turnedAbove);
    if (k.turnedAbove) {
      root->SetLocalPositionAndRotation({1, 2, 3}, Quaternion::Euler(70, -20, 10));
      root->setLocalScale({1.5f, 1, 0.75f});
    }
    parent->SetLocalPositionAndRotation({-4, 0.5f, 9}, k.turn);
    parent->setLocalScale(k.scale);
    grandchild->setLocalPosition({0.5f, -1, 0});
    for (const ChildState& state : states) {
      SCOPED_TRACE(state.name);
      child->SetLocalPositionAndRotation(state.place, state.turn);
      child->setLocalScale(state.scale);
      expectProducts(child);
      expectProducts(grandchild);
      // Moved above, with the child's own values kept.
      parent->setLocalPosition(parent->localPosition() + Vector3(1, 0, 0));
      expectProducts(grandchild);
      expectProducts(child);
    }
  }
}

// The re-parented list: each transform once whatever its number of moves, a destroyed one gone.
TEST_F(TransformTest, ReparentedTransformsAreListedOnceWhileTracked) {
  auto names = [](const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (Transform* t : list) out.push_back(t->gameObject()->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b")->transform();
  Transform* c = GameObject::Create("c")->transform();
  Transform* d = GameObject::Create("d")->transform();
  std::vector<Transform*> taken;
  Transform::TrackReparents(true);
  Transform::TakeReparented(taken);  // whatever the set-up moved
  b->SetParent(a);
  b->SetParent(nullptr);
  b->SetParent(a);
  c->SetParent(a);
  d->SetParent(a);
  a->setPosition({1, 0, 0});  // a move is no re-parenting
  DestroyImmediate(d->gameObject());
  EXPECT_TRUE(Transform::AnyReparented());
  Transform::TakeReparented(taken);
  EXPECT_EQ(names(taken), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(Transform::AnyReparented());
  Transform::TakeReparented(taken);
  EXPECT_TRUE(taken.empty());
  Transform::TrackReparents(false);
}

}  // namespace
}  // namespace engine
