// Physics simulation: rigid bodies, forces, drag, joints, contacts and triggers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

// Counts the contact callbacks its object receives.
class ContactLog : public Behaviour {
 public:
  int enter = 0, stay = 0, exit = 0;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  Collision firstEnter, lastStay;
  Collider* lastTrigger = nullptr;
  std::vector<std::string> order;
  void OnCollisionEnter(const Collision& c) override {
    if (enter++ == 0) firstEnter = c;
    order.push_back("enter " + c.gameObject->name());
  }
  void OnCollisionStay(const Collision& c) override {
    ++stay;
    lastStay = c;
  }
  void OnCollisionExit(const Collision& c) override {
    ++exit;
    order.push_back("exit " + c.gameObject->name());
  }
  void OnTriggerEnter(Collider* other) override {
    ++triggerEnter;
    lastTrigger = other;
  }
  void OnTriggerStay(Collider*) override { ++triggerStay; }
  void OnTriggerExit(Collider*) override { ++triggerExit; }
};

GameObject* Place(const std::string& name, const Vector3& pos, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->setLayer(layer);
  go->transform()->setPosition(pos);
  return go;
}

BoxCollider* MakeBox(const std::string& name, const Vector3& pos, const Vector3& size,
                     int layer = 0) {
  auto* b = Place(name, pos, layer)->AddComponent<BoxCollider>();
  b->setSize(size);
  return b;
}

Rigidbody* MakeBody(GameObject* go, float mass = 1, bool gravity = true) {
  auto* rb = go->AddComponent<Rigidbody>();
  rb->mass = mass;
  rb->useGravity = gravity;
  return rb;
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class PhysicsBodyTest : public coverline::testing::EngineTest {
 protected:
  // Physics steps without the rest of the frame.
  static void PhysicsSteps(int n, float dt = kDt) {
    auto* m = Runtime::GetModule<PhysicsModule>();
    for (int i = 0; i < n; ++i) m->PhysicsStep(dt);
  }
};

// ---------------------------------------------------------------- contacts

TEST_F(PhysicsBodyTest, DroppedBodyRestsOnABoxWithEnterOnceStayThenExitWhenPushedAway) {
  BoxCollider* floor = MakeBox("floor", {0, 0, 0}, {10, 1, 10});
  auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
  GameObject* crate = Place("crate", {0, 3, 0});
  crate->AddComponent<BoxCollider>();
  auto* log = crate->AddComponent<ContactLog>();
  Rigidbody* rb = MakeBody(crate);

  PhysicsSteps(150);
  EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.05f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  EXPECT_EQ(log->enter, 1);
  EXPECT_GT(log->stay, 50);
  EXPECT_EQ(log->exit, 0);
  EXPECT_EQ(floorLog->enter, 1);
  EXPECT_EQ(floorLog->stay, log->stay);

  // What each side learns: the other party, points on the top face, normals towards itself.
  const Collision& c = log->firstEnter;
  EXPECT_EQ(c.collider, floor);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.gameObject, floor->gameObject());
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.point.y, 0.5f, 0.06f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
  }
  EXPECT_LT(c.relativeVelocity.y, -1.0f);  // falling onto it
  EXPECT_GT(c.impulse.y, 0.0f);
  EXPECT_EQ(floorLog->firstEnter.rigidbody, rb);
  ASSERT_FALSE(floorLog->firstEnter.contacts.empty());
  EXPECT_NEAR(floorLog->firstEnter.contacts[0].normal.y, -1.0f, 1e-3f);

  rb->setVelocity({0, 8, 0});
  PhysicsSteps(20);
  EXPECT_EQ(log->exit, 1);
  EXPECT_EQ(floorLog->exit, 1);
  EXPECT_EQ(log->enter, 1);
  EXPECT_EQ(log->order, (std::vector<std::string>{"enter floor", "exit floor"}));
}

// A body resting on the floor is told at every step what that step holds: the impulse that
// carries its weight for the step (m g dt), its few points, and no speed towards the floor;
// not what earlier steps added to it, whether the body is still awake or already asleep.
TEST_F(PhysicsBodyTest, ARestingBodyIsToldEachStepsOwnImpulseAndPoints) {
  struct {
    const char* name;
    float mass;
    int settleSteps;
  } const cases[] = {{"awake, light", 1, 12}, {"awake, heavy", 5, 12}, {"asleep", 2, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Place("crate", {0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    auto* log = crate->AddComponent<ContactLog>();
    Rigidbody* rb = MakeBody(crate, c.mass);
    PhysicsSteps(c.settleSteps);
    ASSERT_EQ(rb->IsSleeping(), c.settleSteps > 30);
    for (int i = 0; i < 4; ++i) {
      PhysicsSteps(1);
      const Collision& stay = log->lastStay;
      EXPECT_NEAR(stay.impulse.y, c.mass * 9.81f * kDt, 0.1f * c.mass * 9.81f * kDt);
      EXPECT_GE(stay.contacts.size(), 1u);
      EXPECT_LE(stay.contacts.size(), 4u);
      EXPECT_NEAR(stay.relativeVelocity.y, 0.0f, 0.05f);
    }
  }
}

// The list of behaviours that hear an object's contacts follows its components: one added while
// touching hears the next stay, one destroyed (or disabled) hears nothing more.
TEST_F(PhysicsBodyTest, BehavioursAddedOrRemovedWhileTouchingHearFromTheNextStep) {
  MakeBox("floor", {0, 0, 0}, {10, 1, 10});
  GameObject* crate = Place("crate", {0, 1, 0});
  crate->AddComponent<BoxCollider>();
  auto* first = crate->AddComponent<ContactLog>();
  MakeBody(crate);
  PhysicsSteps(10);
  ASSERT_EQ(first->enter, 1);
  ASSERT_GT(first->stay, 0);

  auto* late = crate->AddComponent<ContactLog>();
  PhysicsSteps(3);
  EXPECT_EQ(late->enter, 0);  // the pair was already touching
  EXPECT_EQ(late->stay, 3);

  // Freed with the frame: calling it again would be a use after free.
  Destroy(first);
  Step();
  const int lateStays = late->stay;
  PhysicsSteps(3);
  EXPECT_EQ(late->stay, lateStays + 3);
  late->setEnabled(false);
  PhysicsSteps(2);
  EXPECT_EQ(late->stay, lateStays + 3);
}

// Bodies and colliders leaving the world while the others fall (a removal moves the world's last
// object into the gap it leaves): the others go on falling and land, and what left is not moved;
// a body without colliders leaves with nothing put back in its place.
TEST_F(PhysicsBodyTest, WhatLeavesTheWorldMidFallLeavesTheOthersFalling) {
  enum class Leaves { kBody, kBodyAndCollider, kCollider, kBodyWithoutColliders };
  for (const Leaves leaves :
       {Leaves::kBody, Leaves::kBodyAndCollider, Leaves::kCollider, Leaves::kBodyWithoutColliders}) {
    SCOPED_TRACE(static_cast<int>(leaves));
    Runtime::Reset();
    MakeBox("floor", {0, 0, 0}, {20, 1, 20});
    std::vector<GameObject*> crates;
    for (int i = 0; i < 4; ++i) {
      GameObject* crate = Place("crate", {-6.0f + 4.0f * static_cast<float>(i), 3, 0});
      crate->AddComponent<BoxCollider>();
      MakeBody(crate);
      crates.push_back(crate);
    }
    BoxCollider* post = MakeBox("post", {0, 6, 6}, {1, 1, 1});
    Rigidbody* weight = MakeBody(Place("weight", {0, 8, -6}));
    PhysicsSteps(5);
    GameObject* gone = crates[1];
    switch (leaves) {
      case Leaves::kBody:
        DestroyImmediate(gone->GetComponent<Rigidbody>());
        break;
      case Leaves::kBodyAndCollider:
        DestroyImmediate(gone);
        crates.erase(crates.begin() + 1);
        break;
      case Leaves::kCollider:
        DestroyImmediate(post);
        break;
      case Leaves::kBodyWithoutColliders:
        DestroyImmediate(weight->gameObject());
        break;
    }
    const float stopped = leaves == Leaves::kBody ? gone->transform()->position().y : 0;
    PhysicsSteps(100);
    for (GameObject* crate : crates) {
      if (leaves == Leaves::kBody && crate == gone) {
        EXPECT_EQ(crate->transform()->position().y, stopped);
        continue;
      }
      EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.05f);
    }
  }
}

// A world is made again at each reload, its manifolds and pair algorithms taken from the room
// the worlds before it gave back as their pairs came and went: a pile of crates and a ball
// tumbling onto a floor steps to the bit as it did in the world before.
TEST_F(PhysicsBodyTest, AWorldMadeAgainStepsAPileAsTheWorldBeforeDid) {
  auto run = [] {
    Runtime::Reset();
    MakeBox("floor", {0, 0, 0}, {20, 1, 20});
    std::vector<Transform*> pile;
    for (int i = 0; i < 12; ++i) {
      const float k = static_cast<float>(i);
      GameObject* crate =
          Place("crate", {0.3f * static_cast<float>(i % 3), 1.5f + 0.8f * k, 0.2f * (i % 2)});
      crate->transform()->setRotation(Quaternion::Euler(10 * k, 25 * k, 5 * k));
      crate->AddComponent<BoxCollider>();
      MakeBody(crate);
      pile.push_back(crate->transform());
    }
    GameObject* ball = Place("ball", {0.5f, 12, 0.5f});
    ball->AddComponent<SphereCollider>();
    MakeBody(ball, 3);
    pile.push_back(ball->transform());
    std::vector<float> poses;
    for (int s = 0; s < 20; ++s) {
      PhysicsSteps(10);
      for (const Transform* t : pile) {
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
      }
    }
    return poses;
  };
  const std::vector<float> first = run();
  const std::vector<float> again = run();
  ASSERT_EQ(first.size(), again.size());
  EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(float)), 0);
}

// A body asleep on the floor with nobody listening on either side: a listener that comes on
// either side (the body's collider on its own object or on a child of it) hears the contact as
// it stays, with its points, from the next step on, however long the pair was unheard before.
TEST_F(PhysicsBodyTest, AListenerComingToAnUnheardSleepingPairHearsItsPointsFromTheNextStep) {
  enum class Where { kBody, kFloor, kBodyAboveItsChildCollider };
  struct {
    const char* name;
    Where where;
    int quietSteps;
  } const cases[] = {{"on the body", Where::kBody, 40},
                     {"on the floor", Where::kFloor, 40},
                     {"on the floor, long after", Where::kFloor, 200},
                     {"on the body's object, its collider on a child",
                      Where::kBodyAboveItsChildCollider, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Place("crate", {0, 0.5f, 0});
    GameObject* shape = crate;
    if (c.where == Where::kBodyAboveItsChildCollider) {
      shape = Place("shape", {0, 0, 0});
      shape->transform()->SetParent(crate->transform(), false);
    }
    auto* box = shape->AddComponent<BoxCollider>();
    Rigidbody* rb = MakeBody(crate);
    PhysicsSteps(c.quietSteps);
    ASSERT_TRUE(rb->IsSleeping());
    GameObject* listening = c.where == Where::kFloor ? floor->gameObject() : crate;
    auto* log = listening->AddComponent<ContactLog>();
    PhysicsSteps(3);
    EXPECT_EQ(log->enter, 0);  // the pair was already touching
    EXPECT_EQ(log->stay, 3);
    ASSERT_FALSE(log->lastStay.contacts.empty());
    const Collider* mine = c.where == Where::kFloor ? static_cast<Collider*>(floor) : box;
    for (const ContactPoint& p : log->lastStay.contacts) EXPECT_EQ(p.thisCollider, mine);
    EXPECT_TRUE(rb->IsSleeping());
  }
}

// A body whose one collider sits at its centre of mass uses that shape itself; a second collider
// (here below it, on a child object) joins it in a compound, and removing it goes back.
TEST_F(PhysicsBodyTest, ASecondColliderAddedToAOneColliderBodyTakesPartInItsContacts) {
  BoxCollider* floor = MakeBox("floor", {0, 0, 0}, {10, 1, 10});
  GameObject* crate = Place("crate", {0, 1, 0});
  crate->AddComponent<BoxCollider>();
  auto* log = crate->AddComponent<ContactLog>();
  MakeBody(crate);
  PhysicsSteps(30);
  ASSERT_NEAR(crate->transform()->position().y, 1.0f, 0.05f);
  ASSERT_EQ(log->enter, 1);

  GameObject* foot = Place("foot", {0, 0, 0});
  foot->transform()->SetParent(crate->transform(), false);
  foot->transform()->setLocalPosition({0, 0.6f, 0});  // on top first: no contact of its own
  auto* footBox = foot->AddComponent<BoxCollider>();
  footBox->setSize({0.5f, 0.5f, 0.5f});
  PhysicsSteps(10);
  EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.05f);
  EXPECT_EQ(log->exit, 0);  // the crate's own contact lasts through the change

  // Moved below the crate, the foot carries it: the crate rises to stand on it.
  foot->transform()->setLocalPosition({0, -0.7f, 0});
  PhysicsSteps(100);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f + 0.25f + 0.7f, 0.06f);
  ASSERT_FALSE(log->lastStay.contacts.empty());
  for (const ContactPoint& p : log->lastStay.contacts) {
    EXPECT_EQ(p.thisCollider, footBox);
    EXPECT_EQ(p.otherCollider, floor);
  }

  // The foot gone, the crate falls back onto its own box.
  DestroyImmediate(footBox);
  PhysicsSteps(100);
  EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.05f);
  ASSERT_FALSE(log->lastStay.contacts.empty());
  EXPECT_EQ(log->lastStay.contacts[0].thisCollider, crate->GetComponent<BoxCollider>());
}

