#pragma once
// NVBeacon: the backend library's facade (a persistent singleton on an object of its own, with
// its main-thread dispatcher). Initialize runs three steps: the advertising id and the remote
// configuration side by side; the identity (login, or sign-up on first run, at the login
// service the configuration names, which the game's settings must allow); the player record,
// where the analytics id is stored. The finished callback is called once the initialisation
// ends, whether it succeeded or not; failures are only logged (NVBeaconDebug). Once the
// identity is there the library is available, and the record operations below reach the
// record; before, they answer as for an unavailable library (false, 0).
//
//   NorvikGames::Utils::PersistentSingleton<NVBeacon>::Instance()->Initialize(
//       AnalyticsPlatform::Metrion, analyticsUserId, nullptr);

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/beacon/nv_beacon_types.h"
#include "app/utils/singleton.h"
#include "engine/core/routine.h"

namespace NorvikGames::Beacon {

class NVBeaconCredentials;
class NVBeaconDynamo;
class NVBeaconIdfa;

class NVBeacon : public Utils::PersistentSingleton<NVBeacon> {
 public:
  static constexpr const char* pluginVersion = "0.1.0";
  static std::string shortPluginVersion() { return std::string(pluginVersion).substr(0, 3); }

  // The settings of the deployment (none while the game's settings name no configuration host
  // or game acronym) and the local configuration record of a development run.
  std::optional<NVBeaconConfig> _beaconConfig;
  std::optional<NVBeaconConfigData> _localConfigData;
  // The login's time-out and the worker's margin beyond it (seconds).
  float loginTimeoutSeconds = 15;
  float loginWaitMarginSeconds = 5;

  void Initialize(AnalyticsPlatform analyticsPlatform, const std::string& id,
                  std::function<void()> OnBeaconInitializationFinished);
  void Initialize(AnalyticsPlatform analyticsPlatform, const std::string& id,
                  NVBeaconEnvironment overrideEnv,
                  std::function<void()> OnBeaconInitializationFinished);
  bool IsBeaconAvailable() const;
  bool IsDebugEnable() const;
  NVBeaconEnvironment GetBeaconEnvironment() const;
  void RaiseOnInitializationFinished();
  NVBeaconState currentState() const { return _currentState.Copy(); }
  const NVBeaconConfigData* activeConfiguration() const {
    return _beaconConfigData ? &*_beaconConfigData : nullptr;
  }
  const std::string& identityId() const { return _identityId; }
  NVBeaconDynamo* dynamo() const { return _dynamoDBManger; }

  // The record operations.
  void SaveGameJson(const std::string& json, std::function<void(bool)> callback);
  bool MustRefreshCachedUserData() const;
  void RefreshUserData(std::function<void(bool)> callback);
  bool IsPayer() const;
  void IsPayerAsync(std::function<void(bool)> callback);
  int GetNumPayments() const;
  void GetNumPaymentsAsync(std::function<void(int)> callback);
  void TestSaveJson(const std::string& json) { SaveGameJson(json, nullptr); }
  void testSendAnalyticsID(const std::string& id);

  void Awake() override;
  void OnDisable() override;
  static void describe(engine::TypeBuilder<NVBeacon>& t);

 private:
  void PreInitialize();
  engine::Routine<void> RetrieveBeaconConfigData();
  engine::Routine<void> WaitForIdfaAndConfigDataRetrieving();
  engine::Routine<void> WaitForInitializationFinished();
  void GetIdentityAndCredentials();
  void InitializeDynamoDB();
  void SendAnalyticsID();
  void StepFailed(const std::string& line);

  NVBeaconState _currentState;
  std::optional<NVBeaconConfigData> _beaconConfigData;
  std::shared_ptr<NVBeaconCredentials> _credentials;
  engine::RoutineHandle retrieveConfigRoutine_, waitFinishedRoutine_, waitStepOneRoutine_;
  std::string _accessKey, _secretKey, _token;
  std::string _identityId;
  NVBeaconEnvironment _overrideEnvironment = NVBeaconEnvironment::none;
  NVBeaconIdfa* _idfaManager = nullptr;
  NVBeaconDynamo* _dynamoDBManger = nullptr;
  AnalyticsPlatformData _analyticsPlatformData;
  std::function<void()> _beaconInitializationFinishedCallback;
  std::function<void(bool)> _refreshUserDataCallback;
};

}  // namespace NorvikGames::Beacon
