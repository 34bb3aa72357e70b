#include "server/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace server {

namespace {

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

std::string Text(const nlohmann::json& j, const char* name, const std::filesystem::path& file) {
  if (!j.is_string()) Bad(file, std::string("\"") + name + "\" must be a text");
  return j.get<std::string>();
}

size_t Count(const nlohmann::json& j, const char* name, const std::filesystem::path& file) {
  if (!j.is_number_unsigned()) Bad(file, std::string("\"") + name + "\" must be a whole number");
  return j.get<size_t>();
}

std::filesystem::path Beside(const std::filesystem::path& file, const std::string& path) {
  const std::filesystem::path p(path);
  return p.is_relative() ? file.parent_path() / p : p;
}

// Compares without stopping at the first difference, so that the time taken says nothing about
// how much of a guessed key was right.
bool SameKey(const std::string& a, const std::string& b) {
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

}  // namespace

std::string Settings::EnvironmentOfKey(const std::string& key) const {
  std::string found;
  if (key.empty()) return found;
  for (const auto& [environment, k] : keys)
    if (SameKey(key, k) && !k.empty()) found = environment;
  return found;
}

Settings LoadSettings(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) Bad(file, "cannot be read");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    Bad(file, std::string("not JSON: ") + e.what());
  }
  if (!j.is_object()) Bad(file, "must hold a JSON object");
  Settings s;
  if (j.contains("address")) s.address = Text(j["address"], "address", file);
  if (j.contains("port")) {
    if (!j["port"].is_number_integer()) Bad(file, "\"port\" must be a whole number");
    s.port = j["port"].get<int>();
  }
  if (j.contains("dataDir")) s.dataDir = Beside(file, Text(j["dataDir"], "dataDir", file));
  if (j.contains("keys")) {
    const auto& keys = j["keys"];
    if (!keys.is_object()) Bad(file, "\"keys\" must be an object of environment names and keys");
    for (const auto& [environment, key] : keys.items())
      s.keys[environment] = Text(key, ("keys." + environment).c_str(), file);
  }
  if (j.contains("tls")) {
    const auto& tls = j["tls"];
    if (!tls.is_object()) Bad(file, "\"tls\" must be an object");
    if (tls.contains("certificate"))
      s.tlsCertificate = Beside(file, Text(tls["certificate"], "tls.certificate", file));
    if (tls.contains("key")) s.tlsKey = Beside(file, Text(tls["key"], "tls.key", file));
  }
  if (j.contains("limits")) {
    const auto& limits = j["limits"];
    if (!limits.is_object()) Bad(file, "\"limits\" must be an object");
    if (limits.contains("maxBodyBytes"))
      s.maxBodyBytes = Count(limits["maxBodyBytes"], "limits.maxBodyBytes", file);
    if (limits.contains("maxBatchEvents"))
      s.maxBatchEvents = Count(limits["maxBatchEvents"], "limits.maxBatchEvents", file);
    if (limits.contains("maxEngageBodyBytes"))
      s.maxEngageBodyBytes = Count(limits["maxEngageBodyBytes"], "limits.maxEngageBodyBytes", file);
    if (limits.contains("maxRecordBytes"))
      s.maxRecordBytes = Count(limits["maxRecordBytes"], "limits.maxRecordBytes", file);
  }
  s.beaconConfigDir = Beside(file, "beacon");
  if (j.contains("beacon")) {
    const auto& beacon = j["beacon"];
    if (!beacon.is_object()) Bad(file, "\"beacon\" must be an object");
    if (beacon.contains("bucket")) s.beaconBucket = Text(beacon["bucket"], "beacon.bucket", file);
    if (beacon.contains("configDir"))
      s.beaconConfigDir = Beside(file, Text(beacon["configDir"], "beacon.configDir", file));
    if (beacon.contains("sessionMinutes"))
      s.sessionMinutes =
          static_cast<int64_t>(Count(beacon["sessionMinutes"], "beacon.sessionMinutes", file));
    if (beacon.contains("passwordIterations"))
      s.passwordIterations = static_cast<int64_t>(
          Count(beacon["passwordIterations"], "beacon.passwordIterations", file));
  }
  if (j.contains("store")) {
    const auto& store = j["store"];
    if (!store.is_object()) Bad(file, "\"store\" must be an object");
    if (store.contains("kind")) s.storeKind = Text(store["kind"], "store.kind", file);
    if (store.contains("connection"))
      s.postgresConnection = Text(store["connection"], "store.connection", file);
  }
  return s;
}

void CheckSettings(const Settings& s) {
  if (s.keys.empty())
    throw std::runtime_error("no environment keys in the settings (\"keys\": {\"dev\": ...})");
  for (const auto& [environment, key] : s.keys)
    if (key.empty())
      throw std::runtime_error("the key of environment " + environment + " is empty");
  if (s.port < 0 || s.port > 65535) throw std::runtime_error("port out of range");
  if (s.tlsCertificate.empty() != s.tlsKey.empty())
    throw std::runtime_error("TLS needs both a certificate and a key");
  if (s.storeKind != "sqlite" && s.storeKind != "postgresql")
    throw std::runtime_error("the store is \"sqlite\" or \"postgresql\"");
  if (s.storeKind == "postgresql" && s.postgresConnection.empty())
    throw std::runtime_error("a PostgreSQL store needs its connection string");
  if (s.sessionMinutes < 1) throw std::runtime_error("a session must last at least a minute");
  if (s.passwordIterations < 1 || s.passwordIterations > 10'000'000)
    throw std::runtime_error("passwordIterations must be 1 to 10000000");
  if (s.maxBodyBytes == 0 || s.maxBatchEvents == 0 || s.maxEngageBodyBytes == 0 ||
      s.maxRecordBytes == 0)
    throw std::runtime_error("a limit of 0 would refuse every request");
}

}  // namespace server
