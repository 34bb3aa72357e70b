/*
 * Starts the video-ads service, plays ads through it and turns the service's callback into a
 * result code. ShowAdCoroutine raises isShowingAd, gives the service a callback and yields until
 * AdCallbackhandler has stored the code in last_rc and lowered the flag. Two separate limits sit
 * beside that path: a daily allowance in saved data, and a countdown in memory stepped by
 * DecrementCounter. The two methods that play an ad consult neither, so a caller that wants a
 * limit must ask for it first.
 */
#include "meta/store/orbis_ads_handler.h"

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "platform/ads/video_ads_client.h"
#include "services/platform/sdk.h"

namespace {

constexpr const char* kLeftKey = "vpd";
constexpr const char* kDayKey = "vexorday";

// Registers a function, not a pointer: the handler is made when that function is called, so this
// initialiser builds no component itself during static initialisation.
const bool kInstallSource = [] {
  IRewardedVideos::SetSource([]() -> IRewardedVideos* { return OrbisAdsHandler::Instance(); });
  return true;
}();

std::string LongTimeAndDate(const engine::DateTime& d) {
  return d.ToString("T") + ", " + d.ToString("D");
}

}  // namespace

OrbisAdsHandler* OrbisAdsHandler::Instance() {
  return Singleton<OrbisAdsHandler>::Instance();
}

void OrbisAdsHandler::Awake() {
  VideoAdsClient& ads = VideoAdsClient::Get();
  if (!ads.isSupported()) return;
  counter_for_show_video = MISSION_PER_VIDEO;
  // This test keeps a second Awake from initialising a service that is already running.
  if (!ads.isInitialized()) {
    ads.setDebugMode(false);
    ads.Initialize(AndroidGameID, false);
  }
}

bool OrbisAdsHandler::HasVideo() {
  return Centinelas::ShowVideos() && IsReady();
}

bool OrbisAdsHandler::IsReady() const {
  const VideoAdsClient& ads = VideoAdsClient::Get();
  return ads.isSupported() && ads.IsReady(kRewardedPlacement);
}

bool OrbisAdsHandler::IsShowingVideo() {
  // The service reports an ad that is showing; isShowingAd also covers the stretch in which
  // ShowAdCoroutine has asked for one and no result has come back.
  return VideoAdsClient::Get().isShowing() || isShowingAd;
}

bool OrbisAdsHandler::IsVideoAvailable() {
  const engine::DateTime today = engine::DeviceClock::Now();
  const engine::DateTime last = GetLastDay();
  const int left = SavedData::LoadInt(kLeftKey, VIDEOS_PER_DAY);
  engine::Debug::Log("[OrbisAdsHandler:IsVideoAvailable] Last day: " + LongTimeAndDate(last));
  engine::Debug::Log("[OrbisAdsHandler:IsVideoAvailable] Today: " + LongTimeAndDate(today));
  engine::Debug::Log("[OrbisAdsHandler:IsVideoAvailable] videos left: " + std::to_string(left));
  // The year is compared too, because day 40 of one year and day 40 of the next have the same day
  // number. This branch skips the test on `left`: a 0 read above belongs to the old day, and the
  // full allowance has just been saved.
  if (last.DayOfYear() != today.DayOfYear() || last.Year() != today.Year()) {
    SavedData::SaveLong(kDayKey, today.ToFileTime());
    SavedData::SaveInt(kLeftKey, VIDEOS_PER_DAY);
  } else if (left < 1) {
    return false;
  }
  return Centinelas::ShowVideos() && !Centinelas::STARTERPACK_PURCHASED();
}

