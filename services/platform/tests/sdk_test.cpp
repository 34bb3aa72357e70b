// The channel's ad answers reach the game on the main thread, in a later frame, each request's
// callback hearing at most one success and no number outside the answers; the interstitial is
// skipped on the channel that shows none; the channel is read from the native side's number.

#include <string>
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
  // Gives null if another kind of bridge is installed. The tests use the result unchecked, so they
  // need the local one.
  LocalChannelAdBridge* Bridge() {
    return dynamic_cast<LocalChannelAdBridge*>(&ChannelAdBridge::Get());
  }
  // Lets the bridge report everything, then one frame hand it over.
  void Deliver() {
    // The wait comes first: a frame stepped while the bridge is still reporting could hand over
    // only some of the answers.
    Bridge()->WaitIdle();
    Step();
  }
};

TEST_F(SdkTest, AnswersRunOnTheMainThreadInALaterFrame) {
  std::vector<AdState> heard;
  std::vector<std::thread::id> threads;
  Sdk::showVideo([&](AdState s) {
    heard.push_back(s);
    // Taken inside the callback, to compare with both this thread and the bridge's own.
    threads.push_back(std::this_thread::get_id());
  });
  // By now the bridge has reported everything, yet nothing may have been heard: the answers wait
  // for the next frame. As the callback runs on this thread, the lists need no lock.
  Bridge()->WaitIdle();
  EXPECT_TRUE(heard.empty()) << "not on the reporting thread, not before a frame";
  Step();
  EXPECT_EQ(heard, std::vector<AdState>{AdState::SUCC});
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_NE(threads[0], Bridge()->reportingThread());
}

TEST_F(SdkTest, ARequestHearsOneSuccessAndEveryOtherReport) {
  // One inner list serves one request, in the order of the calls. Of the first request's three
  // successes only the first passes, while the click and the close that follow still arrive in
  // order.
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

TEST_F(SdkTest, NumbersOutsideTheAnswersAreDropped) {
  // 5 and -1 match none of the answers. They are dropped one by one, and the valid reports after
  // them still get through.
  Bridge()->sequence = {static_cast<E>(5), static_cast<E>(-1), E::Close, E::Succ};
  std::vector<AdState> heard;
  Sdk::showVideo([&](AdState s) { heard.push_back(s); });
  Deliver();
  EXPECT_EQ(heard, (std::vector<AdState>{AdState::CLOSE, AdState::SUCC}));
}

TEST_F(SdkTest, AProxyWithoutACallbackDropsEveryAnswer) {
  NativeCallback proxy;
  proxy.onResult(1);
  // Without a callback nothing is even queued for the main thread, which is earlier than dropping
  // it when the frame comes.
  EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
  Sdk::showBanner();  // no callback: the banner is still asked for
  Deliver();
  EXPECT_EQ(Bridge()->calls["showBanner"], 1);
}

TEST_F(SdkTest, EachAdReachesItsNativeMethodWithItsOwnAnswers) {
  using Show = void (*)(std::function<void(AdState)>);
  // The four ads share one signature, so a single loop can check each against the native method it
  // must reach.
  const struct {
    Show show;
    const char* method;
  } cases[] = {{&Sdk::showVideo, "showVideo"},
               {&Sdk::showBanner, "showBanner"},
               {&Sdk::showInter, "showInter"},
               {&Sdk::showInterVideo, "showInterVideo"}};
  for (const auto& c : cases) {
    // Set again for each ad, since one list answers one request. A failure is passed on like any
    // other report.
    Bridge()->scripted = {{E::Show, E::Error}};
    std::vector<AdState> heard;
    c.show([&](AdState s) { heard.push_back(s); });
    Deliver();
    EXPECT_EQ(Bridge()->calls[c.method], 1) << c.method;
    EXPECT_EQ(heard, (std::vector<AdState>{AdState::SHOW, AdState::ERROR})) << c.method;
  }
  Sdk::hideBanner();
  Sdk::hideInter();
  Sdk::clickBtnToAd();
  EXPECT_EQ(Bridge()->calls["hideBanner"], 1);
  EXPECT_EQ(Bridge()->calls["hideInter"], 1);
  EXPECT_EQ(Bridge()->calls["clickBtnToAd"], 1);
}

TEST_F(SdkTest, TheChannelComesFromTheNativeNumberAndDecidesTheInterstitial) {
  // A number with no channel of its own, such as 7, reads as NO. OPPO is the only row in which the
  // interstitial is not passed on.
  const struct {
    int number;
    Channel channel;
    bool shown;  // the interstitial reaches the native side
  } cases[] = {{0, Channel::NO, true},
               {1, Channel::MI, true},
               {2, Channel::OPPO, false},
               {7, Channel::NO, true}};
  for (const auto& c : cases) {
    Bridge()->channel = c.number;
    // Cleared for each row, so the counts below cover just this row's two calls.
    Bridge()->calls.clear();
    EXPECT_EQ(Sdk::getChannel(), c.channel) << c.number;
    std::vector<AdState> heard;
    Sdk::showInter([&](AdState s) { heard.push_back(s); });
    // Checked before any frame: on the skipping channel the success is given inside the call
    // itself, so a game waiting for the answer goes on.
    if (!c.shown) EXPECT_EQ(heard, std::vector<AdState>{AdState::SUCC}) << "at once";
    Deliver();
    EXPECT_EQ(Bridge()->calls["showInter"], c.shown ? 1 : 0) << c.number;
    // On the skipping channel this also shows that no second success follows in the next frame.
    EXPECT_EQ(heard, std::vector<AdState>{AdState::SUCC}) << c.number;
    // One request comes from getChannel and one from showInter, so the channel is not remembered
    // between calls.
    EXPECT_EQ(Bridge()->calls["jumpLeisureSubject"], 2) << "asked at every call";
  }
}

}  // namespace
