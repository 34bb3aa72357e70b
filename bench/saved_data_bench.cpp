// Load and save of a saved store of 5,000 entries, beside a bare pugixml parse and write of the
// same file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>

#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"

namespace {

constexpr int kEntries = 5000;

// The folder with the store file, written once for all the benchmarks.
struct Folder {
  std::filesystem::path dir;
  Folder() {
    dir = std::filesystem::temp_directory_path() /
          ("coverline-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Runtime::Reset();
    engine::Debug::SetEcho(false);
    engine::Application::setPersistentDataPath(dir.string());
    SavedData::LoadAllData();
    for (int i = 0; i < kEntries; ++i) {
      std::string key = "key_" + std::to_string(i);
      switch (i % 5) {
        case 0: SavedData::SaveInt(key, i * 7); break;
        case 1: SavedData::SaveLong(key, 133500000000000000LL + i); break;
        case 2: SavedData::SaveFloat(key, static_cast<float>(i) * 0.37f); break;
        case 3: SavedData::SaveBool(key, i % 2 == 0); break;
        default: SavedData::SaveString(key, "nick <" + std::to_string(i) + "> & 名字"); break;
      }
    }
    SavedData::saveAllDataLocal();
    written = SavedData::lastSaveSucceeded();
  }
  ~Folder() {
    engine::Runtime::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string file() const { return (dir / SavedData::kFileName).string(); }
  bool written = false;
};

Folder& F() {
  static Folder f;
  return f;
}

// Every benchmark starts from a fresh engine pointed at the folder: an earlier benchmark may
// have reset the engine (which forgets the data folder) or pointed it elsewhere, and the store
// may be loaded or marked failed. False (with the benchmark skipped) when the store file is not
// there.
bool Ready(benchmark::State& state) {
  Folder& f = F();
  engine::Runtime::Reset();
  engine::Debug::SetEcho(false);
  engine::Application::setPersistentDataPath(f.dir.string());
  if (!f.written || !std::filesystem::exists(f.file())) {
    state.SkipWithError("the store file could not be written");
    return false;
  }
  return true;
}

void BM_BarePugixmlParse(benchmark::State& state) {
  if (!Ready(state)) return;
  std::string path = F().file();
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
      state.SkipWithError("pugixml could not parse the store file");
      break;
    }
  }
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMicrosecond);

void BM_BarePugixmlWrite(benchmark::State& state) {
  if (!Ready(state)) return;
  std::string path = F().file();
  pugi::xml_document doc;
  doc.load_file(path.c_str());
  std::string out = (F().dir / "bare.xml").string();
  for (auto _ : state) benchmark::DoNotOptimize(doc.save_file(out.c_str()));
}
BENCHMARK(BM_BarePugixmlWrite)->Unit(benchmark::kMicrosecond);

void BM_SavedDataLoad(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    SavedData::CleanPlayersData();
    if (SavedData::LoadAllData() != SavedData::kLoaded || SavedData::LoadedFromBackup()) {
      state.SkipWithError("the store did not load from its main file");
      break;
    }
  }
  if (SavedData::datos().size() != kEntries + 1)  // with the timestamp
    state.SkipWithError("the store did not load every entry");
}
BENCHMARK(BM_SavedDataLoad)->Unit(benchmark::kMicrosecond);

// The whole protocol: temporary file, read-back check of every entry, replace (the backup is
// throttled to once a minute, so it is not in the loop).
void BM_SavedDataSave(benchmark::State& state) {
  if (!Ready(state)) return;
  if (SavedData::LoadAllData() != SavedData::kLoaded) {
    state.SkipWithError("the store did not load");
    return;
  }
  for (auto _ : state) {
    SavedData::saveAllDataLocal();
    if (!SavedData::lastSaveSucceeded()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK(BM_SavedDataSave)->Unit(benchmark::kMicrosecond);

}  // namespace
