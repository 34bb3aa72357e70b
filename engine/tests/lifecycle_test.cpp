// Lifecycle order of behaviours, deferred destruction and weak handles.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Drives behaviours through creation, activation, frames and destruction, and compares the exact
// order in which their hooks run. The probes append to one shared log; a test acts, calls Step to
// run a frame, then Take to read and empty the log, so an expectation covers what happened since
// the last Take. Callbacks set on a probe run inside its hooks and let a test change other objects
// in the middle of a pass. Further tests cover weak handles, delayed destruction, lookups and a
// full reset.
std::vector<std::string> g_log;

// Records every hook as "<name>.<Hook>".
class Probe : public Behaviour {
 public:
  std::string label = "probe";
  // The callbacks are empty unless a test sets them. They run after their hook is logged, so
  // whatever they cause appears behind that hook's own entry.
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onStart;
  std::function<void(Probe&)> onDestroy;
  void Awake() override { g_log.push_back(label + ".Awake"); }
  void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
  void Start() override {
    g_log.push_back(label + ".Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    g_log.push_back(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
  void OnDestroy() override {
    g_log.push_back(label + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  static void describe(TypeBuilder<Probe>& t) { t.field("label", &Probe::label); }
};
ENGINE_TYPE(Probe);

class LifecycleTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The log is a global and outlives the fixture, so entries left by an earlier test must go
    // before the first expectation.
    g_log.clear();
  }
  // A new active object with a labelled probe (labelled before its Awake).
  static Probe* Make(const std::string& label, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(label);
    // No hook runs while the object is inactive, so label and parent are in place when
    // SetActive(true) runs Awake and OnEnable within the call.
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent, false);
    auto* p = go->AddComponent<Probe>();
    p->label = label;
    go->SetActive(true);
    return p;
  }
  // Emptying the log on each call also lets a test drop the entries of its own set-up by ignoring
  // the result.
  static std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
  }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, TemplateTreeAwakesDepthFirstThenEnablesThenStartsBeforeUpdate) {
  // A three-level tree built inactive, then activated at once.
  GameObject* root = GameObject::Create("A");
  root->SetActive(false);
  root->AddComponent<Probe>()->label = "A";
  // B, C and D are not deactivated themselves; they are inactive through A, so one call on the
  // root activates all four.
  GameObject* b = GameObject::Create("B");
  b->transform()->SetParent(root->transform(), false);
  b->AddComponent<Probe>()->label = "B";
  GameObject* c = GameObject::Create("C");
  c->transform()->SetParent(b->transform(), false);
  c->AddComponent<Probe>()->label = "C";
  GameObject* d = GameObject::Create("D");
  d->transform()->SetParent(root->transform(), false);
  d->AddComponent<Probe>()->label = "D";
  EXPECT_TRUE(Take().empty()) << "nothing runs while inactive";

  // The walk takes B's whole subtree before B's sibling, hence C before D. Awake finishes for the
  // entire tree before the first OnEnable, and both happen inside this call; Start waits for the
  // frame.
  root->SetActive(true);
  EXPECT_EQ(Take(), (Log{"A.Awake", "B.Awake", "C.Awake", "D.Awake", "A.OnEnable", "B.OnEnable",
                         "C.OnEnable", "D.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Log{"A.Start", "B.Start", "C.Start", "D.Start", "A.Update", "B.Update",
                         "C.Update", "D.Update"}));
}

TEST_F(LifecycleTest, ObjectsCreatedInUpdateAndStartStartNextFrame) {
  Probe* a = Make("A");
  int made = 0;
  // The counter limits this to A's first Update; otherwise the second frame would create another U
  // and its log would hold more entries.
  a->onUpdate = [&](Probe&) {
    if (made++ == 0) Make("U");
  };
  a->onStart = [&](Probe&) { Make("S"); };
  // S is made in A's Start and U in A's Update, both in this frame. They awake and enable inside
  // the creating call, but neither starts or updates until the next Step.
  Step();
  EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable", "A.Start", "S.Awake", "S.OnEnable", "A.Update",
                         "U.Awake", "U.OnEnable"}));
  Step();
  // Start comes before each new object's first Update, in the next frame.
  EXPECT_EQ(Take(), (Log{"S.Start", "U.Start", "A.Update", "S.Update", "U.Update"}));
}

