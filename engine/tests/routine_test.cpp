// Routines, scheduled calls and the frame clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Drives the engine frame by frame and checks when routines resume, when calls scheduled by name
// fall due and how the clock advances. A test makes a behaviour on a fresh object, starts a
// routine or schedules a call on it, moves time on with Step or RunFor, then reads what the body
// recorded through pointers or in the behaviour's own fields. Methods reach the scheduler through
// the names given in describe. Parameterised suites repeat the wait and fixed-step checks over
// tables of time scales and step lengths.
class Host : public Behaviour {
 public:
  int ticks = 0;
  // Holds the game time of each Tick, one entry per count in ticks, so a test can check when a
  // call fell due as well as how often.
  std::vector<float> tickTimes;
  void Tick() {
    ++ticks;
    tickTimes.push_back(Time::time());
  }
  void Other() {}
  // Schedules from inside a scheduled call: invoked at 0.1 s, it leads to a Tick near 0.15 s.
  void Chain() { Invoke("Tick", 0.05f); }
  // Registered under its name although it needs an argument, so that Invoke has a known method to
  // refuse.
  void Takes(int) {}
  std::vector<std::string> heard;
  // Awaits before each push, so nothing is heard during the start and one word is added per frame.
  // It ends in the same frame as the last push; with times 0 it would end without awaiting at all.
  Routine<> Collect(std::string word, int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextFrame();
      heard.push_back(word);
    }
  }
  // A reference parameter: the member form binds it to its own copy of the argument.
  Routine<int> Measure(const std::string& word) {
    co_await NextFrame();
    co_return static_cast<int>(word.size());
  }
  // Invoke takes a method by its name as text, so a method that a test schedules must be listed
  // here. Takes is listed too, which makes its refusal a matter of its parameter and not of a
  // missing name.
  static void describe(TypeBuilder<Host>& t) {
    t.method("Tick", &Host::Tick)
        .method("Other", &Host::Other)
        .method("Chain", &Host::Chain)
        .method("Takes", &Host::Takes);
  }
};
ENGINE_TYPE(Host);

// Another type with a method of the same name, which tells its calls by number.
class Teller : public Behaviour {
 public:
  int id = 0;
  // Points to a list owned by the test and shared by several Tellers, so the order of its entries
  // is the order of the calls. It must be set before a Tick falls due, since Tick dereferences it
  // unchecked.
  std::vector<int>* told = nullptr;
  void Tick() { told->push_back(id); }
  static void describe(TypeBuilder<Teller>& t) { t.method("Tick", &Teller::Tick); }
};
ENGINE_TYPE(Teller);

class RoutineTest : public coverline::testing::EngineTest {
 protected:
  // Gives each Host a GameObject of its own, so deactivating or destroying one leaves the others
  // alone. The object owns the component: the returned pointer is not to be used once the object
  // has been destroyed.
  Host* MakeHost() { return GameObject::Create("Host")->AddComponent<Host>(); }
};

// A routine that records the frame at which it resumes.
Routine<> ResumeAfter(float seconds, bool real, int* frame) {
  if (real)
    co_await WaitRealSeconds(seconds);
  else
    co_await WaitSeconds(seconds);
  *frame = Time::frameCount();
}

// At 30 frames a second, 0.1 s is three frames: after two steps game time is about 0.067 s and the
// routine still waits, and the third step resumes it with frame count 3. The start value -1 can't
// be mistaken for a real frame.
TEST_F(RoutineTest, GameSecondsResumeAtTheFirstFrameReachingTheTime) {
  SetFrameRate(30);
  Host* h = MakeHost();
  int frame = -1;
  h->StartRoutine(ResumeAfter(0.1f, false, &frame));
  Step(2);
  EXPECT_EQ(frame, -1);
  Step();
  EXPECT_EQ(frame, 3);
}

struct ScaleCase {
  float scale;
  bool real;
  double resumesAfter;  // real seconds; < 0: not within 10 s
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

// A game-time wait stretches by the inverse of the scale: 1 s at scale 0.2 takes 5 real seconds,
// while a real-time wait still takes 1. The resume is pinned to a window of 0.05 s on either side
// of the expected moment, so for 5 s it must fall between 4.95 and 5.05.
TEST_P(RoutineScaleTest, WaitsFollowOrIgnoreTheTimeScale) {
  const ScaleCase& c = GetParam();
  SetFrameRate(30);
  Time::setTimeScale(c.scale);
  Host* h = MakeHost();
  int frame = -1;
  h->StartRoutine(ResumeAfter(1.0f, c.real, &frame));
  // At scale 0 game time stands still, so there is no moment to bracket; ten real seconds without
  // a resume stand for never.
  if (c.resumesAfter < 0) {
    RunFor(10);
    EXPECT_EQ(frame, -1);
    return;
  }
  RunFor(c.resumesAfter - 0.05);
  EXPECT_EQ(frame, -1);
  RunFor(0.1);
  EXPECT_NE(frame, -1);
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1, false, 1}, ScaleCase{0.2f, false, 5},
                                           ScaleCase{0.2f, true, 1}, ScaleCase{0, false, -1},
                                           ScaleCase{0, true, 1}),
                         [](const auto& p) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ within the suite, so the scale is written in tenths: 0.2 in
                           // game time becomes Scale2Game.
                           return "Scale" + std::to_string(static_cast<int>(p.param.scale * 10)) +
                                  (p.param.real ? "Real" : "Game");
                         });

