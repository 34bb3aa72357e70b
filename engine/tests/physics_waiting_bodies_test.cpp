// Physics of bodies that wait: kinematic bodies without solid colliders sleep between moves and
// wake when moved, the limbs of one body hierarchy never trigger each other, run-time changes
// of layers and meshes still reach the world at the next step, and the world stamp tells a
// caller when a query's answer may have changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

// Counts the trigger callbacks its object receives.
class TriggerLog : public Behaviour {
 public:
  int enter = 0, stay = 0, exit = 0;
  std::vector<std::string> entered;
  void OnTriggerEnter(Collider* other) override {
    ++enter;
    entered.push_back(other->gameObject()->name());
  }
  void OnTriggerStay(Collider*) override { ++stay; }
  void OnTriggerExit(Collider*) override { ++exit; }
};

GameObject* Place(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->setPosition(pos);
  return go;
}

BoxCollider* Box(GameObject* go, bool trigger) {
  auto* b = go->AddComponent<BoxCollider>();
  b->setIsTrigger(trigger);
  return b;
}

Rigidbody* Kinematic(GameObject* go) {
  auto* rb = go->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  return rb;
}

class PhysicsWaitingBodiesTest : public coverline::testing::EngineTest {
 protected:
  static void PhysicsSteps(int n) {
    auto* m = Runtime::GetModule<PhysicsModule>();
    for (int i = 0; i < n; ++i) m->PhysicsStep(kDt);
  }
};

// A kinematic limb with only a trigger waits still for many steps, then is moved along x. While
// it waits it sleeps (out of the solver's way) but keeps reporting as awake; moved, it wakes:
// it reports the speed of the move, reaches what it moved into, and is still again after.
TEST_F(PhysicsWaitingBodiesTest, AStillTriggerLimbSleepsAndWakesWhenMoved) {
  GameObject* limb = Place("limb", {0, 0, 0});
  Box(limb, true);
  Rigidbody* rb = Kinematic(limb);
  auto* log = limb->AddComponent<TriggerLog>();
  GameObject* post = Place("post", {3, 0, 0});
  Box(post, false);
  Kinematic(post);  // a solid part on another body: a trigger meets it

  PhysicsSteps(50);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), Vector3());
  EXPECT_EQ(log->enter, 0);

  limb->transform()->setPosition({2.5f, 0, 0});
  PhysicsSteps(1);
  EXPECT_NEAR(rb->velocity().x, 2.5f / kDt, 1e-2f);
  EXPECT_EQ(log->enter, 1);
  ASSERT_EQ(log->entered.size(), 1u);
  EXPECT_EQ(log->entered[0], "post");

  PhysicsSteps(5);
  EXPECT_EQ(rb->velocity(), Vector3());
  EXPECT_EQ(log->stay, 5);

  // MovePosition wakes it as well; moved away, the contact ends (the colliders follow the body
  // once the step has moved it, so the next step sees them apart).
  rb->MovePosition({10, 0, 0});
  PhysicsSteps(1);
  EXPECT_NEAR(limb->transform()->position().x, 10, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 7.5f / kDt, 1e-2f);
  PhysicsSteps(1);
  EXPECT_EQ(log->exit, 1);
}

