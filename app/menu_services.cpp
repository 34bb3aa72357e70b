// Installs the services the menu screens of ui/ reach above ui/ (ui/menu_links.h), after every
// engine reset: the pending rewards, the daily bonus and the reward screen of a mission result
// of meta/economy, the event's title and the main menu's event and tournament tiles of
// meta/tournaments, the scene's loading screen, the application manager of app/, the purchaser
// of meta/store; and the scrap market's question whether an event is under way.

#include <string>

#include "app/app_exit_manager.h"
#include "app/screen_fade_in_out.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_cards_market.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/offer_popup.h"
#include "meta/store/purchaser.h"
#include "meta/tournaments/data_events_list.h"
#include "meta/tournaments/main_menu_tiles.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "ui/menu_links.h"

namespace {

engine::Routine<> InitRemoteStorage() {
  if (AppExitManager* manager = AppExitManager::Instance()) co_await manager->InitRemoteStorage();
}

engine::Routine<> RestorePurchases() {
  if (Purchaser* purchaser = Purchaser::Instance()) co_await purchaser->RestorePurchases();
}

bool ShowLoadingScreen(bool withTips) {
  ScreenFadeInOut* fade = ScreenFadeInOut::_instance.get();
  if (!fade) return false;
  fade->ShowScreen(withTips);
  return true;
}

// The reward screen of a mission result: made from its template, told where the reward comes
// from, then dealt.
std::optional<std::vector<SortedCards>> OpenMissionRewards(const MissionRewardRequest& r) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) {
    engine::Debug::LogWarning(std::string("no reward screen '") + CanvasUIRecompensa::kTemplate +
                              "'");
    return std::nullopt;
  }
  screen->InvokerScene = r.invokerScene;
  screen->Mission = r.mission;
  screen->showretry_onrecompensa = r.showretry;
  screen->hardmode = r.hardmode;
  if (r.secondary)
    screen->CreateSortedCardsFromSecondaryMission(r.cards, r.completed, r.chapter);
  else
    screen->CreateSorterCardsFromMission(r.cards, r.completed, r.chapter);
  return screen->RandomSortedCards;
}

void Install() {
  MenuServices& s = menuServices();
  s.existsPendingRewards = &RewardsHelper::ExistsPendingRewards;
  s.showPendingRewards = &RewardsHelper::ShowPendingRewards;
  s.isUserWithDailyBonus = &DailyBonusCollection::IsUserWithDailyBonus;
  s.checkDailyBonusBoost = &DailyBonusCollection::CheckDailyBonusBoost;
  s.updateDailyBonus = &DailyBonusCollection::UpdateDailyBonus;
  s.isDailyBonusPrizeGranted = &DailyBonusCollection::IsDailyBonusPrizeGranted;
  s.isOfferPopUpPresent = [] { return engine::FindObjectOfType<OfferPopUp>() != nullptr; };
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
  s.showLoadingScreen = &ShowLoadingScreen;
  s.eventName = [] { return EventMissionTempData::EventName; };
  s.openMissionRewards = &OpenMissionRewards;
  s.makeMainMenuTiles = []() -> std::unique_ptr<IMainMenuTiles> {
    return std::make_unique<MainMenuTiles>();
  };
  CanvasCardsMarket::eventAvailable = [] {
    const std::shared_ptr<DataEventsList> events = DataEventsList::Load();
    return events && CreateDataEventsList::EventAvailable(*events);
  };
}

const bool kInstall = [] {
  engine::Runtime::AddAfterResetHook(&Install);
  return true;
}();

}  // namespace
