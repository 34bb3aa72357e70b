// A screen's template read and instantiated as play does when the screen first opens: the upper
// bar's (the largest screen read during a mission, at its end: 288 objects with 314 components,
// 1,477 JSON objects and 4,806 keys in 112 KB), read from its text, beside the bare JSON read of
// the same text into a document; and its instantiation, the copy destroyed outside the timing. The
// templates and assets it uses are loaded once before the timing (by loading it as play does, and
// by a first copy), so that each read or copy counts its own work alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/engine_start.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_read.h"
#include "engine/scene/template_asset.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void StartEngine() { bench_support::StartEngine("template-load"); }

// Starts the engine and reads the upper bar's template file into `file` (its path) and `text`;
// false, with the benchmark skipped, when it is not found.
bool StartWithUpperBarText(benchmark::State& state, std::string& file, std::string& text) {
  StartEngine();
  auto found = engine::Resources::Resolve(CanvasUIUpper::kTemplate, {".tmpl.json"});
  if (!found || !engine::Resources::ReadFile(*found, text) || text.empty()) {
    state.SkipWithError("the upper bar's template is missing");
    return false;
  }
  file = found->string();
  return true;
}

void BM_UpperBarTemplateRead(benchmark::State& state) {
  std::string file, text;
  if (!StartWithUpperBarText(state, file, text)) return;
  auto loaded = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Template::FromText(file, text));
  loaded.reset();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  engine::Runtime::Reset();
}
BENCHMARK(BM_UpperBarTemplateRead)->Unit(benchmark::kMicrosecond);

void BM_UpperBarTemplateBareJsonRead(benchmark::State& state) {
  std::string file, text;
  if (!StartWithUpperBarText(state, file, text)) return;
  for (auto _ : state) {
    nlohmann::json doc;
    benchmark::DoNotOptimize(engine::ReadJsonQuickly(text, doc));
    engine::FreeJson(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  engine::Runtime::Reset();
}
BENCHMARK(BM_UpperBarTemplateBareJsonRead)->Unit(benchmark::kMicrosecond);

void BM_UpperBarTemplateInstantiate(benchmark::State& state) {
  StartEngine();
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
  if (!tmpl || !tmpl->root()) {
    state.SkipWithError("the upper bar's template is missing");
    return;
  }
  engine::DestroyImmediate(
      engine::Instantiate(tmpl->root(), engine::Vector3(), engine::Quaternion()));
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(tmpl->root());
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    engine::DestroyImmediate(copy);
    state.ResumeTiming();
  }
  tmpl.reset();
  engine::Runtime::Reset();
}
BENCHMARK(BM_UpperBarTemplateInstantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