// A body moved by its transform carries a collider on a child object along at once: the
// collider is placed against the body's new frame, not its old one.
TEST_F(PhysicsBodyTest, ATeleportedBodyTouchesWithItsChildColliderInTheFirstStep) {
  MakeBox("ledge", {11, 0, 0}, {2, 1, 2});  // top at y 0.5
  GameObject* cart = Place("cart", {0, 5, 0});
  auto* log = cart->AddComponent<ContactLog>();
  Rigidbody* rb = MakeBody(cart, 1, false);
  GameObject* wheel = Place("wheel", {0, 0, 0});
  wheel->transform()->SetParent(cart->transform(), false);
  wheel->transform()->setLocalPosition({2, 0, 0});
  wheel->AddComponent<BoxCollider>();
  PhysicsSteps(2);
  ASSERT_EQ(log->enter, 0);

  // The wheel's bottom lands 0.05 into the ledge.
  cart->transform()->setPosition({9, 0.95f, 0});
  rb->setVelocity({0, 0, 0});
  PhysicsSteps(1);
  EXPECT_EQ(log->enter, 1);
}

TEST_F(PhysicsBodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
  GameObject* pusher = Place("pusher", {0, 1, 0});
  pusher->AddComponent<BoxCollider>();
  MakeBody(pusher)->isKinematic = true;
  GameObject* crate = Place("crate", {1.6f, 1, 0});
  crate->AddComponent<BoxCollider>();
  Rigidbody* rb = MakeBody(crate, 1, false);
  auto* log = crate->AddComponent<ContactLog>();

  for (int i = 0; i < 60; ++i) {
    pusher->transform()->setPosition({0.05f * static_cast<float>(i + 1), 1, 0});
    PhysicsSteps(1);
  }
  EXPECT_EQ(pusher->transform()->position().x, 3.0f);  // kinematic: stays where it was put
  EXPECT_GT(crate->transform()->position().x, 3.0f + 0.9f);
  EXPECT_GT(rb->velocity().x, 0.5f);
  EXPECT_GE(log->enter, 1);
}

// Neither can move the other, so a kinematic body and a collider without a body never meet: the
// pusher goes through the wall without a contact on either side, while falling crates still land
// on each of them.
TEST_F(PhysicsBodyTest, AKinematicBodyPassesThroughAStaticWallWhileCratesLandOnBoth) {
  BoxCollider* wall = MakeBox("wall", {2, 1, 0}, {0.5f, 4, 4});
  auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
  GameObject* pusher = Place("pusher", {0, 1, 0});
  pusher->AddComponent<BoxCollider>()->setSize({2, 1, 2});
  MakeBody(pusher)->isKinematic = true;
  auto* pusherLog = pusher->AddComponent<ContactLog>();
  std::vector<GameObject*> crates;
  for (const Vector3& at : {Vector3(0, 2, 0), Vector3(2, 3.6f, 0)}) {
    GameObject* crate = Place(crates.empty() ? "crate" : "crate on the wall", at);
    crate->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    MakeBody(crate);
    crates.push_back(crate);
  }
  PhysicsSteps(40);
  EXPECT_NEAR(crates[0]->transform()->position().y, 1.75f, 0.05f) << "on the pusher";
  EXPECT_NEAR(crates[1]->transform()->position().y, 3.25f, 0.05f) << "on the wall";
  EXPECT_EQ(wallLog->order, std::vector<std::string>{"enter crate on the wall"});
  for (int i = 0; i < 40; ++i) {
    pusher->transform()->setPosition({0.1f * static_cast<float>(i + 1), 1, 0});
    PhysicsSteps(1);
  }
  EXPECT_EQ(wallLog->order, std::vector<std::string>{"enter crate on the wall"});
  EXPECT_EQ(pusherLog->order.front(), "enter crate");
  for (const std::string& e : pusherLog->order) EXPECT_EQ(e.find("wall"), std::string::npos) << e;
}

// While every dynamic body sleeps, a step where only kinematic bodies move still reports their
// triggers and velocities, and a sleeping body that a moving one reaches wakes and is pushed.
TEST_F(PhysicsBodyTest, AKinematicBodyAmongSleepingOnesMeetsTriggersAndWakesWhatItReaches) {
  MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* crate = Place("crate", {6, 0.5f, 0});
  crate->AddComponent<BoxCollider>();
  Rigidbody* crateBody = MakeBody(crate);
  BoxCollider* zone = MakeBox("zone", {2, 0.5f, 0}, {1, 1, 1});
  zone->setIsTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  GameObject* pusher = Place("pusher", {0, 0.5f, 0});
  pusher->AddComponent<BoxCollider>();
  Rigidbody* pusherBody = MakeBody(pusher);
  pusherBody->isKinematic = true;
  PhysicsSteps(60);
  ASSERT_TRUE(crateBody->IsSleeping());
  for (int i = 0; i < 80; ++i) {
    pusher->transform()->setPosition({0.1f * static_cast<float>(i + 1), 0.5f, 0});
    PhysicsSteps(1);
    if (i == 20) EXPECT_NEAR(pusherBody->velocity().x, 5, 1e-3f) << "0.1 m a step";
  }
  EXPECT_EQ(zoneLog->triggerEnter, 1);
  EXPECT_EQ(zoneLog->triggerExit, 1);
  EXPECT_GT(crate->transform()->position().x, 8.4f) << "woken and pushed ahead of the pusher";
}

TEST_F(PhysicsBodyTest, MovePositionOfAKinematicBodyLandsAfterTheStep) {
  GameObject* go = Place("lift", {0, 0, 0});
  go->AddComponent<BoxCollider>();
  Rigidbody* rb = MakeBody(go);
  rb->isKinematic = true;
  rb->MovePosition({0, 2, 0});
  EXPECT_EQ(go->transform()->position().y, 0.0f);
  PhysicsSteps(1);
  EXPECT_EQ(go->transform()->position().y, 2.0f);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()).has_value());
  EXPECT_NEAR(Physics::Raycast({0, 10, 0}, Vector3::down())->point.y, 2.5f, 1e-3f);
}

// An angular acceleration turns a body by that much a second at the next step, once, whether or
// not anything else in the world was asked to move.
TEST_F(PhysicsBodyTest, AnAngularAccelerationIsTakenUpAtTheNextStepOnce) {
  GameObject* go = Place("wheel", {0, 0, 0});
  go->AddComponent<SphereCollider>();
  Rigidbody* rb = MakeBody(go);
  rb->useGravity = false;
  rb->angularDrag = 0;
  PhysicsSteps(1);
  rb->AddTorque({0, 5, 0}, ForceMode::Acceleration);
  PhysicsSteps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 5 * kDt, 1e-5f);
  PhysicsSteps(2);
  EXPECT_NEAR(rb->angularVelocity().y, 5 * kDt, 1e-5f);
}

// ---------------------------------------------------------------- triggers

struct TriggerCase {
  const char* name;
  bool moverIsTrigger;
  bool moverHasKinematicBody;
};

TEST_F(PhysicsBodyTest, TriggersEnterOnceStayEveryStepExitOnce) {
  const TriggerCase cases[] = {
      {"kinematic body through a trigger", false, true},
      {"trigger through a trigger", true, false},
      {"trigger on a kinematic body through a trigger", true, true},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2});
    zone->setIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    GameObject* mover = Place("mover", {-5, 0, 0});
    auto* ball = mover->AddComponent<SphereCollider>();
    ball->setIsTrigger(c.moverIsTrigger);
    if (c.moverHasKinematicBody) MakeBody(mover)->isKinematic = true;
    auto* moverLog = mover->AddComponent<ContactLog>();
    // Overlapping while |x| < 1.5: at -1.4, -1.0, ... 1.4 (eight steps).
    for (int k = 0; k <= 25; ++k) {
      mover->transform()->setPosition({-5 + 0.4f * static_cast<float>(k), 0, 0});
      PhysicsSteps(1);
    }
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerStay, 7);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    EXPECT_EQ(zoneLog->lastTrigger, ball);
    EXPECT_EQ(moverLog->triggerEnter, 1);
    EXPECT_EQ(moverLog->triggerStay, 7);
    EXPECT_EQ(moverLog->triggerExit, 1);
    EXPECT_EQ(moverLog->lastTrigger, zone);
    EXPECT_EQ(zoneLog->enter + moverLog->enter, 0);  // never a collision
  }
}

// Listeners that each override one callback: a phase is handed only to a side where some
// listener overrides its callback, on the collider's object or on its body's.
struct Heard {
  int enter = 0, stay = 0, exit = 0;
};
class HearsEnter : public Behaviour {
 public:
  Heard* heard = nullptr;
  void OnTriggerEnter(Collider*) override { ++heard->enter; }
  void OnCollisionEnter(const Collision&) override { ++heard->enter; }
};
class HearsStay : public Behaviour {
 public:
  Heard* heard = nullptr;
  void OnTriggerStay(Collider*) override { ++heard->stay; }
  void OnCollisionStay(const Collision&) override { ++heard->stay; }
};
class HearsExit : public Behaviour {
 public:
  Heard* heard = nullptr;
  void OnTriggerExit(Collider*) override { ++heard->exit; }
  void OnCollisionExit(const Collision&) override { ++heard->exit; }
};
enum class Hears { kNone, kEnter, kStay, kExit };
void Listen(GameObject* go, Hears h, Heard* heard) {
  if (h == Hears::kEnter) go->AddComponent<HearsEnter>()->heard = heard;
  if (h == Hears::kStay) go->AddComponent<HearsStay>()->heard = heard;
  if (h == Hears::kExit) go->AddComponent<HearsExit>()->heard = heard;
}

struct OneCallbackCase {
  const char* name;
  bool trigger;              // a trigger part through a trigger zone, or a falling part on a floor
  Hears part, holder, zone;  // the part's object, its body's (the holder), the zone's
};

