// Mission documents: reading the largest campaign document into a configuration and its
// records, beside a bare XML parse of the same text.

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "missions/definitions/mission_document.h"
#include "missions/definitions/mission_writer.h"

namespace {

// The path and whole content of one document; both stay empty when no document was found, and
// callers test the text for that.
struct Largest {
  std::string file;
  std::string text;
};

// The campaign's mission documents; empty when the folder is not there.
std::filesystem::path MissionsFolder() {
  std::filesystem::path missions = std::filesystem::path(COVERLINE_CONTENT_DIR) / "missions";
  std::error_code ec;
  // The error_code overload makes a missing folder answer false instead of throwing.
  return std::filesystem::is_directory(missions, ec) ? missions : std::filesystem::path();
}

// The search and the read happen once, on the first call, and later calls share the same text.
// Benchmarks call this before their timing loop, so the disk work is never timed.
const Largest& LargestDocument() {
  static const Largest largest = [] {
    Largest out;
    std::filesystem::path root = MissionsFolder();
    if (root.empty()) return out;
    std::uintmax_t best = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      // Best starts at 0, so an empty file is never chosen, and of equal sizes the first one met
      // stays: sizes 0, 300, 300 keep the second file.
      if (e.path().extension() != ".xml" || e.file_size() <= best) continue;
      best = e.file_size();
      out.file = e.path().string();
    }
    // Binary mode keeps line ends as stored, so the text's length is the file's byte count.
    std::ifstream in(out.file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    out.text = ss.str();
    return out;
  }();
  return largest;
}

// The document, or the benchmark skipped when content/missions is not found.
const Largest* Document(benchmark::State& state) {
  const Largest& doc = LargestDocument();
  if (doc.text.empty()) {
    state.SkipWithError("content/missions not found");
    return nullptr;
  }
  return &doc;
}

void BM_MissionDocumentRead(benchmark::State& state) {
  const Largest* found = Document(state);
  if (!found) return;
  const Largest& doc = *found;
  for (auto _ : state) {
    // Made anew in each iteration so that records do not pile up from one read to the next;
    // building and freeing them is timed too.
    MissionConfigData config;
    MissionRecords records;
    auto parsed = MissionDocument::Parse(doc.text, doc.file);
    MissionDocument::Read(*parsed, doc.file, MissionDocument::Part::Full, config, &records);
    benchmark::DoNotOptimize(records.enemiesData.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.text.size()));
  state.SetLabel(std::filesystem::path(doc.file).filename().string());
}
BENCHMARK(BM_MissionDocumentRead);

void BM_MissionDocumentBareXmlParse(benchmark::State& state) {
  const Largest* found = Document(state);
  if (!found) return;
  const Largest& doc = *found;
  for (auto _ : state) {
    pugi::xml_document parsed;
    // load_buffer parses a private copy, so the shared text stays intact for the next iteration.
    benchmark::DoNotOptimize(parsed.load_buffer(doc.text.data(), doc.text.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.text.size()));
}
BENCHMARK(BM_MissionDocumentBareXmlParse);

void BM_MissionDocumentWrite(benchmark::State& state) {
  const Largest* found = Document(state);
  if (!found) return;
  const Largest& doc = *found;
  MissionConfigData config;
  MissionRecords records;
  // Read once outside the loop, so only the writing is timed.
  MissionDocument::Read(*MissionDocument::Parse(doc.text, doc.file), doc.file,
                        MissionDocument::Part::Full, config, &records);
  for (auto _ : state) benchmark::DoNotOptimize(MissionWriter::Write(config, records));
}
BENCHMARK(BM_MissionDocumentWrite);

}  // namespace
