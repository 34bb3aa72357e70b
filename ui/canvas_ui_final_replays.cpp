// The result screen's ways back into a mission (try again, the retry without rewards, the
// god-mode replay), the replays of a mission won before with their refill, and the shortcuts
// out of the mission scene.

#include <string>

#include <fmt/format.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/canvas_ui_final.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/rewarded_videos.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.get()) o->SetActive(on);
}
std::string MissionId() {
  const auto& config = MLoadMission::missionconfigData;
  return config ? config->missionstring : std::string();
}
bool IsEvent() {
  const auto& config = MLoadMission::missionconfigData;
  return config && config->IsEventMission;
}
void ShowLoadingScreen(bool tips) {
  if (const auto& show = menuServices().showLoadingScreen) show(tips);
}
// The bar of the scene, for the actions that only use one already there.
CanvasUIUpper* SceneBar(const engine::Ref<CanvasUIUpper>& known) {
  // A bar already being destroyed counts as absent. The search can also come back empty and no bar
  // is made here, so callers test for null.
  if (CanvasUIUpper* bar = known.get(); bar && !bar->isDestroying()) return bar;
  return engine::FindObjectOfType<CanvasUIUpper>();
}

}  // namespace

// --- back into the mission -------------------------------------------------------------------

void CanvasUIFinal::tryagain() {
  retry_mission();
}

void CanvasUIFinal::retry_mission() {
  // The flag is set at the very end, once the price is paid, so a press refused for lack of
  // tickets or energy can be made again after a refill.
  if (has_pressed_tryagain) return;
  CanvasUIUpper* bar = Bar();
  if (!bar) {
    MainMenu();
    return;
  }
  if (IsEvent()) {
    if (Centinelas::player_eventtickets() < 1) {
      bar->OpenFillEventsTicketsPanel();
      return;
    }
    bar->ConsumeEventTickets(1);
  } else {
    const auto& config = MLoadMission::missionconfigData;
    if (!bar->QuitaEnergy(config ? config->energyneeded : 0)) {
      engine::Debug::LogError("no tienes sufiente energia!");
      bar->OpenFillEnergyPanel();
      return;
    }
  }
  // isreloading is shared with RetryWithoutRewards, so the two buttons together schedule one
  // reload. It runs 0.25 s later by name, so the string must go on matching the method.
  if (!isreloading) {
    isreloading = true;
    Invoke("Reloadmission", 0.25f);
  }
  has_pressed_tryagain = true;
}

// Costs a flat 1 energy whatever the mission asks for, and takes no ticket even in an event
// mission.
void CanvasUIFinal::RetryWithoutRewards() {
  CanvasUIUpper* bar = Bar();
  if (!bar) {
    MainMenu();
    return;
  }
  if (!bar->QuitaEnergy(1)) {
    engine::Debug::LogError("no tienes sufiente energia!");
    bar->OpenFillEnergyPanel();
    return;
  }
  if (!isreloading) {
    isreloading = true;
    Invoke("Reloadmission", 0.25f);
  }
}

// Hands the mission to the next scene through static state, so the id, the briefing skip and the
// mode are set before LoadScene. MODE_DIOS is left as it stands, which lets StartMissionGodMode
// set it first and then come through here.
void CanvasUIFinal::Reloadmission() {
  const auto& config = MLoadMission::missionconfigData;
  Centinelas::mission_load = MissionId();
  LoadCartas::forzarEmpezarSinCartas = true;  // the reloaded mission starts without its briefing
  ShowLoadingScreen(true);
  MissionTempData::isModeHard = wasplayedOnHard;
  Centinelas::Navigate(IsEvent() ? Centinelas::SCREENS::battleEvent
                                 : Centinelas::SCREENS::battleCampaign);
  if (config) Centinelas::LoadScene(config->scene, false);
}

void CanvasUIFinal::PressStartGodMode() {
  StartMissionGodMode(kGodModePrice);
}

void CanvasUIFinal::StartMissionGodMode(int goldneeded) {
  if (isloadinggodmode) return;
  isloadinggodmode = true;  // a refused press leaves the button inert on this screen
  const int god = SavedData::LoadInt("GMC", 0);
  Centinelas::mission_load = MissionId();
  // With a goldneeded of 30, a saved GMC of 0 gives a price of 0, and 1 or more gives 30. The
  // count goes up after both refusals below, so a refused press does not use up the free play.
  const int price = god > 0 ? goldneeded : 0;  // the first god-mode play is free
  CanvasUIUpper* bar = SceneBar(UpperUI);
  if (Centinelas::gold() < price) {
    if (bar) bar->ShowGoldPanel();
    return;
  }
  if (!bar) return;
  Centinelas::MODE_DIOS = true;
  SavedData::SaveInt("GMC", god + 1);
  if (price > 0) bar->QuitaGold(price);
  if (const auto& add = upperBarServices().addDailyValue) add("DAILY_REWARDS_MISSIONS", 1);
  Reloadmission();
}

// --- replays ---------------------------------------------------------------------------------

