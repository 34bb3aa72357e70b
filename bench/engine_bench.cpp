// Engine hot paths: the frame step, routines, template instantiation, transform reads.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/template_asset.h"

namespace engine {
namespace {

class BenchSpinner : public Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * Time::deltaTime(); }
  static void describe(TypeBuilder<BenchSpinner>& t) { t.field("angle", &BenchSpinner::angle); }
};
ENGINE_TYPE(BenchSpinner);

class BenchLink : public Behaviour {
 public:
  Ref<Transform> next;
  Ref<BenchLink> peer;
  float weight = 1;
  static void describe(TypeBuilder<BenchLink>& t) {
    t.field("next", &BenchLink::next)
        .field("peer", &BenchLink::peer)
        .field("weight", &BenchLink::weight);
  }
};
ENGINE_TYPE(BenchLink);

void FreshEngine() {
  Runtime::Reset();
}

// One frame with 10,000 started components that each have an Update.
void BM_FrameWith10kUpdates(benchmark::State& state) {
  FreshEngine();
  for (int i = 0; i < 10000; ++i) GameObject::Create("Spinner")->AddComponent<BenchSpinner>();
  Runtime::Step(1.0 / 60);
  for (auto _ : state) Runtime::Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 10000);
  FreshEngine();
}
BENCHMARK(BM_FrameWith10kUpdates)->Unit(benchmark::kMicrosecond);

// One frame with N started components that each have an Update; "perComponent" is the frame's
// time divided by N, which should not grow with N.
void BM_FrameUpdatesPerComponent(benchmark::State& state) {
  FreshEngine();
  const auto n = state.range(0);
  for (int64_t i = 0; i < n; ++i) GameObject::Create("Spinner")->AddComponent<BenchSpinner>();
  Runtime::Step(1.0 / 60);
  for (auto _ : state) Runtime::Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["perComponent"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  FreshEngine();
}
BENCHMARK(BM_FrameUpdatesPerComponent)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgNames({"components"})
    ->Unit(benchmark::kMicrosecond);

// Look-ups in a scene of N objects of which 30 carry the component and tag asked for (half of
// them of a derived type); their cost should follow the 30 found, not N.
class BenchTarget : public Behaviour {};
ENGINE_TYPE_PLAIN(BenchTarget);
class BenchTargetDerived : public BenchTarget {
 public:
  static void describe(TypeBuilder<BenchTargetDerived>& t) { t.base<BenchTarget>(); }
};
ENGINE_TYPE(BenchTargetDerived);

void LookupScene(int64_t objects) {
  FreshEngine();
  const int64_t every = objects / 30;
  for (int64_t i = 0; i < objects; ++i) {
    GameObject* go = GameObject::Create("Filler");
    go->AddComponent<BenchLink>();
    if (i % every == every - 1 && i / every < 30) {
      go->setTag("Soldier");
      if (i / every % 2)
        go->AddComponent<BenchTargetDerived>();
      else
        go->AddComponent<BenchTarget>();
    }
  }
}

enum class Lookup { AllOfType, OneOfType, AllWithTag, OneWithTag };

template <Lookup kind>
void BM_Lookup(benchmark::State& state) {
  LookupScene(state.range(0));
  size_t found = 0;
  for (auto _ : state) {
    if constexpr (kind == Lookup::AllOfType) found = FindObjectsOfType<BenchTarget>().size();
    if constexpr (kind == Lookup::OneOfType) found = FindObjectOfType<BenchTarget>() != nullptr;
    if constexpr (kind == Lookup::AllWithTag)
      found = GameObject::FindGameObjectsWithTag("Soldier").size();
    if constexpr (kind == Lookup::OneWithTag) found = GameObject::FindWithTag("Soldier") != nullptr;
    benchmark::DoNotOptimize(found);
  }
  const size_t expected = kind == Lookup::AllOfType || kind == Lookup::AllWithTag ? 30 : 1;
  if (found != expected) state.SkipWithError("the look-up found the wrong number of objects");
  FreshEngine();
}
BENCHMARK(BM_Lookup<Lookup::AllOfType>)
    ->Name("BM_FindObjectsOfType")
    ->RangeMultiplier(10)
    ->Range(200, 20000)
    ->ArgNames({"objects"});
BENCHMARK(BM_Lookup<Lookup::OneOfType>)
    ->Name("BM_FindObjectOfType")
    ->RangeMultiplier(10)
    ->Range(200, 20000)
    ->ArgNames({"objects"});
BENCHMARK(BM_Lookup<Lookup::AllWithTag>)
    ->Name("BM_FindGameObjectsWithTag")
    ->RangeMultiplier(10)
    ->Range(200, 20000)
    ->ArgNames({"objects"});
BENCHMARK(BM_Lookup<Lookup::OneWithTag>)
    ->Name("BM_FindWithTag")
    ->RangeMultiplier(10)
    ->Range(200, 20000)
    ->ArgNames({"objects"});

// GetComponent of a behaviour added after a few others, by its exact type.
void BM_GetComponentExact(benchmark::State& state) {
  FreshEngine();
  GameObject* go = GameObject::Create("Holder");
  go->AddComponent<BenchLink>();
  go->AddComponent<BenchSpinner>();
  go->AddComponent<BenchTarget>();
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<BenchTarget>());
  FreshEngine();
}
BENCHMARK(BM_GetComponentExact);

