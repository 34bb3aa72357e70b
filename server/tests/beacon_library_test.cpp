// The game's backend library against the real service on a free loopback port, through the
// engine's frames: the whole initialisation (sign-up on the first run, login on the next, the
// record made with one analytics id and then found), each way it can fail (no settings, no
// configuration, a disabled one, a login host the game does not allow, the service down, a
// login that never runs), every one calling back once; the record operations; the analytics
// ids as a list.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "app/beacon/nv_beacon.h"
#include "app/beacon/nv_beacon_dynamo.h"
#include "app/beacon/nv_beacon_identity.h"
#include "app/utils/singleton.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "platform/device_ids/device_ids.h"
#include "server/tests/test_server.h"
#include "tests/support/engine_fixture.h"

namespace NorvikGames::Beacon {
namespace {

using Facade = Utils::PersistentSingleton<NVBeacon>;
using json = nlohmann::ordered_json;

class BeaconLibraryTest : public coverline::testing::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    server_.emplace();
    WriteConfig({{"_loginServiceUrl", server_->url() + "/dev/players/"}, {"_logsEnabled", true}});
    engine::Prefs::SetString("beacon_config_host", server_->url());
    engine::Prefs::SetString("beacon_bucket_prefix", "coverline-");
    engine::Prefs::SetString("beacon_game_acronym", "tests");
    engine::Prefs::SetString("beacon_login_hosts", "127.0.0.1");
    auto ids = std::make_unique<LocalDeviceIds>();
    ids->uniqueIdentifier = "device-1";
    DeviceIds::Install(std::move(ids));
  }
  void WriteConfig(const json& config, const char* env = "beacon-dev") {
    const auto folder = server_->settings().beaconConfigDir / env / "0.1";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "config.json") << config.dump();
  }
  // Initialises a fresh facade; steps frames (real time passing) until it called back.
  NVBeacon* Initialize(const std::string& analyticsId, float loginTimeout = 15) {
    beacon_ = Facade::Instance();
    beacon_->loginTimeoutSeconds = loginTimeout;
    beacon_->loginWaitMarginSeconds = loginTimeout < 1 ? 0.2f : 5.0f;
    calls_ = 0;
    beacon_->Initialize(AnalyticsPlatform::Metrion, analyticsId, [this] { ++calls_; });
    RunUntil([this] { return calls_ > 0; });
    return beacon_;
  }
  template <class F>
  void RunUntil(F done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Step(5);  // nothing more comes
  }
  // The facade goes, as at the end of a run; the next Instance makes a new one.
  void EndRun() {
    engine::Destroy(beacon_->gameObject());
    Step();
  }
  std::string Ring() const {
    std::string all;
    for (const auto& line : NVBeaconDebug::logsBuffer) all += line + "\n";
    return all;
  }
  std::optional<server::testing::TestServer> server_;
  NVBeacon* beacon_ = nullptr;
  int calls_ = 0;
};

TEST_F(BeaconLibraryTest, AFirstRunSignsUpAndStoresTheAnalyticsIdAndTheNextLogsInAndFindsIt) {
  NVBeacon* b = Initialize("analytics-user-1");
  EXPECT_EQ(calls_, 1);
  ASSERT_TRUE(b->IsBeaconAvailable()) << Ring();
  EXPECT_FALSE(b->currentState().initializing);
  EXPECT_EQ(engine::FindObjectsOfType<NVMainThreadDispatcher>().size(), 1u) << "the template's";
  const std::string identity = b->identityId();
  EXPECT_EQ(engine::Prefs::GetString("NV_IdfaManager_IDFA"), "FAKE_IDFA_device-1");
  ASSERT_TRUE(server_->store().FindPlayer("FAKE_IDFA_device-1"));
  auto record = server_->store().Record("beacon-dev", identity);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->idfa, "FAKE_IDFA_device-1");
  EXPECT_EQ(record->analyticsIDsJson, R"([{"platform":0,"id":"analytics-user-1"}])");
  EXPECT_TRUE(LogContains("[NVBeacon] [NVBeaconDynamo] data uploaded"));
  const std::string secret = engine::Prefs::GetString(NVBeaconCredentials::kSecretKey);
  EXPECT_EQ(secret.size(), 64u);
  EXPECT_EQ(CountLog(secret), 0u) << "the secret never reaches the log";

  // The next run logs in with the kept secret (a second sign-up would be refused) and finds the
  // record with the id; a second analytics id is added to the list.
  EndRun();
  ClearLog();
  b = Initialize("analytics-user-1");
  EXPECT_EQ(calls_, 1);
  ASSERT_TRUE(b->IsBeaconAvailable()) << Ring();
  EXPECT_EQ(b->identityId(), identity);
  EXPECT_FALSE(LogContains("data uploaded")) << "found: nothing written";
  EndRun();
  b = Initialize("analytics-user-2");
  EXPECT_EQ(server_->store().Record("beacon-dev", identity)->analyticsIDsJson,
            R"([{"platform":0,"id":"analytics-user-1"},{"platform":0,"id":"analytics-user-2"}])");

  // Once available, a later call only hears the end.
  int later = 0;
  b->Initialize(AnalyticsPlatform::Metrion, "analytics-user-2", [&] { ++later; });
  EXPECT_EQ(later, 1);
}