TEST_F(LifecycleTest, DisableAndDestroyFromInsideUpdate) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  Probe* c = Make("C");
  Step();
  Take();
  a->onUpdate = [&](Probe& self) {
    b->setEnabled(false);      // OnDisable at once, no Update this frame
    Destroy(c->gameObject());  // still updates this frame, gone at its end
    self.onUpdate = nullptr;
  };
  Step();
  EXPECT_EQ(Take(), (Log{"A.Update", "B.OnDisable", "C.Update", "C.OnDisable", "C.OnDestroy"}));
  // OnEnable runs inside this call, ahead of the frame, so it comes before A.Update in the next
  // log.
  b->setEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Log{"B.OnEnable", "A.Update", "B.Update"})) << "no second Start";
}

// Changes made by one behaviour's Update to the others of the same pass: the per-frame list
// sees each at once. Probes A, P, B and Q update in that order; P and Q are persistent.
struct MidFrameCase {
  const char* name;
  // Runs once, from P's Update, when A has had its turn in the pass and B and Q have not.
  std::function<void(Probe* a, Probe* p, Probe* b, Probe* q)> inPsUpdate;
  // The log of the frame in which the change is made; the field after it holds the log of the
  // following frame, which shows what lasts.
  Log frame;
  Log next;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const MidFrameCase& c, std::ostream* os) {
  *os << c.name;
}

class MidFrameTest : public LifecycleTest, public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(MidFrameTest, ChangesInsideUpdateReachTheRestOfThePass) {
  const MidFrameCase& c = GetParam();
  Probe* a = Make("A");
  Probe* p = Make("P");
  Probe* b = Make("B");
  Probe* q = Make("Q");
  // P makes the scene load from its own Update, so it must outlive the load; Q persists as well,
  // which leaves a later probe to update after A and B are freed.
  DontDestroyOnLoad(p->gameObject());
  DontDestroyOnLoad(q->gameObject());
  Step();
  Take();
  // Keeps the change to one frame. In the next Step, B may already be freed, and a second call
  // would use its dangling pointer.
  bool done = false;
  p->onUpdate = [&](Probe&) {
    if (!done) c.inPsUpdate(a, p, b, q);
    done = true;
  };
  Step();
  EXPECT_EQ(Take(), c.frame);
  Step();
  EXPECT_EQ(Take(), c.next);
}

// A.Update opens the first log in each case, even where P frees A, since A has updated by then.
// Marking a component takes it out of the pass at once, while marking its object lets it update
// once more; in both cases the hooks of destruction come at the frame's end.
const MidFrameCase kMidFrameCases[] = {
    {"DeactivateALaterObject",
     [](Probe*, Probe*, Probe* b, Probe*) { b->gameObject()->SetActive(false); },
     {"A.Update", "P.Update", "B.OnDisable", "Q.Update"},
     {"A.Update", "P.Update", "Q.Update"}},
    {"DeactivateAndReactivateALaterObject",
     [](Probe*, Probe*, Probe* b, Probe*) {
       // Switched off and on within one Update, B keeps its place between P and Q and still
       // updates in this pass, with no second Awake or Start.
       b->gameObject()->SetActive(false);
       b->gameObject()->SetActive(true);
     },
     {"A.Update", "P.Update", "B.OnDisable", "B.OnEnable", "B.Update", "Q.Update"},
     {"A.Update", "P.Update", "B.Update", "Q.Update"}},
    {"DisableALaterBehaviour",
     [](Probe*, Probe*, Probe* b, Probe*) { b->setEnabled(false); },
     {"A.Update", "P.Update", "B.OnDisable", "Q.Update"},
     {"A.Update", "P.Update", "Q.Update"}},
    {"MarkALaterComponentForDestruction",
     [](Probe*, Probe*, Probe* b, Probe*) { Destroy(b); },
     {"A.Update", "P.Update", "Q.Update", "B.OnDisable", "B.OnDestroy"},
     {"A.Update", "P.Update", "Q.Update"}},
    {"MarkALaterObjectForDestruction",
     [](Probe*, Probe*, Probe* b, Probe*) { Destroy(b->gameObject()); },
     {"A.Update", "P.Update", "B.Update", "Q.Update", "B.OnDisable", "B.OnDestroy"},
     {"A.Update", "P.Update", "Q.Update"}},
    {"FreeAnEarlierAndALaterObjectAtOnce",
     [](Probe* a, Probe*, Probe* b, Probe*) {
       // This frees inside the call, so the hooks of A and B come before Q.Update. One entry
       // vanishes before P's place in the pass and one after it, yet Q must be neither skipped nor
       // updated twice.
       DestroyImmediate(a->gameObject());
       DestroyImmediate(b->gameObject());
     },
     {"A.Update", "P.Update", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy",
      "Q.Update"},
     {"P.Update", "Q.Update"}},
    // The load frees A and B in the middle of the pass; Q still updates once.
    {"LoadASceneFromUpdate",
     [](Probe*, Probe*, Probe*, Probe*) { ASSERT_TRUE(SceneManager::LoadSceneNow("test_other")); },
     {"A.Update", "P.Update", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy",
      "Q.Update"},
     {"P.Update", "Q.Update"}},
};

