#include "app/beacon/nv_beacon_identity.h"

#include <openssl/rand.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/main_thread.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/net/web_request.h"
#include "engine/platform/prefs.h"
#include "engine/registry/type_builder.h"
#include "platform/device_ids/device_ids.h"

namespace NorvikGames::Beacon {

// ---- advertising id ---------------------------------------------------------------------------

void NVBeaconIdfa::Initialize(std::function<void()> OnInitializationFinished) {
  _onInitializationFinished = std::move(OnInitializationFinished);
  if (isIdfaCached()) {
    // Held already: no second request, and the caller still hears the end.
    if (auto done = std::exchange(_onInitializationFinished, nullptr)) done();
    return;
  }
  if (currentState != IdfaManagerState::NONE || idfaRequested) return;
  currentState = IdfaManagerState::RETRIEVING_IDFA;
  idfaRequested = true;
  engine::Ref<NVBeaconIdfa> self(this);
  DeviceIds::Get().RequestAdvertisingIdentifier(
      [self](const std::string& id, bool tracking, const std::string& error) {
        if (NVBeaconIdfa* idfa = self.get()) idfa->OnPlatformAnswer(id, tracking, error);
      });
}

void NVBeaconIdfa::OnPlatformAnswer(const std::string& id, bool trackingEnabled,
                                    const std::string& error) {
  idfaRequested = false;
  NVBeaconDebug::Log("[NVBeacon] [NVBeaconIdfa] request idfa callback: " + error +
                     " tracking: " + (trackingEnabled ? "true" : "false"));
  if (trackingEnabled && error.empty() && !id.empty()) {
    cachedIdfa = id;
    currentState = IdfaManagerState::IDFA_OK;
  } else if (engine::Prefs::HasKey(STORED_IDFA_KEY) &&
             !engine::Prefs::GetString(STORED_IDFA_KEY).empty()) {
    cachedIdfa = engine::Prefs::GetString(STORED_IDFA_KEY);
    currentState = IdfaManagerState::IDFA_OK;
  } else {
    cachedIdfa = "FAKE_IDFA_" + DeviceIds::Get().DeviceUniqueIdentifier();
    currentState = IdfaManagerState::IDFA_FAKE;
  }
  engine::Prefs::SetString(STORED_IDFA_KEY, cachedIdfa);
  if (auto done = std::exchange(_onInitializationFinished, nullptr)) done();
}

void NVBeaconIdfa::describe(engine::TypeBuilder<NVBeaconIdfa>&) {}
ENGINE_TYPE(NVBeaconIdfa);

// ---- main-thread dispatcher -------------------------------------------------------------------

namespace {

engine::Ref<NVMainThreadDispatcher>& LiveDispatcher() {
  static engine::Ref<NVMainThreadDispatcher> live;
  return live;
}

}  // namespace

void NVMainThreadDispatcher::ExecuteCoroutineOnMainThread(RoutineMaker routine) {
  // The hand-off queue takes the lock on both ends and runs the actions of a frame in order.
  engine::MainThread::Post([routine = std::move(routine)] {
    if (NVMainThreadDispatcher* d = LiveDispatcher().get()) d->StartRoutine(routine());
  });
}

void NVMainThreadDispatcher::Awake() {
  LiveDispatcher() = this;
}

void NVMainThreadDispatcher::OnDestroy() {
  if (LiveDispatcher().get() == this) LiveDispatcher() = nullptr;
}

void NVMainThreadDispatcher::describe(engine::TypeBuilder<NVMainThreadDispatcher>&) {}
ENGINE_TYPE(NVMainThreadDispatcher);

// ---- credentials ------------------------------------------------------------------------------

const char* PostTypeName(PostType t) {
  return t == PostType::signup ? "signup" : "login";
}

std::string PostRequestData::ToJson() const {
  return nlohmann::ordered_json{{"username", username}, {"password", password}}.dump();
}

bool PostResponseData::FromJson(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  try {
    if (j.contains("id")) id = j["id"].get<std::string>();
    if (j.contains("local")) local = j["local"].get<std::map<std::string, std::string>>();
    if (j.contains("cognitoIdentity"))
      cognitoIdentity = j["cognitoIdentity"].get<std::map<std::string, std::string>>();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

std::string InstallSecret() {
  std::string secret = engine::Prefs::GetString(NVBeaconCredentials::kSecretKey);
  if (secret.size() == 64) return secret;
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  static const char* kDigits = "0123456789abcdef";
  secret.clear();
  for (unsigned char b : bytes) {
    secret.push_back(kDigits[b >> 4]);
    secret.push_back(kDigits[b & 15]);
  }
  engine::Prefs::SetString(NVBeaconCredentials::kSecretKey, secret);
  engine::Prefs::Save();
  return secret;
}

NVBeaconCredentials::NVBeaconCredentials(std::string loginAlias, const NVBeaconConfigData& awsData)
    : _username(std::move(loginAlias)),
      _loginServiceUrl(awsData.LoginServiceUrl()),
      _identityPoolId(awsData.AWSIdentityPoolId()),
      _region(awsData.CognitoIdentityRegion()) {}

NVBeaconCredentials::LoginCall NVBeaconCredentials::MakeLoginCall() const {
  return LoginCall{_loginServiceUrl, _username, InstallSecret(), loginTimeoutSeconds};
}

engine::Routine<void> NVBeaconCredentials::PostLoginProviderRequest(LoginCall call,
                                                                    PostType postType,
                                                                    LoginCallback callback) {
  const PostRequestData body{call.username, call.secret};
  engine::HttpRequestOptions options;
  options.timeoutSeconds = call.timeoutSeconds;
  options.maxBodyBytes = 64 * 1024;
  options.headers = {{"Content-Type", "application/json"}};
  // The secret goes to the login host the game allows and nowhere else: a redirect is no answer.
  options.followRedirects = false;
  auto request = engine::WebRequest::Post(call.url + PostTypeName(postType), body.ToJson(),
                                          "application/json", options);
  co_await request;
  const engine::HttpResponse& r = request->response();
  const bool unknownUser = r.body.find(userNotRegisteredResponsePattern) != std::string::npos;
  // The service answers an unknown user 404 with that text: the one error that means "sign up".
  if (postType == PostType::login && unknownUser && (r.status == 404 || r.ok())) {
    NVMainThreadDispatcher::ExecuteCoroutineOnMainThread(
        [call, callback] { return PostLoginProviderRequest(call, PostType::signup, callback); });
    co_return;
  }
  std::optional<PostResponseData> result;
  // An error status is no identity, whatever its body holds.
  if (r.ok() && !r.body.empty() && !unknownUser) {
    PostResponseData data;
    if (data.FromJson(r.body)) result = std::move(data);
  }
  if (callback) callback(std::move(result));
}

IdentityState NVBeaconCredentials::RefreshIdentity() {
  struct Wait {
    std::mutex mutex;
    std::condition_variable signalled;
    bool set = false;
    std::optional<IdentityState> state;
    PostResponseData response;
  };
  auto wait = std::make_shared<Wait>();
  const LoginCall call = preparedCall_ ? *preparedCall_ : MakeLoginCall();
  NVMainThreadDispatcher::ExecuteCoroutineOnMainThread([call, wait] {
    return PostLoginProviderRequest(
        call, PostType::login, [wait](std::optional<PostResponseData> response) {
          std::lock_guard lock(wait->mutex);
          if (response) {
            const auto& ids = response->cognitoIdentity;
            auto id = ids.find(KEY_IDENTITY_ID);
            auto token = ids.find(KEY_TOKEN);
            if (id != ids.end() && token != ids.end()) {
              wait->state = IdentityState{id->second, PROVIDER_NAME, token->second, false};
              wait->response = *response;
            }
          }
          // Woken in every case, also for a refused answer.
          wait->set = true;
          wait->signalled.notify_all();
        });
  });
  std::unique_lock lock(wait->mutex);
  const auto limit = std::chrono::duration<float>(loginTimeoutSeconds + waitMarginSeconds);
  wait->signalled.wait_for(lock, limit, [&] { return wait->set; });
  if (!wait->state) return IdentityState{};
  {
    std::lock_guard shared(shared_->mutex);
    shared_->logins[wait->state->providerName] = wait->state->token;
    shared_->accepted = *wait->state;
    shared_->response = wait->response;
  }
  return *wait->state;
}

void NVBeaconCredentials::GetIdentityIdAsync(
    std::function<void(std::optional<std::string>, std::string)> answer) {
  // The refresh runs on a worker thread of its own that shares nothing with this object but
  // its copies; the answer goes back to the main thread.
  auto worker = std::make_shared<NVBeaconCredentials>(_username, NVBeaconConfigData{});
  worker->_loginServiceUrl = _loginServiceUrl;
  worker->_identityPoolId = _identityPoolId;
  worker->_region = _region;
  worker->loginTimeoutSeconds = loginTimeoutSeconds;
  worker->waitMarginSeconds = waitMarginSeconds;
  worker->shared_ = shared_;
  worker->preparedCall_ = MakeLoginCall();
  std::thread([worker, answer = std::move(answer)] {
    const IdentityState state = worker->RefreshIdentity();
    engine::MainThread::Post([state, answer] {
      if (!answer) return;
      if (state.identityId.empty())
        answer(std::nullopt, "no identity came from the login service");
      else
        answer(state.identityId, {});
    });
  }).detach();
}

void NVBeaconCredentials::GetCredentialsAsync(
    std::function<void(std::optional<std::string>, std::string)> answer) {
  const std::string token = Token();
  engine::MainThread::Post([token, answer = std::move(answer)] {
    if (!answer) return;
    if (token.empty())
      answer(std::nullopt, "no credentials without an identity");
    else
      answer(token, {});
  });
}

PostResponseData NVBeaconCredentials::PostLoginResponse() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->response;
}

std::string NVBeaconCredentials::IdentityId() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->accepted.identityId;
}

std::string NVBeaconCredentials::Token() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->accepted.token;
}

std::map<std::string, std::string> NVBeaconCredentials::Logins() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->logins;
}

}  // namespace NorvikGames::Beacon
