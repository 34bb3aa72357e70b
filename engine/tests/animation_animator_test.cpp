// Animator: transitions, exit times, events, state behaviours, curves, hashes, speed, errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Plays animator controllers, parsed from inline JSON or loaded from the test resources, and
// checks the states, parameters, events and log messages that result. A typical test creates an
// object with an Animator, sets parameters, advances time with Step or RunFor and reads the state
// back. State behaviours are created from the controller and not by the test, so they report enter
// and exit through this global list, which the fixture empties before a test. Other tests inspect
// a parsed controller directly, or run two animators side by side and compare them.
std::vector<std::string> g_calls;

// Writes enter and exit to g_calls as label, call and layer, such as "Idle.Enter0". Updates come
// once a frame and are counted on the instance instead, which also shows whether two animators
// share it. The label is filled from the controller's "fields", so probes on different states can
// be told apart.
class StateProbe : public StateMachineBehaviour {
 public:
  std::string label;
  int updates = 0;
  void OnStateEnter(Animator*, const AnimatorStateInfo&, int layer) override {
    g_calls.push_back(label + ".Enter" + std::to_string(layer));
  }
  void OnStateUpdate(Animator*, const AnimatorStateInfo&, int) override { ++updates; }
  void OnStateExit(Animator*, const AnimatorStateInfo&, int layer) override {
    g_calls.push_back(label + ".Exit" + std::to_string(layer));
  }
  static void describe(TypeBuilder<StateProbe>& t) {
    t.base<StateMachineBehaviour>().field("label", &StateProbe::label);
  }
};
// Registration is what lets a controller name the type under "behaviours"; a name that is not
// registered makes the parse fail, as the NoSuchThing case further down shows.
ENGINE_TYPE(StateProbe);

// Receives animation events.
class EventSink : public Behaviour {
 public:
  // Arguments in order of arrival, so both the number of events and their values can be checked.
  std::vector<int> args;
  void OnStep(int v) { args.push_back(v); }
  // An event's "fn" is matched with the name given here, so the two strings must agree.
  static void describe(TypeBuilder<EventSink>& t) { t.method("OnStep", &EventSink::OnStep); }
};
ENGINE_TYPE(EventSink);

// A receiver that adds components to its own object while the event is dispatched.
class Spare : public Behaviour {};
// Adds sixteen components from inside the event call. That changes the object's component list in
// the middle of the dispatch, which would break a dispatcher that kept a pointer or iterator into
// the list across the call.
class GrowingEventSink : public Behaviour {
 public:
  int steps = 0;
  void OnStep(int) {
    ++steps;
    for (int i = 0; i < 16; ++i) gameObject()->AddComponent<Spare>();
  }
  static void describe(TypeBuilder<GrowingEventSink>& t) {
    t.method("OnStep", &GrowingEventSink::OnStep);
  }
};
ENGINE_TYPE(GrowingEventSink);

class AnimatorTest : public coverline::testing::EngineTest {
 protected:
  // The base set-up runs first. The list has to be cleared because it is a global and would
  // otherwise carry calls over from an earlier test in the same process.
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  // Binds a controller from the test resources to a new object. The EventSink is there because the
  // soldier controller sends OnStep events; the tests fetch it again with GetComponent. The setter
  // binds at once, so states and parameters can be read before the first step.
  static Animator* MakeAnimator(const std::string& controllerPath) {
    GameObject* go = GameObject::Create("Soldier");
    go->AddComponent<EventSink>();
    auto* a = go->AddComponent<Animator>();
    a->setRuntimeAnimatorController(Resources::Load<AnimatorController>(controllerPath));
    return a;
  }
  // Like MakeAnimator, but for inline text and without an event receiver. FromText throws
  // LoadError on a bad document, so a mistake in a test's JSON fails that test at this call.
  static Animator* MakeFromText(const std::string& text) {
    GameObject* go = GameObject::Create("Unit");
    auto* a = go->AddComponent<Animator>();
    a->setRuntimeAnimatorController(AnimatorController::FromText("inline.anim.json", text));
    return a;
  }
  // Asks for the current state. While a transition runs that is still the source state, so this
  // turns true for the target when the blend ends, not when it starts.
  static bool InState(const Animator* a, const char* name, int layer = 0) {
    return a->GetCurrentAnimatorStateInfo(layer).IsName(name);
  }
};

// Two states and the transitions of a case; A is 1 s long, not looping.
std::string TwoStates(const std::string& transitions) {
  // The argument is pasted between the brackets of the array, so it may be one object or several
  // separated by commas. No default state is named, and the layer then starts in A, the first one
  // listed. The transitions used with it give no duration, and the short runs below are enough to
  // complete them.
  return R"({"format": "animator/1",
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Flag", "type": "bool"},
                   {"name": "Speed", "type": "float"}, {"name": "Count", "type": "int"}],
    "layers": [{"name": "Base Layer", "states": [{"name": "A", "length": 1}, {"name": "B"},
                                                   {"name": "C"}],
      "transitions": [)" + transitions + "]}]}";
}

// One row of the table: setup is called once before the first frame, then the animator runs for
// the given seconds and must be in the expected state. Since A lasts 1 s, the seconds are also A's
// normalised time: with an exit time of 0.5, a run of 0.4 stays in A and one of 0.55 leaves it.
struct TransitionCase {
  const char* name;
  std::string transitions;
  std::function<void(Animator&)> setup;
  double seconds;
  const char* expected;
};

