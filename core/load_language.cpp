#include "core/load_language.h"

#include <algorithm>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"

namespace {

struct State {
  bool loaded = false;
  std::string language;
  // key -> one text per language column
  std::unordered_map<std::string, std::vector<std::string>> rows;
};

State& S() {
  static State s;
  return s;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { LoadLanguage::Reset(); });
  return true;
}();

int ColumnOf(std::string_view code) {
  const auto& langs = LoadLanguage::Languages();
  auto it = std::find(langs.begin(), langs.end(), code);
  return it == langs.end() ? -1 : static_cast<int>(it - langs.begin());
}

void ChooseLanguage() {
  if (!S().language.empty()) return;
  std::string chosen = engine::Prefs::GetString(LoadLanguage::kLanguagePref, "");
  if (ColumnOf(chosen) < 0)
    chosen = LoadLanguage::CodeOfSystemLanguage(engine::Application::systemLanguage());
  S().language = chosen;
}

}  // namespace

const std::vector<std::string>& LoadLanguage::Languages() {
  static const std::vector<std::string> langs = {"en", "es", "fr", "it", "de",
                                                 "ru", "ja", "pt", "tr", "zh"};
  return langs;
}

std::string LoadLanguage::CodeOfSystemLanguage(std::string_view name) {
  static const std::pair<const char*, const char*> table[] = {
      {"English", "en"},  {"Spanish", "es"},  {"French", "fr"},
      {"Italian", "it"},  {"German", "de"},   {"Russian", "ru"},
      {"Japanese", "ja"}, {"Portuguese", "pt"}, {"Turkish", "tr"},
      {"Chinese", "zh"},  {"ChineseSimplified", "zh"}, {"ChineseTraditional", "zh"}};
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
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(asset->text().data(), asset->text().size());
  if (!r || !doc.child("data")) {
    engine::Debug::LogError(std::string("[LoadLanguage:LoadTable] ") + kTablePath + ": " +
                            (r ? "no root element <data>" : r.description()) + " at offset " +
                            std::to_string(r.offset));
    return -1;
  }
  const auto& langs = Languages();
  for (pugi::xml_node row : doc.child("data").children("locstring")) {
    std::string id = row.child_value("ID");
    if (id.empty() || s.rows.count(id)) continue;  // the first row of a key wins
    std::vector<std::string> texts(langs.size());
    for (size_t i = 0; i < langs.size(); ++i) texts[i] = row.child_value(langs[i].c_str());
    s.rows.emplace(std::move(id), std::move(texts));
  }
  s.loaded = true;
  ChooseLanguage();
  return 0;
}

bool LoadLanguage::isLoaded() { return S().loaded; }

std::string LoadLanguage::gettext(std::string_view key) {
  if (!S().loaded && LoadTable() != 0) return "ERROR LOC";
  State& s = S();
  auto it = s.rows.find(std::string(key));
  if (it == s.rows.end()) return std::string(key);
  int col = ColumnOf(s.language);
  if (col >= 0 && !it->second[static_cast<size_t>(col)].empty())
    return it->second[static_cast<size_t>(col)];
  if (!it->second[0].empty()) return it->second[0];
  return std::string(key);
}

const std::string& LoadLanguage::language() { return S().language; }

bool LoadLanguage::setLanguage(std::string_view code) {
  if (ColumnOf(code) < 0) return false;
  S().language = std::string(code);
  engine::Prefs::SetString(kLanguagePref, code);
  return true;
}

void LoadLanguage::change_language() {
  static const char* cycle[] = {"en", "es", "fr", "it", "de", "ru", "ja", "pt", "zh", "tr"};
  ChooseLanguage();
  size_t n = std::size(cycle), next = 0;
  for (size_t i = 0; i < n; ++i)
    if (S().language == cycle[i]) next = (i + 1) % n;
  setLanguage(cycle[next]);
}

void LoadLanguage::Reset() { S() = State{}; }