void CanvasUIFinal::RefillIntentos() {
  // The first refill is free once for the whole game, not once per mission, since the flag's key
  // carries no mission id. The flag is saved at the end, after the price has been worked out from
  // its old value.
  const bool refilledBefore = SavedData::LoadBool("firstrefill", false);
  const int price = refilledBefore ? kRefillPrice : 0;
  if (Centinelas::gold() < price) {
    // The not-enough-gold popup comes with the store's screens.
    engine::Debug::LogWarning(fmt::format(
        "CanvasUIFinal: {} more gold needed to refill the replays", price - Centinelas::gold()));
    return;
  }
  if (refilledBefore) {
    if (CanvasUIUpper* bar = SceneBar(UpperUI))
      bar->QuitaGold(price);
    else
      Centinelas::quitagold(price);
  }
  MyTransaction t;
  t.paid = TradeCurrency{"Gold", "PREMIUM", price, true};
  t.currencies.push_back(
      TradeCurrency{"Replays", "GRIND", Centinelas::player_CurrentMaxReplays(), true});
  Metricas::AddTransaction("refill_retry", "mission", "PURCHASE", t);
  // UpdateUIIntentos reads this same key back, so the save has to come before that call.
  SavedData::SaveInt(MissionId() + "_numreplaysdisponibles", Centinelas::player_MAXreplays());
  SavedData::SaveBool("firstrefill", true);
  UpdateUIIntentos();
}

void CanvasUIFinal::UpdateUIIntentos() {
  const std::string m = MissionId();
  // Tells a mission with a saved count from one without, which the load below hides by answering
  // with the full maximum. Both members are set before PaintPips, which takes no arguments.
  replaysExist_ = SavedData::HasData(m + "_numreplaysdisponibles");
  replays_ = SavedData::LoadInt(m + "_numreplaysdisponibles", Centinelas::player_MAXreplays());
  PaintPips();
  const bool none = replays_ < 1;
  Show(btn_tryagain, !none);
  Show(btn_waitreload, none);
  Show(btn_refillintentos, none);
}

void CanvasUIFinal::CounterDownReloadTime() {
  // Each call works the time out afresh from the saved moment, so a late or missed call does not
  // make the countdown drift.
  if (!is_counterdown_reload_active) return;
  const int64_t now = Centinelas::datetime_now();
  const int64_t last = SavedData::LoadInt(MissionId() + "_replaylasttime", static_cast<int>(now));
  // Seconds still to wait: with a wait of 3600 and a last replay 600 s ago, 3000 are left. With no
  // saved time, last equals now and the whole wait shows.
  const int64_t left = Centinelas::seconds_newreload + last - now;
  if (engine::Text* message = reload_message_text.get())
    message->text = LoadLanguage::gettext("WAIT") + " " +
                    ConvertTime::convertLongToTimeString(left) + " " +
                    LoadLanguage::gettext("TO REPLAY THIS MISSION");
  if (left >= 1) return;
  is_counterdown_reload_active = false;
  CancelInvoke("CounterDownReloadTime");
  if (engine::Image* first = reloads_images.empty() ? nullptr : reloads_images.front().get())
    first->color = Centinelas::palette(Centinelas::enumcolores::azul, 255);
  // An alpha of 0 makes the message vanish while its object stays active.
  if (engine::Text* message = reload_message_text.get())
    message->color = Centinelas::palette(Centinelas::enumcolores::negro, 0);
  Show(btn_tryagain, true);
  Show(btn_waitreload, false);
}

// --- out of the mission scene ----------------------------------------------------------------

void CanvasUIFinal::MainMenu() {
  Centinelas::MODE_DIOS = false;  // only a new god-mode start turns it on again
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  Centinelas::LoadSceneAsync("main", true);
}

void CanvasUIFinal::Press_GotoCharacterCards() {
  // The mode is static and outlives the scene, so it is cleared on the way out and does not carry
  // over into a later ordinary mission.
  Centinelas::MODE_DIOS = false;
  ShowLoadingScreen(false);
  Centinelas::Navigate(Centinelas::SCREENS::teamCards);
  Centinelas::LoadScene("equipo", false);
}

void CanvasUIFinal::Press_GotoBlackMarket() {
  Centinelas::MODE_DIOS = false;
  ShowLoadingScreen(false);
  Centinelas::Navigate(Centinelas::SCREENS::blackMarket);
  Centinelas::LoadScene("market", false);
}

void CanvasUIFinal::Press_GotoIAPShop() {
  if (CanvasUIUpper* bar = SceneBar(UpperUI)) bar->ShowGoldPanel();
}

void CanvasUIFinal::Press_OpenRevengePack() {
  if (IManualOffer* offer = mymanualoffer.get())
    offer->ReOpenOffer();
  else
    Press_GotoIAPShop();
}

engine::Routine<> CanvasUIFinal::requestVideoCoroutineOrbisAds(IRewardedVideos& uads) {
  // The flag stays raised during the video and is lowered in VideoCallbackContinue, so that call
  // has to be reached on failure too. uads is held by reference across the wait: the caller must
  // keep it alive until the routine ends.
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(true);
  CoroutineWrapper<int> video(uads.ShowAdCoroutine(IRewardedVideos::kRewardedPlacement), this);
  co_await video;
  const int* result = video.Result();
  // A missing result counts as a failure, like a value other than kFinished.
  VideoCallbackContinue(result && *result == IRewardedVideos::kFinished, "");
}

void CanvasUIFinal::VideoCallbackContinue(bool success, const std::string& /*msg*/) {
  if (success) continue_playing();
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(false);
}

void CanvasUIFinal::VideoCallbackTryAgain(bool success, const std::string& /*msg*/) {
  // The video does not pay for the retry: retry_mission still takes its ticket or energy, and can
  // still refuse.
  if (success) retry_mission();
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(false);
}
