// What the store provides to the parts below it, installed after every engine reset (their own
// resets clear it): the mission's post-mission video steps (IMission::hooks()) through the ad
// handler; and, once, how the analytics read a product (Metricas::productViews()). The card
// screens reach the ad handler through IRewardedVideos, whose source orbis_ads_handler.cpp
// installs.

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "meta/store/iap_manager.h"
#include "meta/store/offer_pack.h"
#include "meta/store/orbis_ads_handler.h"
#include "meta/store/purchaseable_pack.h"
#include "missions/runtime/mission_hooks.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}

// The post-mission video; the pop-up flag it was started under is put back once it has ended.
engine::Routine<int> MissionVideo() {
  int result = OrbisAdsHandler::kFailed;
  if (OrbisAdsHandler* ads = OrbisAdsHandler::Instance())
    result = co_await ads->ShowAdCoroutine(OrbisAdsHandler::kMissionPlacement);
  SetNativePopup(false);
  co_return result;
}

void InstallMissionHooks() {
  IMission::Hooks& h = IMission::hooks();
  h.hasInterstitialVideo = [] {
    if (IAPManager::IsConsumer()) return false;
    OrbisAdsHandler* ads = OrbisAdsHandler::Instance();
    return ads && ads->HasVideo();
  };
  h.canShowInterstitialVideo = [] {
    OrbisAdsHandler* ads = OrbisAdsHandler::Instance();
    return ads && ads->canShowVideos();
  };
  h.decrementInterstitialCounter = [] {
    if (OrbisAdsHandler* ads = OrbisAdsHandler::Instance()) ads->DecrementCounter();
  };
  h.markNativePopupOnForeground = [] { SetNativePopup(true); };
  h.showInterstitialVideo = [] { return MissionVideo(); };
}

const bool kInstalled = [] {
  Metricas::ProductViews& views = Metricas::productViews();
  views.kind = [](const IPurchaseableProduct& p) { return static_cast<int>(p.GetProductType()); };
  views.pack = [](const IPurchaseableProduct& p) -> const IPurchaseablePack* {
    return dynamic_cast<const IPurchaseablePack*>(&p);
  };
  engine::Runtime::AddAfterResetHook(&InstallMissionHooks);
  return true;
}();

}  // namespace