engine::Routine<int> OrbisAdsHandler::ShowAdCoroutine(std::string zone) {
  // The routine runs on its caller; it holds the handler by a handle, which a reset clears.
  engine::Ref<OrbisAdsHandler> self(this);
  VideoAdsClient& ads = VideoAdsClient::Get();
  if (IsShowingVideo()) {
    engine::Debug::Log("[OrbisAdsHandler:ShowAdCoroutine] Ad is being showed");
    co_return kFailed;
  }
  if (zone.empty()) zone = kRewardedPlacement;
  if (!ads.isSupported() || !ads.IsReady(zone)) {
    engine::Debug::Log("[OrbisAdsHandler:ShowAdCoroutine] Ad is not ready");
    co_return kFailed;
  }
  // Both fields are set before Show. If the result came back inside that call, raising the flag
  // afterwards would leave the loop below waiting for a result already delivered.
  isShowingAd = true;
  last_rc = 0;
  ads.Show(zone, [self](VideoAdResult result) {
    if (OrbisAdsHandler* handler = self.get()) handler->AdCallbackhandler(static_cast<int>(result));
  });
  while (self && self->isShowingAd) co_yield 0;
  // The loop also ends when the handle is cleared. last_rc can't be read then, so the routine
  // reports a failure.
  if (!self) co_return kFailed;
  engine::Debug::Log("[OrbisAdsHandler:ShowAdCoroutine] Ad finished: " +
                     std::to_string(self->last_rc));
  co_return self->last_rc;
}

void OrbisAdsHandler::ShowAd(std::string zone) {
  if (zone.empty()) zone = kRewardedPlacement;
  VideoAdsClient& ads = VideoAdsClient::Get();
  if (!ads.IsReady(zone)) return;
  engine::Ref<OrbisAdsHandler> self(this);
  // Uses the same callback as ShowAdCoroutine, so the code still lands in last_rc.
  ads.Show(zone, [self](VideoAdResult result) {
    if (OrbisAdsHandler* handler = self.get()) handler->AdCallbackhandler(static_cast<int>(result));
  });
}

void OrbisAdsHandler::AdCallbackhandler(int result) {
  // The code is stored before the flag drops, since ShowAdCoroutine reads last_rc once it sees the
  // flag down. The switch below does nothing but log; acting on the result is left to whoever
  // receives the code.
  last_rc = result;
  isShowingAd = false;
  switch (result) {
    case kFailed:
      engine::Debug::Log("I swear this has never happened to me before");
      break;
    case kSkipped:
      engine::Debug::Log("Ad skipped. Son, I am dissapointed in you");
      break;
    case kFinished:
      engine::Debug::Log("Ad Finished. Rewarding player...");
      break;
    default:
      break;
  }
}

engine::Routine<> OrbisAdsHandler::WaitForAd() {
  // The scale found here is the one restored, so a game running at 1.5 returns to 1.5 and one
  // already paused stays paused. The loop waits by frames and so doesn't depend on game time,
  // which stands still at scale 0.
  const float scale = engine::Time::timeScale();
  engine::Time::setTimeScale(0);
  while (VideoAdsClient::Get().isShowing()) co_await engine::NextFrame();
  engine::Time::setTimeScale(scale);
}

// Refills the daily allowance alone; the saved day and counter_for_show_video stay as they are.
void OrbisAdsHandler::ResetVideoCounter() {
  SavedData::SaveInt(kLeftKey, VIDEOS_PER_DAY);
}

engine::DateTime OrbisAdsHandler::GetLastDay() const {
  const engine::DateTime now = engine::DeviceClock::Now();
  return SavedData::LoadFileTime(kDayKey, now.ToFileTime());
}

void OrbisAdsHandler::DecrementCounter() {
  // Successive calls from 4 leave 3, 2, 1, 0, -1 and then 3. The refill comes on the call after
  // -1, so canShowVideos holds for two values, 0 and -1.
  if (counter_for_show_video < 0) counter_for_show_video = MISSION_PER_VIDEO;
  --counter_for_show_video;
}

void OrbisAdsHandler::onshowpr() {
  Sdk::showPrivacy();
}

void OrbisAdsHandler::describe(engine::TypeBuilder<OrbisAdsHandler>& t) {
  using C = OrbisAdsHandler;
  t.field("iOSGameID", &C::iOSGameID)
      .field("AndroidGameID", &C::AndroidGameID)
      .field("isShowingAd", &C::isShowingAd)
      .field("last_rc", &C::last_rc)
      .field("counter_for_show_video", &C::counter_for_show_video)
      .method("onshowpr", &C::onshowpr);
}
ENGINE_TYPE(OrbisAdsHandler);
