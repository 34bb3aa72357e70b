// Installs the services the menu screens of ui/ reach above ui/ (ui/menu_links.h), after every
// engine reset: the pending rewards and the daily bonus of meta/economy, the application manager
// of app/, the purchaser of meta/store.

#include "engine/core/runtime.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/rewards_helper.h"
#include "ui/menu_links.h"

namespace {

void Install() {
  MenuServices& s = menuServices();
  s.existsPendingRewards = &RewardsHelper::ExistsPendingRewards;
  s.showPendingRewards = &RewardsHelper::ShowPendingRewards;
  s.isUserWithDailyBonus = &DailyBonusCollection::IsUserWithDailyBonus;
  s.checkDailyBonusBoost = &DailyBonusCollection::CheckDailyBonusBoost;
  s.updateDailyBonus = &DailyBonusCollection::UpdateDailyBonus;
  s.isDailyBonusPrizeGranted = &DailyBonusCollection::IsDailyBonusPrizeGranted;
}

const bool kInstall = [] {
  engine::Runtime::AddAfterResetHook(&Install);
  return true;
}();

}  // namespace
