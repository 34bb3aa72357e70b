#pragma once

#include <string>
#include <string_view>

namespace engine {

// The key-value preference store (settings, not the game's saves).
//
// One file "prefs.json" in Application::persistentDataPath():
//   {"ints": {"key": 3}, "floats": {"key": 0.5}, "strings": {"key": "text"}}
// A key lives in one table only: setting it with another type moves it. Reading it as another
// type gives the default. The file is read on first use; every change rewrites it atomically
// ("prefs.json.tmp" written, flushed and synced, then renamed over "prefs.json"). A failed write
// logs an error and leaves the old file in place (the value stays set in memory). A file that
// cannot be read or parsed logs a warning naming it, and the store starts empty; the file is left
// alone until the next successful write replaces it. A number out of its table's range (an int
// beyond 32 bits, a float beyond the float range) is refused alone: a warning names the file and
// key, the key reads as missing, and every write keeps the number as it stood until the key is
// set or deleted. A non-finite float is written as null and reads back as NaN.
class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the file now; returns false (and logs) when that fails.
  static bool Save();

  // The file the store reads and writes (in the current data folder).
  static std::string FilePath();

  // Forgets the in-memory state; the next use reloads from the current data folder.
  static void Reset();
};

}  // namespace engine
