// The rewarded-video handler over the local video-ads service: its creation initialises the
// service, its daily allowance restarts on a new local day (also a year later on the same day
// number), and a shown ad ends with the service's result code, a second one refused while the
// first shows.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "meta/cards/rewarded_videos.h"
#include "meta/store/orbis_ads_handler.h"
#include "platform/ads/video_ads_client.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs a handler's ad and keeps its result.
class AdWatcher : public engine::Behaviour {
 public:
  std::vector<int> results;
  void Watch(IRewardedVideos* videos, std::string zone) {
    StartRoutine(Run(this, videos, std::move(zone)));
  }
  static engine::Routine<> Run(AdWatcher* self, IRewardedVideos* videos, std::string zone) {
    const int rc = co_await videos->ShowAdCoroutine(zone);
    self->results.push_back(rc);
  }
};

class OrbisAdsHandlerTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 3, 9, 12, 0, 0, engine::DateTimeKind::Utc));
  }
  static LocalVideoAdsClient* Ads() {
    return dynamic_cast<LocalVideoAdsClient*>(&VideoAdsClient::Get());
  }
  AdWatcher* Watcher() { return engine::GameObject::Create("Watcher")->AddComponent<AdWatcher>(); }
};

TEST_F(OrbisAdsHandlerTest, TheCardScreensReachTheOneHandlerWhichInitialisesTheServiceOnce) {
  IRewardedVideos* videos = IRewardedVideos::Handler();
  ASSERT_NE(videos, nullptr);
  EXPECT_EQ(videos, IRewardedVideos::Handler());
  EXPECT_EQ(videos, OrbisAdsHandler::Instance());
  EXPECT_EQ(Ads()->initializations, 1);
  EXPECT_EQ(Ads()->gameId, OrbisAdsHandler::Instance()->AndroidGameID);
  EXPECT_FALSE(Ads()->testMode);
  EXPECT_TRUE(videos->HasVideo());
  Centinelas::setShowVideos(false);
  EXPECT_FALSE(videos->HasVideo()) << "videos switched off for the player";
}

TEST_F(OrbisAdsHandlerTest, OnADeviceWithoutAdsNothingIsReadyAndAnAdEndsFailed) {
  Ads()->supported = false;
  OrbisAdsHandler* handler = OrbisAdsHandler::Instance();
  EXPECT_EQ(Ads()->initializations, 0);
  EXPECT_FALSE(handler->HasVideo());
  AdWatcher* watcher = Watcher();
  watcher->Watch(handler, "rewardedVideo");
  EXPECT_EQ(watcher->results, std::vector<int>{IRewardedVideos::kFailed});
  EXPECT_TRUE(LogContains("[OrbisAdsHandler:ShowAdCoroutine] Ad is not ready"));
}

TEST_F(OrbisAdsHandlerTest, AnAdEndsWithTheServicesResultAndASecondOneWhileItShowsFails) {
  OrbisAdsHandler* handler = OrbisAdsHandler::Instance();
  Ads()->answers = {{LocalVideoAdsClient::ShowAnswer::Kind::Hold}};
  AdWatcher* watcher = Watcher();
  watcher->Watch(handler, "");  // the empty zone plays the rewarded placement
  EXPECT_TRUE(handler->IsShowingVideo());
  watcher->Watch(handler, "rewardedVideo");
  EXPECT_EQ(watcher->results, std::vector<int>{IRewardedVideos::kFailed});
  EXPECT_TRUE(LogContains("[OrbisAdsHandler:ShowAdCoroutine] Ad is being showed"));
  Step(3);
  Ads()->Finish(VideoAdResult::Skipped);
  Step();
  EXPECT_EQ(watcher->results,
            (std::vector<int>{IRewardedVideos::kFailed, IRewardedVideos::kSkipped}));
  EXPECT_FALSE(handler->IsShowingVideo());
  EXPECT_EQ(Ads()->shown, std::vector<std::string>{"rewardedVideo"});
  EXPECT_TRUE(LogContains("Ad skipped. Son, I am dissapointed in you"));
  watcher->Watch(handler, "rewardedVideo");
  Step(2);
  EXPECT_EQ(watcher->results.back(), IRewardedVideos::kFinished);
  EXPECT_TRUE(LogContains("[OrbisAdsHandler:ShowAdCoroutine] Ad finished: 2"));
}

TEST_F(OrbisAdsHandlerTest, TheDailyAllowanceRestartsOnANewDayAlsoAYearLaterOnTheSameDayNumber) {
  OrbisAdsHandler* handler = OrbisAdsHandler::Instance();
  SavedData::SaveLong("vexorday", engine::DeviceClock::Now().ToFileTime());
  SavedData::SaveInt("vpd", 0);
  EXPECT_FALSE(handler->IsVideoAvailable()) << "none left today";
  // 9 March 2024 and 10 March 2025 are both day 69 of their year.
  engine::DeviceClock::SetUtcNow(
      engine::DateTime(2025, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
  ASSERT_EQ(engine::DeviceClock::Now().DayOfYear(), 69);
  EXPECT_TRUE(handler->IsVideoAvailable());
  EXPECT_EQ(SavedData::LoadInt("vpd", -1), OrbisAdsHandler::VIDEOS_PER_DAY);
  EXPECT_TRUE(LogContains("[OrbisAdsHandler:IsVideoAvailable] videos left: 0"));
}

TEST_F(OrbisAdsHandlerTest, OnceTheStarterPackIsBoughtNoVideoIsAvailableWhileOneIsReady) {
  OrbisAdsHandler* handler = OrbisAdsHandler::Instance();
  Centinelas::setSTARTERPACK_PURCHASED(true);
  EXPECT_FALSE(handler->IsVideoAvailable());
  EXPECT_TRUE(handler->HasVideo());
}

}  // namespace
