// The first-time-user mission played by the auto-play bot through the engine's frames, with the
// analytics backend reporting to the real service: its landmarks and its mission events reach
// the service in order, and a replay of the won mission sends no landmark again.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "devtools/main_job.h"
#include "platform/analytics/analytics_service_client.h"
#include "server/tests/test_server.h"
#include "services/analytics/bulwark_tally_metrics.h"
#include "services/analytics/metricas.h"
#include "tests/support/engine_fixture.h"

namespace {

class RoadAnalyticsTest : public coverline::testing::EngineTest {
 protected:
  // What the start-up does for the allowed countries: the client and the backend.
  AnalyticsServiceClient& StartAnalytics() {
    AnalyticsSettings s;
    s.devKey = server::testing::kDevKey;
    s.collectUrl = server_->url() + "/analytics/collect";
    s.engageUrl = server_->url() + "/analytics/engage";
    s.clientVersion = "1.0.0";
    auto client = std::make_unique<AnalyticsServiceClient>(dataDir() / "analytics");
    client->Start(s);
    AnalyticsServiceClient& ref = *client;
    AnalyticsClient::Install(std::move(client));
    Metricas::AddMetricsSystem(std::make_shared<BulwarkTallyMetrics>());
    Metricas::Init(true);
    return ref;
  }
  // Frames until the queue has reached the service, at most ten seconds of real time.
  bool Drain(AnalyticsServiceClient& client) {
    client.Upload();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.QueuedCount() > 0 || client.Uploading()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::vector<nlohmann::json> Stored(const std::string& user) {
    std::vector<nlohmann::json> out;
    for (const auto& e : server_->store().EventsOfUser(user, 10000))
      out.push_back(nlohmann::json::parse(e.body));
    return out;
  }
  static std::vector<std::string> Landmarks(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e["eventName"] == "ftueLandmark")
        out.push_back(e["eventParams"]["ftueStepName"]["value"].get<std::string>());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e["eventName"].get<std::string>());
    return out;
  }
  std::optional<server::testing::TestServer> server_;
};

size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

TEST_F(RoadAnalyticsTest, TheFirstMissionsLandmarksAndEventsReachTheServiceInOrder) {
  server_.emplace();
  auto& client = StartAnalytics();
  const std::string user = client.UserID();
  MainJobOptions options;
  options.seed = 7;
  const MainJobResult r = PlayMainJob(options);
  ASSERT_TRUE(r.ended) << r.Line();
  ASSERT_TRUE(Drain(client));

  const auto events = Stored(user);
  const auto landmarks = Landmarks(events);
  const std::vector<std::string> firstPlay = {"mission1LoadingStart", "mission1LoadingEnd",
                                              "mission1CinematicStart", "mission1CinematicEnd",
                                              "mission1Wave1Start"};
  ASSERT_GE(landmarks.size(), firstPlay.size());
  EXPECT_EQ(std::vector<std::string>(landmarks.begin(), landmarks.begin() + 5), firstPlay);
  EXPECT_LT(IndexOf(landmarks, "mission1Wave1FirstKill"), IndexOf(landmarks, "mission1Win"));
  EXPECT_LT(IndexOf(landmarks, "mission1Win"), landmarks.size());
  // The steps go up as the mission goes on, and so do those of the lessons it teaches (the grip
  // and the first shot, numbered after the mission's own).
  int last = 0, lastLesson = 0;
  for (const auto& e : events) {
    if (e["eventName"] != "ftueLandmark") continue;
    const int step = e["eventParams"]["ftueStepNumber"]["value"];
    const std::string name = e["eventParams"]["ftueStepName"]["value"];
    int& previous = name.rfind("tutorial", 0) == 0 ? lastLesson : last;
    EXPECT_GT(step, previous) << name;
    previous = step;
  }
  EXPECT_LT(IndexOf(landmarks, "tutorialGripShow"), IndexOf(landmarks, "tutorialShootKill"));
  EXPECT_LT(IndexOf(landmarks, "tutorialShootKill"), landmarks.size());
  const auto names = Names(events);
  const size_t started = IndexOf(names, "missionStarted");
  const size_t completed = IndexOf(names, "missionCompleted");
  ASSERT_LT(started, names.size()) << "the start is reported";
  ASSERT_LT(completed, names.size()) << "the won mission is reported";
  EXPECT_LT(started, completed);
  const auto& start = events[started]["eventParams"];
  EXPECT_EQ(start["missionType"]["value"], "campaign");
  EXPECT_EQ(start["missionIsFirstTry"]["value"], true);
  EXPECT_EQ(start["dataVersion"]["value"], "1.1.2");
  EXPECT_EQ(start["clientVersion"]["value"], "1.0.0");

  // A second start of the game plays the won mission again: no landmark of it any more.
  RestartEngine();
  auto& again = StartAnalytics();
  ASSERT_EQ(again.UserID(), user);
  const size_t before = events.size();
  ASSERT_TRUE(PlayMainJob(options).ended);
  ASSERT_TRUE(Drain(again));
  const auto after = Stored(user);
  const std::vector<nlohmann::json> replay(after.begin() + static_cast<std::ptrdiff_t>(before),
                                           after.end());
  EXPECT_TRUE(Landmarks(replay).empty());
  const auto replayNames = Names(replay);
  ASSERT_LT(IndexOf(replayNames, "missionStarted"), replayNames.size());
  EXPECT_EQ(
      replay[IndexOf(replayNames, "missionStarted")]["eventParams"]["missionIsFirstTry"]["value"],
      false);
}

}  // namespace
