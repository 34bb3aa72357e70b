// The rewarded-video handler: one persistent object that initialises the ads service once, plays
// an ad and ends with its result code, its own daily allowance on the local calendar, the game
// held at time scale 0 while an ad shows, and the post-mission countdown at the end of missions
// (no video at ends 1 to 4, videos at 5 and 6) through the mission's hooks; the card screens'
// videos through it.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "meta/cards/rewarded_videos.h"
#include "meta/store/iap_manager.h"
#include "meta/store/orbis_ads_handler.h"
#include "missions/runtime/mission_hooks.h"
#include "missions/runtime/tests/mission_scene.h"
#include "platform/ads/video_ads_client.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

// A feature's component, owning the routines it waits on.
class Feature : public engine::Behaviour {};

// Handler tests talk to two objects: the local ads client, where a test scripts the answer and
// reads what was shown, and the handler, which Instance creates on first use. Client settings that
// matter at creation, such as supported, must be set before that first call.
class AdsHandlerTest : public coverline::testing::EngineTest {
 protected:
  LocalVideoAdsClient* Ads() { return dynamic_cast<LocalVideoAdsClient*>(&VideoAdsClient::Get()); }
  // Runs the routine on a component and steps until it ends; the values it yielded, last the
  // result.
  std::vector<int> Play(OrbisAdsHandler* h, std::string zone, int frames = 10) {
    // The routine needs a component to run on, and a new one per call keeps successive plays
    // apart.
    auto* owner = engine::GameObject::Create("Feature")->AddComponent<Feature>();
    CoroutineWrapper<int> w(h->ShowAdCoroutine(std::move(zone)), owner);
    std::vector<int> seen;
    // The frame limit ends the loop for an ad that never finishes. In that case the list holds the
    // values yielded so far and no final result.
    for (int i = 0; i < frames && !w.Finished(); ++i) {
      if (w.Result()) seen.push_back(*w.Result());
      Step();
    }
    // The loop stops as soon as the routine is finished, so the last value is read here. A routine
    // that ends at once skips the loop and gives a single entry, as in the {0} of an ad that is
    // not ready.
    if (w.Finished() && w.Result()) seen.push_back(*w.Result());
    return seen;
  }
};

TEST_F(AdsHandlerTest, OneHandlerKeptAcrossScenesInitialisesTheServiceOnce) {
  OrbisAdsHandler* h = OrbisAdsHandler::Instance();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->gameObject()->name(), "OrbisAdsHandler");
  EXPECT_EQ(OrbisAdsHandler::Instance(), h);
  EXPECT_EQ(Ads()->initializations, 1);
  EXPECT_EQ(Ads()->gameId, h->AndroidGameID);
  EXPECT_FALSE(Ads()->testMode);
  EXPECT_EQ(h->counter_for_show_video, 4);
  EXPECT_TRUE(h->HasVideo());
  // The player's flag turns HasVideo off but not IsReady, so a caller that must respect the flag
  // has to ask HasVideo.
  Centinelas::setShowVideos(false);
  EXPECT_FALSE(h->HasVideo()) << "videos off for the player";
  EXPECT_TRUE(h->IsReady()) << "whatever the player's flag";
}

TEST_F(AdsHandlerTest, TheCardScreensReachTheSameHandler) {
  IRewardedVideos* videos = IRewardedVideos::Handler();
  ASSERT_NE(videos, nullptr);
  // The card screens get the very same object through the interface, which is why the service is
  // still initialised a single time.
  EXPECT_EQ(videos, OrbisAdsHandler::Instance());
  EXPECT_EQ(Ads()->initializations, 1);
}

TEST_F(AdsHandlerTest, ADeviceWithoutAdsIsNeverInitialisedAndHasNoVideo) {
  // Must come before Instance, since the handler decides about initialising when it is created.
  Ads()->supported = false;
  OrbisAdsHandler* h = OrbisAdsHandler::Instance();
  EXPECT_EQ(Ads()->initializations, 0);
  EXPECT_FALSE(h->HasVideo());
  EXPECT_EQ(Play(h, "rewardedVideo"), std::vector<int>{0});
  EXPECT_TRUE(LogContains("[OrbisAdsHandler:ShowAdCoroutine] Ad is not ready"));
}

struct ResultCase {
  const char* name;
  VideoAdResult result;
  const char* line;
};
std::ostream& operator<<(std::ostream& os, const ResultCase& c) {
  return os << c.name;
}
class AdsResultTest : public AdsHandlerTest, public ::testing::WithParamInterface<ResultCase> {};

