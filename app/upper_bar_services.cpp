// Installs, after every engine reset, what the upper bar (ui/upper_bar/) reaches above ui/: the
// loading screen and the application manager of app/, the daily tasks, crates, gold products
// and timed boosts of meta/economy, the purchaser and the offers of meta/store. The timed boosts
// and the VIP levels also answer the core's questions (Centinelas::hooks(): VIP points and
// level, infinite energy, the premium subscription; LoadCartas::hooks(): timed upgrades, the
// premium subscription's halved upgrades).

#include "app/app_exit_manager.h"
#include "app/screen_fade_in_out.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "engine/core/runtime.h"
#include "meta/economy/crates_stack.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/economy/gold_purchases.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "meta/economy/vip_utils.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

static_assert(Centinelas::kBoostInfiniteEnergy == static_cast<int>(VipRewardType::INFINITE_ENERGY));

void InstallBoosts() {
  Centinelas::Hooks& core = Centinelas::hooks();
  core.getVIPPoints = [] { return VIPUtils::GetVIPPoints(); };
  core.updateVIPPoints = [](int points) { VIPUtils::UpdateVIPPoints(points); };
  core.getVIPLevel = [] { return VIPUtils::GetVIPLevel(); };
  core.isBoostActive = [](int type) {
    return TemporalBoostsManager::IsBoostActive(static_cast<VipRewardType>(type));
  };
  LoadCartas::hooks().isNoSkillsTimesBoostActive = [] {
    return TemporalBoostsManager::IsBoostActive(VipRewardType::NO_SKILLS_TIMES);
  };
  // The premium subscription is the saved store subscription's id, whether the manager has been
  // made yet or not (the energy period reads it every frame).
  core.isPremiumSubscriptionActive = [] {
    return SubscriptionsManager::IsPremiumSubscriptionActive();
  };
  LoadCartas::hooks().isPremiumSubscriptionActive = [] {
    return SubscriptionsManager::IsPremiumSubscriptionActive();
  };
}

void InstallUpperBar() {
  UpperBarServices& s = upperBarServices();
  s.showLoadingScreen = [] {
    ScreenFadeInOut* fade = ScreenFadeInOut::_instance.get();
    if (!fade) return false;
    fade->ShowScreen();
    return true;
  };
  s.showConnectingPanel = [] { AppExitManager::Instance()->ShowConnectingPanel(); };
  s.hideConnectingPanel = [] { AppExitManager::Instance()->HideConnectingPanel(); };
  s.setNativePopupOnForeground = [](bool inFront) {
    AppExitManager::setIsNativePopupOnForeground(inFront);
  };
  s.addDailyValue = [](std::string_view counter, int value) {
    DailyRewardUtils::AddDailyValue(counter, value);
  };
  s.newCrateAvailable = [] { return CratesStack::NewCrateAvailable(); };
  s.pendingCrate = [] { return CratesStack::PendingCrate(); };
  s.hasPurchaser = [] { return Purchaser::HasInstance(); };
  s.initializePurchasing = [] { Purchaser::Instance()->InitializePurchasing(); };
  s.isPurchaserConnecting = [] {
    return Purchaser::HasInstance() && Purchaser::Instance()->IsConnecting();
  };
  s.buyProductID = [](const std::string& id, std::function<void(const std::string&)> answer) {
    Purchaser::Instance()->BuyProductID(id, std::move(answer));
  };
  s.addPendingPurchaseListener = [](std::function<void()> listener) {
    return Purchaser::Instance()->OnPendingPurchase.AddListener(std::move(listener));
  };
  s.removePendingPurchaseListener = [](int id) {
    if (Purchaser::HasInstance()) Purchaser::Instance()->OnPendingPurchase.RemoveListener(id);
  };
  s.loadGoldProducts = []() -> std::shared_ptr<const GoldPurchasesList> {
    return GoldPurchasesUtils::LoadProducts();
  };
  s.loadOffers = []() -> std::shared_ptr<const OffersPackList> {
    return PurchaseablePackUtils::LoadOffers();
  };
  s.availableOfferId = [](const OffersPackList& offers, engine::DateTime now, bool internet) {
    return PurchaseablePackUtils::FirstAvailableOfferId(offers, now, internet);
  };
}

const bool kInstall = [] {
  engine::Runtime::AddAfterResetHook([] {
    InstallBoosts();
    InstallUpperBar();
  });
  return true;
}();

}  // namespace
