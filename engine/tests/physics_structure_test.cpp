// What the physics world makes of structural changes in play (bodies added and removed, colliders
// re-parented, added and reshaped): each collider belongs to the nearest body above it, the
// bodies of one hierarchy are one family, and a world updated change by change behaves as one
// built whole from the same scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

class TriggerCount : public Behaviour {
 public:
  int enter = 0;
  void OnTriggerEnter(Collider*) override { ++enter; }
};

GameObject* Place(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->setPosition(pos);
  return go;
}

Rigidbody* Body(GameObject* go, bool kinematic) {
  auto* rb = go->AddComponent<Rigidbody>();
  rb->isKinematic = kinematic;
  rb->useGravity = !kinematic;
  return rb;
}

void PhysicsSteps(int n) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  for (int i = 0; i < n; ++i) m->PhysicsStep(kDt);
}

class PhysicsStructureTest : public coverline::testing::EngineTest {};

// A root with a box, a child with a box and a grandchild with a box; each case changes the
// structure after the world was built and says which body each box then belongs to.
struct AttachCase {
  const char* name;
  std::function<void(GameObject* root, GameObject* child, GameObject* leaf)> change;
  const char* owners[3];  // the object whose body each box belongs to ("" for none)
};

std::ostream& operator<<(std::ostream& os, const AttachCase& c) {
  return os << c.name;
}

class PhysicsAttachTest : public PhysicsStructureTest,
                          public ::testing::WithParamInterface<AttachCase> {};

