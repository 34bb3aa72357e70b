/*
 * Brings the backend library up through coroutines and callbacks that meet in _currentState, then
 * forwards record operations to the NVBeaconDynamo component. Initialize starts two frame-polling
 * waiters: one starts the login once the advertising id and configuration are in, the other stores
 * the analytics id once the state is stable. A failing step raises the finished callback itself,
 * while a successful run raises it only after the attempt to store the analytics id. Callbacks
 * that touch this object hold an engine::Ref and do nothing if it is gone.
 */
#include "app/beacon/nv_beacon.h"

#include <utility>

#include "app/beacon/nv_beacon_dynamo.h"
#include "app/beacon/nv_beacon_identity.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "platform/analytics/analytics_service_client.h"

namespace NorvikGames::Beacon {

namespace {

using S = AsyncOperationState;

// The value is unused; its initialiser registers the hook during static initialisation. The log
// buffer is static, so without the hook its lines would survive a runtime reset.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] {
    NVBeaconDebug::logsBuffer = {};
    NVBeaconDebug::bufferIdx = 0;
    NVBeaconDebug::bufferContainsSomething = false;
  });
  return true;
}();

}  // namespace

// A configuration that is already assigned wins over the settings. If neither gives one,
// _beaconConfig stays empty and Initialize ends at once with a logged error.
void NVBeacon::Awake() {
  if (!gameObject()->GetComponent<NVMainThreadDispatcher>())
    gameObject()->AddComponent<NVMainThreadDispatcher>();
  if (!_beaconConfig) {
    NVBeaconConfig settings = NVBeaconConfig::FromSettings();
    if (!settings._configHost.empty() && !settings._gameAcronym.empty())
      _beaconConfig = std::move(settings);
  }
}

// Handles of routines that were never started are not valid, hence the test before Stop.
void NVBeacon::OnDisable() {
  for (engine::RoutineHandle* h :
       {&retrieveConfigRoutine_, &waitFinishedRoutine_, &waitStepOneRoutine_})
    if (h->valid()) h->Stop();
}

// The environment must be stored first, because RetrieveBeaconConfigData reads the member when it
// picks the address. It stays set, so a later call without an environment still uses it.
void NVBeacon::Initialize(AnalyticsPlatform analyticsPlatform, const std::string& id,
                          NVBeaconEnvironment overrideEnv,
                          std::function<void()> OnBeaconInitializationFinished) {
  _overrideEnvironment = overrideEnv;
  Initialize(analyticsPlatform, id, std::move(OnBeaconInitializationFinished));
}

void NVBeacon::Initialize(AnalyticsPlatform analyticsPlatform, const std::string& id,
                          std::function<void()> OnBeaconInitializationFinished) {
  NVBeaconDebug::Log(std::string("[NVBeacon] Plugin version: ") + pluginVersion);
  // Here and when the library is already available, the callback runs before Initialize returns,
  // so callers must be ready for it during the call.
  if (!_beaconConfig) {
    NVBeaconDebug::LogError("[NVBeacon]beacon confing not assigned");
    _beaconInitializationFinishedCallback = std::move(OnBeaconInitializationFinished);
    RaiseOnInitializationFinished();
    return;
  }
  // Nothing is repeated for a library that is already up; the platform and id passed in this call
  // are not stored.
  if (IsBeaconAvailable()) {
    _beaconInitializationFinishedCallback = std::move(OnBeaconInitializationFinished);
    RaiseOnInitializationFinished();
    return;
  }
  if (_currentState.initializing) return;  // its callback is never called
  _beaconInitializationFinishedCallback = std::move(OnBeaconInitializationFinished);
  _currentState.initializing = true;
  // The states of an earlier attempt are cleared before the waiters start, so that they cannot
  // take an old result for the new one.
  _currentState.identityAndCredentialsRetrieved = S::NONE;
  _currentState.beaconConfigDataRetrieved = S::NONE;
  _currentState.idfaRetrieved = S::IN_PROGRESS;
  // Kept until SendAnalyticsID needs it, after the login.
  _analyticsPlatformData = AnalyticsPlatformData{analyticsPlatform, id};
  waitFinishedRoutine_ = StartRoutine(WaitForInitializationFinished());
  PreInitialize();
  if (retrieveConfigRoutine_.valid()) retrieveConfigRoutine_.Stop();
  waitStepOneRoutine_ = StartRoutine(WaitForIdfaAndConfigDataRetrieving());
  NVBeaconDebug::Log("[NVBeacon] Initialization launch Step 1");
  // Local configuration is used only in the editor. It fills the same field and state as the
  // download, so the waiter need not know the source.
  if (engine::Application::isEditor() && _beaconConfig->UseLocalConfigData()) {
    if (_localConfigData) {
      NVBeaconDebug::Log("[NVBeacon] Initialization Step 1.2 completed with local data");
      _beaconConfigData = _localConfigData;
      _currentState.beaconConfigDataRetrieved = S::SUCCESS;
    } else {
      NVBeaconDebug::Log(
          "[NVBeacon] Initialization Step 1.2 failed, you have selected \"use local config "
          "data\" but there is no local data assigned");
      _currentState.beaconConfigDataRetrieved = S::ERROR;
    }
  } else {
    retrieveConfigRoutine_ = StartRoutine(RetrieveBeaconConfigData());
  }
  // The component may be destroyed before the id arrives; the reference then yields null and the
  // callback only logs.
  engine::Ref<NVBeacon> self(this);
  _idfaManager->Initialize([self] {
    NVBeaconDebug::Log("[NVBeacon] Initialization Step 1.1 completed");
    if (NVBeacon* b = self.get()) b->_currentState.idfaRetrieved = S::SUCCESS;
  });
}