// Two real seconds at scale 0 bring neither a fixed step nor the call. Back at scale 1, one second
// gives 50 fixed steps and the single Tick: the held time is not made up afterwards, or there
// would be more steps than 50.
TEST_F(RoutineTest, TimeScaleZeroHoldsFixedStepsAndScheduledCalls) {
  Host* h = MakeHost();
  int fixedSteps = 0;
  struct Fixed : Behaviour {
    int* n = nullptr;
    void FixedUpdate() override { ++*n; }
  };
  auto* f = h->gameObject()->AddComponent<Fixed>();
  f->n = &fixedSteps;
  h->Invoke("Tick", 0.5f);
  Time::setTimeScale(0);
  RunFor(2);
  EXPECT_EQ(fixedSteps, 0);
  EXPECT_EQ(h->ticks, 0);
  Time::setTimeScale(1);
  RunFor(1);
  EXPECT_EQ(h->ticks, 1);
  EXPECT_EQ(fixedSteps, 50);
}

// StartRoutine runs the body up to its first await before it returns, so stage is already 1
// without a step. The next frame runs the rest, and the handle then reports finished.
TEST_F(RoutineTest, FirstSegmentRunsAtOnce) {
  Host* h = MakeHost();
  int stage = 0;
  // The lambda captures nothing and takes the pointer as a parameter. Parameters are copied into
  // the coroutine frame, while captures would stay in the closure object, which may be gone by the
  // time the body resumes.
  auto body = [](int* s) -> Routine<> {
    *s = 1;
    co_await NextFrame();
    *s = 2;
  };
  RoutineHandle r = h->StartRoutine(body(&stage));
  EXPECT_EQ(stage, 1);
  EXPECT_FALSE(r.done());
  Step();
  EXPECT_EQ(stage, 2);
  EXPECT_TRUE(r.finished());
}

Routine<int> Inner(int base) {
  co_await NextFrame();
  co_await NextFrame();
  co_return base * 2;
}

Routine<std::string> Outer(int* seen) {
  int v = co_await Inner(21);
  *seen = v;
  co_return "got " + std::to_string(v);
}

// Inner awaits two frames, so nothing is seen after the first step. In the second, Inner returns
// 21 * 2 = 42 and Outer goes on in that same frame, without waiting another one, and ends with its
// own result.
TEST_F(RoutineTest, NestedRoutineReturnsItsResult) {
  Host* h = MakeHost();
  int seen = 0;
  RoutineHandle r = h->StartRoutine(Outer(&seen));
  Step();
  EXPECT_EQ(seen, 0);
  Step();
  EXPECT_EQ(seen, 42);
  ASSERT_NE(r.result<std::string>(), nullptr);
  EXPECT_EQ(*r.result<std::string>(), "got 42");
}

// Yields 1, 2, ... each frame; once `*stop` holds, yields -1 and ends with 100. `InnerCounts`
// yields to itself, so its awaiting routine shows none of its values.
Routine<int> Counting(const bool* stop) {
  int n = 0;
  while (!*stop) {
    ++n;
    co_yield n;
  }
  co_yield -1;
  co_return 100;
}
Routine<int> InnerCounts() {
  co_yield 7;
  co_yield 8;
  co_return 9;
}
Routine<int> AwaitsInner() {
  int v = co_await InnerCounts();
  co_return v + 1;
}

