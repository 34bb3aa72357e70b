/*
 * Keeps key-value preferences of three types in memory, backed by one JSON file with a table per
 * type. The first access loads the file through Load and ReadFile, and getters then answer from
 * the map by way of Find. A setter or delete that changes something rewrites the whole file at
 * once through Serialise and Write. A key lives in either the values or the refused values, not
 * both, and loading, setting and deleting keep it so.
 */
#include "engine/platform/prefs.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>
#include <vector>

#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/file_write.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// A value of the file that is out of its type's range: not read, and written back as it stood
// until its key is set or deleted.
struct Refused {
  std::string table;
  nlohmann::json value;
};
using RefusedValues = std::map<std::string, Refused, std::less<>>;

struct State {
  bool loaded = false;
  std::string path;
  Values values;          // ordered, so the file is stable
  RefusedValues refused;  // keys not in `values`
};

State& S() {
  static State state;
  return state;
}

// Reads the file into `values` and `refused` (with a line for each refused value in `notes`); on
// failure returns the reason and leaves both empty.
std::string ReadFile(const std::string& path, Values& values, RefusedValues& refused,
                     std::vector<std::string>& notes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open it";
  std::stringstream buffer;
  buffer << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "the top level is not an object";
  // Filled aside and moved out at the end, so an error halfway hands over nothing.
  Values out;
  RefusedValues outRefused;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& table = it.key();
    if (table != "ints" && table != "floats" && table != "strings") {
      return "unknown table \"" + table + "\"";
    }
    if (!it->is_object()) return "\"" + table + "\" is not an object";
    for (auto e = it->begin(); e != it->end(); ++e) {
      const std::string where = "\"" + table + "\".\"" + e.key() + "\"";
      auto refuse = [&](const char* range) {
        notes.push_back(where + " is " + e->dump() + ", beyond " + range +
                        "; it is not read, and kept in the file as it is");
        // A key can stand in several tables, and the one read last wins. The parsed object
        // iterates in name order (floats, ints, strings), so a refused int here displaces a float
        // of the same key.
        out.erase(e.key());
        outRefused[e.key()] = Refused{table, *e};
      };
      if (table == "ints") {
        if (!e->is_number_integer()) return where + " is not an integer";
        // An unsigned number above the signed range would read back as negative.
        const bool fits = e->is_number_unsigned()
                              ? e->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                              : e->get<int64_t>() >= INT32_MIN && e->get<int64_t>() <= INT32_MAX;
        // 3000000000 is refused here, while 2147483647 passes.
        if (!fits) {
          refuse("the range of an int");
          continue;
        }
        out[e.key()] = static_cast<int>(e->get<int64_t>());
      } else if (table == "floats") {
        // JSON has no NaN or infinity; the writer turns them into null, read back as NaN.
        if (e->is_null()) {
          out[e.key()] = std::numeric_limits<float>::quiet_NaN();
        } else {
          if (!e->is_number()) return where + " is not a number";
          const double v = e->get<double>();
          if (std::fabs(v) > std::numeric_limits<float>::max()) {
            refuse("the range of a float");
            continue;
          }
          out[e.key()] = static_cast<float>(v);
        }
      } else {
        if (!e->is_string()) return where + " is not a string";
        out[e.key()] = e->get<std::string>();
      }
      // An accepted value displaces a refused one of the same key from an earlier table.
      outRefused.erase(e.key());
    }
  }
  values = std::move(out);
  refused = std::move(outRefused);
  return {};
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  // Set before the read, so an unreadable file is reported once and later calls work on the empty
  // maps.
  s.loaded = true;
  s.path = Application::persistentDataPath() + "/prefs.json";
  s.values.clear();
  s.refused.clear();
  if (access(s.path.c_str(), F_OK) != 0) return;  // no file yet: a fresh store
  std::vector<std::string> notes;
  const std::string problem = ReadFile(s.path, s.values, s.refused, notes);
  if (!problem.empty()) {
    Debug::LogWarning("Prefs: " + s.path + " is unreadable (" + problem +
                      "); starting with empty preferences");
    return;
  }
  for (const std::string& note : notes) Debug::LogWarning("Prefs: " + s.path + ": " + note);
}

