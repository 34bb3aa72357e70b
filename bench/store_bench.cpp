// The store's catalogue and its panel: IAPManager::ObtainPurchaseableProducts over the content
// (asked when the purchaser connects), and the store panel's strip built over the content and
// over 500 gold products, beside placing the same tiles from a prepared list (instantiate,
// scale, position, hand the product). The strip stays within 2 times the prepared placement.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/rect_transform.h"
#include "meta/economy/gold_item_product_ui.h"
#include "meta/economy/gold_purchases.h"
#include "meta/store/gold_panel_ui.h"
#include "meta/store/iap_manager.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

std::filesystem::path DataFolder() {
  auto p = std::filesystem::temp_directory_path() /
           ("coverline-bench-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(p);
  return p;
}

void FreshEngine() {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Application::setPersistentDataPath(DataFolder().string());
}

// The content's gold products, repeated to `n` (ids of their own).
std::shared_ptr<GoldPurchasesList> Products(int n) {
  const auto content = GoldPurchasesUtils::LoadProducts();
  auto list = std::make_shared<GoldPurchasesList>();
  for (int i = 0; i < n; ++i) {
    GoldPurchase g = content->Purchases[static_cast<size_t>(i) % content->Purchases.size()];
    g.Id += "_" + std::to_string(i);
    list->Purchases.push_back(std::move(g));
  }
  return list;
}

// The frame between two builds, untimed: it ends the tiles the last build destroyed, as the
// game's frames do (without it they would pile up under the strip).
void EndFrame(benchmark::State& state) {
  state.PauseTiming();
  engine::Runtime::Step(1.0 / 60);
  state.ResumeTiming();
}

// The upper bar's store panel, from the bar's template.
GoldPanelUI* Panel() {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
  auto* bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
  return dynamic_cast<GoldPanelUI*>(bar->GoldPanel.get());
}

void BM_ObtainPurchaseableProducts(benchmark::State& state) {
  FreshEngine();
  for (auto _ : state) benchmark::DoNotOptimize(IAPManager::ObtainPurchaseableProducts());
}
BENCHMARK(BM_ObtainPurchaseableProducts);

void BM_StorePanelBuild(benchmark::State& state) {
  FreshEngine();
  GoldPanelUI* panel = Panel();
  panel->loadlocally = false;  // the gold products alone
  panel->SetGoldProducts(Products(static_cast<int>(state.range(0))));
  const engine::DateTime now = engine::DeviceClock::UtcNow();
  for (auto _ : state) {
    panel->loadproducts(now, false);
    EndFrame(state);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StorePanelBuild)->Arg(5)->Arg(500);

void BM_PlaceTilesFromAPreparedList(benchmark::State& state) {
  FreshEngine();
  GoldPanelUI* panel = Panel();
  const auto list = Products(static_cast<int>(state.range(0)));
  std::vector<std::shared_ptr<IPurchaseableProduct>> prepared;
  for (GoldPurchase& g : list->Purchases) prepared.emplace_back(list, &g);
  engine::Transform* parent = panel->ScrollContent->transform();
  std::vector<engine::GameObject*> tiles;
  for (auto _ : state) {
    for (engine::GameObject* t : tiles) engine::Destroy(t);
    tiles.clear();
    float x = 0;
    for (const auto& p : prepared) {
      engine::GameObject* go =
          engine::Instantiate(static_cast<GoldPurchase*>(p.get())->PrefabUI.get(), parent);
      go->transform()->setLocalScale({0.85f, 0.85f, 0.85f});
      go->transform()->setLocalPosition({x, 0, 0});
      go->GetComponent<GoldItemProductUI>()->SetPurchaseableItem(p);
      x += 280;
      tiles.push_back(go);
    }
    EndFrame(state);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlaceTilesFromAPreparedList)->Arg(5)->Arg(500);

}  // namespace
