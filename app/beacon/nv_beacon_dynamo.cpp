/*
 * Keeps the player's record in a local cache and exchanges it with the record service over HTTP,
 * using the login's bearer token. Reads and writes go through SyncPlayerData, which answers from
 * the cache or downloads the record, and the save methods then change a copy and hand it to
 * UploadPlayerData. The cached record, the cached server data and timeDataCached are replaced
 * together after a successful sync. Initialize must come first, as it supplies the credentials and
 * the configuration that names the table and the cache lifetime.
 */
#include "app/beacon/nv_beacon_dynamo.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/beacon/nv_beacon_identity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/net/web_request.h"
#include "engine/registry/type_builder.h"

namespace NorvikGames::Beacon {

// The nested JSON fields are written as strings, so their quotes are escaped: {"numPayments":2} is
// stored as "{\"numPayments\":2}". The strings must be valid UTF-8, because dump() throws on
// anything else.
std::string NVBeaconPlayerData::ToJson() const {
  return nlohmann::ordered_json{{"id", id},
                                {"idfa", idfa},
                                {"serverJson", serverJson},
                                {"clientJson", clientJson},
                                {"analyticsIDsJson", analyticsIDsJson}}
      .dump();
}

// Parsing does not throw: bad text yields a discarded value, which is no object, so the result is
// false. Missing or non-string fields keep their present values, and {} is accepted.
bool NVBeaconPlayerData::FromJson(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  const auto read = [&j](const char* name, std::string& out) {
    if (j.contains(name) && j[name].is_string()) out = j[name].get<std::string>();
  };
  read("id", id);
  read("idfa", idfa);
  read("serverJson", serverJson);
  read("clientJson", clientJson);
  read("analyticsIDsJson", analyticsIDsJson);
  return true;
}

bool NVBeaconServerData::FromJson(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  // Only whole numbers are taken: 2 is read, while 2.5 or "2" leaves the count unchanged and the
  // method still returns true.
  if (j.contains("numPayments") && j["numPayments"].is_number_integer())
    numPayments = j["numPayments"].get<int>();
  return true;
}

std::string NVBeaconServerData::ToJson() const {
  return nlohmann::ordered_json{{"numPayments", numPayments}}.dump();
}

// Has three outcomes: a list that is not a JSON array is reported as unreadable, an id already
// listed returns the text unchanged, and a new id is appended. An empty text counts as an empty
// list, so adding "b" gives one entry.
AnalyticsIdsUpdate AddAnalyticsId(const std::string& listed, const AnalyticsPlatformData& apd) {
  AnalyticsIdsUpdate u;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  if (!listed.empty()) {
    list = nlohmann::ordered_json::parse(listed, nullptr, false);
    if (!list.is_array()) return u;
  }
  u.readable = true;
  // Only the id is compared; the same id under another platform counts as present. Entries of an
  // unexpected shape are passed over but kept in the list.
  for (const auto& entry : list)
    if (entry.is_object() && entry.contains("id") && entry["id"].is_string() &&
        entry["id"].get<std::string>() == apd.id) {
      u.present = true;
      u.text = listed;
      return u;
    }
  list.push_back({{"platform", static_cast<int>(apd.platform)}, {"id", apd.id}});
  u.text = list.dump();
  return u;
}

void NVBeaconDynamo::Initialize(std::shared_ptr<NVBeaconCredentials> credentials,
                                const NVBeaconConfigData& beaconConfigData, std::string idfa) {
  _credentials = std::move(credentials);
  _beaconConfigData = beaconConfigData;
  _idfa = std::move(idfa);
  NVBeaconDebug::Log("[NVBeacon] [NVBeaconDynamo] DynamoDB Initialized");
}

// A set clock function replaces the system time. It must also count in milliseconds, as
// MustRefreshCachedData does.
int64_t NVBeaconDynamo::Now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool NVBeaconDynamo::MustRefreshCachedData() const {
  // Zero means no sync has succeeded yet.
  if (timeDataCached == 0) return true;
  // Widened to 64 bits before multiplying, so long lifetimes do not overflow. Ten minutes give
  // 600000 ms: an age of exactly 600000 is still fresh, 600001 is not.
  const int64_t limit = int64_t{_beaconConfigData.CacheExpiredTimeInMinutes()} * 60 * 1000;
  return Now() - timeDataCached > limit;
}

std::string NVBeaconDynamo::RecordUrl(const std::string& id) const {
  // The records live beside the login service, on its origin.
  const std::string& login = _credentials ? _credentials->loginServiceUrl() : std::string();
  const size_t scheme = login.find("://");
  // The search starts after the three characters of "://", so the slash found is the one that
  // opens the path. If there is none, npos makes substr keep the whole text.
  const size_t path = scheme == std::string::npos ? std::string::npos : login.find('/', scheme + 3);
  const std::string origin = login.substr(0, path);
  return origin + "/records/" + _beaconConfigData.DDBTableName() + "/" + id;
}

namespace {

engine::HttpRequestOptions BearerOptions(const std::string& token) {
  engine::HttpRequestOptions options;
  options.timeoutSeconds = 15;
  // Limits an answer to 524288 bytes.
  options.maxBodyBytes = 512 * 1024;
  options.headers = {{"Authorization", "Bearer " + token}};
  // The record and its token stay with the login host's origin: a redirect is no answer.
  options.followRedirects = false;
  return options;
}

}  // namespace

void NVBeaconDynamo::SyncPlayerData(bool forceRefreshCache, SyncCallback callback) {
  if (!forceRefreshCache && !MustRefreshCachedData()) {
    NVBeaconDebug::Log("[NVBeacon] [NVBeaconDynamo] Avoid SyncPlayer, cached data returned");
    // Runs the callback before returning, and reports newUser as false.
    if (callback) callback(_cachedPlayerData.has_value(), cachedPlayerData(), false);
    return;
  }
  const PostResponseData login =
      _credentials ? _credentials->PostLoginResponse() : PostResponseData{};
  const auto key = login.cognitoIdentity.find(NVBeaconCredentials::KEY_IDENTITY_ID);
  const std::string id = key == login.cognitoIdentity.end() ? std::string() : key->second;
  const std::string token = _credentials ? _credentials->Token() : std::string();
  engine::Ref<NVBeaconDynamo> self(this);
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine frame. Captures would live in the temporary lambda and be gone after the first wait.
  StartRoutine([](engine::Ref<NVBeaconDynamo> self, std::string url, std::string token,
                  SyncCallback callback) -> engine::Routine<void> {
    auto request = engine::WebRequest::Get(url, BearerOptions(token));
    co_await request;
    NVBeaconDynamo* d = self.get();
    if (!d) co_return;
    const engine::HttpResponse& r = request->response();
    bool newUser = false;
    NVBeaconPlayerData loaded;
    // Only a 404 means a new player. A 200 with an unreadable body gives found = false and status
    // 200, so it is treated as an error and the stored record is not replaced by an empty one.
    const bool found = r.ok() && loaded.FromJson(r.body);
    if (!found && r.status != 404) {
      // An error: the cache, its time and the server data stay.
      if (callback) callback(false, d->cachedPlayerData(), false);
      co_return;
    }
    if (found) {
      d->_cachedPlayerData = std::move(loaded);
    } else {
      // The new record exists only in the cache until one of the save methods uploads it.
      d->CreateNewPlayerData();
      newUser = true;
    }
    d->timeDataCached = d->Now();
    // Reset before parsing, since FromJson leaves missing fields alone and would otherwise keep
    // the payment count of the previous record.
    d->_cachedServerData = NVBeaconServerData{};
    if (!d->_cachedPlayerData->serverJson.empty())
      d->_cachedServerData->FromJson(d->_cachedPlayerData->serverJson);
    if (callback) callback(true, d->cachedPlayerData(), newUser);
  }(self, RecordUrl(id), token, std::move(callback)));
}

void NVBeaconDynamo::CreateNewPlayerData() {
  NVBeaconPlayerData fresh;
  fresh.id = _credentials ? _credentials->IdentityId() : std::string();
  fresh.idfa = _idfa;
  _cachedPlayerData = std::move(fresh);
}

// The upload sends the whole record, so the sync comes first to supply the fields that do not
// change here.
void NVBeaconDynamo::SaveClientJson(std::string json, BoolCallback callback) {
  engine::Ref<NVBeaconDynamo> self(this);
  SyncPlayerData(false, [self, json = std::move(json), callback](
                            bool success, const NVBeaconPlayerData* data, bool) {
    NVBeaconDynamo* d = self.get();
    if (!success || !data || !d) {
      if (callback) callback(false);
      return;
    }
    NVBeaconPlayerData record = *data;
    record.clientJson = json;
    d->_cachedPlayerData = record;
    d->UploadPlayerData(std::move(record), callback);
  });
}

void NVBeaconDynamo::SaveAnalyticsID(AnalyticsPlatformData apd, BoolCallback callback) {
  engine::Ref<NVBeaconDynamo> self(this);
  // Forces a download so that the id is added to the list as the service holds it now, not to an
  // older cached one.
  SyncPlayerData(true, [self, apd = std::move(apd), callback](
                           bool success, const NVBeaconPlayerData* data, bool newUser) {
    NVBeaconDynamo* d = self.get();
    if (!success || !data || !d) {
      if (callback) callback(false);
      return;
    }
    NVBeaconPlayerData record = *data;
    const AnalyticsIdsUpdate update = AddAnalyticsId(record.analyticsIDsJson, apd);
    if (!update.readable) {
      if (newUser) {
        record.analyticsIDsJson = AddAnalyticsId("", apd).text;
        d->UploadPlayerData(std::move(record), callback);
        return;
      }
      // An existing list that cannot be read is kept as it is.
      NVBeaconDebug::LogWarning(
          "[NVBeacon] [NVBeaconDynamo] analytics ids unreadable, left as they are");
      if (callback) callback(true);
      return;
    }
    // Already listed for an existing player: success is reported without an upload.
    if (update.present && !newUser) {
      if (callback) callback(true);
      return;
    }
    record.analyticsIDsJson = update.text;
    d->_cachedPlayerData = record;
    d->UploadPlayerData(std::move(record), callback);
  });
}

// After a failed sync the callback gets false but may still receive older server data, so callers
// must test the flag as well as the pointer.
void NVBeaconDynamo::GetServerDataAsync(
    std::function<void(bool, const NVBeaconServerData*)> callback) {
  engine::Ref<NVBeaconDynamo> self(this);
  SyncPlayerData(false, [self, callback](bool success, const NVBeaconPlayerData*, bool) {
    NVBeaconDynamo* d = self.get();
    if (callback) callback(success && d, d ? d->GetServerData() : nullptr);
  });
}

// Address, body and token are fixed before the routine starts, and it does not use the component
// afterwards, so it needs no reference to it.
void NVBeaconDynamo::UploadPlayerData(NVBeaconPlayerData playerData, BoolCallback callback) {
  const std::string token = _credentials ? _credentials->Token() : std::string();
  StartRoutine([](std::string url, std::string body, std::string token,
                  BoolCallback callback) -> engine::Routine<void> {
    auto request = engine::WebRequest::Put(url, body, "application/json", BearerOptions(token));
    co_await request;
    const engine::HttpResponse& r = request->response();
    if (r.ok())
      NVBeaconDebug::Log("[NVBeacon] [NVBeaconDynamo] data uploaded");
    else
      NVBeaconDebug::Log("[NVBeacon] [NVBeaconDynamo] upload failed " +
                         (r.errorText.empty() ? std::to_string(r.status) : r.errorText));
    if (callback) callback(r.ok());
  }(RecordUrl(playerData.id), playerData.ToJson(), token, std::move(callback)));
}

bool NVBeaconDynamo::OptimizedEndsWithAux(const std::string& a, const std::string& b) {
  // The size test must come first, or the unsigned subtraction would wrap. For "abc" and "bc" the
  // comparison starts at 1; an empty ending matches everything.
  return a.size() >= b.size() && a.compare(a.size() - b.size(), b.size(), b) == 0;
}

// Overwrites the stored record of the logged-in identity with sample values, including a count of
// 2 payments. The cache is not updated, and the second argument is ignored.
void NVBeaconDynamo::TestLoadExampleData(const std::string& idfa, bool) {
  NVBeaconPlayerData sample;
  sample.id = _credentials ? _credentials->IdentityId() : std::string();
  sample.idfa = idfa;
  sample.clientJson = "ola k ase";
  sample.serverJson = NVBeaconServerData{2}.ToJson();
  UploadPlayerData(std::move(sample), nullptr);
}

void NVBeaconDynamo::describe(engine::TypeBuilder<NVBeaconDynamo>&) {}
ENGINE_TYPE(NVBeaconDynamo);

}  // namespace NorvikGames::Beacon