std::string Serialise() {
  // Each table in key order, the refused values among the others.
  std::map<std::string, nlohmann::ordered_json, std::less<>> tables[3];
  auto table = [&](std::string_view name) -> auto& {
    return tables[name == "ints" ? 0 : name == "floats" ? 1 : 2];
  };
  for (const auto& [key, value] : S().values) {
    if (const int* i = std::get_if<int>(&value)) {
      tables[0][key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      // The float widens to double: 0.1f is written as 0.10000000149011612 and narrows back to the
      // same float.
      tables[1][key] = *f;
    } else {
      tables[2][key] = std::get<std::string>(value);
    }
  }
  for (const auto& [key, refused] : S().refused) table(refused.table)[key] = refused.value;
  // The three tables are written even when empty, and ordered_json keeps them in this order
  // instead of sorting the names.
  nlohmann::ordered_json doc = {{"ints", nlohmann::ordered_json::object()},
                                {"floats", nlohmann::ordered_json::object()},
                                {"strings", nlohmann::ordered_json::object()}};
  const char* names[3] = {"ints", "floats", "strings"};
  for (int t = 0; t < 3; ++t)
    for (auto& [key, value] : tables[t]) doc[names[t]][key] = std::move(value);
  return doc.dump(2) + "\n";
}

// On failure the values stay in memory, so a later Save can try again. Setters and deletes ignore
// the result.
bool Write() {
  const std::string problem = WriteFileAtomically(S().path, Serialise());
  if (!problem.empty()) {
    Debug::LogError("Prefs: could not save " + S().path + " (" + problem +
                    "); the previous file is kept");
    return false;
  }
  return true;
}

// Gives nullptr for a missing key and also for one of another type: after SetInt("n", 3),
// GetFloat("n", 0.5f) returns 0.5. The pointer leads into the map, so callers copy the value
// before the next change.
template <typename T>
const T* Find(std::string_view key) {
  Load();
  const auto it = S().values.find(key);
  return it == S().values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Set(std::string_view key, Value value) {
  Load();
  const auto it = S().values.find(key);
  // Variants are equal only when type and value both match, so float 1 over int 1 is a change and
  // gets written. NaN differs from itself, so setting it again writes again.
  if (it != S().values.end() && it->second == value) return;  // nothing changes on disk
  if (const auto r = S().refused.find(key); r != S().refused.end()) S().refused.erase(r);
  S().values.insert_or_assign(std::string(key), std::move(value));
  Write();
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) {
  Load();
  return S().values.find(key) != S().values.end();
}

void Prefs::DeleteKey(std::string_view key) {
  Load();
  const auto it = S().values.find(key);
  const auto r = S().refused.find(key);
  // An unknown key returns without a write; a refused one, which HasKey reports as absent, is
  // still deleted.
  if (it == S().values.end() && r == S().refused.end()) return;
  if (it != S().values.end()) S().values.erase(it);
  if (r != S().refused.end()) S().refused.erase(r);
  Write();
}

void Prefs::DeleteAll() {
  Load();
  S().values.clear();
  S().refused.clear();
  // Leaves a file with three empty tables rather than removing it.
  Write();
}

// Writes even when nothing changed, which creates the file for a fresh store.
bool Prefs::Save() {
  Load();
  return Write();
}

// Once loaded, the path stays fixed even if the data folder changes; before that it is worked out
// without loading.
std::string Prefs::FilePath() {
  if (S().loaded) return S().path;
  return Application::persistentDataPath() + "/prefs.json";
}

// Forgets the copy in memory without touching the file; the next access loads it again.
void Prefs::Reset() { S() = State{}; }

}  // namespace engine
