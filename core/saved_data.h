#pragma once
// The saved key-value store: typed entries (key, type name, value text) kept in memory and
// written to "misdatos.dat" in the persistent data folder only when asked:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <datas>
//     <data id="monedas" type="int">12500</data>
//     ...
//   </datas>
//
// Types: "string", "int", "long", "float" (three decimals), "bool" ("True"/"False"). The key
// "timestamp" (long) holds the UTC file time of the last save.
//
// A save writes "misdatos.dat.tmp", reads it back and compares every entry, then renames it over
// "misdatos.dat" (so the last good file stays whole until the new one is complete), writes the
// backup "misdatos.dat.bk" at most once a minute, and hands the file to a remote store at most
// every 120 s when one is set and the caller asks for it (ProtectedFile).
//
// An entry whose text does not read as its type keeps its text; the typed getters answer the
// default for it. A file holding such an entry is logged with the keys and counts as damaged while
// the other copy reads whole: the backup is loaded instead, so that a default read from the bad
// value is never saved over the backup's good one. With no such copy the file loads as it is.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved_key.h"
#include "core/storage_utils.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

namespace engine {
class Behaviour;
}

// The type name of a saved entry: one of the store's own ("string", "int", "long", "float",
// "bool"), or another name a hand-written file gave, kept as it was. It points to a name that
// lives as long as the program (the store's names are constants, other names are kept once
// each), so an entry never allocates for its type and two equal names are the same pointer.
class SavedDataType {
 public:
  static constexpr char kEmpty[1] = {};

  SavedDataType() = default;             // ""
  SavedDataType(std::string_view name);  // implicit: callers write the name as a string
  SavedDataType(const char* name) : SavedDataType(std::string_view(name)) {}
  SavedDataType(const std::string& name) : SavedDataType(std::string_view(name)) {}

  const char* c_str() const { return name_; }
  std::string_view view() const { return name_; }
  operator std::string_view() const { return name_; }
  bool empty() const { return *name_ == 0; }

  friend bool operator==(SavedDataType a, SavedDataType b) { return a.name_ == b.name_; }
  friend bool operator==(SavedDataType a, std::string_view b) { return a.view() == b; }
  friend bool operator==(SavedDataType a, const char* b) { return a.view() == b; }

 private:
  const char* name_ = kEmpty;
};

struct SavedDataTuple {
  std::string variable;  // key
  SavedDataType tipo;    // type name
  std::string valor;     // value text
  friend bool operator==(const SavedDataTuple&, const SavedDataTuple&) = default;
};

// Result of a remote load of the main save file.
struct SavedDataRequest {
  int32_t rc = 0;
  std::vector<SavedDataTuple> state;
  // The synchronisation the load started; on a time-out it still runs, so that the caller can
  // wait for it (TimedYieldIntruction) and then FillRemoteDataRequest.
  engine::RoutineHandle sync;
};

class SavedDataTupleHelpers {
 public:
  static std::string LoadString(std::string_view key, std::string_view defaultValue,
                                const std::vector<SavedDataTuple>& entries);
};

class SavedData {
 public:
  static constexpr const char* kFileName = "misdatos.dat";
  static constexpr const char* kTempFileName = "misdatos.dat.tmp";
  static constexpr const char* kBackupFileName = "misdatos.dat.bk";
  static constexpr const char* kTimestampKey = "timestamp";
  static constexpr double kBackupIntervalSeconds = 60;
  static constexpr double kRemoteIntervalSeconds = 120;

  // Load results.
  static constexpr int kLoaded = 0;
  static constexpr int kNoData = 1;
  static constexpr int kCorrupt = -1;  // unreadable, or not a store of entries

  // --- typed access (each loads the store first when it is not loaded) ---
  static int LoadInt(std::string_view key, int defaultValue = 0);
  static int64_t LoadLong(std::string_view key, int64_t defaultValue = 0);
  static float LoadFloat(std::string_view key, float defaultValue = 0);
  static bool LoadBool(std::string_view key, bool defaultValue = false);
  static std::string LoadString(std::string_view key, std::string_view defaultValue = "");
  // Dates kept as file times (SaveLong of ToFileTimeUtc / ToFileTime). A stored value that is no
  // date, or a date past the years the game computes with (GameDates), comes from a damaged store:
  // it is logged with its key and counts as missing; the entry stays as it is.
  // The date of the key, kind Utc; nullopt when it is missing or no date.
  static std::optional<engine::DateTime> LoadFileTimeUtc(std::string_view key);
  // The date of LoadLong(key, defaultFileTime), kind Utc / kind Local, `defaultFileTime` standing
  // for a stored value that is no date too.
  static engine::DateTime LoadFileTimeUtc(std::string_view key, int64_t defaultFileTime);
  static engine::DateTime LoadFileTime(std::string_view key, int64_t defaultFileTime);
  // In memory only; `saveToFile` changes nothing (the next save writes the entry).
  static void SaveInt(std::string_view key, int value, bool saveToFile = false);
  static void SaveLong(std::string_view key, int64_t value, bool saveToFile = false);
  static void SaveFloat(std::string_view key, float value, bool saveToFile = false);
  static void SaveBool(std::string_view key, bool value, bool saveToFile = false);
  static void SaveString(std::string_view key, std::string_view value, bool saveToFile = false);
  static bool HasData(std::string_view key);
  static void RemoveData(std::string_view key, bool saveToFile = false);
  // The same through a kept key.
  static int LoadInt(const SavedDataKey& key, int defaultValue = 0);
  static bool LoadBool(const SavedDataKey& key, bool defaultValue = false);
  static void SaveInt(const SavedDataKey& key, int value, bool saveToFile = false);
  static void SaveBool(const SavedDataKey& key, bool value, bool saveToFile = false);
  static bool HasData(const SavedDataKey& key);
  static void RemoveData(const SavedDataKey& key, bool saveToFile = false);