TEST_F(AnimatorTest, TransitionTable) {
  // Comparisons are strict, so a Speed of exactly 0.5 does not pass "> 0.5". An exit time and a
  // condition on the same transition must both hold. When several transitions could be taken, one
  // from any state goes before the state's own even if it is listed later, and among equals the
  // first listed wins; the last two rows expect C for these reasons.
  const std::vector<TransitionCase> cases = {
      {"trigger taken", R"({"from": "A", "to": "B", "when": [["Go"]]})",
       [](Animator& a) { a.SetTrigger("Go"); }, 0.05, "B"},
      {"trigger unset", R"({"from": "A", "to": "B", "when": [["Go"]]})", [](Animator&) {}, 0.05, "A"},
      {"trigger reset before use", R"({"from": "A", "to": "B", "when": [["Go"]]})",
       [](Animator& a) { a.SetTrigger("Go"); a.ResetTrigger("Go"); }, 0.05, "A"},
      {"bool true", R"({"from": "A", "to": "B", "when": [["Flag", true]]})",
       [](Animator& a) { a.SetBool("Flag", true); }, 0.05, "B"},
      {"bool false holds at default", R"({"from": "A", "to": "B", "when": [["Flag", false]]})",
       [](Animator&) {}, 0.05, "B"},
      {"float above", R"({"from": "A", "to": "B", "when": [["Speed", ">", 0.5]]})",
       [](Animator& a) { a.SetFloat("Speed", 0.6f); }, 0.05, "B"},
      {"float at threshold is not above", R"({"from": "A", "to": "B", "when": [["Speed", ">", 0.5]]})",
       [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 0.05, "A"},
      {"float below", R"({"from": "A", "to": "B", "when": [["Speed", "<", 0.1]]})",
       [](Animator& a) { a.SetFloat("Speed", 0.2f); }, 0.05, "A"},
      {"int equal", R"({"from": "A", "to": "B", "when": [["Count", "==", 3]]})",
       [](Animator& a) { a.SetInteger("Count", 3); }, 0.05, "B"},
      {"int not equal", R"({"from": "A", "to": "B", "when": [["Count", "!=", 0]]})",
       [](Animator&) {}, 0.05, "A"},
      {"all conditions must hold", R"({"from": "A", "to": "B", "when": [["Flag"], ["Count", ">", 1]]})",
       [](Animator& a) { a.SetBool("Flag", true); }, 0.05, "A"},
      {"exit time not reached", R"({"from": "A", "to": "B", "exit_time": 0.5})", [](Animator&) {}, 0.4, "A"},
      {"exit time reached", R"({"from": "A", "to": "B", "exit_time": 0.5})", [](Animator&) {}, 0.55, "B"},
      {"exit time with an unmet condition", R"({"from": "A", "to": "B", "exit_time": 0.5, "when": [["Flag"]]})",
       [](Animator&) {}, 0.8, "A"},
      {"condition before exit time waits", R"({"from": "A", "to": "B", "exit_time": 0.5, "when": [["Flag"]]})",
       [](Animator& a) { a.SetBool("Flag", true); }, 0.3, "A"},
      {"exit time and condition", R"({"from": "A", "to": "B", "exit_time": 0.5, "when": [["Flag"]]})",
       [](Animator& a) { a.SetBool("Flag", true); }, 0.6, "B"},
      {"any state first", R"({"from": "A", "to": "B", "when": [["Go"]]}, {"from": "*", "to": "C", "when": [["Go"]]})",
       [](Animator& a) { a.SetTrigger("Go"); }, 0.05, "C"},
      {"authored order among equals", R"({"from": "A", "to": "C", "when": [["Flag"]]}, {"from": "A", "to": "B", "when": [["Flag"]]})",
       [](Animator& a) { a.SetBool("Flag", true); }, 0.05, "C"},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = MakeFromText(TwoStates(c.transitions));
    c.setup(*a);
    RunFor(c.seconds);
    EXPECT_TRUE(InState(a, c.expected)) << "in hash " << a->GetCurrentAnimatorStateInfo(0).shortNameHash;
    // Taking a transition uses up the trigger that allowed it. In the rows that leave A by other
    // parameters Go was not set, so the check holds there as well.
    if (std::string(c.expected) != "A") {
      EXPECT_FALSE(a->GetTrigger("Go"));
    }
    // The object is destroyed and a step run so that the animators of earlier rows do not go on
    // playing during the next one.
    Destroy(a->gameObject());
    Step();
  }
}

// A check that took nothing is kept while its states and the parameters it read hold: a change
// made after some such frames (by a setter, also on a parameter read or written before, by a
// state's curve, by a state played) is seen at the next step, and a value written again as it
// was changes nothing.
struct LateChangeCase {
  const char* name;
  std::string controller;
  std::function<void(Animator&)> before;  // set before the first checks
  std::function<void(Animator&)> change;  // once they have taken nothing
  double seconds;                         // run after the change
  const char* expected;
};

TEST_F(AnimatorTest, AChangeAfterChecksThatTookNothingIsSeen) {
  const auto none = [](Animator&) {};
  // Some rows need tracing. The damped float has a damp time of 0.001 against a delta of 1, so
  // Speed comes close to its target of 1 and passes 0.5. In the row that plays C, Flag is true
  // from the start, but A waits on Count; only the change of state makes Flag matter. In the curve
  // row no setter is called: the curve raises Speed from 0 to 1 over A's one second, so it passes
  // 0.5 well within the 0.7 s run.
  const std::vector<LateChangeCase> cases = {
      {"trigger", TwoStates(R"({"from": "A", "to": "B", "when": [["Go"]]})"), none,
       [](Animator& a) { a.SetTrigger("Go"); }, 0.02, "B"},
      {"bool", TwoStates(R"({"from": "A", "to": "B", "when": [["Flag", true]]})"), none,
       [](Animator& a) { a.SetBool("Flag", true); }, 0.02, "B"},
      {"float", TwoStates(R"({"from": "A", "to": "B", "when": [["Speed", ">", 0.5]]})"), none,
       [](Animator& a) { a.SetFloat("Speed", 0.6f); }, 0.02, "B"},
      {"damped float", TwoStates(R"({"from": "A", "to": "B", "when": [["Speed", ">", 0.5]]})"),
       none, [](Animator& a) { a.SetFloat("Speed", 1, 0.001f, 1); }, 0.02, "B"},
      {"float written again as it was",
       TwoStates(R"({"from": "A", "to": "B", "when": [["Speed", ">", 0.5]]})"),
       [](Animator& a) { a.SetFloat("Speed", 0.5f); },
       [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 0.02, "A"},
      {"float met before",
       TwoStates(R"({"from": "A", "to": "B", "when": [["Speed", ">", 0.5]]})"),
       [](Animator& a) { a.SetFloat("Speed", 0.1f); },
       [](Animator& a) { a.SetFloat("Speed", 0.6f); }, 0.02, "B"},
      {"bool met before", TwoStates(R"({"from": "A", "to": "B", "when": [["Flag", true]]})"),
       [](Animator& a) { EXPECT_FALSE(a.GetBool("Flag")); },
       [](Animator& a) { a.SetBool("Flag", true); }, 0.02, "B"},
      {"int", TwoStates(R"({"from": "A", "to": "B", "when": [["Count", "==", 3]]})"), none,
       [](Animator& a) { a.SetInteger("Count", 3); }, 0.02, "B"},
      {"the condition that failed, after one that held",
       TwoStates(R"({"from": "A", "to": "B", "when": [["Flag"], ["Count", ">", 1]]})"),
       [](Animator& a) { a.SetBool("Flag", true); },
       [](Animator& a) { a.SetInteger("Count", 2); }, 0.02, "B"},
      {"an any-state transition", TwoStates(R"({"from": "*", "to": "C", "when": [["Flag"]]})"),
       none, [](Animator& a) { a.SetBool("Flag", true); }, 0.02, "C"},
      {"another state played",
       TwoStates(R"({"from": "A", "to": "B", "when": [["Count", "==", 3]]},
                    {"from": "C", "to": "B", "when": [["Flag"]]})"),
       [](Animator& a) { a.SetBool("Flag", true); }, [](Animator& a) { a.Play("C"); }, 0.02,
       "B"},
      {"a state's curve",
       R"({"format": "animator/1", "parameters": [{"name": "Speed", "type": "float"}],
           "layers": [{"name": "Base Layer",
             "states": [{"name": "A", "length": 1, "curves": {"Speed": [[0, 0], [1, 1]]}},
                        {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "when": [["Speed", ">", 0.5]]}]}]})",
       none, none, 0.7, "B"},
  };
  for (const LateChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = MakeFromText(c.controller);
    c.before(*a);
    // These frames let the checks run and take nothing before the change is made. The assertion
    // that follows stops the test if the animator has already left A, since the change would then
    // prove nothing.
    Step(3);
    ASSERT_TRUE(InState(a, "A"));
    c.change(*a);
    RunFor(c.seconds);
    EXPECT_TRUE(InState(a, c.expected)) << "in hash " << a->GetCurrentAnimatorStateInfo(0).shortNameHash;
    Destroy(a->gameObject());
    Step();
  }
}