TEST_F(BeaconLibraryTest, ASecondInitializeWhileOneRunsIsIgnored) {
  NVBeacon* b = Facade::Instance();
  int first = 0, second = 0;
  b->Initialize(AnalyticsPlatform::Metrion, "u", [&] { ++first; });
  b->Initialize(AnalyticsPlatform::Metrion, "u", [&] { ++second; });
  RunUntil([&] { return first > 0; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(BeaconLibraryTest, EveryFailureEndsTheInitialisationWithOneCallback) {
  const struct {
    const char* name;
    std::function<void(BeaconLibraryTest&)> arrange;
    const char* line;  // in the library's ring of lines
  } cases[] = {
      {"no settings",
       [](BeaconLibraryTest&) { engine::Prefs::SetString("beacon_config_host", ""); },
       "[NVBeacon]beacon confing not assigned"},
      {"no configuration",
       [](BeaconLibraryTest&) { engine::Prefs::SetString("beacon_environment", "pro"); },
       "[NVBeacon] Initialization Step 1 failed, idfa state: SUCCESS configData state: ERROR"},
      {"disabled",
       [](BeaconLibraryTest& t) {
         t.WriteConfig(
             {{"_beaconEnabled", false}, {"_loginServiceUrl", t.server_->url() + "/dev/players/"}});
       },
       "[NVBeacon] Initialization cancelled due to Beacon is disabled"},
      {"login host not allowed",
       [](BeaconLibraryTest&) { engine::Prefs::SetString("beacon_login_hosts", "example.org"); },
       "is not one the game allows"},
      {"login host behind a backslash",
       [](BeaconLibraryTest& t) {
         // The network library sends this to the service's host, after the '@'.
         const std::string url = t.server_->url();
         t.WriteConfig(
             {{"_loginServiceUrl", "http://127.0.0.2\\@" + url.substr(7) + "/dev/players/"}});
         engine::Prefs::SetString("beacon_login_hosts", "127.0.0.2");
       },
       "Initialization Step 2.1 failed with error: "},
      {"login over plain http elsewhere",
       [](BeaconLibraryTest& t) {
         t.WriteConfig({{"_loginServiceUrl", "http://10.0.0.1/dev/players/"}});
         engine::Prefs::SetString("beacon_login_hosts", "10.0.0.1");
       },
       "plain http is refused"},
      {"service down",
       [](BeaconLibraryTest& t) {
         const std::string url = t.server_->url();
         t.server_.reset();
         engine::Prefs::SetString("beacon_config_host", url);
       },
       "[NVBeacon] Initialization Step 1.2 failed with error: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!server_) server_.emplace();
    WriteConfig({{"_loginServiceUrl", server_->url() + "/dev/players/"}});
    engine::Prefs::SetString("beacon_config_host", server_->url());
    engine::Prefs::SetString("beacon_environment", "dev");
    engine::Prefs::SetString("beacon_login_hosts", "127.0.0.1");
    c.arrange(*this);
    NVBeaconDebug::logsBuffer = {};
    NVBeacon* b = Initialize("u");
    EXPECT_EQ(calls_, 1);
    EXPECT_FALSE(b->IsBeaconAvailable());
    EXPECT_NE(Ring().find(c.line), std::string::npos) << Ring();
    if (std::string(c.name) == "disabled")
      EXPECT_EQ(engine::Prefs::GetString("NV_IdfaManager_IDFA"), "FAKE_IDFA_device-1")
          << "the advertising id is still fetched and kept";
    int saved = -1;
    b->SaveGameJson("{}", [&](bool ok) { saved = ok; });
    EXPECT_EQ(saved, 0) << "unavailable: false at once";
    EXPECT_EQ(b->GetNumPayments(), 0);
    EndRun();
  }
}

TEST_F(BeaconLibraryTest, ALoginThatNeverRunsEndsAfterItsTimeOutWithoutAnIdentity) {
  NVBeacon* b = Facade::Instance();
  // The dispatcher stops: the login queued for the main thread never starts.
  engine::DestroyImmediate(b->gameObject()->GetComponent<NVMainThreadDispatcher>());
  NVBeaconDebug::logsBuffer = {};
  b->loginTimeoutSeconds = 0.3f;
  b->loginWaitMarginSeconds = 0.2f;
  b->Initialize(AnalyticsPlatform::Metrion, "u", [this] { ++calls_; });
  RunUntil([this] { return calls_ > 0; }, 5);
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(b->IsBeaconAvailable());
  EXPECT_NE(Ring().find("[NVBeacon] Initialization Step 2.1 failed with error: no identity"),
            std::string::npos)
      << Ring();
}

TEST_F(BeaconLibraryTest, ALoginAnswerWithoutATokenGivesNoIdentityAndDoesNotHang) {
  // A login service of its own that answers an identity without its token.
  httplib::Server login;
  login.set_keep_alive_max_count(1);  // closes after its answer: stopping it waits for nothing
  login.Post("/dev/players/login", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"id":"x","cognitoIdentity":{"IdentityId":"local:x"}})", "application/json");
  });
  const int port = login.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { login.listen_after_bind(); });
  WriteConfig({{"_loginServiceUrl", "http://127.0.0.1:" + std::to_string(port) + "/dev/players/"}});
  NVBeaconDebug::logsBuffer = {};
  NVBeacon* b = Initialize("u");
  login.stop();
  listener.join();
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(b->IsBeaconAvailable());
  EXPECT_NE(Ring().find("[NVBeacon] Initialization Step 2.1 failed with error: no identity"),
            std::string::npos)
      << Ring();
}

