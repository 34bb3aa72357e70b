#pragma once
// A real analytics service for tests: its database in a fresh temporary folder, listening on a
// free loopback port (so that any number of test processes run side by side), with two known
// environment keys. Restart() stops it and serves the same folder again.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "server/event_store.h"
#include "server/service.h"
#include "server/settings.h"
#include "server/sqlite_store.h"

namespace server::testing {

inline constexpr const char* kDevKey = "dev-key-of-the-tests";
inline constexpr const char* kLiveKey = "live-key-of-the-tests";

inline std::filesystem::path MakeTempFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "coverline-server-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

inline Settings TestSettings(const std::filesystem::path& folder) {
  Settings s;
  s.address = "127.0.0.1";
  s.port = 0;
  s.dataDir = folder;
  s.keys = {{"dev", kDevKey}, {"live", kLiveKey}};
  s.beaconBucket = "coverline-tests";
  s.beaconConfigDir = folder / "beacon";
  s.passwordIterations = 1000;  // the tests' secrets need no strength
  return s;
}

class TestServer {
 public:
  explicit TestServer(Settings settings) : settings_(std::move(settings)) {
    spdlog::set_level(spdlog::level::warn);  // no line per request in the tests' output
    Open();
  }
  TestServer() : TestServer(TestSettings(MakeTempFolder())) { ownsFolder_ = true; }
  ~TestServer() {
    Close();
    if (ownsFolder_) {
      std::error_code ec;
      std::filesystem::remove_all(settings_.dataDir, ec);
    }
  }

  void Close() {
    service_.reset();
    store_.reset();
  }
  void Open() {
    store_ = OpenSqliteStore(settings_.DatabaseFile());
    service_ = std::make_unique<Service>(settings_, *store_);
    service_->Start();
  }
  // Stops the service and serves the same folder again (on another free port).
  void Restart() {
    Close();
    Open();
  }

  Store& store() { return *store_; }
  Service& service() { return *service_; }
  const Settings& settings() const { return settings_; }
  std::string url() const { return service_->BaseUrl(); }
  std::string host() const { return settings_.address; }
  int port() const { return service_->port(); }

 private:
  Settings settings_;
  bool ownsFolder_ = false;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Service> service_;
};

}  // namespace server::testing