TEST_F(AnimatorTest, TriggerIsConsumedOncePerTransition) {
  Animator* a = MakeFromText(TwoStates(R"({"from": "A", "to": "B", "when": [["Go"]]},
                                          {"from": "B", "to": "A", "when": [["Go"]]})"));
  a->SetTrigger("Go");
  // Three frames leave room for a bounce: the first takes A to B, and a trigger still set would
  // take B back to A in a later one.
  Step(3);
  EXPECT_TRUE(InState(a, "B"));  // not bounced back by the same trigger
  EXPECT_FALSE(a->GetTrigger("Go"));
}

TEST_F(AnimatorTest, TransitionBlendsBothStatesThenExitsTheSource) {
  Animator* a = MakeAnimator("animation/soldier");
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Idle.Enter0"}));
  a->SetTrigger("Reload");
  Step();
  // Both states are live during the blend: the source stays the current state and the target is
  // the next one. The target is entered as the blend starts, while the source gets its exit call
  // when the blend ends, so Enter of the new state comes before Exit of the old.
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(InState(a, "Idle"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Reloading"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Idle.Enter0", "Reloading.Enter0"}));
  RunFor(0.12);  // the 0.1 s transition ends
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(InState(a, "Reloading"));
  EXPECT_EQ(g_calls.back(), "Idle.Exit0");
  // The 2 s reload leaves by exit time 0.95 with a 0.15 s transition.
  RunFor(1.6);  // about 0.87 of the state
  EXPECT_TRUE(InState(a, "Reloading"));
  EXPECT_FALSE(a->IsInTransition(0));
  // Reloading's clock has run since its blend began, not since the blend ended. That makes about
  // 0.12 + 1.6 = 1.72 s at the checks above and about 1.92 s here, or 0.96 of the 2 s state.
  RunFor(0.2);  // past 0.95
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
  // Long enough for the 0.15 s blend back to Idle to finish and for Reloading to get its exit
  // call.
  RunFor(0.2);
  EXPECT_TRUE(InState(a, "Idle"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Idle.Enter0", "Reloading.Enter0", "Idle.Exit0",
                                               "Idle.Enter0", "Reloading.Exit0"}));
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnStateBehaviours) {
  Animator* a = MakeAnimator("animation/soldier");
  Animator* b = MakeAnimator("animation/soldier");
  StateProbe* pa = a->GetBehaviour<StateProbe>();
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(pa->label, "Idle");
  // The controller carries two probes; the single-result call above returned the one labelled
  // Idle.
  EXPECT_EQ(a->GetBehaviours<StateProbe>().size(), 2u);
  EXPECT_NE(pa, b->GetBehaviour<StateProbe>());
  Step(3);
  // With an instance shared between the two animators, both would count on it and three frames
  // would give 6.
  EXPECT_EQ(pa->updates, 3);
}

TEST_F(AnimatorTest, AReceiverThatAddsComponentsLeavesTheNextReceiverCalled) {
  GameObject* go = GameObject::Create("Soldier");
  // The order of these two components matters: the growing receiver comes first, so the component
  // list has already changed when the dispatch moves on to the EventSink.
  auto* grow = go->AddComponent<GrowingEventSink>();
  auto* sink = go->AddComponent<EventSink>();
  auto* a = go->AddComponent<Animator>();
  a->setRuntimeAnimatorController(Resources::Load<AnimatorController>("animation/soldier"));
  RunFor(0.6);  // past the 0.5 mark
  EXPECT_EQ(grow->steps, 1);
  EXPECT_EQ(sink->args, (std::vector<int>{7}));
  // One call adds sixteen, so the number also confirms that the event reached the growing receiver
  // once.
  EXPECT_EQ(go->GetComponents<Spare>().size(), 16u);
}

TEST_F(AnimatorTest, EventAtHalfOfALoopFiresOncePerPassAcrossWraps) {
  // Frames of 0.25 s at speed 5 advance the 1 s loop by 1.25, and these numbers are exact in
  // binary. The second step therefore ends precisely on the 2.5 mark, which counts as reached.
  SetFrameRate(4);  // 0.25 s frames
  Animator* a = MakeAnimator("animation/soldier");
  auto* sink = a->GetComponent<EventSink>();
  a->speed = 5;  // 1.25 passes a frame
  Step();        // 0 -> 1.25: the 0.5 mark
  EXPECT_EQ(sink->args, (std::vector<int>{7}));
  Step();        // 1.25 -> 2.5: the 1.5 and 2.5 marks in one frame
  EXPECT_EQ(sink->args, (std::vector<int>{7, 7, 7}));
  a->speed = 1;
  SetFrameRate(60);
  // Three more seconds at one pass a second run from 2.5 to 5.5 and add the marks at 3.5, 4.5 and
  // 5.5, taking the count from 3 to 6. The mark at 2.5 has already fired and must not fire again.
  RunFor(3.0);
  EXPECT_EQ(sink->args.size(), 6u);
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndResumesFromTheSamePoint) {
  // At this rate the 0.5 s run is 25 whole frames of 0.02 s, which keeps the reached time close to
  // 0.5.
  SetFrameRate(50);
  Animator* a = MakeAnimator("animation/soldier");
  RunFor(0.5);
  float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_NEAR(t, 0.5f, 1e-3f);
  a->speed = 0;
  RunFor(2.0);
  // Compared with the value read before the pause, not with 0.5, because a frozen state must not
  // drift at all during the 2 s.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  // The run stopped right at the event's mark, and rounding decides whether it was reached, so
  // zero or one event is accepted. Firing again in each frozen frame would give about a hundred.
  EXPECT_TRUE(a->GetComponent<EventSink>()->args.size() <= 1u);
  a->speed = 1;
  RunFor(0.2);
  // Time goes on from the stored point: 0.2 s of play adds 0.2, with nothing made up for the 2 s
  // spent at speed zero.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t + 0.2f, 1e-3f);
}