// A limb swung a little at each step stays inside the grown box the broad phase keeps for it,
// where its pairs are not looked for again: it still meets what it nears at the step it
// touches, leaves it when it draws back, and goes from the world cleanly afterwards.
TEST_F(PhysicsWaitingBodiesTest, ALimbMovedWithinItsGrownBoxMeetsAndLeavesWhatItNears) {
  GameObject* limb = Place("limb", {0, 0, 0});
  Box(limb, true);  // faces at x = +-0.5
  Kinematic(limb);
  auto* log = limb->AddComponent<TriggerLog>();
  GameObject* post = Place("post", {1.3f, 0, 0});  // its near face at x = 0.8
  Box(post, false);
  Kinematic(post);
  PhysicsSteps(2);
  ASSERT_EQ(log->enter, 0);

  // 0.05 a step: the gap of 0.3 closes at the sixth step.
  int enteredAt = 0;
  for (int i = 1; i <= 8 && !enteredAt; ++i) {
    limb->transform()->setPosition({0.05f * static_cast<float>(i), 0, 0});
    PhysicsSteps(1);
    if (log->enter > 0) enteredAt = i;
  }
  EXPECT_GE(enteredAt, 5);
  EXPECT_LE(enteredAt, 7);
  ASSERT_EQ(log->enter, 1);
  ASSERT_EQ(log->entered.size(), 1u);
  EXPECT_EQ(log->entered[0], "post");

  // Back the same way: apart again within two steps of the faces parting.
  int exitedAt = 0;
  for (int i = enteredAt - 1; i >= 0 && !exitedAt; --i) {
    limb->transform()->setPosition({0.05f * static_cast<float>(i), 0, 0});
    PhysicsSteps(1);
    if (log->exit > 0) exitedAt = i;
  }
  EXPECT_GE(exitedAt, 3);
  ASSERT_EQ(log->exit, 1);

  // Gone from the world while listed as moved: nothing of it is met again.
  limb->transform()->setPosition({0.1f, 0, 0});
  PhysicsSteps(1);
  DestroyImmediate(limb);
  PhysicsSteps(2);
  post->transform()->setPosition({1.2f, 0, 0});
  PhysicsSteps(2);
  EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, -1, 0}, 5).has_value());
}

// A waiting limb that gets a solid collider, or a joint, stays awake from then on, and a
// dynamic body resting against a waiting limb's solid part does not fall through it.
TEST_F(PhysicsWaitingBodiesTest, ALimbWithASolidPartOrAJointKeepsWorking) {
  GameObject* shelf = Place("shelf", {0, 0, 0});
  Rigidbody* shelfBody = Kinematic(shelf);
  PhysicsSteps(10);  // asleep, without any solid part
  BoxCollider* board = Box(shelf, false);
  board->setSize({4, 0.2f, 4});
  GameObject* crate = Place("crate", {0, 1, 0});
  crate->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  crate->AddComponent<Rigidbody>();
  PhysicsSteps(100);
  EXPECT_NEAR(crate->transform()->position().y, 0.35f, 0.05f);

  // The shelf rises slowly: it carries the crate with it.
  for (int i = 1; i <= 100; ++i) {
    shelf->transform()->setPosition({0, 0.02f * static_cast<float>(i), 0});
    PhysicsSteps(1);
  }
  PhysicsSteps(50);
  EXPECT_NEAR(crate->transform()->position().y, 2.35f, 0.05f);
  EXPECT_FALSE(shelfBody->IsSleeping());

  // A hanging weight jointed to a trigger-only kinematic hook follows the hook.
  GameObject* hook = Place("hook", {10, 5, 0});
  Box(hook, true);
  Kinematic(hook);
  PhysicsSteps(10);
  GameObject* weight = Place("weight", {10, 4, 0});
  weight->AddComponent<SphereCollider>()->setRadius(0.2f);
  weight->AddComponent<Rigidbody>();
  auto* joint = weight->AddComponent<FixedJoint>();
  joint->connectedBody = hook->GetComponent<Rigidbody>();
  PhysicsSteps(20);
  hook->transform()->setPosition({12, 5, 0});
  PhysicsSteps(100);
  EXPECT_NEAR(weight->transform()->position().x, 12, 0.1f);
  EXPECT_NEAR(weight->transform()->position().y, 4, 0.1f);
}

// A kinematic limb with only a trigger touches nothing; it waits outside the solver's world,
// while a limb with a solid part is in it. Moved the same way, along and around, by its own
// transform or by its parent's, the two report the same velocities at every step; turned
// dynamic, both fly off with the motion their moves gave them.
struct MovedLimb {
  const char* name;
  bool parentMoves;
};

