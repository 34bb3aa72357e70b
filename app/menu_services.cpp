// Installs the services the menu screens of ui/ reach above ui/ (ui/menu_links.h), after every
// engine reset: the pending rewards and the daily bonus of meta/economy, the application manager
// of app/, the purchaser of meta/store.

#include <string>

#include "app/app_exit_manager.h"
#include "engine/core/runtime.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/purchaser.h"
#include "ui/menu_links.h"

namespace {

engine::Routine<> InitRemoteStorage() {
  if (AppExitManager* manager = AppExitManager::Instance()) co_await manager->InitRemoteStorage();
}

engine::Routine<> RestorePurchases() {
  if (Purchaser* purchaser = Purchaser::Instance()) co_await purchaser->RestorePurchases();
}

void Install() {
  MenuServices& s = menuServices();
  s.existsPendingRewards = &RewardsHelper::ExistsPendingRewards;
  s.showPendingRewards = &RewardsHelper::ShowPendingRewards;
  s.isUserWithDailyBonus = &DailyBonusCollection::IsUserWithDailyBonus;
  s.checkDailyBonusBoost = &DailyBonusCollection::CheckDailyBonusBoost;
  s.updateDailyBonus = &DailyBonusCollection::UpdateDailyBonus;
  s.isDailyBonusPrizeGranted = &DailyBonusCollection::IsDailyBonusPrizeGranted;
  s.touchApplicationManager = [] { AppExitManager::Instance(); };
  s.modalDialog = []() -> DialogModal* {
    AppExitManager* manager = AppExitManager::Instance();
    return manager ? manager->ModalDialog() : nullptr;
  };
  s.errorDialog = []() -> ErrorUI* {
    AppExitManager* manager = AppExitManager::Instance();
    return manager ? manager->Error() : nullptr;
  };
  s.initRemoteStorage = &InitRemoteStorage;
  s.isPurchaserInitialized = [] {
    return Purchaser::HasInstance() && Purchaser::Instance()->IsInitialized();
  };
  s.purchaserLastError = []() -> std::string {
    const Purchaser* purchaser = Purchaser::HasInstance() ? Purchaser::Instance() : nullptr;
    return purchaser && purchaser->GetLastError() ? *purchaser->GetLastError() : std::string();
  };
  s.restorePurchases = &RestorePurchases;
}

const bool kInstall = [] {
  engine::Runtime::AddAfterResetHook(&Install);
  return true;
}();

}  // namespace
