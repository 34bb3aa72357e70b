#pragma once
// The storage facade: one local file store (the persistent data folder) and an optional remote
// one. This edition installs no remote store, so every remote step answers as "cloud storage
// unavailable". Bytes travel as std::string (any byte values).
//
// A local file is written whole or not at all (engine::WriteFileAtomically: a temporary file
// beside it, synced, renamed over it), so that a write that fails or is cut short by a crash
// leaves the file as it stood. The local store keeps a reserve file "mem0" of 2,000,000 bytes,
// written on first use, so that a save can still be written on a full device: a failed write
// frees the reserve, writes again and puts back a shorter reserve.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

enum class SynchronizationState { SYNC = 0, TIME_OUT = 1, SUCCESS = 2, FAILED = 3 };

// One file store behind StorageUtils (local folder or remote service).
class StorageUtilsImpl {
 public:
  // File name, success.
  using FileWriteDelegate = engine::Event<std::string, bool>;

  virtual ~StorageUtilsImpl() = default;
  virtual bool IsAvailable() const = 0;
  virtual bool IsReady() const { return true; }
  virtual void SetEnabled(bool /*on*/) {}
  virtual bool Exists(const std::string& file) const = 0;
  // Throw std::runtime_error naming the file when it is missing or unreadable.
  virtual std::string ReadAllBytes(const std::string& file) const = 0;
  virtual void WriteAllBytes(const std::string& file, std::string_view bytes) = 0;
  virtual bool Delete(const std::string& file) = 0;
  virtual std::optional<engine::DateTime> GetFileDate(const std::string& file) const = 0;
  virtual engine::Routine<SynchronizationState> SynchronizeFile(std::string file) = 0;
  virtual engine::Routine<SynchronizationState> SynchronizeAll() = 0;

  FileWriteDelegate FileWritten;
};

// The persistent data folder (engine::Application::persistentDataPath()).
class LocalStorageImpl : public StorageUtilsImpl {
 public:
  bool IsAvailable() const override { return true; }
  bool Exists(const std::string& file) const override;
  std::string ReadAllBytes(const std::string& file) const override;
  // Written whole through a synced temporary file renamed over it; throws std::runtime_error
  // naming the file on failure, the file left as it stood.
  void WriteAllBytes(const std::string& file, std::string_view bytes) override;
  bool Delete(const std::string& file) override;
  std::optional<engine::DateTime> GetFileDate(const std::string& file) const override;
  engine::Routine<SynchronizationState> SynchronizeFile(std::string file) override;
  engine::Routine<SynchronizationState> SynchronizeAll() override;
};

class StorageUtils {
 public:
  static constexpr const char* kReserveFile = "mem0";
  static constexpr int64_t kReserveBytes = 2'000'000;

  // One-time set-up: the local implementation and the reserve file.
  static void InitRemoteStorage();

  // --- local store ---
  static std::string BuildLocalPath(std::string_view file);
  static bool ExistsLocal(std::string_view file);
  // Throw std::runtime_error naming the file when it is missing or unreadable.
  static std::string ReadAllTextLocal(std::string_view file);
  static std::string ReadAllBytesLocal(std::string_view file);
  // 0 on success, -1 on failure (after the one retry that frees the reserve); a failed write
  // leaves the file as it stood.
  static int WriteAllTextLocal(std::string_view file, std::string_view text);
  static int WriteAllBytesLocal(std::string_view file, std::string_view bytes);
  static bool DeleteLocal(std::string_view file);
  // Renames `from` over `to` in one step (the old `to` stays whole until then); false on failure.
  static bool ReplaceLocal(std::string_view from, std::string_view to);
  static std::optional<engine::DateTime> GetLocalFileDate(std::string_view file);

  // --- remote store ---
  static StorageUtilsImpl* RemoteStorage();
  // Installs a remote store (none in this edition); nullptr removes it.
  static void SetRemoteStorage(std::unique_ptr<StorageUtilsImpl> remote);
  static bool IsCloudStorageAvailable();
  static bool IsRemoteStorageReady();
  static void EnableCloudStorage(bool useCloud);
  static bool ExistsRemote(std::string_view file);
  // Throws std::runtime_error without a remote store.
  static std::string ReadAllBytesRemote(std::string_view file);
  // Nothing without a remote store.
  static std::optional<std::string> ReadAllTextRemote(std::string_view file);
  static void WriteAllBytesRemote(std::string_view file, std::string_view bytes);
  // The current time without a remote store.
  static engine::DateTime GetRemoteFileDate(std::string_view file);
  // Replaces the local file with the remote copy; false without a remote store.
  static bool OverwriteLocalFile(std::string_view file);
  // A routine that synchronises one file; FAILED at once without a remote store.
  static engine::Routine<SynchronizationState> SynchronizeFileCoroutine(std::string file);
  // A factory of the routine that synchronises all remote data (FAILED without a remote store).
  static std::function<engine::Routine<SynchronizationState>()>
  GetRemoteDataSynchronizationCoroutine();

  // The local implementation (made by InitRemoteStorage on first use).
  static StorageUtilsImpl& Local();

  // Test hook: called before every local write with the file name; returning true makes that
  // write fail as a full disk would (the file keeps what it held).
  static void SetWriteFaultForTesting(std::function<bool(const std::string& file)> fault);

  static void Reset();
};
