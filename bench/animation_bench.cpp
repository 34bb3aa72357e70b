// One animation step of 500 animators running a soldier-like controller: a looping idle with
// an event, a speed parameter, a curve-driven weight, trigger and exit-time transitions.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"

namespace {

// Receiver for the Idle state's event. describe registers the method under "OnStep", the same name
// that the controller's "fn" gives, so the two must be changed together.
class StepCounter : public engine::Behaviour {
 public:
  int steps = 0;
  void OnStep() { ++steps; }
  static void describe(engine::TypeBuilder<StepCounter>& t) { t.method("OnStep", &StepCounter::OnStep); }
};

}  // namespace
ENGINE_TYPE(StepCounter);

namespace {

const char* kController = R"({"format": "animator/1",
 "parameters": [{"name": "Speed", "type": "float", "default": 1}, {"name": "Reload", "type": "trigger"},
                {"name": "IsAim", "type": "bool"}, {"name": "AimWeight", "type": "float"}],
 "layers": [{"name": "Base Layer", "default": "Idle",
   "states": [{"name": "Idle", "length": 1.2, "loop": true, "speed_param": "Speed",
               "events": [{"t": 0.5, "fn": "OnStep"}]},
              {"name": "Aim", "length": 0.8, "loop": true, "curves": {"AimWeight": [[0, 0], [0.5, 1], [1, 1]]}},
              {"name": "Reloading", "length": 2.0}],
   "transitions": [{"from": "Idle", "to": "Aim", "when": [["IsAim", true]], "duration": 0.2},
                   {"from": "Aim", "to": "Idle", "when": [["IsAim", false]], "duration": 0.2},
                   {"from": "*", "to": "Reloading", "when": [["Reload"]], "duration": 0.1},
                   {"from": "Reloading", "to": "Idle", "exit_time": 0.95, "duration": 0.15}]},
  {"name": "Upper", "weight": 0.5, "states": [{"name": "Breathe", "length": 3, "loop": true}]}]})";

void BM_AnimatorStep500(benchmark::State& state) {
  // Starts from an empty engine, so that only the 500 animators made here are stepped.
  engine::Runtime::Reset();
  auto controller = engine::AnimatorController::FromText("bench.anim.json", kController);
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 500; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Soldier");
    go->AddComponent<StepCounter>();
    auto* a = go->AddComponent<engine::Animator>();
    a->setRuntimeAnimatorController(controller);
    // Speeds run from 0.8 to 1.299, so the idle loops drift apart instead of firing their events
    // in the same frame.
    a->SetFloat("Speed", 0.8f + 0.001f * static_cast<float>(i));
    animators.push_back(a);
  }
  auto* module = engine::Runtime::GetModule<engine::AnimationModule>();
  int frame = 0;
  for (auto _ : state) {
    // A mix of parameter changes like game code makes each frame.
    for (size_t i = 0; i < animators.size(); ++i) {
      engine::Animator* a = animators[i];
      // Flips every 90 frames, shifted by the index: animator 0 aims in frames 0 to 89, while
      // animator 45 stops aiming at frame 45. Transitions are thus spread over the frames.
      a->SetBool("IsAim", ((frame + static_cast<int>(i)) / 90) % 2 == 0);
      // Each animator reloads once in 400 frames, which makes one or two triggers a frame:
      // animators 0 and 400 in frame 0, only animator 100 in frame 300.
      if ((frame + static_cast<int>(i)) % 400 == 0) a->SetTrigger("Reload");
    }
    module->Animate(1.0f / 60.0f);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * 500);
  // The rate is animator steps per second, and inverting it gives the seconds for one: 500
  // animators stepped in 1 ms come to 2 microseconds each.
  state.counters["ns_per_animator"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 500, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Clears the 500 soldiers so that they don't remain for a benchmark that runs later in the same
  // program.
  engine::Runtime::Reset();
}
BENCHMARK(BM_AnimatorStep500)->Unit(benchmark::kMicrosecond);

}  // namespace