// The values yielded while waiting are all 0, so a caller has to wait for the routine to finish
// before reading the result: Skipped ends with 1 and Finished with 2.
TEST_P(AdsResultTest, AnAdYieldsZeroEachFrameAndEndsWithItsResult) {
  const ResultCase& c = GetParam();
  OrbisAdsHandler* h = OrbisAdsHandler::Instance();
  Ads()->result = c.result;
  // Three frames of delay guarantee several waiting values before the result.
  Ads()->delayFrames = 3;
  const std::vector<int> seen = Play(h, "");
  ASSERT_GE(seen.size(), 3u);
  // Stops one short of the end, as the last entry is the result. Writing i + 1 on the left avoids
  // subtracting from an unsigned size.
  for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], 0);
  EXPECT_EQ(seen.back(), static_cast<int>(c.result));
  // The empty zone passed to Play is replaced by the default placement.
  EXPECT_EQ(Ads()->shown, std::vector<std::string>{"rewardedVideo"}) << "an empty zone";
  EXPECT_TRUE(LogContains(c.line));
  EXPECT_TRUE(LogContains("[OrbisAdsHandler:ShowAdCoroutine] Ad finished: " +
                          std::to_string(static_cast<int>(c.result))));
  EXPECT_FALSE(h->IsShowingVideo());
}