// An event with four code listeners fired once.
void BM_EventInvokeFourListeners(benchmark::State& state) {
  Event<int> e;
  int sum = 0;
  for (int i = 0; i < 4; ++i) e.AddListener([&sum](int v) { sum += v; });
  for (auto _ : state) {
    e.Invoke(1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EventInvokeFourListeners);

Routine<> WaitLong() {
  for (;;) co_await WaitSeconds(1e6f);
}

// One frame with 10,000 routines waiting on seconds of game time.
void BM_FrameWith10kWaitingRoutines(benchmark::State& state) {
  FreshEngine();
  auto* owner = GameObject::Create("Owner")->AddComponent<BenchSpinner>();
  for (int i = 0; i < 10000; ++i) owner->StartRoutine(WaitLong());
  Runtime::Step(1.0 / 60);
  for (auto _ : state) Runtime::Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 10000);
  FreshEngine();
}
BENCHMARK(BM_FrameWith10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

// A template of 50 objects in a chain, each linking to the next object and to a peer component.
std::string FiftyObjectTemplate() {
  std::string children;
  for (int i = 2; i <= 50; ++i) {
    int next = i < 50 ? i + 1 : 1;
    children += std::string(i > 2 ? "," : "") + R"({"id": )" + std::to_string(i) +
                R"(, "name": "N)" + std::to_string(i) + R"(", "transform": {"p": [1, 0, 0]},)" +
                R"( "components": [{"type": "BenchLink", "fields": {"next": {"ref": )" +
                std::to_string(next) + R"(}, "peer": {"ref": )" +
                std::to_string(i == 2 ? 50 : i - 1) + R"(, "comp": "BenchLink"}, "weight": 2}}]})";
  }
  return R"({"format": "template/1", "root": {"id": 1, "name": "Root", "components": [)"
         R"({"type": "BenchLink", "fields": {"next": {"ref": 2}, "peer": {"ref": 2, "comp": "BenchLink"}}}],)"
         R"( "children": [)" +
         children + "]}}";
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
  FreshEngine();
  auto tmpl = Template::FromText("bench.tmpl.json", FiftyObjectTemplate());
  for (auto _ : state) {
    GameObject* copy = Instantiate(tmpl->root());
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 50);
  tmpl.reset();
  FreshEngine();
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

// World position of the leaf of a 6-deep hierarchy after its root moved (worst case: every
// level recomputed) and when nothing changed (cached).
void BM_WorldPositionSixDeep(benchmark::State& state) {
  FreshEngine();
  const bool moveRoot = state.range(0) != 0;
  Transform* root = GameObject::Create("L0")->transform();
  Transform* leaf = root;
  for (int i = 1; i < 6; ++i) {
    Transform* t = GameObject::Create("L" + std::to_string(i))->transform();
    t->SetParent(leaf, false);
    t->setLocalPosition(Vector3(0, 1, 0));
    t->setLocalRotation(Quaternion::Euler(0, 30, 0));
    t->setLocalScale(Vector3(1, 2, 1));
    leaf = t;
  }
  float x = 0;
  for (auto _ : state) {
    if (moveRoot) root->setLocalPosition(Vector3(x += 0.001f, 0, 0));
    benchmark::DoNotOptimize(leaf->position());
  }
  state.SetItemsProcessed(state.iterations());
  FreshEngine();
}
BENCHMARK(BM_WorldPositionSixDeep)->Arg(0)->Arg(1)->ArgNames({"rootMoved"});

}  // namespace
}  // namespace engine
