// The order of one frame, and application events reaching behaviours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Points at the running test's log, which the fixture owns. It is null outside a test, and Note
// then drops what it is given, so the registered module can run with nobody listening.
std::vector<std::string>* g_order = nullptr;
void Note(const std::string& s) {
  if (g_order) g_order->push_back(s);
}

// Logs the module steps while a test listens.
class ProbeModule : public RuntimeModule {
 public:
  // The number before the colon is the step of the frame in which the call is expected; OrderProbe
  // and the routines use the same numbering.
  void PumpAsync(float) override { Note("1:pump"); }
  void PhysicsStep(float) override { Note("3:physics"); }
  void Animate(float) override { Note("7:animate"); }
  void CameraPass() override { Note("9:camera"); }
  void EndOfFrame() override { Note("11:end"); }
};
// The constant exists for its initialiser, which registers the module during static
// initialisation, before a test starts a runtime.
const bool kProbe = Runtime::RegisterModule(typeid(ProbeModule), 500,
                                            [] { return std::make_unique<ProbeModule>(); });

class OrderProbe : public Behaviour {
 public:
  void Start() override { Note("2:Start"); }
  void FixedUpdate() override { Note("3:FixedUpdate"); }
  void Update() override { Note("4:Update"); }
  void LateUpdate() override { Note("8:LateUpdate"); }
  void OnDestroy() override { Note("11:OnDestroy"); }
  void Tick() { Note("5:Invoke"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "focus" : "unfocus"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Note("quit"); }
  // Invoke finds its method by text, so Tick has to be described under that name.
  static void describe(TypeBuilder<OrderProbe>& t) { t.method("Tick", &OrderProbe::Tick); }
};
ENGINE_TYPE(OrderProbe);

class FrameOrderTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Listening starts after the base set-up, so nothing logged there gets into the expected
    // order.
    g_order = &order;
  }
  void TearDown() override {
    // Cleared before the base tear-down, where objects that are still alive may log, and before
    // the vector goes away with the fixture.
    g_order = nullptr;
    EngineTest::TearDown();
  }
  std::vector<std::string> order;
};

TEST_F(FrameOrderTest, OneFrameRunsTheElevenStepsInOrder) {
  SetFrameRate(50);  // exactly one fixed step a frame
  GameObject* go = GameObject::Create("Probe");
  auto* p = go->AddComponent<OrderProbe>();
  p->Invoke("Tick", 0);
  auto body = []() -> Routine<> {
    co_await NextFixedStep();
    Note("3:routine(fixed)");
    // Reached in the middle of the frame, this waits for the following one, although step 6 of the
    // current frame is still ahead. The object is gone by then, so neither of the later notes is
    // in the expected list.
    co_await NextFrame();
    Note("6:routine(frame)");
    co_await EndOfFrame();
    Note("10:routine(end)");
  };
  p->StartRoutine(body());
  // At 50 frames a second a frame lasts 0.02 s, so a delay of 0.01 s runs out within this one and
  // OnDestroy comes just before the end-of-frame step.
  Destroy(go, 0.01f);
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{
                       "1:pump", "2:Start", "3:FixedUpdate", "3:routine(fixed)", "3:physics",
                       "4:Update", "5:Invoke", "7:animate", "8:LateUpdate", "9:camera",
                       "11:OnDestroy", "11:end"}));
  order.clear();
}

TEST_F(FrameOrderTest, RoutineStepsFallInTheirPhases) {
  SetFrameRate(50);
  auto* p = GameObject::Create("Probe")->AddComponent<OrderProbe>();
  // Uses up the first frame so that Start is out of the way; the log is cleared before the frame
  // under test.
  Step();
  auto body = []() -> Routine<> {
    co_await NextFrame();
    Note("6:routine(frame)");
    co_await EndOfFrame();
    Note("10:routine(end)");
  };
  // Started between two frames, the routine resumes at step 6 of the very next one and then at
  // step 10 of that same frame.
  p->StartRoutine(body());
  order.clear();
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"1:pump", "3:FixedUpdate", "3:physics", "4:Update",
                                             "6:routine(frame)", "7:animate", "8:LateUpdate",
                                             "9:camera", "10:routine(end)", "11:end"}));
}

TEST_F(FrameOrderTest, FocusPauseAndQuitReachBehaviours) {
  // No frame is stepped in this test, so the callbacks have to come out of the Application calls
  // themselves; Start is therefore missing from the log.
  GameObject::Create("Probe")->AddComponent<OrderProbe>();
  Application::InjectFocus(false);
  Application::InjectPause(true);
  Application::InjectPause(false);
  Application::InjectFocus(true);
  // Quit tells the behaviours and records the request, then returns, which lets the flags be read
  // below.
  Application::Quit();
  EXPECT_EQ(order, (std::vector<std::string>{"unfocus", "pause", "resume", "focus", "quit"}));
  EXPECT_TRUE(Runtime::quitRequested());
  EXPECT_TRUE(Application::isQuitting());
}

}  // namespace
}  // namespace engine