TEST_F(BeaconLibraryTest, ALoginServiceThatRedirectsNeverSendsTheSecretOnToTheOtherHost) {
  // The other host: "localhost" is this machine too, but not a login host the game allows.
  httplib::Server other;
  other.set_keep_alive_max_count(1);
  std::atomic<int> reached{0};
  std::string bodies;
  std::mutex bodiesMutex;
  other.Post(".*", [&](const httplib::Request& rq, httplib::Response& res) {
    ++reached;
    std::lock_guard lock(bodiesMutex);
    bodies += rq.body;
    res.set_content(R"({"cognitoIdentity":{"IdentityId":"local:x","Token":"t"}})",
                    "application/json");
  });
  const int otherPort = other.bind_to_any_port("127.0.0.1");
  std::thread otherListener([&] { other.listen_after_bind(); });
  httplib::Server login;
  login.set_keep_alive_max_count(1);
  login.Post(".*", [&](const httplib::Request& rq, httplib::Response& res) {
    // 307 and 308 keep the method and the body.
    res.status = 307;
    res.set_header("Location", "http://localhost:" + std::to_string(otherPort) + rq.path);
  });
  const int port = login.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { login.listen_after_bind(); });
  WriteConfig({{"_loginServiceUrl", "http://127.0.0.1:" + std::to_string(port) + "/dev/players/"}});
  NVBeaconDebug::logsBuffer = {};
  NVBeacon* b = Initialize("u");
  login.stop();
  listener.join();
  other.stop();
  otherListener.join();
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(b->IsBeaconAvailable());
  EXPECT_EQ(reached, 0) << "the login was sent on to the other host";
  EXPECT_EQ(bodies.find(engine::Prefs::GetString(NVBeaconCredentials::kSecretKey)),
            std::string::npos);
}

