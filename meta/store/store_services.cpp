// What the store provides to the parts below it, installed after every engine reset (their own
// resets clear it): the mission's post-mission video steps (IMission::hooks()) through the ad
// handler; and, once, how the analytics read a product (Metricas::productViews()), the piggy
// bank's packs (piggyBankStore(), meta/economy/piggybank.h) and what the economy's products
// reach of the store (EconomyStoreLinks: the payer mark, the localisation). The card
// screens reach the ad handler through IRewardedVideos, whose source orbis_ads_handler.cpp
// installs.

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "meta/economy/advanced_user.h"
#include "meta/economy/economy_store_links.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/piggybank.h"
#include "meta/economy/subscriptions.h"
#include "meta/store/iap_manager.h"
#include "meta/store/offer_pack.h"
#include "meta/store/orbis_ads_handler.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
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

// The piggy bank's packs, each an asset of its own that the catalogue lists too.
void InstallPiggyBankStore() {
  PiggyBankStore& s = piggyBankStore();
  s.selectPack = [](const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<PurchaseablePack>> packs;
    std::vector<const PurchaseablePack*> raw;
    for (const std::string& path : paths) {
      packs.push_back(engine::Resources::Load<PurchaseablePack>(path));
      raw.push_back(packs.back().get());
    }
    PurchaseablePackUtils::UnlockAvailablePacks(raw);
    for (size_t i = 0; i < raw.size(); ++i) {
      const PurchaseablePack* p = raw[i];
      if (p && PurchaseablePackUtils::IsPackUnlocked(*p) &&
          (!p->OnlyOnePurchase || !PurchaseablePackUtils::IsPackPurchased(*p)))
        return static_cast<int>(i);
    }
    return -1;
  };
  s.product = [](const std::string& path) -> std::shared_ptr<IPurchaseableProduct> {
    return engine::Resources::Load<PurchaseablePack>(path);
  };
}

const bool kInstalled = [] {
  InstallPiggyBankStore();
  Metricas::ProductViews& views = Metricas::productViews();
  views.kind = [](const IPurchaseableProduct& p) { return static_cast<int>(p.GetProductType()); };
  views.pack = [](const IPurchaseableProduct& p) -> const IPurchaseablePack* {
    return dynamic_cast<const IPurchaseablePack*>(&p);
  };
  views.gold = [](const IPurchaseableProduct& p) -> const GoldPurchase* {
    return dynamic_cast<const GoldPurchase*>(&p);
  };
  views.subscription = [](const IPurchaseableProduct& p) -> const Subscription* {
    return dynamic_cast<const Subscription*>(&p);
  };
  views.au = [](const IPurchaseableProduct& p) -> const AdvancedUserIAP* {
    return dynamic_cast<const AdvancedUserIAP*>(&p);
  };
  EconomyStoreLinks& links = EconomyStoreLinks::links();
  links.setConsumer = [] { IAPManager::SetConsumer(); };
  links.localizeProduct = [](IPurchaseableProduct& p) {
    if (Purchaser::HasInstance()) Purchaser::Instance()->LocalizeProduct(p);
  };
  engine::Runtime::AddAfterResetHook(&InstallMissionHooks);
  return true;
}();

}  // namespace
