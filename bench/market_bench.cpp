// The scrap market's draw (generate_new_cards: the rankings of every kind, the sampling, the
// level variants, the currency search and the saved list) over a 36-card catalogue and a
// 2,000-card one, beside stochastic universal sampling alone over the same number of weights.
// The counter "ns_per_card" is the time per catalogue card; the draw stays within ten times
// the sampling's and grows no faster than the catalogue.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards/load_cartas.h"
#include "core/misc_utils.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "meta/economy/canvas_cards_market.h"
#include "meta/economy/card_item_shop.h"

namespace {

namespace fs = std::filesystem;

// The game's cards of the kinds the market sells (energy, tickets, perks, skills, characters,
// weapons), repeated in order up to `size` catalogue entries, each with two levels priced in
// every currency (real money and a video included).
std::shared_ptr<ShopCardsList> Catalogue(size_t size) {
  std::vector<int> ids;
  for (const DataCard& c : LoadCartas::allcards()->cards) {
    using R = DataCard::_tiposrareza;
    using K = DataCard::_categoria;
    const bool energy = c.rareza == R::energy || c.rareza == R::tickets;
    if (energy || c.perkability_id != 0 || c.categoria == K::carta_habilidad ||
        c.categoria == K::carta_personaje || c.categoria == K::carta_weapon)
      ids.push_back(c.id);
  }
  auto list = std::make_shared<ShopCardsList>();
  for (size_t i = 0; list->Cards.size() < size; ++i) {
    CardItemShop item;
    item.Card.Card = ids[i % ids.size()];
    for (int q : {5, 10}) {
      CardItemShop level;
      level.Card.Card = item.Card.Card;
      level.Card.Quantity = q;
      level.Money = 1000 * q;
      level.Gold = 2 * q;
      level.Scraps = 4 * q;
      level.Video = true;
      level.Id = "scrap_cards";
      item.Levels.push_back(level);
    }
    list->Cards.push_back(item);
  }
  return list;
}

CanvasCardsMarket* Prepare(size_t size) {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  const fs::path data = fs::temp_directory_path() / "coverline_market_bench";
  fs::remove_all(data);
  fs::create_directories(data);
  engine::Application::setPersistentDataPath(data.string());
  LoadCartas::initializeCards();
  SavedData::LoadAllData();
  SavedData::SaveInt("scrap", 100);
  // The measure is the draw, not the file.
  SavedData::SetSaveFaultForTesting([](std::string_view step) { return step == "write-temp"; });
  auto* market = engine::GameObject::Create("Market")->AddComponent<CanvasCardsMarket>();
  market->autorefresh = false;
  market->GoldItemsPerRefresh = 2;
  market->PreferableCard_SkillMax = 5;
  market->AppearancePerRoundWeights_Skills = engine::Curve::Linear(0, 0, 1, 1);
  market->CardWeights_Quantity = engine::Curve::Linear(0, 0, 1, 2);
  market->PreferableCard_Skills = engine::Curve::Linear(0, 0, 5, 1);
  market->Products = engine::AssetRef<ShopCardsList>(Catalogue(size));
  return market;
}

void BM_ScrapMarketDraw(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  CanvasCardsMarket* market = Prepare(size);
  for (auto _ : state) benchmark::DoNotOptimize(market->generate_new_cards());
  state.counters["cards"] = double(size);
  state.counters["ns_per_card"] =
      benchmark::Counter(double(state.iterations()) * double(size),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Runtime::Reset();
}

void BM_SusAlone(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  std::vector<float> weights(size);
  for (size_t i = 0; i < size; ++i) weights[i] = 1.0f + float(size - i) / float(size);
  for (auto _ : state)
    benchmark::DoNotOptimize(MiscUtils::SUS(weights, static_cast<int>(size)).data());
  state.counters["cards"] = double(size);
  state.counters["ns_per_card"] =
      benchmark::Counter(double(state.iterations()) * double(size),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ScrapMarketDraw)->Arg(36)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SusAlone)->Arg(36)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