TEST_F(BeaconLibraryTest, RoutinesQueuedFromAWorkerStartInTheNextFrameInQueueOrder) {
  Facade::Instance();  // carries the dispatcher
  std::vector<int> started;
  std::thread worker([&] {
    for (int i = 1; i <= 2; ++i)
      NVMainThreadDispatcher::ExecuteCoroutineOnMainThread(
          [&started, i]() -> engine::Routine<void> {
            started.push_back(i);
            co_return;
          });
  });
  worker.join();
  EXPECT_TRUE(started.empty());
  Step();
  EXPECT_EQ(started, (std::vector<int>{1, 2}));
}

TEST_F(BeaconLibraryTest, TheRecordOperationsReachTheRecordAndItsServerPart) {
  NVBeacon* b = Initialize("u");
  ASSERT_TRUE(b->IsBeaconAvailable()) << Ring();
  NVBeaconDynamo* dynamo = b->dynamo();
  int saved = 0;
  b->SaveGameJson(R"({"level":3})", [&](bool ok) { saved += ok; });
  RunUntil([&] { return saved == 1; });
  b->SaveGameJson(R"({"level":4})", [&](bool ok) { saved += ok; });
  RunUntil([&] { return saved == 2; });
  EXPECT_EQ(CountLog("[NVBeacon] [NVBeaconDynamo] Avoid SyncPlayer, cached data returned"), 2u);
  EXPECT_EQ(server_->store().Record("beacon-dev", b->identityId())->clientJson, R"({"level":4})");

  server_->store().SetServerJson("beacon-dev", b->identityId(), R"({"numPayments":3})", 0);
  EXPECT_FALSE(b->IsPayer()) << "the cache has not seen it yet";
  // After 61 minutes the cache has expired, although the minute part of the time is 1.
  dynamo->timeDataCached -= 61 * 60 * 1000;
  EXPECT_TRUE(b->MustRefreshCachedUserData());
  int payments = -1;
  b->GetNumPaymentsAsync([&](int n) { payments = n; });
  RunUntil([&] { return payments >= 0; });
  EXPECT_EQ(payments, 3);
  EXPECT_TRUE(b->IsPayer());
  EXPECT_FALSE(b->MustRefreshCachedUserData());

  // The client's copy of the server's part never overwrites it.
  b->SaveGameJson("{}", nullptr);
  Step(60);
  EXPECT_EQ(server_->store().Record("beacon-dev", b->identityId())->serverJson,
            R"({"numPayments":3})");
}

TEST_F(BeaconLibraryTest, TheLoginNameIsTheAdvertisingIdWhileTrackingIsOnElseTheKeptOne) {
  auto ids = std::make_unique<LocalDeviceIds>();
  ids->uniqueIdentifier = "device-1";
  ids->advertisingId = "ad-id-7";
  ids->trackingEnabled = true;
  ids->error = "";
  DeviceIds::Install(std::move(ids));
  Initialize("u");
  EXPECT_EQ(engine::Prefs::GetString("NV_IdfaManager_IDFA"), "ad-id-7");
  EndRun();
  // Tracking switched off: the kept id stays the login name.
  auto off = std::make_unique<LocalDeviceIds>();
  off->uniqueIdentifier = "device-1";
  DeviceIds::Install(std::move(off));
  NVBeacon* b = Initialize("u");
  EXPECT_TRUE(b->IsBeaconAvailable()) << Ring();
  EXPECT_EQ(engine::Prefs::GetString("NV_IdfaManager_IDFA"), "ad-id-7");
}