// The part, on a child of its holder's body, meets the zone: a kinematic holder carries a trigger
// part through the trigger zone; a dynamic one falls with a solid part onto the zone, rests and
// is thrown off it. `listen` gives the three objects their listeners.
template <class Listen>
void CarriedColliderMeetsZone(bool trigger, Listen&& listen) {
  BoxCollider* zone =
      trigger ? MakeBox("zone", {0, 0, 0}, {2, 2, 2}) : MakeBox("zone", {0, 0, 0}, {10, 1, 10});
  zone->setIsTrigger(trigger);
  const Vector3 start = trigger ? Vector3(-5, 0, 0) : Vector3(0, 3, 0);
  GameObject* holder = Place("holder", start);
  Rigidbody* rb = MakeBody(holder, 1, !trigger);
  rb->isKinematic = trigger;
  GameObject* part = Place("part", start);
  part->transform()->SetParent(holder->transform(), true);
  part->AddComponent<SphereCollider>()->setIsTrigger(trigger);
  listen(part, holder, zone->gameObject());
  if (trigger) {
    for (int k = 0; k <= 25; ++k) {
      holder->transform()->setPosition({-5 + 0.4f * static_cast<float>(k), 0, 0});
      Runtime::GetModule<PhysicsModule>()->PhysicsStep(kDt);
    }
  } else {
    auto* m = Runtime::GetModule<PhysicsModule>();
    for (int i = 0; i < 80; ++i) {
      if (i == 60) rb->setVelocity({0, 8, 0});
      m->PhysicsStep(kDt);
    }
  }
}

TEST_F(PhysicsBodyTest, EachPhaseReachesTheListenersThatOverrideItsCallbackOnEitherObject) {
  const OneCallbackCase cases[] = {
      {"trigger: enter on the part, stay on the holder", true, Hears::kEnter, Hears::kStay,
       Hears::kNone},
      {"trigger: stay on the part, exit on the holder", true, Hears::kStay, Hears::kExit,
       Hears::kEnter},
      {"trigger: exit on the part alone, stay on the zone", true, Hears::kExit, Hears::kNone,
       Hears::kStay},
      {"trigger: nothing on the part, enter on the holder, exit on the zone", true, Hears::kNone,
       Hears::kEnter, Hears::kExit},
      {"solid: enter on the part, stay on the holder, exit on the floor", false, Hears::kEnter,
       Hears::kStay, Hears::kExit},
      {"solid: stay on the part, enter on the floor", false, Hears::kStay, Hears::kNone,
       Hears::kEnter},
      {"solid: exit on the holder, stay on the floor", false, Hears::kNone, Hears::kExit,
       Hears::kStay},
  };
  for (const OneCallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // What a listener of every callback hears on each object.
    Runtime::Reset();
    ContactLog* logs[3] = {};
    CarriedColliderMeetsZone(c.trigger,
                             [&](GameObject* part, GameObject* holder, GameObject* zone) {
                               logs[0] = part->AddComponent<ContactLog>();
                               logs[1] = holder->AddComponent<ContactLog>();
                               logs[2] = zone->AddComponent<ContactLog>();
                             });
    Heard all[3];
    for (int i = 0; i < 3; ++i) {
      const ContactLog& l = *logs[i];
      all[i] = c.trigger ? Heard{l.triggerEnter, l.triggerStay, l.triggerExit}
                         : Heard{l.enter, l.stay, l.exit};
      EXPECT_EQ(all[i].enter, 1);
      EXPECT_GT(all[i].stay, 5);
      EXPECT_EQ(all[i].exit, 1);
    }
    Runtime::Reset();
    Heard heard[3];
    const Hears hears[3] = {c.part, c.holder, c.zone};
    CarriedColliderMeetsZone(c.trigger,
                             [&](GameObject* part, GameObject* holder, GameObject* zone) {
                               Listen(part, c.part, &heard[0]);
                               Listen(holder, c.holder, &heard[1]);
                               Listen(zone, c.zone, &heard[2]);
                             });
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(heard[i].enter, hears[i] == Hears::kEnter ? all[i].enter : 0);
      EXPECT_EQ(heard[i].stay, hears[i] == Hears::kStay ? all[i].stay : 0);
      EXPECT_EQ(heard[i].exit, hears[i] == Hears::kExit ? all[i].exit : 0);
    }
  }
}

// A zone that, on a trigger's entry, gives the object entering a listener of its own.
class GivesAListener : public Behaviour {
 public:
  void OnTriggerEnter(Collider* other) override {
    if (!other->gameObject()->GetComponent<ContactLog>())
      other->gameObject()->AddComponent<ContactLog>();
  }
};

// The dispatch skips a side where nobody listens; a listener that the other side's callback gives
// it hears the same contact.
TEST_F(PhysicsBodyTest, ASilentSideGivenAListenerByTheOtherSideHearsTheSameContact) {
  BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2});  // made first: its side goes first
  zone->setIsTrigger(true);
  zone->gameObject()->AddComponent<GivesAListener>();
  GameObject* mover = Place("mover", {-5, 0, 0});
  mover->AddComponent<SphereCollider>()->setIsTrigger(true);
  PhysicsSteps(1);
  mover->transform()->setPosition({0, 0, 0});
  PhysicsSteps(1);
  auto* log = mover->GetComponent<ContactLog>();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->triggerEnter, 1);
  EXPECT_EQ(log->lastTrigger, zone);
  PhysicsSteps(2);
  EXPECT_EQ(log->triggerStay, 2);
}

// A trigger part on a child of a kinematic holder in a trigger zone: the part's side of the pair
// goes to the part's listeners, then to the holder's. The first of the part's listeners changes
// the listeners or the parties at the enter; every listener counts the callbacks it hears (enter
// and stays) over three steps, in counts that outlive it.
struct Meddling {
  Collider* zone = nullptr;
  GameObject* part = nullptr;
  GameObject* holder = nullptr;
  Behaviour* second = nullptr;  // the part's second listener, if any
  int first = 0, secondHeard = 0, holderHeard = 0, added = 0;
};

class CountsHeard : public Behaviour {
 public:
  int* count = nullptr;
  Meddling* scene = nullptr;
  void (*act)(CountsHeard* self, Meddling& m) = nullptr;
  void OnTriggerEnter(Collider*) override {
    ++*count;
    if (act) act(this, *scene);
  }
  void OnTriggerStay(Collider*) override { ++*count; }
};

CountsHeard* AddCounter(GameObject* go, int* count) {
  auto* c = go->AddComponent<CountsHeard>();
  c->count = count;
  return c;
}

struct MeddlingCase {
  const char* name;
  bool secondListener;
  void (*act)(CountsHeard* self, Meddling& m);
  int first, second, holder, added;
};

TEST_F(PhysicsBodyTest, ListenersChangedByACallbackHearWhatTheRulesSay) {
  const MeddlingCase cases[] = {
      {"nothing changes", true, [](CountsHeard*, Meddling&) {}, 3, 3, 3, 0},
      {"a lone listener destroys itself at once", false,
       [](CountsHeard* self, Meddling&) { DestroyImmediate(self); }, 1, 0, 3, 0},
      {"the first of two destroys itself at once", true,
       [](CountsHeard* self, Meddling&) { DestroyImmediate(self); }, 1, 3, 3, 0},
      {"the first destroys the second at once", true,
       [](CountsHeard*, Meddling& m) { DestroyImmediate(m.second); }, 3, 0, 3, 0},
      {"the first disables the second", true,
       [](CountsHeard*, Meddling& m) { m.second->setEnabled(false); }, 3, 0, 3, 0},
      // Added to the object being told: heard from the next step; to the holder, told next: at
      // once.
      {"a lone listener adds one to its own object", false,
       [](CountsHeard*, Meddling& m) { AddCounter(m.part, &m.added); }, 3, 0, 3, 2},
      {"the first of two adds one to its own object", true,
       [](CountsHeard*, Meddling& m) { AddCounter(m.part, &m.added); }, 3, 3, 3, 2},
      {"a listener adds one to the holder", false,
       [](CountsHeard*, Meddling& m) { AddCounter(m.holder, &m.added); }, 3, 0, 3, 3},
      {"a listener destroys the zone at once", true,
       [](CountsHeard*, Meddling& m) { DestroyImmediate(m.zone); }, 1, 0, 0, 0},
  };
  for (const MeddlingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    Meddling m;
    m.zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2});
    m.zone->setIsTrigger(true);
    m.holder = Place("holder", {0, 0, 0});
    MakeBody(m.holder, 1, false)->isKinematic = true;
    m.part = Place("part", {0, 0, 0});
    m.part->transform()->SetParent(m.holder->transform(), false);
    m.part->AddComponent<SphereCollider>()->setIsTrigger(true);
    CountsHeard* first = AddCounter(m.part, &m.first);
    first->scene = &m;
    first->act = c.act;
    if (c.secondListener) m.second = AddCounter(m.part, &m.secondHeard);
    AddCounter(m.holder, &m.holderHeard);
    PhysicsSteps(3);
    EXPECT_EQ(m.first, c.first);
    EXPECT_EQ(m.secondHeard, c.second);
    EXPECT_EQ(m.holderHeard, c.holder);
    EXPECT_EQ(m.added, c.added);
  }
}

// A zone that, once armed, gives the object staying in it a contact listener.
class GivesAListenerWhenArmed : public Behaviour {
 public:
  bool armed = false;
  void OnTriggerStay(Collider* other) override {
    if (!armed) return;
    armed = false;
    other->gameObject()->AddComponent<ContactLog>();
  }
};

// A resting crate's contact heard at one step and by nobody at the next keeps no points of the
// step before: a listener given to the crate during the dispatch of a later step (by a zone,
// whose pair comes first) hears a stay without points at once, then points again from the next
// step. So it does when nobody heard the crate for some steps before (steps whose pairs are all
// the step before's, none with points, and are told as they stand), or ever.
TEST_F(PhysicsBodyTest, AListenerGivenDuringTheDispatchGetsNoPointsOfAStepBefore) {
  struct {
    const char* name;
    bool heardFirst;
    int unheardSteps;
  } const cases[] = {{"heard at the step before", true, 0},
                     {"heard some steps before", true, 3},
                     {"never heard", false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    auto* zone = MakeBox("zone", {0, 1, 0}, {4, 4, 4});  // made first: its pairs come first
    zone->setIsTrigger(true);
    auto* arming = zone->gameObject()->AddComponent<GivesAListenerWhenArmed>();
    MakeBox("floor", {0, 0, 0}, {10, 1, 10});
    GameObject* crate = Place("crate", {0, 1, 0});
    crate->AddComponent<BoxCollider>();
    ContactLog* first = c.heardFirst ? crate->AddComponent<ContactLog>() : nullptr;
    MakeBody(crate);
    PhysicsSteps(60);
    if (first) {
      ASSERT_FALSE(first->lastStay.contacts.empty());
      DestroyImmediate(first);  // nobody hears the crate's contact: its points are not gathered
    }
    PhysicsSteps(c.unheardSteps);
    arming->armed = true;
    PhysicsSteps(1);
    auto* late = crate->GetComponent<ContactLog>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->stay, 1);
    EXPECT_TRUE(late->lastStay.contacts.empty());
    PhysicsSteps(1);
    EXPECT_EQ(late->stay, 2);
    EXPECT_FALSE(late->lastStay.contacts.empty());
  }
}

// A zone that, once armed, destroys a collider at once while something stays in it.
class DestroysWhenArmed : public Behaviour {
 public:
  Collider* target = nullptr;
  void OnTriggerStay(Collider*) override {
    if (!target) return;
    DestroyImmediate(target);
    target = nullptr;
  }
};

// The floor under a crate that nobody hears is destroyed by a zone's callback earlier in the
// same dispatch: the crate's pair with it, told after, is passed by without a look at what the
// floor was, and the crate falls from the next step.
TEST_F(PhysicsBodyTest, AColliderDestroyedDuringTheDispatchIsPassedByAndItsPairEnds) {
  auto* zone = MakeBox("zone", {0, 1, 0}, {4, 4, 4});  // made first: its pairs come first
  zone->setIsTrigger(true);
  auto* destroying = zone->gameObject()->AddComponent<DestroysWhenArmed>();
  BoxCollider* floor = MakeBox("floor", {0, 0, 0}, {10, 1, 10});
  GameObject* crate = Place("crate", {0, 1, 0});
  crate->AddComponent<BoxCollider>();
  MakeBody(crate);
  PhysicsSteps(60);
  const float rested = crate->transform()->position().y;
  destroying->target = floor;
  PhysicsSteps(1);
  crate->GetComponent<Rigidbody>()->WakeUp();
  PhysicsSteps(10);
  EXPECT_LT(crate->transform()->position().y, rested - 0.05f);
}