TEST_P(PhysicsAttachTest, EachColliderBelongsToTheNearestBodyAboveIt) {
  GameObject* root = Place("root", {0, 5, 0});
  GameObject* child = Place("child", {1, 5, 0}, root->transform());
  GameObject* leaf = Place("leaf", {2, 5, 0}, child->transform());
  GameObject* objects[] = {root, child, leaf};
  for (GameObject* go : objects) go->AddComponent<BoxCollider>();
  Body(root, true);
  PhysicsSteps(2);
  GetParam().change(root, child, leaf);
  PhysicsSteps(1);
  for (int i = 0; i < 3; ++i) {
    const Rigidbody* rb = objects[i]->GetComponent<BoxCollider>()->attachedRigidbody();
    const std::string owner = rb ? rb->gameObject()->name() : "";
    EXPECT_EQ(owner, GetParam().owners[i]) << objects[i]->name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsAttachTest,
    ::testing::Values(
        AttachCase{
            "Unchanged", [](GameObject*, GameObject*, GameObject*) {}, {"root", "root", "root"}},
        AttachCase{"ABodyBelowTakesItsSubtree",
                   [](GameObject*, GameObject* child, GameObject*) { Body(child, true); },
                   {"root", "child", "child"}},
        AttachCase{"TheOuterBodyRemoved",
                   [](GameObject* root, GameObject* child, GameObject*) {
                     Body(child, true);
                     DestroyImmediate(root->GetComponent<Rigidbody>());
                   },
                   {"", "child", "child"}},
        AttachCase{"TheInnerBodyRemoved",
                   [](GameObject*, GameObject* child, GameObject*) {
                     Body(child, true);
                     PhysicsSteps(1);
                     child->GetComponent<Rigidbody>()->setEnabled(false);
                   },
                   {"root", "root", "root"}},
        AttachCase{"ALeafReparentedOutOfTheHierarchy",
                   [](GameObject*, GameObject*, GameObject* leaf) {
                     leaf->transform()->SetParent(nullptr, true);
                   },
                   {"root", "root", ""}},
        AttachCase{"ALeafReparentedUnderAnotherBody",
                   [](GameObject*, GameObject*, GameObject* leaf) {
                     GameObject* other = Place("other", {0, 9, 0});
                     Body(other, true);
                     leaf->transform()->SetParent(other->transform(), true);
                   },
                   {"root", "root", "other"}},
        AttachCase{"AColliderAddedUnderABody",
                   [](GameObject*, GameObject* child, GameObject*) {
                     DestroyImmediate(child->GetComponent<BoxCollider>());
                     child->AddComponent<BoxCollider>();
                   },
                   {"root", "root", "root"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Colliders made once the world runs: one whose set-up gives it a body before the next step or
// query (a soldier's ragdoll), and a trigger made under a body that is already there (a corpse's
// part). Each goes into the world once, as its body's, and meets rays and triggers from the
// first step.
TEST_F(PhysicsStructureTest, CollidersMadeInPlayMeetRaysAndTriggersFromTheFirstStep) {
  GameObject* bone = Place("bone", {10, 0, 0});
  Rigidbody* boneBody = Body(bone, true);
  bone->AddComponent<SphereCollider>();
  GameObject* wall = Place("wall", {10, 0, 0});
  wall->AddComponent<BoxCollider>()->setSize({3, 3, 3});
  PhysicsSteps(1);  // the world is built: what comes now goes in piece by piece
  GameObject* zone = Place("zone", {0, 0, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->setIsTrigger(true);
  trigger->setSize({3, 3, 3});
  auto* zoneLog = zone->AddComponent<TriggerCount>();
  GameObject* limb = Place("limb", {0, 0, 0});
  auto* box = limb->AddComponent<BoxCollider>();
  Rigidbody* rb = Body(limb, true);
  GameObject* part = Place("part", {10, 0, 0}, bone->transform());
  part->SetActive(false);  // switched on as a trigger, as a copy of a template comes
  auto* partTrigger = part->AddComponent<SphereCollider>();
  partTrigger->setIsTrigger(true);
  auto* partLog = part->AddComponent<TriggerCount>();
  part->SetActive(true);
  PhysicsSteps(1);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(partTrigger->attachedRigidbody(), boneBody);
  EXPECT_EQ(zoneLog->enter, 1) << "the limb in the zone";
  EXPECT_EQ(partLog->enter, 1) << "the part in the wall";
  const auto hit = Physics::Raycast({0, 5, 0}, Vector3::down(), 10, Physics::AllLayers,
                                    QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, box);
}

// Nested bodies made at run time are one family: their triggers, which met as loose triggers,
// never meet again, while a body outside the family still sets them off.
TEST_F(PhysicsStructureTest, BodiesNestedAtRunTimeAreOneFamily) {
  GameObject* hips = Place("hips", {0, 0, 0});
  GameObject* spine = Place("spine", {0, 0.5f, 0}, hips->transform());
  hips->AddComponent<BoxCollider>()->setIsTrigger(true);
  spine->AddComponent<BoxCollider>()->setIsTrigger(true);
  auto* log = hips->AddComponent<TriggerCount>();
  PhysicsSteps(2);  // two loose triggers: they meet
  ASSERT_EQ(log->enter, 1);
  log->enter = 0;
  Body(spine, true);
  Body(hips, true);
  PhysicsSteps(3);
  EXPECT_EQ(log->enter, 0);
  GameObject* stranger = Place("stranger", {0, 0, 3});
  stranger->AddComponent<BoxCollider>();
  Body(stranger, true);
  PhysicsSteps(1);
  stranger->transform()->setPosition({0, 0, 0.2f});
  PhysicsSteps(1);
  EXPECT_EQ(log->enter, 1);
}

// A trigger zone and a box on a child of a kinematic body stand in each other from the start,
// with nothing on either side hearing triggers, and nothing moves. A listener then added to the
// zone, to the box's object or to its body's object hears the two enter at the next step, and
// exit once the body is moved away.
struct LateListenerCase {
  const char* name;
  const char* on;  // "zone", "part" or "carrier"
};

std::ostream& operator<<(std::ostream& os, const LateListenerCase& c) {
  return os << c.name;
}

class TriggerLog : public Behaviour {
 public:
  int enter = 0, stay = 0, exit = 0;
  void OnTriggerEnter(Collider*) override { ++enter; }
  void OnTriggerStay(Collider*) override { ++stay; }
  void OnTriggerExit(Collider*) override { ++exit; }
};

class PhysicsLateListenerTest : public PhysicsStructureTest,
                                public ::testing::WithParamInterface<LateListenerCase> {};

TEST_P(PhysicsLateListenerTest, AListenerAddedToATouchingPairHearsItEnterAtTheNextStep) {
  GameObject* zone = Place("zone", {0, 0, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->setIsTrigger(true);
  trigger->setSize({3, 3, 3});
  GameObject* carrier = Place("carrier", {0, 0, 0});
  Body(carrier, true);
  GameObject* part = Place("part", {0, 0.5f, 0}, carrier->transform());
  part->AddComponent<BoxCollider>();
  PhysicsSteps(4);
  GameObject* on = std::string(GetParam().on) == "zone"   ? zone
                   : std::string(GetParam().on) == "part" ? part
                                                          : carrier;
  auto* log = on->AddComponent<TriggerLog>();
  PhysicsSteps(1);
  EXPECT_EQ(log->enter, 1);
  PhysicsSteps(2);
  EXPECT_EQ(log->enter, 1);
  EXPECT_EQ(log->stay, 2);
  EXPECT_EQ(log->exit, 0);
  carrier->transform()->setPosition({0, 0, 10});
  PhysicsSteps(1);
  EXPECT_EQ(log->exit, 1);
  EXPECT_EQ(log->enter, 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, PhysicsLateListenerTest,
                         ::testing::Values(LateListenerCase{"OnTheTrigger", "zone"},
                                           LateListenerCase{"OnTheOtherCollider", "part"},
                                           LateListenerCase{"OnTheOtherCollidersBody", "carrier"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two jointed chains of boxes fall onto a floor: one built with the world, one added body by
// body once the world runs. Both hang held until they are let go together; each link of the late
// chain then ends where its twin of the first does.
TEST_F(PhysicsStructureTest, AChainAddedInPlayFallsLikeOneBuiltWithTheWorld) {
  GameObject* floor = Place("floor", {0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({60, 1, 60});
  auto chain = [](float x) {
    std::vector<GameObject*> links;
    Transform* parent = nullptr;
    for (int i = 0; i < 4; ++i) {
      GameObject* link = Place("link" + std::to_string(i), {x, 3.0f + 0.6f * i, 0.3f * i}, parent);
      link->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
      Body(link, true);
      if (parent)
        link->AddComponent<CharacterJoint>()->connectedBody = parent->GetComponent<Rigidbody>();
      links.push_back(link);
      parent = link->transform();
    }
    return links;
  };
  const std::vector<GameObject*> early = chain(-10);
  PhysicsSteps(3);
  const std::vector<GameObject*> late = chain(10);
  PhysicsSteps(3);
  for (const auto* links : {&early, &late})
    for (GameObject* link : *links) {
      Rigidbody* rb = link->GetComponent<Rigidbody>();
      rb->isKinematic = false;
      rb->useGravity = true;
    }
  PhysicsSteps(150);
  for (size_t i = 0; i < early.size(); ++i) {
    const Vector3 a = early[i]->transform()->position();
    const Vector3 b = late[i]->transform()->position();
    EXPECT_NEAR(a.x + 20, b.x, 1e-3f) << "link " << i;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << "link " << i;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << "link " << i;
    EXPECT_LT(a.y, 1.5f) << "link " << i << " did not fall";
  }
}

// A collider on a child of a kinematic body moves with the body's shape: a box falling where the
// child went lands on it, whether the body itself moved that step or has long been still (and
// asleep), and again when the child moves once more.
TEST_F(PhysicsStructureTest, AFallingBoxLandsOnAChildColliderMovedUnderIt) {
  for (const bool bodyMoves : {false, true}) {
    SCOPED_TRACE(bodyMoves ? "the body moves too" : "the body stays");
    GameObject* paddle = Place("paddle", {0, 0, 0});
    paddle->AddComponent<BoxCollider>();
    Body(paddle, true);
    GameObject* blade = Place("blade", {0, 0, 0}, paddle->transform());
    blade->AddComponent<BoxCollider>()->setSize(Vector3(4, 1, 4));
    PhysicsSteps(60);  // long enough for a still kinematic body to sleep
    for (const float x : {20.0f, 40.0f}) {
      GameObject* box = Place("box", {x, 3, 0});
      box->AddComponent<BoxCollider>();
      Body(box, false);
      PhysicsSteps(1);
      blade->transform()->setLocalPosition({x, 0, 0});
      if (bodyMoves) paddle->transform()->Translate(Vector3(0, 0, 0.01f));
      PhysicsSteps(75);
      SCOPED_TRACE(x);
      EXPECT_GT(box->transform()->position().y, 0.9f);
      EXPECT_LT(box->transform()->position().y, 1.1f);
      DestroyImmediate(box);
    }
    DestroyImmediate(paddle);
  }
}

// A resting kinematic body whose shape changes under a falling box: the box lands on the new
// part, however the part came there.
struct ReshapeCase {
  const char* name;
  std::function<void(GameObject* blade)> setUp;   // before the body rests
  std::function<void(GameObject* blade)> change;  // once it rests, as the box falls
};

std::ostream& operator<<(std::ostream& os, const ReshapeCase& c) { return os << c.name; }

class PhysicsReshapeTest : public PhysicsStructureTest,
                           public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(PhysicsReshapeTest, AFallingBoxLandsOnTheNewPartOfARestingBody) {
  GameObject* paddle = Place("paddle", {0, 0, 0});
  paddle->AddComponent<BoxCollider>();
  Body(paddle, true);
  GameObject* blade = Place("blade", {20, 0, 0}, paddle->transform());
  GetParam().setUp(blade);
  PhysicsSteps(60);  // long enough for a still kinematic body to sleep
  GameObject* box = Place("box", {20, 3, 0});
  box->AddComponent<BoxCollider>();
  Body(box, false);
  PhysicsSteps(1);
  GetParam().change(blade);
  PhysicsSteps(75);
  EXPECT_GT(box->transform()->position().y, 0.9f);
  EXPECT_LT(box->transform()->position().y, 1.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsReshapeTest,
    ::testing::Values(
        ReshapeCase{"ColliderEnabled",
                    [](GameObject* b) {
                      auto* c = b->AddComponent<BoxCollider>();
                      c->setSize(Vector3(4, 1, 4));
                      c->setEnabled(false);
                    },
                    [](GameObject* b) { b->GetComponent<BoxCollider>()->setEnabled(true); }},
        ReshapeCase{"ColliderAdded", [](GameObject*) {},
                    [](GameObject* b) { b->AddComponent<BoxCollider>()->setSize(Vector3(4, 1, 4)); }},
        ReshapeCase{"ColliderGrown",
                    [](GameObject* b) { b->AddComponent<BoxCollider>()->setSize(Vector3(0.1f, 1, 0.1f)); },
                    [](GameObject* b) { b->GetComponent<BoxCollider>()->setSize(Vector3(4, 1, 4)); }},
        ReshapeCase{"CentreMoved",
                    [](GameObject* b) {
                      auto* c = b->AddComponent<BoxCollider>();
                      c->setSize(Vector3(4, 1, 4));
                      c->setCenter(Vector3(10, 0, 0));
                    },
                    [](GameObject* b) { b->GetComponent<BoxCollider>()->setCenter(Vector3()); }},
        ReshapeCase{"PartScaled",
                    [](GameObject* b) {
                      b->AddComponent<BoxCollider>();
                      b->transform()->setLocalScale(Vector3(0.1f, 1, 0.1f));
                    },
                    [](GameObject* b) { b->transform()->setLocalScale(Vector3(4, 1, 4)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A solid part of one body that turns into a trigger as it moves under another body is no part
// of the new body's shape: whatever the new body is made of, a box falling on it lands while the
// trigger moves about below it. The trigger once kept its place among the old body's parts and
// moved the new body's part at that place (or, where the new body has no such part, wrote past
// the end of its shape).
struct NewOwnerCase {
  const char* name;
  std::function<void(GameObject* paddle)> build;  // a 4 x 1 x 4 top at the paddle's origin
};

std::ostream& operator<<(std::ostream& os, const NewOwnerCase& c) { return os << c.name; }

class PhysicsNewOwnerTest : public PhysicsStructureTest,
                            public ::testing::WithParamInterface<NewOwnerCase> {};

TEST_P(PhysicsNewOwnerTest, APartTurnedTriggerUnderAnotherBodyLeavesItsShapeAlone) {
  GameObject* holder = Place("holder", {-20, 0, 0});
  Body(holder, true);
  Place("part0", {-20, 0, 0}, holder->transform())->AddComponent<BoxCollider>();
  GameObject* part1 = Place("part1", {-18, 0, 0}, holder->transform());
  auto* trigger = part1->AddComponent<BoxCollider>();
  GameObject* paddle = Place("paddle", {0, 0, 0});
  GetParam().build(paddle);
  Body(paddle, true);
  PhysicsSteps(60);  // long enough for a still kinematic body to sleep
  trigger->setIsTrigger(true);
  part1->transform()->SetParent(paddle->transform(), true);
  PhysicsSteps(1);
  GameObject* box = Place("box", {0, 3, 0});
  box->AddComponent<BoxCollider>();
  Body(box, false);
  for (int i = 0; i < 75; ++i) {
    part1->transform()->setPosition({30.0f + static_cast<float>(i), 0, 0});
    PhysicsSteps(1);
  }
  EXPECT_EQ(trigger->attachedRigidbody(), paddle->GetComponent<Rigidbody>());
  EXPECT_GT(box->transform()->position().y, 0.9f);
  EXPECT_LT(box->transform()->position().y, 1.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, PhysicsNewOwnerTest,
    ::testing::Values(
        NewOwnerCase{"OneColliderOnItsObject",
                     [](GameObject* p) { p->AddComponent<BoxCollider>()->setSize(Vector3(4, 1, 4)); }},
        NewOwnerCase{"OneChildPart",
                     [](GameObject* p) {
                       Place("blade", {0, 0, 0}, p->transform())
                           ->AddComponent<BoxCollider>()
                           ->setSize(Vector3(4, 1, 4));
                     }},
        NewOwnerCase{"TwoChildParts",
                     [](GameObject* p) {
                       Place("stub", {10, 0, 0}, p->transform())->AddComponent<BoxCollider>();
                       Place("blade", {0, 0, 0}, p->transform())
                           ->AddComponent<BoxCollider>()
                           ->setSize(Vector3(4, 1, 4));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A sync puts what moved in the order the bodies came and the colliders were made (a long list
// by a radix sort, a short one by a comparison sort): in both, every moved body and collider is
// found where its transform went, made in whatever order, nested or not.
TEST_F(PhysicsStructureTest, MovedBodiesAndCollidersAreFoundWhereTheyWentWhenFewOrManyMove) {
  constexpr int kBoxes = 300;  // more than the comparison sort takes
  std::vector<GameObject*> movers;
  for (int i = kBoxes - 1; i >= 0; --i) {  // made from the far end, so that order and place differ
    const float x = static_cast<float>(i % 30) * 3, z = static_cast<float>(i / 30) * 20;
    GameObject* go = Place("box" + std::to_string(i), {x, 0, z});
    go->AddComponent<BoxCollider>();
    if (i % 3 != 0) Body(go, true);
    Place("child" + std::to_string(i), {x, 0, z + 10}, go->transform())
        ->AddComponent<SphereCollider>();
    movers.push_back(go);
  }
  PhysicsSteps(1);
  auto hitAt = [](float x, float z) {
    const auto hit = Physics::Raycast({x, 5, z}, Vector3::down(), 10);
    return hit ? hit->collider->gameObject()->name() : std::string();
  };
  for (int moved : {kBoxes, 1}) {
    for (int k = 0; k < moved; ++k)
      movers[static_cast<size_t>(k)]->transform()->Translate(Vector3(0, 0, 500));
    PhysicsSteps(1);
    for (int k = 0; k < kBoxes; ++k) {
      const int i = kBoxes - 1 - k;
      const float x = static_cast<float>(i % 30) * 3;
      const float z = static_cast<float>(i / 30) * 20 + (moved == 1 && k == 0 ? 1000.0f : 500.0f);
      SCOPED_TRACE(testing::Message() << moved << " moved, box " << i);
      ASSERT_EQ(hitAt(x, z), "box" + std::to_string(i));
      ASSERT_EQ(hitAt(x, z + 10), "child" + std::to_string(i));
      ASSERT_EQ(hitAt(x, z - 500), "");
    }
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A sync takes again the order it sorted at the sync of its kind before when it lists the same
// colliders in the same order. Each case reads them by one kind of sync: a step's own first, or
// a query's between two steps. The same list twice, another as long, the first again and the first
// in the other order: every box is found where it went, and nowhere else.
struct RepeatedListCase {
  const char* name;
  bool beforeStep;  // moved before a step (its first sync) or between two steps (a query's)
  // A short list (a comparison sort) or a long one (a radix sort); the sync's loop looks four
  // and eight records ahead, so lists of about those lengths too.
  int boxes;
};
std::ostream& operator<<(std::ostream& os, const RepeatedListCase& c) { return os << c.name; }

class PhysicsRepeatedListTest : public PhysicsStructureTest,
                                public ::testing::WithParamInterface<RepeatedListCase> {};

TEST_P(PhysicsRepeatedListTest, EachListedBoxIsFoundWhereItWent) {
  const RepeatedListCase& p = GetParam();
  const int n = 2 * p.boxes;
  std::vector<GameObject*> boxes, first, second;
  std::vector<float> z(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    boxes.push_back(Place("box" + std::to_string(i), {static_cast<float>(i) * 3, 0, 0}));
    boxes.back()->AddComponent<BoxCollider>();
    (i % 2 ? second : first).push_back(boxes.back());
  }
  // Moved before the sync after each step, which is of a kind of its own.
  GameObject* marker = Place("marker", {-100, 0, 0});
  marker->AddComponent<BoxCollider>();
  PhysicsSteps(1);
  auto hitAt = [](float x, float at) {
    const auto hit = Physics::Raycast({x, 5, at}, Vector3::down(), 10);
    return hit ? hit->collider->gameObject()->name() : std::string();
  };
  const struct {
    const std::vector<GameObject*>* list;
    bool reversed;
  } turns[] = {{&first, false}, {&first, false}, {&second, false},
               {&first, false}, {&first, true},  {&second, false}};
  for (size_t turn = 0; turn < std::size(turns); ++turn) {
    const std::vector<GameObject*>& list = *turns[turn].list;
    if (!p.beforeStep) {
      PhysicsSteps(1);
      marker->transform()->Translate(Vector3(0, 0, 1));
      hitAt(-200, 0);
    }
    for (size_t k = 0; k < list.size(); ++k) {
      GameObject* go = list[turns[turn].reversed ? list.size() - 1 - k : k];
      go->transform()->Translate(Vector3(0, 0, 20));
      const auto i = static_cast<size_t>(std::find(boxes.begin(), boxes.end(), go) - boxes.begin());
      z[i] += 20;
    }
    if (p.beforeStep) PhysicsSteps(1);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "turn " << turn << ", box " << i);
      const float x = static_cast<float>(i) * 3, at = z[static_cast<size_t>(i)];
      ASSERT_EQ(hitAt(x, at), "box" + std::to_string(i));
      if (at != 0) ASSERT_EQ(hitAt(x, at - 10), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsRepeatedListTest,
                         ::testing::Values(RepeatedListCase{"StepShort", true, 6},
                                           RepeatedListCase{"StepLong", true, 60},
                                           RepeatedListCase{"StepFour", true, 4},
                                           RepeatedListCase{"StepNine", true, 9},
                                           RepeatedListCase{"QueryShort", false, 6},
                                           RepeatedListCase{"QueryLong", false, 60},
                                           RepeatedListCase{"QueryFive", false, 5},
                                           RepeatedListCase{"QueryEight", false, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