INSTANTIATE_TEST_SUITE_P(
    Results, AdsResultTest,
    ::testing::Values(
        ResultCase{"Failed", VideoAdResult::Failed, "I swear this has never happened to me before"},
        ResultCase{"Skipped", VideoAdResult::Skipped, "Ad skipped. Son, I am dissapointed in you"},
        ResultCase{"Finished", VideoAdResult::Finished, "Ad Finished. Rewarding player..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsHandlerTest, AnAdWhileAnotherShowsEndsAtOnceWithZero) {
  OrbisAdsHandler* h = OrbisAdsHandler::Instance();
  using Kind = LocalVideoAdsClient::ShowAnswer::Kind;
  // Hold keeps the ad open until the test calls Finish, so the second request surely meets a
  // running one.
  Ads()->answers = {{Kind::Hold}};
  auto* owner = engine::GameObject::Create("Feature")->AddComponent<Feature>();
  // Constructing the wrapper already runs the routine up to its first wait, so the ad counts as
  // showing on the next line without a step.
  CoroutineWrapper<int> first(h->ShowAdCoroutine("rewardedVideo"), owner);
  EXPECT_TRUE(h->IsShowingVideo());
  EXPECT_EQ(Play(h, "rewardedVideo"), std::vector<int>{0});
  EXPECT_TRUE(LogContains("[OrbisAdsHandler:ShowAdCoroutine] Ad is being showed"));
  Ads()->Finish(VideoAdResult::Finished);
  Step(2);
  // The refused request leaves the first untouched, which still gets its own result, 2 for a
  // finished ad.
  ASSERT_TRUE(first.Finished());
  EXPECT_EQ(*first.Result(), 2);
}

TEST_F(AdsHandlerTest, TheGameStandsStillWhileAnAdShows) {
  OrbisAdsHandler* h = OrbisAdsHandler::Instance();
  using Kind = LocalVideoAdsClient::ShowAnswer::Kind;
  Ads()->answers = {{Kind::Hold}};
  // A scale other than 1 tells restoring the earlier value apart from simply resetting to normal
  // speed.
  engine::Time::setTimeScale(0.5f);
  h->ShowAd("video");
  // ShowAd starts the ad and WaitForAd is the routine that waits for its end, so the two go
  // together here.
  h->StartRoutine(h->WaitForAd());
  Step(3);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Ads()->Finish(VideoAdResult::Skipped);
  Step();
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  // The result code is kept in last_rc, 1 for a skipped ad.
  EXPECT_EQ(h->last_rc, 1);
}

// --- the daily allowance ---

struct DayCase {
  const char* name;
  // Both times are local because the allowance follows the player's calendar day and not the UTC
  // one.
  DateTime last;  // the saved day, local
  DateTime now;   // local
  int left;
  bool starterPack;
  bool available;
  int leftAfter;
};
std::ostream& operator<<(std::ostream& os, const DayCase& c) {
  return os << c.name;
}
class AllowanceTest : public AdsHandlerTest, public ::testing::WithParamInterface<DayCase> {};

// Asking IsVideoAvailable is what renews the allowance: on another day it writes 10 to the save
// before answering. The saved number is therefore read after the question.
TEST_P(AllowanceTest, TheAllowanceRestartsOnEveryOtherLocalDay) {
  const DayCase& c = GetParam();
  DeviceClock::SetUtcNow(c.now.ToUniversalTime());
  // Day and remaining count are saved before the handler exists, as if left by an earlier session.
  SavedData::SaveLong("vexorday", c.last.ToFileTime());
  SavedData::SaveInt("vpd", c.left);
  Centinelas::setSTARTERPACK_PURCHASED(c.starterPack);
  OrbisAdsHandler* h = OrbisAdsHandler::Instance();
  EXPECT_EQ(h->IsVideoAvailable(), c.available);
  EXPECT_EQ(SavedData::LoadInt("vpd"), c.leftAfter);
  // The logged number is the one found in the save. On a new day with an empty allowance it
  // reports 0 although 10 are stored afterwards.
  EXPECT_TRUE(
      LogContains("[OrbisAdsHandler:IsVideoAvailable] videos left: " + std::to_string(c.left)));
  // The purchase blocks the daily videos of IsVideoAvailable and nothing else, and the 5 left stay
  // 5.
  if (c.starterPack) EXPECT_TRUE(h->HasVideo()) << "the starter pack leaves HasVideo alone";
}

// Defaults to noon, so cases that differ by whole days need no hour.
DateTime L(int y, int mo, int d, int h = 12) {
  return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Local);
}
// The comparison is by full date and for inequality. The same day and month a year apart renews
// the allowance, and so does a clock set back two days, while 8:00 and 23:00 of one day do not.
INSTANTIATE_TEST_SUITE_P(
    Days, AllowanceTest,
    ::testing::Values(
        DayCase{"ANewDayRestartsAnEmptyAllowance", L(2025, 3, 9), L(2025, 3, 10), 0, false, true,
                10},
        DayCase{"TheSameDayWithNoneLeft", L(2025, 3, 10, 8), L(2025, 3, 10, 23), 0, false, false,
                0},
        DayCase{"TheSameDayWithSomeLeft", L(2025, 3, 10, 8), L(2025, 3, 10, 9), 3, false, true, 3},
        DayCase{"TheSameDayOfAnotherYear", L(2024, 3, 10), L(2025, 3, 10), 0, false, true, 10},
        DayCase{"AClockSetBackToAnEarlierDay", L(2025, 3, 12), L(2025, 3, 10), 0, false, true, 10},
        DayCase{"TheStarterPackBought", L(2025, 3, 10), L(2025, 3, 10), 5, true, false, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// From its start at 4 the counter gives no video at ends 1 to 4, then videos at 5 and 6, none at 7
// to 9 and videos again at 10 and 11. The first wait is one end longer than the later ones.
TEST_F(AdsHandlerTest, TheCounterGivesTwoVideosInARowEveryFiveEnds) {
  OrbisAdsHandler* h = OrbisAdsHandler::Instance();
  std::string shown;
  for (int end = 1; end <= 11; ++end) {
    // The question comes before the decrement. The other way round the whole pattern would move by
    // one end.
    shown += h->canShowVideos() ? 'V' : '-';
    h->DecrementCounter();
  }
  EXPECT_EQ(shown, "----VV---VV");
}

// --- at the end of missions ---

class MissionEndVideoTest : public coverline::testing::ControllerTest {
 protected:
  MissionEndVideoTest() : ControllerTest(true) {}
  LocalVideoAdsClient* Ads() { return dynamic_cast<LocalVideoAdsClient*>(&VideoAdsClient::Get()); }
};

TEST_F(MissionEndVideoTest, ALowTierNeverPayingPlayerSeesVideosAtTheFifthAndSixthEnds) {
  Centinelas::setLowTierCountry(true);
  LoadObjectives("mission_v", {{MissionObjetiveTypes::ENEMIES_KILLED, 0}});
  std::vector<size_t> videos;
  for (int end = 1; end <= 7; ++end) {
    controller->FinalMission_step2();
    // Lets the ad of this end play out before the next end asks for one.
    RunFor(0.2);
    // A running total, so 0, 0, 0, 0, 1, 2, 2 means one new video at end 5, one at end 6 and none
    // at end 7.
    videos.push_back(Ads()->shown.size());
  }
  EXPECT_EQ(videos, (std::vector<size_t>{0, 0, 0, 0, 1, 2, 2}));
  // Mission ends use the "video" placement and not the rewarded one that an empty zone falls back
  // to.
  for (const std::string& placement : Ads()->shown) EXPECT_EQ(placement, "video");
  EXPECT_FALSE(IMission::hooks().hasInterstitialVideo == nullptr);
}

TEST_F(MissionEndVideoTest, APayerOrAPlayerOutsideTheLowTierSeesNone) {
  LoadObjectives("mission_v", {{MissionObjetiveTypes::ENEMIES_KILLED, 0}});
  // Six ends cover the fifth and sixth, where an eligible player would see videos.
  for (int end = 1; end <= 6; ++end) controller->FinalMission_step2();
  RunFor(0.2);
  EXPECT_TRUE(Ads()->shown.empty()) << "\"l_t_c\" not set";
  // The country condition is now met, so in the second half being a payer is the remaining reason
  // for no video.
  Centinelas::setLowTierCountry(true);
  IAPManager::SetConsumer();
  for (int end = 1; end <= 6; ++end) controller->FinalMission_step2();
  RunFor(0.2);
  EXPECT_TRUE(Ads()->shown.empty()) << "a payer";
  // After twelve ends the counter still has its starting value, so a player who becomes eligible
  // later begins with the full wait.
  EXPECT_EQ(OrbisAdsHandler::Instance()->counter_for_show_video, 4) << "nor counted";
}

}  // namespace