TEST_F(RoutineTest, AYieldShowsOneValueAFrameAndTheEndShowsTheResult) {
  Host* h = MakeHost();
  bool stop = false;
  RoutineHandle r = h->StartRoutine(Counting(&stop));
  std::vector<int> seen;
  // Each value is read before the step that replaces it: 1 is there from the start, then 2 and 3.
  // The loop's last step has already yielded 4, which is not collected.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(r.latest<int>(), nullptr);
    seen.push_back(*r.latest<int>());
    Step();
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3})) << "the first yield comes with the start";
  EXPECT_EQ(r.result<int>(), nullptr) << "a yield is not a result";
  // The body reads the flag only when it resumes, so the next step yields -1 and leaves the
  // routine running; the step after that returns 100, which then shows as both the latest value
  // and the result.
  stop = true;
  Step();
  EXPECT_EQ(*r.latest<int>(), -1);
  EXPECT_FALSE(r.done());
  Step();
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(*r.latest<int>(), 100);
  EXPECT_EQ(*r.result<int>(), 100);

  stop = false;
  RoutineHandle stopped = h->StartRoutine(Counting(&stop));
  Step();
  EXPECT_EQ(*stopped.latest<int>(), 2);
  stopped.Stop();
  EXPECT_EQ(stopped.latest<int>(), nullptr) << "a stopped routine shows nothing";

  // The inner routine yields 7 at the start and 8 one frame later, and returns 9 in the frame
  // after that. The outer one shows nothing until it ends with 9 + 1 = 10.
  RoutineHandle outer = h->StartRoutine(AwaitsInner());
  EXPECT_EQ(outer.latest<int>(), nullptr) << "an awaited routine yields to itself";
  Step();
  EXPECT_EQ(outer.latest<int>(), nullptr);
  Step();
  EXPECT_TRUE(outer.finished()) << "each inner yield waited one frame";
  EXPECT_EQ(*outer.latest<int>(), 10);
}

// Counts destructor runs through a pointer to the test's counter. As a local of a routine it shows
// when, and how many times, the coroutine frame was destroyed.
struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

// Has no end of its own, so its Guard is destroyed only when the routine is stopped from outside.
// The count goes up once at the start and once per resumed frame, hence 3 after two steps.
Routine<> Looping(int* count, int* destroyed) {
  Guard g{destroyed};
  for (;;) {
    ++*count;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsRoutinesDisablingDoesNot) {
  Host* h = MakeHost();
  int count = 0, destroyed = 0;
  h->StartRoutine(Looping(&count, &destroyed));
  Step(2);
  EXPECT_EQ(count, 3);
  h->setEnabled(false);
  Step(2);
  EXPECT_EQ(count, 5) << "a disabled behaviour keeps its routines";
  h->gameObject()->SetActive(false);
  EXPECT_EQ(destroyed, 1) << "stopping destroys the frame: locals run their destructors";
  Step(2);
  EXPECT_EQ(count, 5);
  h->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(count, 5) << "reactivation does not restart them";
}

// The count is 1 from the start and 2 from the first step, as Destroy takes effect late in that
// frame. The two further steps add nothing.
TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
  Host* h = MakeHost();
  int count = 0, destroyed = 0;
  h->StartRoutine(Looping(&count, &destroyed));
  Destroy(h->gameObject());
  Step(3);
  EXPECT_EQ(count, 2) << "runs for the rest of the destroying frame";
  EXPECT_EQ(destroyed, 1);
}

Routine<> StopsEverything(Host* h, int* after, int* destroyed) {
  Guard g{destroyed};
  co_await NextFrame();
  h->StopAllRoutines();
  co_await NextFrame();
  ++*after;  // never reached
}

// The stop reaches the very routine that calls it, while its body is still executing. That body
// runs on to its next await and is not resumed from there; the counter of 1 shows that its frame
// is destroyed once, neither leaked nor destroyed twice.
TEST_F(RoutineTest, RoutineStoppingAllRoutinesOfItsOwnerFromInside) {
  Host* h = MakeHost();
  int after = 0, destroyed = 0, count = 0, otherDestroyed = 0;
  h->StartRoutine(Looping(&count, &otherDestroyed));
  h->StartRoutine(StopsEverything(h, &after, &destroyed));
  Step(4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(otherDestroyed, 1);
  EXPECT_EQ(h->runningRoutineCount(), 0u);
}

// The condition already holds at the start, yet the routine does not run straight through: its
// first check comes in frame 1.
TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrame) {
  Host* h = MakeHost();
  bool flag = true;
  int resumed = 0;
  auto body = [](bool* f, int* r) -> Routine<> {
    co_await WaitUntil([f] { return *f; });
    *r = Time::frameCount();
  };
  h->StartRoutine(body(&flag, &resumed));
  EXPECT_EQ(resumed, 0);
  Step();
  EXPECT_EQ(resumed, 1);
}

