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
  }
  ~Folder() {
    engine::Runtime::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string file() const { return (dir / SavedData::kFileName).string(); }
};

Folder& F() {
  static Folder f;
  return f;
}

void BM_BarePugixmlParse(benchmark::State& state) {
  std::string path = F().file();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(path.c_str()));
  }
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMicrosecond);

void BM_BarePugixmlWrite(benchmark::State& state) {
  std::string path = F().file();
  pugi::xml_document doc;
  doc.load_file(path.c_str());
  std::string out = (F().dir / "bare.xml").string();
  for (auto _ : state) benchmark::DoNotOptimize(doc.save_file(out.c_str()));
}
BENCHMARK(BM_BarePugixmlWrite)->Unit(benchmark::kMicrosecond);

void BM_SavedDataLoad(benchmark::State& state) {
  F();
  for (auto _ : state) {
    SavedData::CleanPlayersData();
    benchmark::DoNotOptimize(SavedData::LoadAllData());
  }
}
BENCHMARK(BM_SavedDataLoad)->Unit(benchmark::kMicrosecond);

// The whole protocol: temporary file, read-back check of every entry, replace (the backup is
// throttled to once a minute, so it is not in the loop).
void BM_SavedDataSave(benchmark::State& state) {
  F();
  SavedData::LoadAllData();
  for (auto _ : state) SavedData::saveAllDataLocal();
}
BENCHMARK(BM_SavedDataSave)->Unit(benchmark::kMicrosecond);

}  // namespace
