// Card tables and collection: loading the six definition tables and a collection of 500 owned
// cards, beside a bare parse of the same files (JSON tables, XML collection) in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/cards/load_cartas.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"

namespace {

namespace fs = std::filesystem;

// Measures how long the card loader takes to read its tables and an owned collection, against
// parsing the same files with the bare libraries. A shared fixture writes the files once into a
// temp folder and points the engine's resource roots and save path there. The loader's benchmark
// resets its state in every iteration so that each pass starts from the files, while the bare one
// takes only the paths from the fixture. Both read from disk inside the timed loop.
constexpr const char* kTables[] = {"skill_list", "perks_list", "character_list",
                                   "weapons_list", "card_list", "equipo"};
constexpr int kOwnedCards = 500;

std::string ReadAll(const fs::path& p) {
  std::string out;
  engine::Resources::ReadFile(p, out);  // the same reader the tables use
  return out;
}

// A copy of the game's tables with skill cards added up to 500 cards, and a collection that
// owns all of them.
struct BenchData {
  fs::path root;
  fs::path data;
  // The order matters: the files must be in place before the roots are set, and the loader must be
  // reset and given its folder before allcards() is asked for the list that the collection is made
  // from.
  BenchData() {
    root = fs::temp_directory_path() / "coverline_cards_bench";
    data = root / "save";
    // Leftovers of an earlier run have to go, because copy_file fails when its target already
    // exists.
    fs::remove_all(root);
    fs::create_directories(root / "BenchData");
    fs::create_directories(data);
    fs::path content = fs::path(COVERLINE_CONTENT_DIR) / "Data";
    for (const char* t : kTables)
      fs::copy_file(content / (std::string(t) + ".json"), root / "BenchData" / (std::string(t) + ".json"));
    nlohmann::json cards = nlohmann::json::parse(ReadAll(root / "BenchData" / "card_list.json"));
    nlohmann::json skill = cards["cards"][0];
    // Clones the first card under new ids from 1000 up until the list holds 500. With 20 cards in
    // the file, it would add 480, ids 1000 to 1479.
    for (int id = 1000; static_cast<int>(cards["cards"].size()) < kOwnedCards; ++id) {
      skill["id"] = id;
      cards["cards"].push_back(skill);
    }
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the loader reads it.
    std::ofstream(root / "BenchData" / "card_list.json") << cards.dump(1);

    engine::Resources::SetRoots({root});
    engine::Application::setPersistentDataPath(data.string());
    LoadCartas::Reset();
    LoadCartas::SetTablesFolder("BenchData");
    std::vector<CombinedDataCards> deck;
    for (const DataCard& c : LoadCartas::allcards()->cards)
      deck.push_back({c.id, nullptr, 25, 1, 0, 0});
    // A fixed date rather than the current time keeps the collection's timestamp the same from run
    // to run.
    std::ofstream(data / LoadCartas::kFileName)
        << LoadCartas::Serialize(deck, engine::DateTime(2024, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc));
  }
};

// Built on the first call and then shared, so either benchmark can run alone, and the setup stays
// untimed because both call this before their loop.
BenchData& Data() {
  static BenchData d;
  return d;
}

void BM_LoadTablesAndCollection(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    // Without the reset, later iterations could find the cards already in memory. The folder is
    // set again after it, as in the fixture.
    LoadCartas::Reset();
    LoadCartas::SetTablesFolder("BenchData");
    int rc = LoadCartas::initializeCards();
    // Checks the count as well as the return code, so a partial load can't pass as a fast one. The
    // break is needed because SkipWithError doesn't leave the loop.
    if (rc != LoadCartas::kLoaded || LoadCartas::allyourcards().size() != kOwnedCards) {
      state.SkipWithError("the collection did not load");
      break;
    }
    benchmark::DoNotOptimize(LoadCartas::allyourcards().data());
  }
  state.counters["cards"] = kOwnedCards;
}
BENCHMARK(BM_LoadTablesAndCollection)->Unit(benchmark::kMillisecond);

void BM_BareParseOfTheSameFiles(benchmark::State& state) {
  BenchData& d = Data();
  for (auto _ : state) {
    for (const char* t : kTables) {
      nlohmann::json j = nlohmann::json::parse(ReadAll(d.root / "BenchData" / (std::string(t) + ".json")));
      benchmark::DoNotOptimize(j.size());
    }
    std::string xml = ReadAll(d.data / LoadCartas::kFileName);
    pugi::xml_document doc;
    // load_buffer parses a copy of the text, and the document is new in each iteration, so its
    // allocation and release are timed too.
    benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size()).status);
  }
}
BENCHMARK(BM_BareParseOfTheSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace
