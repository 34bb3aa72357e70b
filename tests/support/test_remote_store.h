#pragma once
// A remote store of test data for the cloud flows: files in a folder of their own, each with a
// date of its own, and scripted answers to synchronisations. A synchronisation of a file takes
// the next script of that file (of "*" for the whole store), yields its states one a frame and
// ends with the last; without a script it answers SUCCESS at once. Installed with
// StorageUtils::SetRemoteStorage(std::make_unique<TestRemoteStore>(folder)).

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/storage_utils.h"

namespace coverline::testing {

class TestRemoteStore : public StorageUtilsImpl {
 public:
  static constexpr const char* kWholeStore = "*";

  explicit TestRemoteStore(std::filesystem::path folder);

  bool available = true;
  bool ready = true;
  bool enabled = true;

  // Writes a remote file with its date (now when none).
  void Put(const std::string& file, std::string_view bytes,
           std::optional<engine::DateTime> date = std::nullopt);
  // The answers of the next synchronisations of `file`, one list of states per synchronisation.
  void Script(const std::string& file, std::vector<std::vector<SynchronizationState>> runs);
  int synchronisations(const std::string& file) const;
  std::optional<std::string> Read(const std::string& file) const;

  bool IsAvailable() const override { return available && enabled; }
  bool IsReady() const override { return ready; }
  void SetEnabled(bool on) override { enabled = on; }
  bool Exists(const std::string& file) const override;
  std::string ReadAllBytes(const std::string& file) const override;
  void WriteAllBytes(const std::string& file, std::string_view bytes) override;
  bool Delete(const std::string& file) override;
  std::optional<engine::DateTime> GetFileDate(const std::string& file) const override;
  engine::Routine<SynchronizationState> SynchronizeFile(std::string file) override;
  engine::Routine<SynchronizationState> SynchronizeAll() override;

 private:
  static engine::Routine<SynchronizationState> Run(std::vector<SynchronizationState> states);
  std::vector<SynchronizationState> Next(const std::string& file);

  std::filesystem::path folder_;
  std::map<std::string, engine::DateTime> dates_;
  std::map<std::string, std::deque<std::vector<SynchronizationState>>> scripts_;
  std::map<std::string, int> counts_;
};

}  // namespace coverline::testing