class PhysicsMovedLimbTest : public PhysicsWaitingBodiesTest,
                             public ::testing::WithParamInterface<MovedLimb> {};

TEST_P(PhysicsMovedLimbTest, ALimbWithOnlyATriggerMovesAsOneWithASolidPart) {
  struct Limb {
    GameObject* root;
    GameObject* go;
    Rigidbody* rb;
  };
  // In one place, so that their poses are the same numbers (a trigger pushes nothing).
  auto make = [](const char* name, bool solid) {
    GameObject* root = Place(std::string(name) + "_root", {0, 0, 0});
    GameObject* go = Place(name, {0, 1, 0}, root->transform());
    Box(go, !solid);
    return Limb{root, go, Kinematic(go)};
  };
  const Limb limbs[] = {make("trigger_limb", false), make("solid_limb", true)};
  PhysicsSteps(5);
  for (int i = 1; i <= 12; ++i) {
    const float t = static_cast<float>(i);
    for (const Limb& l : limbs) {
      Transform* moved = GetParam().parentMoves ? l.root->transform() : l.go->transform();
      const Vector3 at = moved->position();
      moved->setPosition({0.05f * t * t, at.y, at.z});
      moved->setRotation(Quaternion::Euler(0, 7 * t, 3 * t));
    }
    PhysicsSteps(i % 4 == 0 ? 2 : 1);  // every fourth move is followed by a still step
    EXPECT_EQ(limbs[0].rb->velocity(), limbs[1].rb->velocity()) << "move " << i;
    EXPECT_EQ(limbs[0].rb->angularVelocity(), limbs[1].rb->angularVelocity()) << "move " << i;
  }
  // Moved once more, and let go before the step.
  for (const Limb& l : limbs)
    l.go->transform()->setPosition(l.go->transform()->position() + Vector3(0.5f, 0, 0));
  PhysicsSteps(1);
  for (const Limb& l : limbs) {
    l.rb->isKinematic = false;
    l.rb->useGravity = true;
  }
  EXPECT_GT(limbs[0].rb->velocity().x, 10);
  EXPECT_EQ(limbs[0].rb->velocity(), limbs[1].rb->velocity());
  EXPECT_EQ(limbs[0].rb->angularVelocity(), limbs[1].rb->angularVelocity());
  const Vector3 start[] = {limbs[0].rb->worldCenterOfMass(), limbs[1].rb->worldCenterOfMass()};
  PhysicsSteps(10);
  for (int k = 0; k < 2; ++k) {
    const Vector3 moved = limbs[k].rb->worldCenterOfMass() - start[k];
    EXPECT_GT(moved.x, 2) << limbs[k].go->name();
    EXPECT_LT(moved.y, -0.1f) << limbs[k].go->name();  // falling
  }
  const Vector3 d = (limbs[0].rb->worldCenterOfMass() - start[0]) -
                    (limbs[1].rb->worldCenterOfMass() - start[1]);
  EXPECT_LT(d.magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Limbs, PhysicsMovedLimbTest,
    ::testing::Values(MovedLimb{"MovedByItsTransform", false}, MovedLimb{"MovedByItsParent", true}),
    [](const ::testing::TestParamInfo<MovedLimb>& i) { return std::string(i.param.name); });

// An inert limb keeps only its poses at each step and makes its frames when its motion is read:
// read after one or after several steps of moves (each move a different length and turn), it
// reports what a limb with a solid part, which Bullet moves at every step, reports.
class PhysicsLimbReadLateTest : public PhysicsWaitingBodiesTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsLimbReadLateTest, AnInertLimbReadAfterSomeStepsReportsTheLastStepsMotion) {
  const int stepsBeforeRead = GetParam();
  GameObject* limbs[] = {Place("trigger_limb", {0, 1, 0}), Place("solid_limb", {0, 1, 0})};
  Rigidbody* bodies[2];
  for (int k = 0; k < 2; ++k) {
    Box(limbs[k], k == 0);
    bodies[k] = Kinematic(limbs[k]);
  }
  PhysicsSteps(3);
  for (int i = 1; i <= stepsBeforeRead; ++i) {
    const float t = static_cast<float>(i);
    for (GameObject* go : limbs) {
      go->transform()->setPosition({0.03f * t * t, 1 + 0.1f * t, 0});
      go->transform()->setRotation(Quaternion::Euler(5 * t * t, 0, 2 * t));
    }
    PhysicsSteps(1);
  }
  EXPECT_NE(bodies[0]->velocity(), Vector3());
  EXPECT_EQ(bodies[0]->velocity(), bodies[1]->velocity());
  EXPECT_EQ(bodies[0]->angularVelocity(), bodies[1]->angularVelocity());
}

