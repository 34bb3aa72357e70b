// Reading object trees: the same 20,000-object tree written with "children" and with "parent".

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/scene/template_asset.h"

namespace engine {
namespace {

constexpr int kObjects = 20000;
constexpr int kFanOut = 8;  // object i's parent is (i - 1) / 8: five levels below the root

std::string ChildrenForm(int i, const std::vector<std::vector<int>>& kids) {
  std::string text = R"({"name": "O)" + std::to_string(i) + "\"";
  if (!kids[static_cast<size_t>(i)].empty()) {
    text += R"(, "children": [)";
    for (size_t k = 0; k < kids[static_cast<size_t>(i)].size(); ++k) {
      if (k) text += ", ";
      text += ChildrenForm(kids[static_cast<size_t>(i)][k], kids);
    }
    text += "]";
  }
  return text + "}";
}

std::string Document(bool byParent) {
  if (!byParent) {
    std::vector<std::vector<int>> kids(kObjects);
    for (int i = 1; i < kObjects; ++i) kids[static_cast<size_t>((i - 1) / kFanOut)].push_back(i);
    return R"({"format": "template/1", "root": )" + ChildrenForm(0, kids) + "}";
  }
  // The root lists every other object flat in its children, each naming its parent by id.
  std::string text = R"({"format": "template/1", "root": {"id": 1, "name": "O0", "children": [)";
  for (int i = 1; i < kObjects; ++i) {
    if (i > 1) text += ", ";
    text += R"({"id": )" + std::to_string(i + 1) + R"(, "name": "O)" + std::to_string(i) +
            R"(", "parent": )" + std::to_string((i - 1) / kFanOut + 1) + "}";
  }
  return text + "]}}";
}

void BM_TemplateRead20kObjects(benchmark::State& state) {
  Runtime::Reset();
  const std::string text = Document(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(Template::FromText("bench.tmpl.json", text));
  state.SetItemsProcessed(state.iterations() * kObjects);
  Runtime::Reset();
}
BENCHMARK(BM_TemplateRead20kObjects)
    ->ArgName("byParent")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
