#pragma once
// The backend library's records: the state of an initialisation, the settings of the
// deployment (NVBeaconConfig, from the game's settings), the remote configuration
// (NVBeaconConfigData, the file "config.json"), the analytics id it stores, and its logging.
// Every result of the library comes through optional callbacks, never exceptions; its log
// lines begin with "[NVBeacon]". Tokens and secrets never reach a log line.

#include <array>
#include <string>
#include <string_view>

namespace NorvikGames::Beacon {

enum class AsyncOperationState { NONE = 0, IN_PROGRESS = 1, ERROR = 2, SUCCESS = 3 };
const char* StateName(AsyncOperationState s);
inline bool Settled(AsyncOperationState s) {
  return s == AsyncOperationState::ERROR || s == AsyncOperationState::SUCCESS;
}

enum class NVBeaconEnvironment { dev = 0, pre = 1, pro = 2, none = 3 };
const char* EnvironmentName(NVBeaconEnvironment e);

enum class AnalyticsPlatform { Metrion = 0, GameAnalytics = 1, Swrve = 2 };

struct AnalyticsPlatformData {
  AnalyticsPlatform platform = AnalyticsPlatform::Metrion;
  std::string id;
};

// The cloud region of a setting, by its number; a number outside the table is us-east-1.
const char* RegionCode(int region);

struct NVBeaconState {
  bool initializing = false;
  bool PreInitializationDone = false;
  AsyncOperationState idfaRetrieved = AsyncOperationState::NONE;
  AsyncOperationState beaconConfigDataRetrieved = AsyncOperationState::NONE;
  AsyncOperationState identityAndCredentialsRetrieved = AsyncOperationState::NONE;

  NVBeaconState Copy() const { return *this; }
  bool IdfaAndConfigDataRetrievingFinished() const {
    return Settled(idfaRetrieved) && Settled(beaconConfigDataRetrieved);
  }
  // Clears `initializing` once the three steps are settled; true while it is clear.
  bool IsStableState();
};

// The deployment's settings, read from the game's settings (the preference store) when the
// facade starts: "beacon_game_acronym", "beacon_bucket_prefix", "beacon_config_host" (the
// storage endpoint, "{region}" standing for the region code, e.g.
// "https://storage.{region}.example.com"), "beacon_s3_region" (a number, default 13),
// "beacon_environment" ("dev", "pre", "pro"; default dev) and "beacon_login_hosts" (the hosts,
// separated by commas, that the remote configuration may send logins to). None is built in.
struct NVBeaconConfig {
  std::string _gameAcronym;
  std::string _bucketPrefix;
  std::string _configHost;
  int _s3Region = 13;
  NVBeaconEnvironment _beaconEnvironment = NVBeaconEnvironment::dev;
  bool _useLocalConfigData = false;
  std::string _loginHosts;

  NVBeaconEnvironment BeaconEnvironmet() const { return _beaconEnvironment; }
  bool UseLocalConfigData() const { return _useLocalConfigData; }
  std::string GetConfigUrl() const { return GetConfigUrl(_beaconEnvironment); }
  std::string GetConfigUrl(NVBeaconEnvironment overrideEnv) const;
  static const char* getRegionUrlFormated(int region) { return RegionCode(region); }
  // Whether logins may go to this URL: over https (verified), or plain http to this machine,
  // and to a host of `_loginHosts`. `why` tells what is wrong otherwise.
  bool LoginUrlAllowed(const std::string& url, std::string* why) const;

  static NVBeaconConfig FromSettings();
};

// The remote configuration: each key of "config.json" the file lacks keeps its default.
struct NVBeaconConfigData {
  bool _beaconEnabled = true;
  std::string _AWSIdentityPoolId;
  int _region = 13;
  std::string _loginServiceUrl;
  bool _logsEnabled = false;
  int _cacheExpiredTimeInMinutes = 30;
  std::string _ddbTableName = "beacon-dev";

  bool BeaconEnabled() const { return _beaconEnabled; }
  const std::string& AWSIdentityPoolId() const { return _AWSIdentityPoolId; }
  const char* CognitoIdentityRegion() const { return RegionCode(_region); }
  const std::string& LoginServiceUrl() const { return _loginServiceUrl; }
  bool DebugEnabled() const { return _logsEnabled; }
  int CacheExpiredTimeInMinutes() const { return _cacheExpiredTimeInMinutes; }
  const std::string& DDBTableName() const { return _ddbTableName; }

  // Overwrites the fields the JSON object names; false when the text is not a JSON object or a
  // value has the wrong type (the fields read so far stay).
  bool FromJson(const std::string& text);
};

// The library's log: written while its logs are on, kept in a ring of the last ten lines until
// the library is available, dropped once it is available with its logs off.
class NVBeaconDebug {
 public:
  static void Log(std::string_view s);
  static void LogWarning(std::string_view s);
  static void LogError(std::string_view s);

  static std::array<std::string, 10> logsBuffer;
  static int bufferIdx;
  static bool bufferContainsSomething;

 private:
  enum class Level { Info, Warning, Error };
  static void Write(Level level, std::string_view s);
};

}  // namespace NorvikGames::Beacon