INSTANTIATE_TEST_SUITE_P(StepsBeforeRead, PhysicsLimbReadLateTest, ::testing::Values(1, 2, 3, 5));

// Trigger limbs nested in one another (a ragdoll: hips, spine below the hips, head below the
// spine; unit boxes, each touching the next) never trigger each other; a limb still triggers
// with a body of another hierarchy and with a part that has no body.
TEST_F(PhysicsWaitingBodiesTest, LimbsOfOneHierarchyDoNotTriggerEachOther) {
  GameObject* root = Place("soldier", {0, 0, 0});
  GameObject* hips = Place("hips", {0, 0, 0}, root->transform());
  GameObject* spine = Place("spine", {0, 0.8f, 0}, hips->transform());
  GameObject* head = Place("head", {0, 1.6f, 0}, spine->transform());
  for (GameObject* go : {hips, spine, head}) {
    Box(go, true);
    Kinematic(go);
  }
  auto* hipsLog = hips->AddComponent<TriggerLog>();
  auto* headLog = head->AddComponent<TriggerLog>();
  // Another soldier's arm reaching into the head, and a loose trigger in the hips (no body).
  GameObject* arm = Place("arm", {0.8f, 1.9f, 0});
  Box(arm, true);
  Kinematic(arm);
  Box(Place("zone", {0, -0.3f, 0.8f}), true);
  PhysicsSteps(3);

  EXPECT_EQ(headLog->entered, (std::vector<std::string>{"arm"}));
  EXPECT_EQ(headLog->stay, 2);
  EXPECT_EQ(hipsLog->entered, (std::vector<std::string>{"zone"}));
  EXPECT_EQ(hipsLog->stay, 2);
}

// Layers and meshes changed at run time reach the world at the next step: a limb moved to a
// layer that ignores the other's leaves the contact; a trigger mesh grown under its collider
// starts one.
TEST_F(PhysicsWaitingBodiesTest, LayerAndMeshChangesAtRunTimeReachTheNextStep) {
  Physics::IgnoreLayerCollision(0, 13);
  GameObject* a = Place("a", {0, 0, 0});
  Box(a, true);
  Kinematic(a);
  auto* log = a->AddComponent<TriggerLog>();
  GameObject* b = Place("b", {0.5f, 0, 0});
  Box(b, true);
  Kinematic(b);
  PhysicsSteps(3);
  ASSERT_EQ(log->enter, 1);
  b->setLayer(13);
  PhysicsSteps(1);
  EXPECT_EQ(log->exit, 1);

  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}});
  mesh->setTriangles({0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2});
  GameObject* m = Place("m", {3, 0, 0});
  auto* mc = m->AddComponent<MeshCollider>();
  mc->setConvex(true);
  mc->setIsTrigger(true);
  mc->setSharedMesh(AssetRef<Mesh>(mesh));
  PhysicsSteps(2);
  EXPECT_EQ(log->enter, 1);
  // The mesh grows to reach back to a at the origin.
  mesh->SetVertices({{-3, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}});
  PhysicsSteps(1);
  EXPECT_EQ(log->enter, 2);
  EXPECT_EQ(log->entered.back(), "m");
}