  // Typed keys of the refills and cards.
  static int64_t VAR_GET_LONG_LASTENERGYUP_TIMESTAMP();
  static void VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(int64_t value, bool saveToFile = false);
  static int64_t VAR_GET_LONG_LASTTICKETSUP_TIMESTAMP();
  static void VAR_SET_LONG_LASTTICKETSUP_TIMESTAMP(int64_t value, bool saveToFile = false);
  static int64_t VAR_GET_LONG_LASTEVENTTICKETSUP_TIMESTAMP();
  static void VAR_SET_LONG_LASTEVENTTICKETSUP_TIMESTAMP(int64_t value, bool saveToFile = false);
  static bool VAR_GET_BOOL_CARDUNLOCKED(int id, bool defaultValue);
  static void VAR_SET_BOOL_CARDUNLOCKED(int id, bool value, bool saveToFile = false);
  static bool VAR_GET_BOOL_CARD_WAITTOUPGRADE(int idcarta, int idskill);
  static int64_t VAR_GET_LONG_CARD_UPGRADENITIALTIMESTAMP(int idcarta, int idskill);
  static void VAR_SET_LONG_CARD_UPGRADENITIALTIMESTAMP(int idcarta, int idskill, int64_t value);
  static bool VAR_GET_BOOL_CHARACTERID_IS_UNLOCKED(int id);

  // --- loading ---
  // Reads the main file; when that fails, the backup, whose code it answers (kLoaded when the
  // backup was read, see LoadedFromBackup). The store counts as loaded only after a successful
  // read, or when neither file exists. Answers kLoaded, kNoData or kCorrupt.
  static int LoadAllData();
  static bool isLoaded();
  // True when the last load read the backup because the main file was missing or damaged.
  static bool LoadedFromBackup();
  // Marks the store not loaded: the next access reads the file again.
  static void CleanPlayersData();
  // Parses a store file's text; kLoaded, kNoData (empty text) or kCorrupt, with `error` set.
  static int ParseEntries(std::string_view text, std::vector<SavedDataTuple>& out,
                          std::string* error = nullptr);
  // The same for a copy that would replace the store (the cloud's): one whose values do not all
  // read as their type is damaged (kCorrupt, `out` empty), since its typed getters would answer
  // their defaults in place of what the store holds.
  static int ParseWholeCopy(std::string_view text, std::vector<SavedDataTuple>& out,
                            std::string* error = nullptr);
  // The XML text of a store file holding `entries`.
  static std::string Serialize(const std::vector<SavedDataTuple>& entries);

  // --- saving ---
  // Writes the whole store to the main file (timestamp first). Does nothing before the store is
  // loaded (a failed save). A save asked for while one runs is done right after it.
  static void saveAllDataLocal();
  // The same, then a remote copy when a remote store is set, allowed and 120 s have passed.
  static void saveAllDataRemote();
  // True after the last local save reached the main file; false after one that failed, or was
  // refused because the store is not loaded.
  static bool lastSaveSucceeded();
  // Why the last local save failed ("could not write <path>", "the store is not loaded"); empty
  // after one that succeeded.
  static const std::string& lastSaveError();
  static int saveCounter();
  // Raised after each write of the main file with its success.
  static engine::Event<bool>& OnProgressSaved();
  // Raised by a caller about to write the store to the cloud, so that the save panel shows
  // "Saving".
  static engine::Event<>& OnSavingNotice();

  static void CreateBackup();
  static void CreateBackup(std::vector<SavedDataTuple> entries);
  static void RemoveFileData(bool removeRemote);

  // --- copies and dates ---
  static const std::vector<SavedDataTuple>& datos();
  static std::vector<SavedDataTuple> CopyCurrentData();
  static std::vector<SavedDataTuple> GetPlayerStatusCopy();
  static void SetData(std::vector<SavedDataTuple> entries);
  static std::optional<engine::DateTime> GetCurrentSaveDate();
  static std::optional<engine::DateTime> GetSaveGameDate(
      const std::vector<SavedDataTuple>& entries);
  static bool IsNewerThanCurrentSaveGame(const std::vector<SavedDataTuple>& entries);
  static std::string LocalSaveModificationDate();
  static std::string RemoteSaveModificationDate();

  // --- cloud ---
  // Whether the player allows cloud saving (saved bool "usecloud", default true) and a remote
  // store is there to take it.
  static bool CanUseCloud();
  static bool ExistRemoteSaveGame();
  static engine::Routine<SavedDataRequest> LoadRemoteData(engine::Behaviour* caller);
  static void FillRemoteDataRequest(SavedDataRequest& request);
  static std::string GetLocalizedLoadingError(int rc);
  static double LastTimeQuery();
  // A negative value makes the next remote load synchronise and the next remote save hand the
  // file over at once.
  static void setLastTimeQuery(double seconds);

  // Test hook for the save protocol: called before each step with its name ("write-temp",
  // "verify", "replace", "backup-write-temp", "backup-replace", "remote"; CreateBackup also
  // "backup-verify"); returning true stops the save there, as a crash would (no clean-up runs).
  static void SetSaveFaultForTesting(std::function<bool(std::string_view step)> hook);

  static void Reset();

 private:
  // The first entry of a kept key, or null; loads the store first when it is not loaded.
  static SavedDataTuple* Entry(const SavedDataKey& key);
};