// Runs once per object. A second attempt after a failure keeps the _idfaManager found or added
// here.
void NVBeacon::PreInitialize() {
  if (_currentState.PreInitializationDone) return;
  _currentState.PreInitializationDone = true;
  NVBeaconDebug::Log("[NVBeacon] Doing Preinitialization");
  // The dispatcher is on this object from its start; requests go through the engine's.
  _idfaManager = gameObject()->GetComponent<NVBeaconIdfa>();
  if (!_idfaManager) _idfaManager = gameObject()->AddComponent<NVBeaconIdfa>();
}

// Each path must end in SUCCESS or ERROR, since WaitForIdfaAndConfigDataRetrieving polls for this
// state.
engine::Routine<void> NVBeacon::RetrieveBeaconConfigData() {
  _currentState.beaconConfigDataRetrieved = S::IN_PROGRESS;
  const std::string url = _overrideEnvironment == NVBeaconEnvironment::none
                              ? _beaconConfig->GetConfigUrl()
                              : _beaconConfig->GetConfigUrl(_overrideEnvironment);
  std::string why;
  // The address is checked before any request is made; a refusal counts as a failed step.
  if (!AnalyticsUrlAllowed(url, &why)) {
    NVBeaconDebug::Log("[NVBeacon] Initialization Step 1.2 failed with error: " + why);
    _currentState.beaconConfigDataRetrieved = S::ERROR;
    co_return;
  }
  engine::HttpRequestOptions options;
  // At most 65536 bytes of configuration are accepted.
  options.maxBodyBytes = 64 * 1024;
  auto request = engine::WebRequest::Get(url, options);
  co_await request;
  const engine::HttpResponse& r = request->response();
  // Parsed into a local first, so a failed download or a bad body leaves _beaconConfigData as it
  // was.
  NVBeaconConfigData data;
  if (!r.ok()) {
    NVBeaconDebug::Log("[NVBeacon] Initialization Step 1.2 failed with error: " +
                       (r.errorText.empty() ? "HTTP " + std::to_string(r.status) : r.errorText));
    _currentState.beaconConfigDataRetrieved = S::ERROR;
  } else if (!data.FromJson(r.body)) {
    NVBeaconDebug::Log(
        "[NVBeacon] Initialization Step 1.2 failed with error: the configuration is not a JSON "
        "object of the known keys");
    _currentState.beaconConfigDataRetrieved = S::ERROR;
  } else {
    NVBeaconDebug::Log("[NVBeacon] Initialization Step 1.2 completed");
    _beaconConfigData = std::move(data);
    _currentState.beaconConfigDataRetrieved = S::SUCCESS;
  }
}

// Waits one frame before the first poll, which lets Initialize finish choosing the configuration
// source and asking for the id.
engine::Routine<void> NVBeacon::WaitForIdfaAndConfigDataRetrieving() {
  co_await engine::NextFrame();
  while (!_currentState.IdfaAndConfigDataRetrievingFinished()) co_await engine::NextFrame();
  // The data alone is not enough: it may remain from an earlier attempt, so both states of this
  // attempt must also be SUCCESS.
  if (_beaconConfigData && _beaconConfigData->BeaconEnabled() &&
      _currentState.idfaRetrieved == S::SUCCESS &&
      _currentState.beaconConfigDataRetrieved == S::SUCCESS) {
    NVBeaconDebug::Log("[NVBeacon] Initialization Step 1 completed");
    GetIdentityAndCredentials();
  } else {
    // Tells a failure from a deliberate stop: missing data or an enabled configuration means a
    // step failed, while data with the library disabled is logged as cancelled. Both raise the
    // finished callback.
    if (!_beaconConfigData || _beaconConfigData->BeaconEnabled())
      NVBeaconDebug::Log(std::string("[NVBeacon] Initialization Step 1 failed, idfa state: ") +
                         StateName(_currentState.idfaRetrieved) + " configData state: " +
                         StateName(_currentState.beaconConfigDataRetrieved));
    else
      NVBeaconDebug::Log("[NVBeacon] Initialization cancelled due to Beacon is disabled");
    RaiseOnInitializationFinished();
  }
}

