/*
 * Stands in for a remote store with a local folder for the bytes and maps for the dates, scripts
 * and synchronisation counts. Reads and writes go straight to the folder, and a synchronisation
 * moves no data: it only plays back states. SynchronizeFile and SynchronizeAll both take their
 * states from Next and hand them to Run.
 */
#include "tests/support/test_remote_store.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/device_clock.h"

namespace coverline::testing {

TestRemoteStore::TestRemoteStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

void TestRemoteStore::Put(const std::string& file, std::string_view bytes,
                          std::optional<engine::DateTime> date) {
  // The stream is a temporary, so the file is closed by the end of this statement and can be read
  // back at once.
  std::ofstream(folder_ / file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  dates_[file] = date.value_or(engine::DeviceClock::UtcNow());
}

void TestRemoteStore::Script(const std::string& file,
                             std::vector<std::vector<SynchronizationState>> runs) {
  // Runs are added behind those still queued, so repeated calls build one sequence.
  for (auto& run : runs) scripts_[file].push_back(std::move(run));
}

int TestRemoteStore::synchronisations(const std::string& file) const {
  auto it = counts_.find(file);
  return it == counts_.end() ? 0 : it->second;
}

std::optional<std::string> TestRemoteStore::Read(const std::string& file) const {
  if (!Exists(file)) return std::nullopt;
  return ReadAllBytes(file);
}

bool TestRemoteStore::Exists(const std::string& file) const {
  return std::filesystem::exists(folder_ / file);
}

std::string TestRemoteStore::ReadAllBytes(const std::string& file) const {
  std::ifstream in(folder_ / file, std::ios::binary);
  if (!in) throw std::runtime_error("no remote file " + file);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TestRemoteStore::WriteAllBytes(const std::string& file, std::string_view bytes) {
  Put(file, bytes);
  // Raised once the bytes and date are in place. Put alone does not raise it, so a test can change
  // a remote file without notice.
  FileWritten.Invoke(file, true);
}

bool TestRemoteStore::Delete(const std::string& file) {
  dates_.erase(file);
  return std::filesystem::remove(folder_ / file);
}

std::optional<engine::DateTime> TestRemoteStore::GetFileDate(const std::string& file) const {
  // A file that was already in the folder has no date until it is written through Put.
  auto it = dates_.find(file);
  if (it == dates_.end()) return std::nullopt;
  return it->second;
}

// With runs {A, B} and {C} queued, the first call returns {A, B}, the second {C} and the third
// {SUCCESS}.
std::vector<SynchronizationState> TestRemoteStore::Next(const std::string& file) {
  ++counts_[file];
  auto it = scripts_.find(file);
  if (it == scripts_.end() || it->second.empty()) return {SynchronizationState::SUCCESS};
  std::vector<SynchronizationState> run = std::move(it->second.front());
  it->second.pop_front();
  // Run takes the last state, so the list must not be empty.
  if (run.empty()) run.push_back(SynchronizationState::SUCCESS);
  return run;
}

engine::Routine<SynchronizationState> TestRemoteStore::Run(
    std::vector<SynchronizationState> states) {
  for (size_t i = 0; i + 1 < states.size(); ++i) co_yield states[i];
  co_return states.back();
}

engine::Routine<SynchronizationState> TestRemoteStore::SynchronizeFile(std::string file) {
  // This is a plain function, not a coroutine, so the count rises and the script is taken at the
  // call, even if the routine is never stepped.
  return Run(Next(file));
}

engine::Routine<SynchronizationState> TestRemoteStore::SynchronizeAll() {
  return Run(Next(kWholeStore));
}

}  // namespace coverline::testing
