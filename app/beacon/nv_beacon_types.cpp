#include "app/beacon/nv_beacon_types.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "app/beacon/nv_beacon.h"
#include "app/utils/singleton.h"
#include "engine/log/debug.h"
#include "engine/platform/prefs.h"
#include "platform/analytics/analytics_service_client.h"

namespace NorvikGames::Beacon {

const char* StateName(AsyncOperationState s) {
  switch (s) {
    case AsyncOperationState::NONE:
      return "NONE";
    case AsyncOperationState::IN_PROGRESS:
      return "IN_PROGRESS";
    case AsyncOperationState::ERROR:
      return "ERROR";
    case AsyncOperationState::SUCCESS:
      return "SUCCESS";
  }
  return "NONE";
}

const char* EnvironmentName(NVBeaconEnvironment e) {
  switch (e) {
    case NVBeaconEnvironment::dev:
      return "dev";
    case NVBeaconEnvironment::pre:
      return "pre";
    case NVBeaconEnvironment::pro:
      return "pro";
    case NVBeaconEnvironment::none:
      return "none";
  }
  return "none";
}

const char* RegionCode(int region) {
  static const char* kCodes[] = {"us-east-1",      "ca-central-1",   "cn-northwest-1", "cn-north-1",
                                 "us-gov-west-1",  "sa-east-1",      "ap-southeast-1", "ap-south-1",
                                 "ap-northeast-2", "ap-southeast-2", "eu-central-1",   "eu-west-3",
                                 "eu-west-2",      "eu-west-1",      "us-west-2",      "us-west-1",
                                 "us-east-2",      "ap-northeast-1"};
  return region >= 0 && region < 18 ? kCodes[region] : kCodes[0];
}

bool NVBeaconState::IsStableState() {
  if (Settled(idfaRetrieved) && Settled(beaconConfigDataRetrieved) &&
      Settled(identityAndCredentialsRetrieved))
    initializing = false;
  return !initializing;
}

namespace {

// The host of a URL, as the network library reads it (the authority ends at / ? or #).
std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const size_t start = scheme + 3;
  std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  if (const size_t at = authority.rfind('@'); at != std::string::npos)
    authority = authority.substr(at + 1);
  if (!authority.empty() && authority[0] == '[')
    return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

std::string NVBeaconConfig::GetConfigUrl(NVBeaconEnvironment overrideEnv) const {
  std::string host = _configHost;
  if (const size_t at = host.find("{region}"); at != std::string::npos)
    host.replace(at, 8, RegionCode(_s3Region));
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/" + _bucketPrefix + _gameAcronym + "/beacon-" + EnvironmentName(overrideEnv) +
         "/" + NVBeacon::shortPluginVersion() + "/config.json";
}

bool NVBeaconConfig::LoginUrlAllowed(const std::string& url, std::string* why) const {
  if (!AnalyticsUrlAllowed(url, why)) return false;
  const std::string host = HostOf(url);
  size_t from = 0;
  while (from <= _loginHosts.size()) {
    size_t comma = _loginHosts.find(',', from);
    if (comma == std::string::npos) comma = _loginHosts.size();
    std::string allowed = _loginHosts.substr(from, comma - from);
    while (!allowed.empty() && allowed.front() == ' ') allowed.erase(allowed.begin());
    while (!allowed.empty() && allowed.back() == ' ') allowed.pop_back();
    if (!allowed.empty() && allowed == host) return true;
    from = comma + 1;
  }
  if (why) *why = "the login host " + host + " is not one the game allows";
  return false;
}

NVBeaconConfig NVBeaconConfig::FromSettings() {
  NVBeaconConfig c;
  c._gameAcronym = engine::Prefs::GetString("beacon_game_acronym");
  c._bucketPrefix = engine::Prefs::GetString("beacon_bucket_prefix");
  c._configHost = engine::Prefs::GetString("beacon_config_host");
  c._s3Region = engine::Prefs::GetInt("beacon_s3_region", 13);
  const std::string env = engine::Prefs::GetString("beacon_environment", "dev");
  c._beaconEnvironment = env == "pre"   ? NVBeaconEnvironment::pre
                         : env == "pro" ? NVBeaconEnvironment::pro
                                        : NVBeaconEnvironment::dev;
  c._loginHosts = engine::Prefs::GetString("beacon_login_hosts");
  return c;
}

bool NVBeaconConfigData::FromJson(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  // A number beyond an int is not a value of these keys (a conversion would have none).
  for (const char* key : {"_region", "_cacheExpiredTimeInMinutes"})
    if (const auto it = j.find(key); it != j.end() && it->is_number() &&
                                     !(it->get<double>() >= std::numeric_limits<int>::min() &&
                                       it->get<double>() <= std::numeric_limits<int>::max()))
      return false;
  try {
    if (j.contains("_beaconEnabled")) _beaconEnabled = j["_beaconEnabled"].get<bool>();
    if (j.contains("_AWSIdentityPoolId"))
      _AWSIdentityPoolId = j["_AWSIdentityPoolId"].get<std::string>();
    if (j.contains("_region")) _region = j["_region"].get<int>();
    if (j.contains("_loginServiceUrl")) _loginServiceUrl = j["_loginServiceUrl"].get<std::string>();
    if (j.contains("_logsEnabled")) _logsEnabled = j["_logsEnabled"].get<bool>();
    if (j.contains("_cacheExpiredTimeInMinutes"))
      _cacheExpiredTimeInMinutes = j["_cacheExpiredTimeInMinutes"].get<int>();
    if (j.contains("_ddbTableName")) _ddbTableName = j["_ddbTableName"].get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

std::array<std::string, 10> NVBeaconDebug::logsBuffer;
int NVBeaconDebug::bufferIdx = 0;
bool NVBeaconDebug::bufferContainsSomething = false;

void NVBeaconDebug::Log(std::string_view s) {
  Write(Level::Info, s);
}
void NVBeaconDebug::LogWarning(std::string_view s) {
  Write(Level::Warning, s);
}
void NVBeaconDebug::LogError(std::string_view s) {
  Write(Level::Error, s);
}

void NVBeaconDebug::Write(Level level, std::string_view s) {
  using Facade = Utils::PersistentSingleton<NVBeacon>;
  // Looked up without making one: no facade counts as not available.
  NVBeacon* beacon = Facade::IsInstanceValid() ? Facade::Instance() : nullptr;
  const bool debug = beacon && beacon->IsDebugEnable();
  if (bufferContainsSomething && debug) {
    bufferContainsSomething = false;
    for (std::string& line : logsBuffer) {
      if (line.empty()) continue;
      engine::Debug::Log(line);
      line.clear();
    }
  }
  if (debug) {
    if (level == Level::Info) engine::Debug::Log(s);
    if (level == Level::Warning) engine::Debug::LogWarning(s);
    if (level == Level::Error) engine::Debug::LogError(s);
    return;
  }
  if (beacon && beacon->IsBeaconAvailable()) return;  // logs switched off
  logsBuffer[static_cast<size_t>(bufferIdx)] = std::string(s);
  bufferIdx = (bufferIdx + 1) % 10;
  bufferContainsSomething = true;
}

}  // namespace NorvikGames::Beacon
