// The preference file (prefs.json): read, written and read again, every value the file gave
// must come back as it was read (a refused one as it stood in the file), and a second write of
// what the first wrote must give the same text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fz = coverline::fuzz;

std::string ReadBack(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the file now in the data folder and writes it again; the text written.
std::string ReadAndWrite(const std::filesystem::path& file, bool& unreadable) {
  engine::Prefs::Reset();
  engine::Debug::ClearCaptured();
  engine::Prefs::HasKey("");  // reads the file
  unreadable = engine::Debug::HasLine("is unreadable", engine::LogLevel::Warning);
  if (!engine::Prefs::Save()) std::abort();  // a full scratch disk is not a loader fault
  return ReadBack(file);
}

void Fail(const char* what) {
  std::fprintf(stderr, "prefs fuzz: %s\n", what);
  std::abort();
}

// `written` holds exactly the values of `read`, each as the store keeps it: ints and strings
// equal, floats equal as floats (a null is a non-finite float).
void CheckSameValues(const nlohmann::json& read, const nlohmann::json& written) {
  for (const char* table : {"ints", "floats", "strings"}) {
    const nlohmann::json& in = read.contains(table) ? read[table] : nlohmann::json::object();
    const nlohmann::json& out = written.at(table);
    for (auto e = out.begin(); e != out.end(); ++e) {
      if (!in.contains(e.key())) Fail("a key the file did not hold was written");
      const nlohmann::json& a = in[e.key()];
      const nlohmann::json& b = e.value();
      if (a == b) continue;
      const bool sameFloat =
          std::string(table) == "floats" && a.is_number() && b.is_number() &&
          static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
      if (!sameFloat) Fail("a value was written as something else than it read");
    }
    for (auto e = in.begin(); e != in.end(); ++e)
      // A key of two tables is kept in one.
      if (!out.contains(e.key())) {
        bool elsewhere = false;
        for (const char* other : {"ints", "floats", "strings"})
          elsewhere = elsewhere || written.at(other).contains(e.key());
        if (!elsewhere) Fail("a value the file held was not written");
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fz::StartEngine();
  static const bool capturing = [] {
    engine::Debug::SetCapture(true);
    return true;
  }();
  (void)capturing;
  const std::filesystem::path dir = fz::ScratchDir() / "prefs";
  const std::filesystem::path file = dir / "prefs.json";
  engine::Application::setPersistentDataPath(dir.string());
  fz::WriteFile(file, fz::Text(data, size));

  bool unreadable = false;
  const std::string first = ReadAndWrite(file, unreadable);
  const nlohmann::json written = nlohmann::json::parse(first, nullptr, false);
  if (written.is_discarded()) Fail("the written file does not parse");
  if (!unreadable) CheckSameValues(nlohmann::json::parse(fz::Text(data, size)), written);

  bool again = false;
  if (ReadAndWrite(file, again) != first || again) Fail("a second write changed the file");
  engine::Prefs::Reset();
  return 0;
}