// A listener that answers whether it hears contacts now.
class GatedLog : public ContactLog {
 public:
  bool listening = true;
  bool HearsContactsNow() const override { return listening; }
};

// A zone that hears nothing for a while is told nothing, not even an exit. Its pair with a ball
// that moves in it (placed again every step, as a sensor on a walking soldier is) goes untested
// and is met again as an enter at the first step the zone hears again; in a world at rest,
// where nothing is tested, the pair stays as it was and its stays come back. A second listener
// on the zone's object keeps the object heard, and both are told every step as before.
TEST_F(PhysicsBodyTest, AListenerThatHearsNothingNowIsToldNothingAndMeetsItsPairAgainAsAnEnter) {
  struct {
    const char* name;
    bool ballMoves, second;
    int enters, stays;
  } const cases[] = {{"a moving ball", true, false, 2, 3},
                     {"a world at rest", false, false, 1, 4},
                     {"a second listener", true, true, 1, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {4, 4, 4});
    zone->setIsTrigger(true);
    auto* gated = zone->gameObject()->AddComponent<GatedLog>();
    ContactLog* other = c.second ? zone->gameObject()->AddComponent<ContactLog>() : nullptr;
    GameObject* ball = Place("ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>()->setIsTrigger(true);
    int k = 0;
    auto steps = [&](int n) {
      for (int i = 0; i < n; ++i, ++k) {
        if (c.ballMoves) ball->transform()->setPosition({0.1f * static_cast<float>(k % 2), 0, 0});
        PhysicsSteps(1);
      }
    };
    steps(3);
    EXPECT_EQ(gated->triggerEnter, 1);
    EXPECT_EQ(gated->triggerStay, 2);

    gated->listening = false;
    steps(3);
    if (!c.second) {
      EXPECT_EQ(gated->triggerEnter, 1);
      EXPECT_EQ(gated->triggerStay, 2);
    }
    gated->listening = true;
    steps(2);
    EXPECT_EQ(gated->triggerEnter, c.enters);
    EXPECT_EQ(gated->triggerStay, c.stays);
    EXPECT_EQ(gated->triggerExit, 0);
    if (other) EXPECT_EQ(other->triggerStay, 7);
  }
}

// A zone that, once armed, opens a gated listener while something stays in it.
class OpensAGateWhenArmed : public Behaviour {
 public:
  GatedLog* gate = nullptr;
  void OnTriggerStay(Collider*) override {
    if (!gate) return;
    gate->listening = true;
    gate = nullptr;
  }
};

// A resting crate's contact, its listener hearing nothing now, is passed over while no callback
// has run in the step's dispatch, through steps whose pairs are all the step before's: a zone
// whose pair comes first and whose callback opens the listener has the crate told its stay at
// once (without points: nobody heard them when the step gathered them), then with points from
// the next step. So it is when the listener was there from the start, and when it came to the
// crate after it lay unheard (and nobody's) for a while.
TEST_F(PhysicsBodyTest, AListenerOpenedByAnEarlierCallbackHearsItsRestingPairAtOnce) {
  struct {
    const char* name;
    bool fromTheStart;
  } const cases[] = {{"there from the start", true}, {"given while the crate rests", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    auto* zone = MakeBox("zone", {0, 1, 0}, {4, 4, 4});  // made first: its pairs come first
    zone->setIsTrigger(true);
    auto* opening = zone->gameObject()->AddComponent<OpensAGateWhenArmed>();
    MakeBox("floor", {0, 0, 0}, {10, 1, 10});
    GameObject* crate = Place("crate", {0, 1, 0});
    crate->AddComponent<BoxCollider>();
    MakeBody(crate);
    GatedLog* gate = nullptr;
    auto closedGate = [&] {
      gate = crate->AddComponent<GatedLog>();
      gate->listening = false;
    };
    if (c.fromTheStart) closedGate();
    PhysicsSteps(60);
    if (!c.fromTheStart) closedGate();
    PhysicsSteps(3);
    opening->gate = gate;
    PhysicsSteps(1);
    EXPECT_EQ(gate->enter, 0);
    EXPECT_EQ(gate->stay, 1);
    EXPECT_TRUE(gate->lastStay.contacts.empty());
    PhysicsSteps(1);
    EXPECT_EQ(gate->stay, 2);
    EXPECT_FALSE(gate->lastStay.contacts.empty());
  }
}

// Two zones nobody hears, each met first in a pair with a zone that is heard (where neither is
// found unheard), then with each other once one moves onto the other: the world, at rest by
// then, steps again when one of them starts hearing, and it hears the other enter (with the
// two apart, nothing).
TEST_F(PhysicsBodyTest, ZonesFoundUnheardOnlyWithEachOtherHearTheirPairWhenOneStartsHearing) {
  struct {
    const char* name;
    bool meet;
    int enters;
  } const cases[] = {{"the zones meet", true, 1}, {"the zones stay apart", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* a = MakeBox("a", {0, 0, 0}, {1, 1, 1});
    BoxCollider* b = MakeBox("b", {3, 0, 0}, {1, 1, 1});
    BoxCollider* sensor = MakeBox("sensor", {1.5f, 0, 0}, {6, 2, 2});
    for (BoxCollider* z : {a, b, sensor}) z->setIsTrigger(true);
    auto* gated = a->gameObject()->AddComponent<GatedLog>();
    gated->listening = false;
    auto* heard = sensor->gameObject()->AddComponent<ContactLog>();
    PhysicsSteps(2);
    if (c.meet) b->transform()->setPosition({0.5f, 0, 0});
    PhysicsSteps(3);
    EXPECT_EQ(gated->triggerEnter, 0);
    gated->listening = true;
    PhysicsSteps(2);
    EXPECT_EQ(gated->triggerEnter, c.enters);
    if (c.meet) EXPECT_EQ(gated->lastTrigger, b);
    EXPECT_EQ(heard->triggerEnter, 2);
    EXPECT_EQ(heard->triggerExit, 0);
  }
}

// Hears the collision callbacks alone: a trigger's pair calls none of them.
class HearsCollisions : public Behaviour {
 public:
  int heard = 0;
  void OnCollisionEnter(const Collision&) override { ++heard; }
  void OnCollisionStay(const Collision&) override { ++heard; }
  void OnCollisionExit(const Collision&) override { ++heard; }
};

// A trigger on its own object is moved into a trigger zone. A pair of the two is heard only where
// a listener on either side overrides a trigger callback: with listeners of collisions alone it
// is not tested, and a listener of triggers given to the mover later hears it enter; a pair
// heard from the start stays, and the newcomer hears only its stays.
TEST_F(PhysicsBodyTest, ATriggersPairIsHeardOnlyByListenersOfTriggers) {
  struct {
    const char* name;
    bool moverHearsTriggers, zoneHearsCollisions;
    int enters;
  } const cases[] = {
      {"collisions heard on the mover", false, false, 1},
      {"collisions heard on both sides", false, true, 1},
      {"triggers heard on the mover from the start", true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {4, 4, 4});
    zone->setIsTrigger(true);
    BoxCollider* mover = MakeBox("mover", {6, 0, 0}, {1, 1, 1});
    mover->setIsTrigger(true);
    auto* collisions = mover->gameObject()->AddComponent<HearsCollisions>();
    Heard early;
    if (c.moverHearsTriggers) Listen(mover->gameObject(), Hears::kStay, &early);
    HearsCollisions* zoneCollisions =
        c.zoneHearsCollisions ? zone->gameObject()->AddComponent<HearsCollisions>() : nullptr;
    PhysicsSteps(1);
    mover->transform()->setPosition({0, 0, 0});  // moved in: the pair comes at the next step
    PhysicsSteps(4);
    EXPECT_EQ(early.stay, c.moverHearsTriggers ? 3 : 0);
    auto* log = mover->gameObject()->AddComponent<ContactLog>();
    PhysicsSteps(3);
    EXPECT_EQ(log->triggerEnter, c.enters);
    EXPECT_EQ(log->triggerStay, 3 - c.enters);
    EXPECT_EQ(log->lastTrigger, c.enters ? zone : nullptr);
    EXPECT_EQ(collisions->heard, 0);
    if (zoneCollisions) EXPECT_EQ(zoneCollisions->heard, 0);
  }
}

// Zones nobody hears, a beside b and c (whose pair with a comes first), are passed by at every
// step; b is then destroyed and a zone made where it was (its broad-phase handle is new, most
// likely where the old one lay), with a listener on the new zone or on a. The new pair is tested
// from its first step, after a was found unheard with c at that step, and the listener hears it
// enter once, then stay (a listening hears c as well).
TEST_F(PhysicsBodyTest, AZoneMadeWhereAnUnheardOneWasHearsItsPairFromItsFirstStep) {
  struct {
    const char* name;
    bool newZoneHears;
    int enters;  // a pair's enter, then a stay at each step
  } const cases[] = {{"the new zone listens", true, 1}, {"a listens", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* a = MakeBox("a", {0, 0, 0}, {1, 1, 1});
    BoxCollider* z = MakeBox("c", {-0.9f, 0, 0}, {1, 1, 1});
    z->setIsTrigger(true);
    a->setIsTrigger(true);
    PhysicsSteps(1);
    BoxCollider* b = MakeBox("b", {0.5f, 0, 0}, {1, 1, 1});
    b->setIsTrigger(true);
    PhysicsSteps(3);
    DestroyImmediate(b->gameObject());
    BoxCollider* made = MakeBox("made", {0.5f, 0, 0}, {1, 1, 1});
    made->setIsTrigger(true);
    ContactLog* log = (c.newZoneHears ? made : a)->gameObject()->AddComponent<ContactLog>();
    PhysicsSteps(1);
    EXPECT_EQ(log->triggerEnter, c.enters);
    EXPECT_EQ(log->lastTrigger, c.newZoneHears ? static_cast<Collider*>(a) : made);
    PhysicsSteps(2);
    EXPECT_EQ(log->triggerEnter, c.enters);
    EXPECT_EQ(log->triggerStay, 2 * c.enters);
    EXPECT_EQ(log->triggerExit, 0);
  }
}

// Two zones that nobody hears overlap, untested; one of them is then put under a body whose own
// object listens. No component came or went, but the zone's hearing changed with the structure:
// the pair is tested from the next step, and the body's listener hears it enter, then stay.
TEST_F(PhysicsBodyTest, AnUnheardZonePutUnderAListeningBodyIsHeardFromTheNextStep) {
  BoxCollider* a = MakeBox("a", {0, 0, 0}, {1, 1, 1});
  BoxCollider* b = MakeBox("b", {0.5f, 0, 0}, {1, 1, 1});
  for (BoxCollider* z : {a, b}) z->setIsTrigger(true);
  GameObject* holder = Place("holder", {0, 5, 0});
  MakeBody(holder, 1, false)->isKinematic = true;
  auto* log = holder->AddComponent<ContactLog>();
  PhysicsSteps(3);
  EXPECT_EQ(log->triggerEnter, 0);
  a->transform()->SetParent(holder->transform(), true);  // it stays where it is
  PhysicsSteps(2);
  EXPECT_EQ(log->triggerEnter, 1);
  EXPECT_EQ(log->lastTrigger, b);
  EXPECT_EQ(log->triggerStay, 1);
}

// Touching trigger parts on kinematic bodies that stay where they are (a waiting character's
// limbs) keep their contact from step to step; it still changes as soon as one of them moves,
// changes shape or meets a part that moved. Parts A at the origin and B at x = 0.8 (unit boxes)
// touch; C waits at x = 10. Four steps, the change, three more steps: what A hears in all.
struct RestingTriggerCase {
  const char* name;
  void (*change)(BoxCollider* a, BoxCollider* b, BoxCollider* c);
  int enter, stay, exit;
};

TEST_F(PhysicsBodyTest, RestingTriggersStayTouchingUntilSomethingChanges) {
  const RestingTriggerCase cases[] = {
      {"nothing changes", [](BoxCollider*, BoxCollider*, BoxCollider*) {}, 1, 6, 0},
      {"B moves away",
       [](BoxCollider*, BoxCollider* b, BoxCollider*) {
         b->transform()->setPosition({5, 0, 0});
       },
       1, 3, 1},
      {"B moves away and back before the step",
       [](BoxCollider*, BoxCollider* b, BoxCollider*) {
         b->transform()->setPosition({5, 0, 0});
         b->transform()->setPosition({0.8f, 0, 0});
       },
       1, 6, 0},
      {"A shrinks apart from B",
       [](BoxCollider* a, BoxCollider*, BoxCollider*) {
         a->setSize({0.2f, 0.2f, 0.2f});
       },
       1, 3, 1},
      {"C moves into A",
       [](BoxCollider*, BoxCollider*, BoxCollider* c) {
         c->transform()->setPosition({-0.8f, 0, 0});
       },
       2, 8, 0},
  };
  for (const RestingTriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* parts[3];
    const float xs[3] = {0, 0.8f, 10};
    for (int i = 0; i < 3; ++i) {
      parts[i] = MakeBox(std::string(1, static_cast<char>('A' + i)), {xs[i], 0, 0}, {1, 1, 1});
      parts[i]->setIsTrigger(true);
      MakeBody(parts[i]->gameObject(), 1, false)->isKinematic = true;
    }
    auto* log = parts[0]->gameObject()->AddComponent<ContactLog>();
    PhysicsSteps(4);
    c.change(parts[0], parts[1], parts[2]);
    PhysicsSteps(3);
    EXPECT_EQ(log->triggerEnter, c.enter);
    EXPECT_EQ(log->triggerStay, c.stay);
    EXPECT_EQ(log->triggerExit, c.exit);
  }
}

// A pair whose parts come apart loses its contact, however often they meet again: B steps in
// and out of A's reach (unit trigger boxes on kinematic bodies, A at the origin), staying near
// enough that the broad phase keeps the pair all along. What A hears once B has taken each
// place in turn, one step at each.
TEST_F(PhysicsBodyTest, APairLosesItsContactEachTimeItsPartsComeApart) {
  struct Case {
    const char* name;
    std::vector<float> xs;  // B's place at each step
    int enter, exit;
  } const cases[] = {
      {"in, out, in, out", {0.8f, 1.2f, 0.8f, 1.2f, 1.2f}, 2, 2},
      {"in, out, further out, in", {0.8f, 1.2f, 1.3f, 0.8f}, 2, 1},
      {"in, out three times", {0.8f, 1.2f, 0.8f, 1.2f, 0.8f, 1.2f}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    BoxCollider* a = MakeBox("A", {0, 0, 0}, {1, 1, 1});
    BoxCollider* b = MakeBox("B", {c.xs[0], 0, 0}, {1, 1, 1});
    for (BoxCollider* part : {a, b}) {
      part->setIsTrigger(true);
      MakeBody(part->gameObject(), 1, false)->isKinematic = true;
    }
    auto* log = a->gameObject()->AddComponent<ContactLog>();
    for (const float x : c.xs) {
      b->transform()->setPosition({x, 0, 0});
      PhysicsSteps(1);
    }
    EXPECT_EQ(log->triggerEnter, c.enter);
    EXPECT_EQ(log->triggerExit, c.exit);
  }
}

TEST_F(PhysicsBodyTest, TwoStaticSolidsNeverReportAndDisabledLogsDoNotHear) {
  BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2});
  zone->setIsTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  zoneLog->setEnabled(false);
  MakeBox("wall", {0.5f, 0, 0}, {1, 1, 1});  // no body: static against a trigger reports nothing
  GameObject* mover = Place("mover", {0, 0, 0});
  mover->AddComponent<SphereCollider>();
  MakeBody(mover)->isKinematic = true;
  auto* moverLog = mover->AddComponent<ContactLog>();
  PhysicsSteps(3);
  EXPECT_EQ(moverLog->triggerEnter, 1);
  EXPECT_EQ(moverLog->triggerStay, 2);
  EXPECT_EQ(zoneLog->triggerEnter, 0);
}

// ---------------------------------------------------------------- layers

TEST_F(PhysicsBodyTest, AnIgnoredLayerPairHasNoContacts) {
  struct Case {
    const char* name;
    int floorLayer, crateLayer;
    bool ignoreAtRunTime;
  } cases[] = {
      {"from the project: dead bodies ignore enemies", 8, 28, false},
      {"at run time", 0, 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    if (c.ignoreAtRunTime) Physics::IgnoreLayerCollision(c.floorLayer, c.crateLayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(c.floorLayer, c.crateLayer));
    MakeBox("floor", {0, 0, 0}, {10, 1, 10}, c.floorLayer);
    GameObject* crate = Place("crate", {0, 2, 0}, c.crateLayer);
    crate->AddComponent<BoxCollider>();
    MakeBody(crate);
    auto* log = crate->AddComponent<ContactLog>();
    PhysicsSteps(50);
    EXPECT_LT(crate->transform()->position().y, -1.0f);
    EXPECT_EQ(log->enter, 0);
  }
  // Run-time changes end with the engine's life.
  Runtime::Reset();
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 13));
}

// A layer changed at run time, of the falling body or of the floor it falls to, is the one the
// pair search reads of that object from the next step on: the body lands where the new layers
// meet and falls through where they are ignored (the project ignores 8 against 28).
TEST_F(PhysicsBodyTest, ALayerChangedAtRunTimeDecidesWhatTheFallingBodyMeets) {
  struct Case {
    const char* name;
    int floorLayer, crateLayer;
    bool floorChanges;  // else the crate's layer changes
    int newLayer;
    bool lands;
  } cases[] = {
      {"the crate into an ignored layer", 8, 0, false, 28, false},
      {"the crate out of an ignored layer", 8, 28, false, 0, true},
      {"the floor out of an ignored layer", 8, 28, true, 0, true},
      {"the floor into an ignored layer", 0, 28, true, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    ASSERT_TRUE(Physics::GetIgnoreLayerCollision(8, 28));
    BoxCollider* floor = MakeBox("floor", {0, 0, 0}, {10, 1, 10}, c.floorLayer);
    GameObject* crate = Place("crate", {0, 3, 0}, c.crateLayer);
    crate->AddComponent<BoxCollider>();
    MakeBody(crate);
    auto* log = crate->AddComponent<ContactLog>();
    PhysicsSteps(5);  // in the world and falling, well above the floor
    ASSERT_GT(crate->transform()->position().y, 2.0f);
    (c.floorChanges ? floor->gameObject() : crate)->setLayer(c.newLayer);
    PhysicsSteps(60);
    if (c.lands) {
      EXPECT_GT(crate->transform()->position().y, 0.5f);
      EXPECT_GE(log->enter, 1);
    } else {
      EXPECT_LT(crate->transform()->position().y, -1.0f);
      EXPECT_EQ(log->enter, 0);
    }
  }
}

// Two layers that meet each other but neither itself: whatever moves into the other's object
// meets it, the pair found by the mover's search for new pairs, whose refusals by layer are
// those of the mover's layer against the object it meets.
TEST_F(PhysicsBodyTest, TwoLayersThatMeetOnlyEachOtherMeetWhicheverMoves) {
  constexpr int kA = 13, kB = 14;
  enum class Mover { TriggerOntoBody, BodyIntoTrigger, BodyOntoFloor, BodyOntoBody };
  struct Case {
    const char* name;
    Mover mover;
    const char* met;
  } cases[] = {
      {"a trigger without a body moved onto a body", Mover::TriggerOntoBody, "crate"},
      {"a moving body's collider moved into a trigger", Mover::BodyIntoTrigger, "zone"},
      {"a body falling onto a collider without a body", Mover::BodyOntoFloor, "floor"},
      {"a body falling onto a resting body", Mover::BodyOntoBody, "below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    Physics::IgnoreLayerCollision(kA, kA);
    Physics::IgnoreLayerCollision(kB, kB);
    ContactLog* log = nullptr;
    Transform* moved = nullptr;
    switch (c.mover) {
      case Mover::TriggerOntoBody: {
        GameObject* crate = Place("crate", {0, 0, 0}, kB);
        crate->AddComponent<BoxCollider>();
        MakeBody(crate, 1, false)->isKinematic = true;
        GameObject* zone = Place("zone", {-6, 0, 0}, kA);
        zone->AddComponent<SphereCollider>()->setIsTrigger(true);
        log = zone->AddComponent<ContactLog>();
        moved = zone->transform();
        break;
      }
      case Mover::BodyIntoTrigger: {
        MakeBox("zone", {0, 0, 0}, {2, 2, 2}, kA)->setIsTrigger(true);
        GameObject* ball = Place("ball", {-6, 0, 0}, kB);
        ball->AddComponent<SphereCollider>();
        MakeBody(ball, 1, false)->isKinematic = true;
        log = ball->AddComponent<ContactLog>();
        moved = ball->transform();
        break;
      }
      case Mover::BodyOntoFloor: {
        MakeBox("floor", {0, 0, 0}, {10, 1, 10}, kA);
        GameObject* crate = Place("crate", {0, 3, 0}, kB);
        crate->AddComponent<BoxCollider>();
        MakeBody(crate);
        log = crate->AddComponent<ContactLog>();
        break;
      }
      case Mover::BodyOntoBody: {
        MakeBox("floor", {0, 0, 0}, {10, 1, 10}, 0);
        GameObject* below = Place("below", {0, 1, 0}, kB);
        below->AddComponent<BoxCollider>();
        MakeBody(below);
        GameObject* crate = Place("crate", {0, 4, 0}, kA);
        crate->AddComponent<BoxCollider>();
        MakeBody(crate);
        log = crate->AddComponent<ContactLog>();
        break;
      }
    }
    for (int i = 0; i < 60; ++i) {
      if (moved) moved->setPosition({std::min(0.0f, -6.0f + 0.25f * static_cast<float>(i)), 0, 0});
      PhysicsSteps(1);
    }
    if (c.mover == Mover::TriggerOntoBody || c.mover == Mover::BodyIntoTrigger) {
      EXPECT_EQ(log->triggerEnter, 1);
      EXPECT_GT(log->triggerStay, 10);
      ASSERT_NE(log->lastTrigger, nullptr);
      EXPECT_EQ(log->lastTrigger->gameObject()->name(), c.met);
    } else {
      EXPECT_EQ(log->enter, 1);
      EXPECT_GT(log->stay, 10);
      ASSERT_NE(log->firstEnter.gameObject, nullptr);
      EXPECT_EQ(log->firstEnter.gameObject->name(), c.met);
    }
  }
  Runtime::Reset();
}

TEST_F(PhysicsBodyTest, IgnoringAPairWhileTouchingEndsTheContact) {
  MakeBox("floor", {0, 0, 0}, {10, 1, 10}, 0);
  GameObject* crate = Place("crate", {0, 1, 0}, 13);
  crate->AddComponent<BoxCollider>();
  MakeBody(crate);
  auto* log = crate->AddComponent<ContactLog>();
  PhysicsSteps(10);
  ASSERT_EQ(log->enter, 1);
  Physics::IgnoreLayerCollision(0, 13);
  PhysicsSteps(30);
  EXPECT_EQ(log->exit, 1);
  EXPECT_LT(crate->transform()->position().y, 0.0f);
}

// ---------------------------------------------------------------- forces and drag

TEST_F(PhysicsBodyTest, ForceModeTable) {
  const Vector3 f(10, 0, 0);
  struct Case {
    ForceMode mode;
    float mass;
    float dv;  // x change after one step
  } cases[] = {
      {ForceMode::Force, 1, 10 * kDt},
      {ForceMode::Force, 4, 2.5f * kDt},
      {ForceMode::Acceleration, 1, 10 * kDt},
      {ForceMode::Acceleration, 4, 10 * kDt},
      {ForceMode::Impulse, 1, 10},
      {ForceMode::Impulse, 4, 2.5f},
      {ForceMode::VelocityChange, 1, 10},
      {ForceMode::VelocityChange, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SCOPED_TRACE(c.mass);
    Runtime::Reset();
    GameObject* go = Place("body", {0, 0, 0});
    go->AddComponent<SphereCollider>();
    Rigidbody* rb = MakeBody(go, c.mass, false);
    rb->AddForce(f, c.mode);
    PhysicsSteps(1);
    EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
    // Applied once: the next step keeps the velocity.
    PhysicsSteps(1);
    EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f);
  }
}

TEST_F(PhysicsBodyTest, ImpulseAfterAKinematicToDynamicSwitchIsImpulseOverMass) {
  GameObject* go = Place("bone", {0, 1, 0});
  go->AddComponent<CapsuleCollider>();
  Rigidbody* rb = MakeBody(go, 2.5f, false);
  rb->isKinematic = true;
  PhysicsSteps(2);
  rb->AddForce({0, 0, 100}, ForceMode::Impulse);  // ignored while kinematic
  EXPECT_EQ(rb->velocity(), Vector3());
  rb->isKinematic = false;
  rb->AddForceAtPosition({0, 0, 35}, rb->worldCenterOfMass(), ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 35 / 2.5f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0, 1e-5f);
  // Off the centre it also turns the body.
  rb->AddForceAtPosition({0, 0, 5}, rb->worldCenterOfMass() + Vector3(0, 0.5f, 0),
                         ForceMode::Impulse);
  EXPECT_GT(rb->angularVelocity().magnitude(), 0.1f);
}

TEST_F(PhysicsBodyTest, DragDampsByOneOverOnePlusDragDtEachStep) {
  GameObject* go = Place("puck", {0, 0, 0});
  go->AddComponent<SphereCollider>();
  Rigidbody* rb = MakeBody(go, 1, false);
  rb->drag = 2;
  rb->angularDrag = 0.5f;
  rb->setVelocity({5, 0, 0});
  rb->setAngularVelocity({0, 3, 0});
  PhysicsSteps(10);
  EXPECT_NEAR(rb->velocity().x, 5 * std::pow(1 / (1 + 2 * kDt), 10.0f), 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().y, 3 * std::pow(1 / (1 + 0.5f * kDt), 10.0f), 1e-4f);
}

// Each drag acts on its own velocity alone, a drag of nought leaving that velocity as it was.
TEST_F(PhysicsBodyTest, LinearAndAngularDragEachDampOnlyTheirOwnVelocity) {
  struct Case {
    float drag, angularDrag;
  };
  const Case cases[] = {{0, 0}, {0, 0.5f}, {2, 0}, {2, 0.5f}};
  std::vector<Rigidbody*> pucks;
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameObject* go = Place("puck", {10.0f * static_cast<float>(i), 0, 0});
    go->AddComponent<SphereCollider>();
    Rigidbody* rb = MakeBody(go, 1, false);
    rb->drag = cases[i].drag;
    rb->angularDrag = cases[i].angularDrag;
    rb->setVelocity({0, 0, 5});
    rb->setAngularVelocity({0, 3, 0});
    pucks.push_back(rb);
  }
  PhysicsSteps(10);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "drag " << cases[i].drag << ", angular drag "
                                    << cases[i].angularDrag);
    EXPECT_NEAR(pucks[i]->velocity().z, 5 * std::pow(1 / (1 + cases[i].drag * kDt), 10.0f), 1e-4f);
    EXPECT_NEAR(pucks[i]->angularVelocity().y,
                3 * std::pow(1 / (1 + cases[i].angularDrag * kDt), 10.0f), 1e-4f);
  }
}

TEST_F(PhysicsBodyTest, GravityFromTheProjectDrivesTheFixedStepOfTheFrame) {
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  GameObject* go = Place("stone", {0, 100, 0});
  go->AddComponent<SphereCollider>();
  Rigidbody* rb = MakeBody(go);
  SetFrameRate(50);
  RunFor(1.0);
  // One fixed step of 0.02 per frame: about fifty steps.
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.25f);
  EXPECT_LT(go->transform()->position().y, 96.0f);
  Physics::setGravity({0, 0, 0});
  const Vector3 v = rb->velocity();
  PhysicsSteps(10);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f);
}