INSTANTIATE_TEST_SUITE_P(Lists, MidFrameTest, ::testing::ValuesIn(kMidFrameCases),
                         [](const ::testing::TestParamInfo<MidFrameCase>& i) {
                           // The returned name becomes the last part of the test's name, so
                           // GoogleTest needs it to be unique and made of letters, digits and
                           // underscores.
                           return i.param.name;
                         });

TEST_F(LifecycleTest, ObjectFreedBeforeItsQueuedStart) {
  Probe* x = Make("X");
  Probe* y = Make("Y");
  // Both probes are waiting for Start when X's runs and frees Y. Y has been enabled, so it gets
  // OnDisable and OnDestroy, but its pending Start must be dropped.
  x->onStart = [&](Probe&) { DestroyImmediate(y->gameObject()); };
  Step();
  EXPECT_EQ(Take(), (Log{"X.Awake", "X.OnEnable", "Y.Awake", "Y.OnEnable", "X.Start", "Y.OnDisable",
                         "Y.OnDestroy", "X.Update"}));
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedInsideOnDestroy) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  Step();
  Take();
  // Runs while the end of the frame is freeing A. B is only marked here, so N's hooks come before
  // B's, yet B still goes in this same frame. N waits for the next frame to start.
  a->onDestroy = [&](Probe&) {
    Destroy(b->gameObject());
    Make("N");
  };
  Destroy(a->gameObject());
  Step();
  EXPECT_EQ(Take(), (Log{"A.Update", "B.Update", "A.OnDisable", "A.OnDestroy", "N.Awake",
                         "N.OnEnable", "B.OnDisable", "B.OnDestroy"}));
  Step();
  EXPECT_EQ(Take(), (Log{"N.Start", "N.Update"}));
}

// A child destroying itself (or its own component) from its OnDestroy while its parent's tree is
// freed goes with the tree: the queued request finds nothing left, and nothing reads freed memory.
TEST_F(LifecycleTest, AChildDestroyingItselfFromOnDestroyGoesWithItsParent) {
  Probe* parent = Make("P");
  Probe* child = Make("C", parent->transform());
  Probe* grandchild = Make("G", child->transform());
  Step();
  Take();
  // The two requests differ: C asks for its own object, G for its own component. Both arrive when
  // the tree's OnDisable hooks have already run and its OnDestroy hooks are under way.
  child->onDestroy = [](Probe& self) { Destroy(self.gameObject()); };
  grandchild->onDestroy = [](Probe& self) { Destroy(&self); };
  Destroy(parent->gameObject());
  Step();
  // The extra frame gives a leftover request the chance to act; a second OnDestroy for C or G
  // would show in the log.
  Step();
  EXPECT_EQ(Take(), (Log{"P.Update", "C.Update", "G.Update", "P.OnDisable", "C.OnDisable",
                         "G.OnDisable", "P.OnDestroy", "C.OnDestroy", "G.OnDestroy"}));
}

TEST_F(LifecycleTest, RefIsTrueUntilTheEndOfTheDestroyingFrame) {
  Probe* a = Make("A");
  Ref<GameObject> go(a->gameObject());
  Ref<Probe> probe(a);
  std::vector<Ref<Probe>> list{probe, Ref<Probe>(Make("B"))};
  bool seenInFrame = false;
  // B's Update looks at the refs from inside a frame. In the first Step A is not yet marked and
  // the flag stays false; in the second A is marked but not freed, so its raw pointer can still be
  // used.
  list[1]->onUpdate = [&](Probe&) {
    if (a->gameObject()->isDestroying()) seenInFrame = static_cast<bool>(go) && static_cast<bool>(probe);
  };
  Step();
  Destroy(a->gameObject());
  EXPECT_TRUE(go);
  EXPECT_TRUE(probe);
  Step();
  EXPECT_TRUE(seenInFrame);
  EXPECT_FALSE(go);
  EXPECT_FALSE(probe);
  EXPECT_EQ(probe.get(), nullptr);
  EXPECT_FALSE(list[0]) << "a destroyed entry of a vector of refs reads null";
  EXPECT_TRUE(list[1]);
}