// At 50 frames a second there is one fixed step of 0.02 s to a frame. The first frame gives
// LateUpdate and then EndOfFrame; by then its fixed step is past, so the routine resumes in the
// second frame's fixed step, ahead of that frame's LateUpdate.
TEST_F(RoutineTest, EndOfFrameAndFixedStepAwaits) {
  SetFrameRate(50);
  Host* h = MakeHost();
  std::vector<std::string> order;
  struct Late : Behaviour {
    std::vector<std::string>* o = nullptr;
    void LateUpdate() override { o->push_back("LateUpdate"); }
  };
  h->gameObject()->AddComponent<Late>()->o = &order;
  auto body = [](std::vector<std::string>* o) -> Routine<> {
    co_await EndOfFrame();
    o->push_back("EndOfFrame");
    co_await NextFixedStep();
    o->push_back(Time::inFixedTimeStep() ? "fixed" : "not fixed");
  };
  h->StartRoutine(body(&order));
  Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"LateUpdate", "EndOfFrame", "fixed", "LateUpdate"}));
}

// A refused start runs not even the first segment: the count stays 0, the handle is invalid and an
// error is logged.
TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  Host* h = MakeHost();
  h->gameObject()->SetActive(false);
  int count = 0, destroyed = 0;
  RoutineHandle r = h->StartRoutine(Looping(&count, &destroyed));
  EXPECT_FALSE(r.valid());
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(LogContains("inactive", LogLevel::Error));
}

// The await comes first, so the exception is thrown during Step and not during the start. It must
// not escape from Step, which would fail the test.
TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
  Host* h = MakeHost();
  auto body = []() -> Routine<> {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  RoutineHandle r = h->StartRoutine(body());
  Step();
  EXPECT_TRUE(r.done());
  EXPECT_TRUE(LogContains("boom", LogLevel::Error));
}

// A predicate built inside the routine's own await expression owns a shared object: the object
// lives exactly as long as the wait.
TEST_F(RoutineTest, PredicateOwningASharedObjectInsideTheAwait) {
  Host* h = MakeHost();
  auto flag = std::make_shared<int>(0);
  std::weak_ptr<int> watch = flag;
  auto body = [](std::shared_ptr<int> f, int* out) -> Routine<> {
    co_await WaitUntil([f] { return *f > 2; });
    *out = *f;
  };
  int out = 0;
  h->StartRoutine(body(flag, &out));
  // The flag is set before each step, so the checks see 1, 2 and 3, and only the third satisfies
  // the condition of more than 2.
  for (int i = 1; i <= 3; ++i) {
    *flag = i;
    Step();
  }
  EXPECT_EQ(out, 3);
  // Drops the test's own reference. The weak pointer can expire only if both the routine's
  // parameter and the predicate's captured copy are gone too.
  flag.reset();
  EXPECT_TRUE(watch.expired()) << "the finished routine let go of it";
}

// ------------------------------------------------------------ scheduled calls

TEST_F(RoutineTest, ScheduledCallTimes) {
  SetFrameRate(100);
  Host* h = MakeHost();
  h->Invoke("Tick", 0.5f);
  RunFor(0.49);
  EXPECT_EQ(h->ticks, 0);
  RunFor(0.02);
  ASSERT_EQ(h->ticks, 1);
  EXPECT_NEAR(h->tickTimes[0], 0.5f, 1e-4);

  Host* r = MakeHost();
  // The second Host starts at about 0.51 s, so its times are measured from here. The tolerance of
  // 0.011 s is one frame of 0.01 s and a little for rounding.
  float start = Time::time();
  r->InvokeRepeating("Tick", 1, 1);
  RunFor(3.005);
  ASSERT_EQ(r->ticks, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r->tickTimes[i] - start, 1.0f + i, 0.011f);
}

// The due times 0.1, 0.2 and so on to 1.0 make ten calls in only four frames, so a frame has to
// make several. Counting the next delay from the frame's time instead of from the previous due
// time would lose calls.
TEST_F(RoutineTest, RepeatsDoNotDriftAndManyFallInOneLongFrame) {
  SetFrameRate(4);  // frames of 0.25 s; repeats every 0.1 s
  Host* h = MakeHost();
  h->InvokeRepeating("Tick", 0.1f, 0.1f);
  RunFor(1);
  EXPECT_EQ(h->ticks, 10);
}