TEST_F(PhysicsBodyTest, ConstraintsExplosionSleepAndGravitySwitch) {
  GameObject* a = Place("frozen", {0, 5, 0});
  a->AddComponent<SphereCollider>();
  Rigidbody* frozen = MakeBody(a);
  frozen->constraints = kFreezePositionY | kFreezeRotation;
  frozen->AddTorque({0, 10, 0}, ForceMode::Impulse);
  PhysicsSteps(20);
  EXPECT_NEAR(a->transform()->position().y, 5, 1e-4f);
  EXPECT_NEAR(frozen->angularVelocity().magnitude(), 0, 1e-5f);

  GameObject* b = Place("crate", {3, 20, 0});
  b->AddComponent<SphereCollider>();
  Rigidbody* crate = MakeBody(b, 1, false);
  crate->AddExplosionForce(10, {0, 20, 0}, 6, 0, ForceMode::Impulse);
  EXPECT_NEAR(crate->velocity().x, 5, 1e-4f);  // half-way to the radius: half strength
  crate->setVelocity({});
  crate->AddExplosionForce(10, {0, 20, 0}, 2, 0, ForceMode::Impulse);  // out of reach
  EXPECT_EQ(crate->velocity(), Vector3());
  crate->AddExplosionForce(10, {0, 20, 0}, 6, 3, ForceMode::Impulse);  // lifted
  EXPECT_GT(crate->velocity().y, 0.5f);

  crate->Sleep();
  EXPECT_TRUE(crate->IsSleeping());
  crate->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(crate->IsSleeping());

  crate->setVelocity({});
  crate->useGravity = true;
  PhysicsSteps(1);
  EXPECT_NEAR(crate->velocity().y, -9.81f * kDt, 1e-4f);
}

