// The local channel bridge: each request hears its configured reports in order, on the bridge's
// reporting thread, and a bridge going away drops what it has not reported.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel/channel_ad_bridge.h"
#include "tests/support/engine_fixture.h"

namespace {

using E = ChannelAdEvent;

class ChannelAdBridgeTest : public coverline::testing::EngineTest {
 protected:
  LocalChannelAdBridge* Local() {
    return dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
  }
  std::function<void(E)> Record() {
    return [this](E e) {
      std::lock_guard<std::mutex> lock(mutex);
      heard.push_back(e);
      threads.push_back(std::this_thread::get_id());
    };
  }
  std::mutex mutex;
  std::vector<E> heard;
  std::vector<std::thread::id> threads;
};

TEST_F(ChannelAdBridgeTest, EachRequestHearsItsReportsInOrderOnTheReportingThread) {
  LocalChannelAdBridge* bridge = Local();
  ASSERT_NE(bridge, nullptr) << "the local bridge is installed after a reset";
  bridge->scripted = {{E::Show, E::Click, E::Succ, E::Close}};
  bridge->ShowRewardedVideo(Record());
  bridge->ShowRewardedVideo(Record());  // the default: one success
  bridge->WaitIdle();
  EXPECT_EQ(heard, (std::vector<E>{E::Show, E::Click, E::Succ, E::Close, E::Succ}));
  EXPECT_EQ(bridge->requests(), 2);
  for (std::thread::id id : threads) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, bridge->reportingThread());
  }
}

TEST_F(ChannelAdBridgeTest, ABridgeReplacedMeanwhileJoinsItsThread) {
  Local()->sequence = {E::Error};
  Local()->ShowRewardedVideo(Record());
  ChannelAdBridge::Install(std::make_unique<LocalChannelAdBridge>());
  // Whatever it reported before it went, it reports nothing after.
  const size_t before = heard.size();
  EXPECT_LE(before, 1u);
  Local()->WaitIdle();
  EXPECT_EQ(heard.size(), before);
}

TEST_F(ChannelAdBridgeTest, ThePrivacyDialogIsCounted) {
  ChannelAdBridge::Get().ShowPrivacy();
  EXPECT_EQ(Local()->privacyShown, 1);
}

}  // namespace