// The world passes over frames before the earliest call due: a call scheduled sooner than
// those waiting, one scheduled by a call, one left after the earliest was cancelled and the
// repeats of another each still fall due at their own time.
TEST_F(RoutineTest, EveryScheduledCallFallsDueAtItsOwnTime) {
  SetFrameRate(100);
  Host* waiting = MakeHost();
  // Due at 2 s of game time. The checks after the first 1.3 s run take place at about 1.8 s, where
  // it must still be pending, and the last 0.3 s carry the clock past it.
  waiting->Invoke("Tick", 2);
  RunFor(0.5);
  const float start = Time::time();
  Host* sooner = MakeHost();
  sooner->Invoke("Tick", 0.3f);
  Host* chained = MakeHost();
  chained->Invoke("Chain", 0.1f);  // a Tick 0.05 s after it
  Host* afterCancel = MakeHost();
  // This is the earliest call of the whole set, due at 0.05 s, and it is cancelled at once. The
  // Tick at 0.2 s must still be found without it.
  afterCancel->Invoke("Other", 0.05f);
  afterCancel->Invoke("Tick", 0.2f);
  afterCancel->CancelInvoke("Other");
  Host* repeating = MakeHost();
  repeating->InvokeRepeating("Tick", 0.25f, 0.5f);
  RunFor(1.3);
  struct Want {
    const char* name;
    Host* host;
    std::vector<float> at;  // seconds after start
  };
  for (const Want& w : {Want{"sooner", sooner, {0.3f}}, Want{"chained", chained, {0.15f}},
                        Want{"afterCancel", afterCancel, {0.2f}},
                        Want{"repeating", repeating, {0.25f, 0.75f, 1.25f}},
                        Want{"waiting", waiting, {}}}) {
    // The sizes are asserted first because the loop below indexes both lists; a missing call ends
    // the test here instead of reading past the end.
    ASSERT_EQ(w.host->tickTimes.size(), w.at.size()) << w.name;
    for (size_t i = 0; i < w.at.size(); ++i)
      EXPECT_NEAR(w.host->tickTimes[i] - start, w.at[i], 0.011f) << w.name << " call " << i;
  }
  RunFor(0.3);
  EXPECT_EQ(waiting->ticks, 1) << "the first call scheduled, due last";
}

// Both Ticks go with one cancel and Other stays, which takes the pending count from 3 to 1. A call
// made once leaves the count when it has run, so it is 0 after the second.
TEST_F(RoutineTest, CancelInvokeRemovesEveryPendingCallOfThatName) {
  Host* h = MakeHost();
  h->Invoke("Tick", 0.2f);
  h->Invoke("Tick", 0.4f);
  h->Invoke("Other", 0.3f);
  EXPECT_EQ(h->pendingInvokeCount(), 3u);
  EXPECT_TRUE(h->IsInvoking("Tick"));
  h->CancelInvoke("Tick");
  EXPECT_FALSE(h->IsInvoking("Tick"));
  EXPECT_TRUE(h->IsInvoking("Other"));
  EXPECT_EQ(h->pendingInvokeCount(), 1u);
  RunFor(1);
  EXPECT_EQ(h->ticks, 0);
  EXPECT_FALSE(h->IsInvoking());
  EXPECT_EQ(h->pendingInvokeCount(), 0u);
  // A repeating call counts once for as long as it repeats.
  h->InvokeRepeating("Tick", 0.1f, 0.1f);
  RunFor(0.5);
  EXPECT_EQ(h->pendingInvokeCount(), 1u);
}

// A cancel looks at its behaviour's calls among those of others, from the newest: it reaches
// the oldest of them past another behaviour's calls of the same name, which stay.
TEST_F(RoutineTest, CancelInvokeReachesEachCallOfItsBehaviourAmongOthers) {
  Host* h = MakeHost();
  Host* other = MakeHost();
  h->Invoke("Tick", 0.2f);
  other->Invoke("Tick", 0.2f);
  h->InvokeRepeating("Other", 0.1f, 0.1f);
  other->Invoke("Other", 0.3f);
  h->Invoke("Tick", 0.3f);
  h->CancelInvoke("Tick");
  EXPECT_EQ(h->pendingInvokeCount(), 1u);
  EXPECT_TRUE(h->IsInvoking("Other"));
  EXPECT_EQ(other->pendingInvokeCount(), 2u);
  RunFor(0.5);
  EXPECT_EQ(h->ticks, 0);
  EXPECT_EQ(other->ticks, 1);
  h->CancelInvoke();
  EXPECT_FALSE(h->IsInvoking());
  EXPECT_EQ(h->pendingInvokeCount(), 0u);
  EXPECT_EQ(other->pendingInvokeCount(), 0u) << "its Other was called once and is over";
}

