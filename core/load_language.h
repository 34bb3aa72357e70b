#pragma once
// The text table: one XML resource of rows data/locstring, each with an ID element and one
// element per language (en, es, fr, it, de, ru, ja, pt, tr, zh). The key is mostly the English
// text. The language is the one chosen in the options (Prefs "language"), else the device's.

#include <string>
#include <string_view>
#include <vector>

class LoadLanguage {
 public:
  // Resource path of the table.
  static constexpr const char* kTablePath = "Texts/localization";
  static constexpr const char* kLanguagePref = "language";

  // The text of the key in the current language (the English text when that language's cell
  // is empty), loading the table first when needed; the key itself when the table has no such
  // row; "ERROR LOC" when no table could be loaded.
  static std::string gettext(std::string_view key);
  // The current language code; empty before the table has chosen one.
  static const std::string& language();
  // Makes `code` the current language and remembers the choice; false for a code the table
  // has no column for.
  static bool setLanguage(std::string_view code);
  // The next language of the cycle en, es, fr, it, de, ru, ja, pt, zh, tr.
  static void change_language();
  // Loads the table now: 0 loaded (or already loaded), 1 no table resource, -1 unreadable or
  // not a text table.
  static int LoadTable();
  static bool isLoaded();
  // The language codes, in column order of the file format.
  static const std::vector<std::string>& Languages();
  // Language code of a device language name ("Spanish" -> "es"); "en" when unknown.
  static std::string CodeOfSystemLanguage(std::string_view systemLanguage);

  static void Reset();
};
