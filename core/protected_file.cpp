/*
 * Writes a save file and its backup through one temporary file, and loads whichever copy reads
 * best. Save and WriteBackup both go through WriteThroughTemp, with a different target and an
 * optional verifier; Load hands each copy to the caller's parser. Because the temporary file is
 * shared, the two writes must follow one another. The object also keeps the times that limit how
 * often Save writes a backup or a remote copy.
 */
#include "core/protected_file.h"

#include <exception>

#include "core/storage_utils.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"

namespace {
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

std::string Tag(const char* logTag) { return std::string("[") + logTag + "] "; }
}  // namespace

ProtectedFile::ProtectedFile(std::string file) : ProtectedFile(std::move(file), Messages{}) {}

// The other two names are built from the member file_, as the parameter has been moved from by
// then; file_ must stay declared before them.
ProtectedFile::ProtectedFile(std::string file, Messages messages)
    : file_(std::move(file)),
      temp_(file_ + ".tmp"),
      backup_(file_ + ".bk"),
      messages_(std::move(messages)) {}

int ProtectedFile::Load(const Parser& parse, const char* logTag) {
  loadedFromBackup_ = false;
  auto readOne = [&](const std::string& name, bool log) -> int {
    if (!StorageUtils::ExistsLocal(name)) return kNoFile;
    std::string text;
    try {
      text = StorageUtils::ReadAllTextLocal(name);
    } catch (const std::exception& e) {
      if (log) engine::Debug::LogError(Tag(logTag) + e.what());
      return kUnreadable;
    }
    std::string error;
    int rc = parse(text, error);
    if (rc != kLoaded && log)
      engine::Debug::LogError(Tag(logTag) + StorageUtils::BuildLocalPath(name) + ": " + error);
    return rc;
  };
  int main = readOne(file_, true);
  if (main == kLoaded) return kLoaded;
  int bk = readOne(backup_, true);
  if (bk == kLoaded) {
    const std::string& note = main == kNoFile ? messages_.missingMain : messages_.damagedMain;
    std::string what = !note.empty() ? note : (main == kNoFile ? "no " : "damaged ") + file_;
    engine::Debug::LogWarning(Tag(logTag) + what + "; loaded the backup " + backup_);
    loadedFromBackup_ = true;
    return kLoaded;
  }
  // No clean copy: what reads of a doubtful one is the most there is. The backup's parse is the
  // last one, so the main file is parsed again.
  const std::string* doubtful = main == kDoubtful ? &file_ : bk == kDoubtful ? &backup_ : nullptr;
  // A doubtful backup was parsed last, so the caller's data already holds it. A doubtful main file
  // is read once more, without logging its error a second time.
  if (doubtful && (doubtful == &backup_ || readOne(file_, false) == kDoubtful)) {
    engine::Debug::LogWarning(Tag(logTag) + "no copy of " + file_ +
                              " reads whole; loaded what reads of " + *doubtful);
    loadedFromBackup_ = doubtful == &backup_;
    return kLoaded;
  }
  if (main == kDoubtful) main = kUnreadable;  // changed between the two reads
  return bk == kNoFile ? main : bk;
}

// Answers true once the target is replaced, false on a failure and nullopt when the hook stopped
// it. A stop cleans nothing up, as a crash would not, while a failed check deletes the temporary
// file.
std::optional<bool> ProtectedFile::WriteThroughTemp(const std::string& target,
                                                    const std::string& text,
                                                    const Verifier* verify,
                                                    const std::string& p, const char* logTag) {
  if (Stop(p + "write-temp")) return std::nullopt;
  if (StorageUtils::WriteAllTextLocal(temp_, text) != 0) return false;
  if (verify) {
    if (Stop(p + "verify")) return std::nullopt;
    const char* verifyTag = messages_.verifyTag.empty() ? logTag : messages_.verifyTag.c_str();
    bool same = false;
    try {
      // An exception here leaves same false, so an unreadable copy counts as a failed check.
      same = (*verify)(StorageUtils::ReadAllTextLocal(temp_));
    } catch (const std::exception& e) {
      engine::Debug::LogError(Tag(verifyTag) + e.what());
    }
    if (!same) {
      engine::Debug::LogError(Tag(verifyTag) + temp_ + " does not read back as " +
                              messages_.readBackAs + "; " + target + " left as it was");
      StorageUtils::DeleteLocal(temp_);
      return false;
    }
  }
  if (Stop(p + "replace")) return std::nullopt;
  return StorageUtils::ReplaceLocal(temp_, target);
}

ProtectedFile::SaveResult ProtectedFile::Save(const std::string& text, const Verifier& verify,
                                              bool remote, const char* logTag) {
  SaveResult r;
  std::optional<bool> ok = WriteThroughTemp(file_, text, &verify, "", logTag);
  if (!ok) {
    r.stopped = true;
    return r;
  }
  r.ok = *ok;
  if (!r.ok) {
    r.error = "could not write " + StorageUtils::BuildLocalPath(file_);
    engine::Debug::LogError(Tag(logTag) + r.error);
    return r;
  }
  double now = Now();
  // With the last backup at 100 s, a save at 159 s skips this and one at 160 s writes. The text
  // has just passed the check for the main file, so no verifier is given. A failed backup leaves
  // lastBackup_ alone, so the next save tries again, and r.ok stays true.
  if (lastBackup_ < 0 || now - lastBackup_ >= kBackupIntervalSeconds) {
    std::optional<bool> bk = WriteThroughTemp(backup_, text, nullptr, "backup-", logTag);
    if (!bk) {
      r.stopped = true;
      return r;
    }
    if (*bk) {
      lastBackup_ = now;
      r.backupWritten = true;
    } else {
      engine::Debug::LogError(Tag(logTag) + "ERROR CreateBackup");
    }
  }
  if (remote && StorageUtils::IsCloudStorageAvailable() &&
      (lastRemote_ < 0 || now - lastRemote_ >= kRemoteIntervalSeconds)) {
    if (Stop("remote")) {
      r.stopped = true;
      return r;
    }
    StorageUtils::WriteAllBytesRemote(file_, text);
    lastRemote_ = now;
    r.remoteWritten = true;
  }
  return r;
}

// Ignores the one-minute limit but restarts it, so a Save shortly afterwards writes no backup.
bool ProtectedFile::WriteBackup(const std::string& text, const Verifier& verify,
                                const char* logTag) {
  std::optional<bool> ok = WriteThroughTemp(backup_, text, &verify, "backup-", logTag);
  if (ok && *ok) {
    lastBackup_ = Now();
    return true;
  }
  if (ok) engine::Debug::LogError(Tag(logTag) + "ERROR CreateBackup");
  return false;
}

void ProtectedFile::ResetState() {
  lastBackup_ = -1;
  lastRemote_ = -1;
  fault_ = nullptr;
}