// A call cancelled and scheduled again is a new call, as one scheduled for the first time: put
// off at every frame it falls due once, at its last delay, after the calls due with it that were
// scheduled before it; a call of another name cancelled just before, or one of another
// behaviour's, takes nothing of it.
TEST_F(RoutineTest, ACallScheduledAgainAfterItsCancelIsANewCall) {
  SetFrameRate(100);
  Host* putOff = MakeHost();
  float last = 0;
  // The Tick is put off ten times, once a frame, and the first cancel finds nothing to remove.
  // Only the last schedule counts: made at about 0.09 s, it falls due near 0.39 s.
  for (int i = 0; i < 10; ++i) {
    putOff->CancelInvoke("Tick");
    last = Time::time();
    putOff->Invoke("Tick", 0.3f);
    Step();
  }
  Host* renamed = MakeHost();
  renamed->Invoke("Other", 0.1f);
  renamed->CancelInvoke("Other");
  renamed->Invoke("Tick", 0.1f);
  std::vector<int> told;
  auto teller = [&](int id) {
    Teller* t = GameObject::Create("Teller")->AddComponent<Teller>();
    t->id = id;
    t->told = &told;
    return t;
  };
  Teller* other = teller(1);
  Host* afterOther = MakeHost();
  other->Invoke("Tick", 0.1f);
  other->CancelInvoke("Tick");
  afterOther->Invoke("Tick", 0.1f);
  // Both calls are due at the same moment. Scheduling the first again puts it behind the second,
  // so the numbers come out as 3, 2. Teller 1 was cancelled for good and does not appear.
  Teller* first = teller(2);
  Teller* second = teller(3);
  first->Invoke("Tick", 0.2f);
  second->Invoke("Tick", 0.2f);
  first->CancelInvoke("Tick");
  first->Invoke("Tick", 0.2f);
  EXPECT_EQ(first->pendingInvokeCount(), 1u);
  RunFor(0.5);
  ASSERT_EQ(putOff->ticks, 1);
  EXPECT_NEAR(putOff->tickTimes[0] - last, 0.3f, 0.011f);
  EXPECT_EQ(renamed->ticks, 1) << "a Tick, not the Other cancelled before it";
  EXPECT_EQ(afterOther->ticks, 1) << "its own Tick, not the other type's";
  EXPECT_EQ(told, (std::vector<int>{3, 2}))
      << "the call scheduled again comes after one due with it";
}

// Repeats every 0.1 s give two Ticks by 0.25 s while disabled and two more by 0.45 s while
// inactive. Unlike routines, scheduled calls do not end with deactivation.
TEST_F(RoutineTest, ScheduledCallsGoOnWhileDisabledOrInactiveAndEndWithDestroy) {
  Host* h = MakeHost();
  h->InvokeRepeating("Tick", 0.1f, 0.1f);
  h->setEnabled(false);
  RunFor(0.25);
  EXPECT_EQ(h->ticks, 2);
  h->gameObject()->SetActive(false);
  RunFor(0.2);
  EXPECT_EQ(h->ticks, 4);
  h->gameObject()->SetActive(true);
  Destroy(h->gameObject());
  Step();
  // The first Host no longer exists after the step, so its count can't be read. A new Host is
  // watched instead: the old repeating call must not land on it.
  Host* other = MakeHost();
  RunFor(0.5);
  EXPECT_EQ(other->ticks, 0);
}

// Neither call is left pending, and the errors name the type and the method, as in Host.Missing.
TEST_F(RoutineTest, UnknownOrArgumentTakingMethodsAreRefused) {
  Host* h = MakeHost();
  h->Invoke("Missing", 0.1f);
  h->Invoke("Takes", 0.1f);
  EXPECT_FALSE(h->IsInvoking());
  EXPECT_TRUE(LogContains("Host.Missing", LogLevel::Error));
  EXPECT_TRUE(LogContains("Host.Takes", LogLevel::Error));
}

// ------------------------------------------------------------ the clock

struct FixedCase {
  float fixedStep;
  float scale;
  int steps;  // in 1 s of 1/60 frames
};

class FixedStepTest : public RoutineTest, public ::testing::WithParamInterface<FixedCase> {};

// The steps in one real second are the scale divided by the step length: 0.5 / 0.02 = 25. Frames
// of 1/60 s are shorter than a step of 0.02 s, so some frames have none, while steps of 0.005 s
// come several to a frame.
TEST_P(FixedStepTest, StepsPerSecond) {
  const FixedCase& c = GetParam();
  Time::setFixedDeltaTime(c.fixedStep);
  Time::setTimeScale(c.scale);
  int steps = 0;
  struct Counter : Behaviour {
    int* n = nullptr;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++*n;
      seenDelta = Time::deltaTime();
    }
  };
  auto* counter = GameObject::Create("C")->AddComponent<Counter>();
  counter->n = &steps;
  Step();  // Start
  // Drops whatever the warm-up frame counted, so that only the measured second is compared.
  steps = 0;
  RunFor(1);
  EXPECT_EQ(steps, c.steps);
  if (c.steps) {
    // Inside FixedUpdate the delta time reads as the fixed step, whatever the frame length or the
    // time scale. With no steps expected there is nothing to have seen.
    EXPECT_FLOAT_EQ(counter->seenDelta, c.fixedStep);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FixedStepTest,
                         ::testing::Values(FixedCase{0.02f, 1, 50}, FixedCase{0.005f, 1, 200},
                                           FixedCase{0.02f, 0.5f, 25}, FixedCase{0.02f, 0, 0}),
                         [](const auto& p) {
                           // Milliseconds and tenths keep dots out of the names: a step of 0.02 at
                           // scale 0.5 becomes Step20msScale5.
                           return "Step" +
                                  std::to_string(static_cast<int>(p.param.fixedStep * 1000)) +
                                  "msScale" + std::to_string(static_cast<int>(p.param.scale * 10));
                         });