TEST_F(AnimatorTest, HashesAndStateInfo) {
  Animator* a = MakeAnimator("animation/soldier");
  a->Play("Throw");
  Step();
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // A full path is the layer's name, a dot and the state's name. The casts are needed because
  // StringToHash returns a signed int, while the state info holds unsigned hashes; comparing them
  // directly would mix signs.
  EXPECT_EQ(static_cast<int>(info.fullPathHash), Animator::StringToHash("Base Layer.Throw"));
  EXPECT_EQ(static_cast<int>(info.shortNameHash), Animator::StringToHash("Throw"));
  EXPECT_TRUE(info.IsName("Base Layer.Throw"));
  EXPECT_TRUE(info.IsName("Throw"));
  EXPECT_FALSE(info.IsName("Idle"));
  EXPECT_FLOAT_EQ(info.length, 1.5f);
  EXPECT_FALSE(info.loop);
  EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
  EXPECT_EQ(a->GetLayerIndex("Lower"), -1);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
  // A weight above 1 is clamped, so 2.0 reads back as 1.0.
  a->SetLayerWeight(1, 2.0f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
  EXPECT_TRUE(InState(a, "Aim", 1));
  // Play by full path on a layer, at a time.
  a->Play(Animator::StringToHash("Base Layer.Reloading"), 0, 0.5f);
  // There is no step between Play and these checks: the state and the start time given to Play can
  // be read at once.
  EXPECT_TRUE(InState(a, "Reloading"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, CurveDrivesItsFloatParameter) {
  SetFrameRate(100);
  Animator* a = MakeAnimator("animation/soldier");
  a->Play("Reloading");
  Step();
  EXPECT_NEAR(a->GetFloat("AimWeight"), 1.0f, 0.05f);
  // The first step of 0.01 s and this run make 0.40 s, which is 0.2 of the state. The run of 1.5 s
  // below brings it to 1.90 s, or 0.95. The curve is sampled by normalised time, so its values
  // depend on these fractions and not on the seconds.
  RunFor(0.39);  // normalised 0.2 of the 2 s state
  EXPECT_NEAR(a->GetFloat("AimWeight"), 0.0f, 0.05f);
  RunFor(1.5);   // 0.95
  EXPECT_NEAR(a->GetFloat("AimWeight"), 0.94f, 0.05f);
}

TEST_F(AnimatorTest, AnyStateTriggerInterruptsAndExitTimeReturns) {
  Animator* a = MakeAnimator("animation/soldier");
  Step();
  a->SetTrigger("Hurt");
  Step();
  // Gives the blend into Hit time to finish; until then Idle would still be the current state.
  RunFor(0.1);
  EXPECT_TRUE(InState(a, "Hit"));
  // About 0.6 s have passed since the trigger by the end of this run. The hit takes 0.4 s of them
  // to reach its exit time, and the rest covers the blend back to Idle.
  RunFor(0.5);  // exit time 1.0 of the 0.4 s hit
  EXPECT_TRUE(InState(a, "Idle"));
}

TEST_F(AnimatorTest, ControllerSwapAndRebindStartAfresh) {
  Animator* a = MakeAnimator("animation/soldier");
  a->SetFloat("Speed", 3);
  a->Play("Throw");
  Step();
  a->setRuntimeAnimatorController(Resources::Load<AnimatorController>("animation/other"));
  // Read without a step in between, so the setter itself must put the new controller in its
  // starting state. The checks below show that the parameters and state behaviours of the old
  // controller go with it.
  EXPECT_TRUE(InState(a, "Locomotion"));
  EXPECT_TRUE(a->GetBool("isActivo"));
  EXPECT_FALSE(a->HasParameter("Speed"));
  EXPECT_EQ(a->GetBehaviour<StateProbe>(), nullptr);
  Step();
  a->setRuntimeAnimatorController(Resources::Load<AnimatorController>("animation/soldier"));
  a->SetFloat("Speed", 3);
  a->Play("Throw");
  // Rebind keeps the controller but returns to its starting state and default values: Throw
  // becomes Idle again and Speed drops from 3 to 0.
  a->Rebind();
  EXPECT_TRUE(InState(a, "Idle"));
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
}

// Parameters are found by hash through the bound controller's index: each of many keeps its own
// value, and a swap to a controller that lists them in another order (or lacks one) finds each
// where the new controller has it.
TEST_F(AnimatorTest, ParametersByHashFollowTheBoundController) {
  // Builds parameters P0 to P(count-1), each with its own number as the default, listed upwards or
  // downwards. A value read back therefore tells which parameter was found, whatever its index.
  auto controller = [](int count, bool reversed) {
    std::string params;
    for (int i = 0; i < count; ++i) {
      const int n = reversed ? count - 1 - i : i;
      params += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(n) +
                R"(", "type": "float", "default": )" + std::to_string(n) + "}";
    }
    return AnimatorController::FromText(
        "params.anim.json", R"({"format": "animator/1", "parameters": [)" + params +
                                R"(], "layers": [{"name": "Base Layer", "states": [{"name": "A"}]}]})");
  };
  GameObject* go = GameObject::Create("Unit");
  auto* a = go->AddComponent<Animator>();
  a->setRuntimeAnimatorController(controller(40, false));
  // The values written differ from the defaults, so reading P7 as 107 and not 7 proves that the
  // write reached it.
  for (int i = 0; i < 40; ++i) a->SetFloat(Animator::StringToHash("P" + std::to_string(i)), 100.0f + i);
  for (int i = 0; i < 40; ++i)
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("P" + std::to_string(i))), 100.0f + i) << i;
  // Listed downwards, P0 moves from index 0 to 38 and P38 from 38 to 0; P19 alone keeps its index.
  // An index left over from the first controller would show up as another parameter's number. The
  // plain defaults are expected afterwards because the values written before are dropped in the
  // swap.
  a->setRuntimeAnimatorController(controller(39, true));
  for (int i = 0; i < 39; ++i)
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("P" + std::to_string(i))), float(i)) << i;
  EXPECT_FALSE(a->HasParameter("P39"));
  // Setting a parameter the controller lacks logs a message and does not throw.
  a->SetFloat(Animator::StringToHash("P39"), 1);
  EXPECT_TRUE(LogContains("no parameter"));
}

