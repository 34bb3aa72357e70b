#pragma once
// The player record of the backend library: one per identity in a table of the backend's
// records ("<login service's origin>/records/<table>/<identity>", the login's token as bearer),
// loaded and cached for the configuration's minutes, created when the table has none, and
// written whole. The analytics ids it lists are a JSON list read and written as one, an id
// compared whole.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/beacon/nv_beacon_types.h"
#include "engine/core/behaviour.h"

namespace NorvikGames::Beacon {

class NVBeaconCredentials;

struct NVBeaconPlayerData {
  static constexpr const char* kTableName = "beacon-dev";
  std::string id;
  std::string idfa;
  std::string serverJson;
  std::string clientJson;
  std::string analyticsIDsJson;

  std::string ToJson() const;
  bool FromJson(const std::string& text);
};

struct NVBeaconServerData {
  int numPayments = 0;
  // Overwrites the fields the text names; false when it is not a JSON object.
  bool FromJson(const std::string& text);
  std::string ToJson() const;
};

// The list of analytics ids with one more entry, as the record keeps it, when `listed` can be
// read as a list (empty counts as an empty list) and lacks the id; the same text when it lists
// the id already; none when it cannot be read.
struct AnalyticsIdsUpdate {
  bool readable = false;
  bool present = false;
  std::string text;
};
AnalyticsIdsUpdate AddAnalyticsId(const std::string& listed, const AnalyticsPlatformData& apd);

class NVBeaconDynamo : public engine::Behaviour {
 public:
  using SyncCallback =
      std::function<void(bool success, const NVBeaconPlayerData* playerData, bool newUser)>;
  using BoolCallback = std::function<void(bool)>;

  void Initialize(std::shared_ptr<NVBeaconCredentials> credentials,
                  const NVBeaconConfigData& beaconConfigData, std::string idfa);
  void SyncPlayerData(bool forceRefreshCache, SyncCallback callback);
  bool MustRefreshCachedData() const;
  void SaveClientJson(std::string json, BoolCallback callback);
  void SaveAnalyticsID(AnalyticsPlatformData apd, BoolCallback callback);
  const NVBeaconServerData* GetServerData() const {
    return _cachedServerData ? &*_cachedServerData : nullptr;
  }
  void GetServerDataAsync(std::function<void(bool, const NVBeaconServerData*)> callback);
  void UploadPlayerData(NVBeaconPlayerData playerData, BoolCallback callback);
  void CreateNewPlayerData();
  static bool OptimizedEndsWithAux(const std::string& a, const std::string& b);
  void TestLoadExampleData(const std::string& idfa, bool isPayer);

  const NVBeaconPlayerData* cachedPlayerData() const {
    return _cachedPlayerData ? &*_cachedPlayerData : nullptr;
  }
  // Milliseconds since 1970 of the last successful load (0 before: always expired).
  int64_t timeDataCached = 0;
  // The clock the cache is measured by (the system's by default).
  std::function<int64_t()> clock;

  static void describe(engine::TypeBuilder<NVBeaconDynamo>& t);

 private:
  std::string RecordUrl(const std::string& id) const;
  int64_t Now() const;

  NVBeaconConfigData _beaconConfigData;
  std::shared_ptr<NVBeaconCredentials> _credentials;
  std::string _idfa;
  std::optional<NVBeaconPlayerData> _cachedPlayerData;
  std::optional<NVBeaconServerData> _cachedServerData;
};

}  // namespace NorvikGames::Beacon