// Acts only on success. On failure the finished callback has already been raised by StepFailed or
// by the step 1 waiter, and raising it here would call it twice.
engine::Routine<void> NVBeacon::WaitForInitializationFinished() {
  co_await engine::NextFrame();
  while (!_currentState.IsStableState()) co_await engine::NextFrame();
  if (IsBeaconAvailable()) SendAnalyticsID();
}

// The state is set before the callback, so a caller asking IsBeaconAvailable from inside it gets
// false.
void NVBeacon::StepFailed(const std::string& line) {
  NVBeaconDebug::Log(line);
  _currentState.identityAndCredentialsRetrieved = S::ERROR;
  RaiseOnInitializationFinished();
}

void NVBeacon::GetIdentityAndCredentials() {
  NVBeaconDebug::Log("[NVBeacon] Initialization launch Step 2");
  _currentState.identityAndCredentialsRetrieved = S::IN_PROGRESS;
  std::string why;
  // Checked before the credentials are created, so no login is attempted at an address the
  // settings do not allow.
  if (!_beaconConfig->LoginUrlAllowed(_beaconConfigData->LoginServiceUrl(), &why)) {
    StepFailed("[NVBeacon] Initialization Step 2.1 failed with error: " + why);
    return;
  }
  _credentials = std::make_shared<NVBeaconCredentials>(_idfaManager->Idfa(), *_beaconConfigData);
  // Both limits must be in place before GetIdentityIdAsync, the first call made on the
  // credentials.
  _credentials->loginTimeoutSeconds = loginTimeoutSeconds;
  _credentials->waitMarginSeconds = loginWaitMarginSeconds;
  engine::Ref<NVBeacon> self(this);
  // Identity first, token second: the token request is started only from the success branch of the
  // identity request, and either failure ends the initialisation through StepFailed.
  _credentials->GetIdentityIdAsync([self](std::optional<std::string> id, std::string error) {
    NVBeacon* b = self.get();
    if (!b) return;
    if (!id) {
      b->StepFailed("[NVBeacon] Initialization Step 2.1 failed with error: " + error);
      return;
    }
    NVBeaconDebug::Log("[NVBeacon] Initialization Step 2.1 completed");
    b->_identityId = *id;
    b->_credentials->GetCredentialsAsync(
        [self](std::optional<std::string> token, std::string error) {
          NVBeacon* b = self.get();
          if (!b) return;
          if (!token) {
            b->StepFailed("[NVBeacon] Initialization Step 2.2 failed with error: " + error);
            return;
          }
          NVBeaconDebug::Log("[NVBeacon] Initialization Step 2.2 completed");
          b->_token = *token;  // the temporary credentials: the session's token, in memory only
          // From here IsBeaconAvailable can be true. InitializeDynamoDB follows in the same
          // callback, so the polling waiter finds the component when it calls SendAnalyticsID,
          // which uses the pointer unchecked. This relies on the callback running on the main
          // thread.
          b->_currentState.identityAndCredentialsRetrieved = S::SUCCESS;
          b->InitializeDynamoDB();
        });
  });
}

// The credentials are shared with the component, not copied, so both work with the same login.
void NVBeacon::InitializeDynamoDB() {
  NVBeaconDebug::Log("[NVBeacon] Initialization launch Step 3.1");
  if (!_dynamoDBManger) {
    _dynamoDBManger = gameObject()->GetComponent<NVBeaconDynamo>();
    if (!_dynamoDBManger) _dynamoDBManger = gameObject()->AddComponent<NVBeaconDynamo>();
  }
  _dynamoDBManger->Initialize(_credentials, *_beaconConfigData, _idfaManager->Idfa());
}

void NVBeacon::SendAnalyticsID() {
  NVBeaconDebug::Log("[NVBeacon] Initialization launch Step 3.2");
  engine::Ref<NVBeacon> self(this);
  // The result is ignored on purpose of the flow: initialisation counts as finished even if the id
  // could not be stored.
  _dynamoDBManger->SaveAnalyticsID(_analyticsPlatformData, [self](bool) {
    if (NVBeacon* b = self.get()) b->RaiseOnInitializationFinished();
  });
}