// The caller's locals are changed, then gone, before the routines resume.
TEST_F(RoutineTest, FactoryFormsKeepCopiesOfTheirArguments) {
  Host* h = MakeHost();
  RoutineHandle collect, measure, factory;
  int seen = 0;
  {
    std::string word = "left";
    std::string longer = "flank";
    int value = 7;
    collect = h->StartRoutine(&Host::Collect, word, 2);
    measure = h->StartRoutine(&Host::Measure, longer);
    factory = h->StartRoutine(
        [](std::string w, int v, int* out) -> Routine<> {
          co_await NextFrame();
          *out = static_cast<int>(w.size()) * v;
        },
        word, value, &seen);
    // Had a routine kept a reference to these locals, it would read changed or dead data when it
    // resumes. With copies, the results come from the old values: the length of flank is 5, and
    // the length of left times 7 is 28.
    word = "changed";
    longer.assign(64, 'x');
    value = 0;
  }
  EXPECT_TRUE(h->heard.empty()) << "the first segment stops at the first await";
  Step(2);
  EXPECT_EQ(h->heard, (std::vector<std::string>{"left", "left"}));
  ASSERT_TRUE(measure.finished());
  EXPECT_EQ(*measure.result<int>(), 5);
  EXPECT_TRUE(factory.finished());
  EXPECT_EQ(seen, 28);
  EXPECT_TRUE(collect.finished());
  EXPECT_EQ(h->runningRoutineCount(), 0u);
}

// The first step adds one word. Deactivation stops the routine at once, so the handle says stopped
// before another frame has run, and the other 99 words are never added.
TEST_F(RoutineTest, MemberRoutineStopsWithItsObject) {
  Host* h = MakeHost();
  RoutineHandle r = h->StartRoutine(&Host::Collect, std::string("x"), 100);
  Step();
  h->gameObject()->SetActive(false);
  EXPECT_TRUE(r.stopped());
  Step();
  EXPECT_EQ(h->heard.size(), 1u);
}

// Five paused frames add nothing and use up none of the three rounds. After the resume, two frames
// bring the remaining two words and end the routine.
TEST_F(RoutineTest, PausedRoutineHoldsItsPlaceUntilResumed) {
  Host* h = MakeHost();
  RoutineHandle r = h->StartRoutine(&Host::Collect, std::string("x"), 3);
  Step();
  ASSERT_EQ(h->heard.size(), 1u);
  r.Pause();
  EXPECT_TRUE(r.paused());
  Step(5);
  EXPECT_EQ(h->heard.size(), 1u);  // not resumed while paused
  EXPECT_FALSE(r.done());
  r.Resume();
  EXPECT_FALSE(r.paused());
  Step(2);
  EXPECT_EQ(h->heard.size(), 3u);
  EXPECT_TRUE(r.finished());
  r.Pause();  // an ended routine stays ended
  EXPECT_FALSE(r.paused());
}

// The wait would end at frame 3, but the routine is paused until frame 10. It resumes in frame 11,
// neither inside Resume itself nor after a new wait of 0.3 s. It is started through Runtime, with
// no behaviour as its owner.
TEST_F(RoutineTest, AWaitThatEndedWhilePausedEndsAtTheNextCheck) {
  SetFrameRate(10);
  int frame = -1;
  RoutineHandle r = Runtime::StartGlobalRoutine(ResumeAfter(0.3f, false, &frame));
  r.Pause();
  Step(10);
  EXPECT_EQ(frame, -1);
  r.Resume();
  Step();
  EXPECT_EQ(frame, Time::frameCount());
}

// Stop works on a paused routine, and a later Resume can't bring it back: no word is ever heard
// and the owner has no running routine left.
TEST_F(RoutineTest, StoppingAPausedRoutineEndsIt) {
  Host* h = MakeHost();
  RoutineHandle r = h->StartRoutine(&Host::Collect, std::string("x"), 3);
  r.Pause();
  Step();
  r.Stop();
  EXPECT_TRUE(r.stopped());
  r.Resume();
  Step(3);
  EXPECT_TRUE(h->heard.empty());
  EXPECT_EQ(h->runningRoutineCount(), 0u);
}

