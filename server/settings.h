#pragma once
// The service's settings: where it listens, where its data lives, the environment keys its
// clients must send, the certificate and key that switch it to HTTPS, and the limits of what it
// accepts. Read from a JSON file; the command line may override the address, port and data
// folder. No key is built in: a service without keys refuses to start.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace server {

struct Settings {
  std::string address = "127.0.0.1";
  int port = 8787;  // 0: any free port
  std::filesystem::path dataDir = "server-data";
  // Environment name ("dev", "live") -> key. A request names its environment by its key alone.
  std::map<std::string, std::string> keys;
  // Both set: HTTPS with this certificate chain and private key (PEM files).
  std::filesystem::path tlsCertificate;
  std::filesystem::path tlsKey;
  size_t maxBodyBytes = 4 * 1024 * 1024;  // larger bodies are refused (413)
  size_t maxBatchEvents = 1000;           // a collect batch with more events is refused (413)
  size_t maxEngageBodyBytes = 16 * 1024;  // an engagement request is small

  // The backend: the bucket whose remote configuration files it serves, from the folder
  // `beaconConfigDir` (beacon-<environment>/<version>/config.json); how long a login's session
  // lasts; how many rounds a secret's hash takes.
  std::string beaconBucket;
  std::filesystem::path beaconConfigDir;
  int64_t sessionMinutes = 60;
  int64_t passwordIterations = 100'000;
  size_t maxRecordBytes = 400 * 1024;  // a player record's whole body

  // The store: "sqlite" (the database file in the data folder) or "postgresql" (the database
  // that the libpq connection string names; it is never logged).
  std::string storeKind = "sqlite";
  std::string postgresConnection;

  bool tls() const { return !tlsCertificate.empty() || !tlsKey.empty(); }
  // The environment whose key this is, empty when none. Compares in constant time.
  std::string EnvironmentOfKey(const std::string& key) const;
  // The database file in the data folder.
  std::filesystem::path DatabaseFile() const { return dataDir / "analytics.db"; }
};

// Reads the settings file: {"address", "port", "dataDir", "keys": {"dev": "...", "live": "..."},
// "tls": {"certificate", "key"}, "limits": {"maxBodyBytes", "maxBatchEvents",
// "maxEngageBodyBytes", "maxRecordBytes"}, "beacon": {"bucket", "configDir" (default "beacon"),
// "sessionMinutes", "passwordIterations"}, "store": {"kind", "connection"}}, every member
// optional. Relative paths are read from the
// file's folder. Throws std::runtime_error naming the file and the member on bad input.
Settings LoadSettings(const std::filesystem::path& file);

// Throws std::runtime_error when the settings cannot serve: no key, an empty key, a port out of
// range, only one of certificate and key, or a limit of 0.
void CheckSettings(const Settings& s);

}  // namespace server