// Parameters read and written before a controller swap are found again in the controller bound
// after it, whichever way it is bound: at another index, with another type, or not at all.
TEST_F(AnimatorTest, ParametersMetBeforeASwapAreFoundInTheNewController) {
  const auto controller = [](const std::string& params) {
    return AnimatorController::FromText(
        "swap.anim.json", R"({"format": "animator/1", "parameters": [)" + params +
                              R"(], "layers": [{"name": "Base Layer", "states": [{"name": "A"}]}]})");
  };
  // Between the two lists Aim and Run trade indices 0 and 1, Hit stays at index 2 but turns from a
  // bool into a float, and Gone disappears. The defaults of the second list are ten times larger
  // or more, so a value shows which controller it came from.
  const std::string before =
      R"({"name": "Aim", "type": "float", "default": 1}, {"name": "Run", "type": "float", "default": 2},
         {"name": "Hit", "type": "bool", "default": true}, {"name": "Gone", "type": "float"})";
  const std::string after =
      R"({"name": "Run", "type": "float", "default": 20}, {"name": "Aim", "type": "float", "default": 10},
         {"name": "Hit", "type": "float", "default": 30})";
  struct SwapCase {
    const char* name;
    std::function<void(Animator&, const std::shared_ptr<AnimatorController>&)> swap;
  };
  // Three ways to bind the second controller. The first two go through the setter and hold at
  // once; the third assigns the field directly, and the animator binds it during the step, hence
  // the Step in that row.
  const std::vector<SwapCase> cases = {
      {"set at run time", [](Animator& a, const auto& c) { a.setRuntimeAnimatorController(c); }},
      {"set as a reference",
       [](Animator& a, const auto& c) {
         a.setRuntimeAnimatorController(AssetRef<AnimatorController>(c, "swap.anim.json"));
       }},
      {"bound at the next step", [this](Animator& a, const auto& c) {
         a.controller = AssetRef<AnimatorController>(c, "swap.anim.json");
         Step();
       }},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("Unit");
    auto* a = go->AddComponent<Animator>();
    a->setRuntimeAnimatorController(controller(before));
    // Each parameter is read or written before the swap, so that anything the animator remembers
    // about finding it exists by then and can turn out stale.
    a->SetFloat("Aim", 5);
    EXPECT_EQ(a->GetFloat("Run"), 2.0f);
    EXPECT_TRUE(a->GetBool("Hit"));
    EXPECT_EQ(a->GetFloat("Gone"), 0.0f);
    c.swap(*a, controller(after));
    // Cleared after the swap so that the check for "Animator" below covers just the reads and
    // writes of parameters the new controller does have.
    ClearLog();
    // Neither the 5 written before the swap nor the old default of 1 is carried over.
    EXPECT_EQ(a->GetFloat("Aim"), 10.0f);
    EXPECT_EQ(a->GetFloat("Run"), 20.0f);
    a->SetFloat("Run", 21);
    EXPECT_EQ(a->GetFloat("Run"), 21.0f);
    // Run now sits at index 0, where Aim was. A write through the old index of Run would have
    // landed on Aim and changed its 10.
    EXPECT_EQ(a->GetFloat("Aim"), 10.0f);
    EXPECT_FALSE(LogContains("Animator"));
    // The getter refuses the float, returns false and warns, although Hit was a bool when it was
    // first read. Read as a float further down, it has its new default of 30.
    EXPECT_FALSE(a->GetBool("Hit"));
    EXPECT_TRUE(LogContains("is a float, not a bool"));
    ClearLog();
    a->SetFloat("Gone", 1);
    EXPECT_TRUE(LogContains("no parameter"));
    EXPECT_EQ(a->GetFloat("Hit"), 30.0f);
    Destroy(go);
    Step();
  }
}

// The controller's index of parameter hashes: built at the first look-up, made again when
// parameters are listed after it; the first of a hash listed twice is the one found.
TEST_F(AnimatorTest, TheParameterIndexFindsEveryParameterListed) {
  // Put together by hand, without FromText, so the name hash has to be filled in by the helper
  // below; the look-up compares hashes, not names.
  AnimatorController c;
  auto add = [&c](const std::string& name) {
    AnimatorControllerParameter p;
    p.name = name;
    p.nameHash = Mathf::Hash32(name);
    c.parameters.push_back(p);
  };
  for (int i = 0; i < 5; ++i) add("P" + std::to_string(i));
  // This first look-up builds the index over five parameters. The 55 added after it must be
  // noticed, or P5 to P59 would not be found.
  EXPECT_EQ(c.FindParameter(Mathf::Hash32("P3")), 3);
  EXPECT_EQ(c.FindParameter(Mathf::Hash32("P9")), -1);
  for (int i = 5; i < 60; ++i) add("P" + std::to_string(i));
  // The second P7 lands at index 60, yet the loop below still expects 7, the place of the first.
  add("P7");
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(c.FindParameter(Mathf::Hash32("P" + std::to_string(i))), i) << i;
  EXPECT_EQ(c.FindParameter(Mathf::Hash32("P60")), -1);
  // A controller with no parameters gives the same -1 as an unknown hash.
  EXPECT_EQ(AnimatorController().FindParameter(Mathf::Hash32("P0")), -1);
}