// ---------------------------------------------------------------- ragdoll

struct Bone {
  const char* name;
  const char* parent;
  Vector3 local;  // from the parent bone
  float radius, height;
  int direction;
};

// A soldier's ragdoll of eleven capsules and spheres on the dead layer, standing on a ground:
// killed (bodies dynamic, each bone but the hips jointed to its parent bone) and pushed at the
// chest. The bodies come in the order of `bones`: 5 is the chest, 6 the head.
std::vector<Rigidbody*> KilledRagdoll(float scale = 1) {
  MakeBox("ground", {0, -0.5f, 0}, {40, 1, 40});
  const Bone bones[] = {
      {"Hips", nullptr, {0, 1.0f, 0}, 0.15f, 0.4f, 0},
      {"LeftUpLeg", "Hips", {-0.12f, -0.1f, 0}, 0.08f, 0.4f, 1},
      {"RightUpLeg", "Hips", {0.12f, -0.1f, 0}, 0.08f, 0.4f, 1},
      {"LeftLeg", "LeftUpLeg", {0, -0.45f, 0}, 0.07f, 0.4f, 1},
      {"RightLeg", "RightUpLeg", {0, -0.45f, 0}, 0.07f, 0.4f, 1},
      {"Spine2", "Hips", {0, 0.35f, 0}, 0.15f, 0.4f, 0},
      {"Head", "Spine2", {0, 0.35f, 0}, 0.11f, 0, 1},
      {"LeftArm", "Spine2", {-0.3f, 0.1f, 0}, 0.06f, 0.3f, 0},
      {"RightArm", "Spine2", {0.3f, 0.1f, 0}, 0.06f, 0.3f, 0},
      {"LeftForeArm", "LeftArm", {-0.3f, 0, 0}, 0.05f, 0.3f, 0},
      {"RightForeArm", "RightArm", {0.3f, 0, 0}, 0.05f, 0.3f, 0},
  };
  GameObject* soldier = Place("soldier", {0, 0.2f, 0}, 28);
  soldier->transform()->setLocalScale(Vector3(scale, scale, scale));
  std::vector<Rigidbody*> bodies;
  std::map<std::string, Transform*> byName;
  for (const Bone& b : bones) {
    GameObject* go = GameObject::Create(b.name);
    go->setLayer(28);  // dead bodies do not collide with each other
    byName[b.name] = go->transform();
    go->transform()->SetParent(b.parent ? byName.at(b.parent) : soldier->transform(), false);
    go->transform()->setLocalPosition(b.local);
    if (b.height == 0) {
      go->AddComponent<SphereCollider>()->setRadius(b.radius);
    } else {
      auto* cap = go->AddComponent<CapsuleCollider>();
      cap->setRadius(b.radius);
      cap->setHeight(b.height);
      cap->setDirection(b.direction);
      cap->setCenter(b.direction == 1
                         ? Vector3(0, -b.height / 2, 0)
                         : Vector3(b.local.x < 0 ? -b.height / 2 : b.height / 2, 0, 0));
    }
    Rigidbody* rb = MakeBody(go, 3);
    rb->isKinematic = true;
    bodies.push_back(rb);
  }
  for (int i = 0; i < 5; ++i) Runtime::GetModule<PhysicsModule>()->PhysicsStep(kDt);

  // Death: bodies go dynamic and each bone but the hips gets a joint to its parent bone.
  int joints = 0;
  for (Rigidbody* rb : bodies) {
    rb->isKinematic = false;
    Transform* parent = rb->transform()->parent();
    if (auto* parentBody = parent->gameObject()->GetComponent<Rigidbody>()) {
      auto* j = rb->gameObject()->AddComponent<CharacterJoint>();
      j->connectedBody = parentBody;
      ++joints;
    }
  }
  EXPECT_EQ(joints, 10);
  bodies[5]->AddForceAtPosition({0, 0, 60}, bodies[5]->worldCenterOfMass() + Vector3(0, 0.2f, 0),
                                ForceMode::Impulse);
  return bodies;
}

TEST_F(PhysicsBodyTest, RagdollOfElevenBodiesAndTenJointsStaysFiniteAndComesToRest) {
  const std::vector<Rigidbody*> bodies = KilledRagdoll();
  ASSERT_EQ(bodies.size(), 11u);
  // Twenty seconds: how long the tumble lasts depends on every last bit of the contacts.
  for (int i = 0; i < 1000; ++i) {
    PhysicsSteps(1);
    for (Rigidbody* rb : bodies) {
      ASSERT_TRUE(Finite(rb->transform()->position())) << rb->name() << " at step " << i;
      ASSERT_TRUE(Finite(rb->velocity())) << rb->name() << " at step " << i;
    }
  }
  for (Rigidbody* rb : bodies) {
    SCOPED_TRACE(rb->name());
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_LT(rb->angularVelocity().magnitude(), 0.2f);
    const Vector3 p = rb->transform()->position();
    EXPECT_GT(p.y, -0.05f);  // on the ground, not through it
    EXPECT_LT(p.y, 0.6f);
  }
  // Joints hold the bones together.
  EXPECT_LT(
      Vector3::Distance(bodies[6]->transform()->position(), bodies[5]->transform()->position()),
      0.5f);

  // Removing the joints leaves the bodies working.
  for (Rigidbody* rb : bodies)
    if (auto* j = rb->gameObject()->GetComponent<CharacterJoint>()) Destroy(j);
  Step();
  PhysicsSteps(5);
  for (Rigidbody* rb : bodies) EXPECT_TRUE(Finite(rb->transform()->position()));
}