TEST_F(BeaconLibraryTest, TheLastTenLinesBeforeTheLibraryIsAvailableAppearOnceLogsAreOn) {
  for (int i = 0; i < 12; ++i) NVBeaconDebug::Log("line " + std::to_string(i));
  // Slot order: the eleventh and twelfth lines took the first two slots.
  EXPECT_EQ(NVBeaconDebug::logsBuffer[0], "line 10");
  EXPECT_EQ(NVBeaconDebug::logsBuffer[1], "line 11");
  EXPECT_EQ(NVBeaconDebug::logsBuffer[2], "line 2");
  EXPECT_FALSE(LogContains("line 11"));
  // The initialisation's own ten lines up to its identity push them out, and appear once the
  // library is available (its configuration switches the logs on).
  NVBeacon* b = Initialize("u");
  ASSERT_TRUE(b->IsBeaconAvailable());
  EXPECT_EQ(CountLog("line 1"), 0u) << "pushed out of the ring";
  EXPECT_EQ(CountLog("[NVBeacon] Plugin version: 0.1.0"), 1u);
  EXPECT_EQ(CountLog("[NVBeacon] Initialization Step 2.2 completed"), 1u);
  EXPECT_FALSE(NVBeaconDebug::bufferContainsSomething);
  EXPECT_TRUE(LogContains("[NVBeacon] Initialization launch Step 3.2"));
}

TEST(AnalyticsIdsTest, TheListIsReadAndWrittenAsJsonWithIdsComparedWhole) {
  const AnalyticsPlatformData apd{AnalyticsPlatform::Metrion, "abc"};
  const struct {
    const char* listed;
    bool readable, present;
    const char* text;
  } cases[] = {
      {"", true, false, R"([{"platform":0,"id":"abc"}])"},
      {R"([{"platform":0,"id":"abcd"}])", true, false,
       R"([{"platform":0,"id":"abcd"},{"platform":0,"id":"abc"}])"},
      {R"([{"platform":0,"id":"abc"}])", true, true, R"([{"platform":0,"id":"abc"}])"},
      {R"([{"platform":0,"id":"x\"}],y"}])", true, false,
       R"([{"platform":0,"id":"x\"}],y"},{"platform":0,"id":"abc"}])"},
      {"not a list", false, false, ""},
      {R"({"platform":0,"id":"abc"})", false, false, ""},
  };
  for (const auto& c : cases) {
    const AnalyticsIdsUpdate u = AddAnalyticsId(c.listed, apd);
    EXPECT_EQ(u.readable, c.readable) << c.listed;
    EXPECT_EQ(u.present, c.present) << c.listed;
    if (c.readable) EXPECT_EQ(u.text, c.text) << c.listed;
  }
}

TEST(BeaconConfigTest, TheConfigurationUrlAndRecordFollowTheSettings) {
  NVBeaconConfig c;
  c._configHost = "https://storage.{region}.example.com/";
  c._bucketPrefix = "studio-";
  c._gameAcronym = "cl";
  c._s3Region = 12;
  EXPECT_EQ(c.GetConfigUrl(),
            "https://storage.eu-west-2.example.com/studio-cl/beacon-dev/0.1/config.json");
  EXPECT_EQ(c.GetConfigUrl(NVBeaconEnvironment::pro),
            "https://storage.eu-west-2.example.com/studio-cl/beacon-pro/0.1/config.json");
  NVBeaconConfigData d;
  ASSERT_TRUE(d.FromJson(R"({"_region": 42, "_logsEnabled": true})"));
  EXPECT_STREQ(d.CognitoIdentityRegion(), "us-east-1");
  EXPECT_EQ(d.CacheExpiredTimeInMinutes(), 30) << "a missing key keeps its default";
  EXPECT_EQ(d.DDBTableName(), "beacon-dev");
  EXPECT_FALSE(d.FromJson("[]"));
  EXPECT_FALSE(d.FromJson(R"({"_region": 1e30})"));
  EXPECT_FALSE(d.FromJson(R"({"_cacheExpiredTimeInMinutes": -1e30})"));
  // A login host is the one the network library connects to: after the '@', a backslash being
  // part of the user name there.
  c._loginHosts = "login.example.com";
  EXPECT_TRUE(c.LoginUrlAllowed("https://login.example.com/dev/players/", nullptr));
  EXPECT_FALSE(c.LoginUrlAllowed("https://login.example.com\\@evil.example.org/p/", nullptr));
  EXPECT_TRUE(c.LoginUrlAllowed("https://evil.example.org\\@login.example.com/p/", nullptr));
}

}  // namespace
}  // namespace NorvikGames::Beacon
