// UI event dispatch: a click (hit test, pointer down, up and click) among 2,000 UI elements.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/support/ui_boxes.h"

namespace engine {
namespace {

using coverline::testing::UiBox;

int g_clicks = 0;

void AddButton(RectTransform* rt) {
  rt->gameObject()->AddComponent<Image>();
  rt->gameObject()->AddComponent<Button>()->onClick.AddListener([] { ++g_clicks; });
}

// 2,000 buttons stacked over one point; the click goes to the last drawn.
void BM_ClickTopmostOf2000Stacked(benchmark::State& state) {
  Runtime::Reset();
  RectTransform* canvas = RectTransform::Create("Canvas");
  canvas->gameObject()->AddComponent<Canvas>();
  for (int i = 0; i < 2000; ++i) AddButton(UiBox("B" + std::to_string(i), canvas, {100, 100, 200, 80}));
  g_clicks = 0;
  for (auto _ : state) EventSystem::ClickAt({150, 120});
  if (g_clicks != static_cast<int>(state.iterations())) state.SkipWithError("clicks were lost");
  Runtime::Reset();
}
BENCHMARK(BM_ClickTopmostOf2000Stacked);

// 2,000 buttons in 40 panels of 50, side by side; the click lands in the first panel, so the hit
// test walks past the 1,950 drawn above it.
void BM_ClickFirstDrawnOf2000InPanels(benchmark::State& state) {
  Runtime::Reset();
  RectTransform* canvas = RectTransform::Create("Canvas");
  canvas->gameObject()->AddComponent<Canvas>();
  for (int p = 0; p < 40; ++p) {
    RectTransform* panel = UiBox("P" + std::to_string(p), canvas, {(p % 8) * 160.0f, (p / 8) * 140.0f, 160, 140});
    for (int i = 0; i < 50; ++i)
      AddButton(UiBox("B" + std::to_string(i), panel, {(i % 10) * 16.0f, (i / 10) * 28.0f, 16, 28}));
  }
  g_clicks = 0;
  for (auto _ : state) EventSystem::ClickAt({8, 14});
  if (g_clicks != static_cast<int>(state.iterations())) state.SkipWithError("clicks were lost");
  Runtime::Reset();
}
BENCHMARK(BM_ClickFirstDrawnOf2000InPanels);

}  // namespace
}  // namespace engine