// When the document is read a state is marked plain (no events, curves or behaviours: a step
// moves its time and checks its transitions) and time-only (plain, with no outgoing transitions
// and no any-state transition in its layer: a step only moves its time).
TEST_F(AnimatorTest, PlainAndTimeOnlyStatesAreMarkedWhenRead) {
  struct MarkCase {
    const char* name;
    std::string states;
    std::string transitions;
    std::vector<bool> plain, timeOnly;  // per state
  };
  // A speed parameter leaves a state time-only, since it changes the pace and not the work of a
  // step. A transition marks its source but not its target: in the A to B row, B stays time-only.
  // A transition from any state affects the whole layer, so there even its target B loses the
  // mark.
  const std::vector<MarkCase> cases = {
      {"a bare state", R"({"name": "A"})", "", {true}, {true}},
      {"a speed parameter", R"({"name": "A", "speed_param": "Rate", "speed": 2})", "", {true}, {true}},
      {"an event", R"({"name": "A", "events": [{"t": 0.5, "fn": "OnStep"}]})", "", {false}, {false}},
      {"a curve", R"({"name": "A", "curves": {"Rate": [[0, 0], [1, 1]]}})", "", {false}, {false}},
      {"a behaviour", R"({"name": "A", "behaviours": [{"type": "StateProbe"}]})", "", {false},
       {false}},
      {"a transition out, and the state it leads to", R"({"name": "A"}, {"name": "B"})",
       R"({"from": "A", "to": "B", "when": [["Flag"]]})", {true, true}, {false, true}},
      {"an exit time out", R"({"name": "A"}, {"name": "B", "events": [{"t": 0.5, "fn": "OnStep"}]})",
       R"({"from": "A", "to": "B", "exit_time": 1})", {true, false}, {false, false}},
      {"an any-state transition in the layer", R"({"name": "A"}, {"name": "B"})",
       R"({"from": "*", "to": "B", "when": [["Flag"]]})", {true, true}, {false, false}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto ctrl = AnimatorController::FromText(
        "inline.anim.json",
        R"({"format": "animator/1", "parameters": [{"name": "Rate", "type": "float"},
              {"name": "Flag", "type": "bool"}],
            "layers": [{"name": "Base Layer", "states": [)" + c.states + R"(],
              "transitions": [)" + c.transitions + "]}]}");
    const auto& states = ctrl->layers[0].states;
    // The loop below indexes both vectors of the row by state, so their lengths must agree before
    // it runs.
    ASSERT_EQ(states.size(), c.plain.size());
    for (size_t i = 0; i < states.size(); ++i) {
      EXPECT_EQ(states[i].plain, c.plain[i]) << i;
      EXPECT_EQ(states[i].timeOnly, c.timeOnly[i]) << i;
    }
  }
}

// The same controller with every state taking the whole step (as one put together by hand does)
// plays to the bit as the one whose plain and time-only states take the short step: states,
// times, the next state and its time, curves, events and state behaviours, frame after frame,
// through transitions (by conditions, exit times, any state), speed parameters, Play and the
// animator's speed.
TEST_F(AnimatorTest, PlainStatesStepAsTheWholeStepDoes) {
  // The layers cover different kinds of state: a transition out of a state with events, a looping
  // state on a weighted layer, one played backwards at a pace set by Rate, one with a behaviour
  // and a curve, and a layer whose states move by conditions, an exit time and an any-state
  // transition.
  const std::string text = R"({"format": "animator/1",
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Rate", "type": "float", "default": 1},
                   {"name": "Weight", "type": "float"}, {"name": "Flag", "type": "bool"},
                   {"name": "Jump", "type": "trigger"}],
    "layers": [
      {"name": "Base Layer", "states": [
         {"name": "A", "length": 1, "loop": true, "events": [{"t": 0.5, "fn": "OnStep", "arg": 1}]},
         {"name": "B", "length": 0.7, "loop": true},
         {"name": "C", "length": 2, "speed_param": "Rate"}],
       "transitions": [{"from": "A", "to": "B", "when": [["Go"]], "duration": 0.25}]},
      {"name": "Upper", "weight": 0.5, "states": [{"name": "Hold", "length": 0.3, "speed": 1.5, "loop": true}]},
      {"name": "Paced", "states": [{"name": "Run", "length": 1.3, "speed": -0.5, "speed_param": "Rate"}]},
      {"name": "Probe", "states": [{"name": "P", "length": 0.9, "loop": true,
         "behaviours": [{"type": "StateProbe", "fields": {"label": "P"}}],
         "curves": {"Weight": [[0, 0], [1, 1]]}}]},
      {"name": "Guard", "states": [{"name": "G1", "length": 0.4, "loop": true},
         {"name": "G2", "length": 0.6}, {"name": "G3", "length": 0.5, "loop": true}],
       "transitions": [{"from": "G1", "to": "G2", "when": [["Flag"]], "duration": 0.1},
                       {"from": "G2", "to": "G1", "when": [["Flag", false]]},
                       {"from": "G2", "to": "G1", "exit_time": 0.9, "duration": 0.05},
                       {"from": "*", "to": "G3", "when": [["Jump"]]},
                       {"from": "G3", "to": "G1", "when": [["Rate", "<", 1]]}]}]})";
  auto marked = AnimatorController::FromText("inline.anim.json", text);
  // A copy of the parsed controller, whose marks are cleared below while the original keeps its
  // own. Apart from the marks the two are the same, so a difference in play can come from nothing
  // but the shorter step.
  auto whole = std::make_shared<AnimatorController>(*marked);
  int plain = 0, timeOnly = 0;
  for (AnimatorLayerDef& layer : whole->layers)
    for (AnimatorStateDef& s : layer.states) {
      plain += s.plain ? 1 : 0;
      timeOnly += s.timeOnly ? 1 : 0;
      s.plain = s.timeOnly = false;
    }
  // Guards the comparison: with nothing marked, both animators would take the same path and agree
  // trivially. Of the nine states A has an event and P has a behaviour and a curve, which leaves
  // seven plain. The three guard states lose the time-only mark to their any-state transition,
  // which leaves four.
  ASSERT_EQ(plain, 7);     // B, C, Hold, Run, G1, G2, G3
  ASSERT_EQ(timeOnly, 4);  // B, C, Hold, Run
  auto make = [](std::shared_ptr<AnimatorController> c) {
    GameObject* go = GameObject::Create("Unit");
    go->AddComponent<EventSink>();
    auto* a = go->AddComponent<Animator>();
    a->setRuntimeAnimatorController(std::move(c));
    return a;
  };
  Animator* fast = make(marked);
  Animator* full = make(whole);
  // Compares floats by their bit pattern, so no tolerance hides a difference and even 0.0 and -0.0
  // count as unequal. Copying the bytes avoids reading a float through an integer pointer, which
  // the language does not allow.
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  std::vector<uint32_t> guardStates;  // as they came, in the fast one
  for (int frame = 0; frame < 400; ++frame) {
    SCOPED_TRACE(frame);
    // Both animators get the same inputs in the same frame, before the one Step that advances them
    // together.
    for (Animator* a : {fast, full}) {
      // These inputs drive the base layer: Go blends A into B, Play jumps to C and later back into
      // A at a quarter of its length, and the animator's speed slows all layers from frame 150.
      // Rate matters twice: it paces C and Run, and the guard layer cannot leave G3 until Rate
      // falls below 1 at frame 260.
      if (frame == 30) a->SetTrigger("Go");
      if (frame == 90) a->SetFloat("Rate", 2.5f);
      if (frame == 120) a->Play("C");
      if (frame == 150) a->speed = 0.37f;
      if (frame == 200) a->Play("A", 0, 0.25f);
      if (frame == 260) a->SetFloat("Rate", 0.0f);
      // The guard layer: in and out of G2 by the flag and by its exit time, to G3 from anywhere.
      if (frame == 20 || frame == 100 || frame == 170) a->SetBool("Flag", true);
      if (frame == 40 || frame == 110) a->SetBool("Flag", false);
      if (frame == 140 || frame == 230) a->SetTrigger("Jump");
    }
    Step();
    // One pass for each of the five layers in the text; a layer added there needs this bound
    // raised to be compared.
    for (int l = 0; l < 5; ++l) {
      const AnimatorStateInfo x = fast->GetCurrentAnimatorStateInfo(l);
      const AnimatorStateInfo y = full->GetCurrentAnimatorStateInfo(l);
      EXPECT_EQ(x.fullPathHash, y.fullPathHash) << l;
      EXPECT_EQ(bits(x.normalizedTime), bits(y.normalizedTime)) << l;
      EXPECT_EQ(fast->IsInTransition(l), full->IsInTransition(l)) << l;
      const AnimatorStateInfo xn = fast->GetNextAnimatorStateInfo(l);
      const AnimatorStateInfo yn = full->GetNextAnimatorStateInfo(l);
      EXPECT_EQ(xn.fullPathHash, yn.fullPathHash) << l;
      EXPECT_EQ(bits(xn.normalizedTime), bits(yn.normalizedTime)) << l;
    }
    EXPECT_EQ(bits(fast->GetFloat("Weight")), bits(full->GetFloat("Weight")));
    const uint32_t guard = fast->GetCurrentAnimatorStateInfo(4).shortNameHash;
    // Stores a state when it changes, so the list holds the order of states and not one entry per
    // frame. The Jump at frame 230 comes while the layer is in G3 and stays set. When Rate drops
    // at 260 the layer goes to G1, back to G3 by that trigger, to G1 again, and then on to G2,
    // because Flag has been true since frame 170.
    if (guardStates.empty() || guardStates.back() != guard) guardStates.push_back(guard);
    // Once the two animators differ they are likely to differ in the frames after it too, so the
    // loop ends at the first bad frame and the trace names it.
    if (HasFailure()) break;
  }
  auto h = [](const char* n) { return static_cast<uint32_t>(Animator::StringToHash(n)); };
  // G2 left by the flag twice; G3 from any state, a second trigger kept while in G3 and taken
  // when its speed condition let it go; G2 left by its exit time at last.
  EXPECT_EQ(guardStates, (std::vector<uint32_t>{h("G1"), h("G2"), h("G1"), h("G2"), h("G1"),
                                                h("G3"), h("G1"), h("G3"), h("G1"), h("G2"),
                                                h("G1"), h("G2")}));
  // The base layer was put into A at frame 200, and Go is not set again after that, so it has no
  // way out.
  EXPECT_TRUE(InState(fast, "A"));
  EXPECT_EQ(fast->GetComponent<EventSink>()->args, full->GetComponent<EventSink>()->args);
  // Two empty lists would be equal too, so at least one event must have arrived.
  EXPECT_FALSE(fast->GetComponent<EventSink>()->args.empty());
  EXPECT_EQ(fast->GetBehaviour<StateProbe>()->updates, full->GetBehaviour<StateProbe>()->updates);
  // One update for each of the 400 frames, whatever the animator's speed.
  EXPECT_EQ(fast->GetBehaviour<StateProbe>()->updates, 400);
}

