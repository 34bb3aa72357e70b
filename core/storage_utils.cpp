/*
 * Keeps named files in the persistent data folder and passes the same kind of request on to an
 * optional remote store. The static calls share one state: the local store is made on first use,
 * while the remote one stays null until it is set. Local writes made through the static calls have
 * a second chance: a reserve file holds disk space that is given up when a write fails, and the
 * write is then tried once more. These report failure by code, whereas the store object beneath
 * them throws.
 */
#include "core/storage_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/file_write.h"

namespace fs = std::filesystem;

namespace {

struct State {
  // Null until InitRemoteStorage runs, so code that uses it directly must call that first; Local()
  // does both.
  std::unique_ptr<StorageUtilsImpl> local;
  // Null means no remote store is set, which the remote calls test before using it.
  std::unique_ptr<StorageUtilsImpl> remote;
  bool initialised = false;
  // Asked with the file name before each local write, those of the reserve and of the retry
  // included; answering true makes that one write fail.
  std::function<bool(const std::string&)> writeFault;
};

// Built on first call, so it can be used during static initialisation whatever order the source
// files are initialised in.
State& S() {
  static State s;
  return s;
}

// The constant exists only for its initialiser, which registers the reset hook before main's work
// begins.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { StorageUtils::Reset(); });
  return true;
}();

fs::path PathOf(std::string_view file) {
  return fs::path(engine::Application::persistentDataPath()) / std::string(file);
}

// Reads errno, so a caller must not let another system call change it between the failure and this
// call.
[[noreturn]] void ThrowIo(const std::string& what, const fs::path& p) {
  throw std::runtime_error(what + " \"" + p.string() + "\": " + std::strerror(errno));
}

// Frees the reserve, puts back a reserve shorter by `shrinkBy` bytes and writes once more. The
// failed write left the file as it stood, so a second failure still leaves the last good one.
int RetryWithReserve(std::string_view file, std::string_view bytes, int64_t shrinkBy) {
  StorageUtilsImpl& local = StorageUtils::Local();
  int64_t reserve = 0;
  try {
    // The size must be read before the delete below, as the new reserve is worked out from it. An
    // unreadable reserve counts as 0.
    reserve = static_cast<int64_t>(local.ReadAllBytes(StorageUtils::kReserveFile).size());
  } catch (const std::exception&) {
    reserve = 0;
  }
  local.Delete(StorageUtils::kReserveFile);
  // With a reserve of 10000 bytes and shrinkBy 2000, 8000 bytes are put back and 2000 stay free
  // for the data. A result below 1 becomes 1, so the file still exists and a later
  // InitRemoteStorage does not fill it up again.
  int64_t size = reserve - shrinkBy;
  if (size < 1) size = 1;
  try {
    local.WriteAllBytes(StorageUtils::kReserveFile, std::string(static_cast<size_t>(size), '\0'));
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("[StorageUtils:Reserve] ") + e.what());
    // Without room even for the smaller reserve, it is dropped altogether so that the data gets
    // all the freed space.
    local.Delete(StorageUtils::kReserveFile);
  }
  try {
    local.WriteAllBytes(std::string(file), bytes);
    return 0;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[StorageUtils:Write] ") + e.what());
    return -1;
  }
}

// Answers 0 once the bytes are written, by the first or the second attempt, and -1 when both fail.
// A first failure is logged as a warning, only the second as an error.
int WriteLocal(std::string_view file, std::string_view bytes, int64_t shrinkBy) {
  StorageUtils::InitRemoteStorage();
  try {
    S().local->WriteAllBytes(std::string(file), bytes);
    return 0;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("[StorageUtils:Write] ") + e.what() +
                              "; freeing the reserve and writing again");
  }
  return RetryWithReserve(file, bytes, shrinkBy);
}

}  // namespace

// --- LocalStorageImpl ---

