#pragma once
// The backend library's identity: the login name (NVBeaconIdfa: the device's advertising id,
// kept in the preference store, or a stable made-up one), the routines queued from other
// threads for the main thread (NVMainThreadDispatcher), and the credentials that log the player
// in to the backend's login service (NVBeaconCredentials).
//
// The identity refresh runs on a worker thread: it queues the login on the dispatcher and waits
// for it, never longer than the login's own time-out plus a margin (a dispatcher that stopped
// would otherwise hold the worker for good); the main thread never waits for it. The login's
// password is a random secret of this install, made at its first login and kept in the
// preference store ("NV_Beacon_Secret"); it never reaches a log line, and neither does a token.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/beacon/nv_beacon_types.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class T>
class Routine;
}  // namespace engine

namespace NorvikGames::Beacon {

enum class IdfaManagerState { NONE = 0, IDFA_OK = 1, IDFA_FAKE = 2, RETRIEVING_IDFA = 3 };

class NVBeaconIdfa : public engine::Behaviour {
 public:
  static constexpr const char* STORED_IDFA_KEY = "NV_IdfaManager_IDFA";

  IdfaManagerState currentState = IdfaManagerState::NONE;
  bool idfaRequested = false;

  const std::string& Idfa() const { return cachedIdfa; }
  bool isIdfaCached() const { return !cachedIdfa.empty(); }
  // Calls the action once an id is known (at once when one is held already: a second
  // initialisation must be able to end).
  void Initialize(std::function<void()> OnInitializationFinished);

  static void describe(engine::TypeBuilder<NVBeaconIdfa>& t);

 private:
  void OnPlatformAnswer(const std::string& id, bool trackingEnabled, const std::string& error);
  std::string cachedIdfa;
  std::function<void()> _onInitializationFinished;
};

// Routines queued from any thread, started on the dispatcher in the next frame in queue order
// (through the engine's hand-off queue). Without a dispatcher alive they never start.
class NVMainThreadDispatcher : public engine::Behaviour {
 public:
  using RoutineMaker = std::function<engine::Routine<void>()>;
  static void ExecuteCoroutineOnMainThread(RoutineMaker routine);

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<NVMainThreadDispatcher>& t);
};

enum class PostType { login = 0, signup = 1 };
const char* PostTypeName(PostType t);

struct PostRequestData {
  std::string username;
  std::string password;
  std::string ToJson() const;
};

struct PostResponseData {
  std::string id;
  std::map<std::string, std::string> local;
  std::map<std::string, std::string> cognitoIdentity;
  // Fills from the login answer; false when it is not such an object.
  bool FromJson(const std::string& text);
};

// What the refresh gives the identity client: an identity id, a provider and its token, or an
// empty identity.
struct IdentityState {
  std::string identityId;
  std::string providerName;
  std::string token;
  bool fromCache = false;
};

class NVBeaconCredentials {
 public:
  static constexpr const char* PROVIDER_NAME = "login.coverline.local";
  static constexpr const char* userNotRegisteredResponsePattern = "No user found";
  static constexpr const char* KEY_IDENTITY_ID = "IdentityId";
  static constexpr const char* KEY_TOKEN = "Token";
  static constexpr const char* kSecretKey = "NV_Beacon_Secret";

  NVBeaconCredentials(std::string loginAlias, const NVBeaconConfigData& awsData);
  NVBeaconCredentials(const NVBeaconCredentials&) = delete;
  NVBeaconCredentials& operator=(const NVBeaconCredentials&) = delete;

  // Seconds a login request may take, and the worker's margin beyond it.
  float loginTimeoutSeconds = 15;
  float waitMarginSeconds = 5;

  // The worker's part: queues the login on the dispatcher and waits for it (at most the
  // login's time-out plus the margin); an empty identity when none came.
  IdentityState RefreshIdentity();
  // The identity client's two asks, answered on the main thread: the identity id (a refresh on
  // a worker thread), then the temporary credentials of that identity (its token).
  void GetIdentityIdAsync(std::function<void(std::optional<std::string> id, std::string error)>);
  void GetCredentialsAsync(
      std::function<void(std::optional<std::string> token, std::string error)>);

  // What one login request needs: taken by value, so a request outlives nothing it reads.
  struct LoginCall {
    std::string url;  // the login service, ending in "/"
    std::string username;
    std::string secret;
    float timeoutSeconds = 15;
  };
  using LoginCallback = std::function<void(std::optional<PostResponseData>)>;
  // One login or sign-up request; `callback` gets the answer or nothing. A login answered
  // "No user found" queues the sign-up with the same body and the same callback instead.
  static engine::Routine<void> PostLoginProviderRequest(LoginCall call, PostType postType,
                                                        LoginCallback callback);
  LoginCall MakeLoginCall() const;

  // The last accepted login's answer, identity id and token (empty before).
  PostResponseData PostLoginResponse() const;
  std::string IdentityId() const;
  std::string Token() const;
  std::map<std::string, std::string> Logins() const;
  const std::string& loginServiceUrl() const { return _loginServiceUrl; }

 private:
  // Shared by the credentials and the refreshes running on worker threads.
  struct Shared {
    std::mutex mutex;
    std::map<std::string, std::string> logins;
    IdentityState accepted;
    PostResponseData response;
  };

  std::string _username;
  std::string _loginServiceUrl;
  std::string _identityPoolId;
  std::string _region;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  // A worker's copy carries the call made on the main thread (the secret is read there).
  std::optional<LoginCall> preparedCall_;
};

// The secret this install logs in with, made at its first use.
std::string InstallSecret();

}  // namespace NorvikGames::Beacon
