#include "meta/store/orbis_ads_handler.h"

#include <string>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "engine/core/ref.h"
#include "engine/log/debug.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "platform/ads/video_ads_client.h"

namespace {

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
  if (!ads.isInitialized()) {
    ads.setDebugMode(false);
    ads.Initialize(AndroidGameID, false);
  }
}

bool OrbisAdsHandler::HasVideo() {
  const VideoAdsClient& ads = VideoAdsClient::Get();
  return Centinelas::ShowVideos() && ads.isSupported() && ads.IsReady(kRewardedPlacement);
}

bool OrbisAdsHandler::IsShowingVideo() {
  return VideoAdsClient::Get().isShowing() || isShowingAd;
}

bool OrbisAdsHandler::IsVideoAvailable() {
  const engine::DateTime today = engine::DeviceClock::Now();
  const engine::DateTime last =
      engine::DateTime::FromFileTime(SavedData::LoadLong("vexorday", today.ToFileTime()));
  const int left = SavedData::LoadInt("vpd", VIDEOS_PER_DAY);
  engine::Debug::Log("[OrbisAdsHandler:IsVideoAvailable] Last day: " + LongTimeAndDate(last));
  engine::Debug::Log("[OrbisAdsHandler:IsVideoAvailable] Today: " + LongTimeAndDate(today));
  engine::Debug::Log("[OrbisAdsHandler:IsVideoAvailable] videos left: " + std::to_string(left));
  if (last.DayOfYear() != today.DayOfYear() || last.Year() != today.Year()) {
    SavedData::SaveLong("vexorday", today.ToFileTime());
    SavedData::SaveInt("vpd", VIDEOS_PER_DAY);
  } else if (left < 1) {
    return false;
  }
  return Centinelas::ShowVideos() && !Centinelas::STARTERPACK_PURCHASED();
}

engine::Routine<int> OrbisAdsHandler::ShowAdCoroutine(std::string zone) {
  // The routine runs on its caller; it holds the handler by a handle, which a reset clears.
  engine::Ref<OrbisAdsHandler> self(this);
  VideoAdsClient& ads = VideoAdsClient::Get();
  if (ads.isShowing() || isShowingAd) {
    engine::Debug::Log("[OrbisAdsHandler:ShowAdCoroutine] Ad is being showed");
    co_return kFailed;
  }
  if (zone.empty()) zone = kRewardedPlacement;
  if (!ads.IsReady(zone)) {
    engine::Debug::Log("[OrbisAdsHandler:ShowAdCoroutine] Ad is not ready");
    co_return kFailed;
  }
  isShowingAd = true;
  last_rc = 0;
  ads.Show(zone, [self](VideoAdResult result) {
    if (OrbisAdsHandler* handler = self.get()) handler->AdCallbackhandler(static_cast<int>(result));
  });
  while (self && self->isShowingAd) co_yield 0;
  if (!self) co_return kFailed;
  engine::Debug::Log("[OrbisAdsHandler:ShowAdCoroutine] Ad finished: " +
                     std::to_string(self->last_rc));
  co_return self->last_rc;
}

void OrbisAdsHandler::AdCallbackhandler(int result) {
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

void OrbisAdsHandler::describe(engine::TypeBuilder<OrbisAdsHandler>& t) {
  using C = OrbisAdsHandler;
  t.field("iOSGameID", &C::iOSGameID)
      .field("AndroidGameID", &C::AndroidGameID)
      .field("isShowingAd", &C::isShowingAd)
      .field("last_rc", &C::last_rc);
}
ENGINE_TYPE(OrbisAdsHandler);
