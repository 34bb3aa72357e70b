#pragma once
// The write protocol of the game's own save files, for one file of the local store:
//
//   1. write the new text to "<file>.tmp";
//   2. read it back and check it (the caller compares every entry);
//   3. rename it over "<file>" in one step, so the last good file stays whole until then;
//   4. write "<file>.bk" the same way, at most once a minute;
//   5. hand the text to the remote store when one is set, allowed and asked for, at most every
//      120 s.
//
// Loading reads "<file>" and, when that does not load, "<file>.bk": a good backup loads as the
// file would (the caller is told it was the backup), a missing or bad one gives the backup's code.
// A file that reads but holds values that do not (kDoubtful) is loaded only when no good copy is
// left, so that what reads in its backup is never replaced by the defaults of the damaged one.
// A test hook can stop a save before any step, as a crash would.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ProtectedFile {
 public:
  static constexpr double kBackupIntervalSeconds = 60;
  static constexpr double kRemoteIntervalSeconds = 120;

  // Load codes.
  static constexpr int kLoaded = 0;
  static constexpr int kNoFile = 1;
  static constexpr int kUnreadable = -1;  // cannot be read, or not the file's format
  static constexpr int kCorrupt = -2;     // the format, but values that make no sense
  // Parser answer only: the format, with some values that do not read as their type; the rest
  // reads. Load takes such a file only when no good copy is left, and answers kLoaded for it.
  static constexpr int kDoubtful = 2;

  // Parses a file's text: kLoaded, kUnreadable, kCorrupt or kDoubtful, with `error` set otherwise
  // (for kDoubtful: what does not read). The text is the loader's own copy of the file: the parser
  // may parse it in place.
  using Parser = std::function<int(std::string& text, std::string& error)>;
  // Checks the text read back from the temporary file.
  using Verifier = std::function<bool(std::string_view text)>;

  // The wording of the log lines that differ between the files that use the protocol.
  struct Messages {
    // Tag of the read-back check's log lines; empty: the tag of the save.
    std::string verifyTag;
    // "<temp> does not read back as <readBackAs>; <file> left as it was"
    std::string readBackAs = "written";
    // "<missingMain>; loaded the backup <backup>" when the main file is missing, and the same
    // with `damagedMain` when it is damaged; empty: "no <file>" and "damaged <file>".
    std::string missingMain;
    std::string damagedMain;
  };

  explicit ProtectedFile(std::string file);
  ProtectedFile(std::string file, Messages messages);

  const std::string& file() const { return file_; }
  const std::string& tempFile() const { return temp_; }
  const std::string& backupFile() const { return backup_; }

  // Reads the main file; when that does not answer kLoaded, reads the backup and answers its
  // code: kLoaded (with loadedFromBackup set and a warning logged), kUnreadable or kCorrupt. With
  // no backup at all the main file's code stands, so that a damaged main file is never taken for
  // a new player's missing one. When neither file reads cleanly, a doubtful one (the main file
  // first) is parsed again and loaded as it is, with a warning; the caller's data then holds it.
  // Errors are logged with the file's full path.
  int Load(const Parser& parse, const char* logTag);
  // True when the last Load read the backup because the main file was missing or damaged.
  bool loadedFromBackup() const { return loadedFromBackup_; }
  // Forgets the last Load (loadedFromBackup answers false), as when the loaded data is dropped.
  void ForgetLoad() { loadedFromBackup_ = false; }

  struct SaveResult {
    bool ok = false;       // the main file holds the new text
    std::string error;     // why not, when it does not: "could not write <path>"
    bool stopped = false;  // the test hook stopped the save (as a crash)
    bool backupWritten = false;
    bool remoteWritten = false;
  };
  // Steps "write-temp", "verify", "replace", "backup-write-temp", "backup-replace", "remote".
  SaveResult Save(const std::string& text, const Verifier& verify, bool remote, const char* logTag);
  // Writes the backup now (through the temporary file); false on failure or stop.
  bool WriteBackup(const std::string& text, const Verifier& verify, const char* logTag);

  void SetFaultForTesting(std::function<bool(std::string_view step)> hook) {
    fault_ = std::move(hook);
  }
  // Lets the next save asked for with the remote copy hand it over at once, whatever the time
  // since the last one.
  void AllowNextRemote() { lastRemote_ = -1; }
  // Forgets the throttle times and the hook.
  void ResetState();

 private:
  std::optional<bool> WriteThroughTemp(const std::string& target, const std::string& text,
                                       const Verifier* verify, const std::string& stepPrefix,
                                       const char* logTag);
  bool Stop(std::string_view step) const { return fault_ && fault_(step); }

  std::string file_, temp_, backup_;
  Messages messages_;
  double lastBackup_ = -1;  // real time of the last backup, -1 never
  double lastRemote_ = -1;
  bool loadedFromBackup_ = false;
  std::function<bool(std::string_view)> fault_;
};