bool LocalStorageImpl::Exists(const std::string& file) const {
  // A plain stat: building a std::filesystem::path costs more than the check itself, and the
  // save files are checked on every load.
  std::string p = engine::Application::persistentDataPath() + "/" + file;
  struct stat st {};
  // Only a regular file counts: a folder of that name answers false.
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LocalStorageImpl::ReadAllBytes(const std::string& file) const {
  std::string p = engine::Application::persistentDataPath() + "/" + file;
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowIo("cannot open", p);
  std::string out;
  struct stat st {};
  // The size only saves reallocations; the loop below reads until the end of the file, whatever
  // size was reported.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal interrupted the read before any data came; nothing is lost by asking again.
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      // close may overwrite errno, and the message must give the reason of the failed read.
      errno = e;
      ThrowIo("cannot read", p);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void LocalStorageImpl::WriteAllBytes(const std::string& file, std::string_view bytes) {
  const std::string path = PathOf(file).string();
  // The test hook's failure comes before the temporary file, as a full disk's would.
  const std::string problem = S().writeFault && S().writeFault(file)
                                  ? "cannot write \"" + path + "\": " + std::strerror(ENOSPC)
                                  : engine::WriteFileAtomically(path, bytes);
  // Raised before the throw, so listeners hear of failed writes as well as good ones.
  FileWritten.Invoke(file, problem.empty());
  if (!problem.empty()) throw std::runtime_error(problem);
}

// False both when the file was not there and when it could not be removed; it does not throw for
// either.
bool LocalStorageImpl::Delete(const std::string& file) {
  std::error_code ec;
  return fs::remove(PathOf(file), ec);
}

std::optional<engine::DateTime> LocalStorageImpl::GetFileDate(const std::string& file) const {
  std::error_code ec;
  auto t = fs::last_write_time(PathOf(file), ec);
  if (ec) return std::nullopt;
  auto sys = std::chrono::file_clock::to_sys(t);
  // DateTime counts in units of 100 ns: a file written one second after the Unix epoch gives
  // 1000000000 / 100 = 10000000 ticks, added to the epoch's own.
  int64_t ticks100ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count() / 100;
  return engine::DateTime(engine::DateTime::UnixEpochTicks + ticks100ns, engine::DateTimeKind::Utc);
}

// A local file has nothing to synchronise with, so the routine ends at once with success.
engine::Routine<SynchronizationState> LocalStorageImpl::SynchronizeFile(std::string) {
  co_return SynchronizationState::SUCCESS;
}

engine::Routine<SynchronizationState> LocalStorageImpl::SynchronizeAll() {
  co_return SynchronizationState::SUCCESS;
}

// --- StorageUtils ---

void StorageUtils::InitRemoteStorage() {
  State& s = S();
  if (s.initialised) return;
  // Set before the reserve is written, so a FileWritten listener that calls back into StorageUtils
  // does not start this again. A reserve that fails here is not retried until Reset.
  s.initialised = true;
  if (!s.local) s.local = std::make_unique<LocalStorageImpl>();
  if (!s.local->Exists(kReserveFile)) {
    try {
      s.local->WriteAllBytes(kReserveFile, std::string(static_cast<size_t>(kReserveBytes), '\0'));
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("[StorageUtils:InitRemoteStorage] ") + e.what());
      // The reserve is optional: without it, writes still work but a retry has no space to free.
      s.local->Delete(kReserveFile);
    }
  }
}

StorageUtilsImpl& StorageUtils::Local() {
  InitRemoteStorage();
  return *S().local;
}

std::string StorageUtils::BuildLocalPath(std::string_view file) {
  return PathOf(file).string();
}

bool StorageUtils::ExistsLocal(std::string_view file) {
  return Local().Exists(std::string(file));
}

std::string StorageUtils::ReadAllTextLocal(std::string_view file) {
  return Local().ReadAllBytes(std::string(file));
}

std::string StorageUtils::ReadAllBytesLocal(std::string_view file) {
  return Local().ReadAllBytes(std::string(file));
}

int StorageUtils::WriteAllTextLocal(std::string_view file, std::string_view text) {
  engine::Debug::Log("[WriteAllTextLocal] " + std::string(file));
  // Takes twice the text's size off the reserve if a retry is needed, where WriteAllBytesLocal
  // takes the size once.
  return WriteLocal(file, text, 2 * static_cast<int64_t>(text.size()));
}

int StorageUtils::WriteAllBytesLocal(std::string_view file, std::string_view bytes) {
  engine::Debug::Log("[WriteAllBytesLocal] " + std::string(file));
  return WriteLocal(file, bytes, static_cast<int64_t>(bytes.size()));
}

bool StorageUtils::DeleteLocal(std::string_view file) {
  return Local().Delete(std::string(file));
}

bool StorageUtils::ReplaceLocal(std::string_view from, std::string_view to) {
  InitRemoteStorage();
  std::error_code ec;
  // Both names lie in the same folder, so the rename replaces the target in one step: a reader
  // finds either the old file or the new one.
  fs::rename(PathOf(from), PathOf(to), ec);
  if (ec) {
    engine::Debug::LogError("[StorageUtils:ReplaceLocal] cannot rename \"" + PathOf(from).string() +
                            "\" to \"" + PathOf(to).string() + "\": " + ec.message());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(engine::Application::persistentDataPath().c_str(), O_RDONLY | O_DIRECTORY);
  // The rename has already happened, so a folder that cannot be opened does not turn the answer
  // into a failure.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<engine::DateTime> StorageUtils::GetLocalFileDate(std::string_view file) {
  return Local().GetFileDate(std::string(file));
}

// The state keeps ownership; the pointer is good only until SetRemoteStorage or Reset.
StorageUtilsImpl* StorageUtils::RemoteStorage() {
  return S().remote.get();
}

void StorageUtils::SetRemoteStorage(std::unique_ptr<StorageUtilsImpl> remote) {
  // Destroys the store set before, if there was one; passing null leaves the game without a remote
  // store.
  S().remote = std::move(remote);
}

bool StorageUtils::IsCloudStorageAvailable() {
  return S().remote && S().remote->IsAvailable();
}

bool StorageUtils::IsRemoteStorageReady() {
  // With no remote store there is nothing to wait for, so the answer is true, while
  // IsCloudStorageAvailable answers false.
  return !S().remote || S().remote->IsReady();
}

void StorageUtils::EnableCloudStorage(bool useCloud) {
  if (S().remote) S().remote->SetEnabled(useCloud);
}

bool StorageUtils::ExistsRemote(std::string_view file) {
  return S().remote && S().remote->Exists(std::string(file));
}

std::string StorageUtils::ReadAllBytesRemote(std::string_view file) {
  if (!S().remote)
    throw std::runtime_error("[ReadAllBytesRemote] no remote data for \"" + std::string(file) +
                             "\"");
  return S().remote->ReadAllBytes(std::string(file));
}

std::optional<std::string> StorageUtils::ReadAllTextRemote(std::string_view file) {
  // Having no store is an ordinary answer here, where ReadAllBytesRemote throws. An exception from
  // the store itself still reaches the caller.
  if (!S().remote) return std::nullopt;
  return S().remote->ReadAllBytes(std::string(file));
}

void StorageUtils::WriteAllBytesRemote(std::string_view file, std::string_view bytes) {
  engine::Debug::Log("[WriteAllBytesRemote] " + std::string(file));
  if (!S().remote) {
    engine::Debug::Log("[WriteAllBytesRemote] no remote data");
    return;
  }
  engine::Debug::Log("[WriteAllBytesRemote] writing remote data");
  S().remote->WriteAllBytes(std::string(file), bytes);
}

engine::DateTime StorageUtils::GetRemoteFileDate(std::string_view file) {
  if (S().remote)
    if (auto d = S().remote->GetFileDate(std::string(file))) return *d;
  // An unknown date reads as the present moment, so the caller cannot tell it from a file just
  // written.
  return engine::DeviceClock::UtcNow();
}

bool StorageUtils::OverwriteLocalFile(std::string_view file) {
  if (!S().remote) return false;
  try {
    // The remote bytes are read in full before the local file is touched, so a read that throws
    // leaves the local copy as it was.
    std::string bytes = S().remote->ReadAllBytes(std::string(file));
    return WriteAllBytesLocal(file, bytes) == 0;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[StorageUtils:OverwriteLocalFile] ") + e.what());
    return false;
  }
}

namespace {
// A routine of its own because SynchronizeFileCoroutine is a plain function that returns a
// routine; a co_return inside it would make it a coroutine too.
engine::Routine<SynchronizationState> NoRemoteStore() {
  co_return SynchronizationState::FAILED;
}
}  // namespace

// The remote store's own routine, not one that awaits it: a caller that starts it sees the
// states it yields as they come (a TIME_OUT while it goes on), and pausing it pauses the store's
// work.
engine::Routine<SynchronizationState> StorageUtils::SynchronizeFileCoroutine(std::string file) {
  if (!S().remote) return NoRemoteStore();
  return S().remote->SynchronizeFile(std::move(file));
}

std::function<engine::Routine<SynchronizationState>()>
StorageUtils::GetRemoteDataSynchronizationCoroutine() {
  return []() -> engine::Routine<SynchronizationState> {
    // The store is looked up when the returned function is called, so one set or removed since
    // then is respected.
    if (!S().remote) return NoRemoteStore();
    return S().remote->SynchronizeAll();
  };
}

void StorageUtils::SetWriteFaultForTesting(std::function<bool(const std::string&)> fault) {
  S().writeFault = std::move(fault);
}

void StorageUtils::Reset() {
  // Destroys both stores and clears the test hook; the next local access builds a new local store
  // and checks the reserve again. References from Local() do not outlive this.
  S() = State{};
}