// What StartRoutine refuses to compile: a routine factory with captures, and (where the compiler
// hands a lambda routine's closure to its promise) a routine that is itself a lambda with
// captures. Captureless lambdas, member routines and parameters pass.
int g_unused = 0;
using CapturingClosure = decltype([n = 1]() { return n; });
using CapturingByReference = decltype([&r = g_unused]() { return r; });
using Captureless = decltype([](int n) { return n; });
static_assert(detail::kCapturingLambdaRoutine<const CapturingClosure>);
static_assert(detail::kCapturingLambdaRoutine<const CapturingByReference>);
static_assert(!detail::kCapturingLambdaRoutine<const Captureless>);
// A class that is not a closure must not be taken for one, although it has state. Otherwise member
// routines, or routines with a string parameter, would not compile.
static_assert(!detail::kCapturingLambdaRoutine<Host>, "a member routine's object");
static_assert(!detail::kCapturingLambdaRoutine<const std::string>, "a parameter");
static_assert(!detail::kStatelessFactory<CapturingClosure>);
static_assert(!detail::kStatelessFactory<CapturingByReference&>);
static_assert(detail::kStatelessFactory<Captureless>);
// A function pointer holds a value, yet a plain function has no captures that could be lost, so it
// counts as stateless.
static_assert(detail::kStatelessFactory<Routine<> (*)(int)>);

// The frame length is given directly as one second. Game time moves only by the maximum delta,
// while the unscaled and real-time clocks take the full second.
TEST_F(RoutineTest, LongFrameAdvancesGameTimeByTheMaximumDelta) {
  Runtime::Step(1.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_FLOAT_EQ(Time::time(), Time::maximumDeltaTime());
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
}

// A call of no name is refused also just after a call was scheduled again after its cancel.
TEST_F(RoutineTest, ANameLessCallIsRefusedAfterARescheduledOne) {
  Host* h = MakeHost();
  h->Invoke("Tick", 0.1f);
  h->CancelInvoke("Tick");
  h->Invoke("Tick", 0.1f);
  h->Invoke("", 0.1f);
  EXPECT_EQ(h->pendingInvokeCount(), 1u) << "an empty name schedules nothing";
  RunFor(0.5);
  EXPECT_EQ(h->ticks, 1);
}

// Two types of one size, each with a call named Tick (the unused fields keep the sizes equal), and
// a behaviour whose OnDestroy makes the second: in a build whose objects come from blocks by size,
// the new one takes the destroyed first one's place while its cancelled call is still listed.
class TickMark : public Behaviour {
 public:
  void Tick() { ++(*ticked); }
  // Points to a counter in the test, which outlives the behaviour, so a Tick is still counted for
  // checking after the behaviour is destroyed.
  int* ticked = nullptr;
  int ticks = 0;
  static void describe(TypeBuilder<TickMark>& t) { t.method("Tick", &TickMark::Tick); }
};
ENGINE_TYPE(TickMark);
class TickHeir : public Behaviour {
 public:
  void Tick() { ++ticks; }
  // Schedules as soon as the behaviour wakes, so the new call is made during the destroy pass that
  // created it.
  void Awake() override { Invoke("Tick", 0.1f); }
  int* ticked = nullptr;
  int ticks = 0;
  static void describe(TypeBuilder<TickHeir>& t) { t.method("Tick", &TickHeir::Tick); }
};
ENGINE_TYPE(TickHeir);
class HeirMaker : public Behaviour {
 public:
  TickHeir** made = nullptr;
  void OnDestroy() override { *made = GameObject::Create("TickHeir")->AddComponent<TickHeir>(); }
  static void describe(TypeBuilder<HeirMaker>&) {}
};
ENGINE_TYPE(HeirMaker);

TEST_F(RoutineTest, ACallMadeInTheDestroyPassIsItsOwnTypes) {
  // The test relies on equal sizes, since only then can the new behaviour take the place of the
  // destroyed one. A field added to one type must be matched in the other.
  static_assert(sizeof(TickMark) == sizeof(TickHeir));
  int markTicks = 0;
  TickHeir* heir = nullptr;
  GameObject* a = GameObject::Create("A");
  TickMark* mark = a->AddComponent<TickMark>();
  mark->ticked = &markTicks;
  mark->Invoke("Tick", 5.0f);  // pending as it is destroyed
  GameObject* b = GameObject::Create("B");
  b->AddComponent<HeirMaker>()->made = &heir;
  Step();
  // The mark is destroyed before the object whose OnDestroy makes the heir, so its place can be
  // free by then. The heir's call at 0.1 s must run TickHeir's Tick; a mix-up with the old call
  // would show in one of the two counters.
  Destroy(mark);
  Destroy(b);
  Step();
  ASSERT_NE(heir, nullptr);
  RunFor(0.5);
  EXPECT_EQ(heir->ticks, 1);
  EXPECT_EQ(markTicks, 0);
}

}  // namespace
}  // namespace engine
