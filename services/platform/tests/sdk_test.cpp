// The channel's video answers reach the game on the main thread, in a later frame, each
// request's callback hearing at most one success.

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "platform/channel/channel_ad_bridge.h"
#include "services/platform/sdk.h"
#include "tests/support/engine_fixture.h"

namespace {

using E = ChannelAdEvent;

class SdkTest : public coverline::testing::EngineTest {
 protected:
  LocalChannelAdBridge* Bridge() {
    return dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
  }
  // Lets the bridge report everything, then one frame hand it over.
  void Deliver() {
    Bridge()->WaitIdle();
    Step();
  }
};

TEST_F(SdkTest, AnswersRunOnTheMainThreadInALaterFrame) {
  std::vector<AdState> heard;
  std::vector<std::thread::id> threads;
  Sdk::showVideo([&](AdState s) {
    heard.push_back(s);
    threads.push_back(std::this_thread::get_id());
  });
  Bridge()->WaitIdle();
  EXPECT_TRUE(heard.empty()) << "not on the reporting thread, not before a frame";
  Step();
  EXPECT_EQ(heard, std::vector<AdState>{AdState::SUCC});
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_NE(threads[0], Bridge()->reportingThread());
}

TEST_F(SdkTest, ARequestHearsOneSuccessAndEveryOtherReport) {
  Bridge()->scripted = {{E::Show, E::Succ, E::Succ, E::Click, E::Succ, E::Close}, {E::Succ}};
  std::vector<AdState> first, second;
  Sdk::showVideo([&](AdState s) { first.push_back(s); });
  Sdk::showVideo([&](AdState s) { second.push_back(s); });
  Deliver();
  EXPECT_EQ(first,
            (std::vector<AdState>{AdState::SHOW, AdState::SUCC, AdState::CLICK, AdState::CLOSE}));
  EXPECT_EQ(second, std::vector<AdState>{AdState::SUCC}) << "each request has its own success";
}

TEST_F(SdkTest, ThePrivacyDialogGoesToTheChannel) {
  Sdk::showPrivacy();
  EXPECT_EQ(Bridge()->privacyShown, 1);
}

}  // namespace
