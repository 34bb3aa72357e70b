// The local video-ads service: ready once initialised on a supported device, a video finished one
// frame after it is shown unless configured or scripted otherwise, a held video ended by the test,
// and a client replaced meanwhile answering nobody.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/video_ads_client.h"
#include "tests/support/engine_fixture.h"

namespace {

// Collects results as their numeric codes, in the order they arrive: 0 failed, 1 skipped, 2
// finished.
class VideoAdsClientTest : public coverline::testing::EngineTest {
 protected:
  // Looks the client up on each call, because Install destroys the one held before; null if
  // another kind of client is installed.
  LocalVideoAdsClient* Local() {
    return dynamic_cast<LocalVideoAdsClient*>(&VideoAdsClient::Get());
  }
  std::vector<int> heard;
  std::function<void(VideoAdResult)> Record() {
    return [this](VideoAdResult r) { heard.push_back(static_cast<int>(r)); };
  }
};

TEST_F(VideoAdsClientTest, AVideoIsReadyOnlyOnceTheServiceIsInitialisedOnASupportedDevice) {
  LocalVideoAdsClient* local = Local();
  ASSERT_NE(local, nullptr) << "the local service is installed after a reset";
  EXPECT_FALSE(local->IsReady("rewardedVideo"));
  local->Initialize("1234567", false);
  EXPECT_TRUE(local->IsReady("rewardedVideo"));
  // Only the listed placement loses its video; the other one stays ready.
  local->notReady = {"video"};
  EXPECT_FALSE(local->IsReady("video"));
  EXPECT_TRUE(local->IsReady("rewardedVideo"));

  VideoAdsClient::Install(std::make_unique<LocalVideoAdsClient>());
  // Set before Initialize, which copies this flag into the initialised state.
  Local()->supported = false;
  Local()->Initialize("1234567", false);
  EXPECT_FALSE(Local()->isInitialized());
  EXPECT_FALSE(Local()->IsReady("rewardedVideo"));
}

TEST_F(VideoAdsClientTest, VideosEndAsScriptedAndAHeldOneWhenTheTestEndsIt) {
  LocalVideoAdsClient* local = Local();
  local->Initialize("1234567", false);
  using Kind = LocalVideoAdsClient::ShowAnswer::Kind;
  // The first answer names no delay, so it takes the configured one frame; the second starts no
  // routine at all.
  local->answers = {{Kind::Answer, VideoAdResult::Skipped}, {Kind::Hold}};
  local->Show("rewardedVideo", Record());
  EXPECT_TRUE(local->isShowing());
  EXPECT_FALSE(local->IsReady("rewardedVideo")) << "one video at a time";
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, std::vector<int>{1});
  local->Show("rewardedVideo", Record());
  // Three frames bring no answer, since only Finish can end a held video.
  Step(3);
  EXPECT_TRUE(local->isShowing());
  // Finish runs the callback at once and frees the screen, so the next Show needs no Step in
  // between.
  local->Finish(VideoAdResult::Finished);
  local->Show("video", Record());  // no script left: finished a frame later
  Step();
  // Skipped from the script, finished from the call to Finish, then finished from the default
  // configuration.
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(local->shown, (std::vector<std::string>{"rewardedVideo", "rewardedVideo", "video"}));
}

TEST_F(VideoAdsClientTest, TheConfiguredResultComesAfterTheConfiguredFrames) {
  LocalVideoAdsClient* local = Local();
  local->Initialize("1234567", false);
  local->result = VideoAdResult::Skipped;
  local->delayFrames = 3;
  local->Show("video", Record());
  // With a delay of 3, two frames stay silent and the third brings the result.
  Step(2);
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, std::vector<int>{1});
  using Kind = LocalVideoAdsClient::ShowAnswer::Kind;
  // A delay of 0 is raised to 1, so the callback never runs inside a successful Show: the count is
  // still 1 until the next Step.
  local->answers = {{Kind::Answer, VideoAdResult::Failed, 0}};  // at least a frame
  local->Show("video", Record());
  EXPECT_EQ(heard.size(), 1u);
  Step();
  EXPECT_EQ(heard, (std::vector<int>{1, 0}));
}

TEST_F(VideoAdsClientTest, AShowWithoutAReadyVideoFailsAtOnce) {
  // Initialize was not called, so the failure arrives inside Show itself and the placement is not
  // recorded as shown.
  Local()->Show("rewardedVideo", Record());
  EXPECT_EQ(heard, std::vector<int>{0});
  EXPECT_TRUE(Local()->shown.empty());
}

TEST_F(VideoAdsClientTest, AReplacedClientAnswersNobody) {
  Local()->Initialize("1234567", false);
  // The routine started here wakes after one frame, finds another client installed and leaves
  // without an answer.
  Local()->Show("rewardedVideo", Record());
  VideoAdsClient::Install(std::make_unique<LocalVideoAdsClient>());
  Step(2);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