// The flag is lowered first, so currentState() read inside the callback no longer shows an
// initialisation in progress.
void NVBeacon::RaiseOnInitializationFinished() {
  _currentState.initializing = false;
  if (_beaconInitializationFinishedCallback) _beaconInitializationFinishedCallback();
}

// Does not look at the record component, which is why the record operations test _dynamoDBManger
// as well.
bool NVBeacon::IsBeaconAvailable() const {
  return _beaconConfig && _beaconConfigData && _beaconConfigData->BeaconEnabled() &&
         _currentState.identityAndCredentialsRetrieved == S::SUCCESS;
}

bool NVBeacon::IsDebugEnable() const {
  return IsBeaconAvailable() && _beaconConfigData->DebugEnabled();
}

// An override wins over the configuration. With neither, the result is none.
NVBeaconEnvironment NVBeacon::GetBeaconEnvironment() const {
  if (_beaconConfig && _overrideEnvironment == NVBeaconEnvironment::none)
    return _beaconConfig->BeaconEnvironmet();
  return _overrideEnvironment;
}

void NVBeacon::SaveGameJson(const std::string& json, std::function<void(bool)> callback) {
  if (!IsBeaconAvailable() || !_dynamoDBManger) {
    if (callback) callback(false);
    return;
  }
  _dynamoDBManger->SaveClientJson(json, std::move(callback));
}

bool NVBeacon::MustRefreshCachedUserData() const {
  return IsBeaconAvailable() && _dynamoDBManger && _dynamoDBManger->MustRefreshCachedData();
}

// Passes false for a forced refresh: while the cache is fresh no request is sent, and the callback
// may run before this method returns.
void NVBeacon::RefreshUserData(std::function<void(bool)> callback) {
  if (!IsBeaconAvailable() || !_dynamoDBManger) {
    if (callback) callback(false);
    return;
  }
  _refreshUserDataCallback = std::move(callback);
  engine::Ref<NVBeacon> self(this);
  _dynamoDBManger->SyncPlayerData(
      false, [self](bool success, const NVBeaconPlayerData* data, bool) {
        NVBeacon* b = self.get();
        if (!b) return;
        if (data) NVBeaconDebug::Log("[NVBeacon] user sync finished: " + data->ToJson());
        if (b->_refreshUserDataCallback) b->_refreshUserDataCallback(success);
      });
}

// Answers at once from the server data already held and starts no sync; false can therefore also
// mean that nothing has been loaded. IsPayerAsync syncs first if the cache has expired.
bool NVBeacon::IsPayer() const {
  if (!IsBeaconAvailable() || !_dynamoDBManger) return false;
  const NVBeaconServerData* server = _dynamoDBManger->GetServerData();
  return server && server->numPayments > 0;
}

void NVBeacon::IsPayerAsync(std::function<void(bool)> callback) {
  if (!IsBeaconAvailable() || !_dynamoDBManger) {
    if (callback) callback(false);
    return;
  }
  // Captures only the callback, not this object, so it needs no reference to guard it.
  _dynamoDBManger->GetServerDataAsync([callback](bool success, const NVBeaconServerData* s) {
    if (callback) callback(success && s && s->numPayments > 0);
  });
}

int NVBeacon::GetNumPayments() const {
  if (!IsBeaconAvailable() || !_dynamoDBManger) return 0;
  const NVBeaconServerData* server = _dynamoDBManger->GetServerData();
  return server ? server->numPayments : 0;
}

// Zero stands both for no payments and for a failed sync; the callback cannot tell them apart.
void NVBeacon::GetNumPaymentsAsync(std::function<void(int)> callback) {
  if (!IsBeaconAvailable() || !_dynamoDBManger) {
    if (callback) callback(0);
    return;
  }
  _dynamoDBManger->GetServerDataAsync([callback](bool success, const NVBeaconServerData* s) {
    if (callback) callback(success && s ? s->numPayments : 0);
  });
}

void NVBeacon::testSendAnalyticsID(const std::string& id) {
  if (!IsBeaconAvailable() || !_dynamoDBManger) return;
  _dynamoDBManger->SaveAnalyticsID(AnalyticsPlatformData{AnalyticsPlatform::Metrion, id}, nullptr);
}

void NVBeacon::describe(engine::TypeBuilder<NVBeacon>&) {}
ENGINE_TYPE(NVBeacon);

}  // namespace NorvikGames::Beacon
