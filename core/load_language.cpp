/*
 * Looks up display texts by key in a table parsed once from an XML resource. LoadTable indexes the
 * rows and then settles the current language, and gettext triggers that load on first use. A
 * lookup tries the current language, then English, then returns the key itself. The index points
 * into the parsed document, so the two are kept and dropped together in one shared State.
 */
#include "core/load_language.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"

namespace {

// The language codes, in column order of the file format.
constexpr const char* kCodes[] = {"en", "es", "fr", "it", "de", "ru", "ja", "pt", "tr", "zh"};
// Sizes the cell array of every row. Column 0 has to stay English, because gettext falls back to
// texts[0].
constexpr size_t kLanguages = std::size(kCodes);

struct State {
  bool loaded = false;
  std::string language;
  // The table as read: the texts below point into it.
  std::unique_ptr<pugi::xml_document> doc;
  // key -> one text per language column (an empty text for a missing cell)
  std::unordered_map<std::string_view, std::array<const char*, kLanguages>> rows;
};

State& S() {
  static State s;
  return s;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { LoadLanguage::Reset(); });
  return true;
}();

// Gives -1 for a code without a column, including the empty string, which callers use as their
// validity test.
int ColumnOf(std::string_view code) {
  const auto& langs = LoadLanguage::Languages();
  auto it = std::find(langs.begin(), langs.end(), code);
  return it == langs.end() ? -1 : static_cast<int>(it - langs.begin());
}

// A language already set is left alone, so a setLanguage call made before the table loads survives
// the load. A stored code without a column gives way to the device language.
void ChooseLanguage() {
  if (!S().language.empty()) return;
  std::string chosen = engine::Prefs::GetString(LoadLanguage::kLanguagePref, "");
  if (ColumnOf(chosen) < 0)
    chosen = LoadLanguage::CodeOfSystemLanguage(engine::Application::systemLanguage());
  S().language = chosen;
}

}  // namespace

const std::vector<std::string>& LoadLanguage::Languages() {
  static const std::vector<std::string> langs(std::begin(kCodes), std::end(kCodes));
  return langs;
}

std::string LoadLanguage::CodeOfSystemLanguage(std::string_view name) {
  static const std::pair<const char*, const char*> table[] = {
      {"English", "en"},  {"Spanish", "es"},  {"French", "fr"},
      {"Italian", "it"},  {"German", "de"},   {"Russian", "ru"},
      {"Japanese", "ja"}, {"Portuguese", "pt"}, {"Turkish", "tr"},
      {"Chinese", "zh"},  {"ChineseSimplified", "zh"}, {"ChineseTraditional", "zh"}};
  // Names must match exactly, including case; the three Chinese names share one column.
  for (const auto& [n, code] : table)
    if (name == n) return code;
  return "en";
}

int LoadLanguage::LoadTable() {
  State& s = S();
  if (s.loaded) return 0;
  auto asset = engine::Resources::Load<engine::TextAsset>(kTablePath);
  if (!asset) {
    engine::Debug::LogError(std::string("[LoadLanguage:LoadTable] no text table \"") + kTablePath +
                            "\"");
    return 1;
  }
  // Parsed into a local document first, so a failure leaves the state unloaded and the next
  // gettext tries again.
  auto doc = std::make_unique<pugi::xml_document>();
  // load_buffer parses a private copy of the text, so the rows do not depend on the asset staying
  // loaded.
  pugi::xml_parse_result r = doc->load_buffer(asset->text().data(), asset->text().size());
  if (!r || !doc->child("data")) {
    engine::Debug::LogError(std::string("[LoadLanguage:LoadTable] ") + kTablePath + ": " +
                            (r ? "no root element <data>" : r.description()) + " at offset " +
                            std::to_string(r.offset));
    return -1;
  }
  for (pugi::xml_node row : doc->child("data").children("locstring")) {
    // One walk over the row's children: the first of each name is its cell, as child_value(name)
    // would find it.
    pugi::xml_node id;
    // Cells start as null nodes, and child_value() of a null node is an empty string, so a missing
    // cell never becomes a null pointer.
    std::array<pugi::xml_node, kLanguages> cells;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      const char* name = c.name();
      if (!id && std::strcmp(name, "ID") == 0) {
        id = c;
        continue;
      }
      // Elements that match no language code are ignored, as is a repeated ID or language cell.
      for (size_t i = 0; i < kLanguages; ++i)
        if (!cells[i] && std::strcmp(name, kCodes[i]) == 0) {
          cells[i] = c;
          break;
        }
    }
    std::string_view key = id.child_value();
    // Rows without a key are skipped too. With two rows whose ID is "Play", the later one has no
    // effect.
    if (key.empty() || s.rows.count(key)) continue;  // the first row of a key wins
    std::array<const char*, kLanguages> texts;
    for (size_t i = 0; i < kLanguages; ++i) texts[i] = cells[i].child_value();
    s.rows.emplace(key, texts);
  }
  // Moving the pointer does not move the document, so the views already stored in the rows stay
  // valid. Were it not kept, they would dangle once this function returned.
  s.doc = std::move(doc);
  s.loaded = true;
  ChooseLanguage();
  return 0;
}

bool LoadLanguage::isLoaded() { return S().loaded; }

std::string LoadLanguage::gettext(std::string_view key) {
  if (!S().loaded && LoadTable() != 0) return "ERROR LOC";
  State& s = S();
  auto it = s.rows.find(key);
  if (it == s.rows.end()) return std::string(key);
  const auto& texts = it->second;
  int col = ColumnOf(s.language);
  // Testing the first character detects an empty cell. In French, a row with English "Play" and an
  // empty French cell gives "Play"; if both are empty, the key is returned.
  if (col >= 0 && *texts[static_cast<size_t>(col)]) return texts[static_cast<size_t>(col)];
  if (*texts[0]) return texts[0];
  return std::string(key);
}

const std::string& LoadLanguage::language() { return S().language; }

// Codes are checked against the fixed list rather than the table, so this works before the table
// is loaded.
bool LoadLanguage::setLanguage(std::string_view code) {
  if (ColumnOf(code) < 0) return false;
  S().language = std::string(code);
  engine::Prefs::SetString(kLanguagePref, code);
  return true;
}

void LoadLanguage::change_language() {
  // Ends with zh, tr while the columns end with tr, zh, so the cycle needs its own list.
  static const char* cycle[] = {"en", "es", "fr", "it", "de", "ru", "ja", "pt", "zh", "tr"};
  // The language may still be empty if no table was loaded; choosing it first makes the step start
  // from the stored or device language.
  ChooseLanguage();
  size_t n = std::size(cycle), next = 0;
  for (size_t i = 0; i < n; ++i)
    if (S().language == cycle[i]) next = (i + 1) % n;
  setLanguage(cycle[next]);
}

// Also clears the language, so the next load chooses it again from the stored setting or the
// device.
void LoadLanguage::Reset() { S() = State{}; }