// The world stamp promises that equal queries under equal stamps get equal answers: it stays
// put while nothing changes (queries and steps of a still world included) and moves with each
// change a query could see.
TEST_F(PhysicsWaitingBodiesTest, TheWorldStampMovesWithEveryChangeAQueryCanSee) {
  struct Case {
    const char* name;
    void (*change)(GameObject* wall);
  } cases[] = {
      {"the wall moves",
       [](GameObject* w) {
         w->transform()->setPosition({0, 0, 6});
       }},
      {"its layer changes", [](GameObject* w) { w->setLayer(9); }},
      {"it becomes a trigger",
       [](GameObject* w) { w->GetComponent<BoxCollider>()->setIsTrigger(true); }},
      {"it grows",
       [](GameObject* w) {
         w->GetComponent<BoxCollider>()->setSize({3, 3, 3});
       }},
      {"it is switched off",
       [](GameObject* w) { w->GetComponent<BoxCollider>()->setEnabled(false); }},
      {"its object is deactivated", [](GameObject* w) { w->SetActive(false); }},
      {"a body takes it", [](GameObject* w) { Kinematic(w); }},
      {"another collider comes",
       [](GameObject*) {
         Box(Place("other", {9, 9, 9}), false);
       }},
      {"queries stop hitting triggers", [](GameObject*) { Physics::setQueriesHitTriggers(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    GameObject* wall = Place("wall", {0, 0, 5});
    Box(wall, false);
    PhysicsSteps(2);
    const uint64_t before = Physics::WorldStamp();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20).has_value());
    PhysicsSteps(3);
    EXPECT_EQ(Physics::WorldStamp(), before);
    c.change(wall);
    EXPECT_NE(Physics::WorldStamp(), before);
  }
}

// A body is built at the first step after it arrives. An object moved between its arrival and
// that step starts where it was moved to, whether it or its parent moved, with or without a
// collider (a waiting limb has none), kinematic or falling; a body left where it arrived would
// pull a falling object back and pile every waiting limb up at the place its copy was made.
struct MovedBeforeStep {
  const char* name;
  bool kinematic, collider, parentMoves;
};

class PhysicsMovedBeforeFirstStepTest : public PhysicsWaitingBodiesTest,
                                        public ::testing::WithParamInterface<MovedBeforeStep> {};

TEST_P(PhysicsMovedBeforeFirstStepTest, TheBodyStartsWhereItsObjectWasMoved) {
  const MovedBeforeStep& p = GetParam();
  GameObject* root = Place("root", {0, 0, 0});
  GameObject* go = Place("limb", {0, 1, 0}, root->transform());
  if (p.collider) Box(go, false);
  Rigidbody* rb = p.kinematic ? Kinematic(go) : go->AddComponent<Rigidbody>();
  if (p.parentMoves)
    root->transform()->setPosition({40, 0, 5});
  else
    go->transform()->setPosition({40, 1, 5});

  PhysicsSteps(1);
  for (const Vector3& at : {rb->worldCenterOfMass(), go->transform()->position()}) {
    EXPECT_NEAR(at.x, 40, 1e-3f);
    EXPECT_NEAR(at.y, 1, 0.05f);
    EXPECT_NEAR(at.z, 5, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, PhysicsMovedBeforeFirstStepTest,
    ::testing::Values(MovedBeforeStep{"KinematicLimbWithoutCollider", true, false, false},
                      MovedBeforeStep{"KinematicLimbUnderAMovedParent", true, false, true},
                      MovedBeforeStep{"KinematicBoxUnderAMovedParent", true, true, true},
                      MovedBeforeStep{"FallingBox", false, true, false},
                      MovedBeforeStep{"FallingBoxUnderAMovedParent", false, true, true}),
    [](const ::testing::TestParamInfo<MovedBeforeStep>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