// After every step, each collider of a tumbling ragdoll is where its transform says: the limbs'
// colliders sit off their bodies' origins (capsules hang from their joints), the ragdoll hangs
// under a scaled object or not (the second one falls where the first lies, on the dead layer that
// meets no other ragdoll), and a hand without a body of its own rides on the forearm. A ray
// aimed at each collider from outside meets it where the collider's own shape, read afresh from
// its transform, does.
TEST_F(PhysicsBodyTest, EachRagdollColliderIsWhereItsTransformSaysAfterEveryStep) {
  for (const float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const std::vector<Rigidbody*> bodies = KilledRagdoll(scale);
    GameObject* hand = GameObject::Create("Hand");
    hand->setLayer(28);
    hand->transform()->SetParent(bodies[9]->transform(), false);
    hand->transform()->setLocalPosition({-0.35f, 0, 0.02f});
    hand->AddComponent<SphereCollider>()->setRadius(0.05f);
    std::vector<Collider*> colliders;
    for (Rigidbody* rb : bodies) colliders.push_back(rb->GetComponent<Collider>());
    colliders.push_back(hand->GetComponent<Collider>());
    for (int step = 0; step < 60; ++step) {
      PhysicsSteps(1);
      for (Collider* c : colliders) {
        const physics_detail::WorldShape ws = c->worldShape();
        // Aimed a little off the centre (a ray aimed at a sphere's very centre starts its solve on
        // the surface).
        const Vector3 origin = ws.position + Vector3(1.5f, 2, -1);
        const Vector3 dir = (ws.position + Vector3(0.01f, 0.02f, 0) - origin).normalized();
        float expected = 0;
        Vector3 normal;
        ASSERT_TRUE(ws.RayPrimitive(origin, dir, 10, expected, normal))
            << c->name() << " at step " << step;
        const std::vector<RaycastHit> hits = Physics::RaycastAll(origin, dir, 10);
        const auto hit = std::find_if(hits.begin(), hits.end(),
                                      [c](const RaycastHit& h) { return h.collider == c; });
        ASSERT_NE(hit, hits.end()) << c->name() << " at step " << step;
        ASSERT_NEAR(hit->distance, expected, 1e-4f) << c->name() << " at step " << step;
      }
    }
  }
}

// Bodies are written back parents first, whatever order they came in: a body put under another
// moving body (the first to come under the second) goes on with its own motion. Written before
// its parent, its place under the parent's last pose would carry it along with the parent (the
// next sync then takes that place for its body's).
TEST_F(PhysicsBodyTest, ABodyPutUnderAnotherMovingBodyKeepsItsOwnMotion) {
  Rigidbody* rider = MakeBody(MakeBox("rider", {0, 0, 0}, {1, 1, 1})->gameObject(), 1, false);
  Rigidbody* carrier = MakeBody(MakeBox("carrier", {5, 0, 0}, {1, 1, 1})->gameObject(), 1, false);
  rider->setVelocity({0, 0, 2});
  carrier->setVelocity({3, 0, 0});
  PhysicsSteps(3);
  rider->transform()->SetParent(carrier->transform(), true);
  PhysicsSteps(5);
  const Vector3 p = rider->transform()->position();
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.z, 8 * 2 * kDt, 1e-4f);
  EXPECT_NEAR(carrier->transform()->position().x, 5 + 8 * 3 * kDt, 1e-4f);
}

// A falling body destroyed between two steps leaves the others as they were: the next step's
// look for a body still awake no longer meets it.
TEST_F(PhysicsBodyTest, ABodyDestroyedWhileAwakeLeavesTheOthersFallingAndLanding) {
  MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* gone = MakeBody(MakeBox("gone", {-2, 3, 0}, {1, 1, 1})->gameObject())->gameObject();
  Rigidbody* kept = MakeBody(MakeBox("kept", {2, 3, 0}, {1, 1, 1})->gameObject());
  PhysicsSteps(5);
  DestroyImmediate(gone);
  PhysicsSteps(100);
  EXPECT_NEAR(kept->transform()->position().y, 0.5f, 0.05f);
  EXPECT_TRUE(kept->IsSleeping());
}

// A body still for 0.4 s (twenty steps) falls asleep, not before.
TEST_F(PhysicsBodyTest, ACrateStillOnTheFloorSleepsAfterFourTenthsOfASecond) {
  MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody* crate = MakeBody(MakeBox("crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject());
  PhysicsSteps(17);
  EXPECT_FALSE(crate->IsSleeping());
  PhysicsSteps(8);
  EXPECT_TRUE(crate->IsSleeping());
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

// A ragdoll falls asleep once it has settled: its limbs count as still while they only twitch
// against their joints' limits, or turn in them carrying little energy.
TEST_F(PhysicsBodyTest, AKilledRagdollIsAsleepWholeWithinFourSeconds) {
  const std::vector<Rigidbody*> bodies = KilledRagdoll();
  PhysicsSteps(200);
  for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->IsSleeping()) << rb->name();
  // Without its joints a limb is held to the plain sleeping speeds again, and stays awake while
  // it turns faster.
  for (Rigidbody* rb : bodies)
    if (auto* j = rb->gameObject()->GetComponent<CharacterJoint>()) Destroy(j);
  Step();
  bodies[6]->setAngularVelocity({0, 2, 0});
  PhysicsSteps(40);
  EXPECT_FALSE(bodies[6]->IsSleeping());
}

// Stepped at the project's fixed step or at slow motion's quarter of it (which takes a quarter of
// the solver's passes a step, rounded up), a killed ragdoll holds together through its fall (each
// bone stays near its joint on its parent bone, the short steps at least as near), lies on the
// ground and is asleep within four seconds of its own time.
TEST_F(PhysicsBodyTest, AKilledRagdollHoldsTogetherAndRestsAtFullAndShortSteps) {
  std::vector<float> widestGaps;
  for (const float dt : {kDt, kDt / 4}) {
    SCOPED_TRACE(testing::Message() << "step " << dt);
    const std::vector<Rigidbody*> bodies = KilledRagdoll();
    // Where each jointed bone's joint sits on its parent bone.
    std::vector<std::pair<Rigidbody*, Vector3>> anchors;
    for (Rigidbody* rb : bodies)
      if (rb->GetComponent<CharacterJoint>())
        anchors.emplace_back(
            rb, rb->transform()->parent()->InverseTransformPoint(rb->transform()->position()));
    ASSERT_EQ(anchors.size(), 10u);
    float widest = 0;
    const int steps = static_cast<int>(std::lround(4 / dt));
    for (int i = 0; i < steps; ++i) {
      PhysicsSteps(1, dt);
      for (const auto& [rb, local] : anchors) {
        const Vector3 joint = rb->transform()->parent()->TransformPoint(local);
        widest = std::max(widest, Vector3::Distance(rb->transform()->position(), joint));
      }
    }
    EXPECT_LT(widest, 0.2f);
    widestGaps.push_back(widest);
    for (Rigidbody* rb : bodies) {
      EXPECT_TRUE(rb->IsSleeping()) << rb->name();
      const Vector3 p = rb->transform()->position();
      EXPECT_GT(p.y, -0.05f) << rb->name();
      EXPECT_LT(p.y, 0.6f) << rb->name();
    }
    Destroy(bodies[0]->transform()->root()->gameObject());
    Destroy(GameObject::Find("ground"));
    Step();
  }
  EXPECT_LE(widestGaps[1], widestGaps[0]);
}

// A limb's still time counts twice as fast as another body's: two jointed limbs lying still on
// the floor, woken, fall asleep again after 0.2 s (ten steps), not before, while a crate beside
// them takes its 0.4 s.
TEST_F(PhysicsBodyTest, StillLimbsSleepAfterTwoTenthsOfASecondACrateAfterFourTenths) {
  MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  auto limb = [&](const char* name, float x, float radius) {
    GameObject* go = Place(name, {x, radius, 0});
    auto* c = go->AddComponent<CapsuleCollider>();
    c->setRadius(radius);
    c->setHeight(0.4f);
    c->setDirection(0);
    return MakeBody(go, 3);
  };
  Rigidbody* upper = limb("upper", 0, 0.08f);
  Rigidbody* lower = limb("lower", 0.4f, 0.08f);
  auto* joint = lower->gameObject()->AddComponent<CharacterJoint>();
  joint->connectedBody = upper;
  joint->anchor = {-0.2f, 0, 0};
  Rigidbody* crate = MakeBody(MakeBox("crate", {3, 0.5f, 0}, {1, 1, 1})->gameObject());
  PhysicsSteps(60);
  ASSERT_TRUE(upper->IsSleeping());
  ASSERT_TRUE(crate->IsSleeping());
  for (Rigidbody* rb : {upper, lower, crate}) rb->WakeUp();
  PhysicsSteps(8);
  EXPECT_FALSE(upper->IsSleeping());
  EXPECT_FALSE(lower->IsSleeping());
  PhysicsSteps(4);
  EXPECT_TRUE(upper->IsSleeping());
  EXPECT_TRUE(lower->IsSleeping());
  EXPECT_FALSE(crate->IsSleeping());
  PhysicsSteps(10);
  EXPECT_TRUE(crate->IsSleeping());
}

// A ragdoll thrown straight up without a turn is under the sleeping speeds for 2 x 0.8 / g
// about the top of its flight (0.16 s at 9.81 m/s^2): shorter than a limb's still time, so it
// falls back to the ground, where it sleeps, and never hangs in the air. Under a weaker gravity
// (0.27 s at 6 m/s^2, longer than the 0.2 s a limb's still time takes at 9.81) the limbs count
// their still time as other bodies do.
TEST_F(PhysicsBodyTest, ARagdollThrownStraightUpDoesNotSleepAtTheTopOfItsFlight) {
  const Vector3 gravity = Physics::gravity();
  for (const float g : {9.81f, 6.0f}) {
    SCOPED_TRACE(g);
    Physics::setGravity({0, -g, 0});
    const std::vector<Rigidbody*> bodies = KilledRagdoll();
    Step();
    for (Rigidbody* rb : bodies) {
      rb->setVelocity({0, 5, 0});
      rb->setAngularVelocity({0, 0, 0});
    }
    for (int i = 0; i < 300; ++i) {
      PhysicsSteps(1);
      if (bodies[0]->IsSleeping()) {
        EXPECT_LT(bodies[0]->transform()->position().y, 0.5f) << "asleep in the air at step " << i;
        break;
      }
    }
    EXPECT_TRUE(bodies[0]->IsSleeping());
    Destroy(bodies[0]->transform()->root()->gameObject());
    Destroy(GameObject::Find("ground"));
    Step();
  }
  Physics::setGravity(gravity);
}

TEST_F(PhysicsBodyTest, TwoJointedLimbsOnAFloorSleepWithinASecondAndWakeTogether) {
  MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  // A limb lying along x: a capsule of 0.4 m.
  auto limb = [&](const char* name, float x, float radius, float mass) {
    GameObject* go = Place(name, {x, 0.3f, 0});
    auto* c = go->AddComponent<CapsuleCollider>();
    c->setRadius(radius);
    c->setHeight(0.4f);
    c->setDirection(0);
    return MakeBody(go, mass);
  };
  Rigidbody* ra = limb("upper", 0, 0.08f, 3);
  Rigidbody* rb = limb("lower", 0.4f, 0.07f, 2);
  GameObject* upper = ra->gameObject();
  GameObject* lower = rb->gameObject();
  auto* joint = lower->AddComponent<CharacterJoint>();
  joint->connectedBody = ra;
  joint->anchor = {-0.2f, 0, 0};
  PhysicsSteps(50);
  EXPECT_TRUE(ra->IsSleeping());
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(upper->transform()->position().y, 0.08f, 0.02f);
  rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
  PhysicsSteps(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_FALSE(ra->IsSleeping()) << "held by the joint, the other limb moves too";
}

// A limb (a body held by a character joint) slides on a floor of Bullet's default friction with
// 0.5, two other bodies with 0.25: a jointed pair of capsules launched along their axis at 3 m/s
// stops within about the v^2 / 2 mu g of 0.5 (0.92 m), the same pair without its joint about as
// far again as that (1.83 m), and so does the jointed pair once its joint is gone.
TEST_F(PhysicsBodyTest, ALimbSlidesOnAFloorWithTwiceTheFrictionOfOtherBodies) {
  MakeBox("floor", {0, -0.5f, 0}, {60, 1, 10});
  const float g = 9.81f, speed = 3;
  const auto slide = [&](Rigidbody* a, Rigidbody* b) {
    PhysicsSteps(50);  // settled on the floor
    const float start = a->transform()->position().x;
    for (Rigidbody* r : {a, b}) r->AddForce({speed, 0, 0}, ForceMode::VelocityChange);
    PhysicsSteps(150);
    EXPECT_LT(a->velocity().magnitude(), 0.05f);
    return a->transform()->position().x - start;
  };
  for (const bool jointed : {true, false}) {
    SCOPED_TRACE(jointed ? "jointed" : "apart");
    const float z = jointed ? -2.0f : 2.0f;
    auto limb = [&](const char* name, float x) {
      GameObject* go = Place(name, {x, 0.1f, z});
      auto* c = go->AddComponent<CapsuleCollider>();
      c->setRadius(0.08f);
      c->setHeight(0.4f);
      c->setDirection(0);
      return MakeBody(go, 2);
    };
    Rigidbody* upper = limb(jointed ? "upper" : "upper apart", -20);
    Rigidbody* lower = limb(jointed ? "lower" : "lower apart", -19.6f);
    CharacterJoint* joint = nullptr;
    if (jointed) {
      joint = lower->gameObject()->AddComponent<CharacterJoint>();
      joint->connectedBody = upper;
      joint->anchor = {-0.2f, 0, 0};
    }
    const float mu = jointed ? 0.5f : 0.25f;
    EXPECT_NEAR(slide(upper, lower), speed * speed / (2 * mu * g),
                0.25f * speed * speed / (2 * mu * g));
    if (jointed) {
      Destroy(joint);
      Step();
      EXPECT_NEAR(slide(upper, lower), speed * speed / (2 * 0.25f * g),
                  0.25f * speed * speed / (2 * 0.25f * g));
    }
  }
}

// A crate dropped beside a small floor (over water, say) falls with nothing below it; once it is
// 100 m under the floor it stops and sleeps where it is, and so does a jointed pair as one, while
// a crate on the floor rests as ever; put back over the floor, it lands on it. A world without a
// floor lets its bodies fall.
TEST_F(PhysicsBodyTest, BodiesFallenFarBelowTheFloorStopAndSleepWhereTheyAre) {
  MakeBox("floor", {0, -0.5f, 0}, {4, 1, 4});
  Rigidbody* resting = MakeBody(MakeBox("resting", {0, 0.5f, 0}, {1, 1, 1})->gameObject());
  Rigidbody* lost = MakeBody(MakeBox("lost", {10, 0.5f, 0}, {1, 1, 1})->gameObject());
  Rigidbody* upper = MakeBody(MakeBox("upper", {-10, 0.5f, 0}, {0.5f, 0.5f, 0.5f})->gameObject());
  Rigidbody* lower = MakeBody(MakeBox("lower", {-10, -0.2f, 0}, {0.5f, 0.5f, 0.5f})->gameObject());
  auto* joint = lower->gameObject()->AddComponent<FixedJoint>();
  joint->connectedBody = upper;
  // 100 m of free fall take about 4.5 s.
  PhysicsSteps(150);
  EXPECT_FALSE(lost->IsSleeping());
  PhysicsSteps(150);
  ASSERT_TRUE(lost->IsSleeping());
  const float y = lost->transform()->position().y;
  EXPECT_LT(y, -1 - 100);
  EXPECT_GT(y, -1 - 100 - 5);  // it stopped soon after passing that depth
  EXPECT_EQ(lost->velocity(), Vector3());
  EXPECT_TRUE(upper->IsSleeping());
  EXPECT_TRUE(lower->IsSleeping());
  EXPECT_TRUE(resting->IsSleeping());
  EXPECT_NEAR(resting->transform()->position().y, 0.5f, 0.05f);
  PhysicsSteps(10);
  EXPECT_EQ(lost->transform()->position().y, y);
  // Put back over the floor, it falls onto it.
  lost->transform()->setPosition({0, 3, 0});
  lost->WakeUp();
  PhysicsSteps(100);
  EXPECT_NEAR(lost->transform()->position().y, 1.5f, 0.1f);

  Runtime::Reset();
  Rigidbody* alone = MakeBody(MakeBox("alone", {0, 0, 0}, {1, 1, 1})->gameObject());
  PhysicsSteps(300);
  EXPECT_FALSE(alone->IsSleeping());
  EXPECT_LT(alone->transform()->position().y, -150);
}

// A body whose shape no longer holds its origin (its box on its own object given up for one on a
// child far below) is told fallen by its box: once that box is 100 m under the floor it stops
// where it is, though its origin is still far above that depth.
TEST_F(PhysicsBodyTest, ABodyWhoseNewShapeLiesFarBelowItsOriginStopsOnceThatShapeHasFallen) {
  MakeBox("floor", {0, -0.5f, 0}, {4, 1, 4});
  GameObject* crate = Place("crate", {10, 50, 0});
  auto* own = crate->AddComponent<BoxCollider>();
  Rigidbody* rb = MakeBody(crate);
  PhysicsSteps(5);
  ASSERT_FALSE(rb->IsSleeping());
  own->setEnabled(false);
  GameObject* low = Place("low", {0, 0, 0});
  low->transform()->SetParent(crate->transform(), false);
  low->transform()->setLocalPosition({0, -200, 0});
  low->AddComponent<BoxCollider>();
  PhysicsSteps(5);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), Vector3());
  EXPECT_GT(crate->transform()->position().y, 45);
}

TEST_F(PhysicsBodyTest, FixedJointHoldsTwoBodiesTogether) {
  GameObject* a = Place("a", {0, 5, 0});
  a->AddComponent<BoxCollider>();
  Rigidbody* ra = MakeBody(a);
  GameObject* b = Place("b", {1.5f, 5, 0});
  b->AddComponent<BoxCollider>();
  MakeBody(b);
  b->AddComponent<FixedJoint>()->connectedBody = ra;
  ra->AddForceAtPosition({0, 0, 3}, {0, 5.5f, 0}, ForceMode::Impulse);
  PhysicsSteps(30);
  EXPECT_NEAR(Vector3::Distance(a->transform()->position(), b->transform()->position()), 1.5f,
              0.02f);
  EXPECT_LT(a->transform()->position().y, 5.0f);  // falling together
}

// A weight hanging from a kinematic hook by a joint falls asleep once it hangs still (a kinematic
// body joins no island); moved by its transform or by MovePosition, the hook wakes it, and it
// follows.
TEST_F(PhysicsBodyTest, ABodyAsleepOnAJointToAKinematicBodyWakesWhenThatBodyMoves) {
  for (const bool byMove : {false, true}) {
    SCOPED_TRACE(byMove ? "MovePosition" : "transform");
    const float x = byMove ? 20.0f : 10.0f;
    GameObject* hook = Place("hook", {x, 5, 0});
    hook->AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    Rigidbody* hookBody = MakeBody(hook, 1, false);
    hookBody->isKinematic = true;
    GameObject* weight = Place("weight", {x, 4, 0});
    weight->AddComponent<SphereCollider>()->setRadius(0.2f);
    Rigidbody* weightBody = MakeBody(weight);
    weight->AddComponent<FixedJoint>()->connectedBody = hookBody;
    PhysicsSteps(60);
    ASSERT_TRUE(weightBody->IsSleeping());
    if (byMove)
      hookBody->MovePosition({x + 2, 5, 0});
    else
      hook->transform()->setPosition({x + 2, 5, 0});
    PhysicsSteps(1);
    EXPECT_FALSE(weightBody->IsSleeping());
    PhysicsSteps(100);
    EXPECT_NEAR(weight->transform()->position().x, x + 2, 0.1f);
    EXPECT_NEAR(weight->transform()->position().y, 4, 0.1f);
  }
}

// ---------------------------------------------------------------- bad input

TEST_F(PhysicsBodyTest, NonFiniteValuesNeverReachTheWorld) {
  GameObject* go = Place("crate", {0, 5, 0});
  go->AddComponent<BoxCollider>();
  Rigidbody* rb = MakeBody(go, 1, false);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  rb->AddForce({nan, 0, 0});
  rb->AddForceAtPosition({0, 1, 0}, {inf, 0, 0}, ForceMode::Impulse);
  rb->AddTorque({0, nan, 0});
  rb->setVelocity({0, inf, 0});
  rb->MovePosition({nan, 0, 0});
  rb->AddExplosionForce(nan, {0, 0, 0}, 5);
  EXPECT_EQ(CountLog("not finite") + CountLog("must be finite"), 6u);
  EXPECT_TRUE(LogContains("Rigidbody.AddForce on 'crate'", LogLevel::Error));
  PhysicsSteps(3);
  EXPECT_EQ(rb->velocity(), Vector3());
  EXPECT_EQ(go->transform()->position(), Vector3(0, 5, 0));

  // A transform set to NaN by game code keeps the body where it was.
  ClearLog();
  go->transform()->setPosition({nan, 5, 0});
  PhysicsSteps(1);
  EXPECT_TRUE(LogContains("non-finite", LogLevel::Error));
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()).has_value());
}

