// The game's analytics client against the real service, on a free loopback port.

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/analytics/analytics_event.h"
#include "platform/analytics/analytics_service_client.h"
#include "server/tests/test_server.h"
#include "tests/support/engine_fixture.h"

namespace {

using server::testing::kDevKey;
using server::testing::TestServer;

// A port where nothing listens: a service started there and stopped at once.
int DeadPort() {
  // The return value is read before the probe is destroyed, so the caller gets the number of a
  // port whose listener is gone by the time it is used.
  TestServer probe;
  return probe.port();
}

// A test starts the service with Serve, the client with NewClient, and then moves both on with
// StepUntil. GoogleTest runs TearDown before it destroys the fixture, so server_ outlives whatever
// TearDown closes.
class AnalyticsClientTest : public coverline::testing::EngineTest {
 protected:
  // The service lives in the fixture, so that it stops after the engine's reset has closed the
  // client's kept-alive connections (a stop waits for them otherwise).
  TestServer& Serve() {
    // emplace destroys a service already held, so a reference from an earlier Serve call must not
    // be used after a second one.
    server_.emplace();
    return *server_;
  }
  TestServer& Serve(server::Settings settings) {
    server_.emplace(std::move(settings));
    return *server_;
  }
  AnalyticsSettings SettingsFor(const std::string& base) {
    AnalyticsSettings s;
    s.devKey = kDevKey;
    s.collectUrl = base + "/analytics/collect";
    s.engageUrl = base + "/analytics/engage";
    s.clientVersion = "1.2.3";
    s.firstRetrySeconds = 0.5f;
    return s;
  }
  // The client keeps its data under the fixture's data folder, so a second call in the same test
  // finds what the first client left there. The reference is taken before the pointer is moved
  // into Install, and must not be used once AnalyticsClient::Reset has run.
  AnalyticsServiceClient& NewClient(const AnalyticsSettings& settings) {
    auto c = std::make_unique<AnalyticsServiceClient>(dataDir() / "analytics");
    c->Start(settings);
    AnalyticsServiceClient& ref = *c;
    AnalyticsClient::Install(std::move(c));
    return ref;
  }
  // Frames (with a little real time each, for the loopback transfers) until `done`, at most
  // five seconds of real time.
  bool StepUntil(const std::function<bool()>& done) {
    // The condition is tested before the deadline and before any frame, so one that already holds
    // returns true without a step. A timeout returns false instead of failing the test, which lets
    // a caller clean up first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The index travels as an event parameter, and StoredIndices reads it back, so a test can tell
  // which events arrived and in what order.
  static void Record(AnalyticsClient& c, int i) {
    AnalyticsEvent e("navigation");
    e.SetInt("index", i).SetText("nextScreen", "main");
    c.RecordEvent(e);
  }
  // Comparing the whole list with the expected one catches a lost, repeated or reordered event,
  // which a bare count would not.
  std::vector<int> StoredIndices(TestServer& s, const std::string& user) {
    std::vector<int> out;
    for (const auto& e : s.store().EventsOfUser(user, 1000))
      out.push_back(nlohmann::json::parse(e.body)["eventParams"]["index"]["value"].get<int>());
    return out;
  }
  std::optional<TestServer> server_;
};

TEST_F(AnalyticsClientTest, QueuedEventsReachTheServiceInBatchesThroughTheFrames) {
  TestServer& server = Serve();
  AnalyticsSettings settings = SettingsFor(server.url());
  // Seven events at three to a batch need three uploads: 3, 3 and 1.
  settings.maxBatchEvents = 3;
  auto& client = NewClient(settings);
  for (int i = 0; i < 7; ++i) Record(client, i);
  Step();
  EXPECT_EQ(server.store().EventCount(), 0u) << "nothing leaves before an upload is asked";
  client.Upload();
  // The count is checked before every frame, so the frames stop as soon as the first batch is seen
  // in the store.
  ASSERT_TRUE(StepUntil([&] { return server.store().EventCount() >= 3; }));
  EXPECT_EQ(server.store().EventCount(), 3u) << "the first batch holds three";
  ASSERT_TRUE(StepUntil([&] { return client.QueuedCount() == 0 && !client.Uploading(); }));
  EXPECT_EQ(StoredIndices(server, client.UserID()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  const auto first = nlohmann::json::parse(server.store().EventsOfUser(client.UserID(), 1)[0].body);
  EXPECT_EQ(first["eventName"], "navigation");
  EXPECT_EQ(first["eventParams"]["nextScreen"]["type"], "string");
}

TEST_F(AnalyticsClientTest, AServiceThatIsDownKeepsThemQueuedAndTheyArriveOnceItIsUp) {
  auto folder = server::testing::MakeTempFolder();
  server::Settings settings = server::testing::TestSettings(folder);
  // The number is kept because the real service is started on this same port later, while the
  // client's URLs stay unchanged.
  const int port = DeadPort();
  auto& client = NewClient(SettingsFor("http://127.0.0.1:" + std::to_string(port)));
  for (int i = 0; i < 4; ++i) Record(client, i);
  client.Upload();
  // A positive RetryIn shows that the attempt has failed and another is scheduled.
  ASSERT_TRUE(StepUntil([&] { return client.RetryIn() > 0; }));
  EXPECT_EQ(client.QueuedCount(), 4u);
  EXPECT_TRUE(LogContains("analytics: upload failed"));
  settings.port = port;
  TestServer& server = Serve(settings);
  // Upload is not called again: the retry already scheduled has to deliver the four events.
  ASSERT_TRUE(StepUntil([&] { return client.QueuedCount() == 0 && !client.Uploading(); }));
  EXPECT_EQ(StoredIndices(server, client.UserID()), (std::vector<int>{0, 1, 2, 3}));
  std::error_code ec;
  // With the error_code overload, a failed removal does not throw and so does not fail the test.
  std::filesystem::remove_all(folder, ec);
}

TEST_F(AnalyticsClientTest, QueuedEventsSurviveARestartOfTheGame) {
  TestServer& server = Serve();
  std::string user;
  {
    // An empty collect URL stands for a client that cannot send, although the service is running.
    AnalyticsSettings offline = SettingsFor(server.url());
    offline.collectUrl.clear();
    auto& client = NewClient(offline);
    user = client.UserID();
    for (int i = 0; i < 5; ++i) Record(client, i);
    client.Upload();
    Step(3);
    EXPECT_EQ(client.QueuedCount(), 5u) << "no collect URL: they stay queued";
    // This ends the first client, as quitting the game would. The user id was copied out
    // beforehand, and the block keeps the old reference from being used afterwards.
    AnalyticsClient::Reset();
  }
  auto& again = NewClient(SettingsFor(server.url()));
  EXPECT_EQ(again.UserID(), user) << "the install keeps its id";
  EXPECT_EQ(again.QueuedCount(), 5u);
  again.Upload();
  ASSERT_TRUE(StepUntil([&] { return again.QueuedCount() == 0 && !again.Uploading(); }));
  EXPECT_EQ(StoredIndices(server, user), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AnalyticsClientTest, TheBackgroundUploadSendsOnItsOwnOnlyWhileItIsOn) {
  TestServer& server = Serve();
  AnalyticsSettings settings = SettingsFor(server.url());
  // Each RunFor(1.0) below spans four of these intervals, so an upload wrongly left on would have
  // time to show.
  settings.backgroundIntervalSeconds = 0.25f;
  auto& client = NewClient(settings);
  Record(client, 0);
  RunFor(1.0);
  EXPECT_EQ(server.store().EventCount(), 0u) << "off at start";
  client.StartBackgroundUpload();
  ASSERT_TRUE(StepUntil([&] { return server.store().EventCount() == 1; }));
  client.StopBackgroundUpload();
  // An upload still under way has to end before the next event is recorded, so that the event
  // cannot be mistaken for part of it.
  ASSERT_TRUE(StepUntil([&] { return !client.Uploading(); }));
  Record(client, 1);
  RunFor(1.0);
  EXPECT_EQ(client.QueuedCount(), 1u);
  EXPECT_EQ(server.store().EventCount(), 1u);
}

TEST_F(AnalyticsClientTest, AWrongKeyKeepsTheEventsQueuedAndTheKeyOutOfTheLog) {
  TestServer& server = Serve();
  AnalyticsSettings settings = SettingsFor(server.url());
  settings.devKey = "not-the-key-of-the-service";
  auto& client = NewClient(settings);
  Record(client, 0);
  client.Upload();
  // The refusal leads to a retry like a failed connection does, and the event stays queued.
  ASSERT_TRUE(StepUntil([&] { return client.RetryIn() > 0; }));
  EXPECT_EQ(client.QueuedCount(), 1u);
  EXPECT_TRUE(LogContains("status 401"));
  EXPECT_FALSE(LogContains("not-the-key-of-the-service"));
}

TEST_F(AnalyticsClientTest, AServiceThatRedirectsGetsNeitherTheKeyNorTheEventsSentOnAndTheyStay) {
  // The other host: "localhost" is this machine too, but not the URL of the settings.
  httplib::Server other;
  // One request per connection: the server closes it after its answer, so stopping does not wait
  // for an idle one.
  other.set_keep_alive_max_count(1);
  // Atomic because the handler runs on the server's threads while the test reads the count.
  std::atomic<int> reached{0};
  other.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++reached;
    res.set_content("{}", "application/json");
  });
  // Binding comes before the thread starts, so the port number is known here and can go into the
  // Location header.
  const int otherPort = other.bind_to_any_port("127.0.0.1");
  std::thread otherListener([&] { other.listen_after_bind(); });
  httplib::Server service;
  service.set_keep_alive_max_count(1);
  service.Post(".*", [&](const httplib::Request& rq, httplib::Response& res) {
    res.status = 307;  // keeps the method, the body and the key header
    res.set_header("Location", "http://localhost:" + std::to_string(otherPort) + rq.path);
  });
  const int port = service.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { service.listen_after_bind(); });

  auto& client = NewClient(SettingsFor("http://127.0.0.1:" + std::to_string(port)));
  for (int i = 0; i < 3; ++i) Record(client, i);
  client.Upload();
  // The results are kept and checked only after both threads are joined. A failing ASSERT here
  // would leave the test with joinable threads, whose destructors end the whole process.
  const bool retrying = StepUntil([&] { return client.RetryIn() > 0; });
  bool answered = false, error = false;
  // Either callback counts as the end with an error, so the test accepts a redirect reported as an
  // answer or as a failure.
  client.RequestEngagement(
      "VideoViewer",
      [&](bool e, const nlohmann::json*) {
        answered = true;
        error = e;
      },
      [&](const std::string&) { answered = error = true; });
  const bool engaged = StepUntil([&] { return answered; });
  // Read before Reset, after which the client reference is no longer valid.
  const size_t queued = client.QueuedCount();
  AnalyticsClient::Reset();  // its kept-alive connections closed before the servers stop
  service.stop();
  listener.join();
  other.stop();
  otherListener.join();
  EXPECT_TRUE(retrying) << "a redirect is no delivery";
  EXPECT_EQ(queued, 3u);
  ASSERT_TRUE(engaged);
  EXPECT_TRUE(error);
  EXPECT_EQ(reached, 0);
}

TEST_F(AnalyticsClientTest, EngagementAnswersFromTheRulesAndFailsWithoutAService) {
  TestServer& server = Serve();
  server.store().SetEngageRule("VideoViewer", R"({"optionName":"False"})");
  auto& client = NewClient(SettingsFor(server.url()));
  std::optional<nlohmann::json> answer;
  // Starts as true, so the later check passes only if the callback has really set it to false.
  bool error = true;
  client.RequestEngagement(
      "VideoViewer",
      [&](bool e, const nlohmann::json* a) {
        error = e;
        // The answer is copied out for use after the callback. A null pointer leaves it empty, and
        // the wait below then times out and fails.
        answer = a ? std::optional(*a) : std::nullopt;
      },
      [](const std::string&) { ADD_FAILURE() << "the service answers"; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(error);
  EXPECT_EQ((*answer)["parameters"]["optionName"], "False");

  std::string failure;
  AnalyticsClient::Reset();
  auto& orphan = NewClient(SettingsFor("http://127.0.0.1:" + std::to_string(DeadPort())));
  orphan.RequestEngagement(
      "VideoViewer", [](bool, const nlohmann::json*) { ADD_FAILURE() << "nobody answers"; },
      [&](const std::string& why) { failure = why.empty() ? "?" : why; });
  ASSERT_TRUE(StepUntil([&] { return !failure.empty(); }));
}

TEST_F(AnalyticsClientTest, AnEngagementWithAWrongKeyIsAnAnswerWithAnError) {
  TestServer& server = Serve();
  AnalyticsSettings settings = SettingsFor(server.url());
  settings.devKey = "wrong";
  auto& client = NewClient(settings);
  bool answered = false, error = false;
  // The refusal must come through the first callback with its error flag set; the second one is
  // for a service that gives no answer.
  client.RequestEngagement(
      "ABCD_TEST",
      [&](bool e, const nlohmann::json*) {
        answered = true;
        error = e;
      },
      [](const std::string&) { ADD_FAILURE() << "the service answers"; });
  ASSERT_TRUE(StepUntil([&] { return answered; }));
  EXPECT_TRUE(error);
}

}  // namespace