TEST_F(AnimatorTest, UnknownParametersWarnAndDoNothing) {
  Animator* a = MakeAnimator("animation/soldier");
  a->SetFloat("Nope", 1);
  EXPECT_TRUE(LogContains("no parameter"));
  ClearLog();
  a->SetBool("Speed", true);  // a float
  EXPECT_TRUE(LogContains("is a float, not a bool"));
  // The refused write left the float at its default; a bool is not converted to 1.
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
}

// Every setter and getter, by name and by hash, on a parameter of another type and on one the
// controller lacks: a warning naming the case, nothing written, the getters' default read.
TEST_F(AnimatorTest, EveryAccessorRefusesAParameterOfAnotherTypeOrNone) {
  struct AccessCase {
    const char* name;
    // Takes the parameter name as an argument so that a row can be run twice, first on a parameter
    // of another type and then on one that does not exist. The getter rows check the default they
    // return inside the call.
    std::function<void(Animator&, const char*)> call;
    const char* wrongName;  // a parameter of another type
    const char* warning;
  };
  // The message is put together from the type names, so "a int" is the literal text to look for.
  const std::vector<AccessCase> cases = {
      {"SetBool", [](Animator& a, const char* n) { a.SetBool(n, true); }, "Speed", "is a float, not a bool"},
      {"SetFloat", [](Animator& a, const char* n) { a.SetFloat(n, 3); }, "Hurt", "is a trigger, not a float"},
      {"SetFloat by hash", [](Animator& a, const char* n) { a.SetFloat(Animator::StringToHash(n), 3); },
       "Hurt", "is a trigger, not a float"},
      {"damped SetFloat", [](Animator& a, const char* n) { a.SetFloat(n, 3, 0.1f, 0.05f); }, "Reload",
       "is a trigger, not a float"},
      {"SetInteger", [](Animator& a, const char* n) { a.SetInteger(n, 3); }, "Speed", "is a float, not a int"},
      {"SetTrigger", [](Animator& a, const char* n) { a.SetTrigger(n); }, "AimWeight", "is a float, not a trigger"},
      {"ResetTrigger", [](Animator& a, const char* n) { a.ResetTrigger(n); }, "AimWeight",
       "is a float, not a trigger"},
      {"GetBool", [](Animator& a, const char* n) { EXPECT_FALSE(a.GetBool(n)); }, "Reload", "is a trigger, not a bool"},
      {"GetFloat", [](Animator& a, const char* n) { EXPECT_EQ(a.GetFloat(n), 0.0f); }, "Hurt",
       "is a trigger, not a float"},
      {"GetInteger", [](Animator& a, const char* n) { EXPECT_EQ(a.GetInteger(n), 0); }, "AimWeight",
       "is a float, not a int"},
      {"GetTrigger", [](Animator& a, const char* n) { EXPECT_FALSE(a.GetTrigger(n)); }, "Speed",
       "is a float, not a trigger"},
  };
  Animator* a = MakeAnimator("animation/soldier");
  Step();
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each call, so a message left by an earlier call cannot satisfy the check.
    ClearLog();
    c.call(*a, c.wrongName);
    EXPECT_TRUE(LogContains(c.warning));
    ClearLog();
    c.call(*a, "Nope");
    EXPECT_TRUE(LogContains("no parameter with hash"));
    // Nothing written: the values stay as they were.
    EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
    // AimWeight reads 1.0 here before and after the refused calls, so a stray write of 3 or a
    // reset to 0 would show.
    EXPECT_EQ(a->GetFloat("AimWeight"), 1.0f);
    EXPECT_FALSE(a->GetTrigger("Reload"));
    EXPECT_FALSE(a->GetTrigger("Hurt"));
  }
  ClearLog();
  // A refused SetTrigger must have no later effect either: after three more frames the animator is
  // still in Idle with no transition begun. The empty log shows that the warnings come from the
  // calls and not from stepping.
  Step(3);
  EXPECT_TRUE(InState(a, "Idle"));
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_FALSE(LogContains("Animator"));
}

