// The reward screen's crate by parameters (five cards drawn from a card list with the drop
// engine's factors, exclusions and low-probability cards) over the game's 37-card list and over
// a 3,000-card catalogue, beside a plain loop that walks the same cards as often and sums the
// same weights (base times rarity and category factors, the unlocked owner's included). The
// counter "ns_per_card" is the time of one card's weighing in a draw; the crate's stays within
// three times the plain loop's.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "meta/economy/canvas_ui_recompensa.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTables[] = {"skill_list",   "perks_list", "character_list",
                                   "weapons_list", "card_list",  "equipo"};
constexpr int kCardsShown = 5;
constexpr int kBigCatalogue = 3000;

std::string ReadAll(const fs::path& p) {
  std::string out;
  engine::Resources::ReadFile(p, out);
  return out;
}

// The game's tables, and a copy whose card list is grown to 3,000 cards by repeating its cards
// (characters and weapons included) under new ids; the player owns a third of them.
struct BenchTables {
  fs::path root;
  BenchTables() {
    root = fs::temp_directory_path() / "coverline_rewards_bench";
    fs::remove_all(root);
    const fs::path content = fs::path(COVERLINE_CONTENT_DIR) / "Data";
    for (const char* folder : {"Small", "Big"}) {
      fs::create_directories(root / folder);
      for (const char* t : kTables)
        fs::copy_file(content / (std::string(t) + ".json"),
                      root / folder / (std::string(t) + ".json"));
    }
    nlohmann::json cards = nlohmann::json::parse(ReadAll(root / "Big" / "card_list.json"));
    const nlohmann::json originals = cards["cards"];
    for (int id = 10000; static_cast<int>(cards["cards"].size()) < kBigCatalogue; ++id) {
      nlohmann::json copy = originals[size_t(id) % originals.size()];
      if (copy["rareza"].is_string() && copy["categoria"] == "carta_otras") continue;
      copy["id"] = id;
      cards["cards"].push_back(copy);
    }
    std::ofstream(root / "Big" / "card_list.json") << cards.dump(1);
  }
};

const BenchTables& Tables() {
  static BenchTables t;
  return t;
}

// A fresh engine over the tables of `folder`, with a saved store whose saves stop before they
// write (the measure is the draw, not the file) and a collection owning every third card.
void Prepare(const char* folder) {
  const BenchTables& t = Tables();
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);  // the layer names of the tables
  engine::Runtime::Reset();
  engine::Resources::SetRoots({t.root, fs::path(COVERLINE_CONTENT_DIR)});
  const fs::path data = t.root / (std::string(folder) + "_save");
  fs::remove_all(data);
  fs::create_directories(data);
  engine::Application::setPersistentDataPath(data.string());
  LoadCartas::SetTablesFolder(folder);
  LoadCartas::initializeCards();
  std::vector<CombinedDataCards> deck;
  const std::vector<DataCard>& all = LoadCartas::allcards()->cards;
  for (size_t i = 0; i < all.size(); i += 3) deck.push_back({all[i].id, nullptr, 4, 1, 0, 0});
  LoadCartas::SetDeck(deck);
  SavedData::LoadAllData();
  SavedData::SetSaveFaultForTesting([](std::string_view step) { return step == "write-temp"; });
}

std::vector<const DataCard*> CardList() {
  std::vector<const DataCard*> list;
  for (const DataCard& c : LoadCartas::allcards()->cards) list.push_back(&c);
  return list;
}

void BM_CrateByParameters(benchmark::State& state, const char* folder) {
  Prepare(folder);
  const std::vector<const DataCard*> list = CardList();
  const std::vector<const DataCard*> rare = {list.front()};
  CanvasUIRecompensa* screen =
      engine::GameObject::Create("Rewards")->AddComponent<CanvasUIRecompensa>();
  for (auto _ : state) {
    screen->CreateSorterCardsFromCofre(kCardsShown, 0, true, 1, &list, nullptr, &rare,
                                       CanvasUIRecompensa::origenCofre::MercadoNegro);
    benchmark::DoNotOptimize(screen->RandomSortedCards.data());
  }
  state.counters["cards"] = double(list.size());
  state.counters["ns_per_card"] =
      benchmark::Counter(double(state.iterations()) * kCardsShown * double(list.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Runtime::Reset();
}

// The weight a pick gives a card: its base times its rarity and category factors.
float PlainWeight(const DataCard& c) {
  using R = DataCard::_tiposrareza;
  using K = DataCard::_categoria;
  float w = c.porcentajeAparicion;
  if (c.rareza == R::azul) w *= 0.75f;
  if (c.rareza == R::dorada) w *= 0.5f;
  if (c.rareza == R::morada || c.rareza == R::roja) w *= 0.2f;
  if (c.categoria == K::carta_temporal) w *= 0.85f;
  if (c.categoria == K::carta_weapon) w *= 0.1f;
  if (c.rareza == R::energy) w *= 4.1f;
  if ((c.categoria == K::carta_personaje || c.categoria == K::carta_weapon) &&
      LoadCartas::isCharacterOrWeaponUnlocked(&c))
    w *= 0.05f;
  return w;
}

// The same walk without the drop engine: each draw's cards weighed and summed.
void BM_PlainWeightSum(benchmark::State& state, const char* folder) {
  Prepare(folder);
  const std::vector<const DataCard*> list = CardList();
  for (auto _ : state) {
    float total = 0;
    for (int draw = 0; draw < kCardsShown; ++draw)
      for (const DataCard* c : list) total += PlainWeight(*c);
    benchmark::DoNotOptimize(total);
  }
  state.counters["cards"] = double(list.size());
  state.counters["ns_per_card"] =
      benchmark::Counter(double(state.iterations()) * kCardsShown * double(list.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Runtime::Reset();
}

BENCHMARK_CAPTURE(BM_CrateByParameters, GameList, "Small")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlainWeightSum, GameList, "Small")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrateByParameters, Catalogue3000, "Big")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlainWeightSum, Catalogue3000, "Big")->Unit(benchmark::kMicrosecond);

}  // namespace