// A body that a step leaves with a non-finite frame or velocity (two forces or torques within the
// float's range whose sum is not) is put back where it stood, at rest, with an error; one left
// with huge but finite values steps on.
TEST_F(PhysicsBodyTest, ABodyAStepLeavesNonFiniteIsPutBackAtRest) {
  const float huge = std::numeric_limits<float>::max();
  const struct {
    const char* name;
    Vector3 force, torque;
    bool reset;
  } cases[] = {
      {"ForcesPastTheRange", {huge, 0, 0}, {}, true},   // its velocity, then its place
      {"TorquesPastTheRange", {}, {0, 0, huge}, true},  // its turning, then its basis
      {"BothPastTheRange", {0, -huge, 0}, {huge, 0, 0}, true},
      {"HugeButFinite", {0, 0, huge / 8}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    GameObject* go = Place(c.name, {0, 5, 0});
    go->AddComponent<BoxCollider>();
    Rigidbody* rb = MakeBody(go, 1, false);
    PhysicsSteps(1);
    rb->AddForce(c.force);
    rb->AddForce(c.force);
    rb->AddTorque(c.torque);
    rb->AddTorque(c.torque);
    PhysicsSteps(1);
    EXPECT_EQ(LogContains("reached a non-finite state", LogLevel::Error), c.reset);
    if (c.reset) {
      EXPECT_EQ(go->transform()->position(), Vector3(0, 5, 0));
      EXPECT_EQ(rb->velocity(), Vector3());
      EXPECT_EQ(rb->angularVelocity(), Vector3());
    } else {
      EXPECT_GT(go->transform()->position().z, 1e30f);
    }
    DestroyImmediate(go);
  }
}

// ---------------------------------------------------------------- solver

TEST_F(PhysicsBodyTest, TheSolversPassesComeFromTheProjectAndACountBelowOneIsRefused) {
  // A count the project gets wrong leaves Bullet's own (the error is logged while the engine
  // starts, before a test can capture it).
  constexpr int kOwn = PhysicsModule::kSolverIterations;
  struct {
    const char* name;
    const char* physics;  // the project's physics section
    int passes;
  } const cases[] = {{"Unnamed", R"({})", kOwn},
                     {"Named", R"({"solver_iterations": 6})", 6},
                     {"Zero", R"({"solver_iterations": 0})", kOwn},
                     {"Fraction", R"({"solver_iterations": 2.5})", kOwn},
                     {"Text", R"({"solver_iterations": "six"})", kOwn}};
  const std::filesystem::path root = dataDir() / "proj";
  std::filesystem::create_directories(root);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(root / "project.json")
        << R"({"format": "project/1", "physics": )" << c.physics << "}";
    Runtime::LoadProject(root.string());
    Runtime::Reset();
    EXPECT_EQ(Physics::defaultSolverIterations(), c.passes);
  }
  Debug::SetCapture(true);
  Physics::setDefaultSolverIterations(3);
  Physics::setDefaultSolverIterations(0);
  EXPECT_EQ(Physics::defaultSolverIterations(), 3) << "the count set before 0 was refused";
  EXPECT_TRUE(Debug::HasLine("defaultSolverIterations: 0 is refused", LogLevel::Error));
  Runtime::LoadProject(contentDir().string());
  Runtime::Reset();
  EXPECT_EQ(Physics::defaultSolverIterations(), 6) << "the game's own project";
}
}  // namespace
}  // namespace engine