TEST_F(AnimatorTest, BadControllersNameFileAndPlace) {
  struct Bad {
    const char* text;
    const char* place;
  };
  // The expected text is the path of the faulty element followed by the problem, with array
  // positions counted from 0. It is searched for as a part of the message, so a row may give just
  // the end of the path, as "when[0][1]" does. The misspelt key "lenght" shows that unknown keys
  // are errors and are not skipped.
  const std::vector<Bad> cases = {
      {"{not json", "not valid JSON"},
      {R"({"format": "animator/2", "layers": []})", "format"},
      {R"({"format": "animator/1", "layers": [{"name": "L", "states": [{"name": "A", "length": -1}]}]})",
       "layers[0].states[0].length: negative length"},
      {R"({"format": "animator/1", "layers": [{"name": "L", "states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "Nowhere"}]}]})",
       "layers[0].transitions[0].to: no state \"Nowhere\""},
      {R"({"format": "animator/1", "layers": [{"name": "L", "states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "when": [["Missing"]]}]}]})",
       "layers[0].transitions[0].when[0]: no parameter \"Missing\""},
      {R"({"format": "animator/1", "layers": [{"name": "L", "default": "Z", "states": [{"name": "A"}]}]})",
       "layers[0].default: no state \"Z\""},
      {R"({"format": "animator/1", "layers": [{"name": "L", "states": [{"name": "A", "behaviours": [{"type": "NoSuchThing"}]}]}]})",
       "layers[0].states[0].behaviours[0].type: unknown type"},
      {R"({"format": "animator/1", "layers": [{"name": "L", "states": [{"name": "A", "lenght": 1}]}]})",
       "layers[0].states[0]: unknown key \"lenght\""},
      // Left by the quick reader to nlohmann's parser (a byte-order mark): the same message.
      {"\xEF\xBB\xBF" R"({"format": "animator/1", "layers": [{"name": "L", "states": [{"name": "A", "lenght": 1}]}]})",
       "layers[0].states[0]: unknown key \"lenght\""},
      {R"({"format": "animator/1", "parameters": [{"name": "P", "type": "float"}],
          "layers": [{"name": "L", "states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "when": [["P", "~", 1]]}]}]})",
       "when[0][1]: unknown comparison"},
      // A finite double that no float holds.
      {R"({"format": "animator/1", "layers": [{"name": "L", "states": [{"name": "A", "length": 1e300}]}]})",
       "layers[0].states[0].length: expected a finite number"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // The path just labels the text and must come back in the message. The line after this one
      // is reached when no exception was thrown, which fails the row; an exception other than
      // LoadError is not caught here and fails the test.
      AnimatorController::FromText("Anim/test.anim.json", c.text);
      ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("Anim/test.anim.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.place), std::string::npos) << msg;
    }
  }
}

// A controller text nlohmann's parser reads for the quick reader (a byte-order mark) is read from
// that parser's value as any other: parameters, states, events, curves and behaviours' fields.
TEST_F(AnimatorTest, AControllerNlohmannsParserReadsIsReadTheSame) {
  const std::string body = R"({"format": "animator/1", "parameters": [{"name": "Weight", "type": "float",
      "default": 0.25}], "layers": [{"name": "Base", "states": [{"name": "A", "length": 2,
      "events": [{"t": 0.5, "fn": "OnStep", "arg": "left"}], "curves": {"Weight": [[0, 0], [1, 1]]},
      "behaviours": [{"type": "StateProbe", "fields": {"label": "Pr\u00f6be"}}]}]}]})";
  // The same body is read with and without the mark in front, and both must pass the same checks,
  // so the two ways of parsing cannot drift apart unnoticed.
  for (const std::string& text : {body, "\xEF\xBB\xBF" + body}) {
    SCOPED_TRACE(text.substr(0, 3));
    const auto ctrl = AnimatorController::FromText("inline.anim.json", text);
    ASSERT_EQ(ctrl->parameters.size(), 1u);
    EXPECT_EQ(ctrl->parameters[0].defaultFloat, 0.25f);
    ASSERT_EQ(ctrl->layers.size(), 1u);
    const AnimatorStateDef& a = ctrl->layers[0].states.at(0);
    EXPECT_EQ(a.length, 2.0f);
    ASSERT_EQ(a.events.size(), 1u);
    // std::get throws when the argument was read as another type, so this also checks that a JSON
    // string stays a string.
    EXPECT_EQ(std::get<std::string>(a.events[0].arg), "left");
    ASSERT_EQ(a.curves.size(), 1u);
    ASSERT_EQ(a.behaviours.size(), 1u);
    // The label is written in the document as a JSON escape and must arrive as the two UTF-8 bytes
    // C3 B6. The expected literal is split after them because "b" and "e" are hex digits and would
    // otherwise be taken into the last escape.
    EXPECT_EQ(static_cast<const StateProbe*>(a.behaviours[0].prototype.get())->label,
              "Pr\xC3\xB6" "be");
  }
}

TEST_F(AnimatorTest, BrokenFileLoadsAsNullWithALoggedError) {
  // Unlike FromText, which throws, Load turns the error into a null result, and the file and the
  // reason can then be found in the log alone.
  EXPECT_EQ(Resources::Load<AnimatorController>("animation/broken"), nullptr);
  EXPECT_TRUE(LogContains("broken.anim.json"));
  EXPECT_TRUE(LogContains("negative length"));
}

}  // namespace
}  // namespace engine