TEST_F(LifecycleTest, TimedDestroyHappensAtTheEndOfTheFrameReachingTheDelay) {
  // At 100 frames a second a frame lasts 0.01 s: 0.49 s leaves the object alive, and one more
  // frame brings the time to the delay of 0.5 s.
  SetFrameRate(100);
  Probe* a = Make("A");
  Ref<GameObject> go(a->gameObject());
  Destroy(a->gameObject(), 0.5f);
  RunFor(0.49);
  EXPECT_TRUE(go);
  RunFor(0.01);
  EXPECT_GE(Time::time(), 0.5f);
  EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DeactivateAndReactivateCallsDisableAndEnableOnly) {
  Probe* parent = Make("P");
  Make("K", parent->transform());
  Step();
  Take();
  // K's own active state is not touched, yet it is disabled and enabled along with its parent,
  // after it in both directions.
  parent->gameObject()->SetActive(false);
  EXPECT_EQ(Take(), (Log{"P.OnDisable", "K.OnDisable"}));
  Step();
  EXPECT_TRUE(Take().empty());
  parent->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Log{"P.OnEnable", "K.OnEnable", "P.Update", "K.Update"}));
}

TEST_F(LifecycleTest, InactiveChildAwakesOnlyWhenActivated) {
  Probe* parent = Make("P");
  GameObject* child = GameObject::Create("K");
  child->SetActive(false);
  child->transform()->SetParent(parent->transform(), false);
  child->AddComponent<Probe>()->label = "K";
  Step();
  EXPECT_EQ(Take(), (Log{"P.Awake", "P.OnEnable", "P.Start", "P.Update"}));
  // K was deactivated in its own right, so its parent's activity was not enough. Awake and
  // OnEnable now run inside this call, without waiting for a frame.
  child->SetActive(true);
  EXPECT_EQ(Take(), (Log{"K.Awake", "K.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
  GameObject* go = GameObject::Create("X");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->label = "X";
  // With the behaviour disabled first, activating the object brings Awake alone, and the frame
  // after it brings neither Start nor Update. Enabling it later runs OnEnable, then the held-back
  // Start ahead of the first Update.
  p->setEnabled(false);
  go->SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Log{"X.Awake"}));
  p->setEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Log{"X.OnEnable", "X.Start", "X.Update"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Probe* a = Make("A");
  Step();
  Take();
  Destroy(a);
  Step();
  // A component marked for destruction gets no more updates.
  EXPECT_EQ(Take(), (Log{"A.OnDisable", "A.OnDestroy"}));
  GameObject* go = GameObject::Find("A");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, FindsByNamePathTagAndType) {
  Probe* a = Make("Root");
  Probe* b = Make("Mid", a->transform());
  Probe* c = Make("Leaf", b->transform());
  c->gameObject()->setTag("Player");
  EXPECT_EQ(GameObject::Find("Leaf"), c->gameObject());
  // A path may begin at the root or partway down the tree; both forms reach the same Leaf as its
  // bare name does.
  EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), c->gameObject());
  EXPECT_EQ(GameObject::Find("Mid/Leaf"), c->gameObject());
  EXPECT_EQ(GameObject::FindWithTag("Player"), c->gameObject());
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 3u);
  EXPECT_EQ(a->GetComponentInChildren<Probe>(), a) << "self first";
  EXPECT_EQ(c->GetComponentInParent<Probe>(), c);
  // Leaf is inactive through Mid although its own state is unchanged. That leaves only Root's
  // probe in the plain search, 1 of 3, while passing true counts all 3.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(a->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<Probe>(true).size(), 3u);
  EXPECT_EQ(FindObjectOfType<Probe>(true), a);
}

TEST_F(LifecycleTest, SendMessageWithNoReceiverIsSilent) {
  Probe* a = Make("A");
  a->gameObject()->SendMessage("NoSuchMethod");  // none is fine
  EXPECT_FALSE(LogContains("NoSuchMethod"));
}

TEST_F(LifecycleTest, ResetLeavesNothingBehind) {
  Probe* a = Make("A");
  Ref<Probe> ref(a);
  // Drops Awake and OnEnable, so the empty log at the end speaks for the reset alone. The probe is
  // live and enabled, and an ordinary destruction would log OnDisable and OnDestroy.
  Take();
  Runtime::Reset();
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_TRUE(g_log.empty()) << "a reset runs no callbacks";
}

}  // namespace
}  // namespace engine
