// The backend library's answers as it reads them: the remote configuration (config.json from the
// storage host), the login service's answer, and the player record with its server part and its
// list of analytics ids. The first byte picks the answer. A record that reads must be written and
// read back to the same fields, as the library uploads what it loaded.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/beacon/nv_beacon_dynamo.h"
#include "app/beacon/nv_beacon_identity.h"
#include "app/beacon/nv_beacon_types.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace NorvikGames::Beacon;

void Configuration(const std::string& text) {
  NVBeaconConfigData data;
  if (!data.FromJson(text)) return;
  (void)data.CognitoIdentityRegion();
  NVBeaconConfig config;
  config._loginHosts = "127.0.0.1, login.example.com";
  std::string why;
  (void)config.LoginUrlAllowed(data.LoginServiceUrl(), &why);
}

void Login(const std::string& text) {
  PostResponseData answer;
  if (!answer.FromJson(text)) return;
  (void)answer.cognitoIdentity.count(NVBeaconCredentials::KEY_IDENTITY_ID);
  (void)answer.cognitoIdentity.count(NVBeaconCredentials::KEY_TOKEN);
}

void Record(const std::string& text) {
  NVBeaconPlayerData record;
  if (!record.FromJson(text)) return;
  NVBeaconServerData server;
  if (!record.serverJson.empty()) (void)server.FromJson(record.serverJson);
  (void)server.ToJson();
  (void)AddAnalyticsId(record.analyticsIDsJson, {AnalyticsPlatform::Metrion, "user-1"});
  NVBeaconPlayerData back;
  if (!back.FromJson(record.ToJson()) || back.id != record.id || back.idfa != record.idfa ||
      back.serverJson != record.serverJson || back.clientJson != record.clientJson ||
      back.analyticsIDsJson != record.analyticsIDsJson)
    std::abort();  // a record that reads cannot be uploaded as it is
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  if (size == 0) return 0;
  const std::string text(coverline::fuzz::Text(data + 1, size - 1));
  switch (data[0] % 3) {
    case 0:
      Configuration(text);
      break;
    case 1:
      Login(text);
      break;
    default:
      Record(text);
      break;
  }
  return 0;
}
