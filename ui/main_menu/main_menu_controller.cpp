/*
 * Runs the menu from saved progress: Start loads the cards, turns stored mission results into
 * gauge targets and open or locked entries, and launches the routines that refresh tiles and
 * markers. Update then draws the gauges towards those targets, moves the tournament clock and
 * handles the back key. The order in Start matters: cards come before their counters, and the
 * tiles object before the tournament and event steps that use it. The flags ispressbackbutton,
 * ispresstoscene and notavailable_beign_showed stop a second quit question, scene change or toast.
 * The small helpers at the top skip scene pieces that are absent.
 */
#include "ui/main_menu/main_menu_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "services/platform/achievements_manager.h"
#include "ui/dialogs/canvas_ui_sms.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/options/options_menu.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Screen = Centinelas::SCREENS;

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
// An absent object counts as not shown. The answer is the object's own active flag, so a hidden
// parent does not change it.
bool IsShown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* g = go.get();
  return g && g->activeSelf();
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// A copy of a template, or null (logged) when it cannot be loaded.
engine::GameObject* Create(const char* path) {
  // The asset and its root are checked separately, since a loaded template without a root could
  // not be instantiated either. Callers get null in both cases and must test for it.
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  if (!tmpl || !tmpl->root()) {
    engine::Debug::LogWarning(std::string("MainMenuController: no template '") + path + "'");
    return nullptr;
  }
  return engine::Instantiate(tmpl->root());
}

// One menu entry: unlocked it shows its object; locked its locked look with its lock text.
void ShowEntry(bool unlocked, const engine::Ref<engine::GameObject>& entry,
               const engine::Ref<engine::GameObject>& locked, const engine::Ref<engine::Text>& text,
               const char* mission) {
  SetShown(entry, unlocked);
  SetShown(locked, !unlocked);
  // The lock text is written only while locked; an unlocked entry leaves the label as it was.
  if (!unlocked) SetText(text, LoadLanguage::gettext("unlock after mission") + " " + mission);
}

}  // namespace

// --- start ---

void MainMenuController::Start() {
  // 1
  engine::Resources::UnloadUnusedAssets();
  Metricas::FlushEvents();
  Metricas::StartBackgroundUploading();
  if (const auto& touch = menuServices().touchApplicationManager) touch();
  // 2, 3
  if (!UIOptions) UIOptions = engine::FindObjectOfType<OptionsMenu>();
  // The collection has to exist before the combined records are built from it, and the counters
  // and combat level further down read both.
  LoadCartas::initializeCards();
  LoadCartas::UpdateCombinedCards();
  // 4, 5: the campaign gauges.
  const std::vector<std::string> missions = MLoadMission::GetListMissionsString();
  // The mode picks the key family: hard mode sums the "_obj_pro_" results and normal mode the
  // "_obj_" ones, so each mode has its own gauges.
  const bool hard = MissionTempData::isModeHard;
  int objectives = 0, firsts = 0;
  for (const std::string& m : missions)
    for (int i = 0; i < 3; ++i) {
      const int v = SavedData::LoadInt(m + (hard ? "_obj_pro_" : "_obj_") + std::to_string(i), 0);
      objectives += v;
      // Objective 0 stands for the mission itself being won; the same key decides the unlocks in
      // CheckLockedMenus.
      if (i == 0) firsts += v;
    }
  // An empty mission list fills nothing.
  const float n = static_cast<float>(missions.size());
  // Each mission has three objectives. With 20 missions, 30 objectives and 15 first objectives
  // won, the stars target is 30 / 60 = 0.5 and the missions target 15 / 20 = 0.75. This assumes
  // stored values of 0 or 1.
  targetfill_stars = missions.empty() ? 0 : objectives / (3 * n);
  targetfill_missions = missions.empty() ? 0 : firsts / n;
  if (hard) {
    const engine::Color purple = Centinelas::palette(Centinelas::enumcolores::morado);
    if (engine::Image* image = campaign_fillimage_missions.get()) image->color = purple;
    if (engine::Image* image = campaign_fillimage_stars.get())
      image->color = Centinelas::palette(Centinelas::enumcolores::morado_claro);
    if (engine::Text* text = campaign_porcentaje_missions_text.get()) text->color = purple;
    if (engine::Text* text = campaign_porcentaje_stars_text.get()) text->color = purple;
  }
  // The targets are final by now, so Update can begin the fill from zero on its next frame.
  counterfilling = 0;
  isfilling = true;
  // 6 to 11
  if (!tiles && menuServices().makeMainMenuTiles) tiles = menuServices().makeMainMenuTiles();
  CheckRewardForOldSkirmish();
  // The tiles object must already be in place: without it this routine marks every tournament as
  // unavailable and ends.
  StartRoutine(updateTournaments());
  CheckLockedMenus();
  checkEvents();
  StartRoutine(updateEventTime());
  StartRoutine(updateHasNewCharacter());
  // 12 to 15
  Invoke("CheckUpperMenu", 0.2f);
  // Each service is an optional function, so its presence is tested before the call.
  const MenuServices& services = menuServices();
  if (services.existsPendingRewards && services.existsPendingRewards() &&
      services.showPendingRewards)
    services.showPendingRewards();
  if (services.isUserWithDailyBonus && services.isUserWithDailyBonus())
    StartRoutine(checkDailyBonus());
  if (SavedData::LoadInt("tutorialMenuActivated", 0) == 5) Create(kMenuTutorialTemplate);
  // 16 to 19
  if (engine::Time::timeScale() != Centinelas::TIMESCALE_GLOBAL)
    engine::Time::setTimeScale(Centinelas::TIMESCALE_GLOBAL);
  // The saved value is applied to the touch factor and written back unchanged, which leaves a
  // stored 1.0 for a player who never set one.
  const float sensitivity = SavedData::LoadFloat("sensitivity", 1.0f);
  Centinelas::setfactor_sensibilidad_touch(sensitivity);
  SavedData::SaveFloat("sensitivity", sensitivity);  // the options' raw value stays
  CheckCharactersAndWeaponsCounters();
  SetText(levelcombat_text, std::to_string(LoadCartas::ActualLevelCombat()));
  // 20, 21
  StartRoutine(waitAndCall(1.0f, &MainMenuController::Checknotifications));
  // The achievements singleton may be missing, in which case the check is skipped for this visit.
  if (AchievementsManager* achievements = Singleton<AchievementsManager>::Instance())
    achievements->CheckAchievements();
}

// --- per frame: the gauges and the back key ---

void MainMenuController::ShowGauge(engine::Image* image, engine::Text* text, float fraction) {
  if (image) image->setFillAmount(fraction);
  // Rounding up means any progress above zero shows at least 1%: a fraction of 0.004 reads "1%"
  // and 0.125 reads "13%".
  if (text) text->text = std::to_string(static_cast<int>(std::ceil(fraction * 100))) + "%";
}

// Scales both targets by the share of the fill time that has passed. After 0.25 of 1 second, a
// target of 0.5 shows as 0.125.
void MainMenuController::FillGauges() {
  counterfilling += engine::Time::deltaTime();
  const float share = counterfilling < kGaugeFillSeconds ? counterfilling / kGaugeFillSeconds : 1;
  // The flag drops before the last drawing, yet this frame still shows the gauges, now with a
  // share of exactly 1, so they end on their targets even after a long frame.
  if (share >= 1) isfilling = false;
  ShowGauge(campaign_fillimage_stars.get(), campaign_porcentaje_stars_text.get(),
            share * targetfill_stars);
  ShowGauge(campaign_fillimage_missions.get(), campaign_porcentaje_missions_text.get(),
            share * targetfill_missions);
}

void MainMenuController::Update() {
  if (isfilling) FillGauges();
  TickTournamentClock();
  // The gauges and the clock come first because this return ends the frame's work whenever the
  // back key was not pressed.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  const CanvasUIUpper* upper = UIUpper.get();
  // Without an upper bar the key is ignored; with one that can handle it, the press belongs to the
  // bar.
  if (!upper || upper->CanHandleBack()) return;
  if (!ispressbackbutton) {
    StartRoutine(PressBackOnMain());
    return;
  }
  // The quit question is already open, so the press clicks its first button, labelled "NO" in
  // PressBackOnMain, and the waiting routine resumes and clears the flag.
  if (const auto& dialog = menuServices().modalDialog)
    if (DialogModal* question = dialog()) question->Button1_Click();
}

// Advances the last known time locally between requests, so the countdown moves every frame
// without asking for the time again.
void MainMenuController::TickTournamentClock() {
  // The flag is false until a tournament check succeeds, and the notice is rewritten every frame
  // while it stays so.
  if (!tournamentActived) {
    SetText(tournament_time_text, kNoInternetText);
    return;
  }
  // A clock outside the dates' range (or that would leave it) stops.
  const double dt = engine::Time::deltaTime();
  const engine::DateTime max = engine::DateTime::MaxValue();
  if (!(last_requested_time > engine::DateTime::MinValue() && last_requested_time < max)) return;
  // AddSeconds must not pass the largest date, so the remaining room is measured first and the
  // clock holds still when the frame time would use it up.
  if ((max - last_requested_time).TotalSeconds() <= dt) return;
  last_requested_time = last_requested_time.AddSeconds(dt);
  updateTournamentCountdown(last_requested_time);
}

// The flag stays set for as long as the question is open; that is how Update tells a first back
// press from a second one.
engine::Routine<> MainMenuController::PressBackOnMain() {
  ispressbackbutton = true;
  engine::Debug::Log("PRESS BACK BUTTON");
  const auto& dialog = menuServices().modalDialog;
  if (DialogModal* question = dialog ? dialog() : nullptr) {
    // The Ref is kept across the wait because the dialog can be destroyed meanwhile; it then tests
    // false and the result is not used.
    const engine::Ref<DialogModal> asked = question;
    CoroutineWrapper<bool> answer(
        question->ShowDialog("TARNWATCH", LoadLanguage::gettext("Would you like to exit?"),
                             LoadLanguage::gettext("NO"), LoadLanguage::gettext("YES")),
        this);
    co_await answer;
    // Only a real press of the second button quits (a dialog gone answers nothing).
    if (asked && answer.Finished() && answer.Result() && !*answer.Result()) {
      engine::Debug::Log("PRESS BACK BUTTON: YES");
      engine::Application::Quit();
    } else {
      engine::Debug::Log("PRESS BACK BUTTON: CANCEL");
    }
  }
  // Reached on every path, including when no dialog could be had, so the next back press can ask
  // again.
  ispressbackbutton = false;
}

void MainMenuController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) engine::Debug::Log("[MainMenuController:OnApplicationFocus] resume");
}

// --- menu entries ---

void MainMenuController::CheckLockedMenus() {
  // Only a stored value of exactly 1 unlocks. The keys are the normal-mode ones, so hard mode does
  // not change which entries are open.
  const bool m4 = SavedData::LoadInt("mission_4_obj_0", 0) == 1;
  const bool m5 = SavedData::LoadInt("mission_5_obj_0", 0) == 1;
  const bool m8 = SavedData::LoadInt("mission_8_obj_0", 0) == 1;
  ShowEntry(m4, obj_team, obj_locked_team, locked_team_text, "4");
  ShowEntry(m5, obj_blackmarket, obj_locked_blackmarket, locked_blackmarket_text, "5");
  ShowEntry(m5, obj_crates, obj_locked_crates, locked_crates_text, "5");
  ShowEntry(m8, obj_cardcollection, obj_locked_cardcollection, locked_cardcollection_text, "8");
  ShowEntry(m8, obj_events, obj_locked_events, locked_events_text, "8");
  // Tournament differs from the other entries: "mf_t" records whether its unlock animation has
  // been played.
  if (m8 && !SavedData::LoadBool("mf_t", false)) {
    // The first visit after the unlock plays its animation over the locked look.
    SetShown(obj_tournament, false);
    SetShown(obj_locked_tournament, true);
    SetShown(animationUnlockMenu_skirmish, true);
    // Saved at once, so any later call takes the other branch and shows the open entry.
    SavedData::SaveBool("mf_t", true);
  } else {
    ShowEntry(m8, obj_tournament, obj_locked_tournament, locked_tournament_text, "8");
  }
}

// Counts by asking LoadCartas about each card, then shows unlocked over total, for example "3/12".
// If either collection is missing, the whole counter is hidden, as half of it would mislead.
void MainMenuController::CheckCharactersAndWeaponsCounters() {
  const DataCharacters* characters = LoadCartas::mycharacters();
  const DataWeapons* weapons = LoadCartas::myweapons();
  if (!characters || !weapons) {
    SetShown(counter_characters_weapons_obj, false);
    return;
  }
  int unlockedCharacters = 0, unlockedWeapons = 0;
  for (const DataCharacter& c : characters->characterslist)
    if (LoadCartas::CheckIfUnlockCharacter(&c)) ++unlockedCharacters;
  for (const DataWeapon& w : weapons->weaponslist)
    if (LoadCartas::CheckIfUnlockWeapon(&w)) ++unlockedWeapons;
  SetText(characters_counter_text, std::to_string(unlockedCharacters) + "/" +
                                       std::to_string(characters->characterslist.size()));
  SetText(weapons_counter_text,
          std::to_string(unlockedWeapons) + "/" + std::to_string(weapons->weaponslist.size()));
  // Only the character count is stored; the weapon count is just displayed.
  SavedData::SaveInt("num_characters_unlock", unlockedCharacters);
}

void MainMenuController::CheckUpperMenu() {
  if (!UIUpper) UIUpper = CanvasUIUpper::FindOrCreate();
}

// Copies the team markers from the upper bar so that menu and bar agree. Start runs this after 1
// second, by which time CheckUpperMenu, due at 0.2 seconds, has looked for or created the bar.
void MainMenuController::Checknotifications() {
  if (const CanvasUIUpper* upper = UIUpper.get()) {
    SetShown(notificationteam, IsShown(upper->bnt_equipo_notifs));
    SetShown(notificationteam_pendingTime, IsShown(upper->bnt_equipo_notifs_pendingtime));
  } else {
    CheckTeamNotificationsWithoutBar();
  }
  if (tiles) tiles->CheckTournamentNotifications(*this);
}

void MainMenuController::CheckTeamNotificationsWithoutBar() {
  const int pending = LoadCartas::NCardsUpgradedPendingTime();
  SetShown(notificationteam_pendingTime, pending > 0);
  // Upgrades still on a timer are not ready to act on, so they are taken off. With 3 available and
  // 3 pending nothing is left and the team marker hides; with 3 and 1 pending, 2 are left and both
  // markers show.
  if (LoadCartas::numcardsAvailableToUpgrade() - pending < 1) {
    SetShown(notificationteam, false);
    engine::GameObject* running = notificationteam_pendingTime.get();
    engine::GameObject* team = notificationteam.get();
    // With the team marker hidden, a visible pending marker moves into its place so no gap is
    // left.
    if (running && team && running->activeSelf())
      running->transform()->setPosition(team->transform()->position());
  } else {
    SetShown(notificationteam, true);
  }
}

// --- timed upgrades finished while away ---

void MainMenuController::CheckUpgradedCards() {
  // Works in two passes: the first picks the cards whose timer has run out and that have enough
  // copies, the second upgrades them. Splitting them lets the animation and the level counter use
  // the full number of cards before any upgrade is applied.
  std::vector<const DataCard*> upgraded;
  // A copy: an upgrade takes its card off the list.
  const std::vector<const DataCard*> pending = LoadCartas::listCards_PendingCompleteUpdate();
  for (const DataCard* card : pending) {
    if (!card) continue;
    int64_t timeleft = 0;
    const bool waiting = LoadCartas::UpdateTimeCountdownOro(card, timeleft);
    engine::Debug::Log("Carta pendiente de mejora con tiempo=" + card->name +
                       "  Tiempo restante=" + std::to_string(timeleft));
    // Goes on only for a card that is still registered as waiting and has less than 1 left on its
    // countdown.
    if (timeleft >= 1 || !waiting) continue;
    const std::optional<CombinedDataCards> record = LoadCartas::GetCombinedDataCard(card);
    if (!record) continue;
    // A card at its last level needs no copies and is never upgradable.
    if (record->num_cards_needed_thislevel > 0 &&
        static_cast<float>(record->num_cards_actual_thislevel) /
                static_cast<float>(record->num_cards_needed_thislevel) >=
            1.0f) {
      // Enough copies means a ratio of at least 1: 10 held of 10 needed passes, while 9 of 10 goes
      // to the branch that removes the leftover upgrade entry.
      engine::Debug::Log("CARTA MEJORADA!!:" + card->name);
      upgraded.push_back(card);
    } else {
      engine::Debug::Log("La carta no tiene porque mejorarse:" + card->name);
      LoadCartas::RemoveResidualMejoras(card);
    }
  }
  if (upgraded.empty()) return;
  if (animationUpgradeCompleted) {
    // The combat level counter runs only together with this animation, and gets 5 per card, so
    // three upgraded cards give 15. The routine is started on the upper bar, not on this menu.
    SetShown(animationUpgradeCompleted, true);
    if (CanvasUIUpper* upper = UIUpper.get())
      upper->StartRoutine(upper->counterCombatLevel(5 * static_cast<int>(upgraded.size())));
  }
  for (const DataCard* card : upgraded) {
    engine::Debug::Log("Carta mejorada con tiempo! =" + card->name);
    // The card is upgraded first, then reported to analytics and added to the daily count, one by
    // one for each card.
    LoadCartas::MejoraNivelCartaNow(card, false, 0, 0);
    MyTransaction transaction;
    transaction.items.push_back(TradeItem{card->name, "recolect", 1});
    Metricas::AddReward("skill", "recolect", transaction);
    if (const auto& add = upperBarServices().addDailyValue) add("DAILY_REWARDS_UPGRADE", 1);
  }
}

void MainMenuController::NewCheckUpgradeCards() {
  Invoke("CheckUpgradedCards", 0.1f);
}

// --- the compensation for old tournament points ---

void MainMenuController::CheckRewardForOldSkirmish() {
  // "rwolsk" means the matter is closed. While it is unset, a player with mission 8 won and old
  // points keeps it open, and the offer is looked at again on every start; the panel itself
  // appears only up to the build limit.
  if (SavedData::LoadBool("rwolsk", false)) return;
  if (SavedData::LoadInt("mission_8_obj_0", 0) > 0 &&
      SavedData::LoadInt("TournamentPoints", 0) > 0) {
    if (Centinelas::InstallBuild() <= kLastBuildWithOldTournamentPoints)
      SetShown(objRewardForChangingSkirmish, true);
    return;
  }
  // Nothing to compensate: closing the matter here means points gained later do not bring up the
  // offer.
  SavedData::SaveBool("rwolsk", true);
}

void MainMenuController::ReceiveRewardsForChangeSkirmish() {
  // A second press after the gold was handed over creates no further reward screen.
  if (!SavedData::LoadBool("rwolsk", false)) {
    engine::GameObject* go = Create(kRewardScreenTemplate);
    if (IRewardScreen* screen = go ? go->GetComponent<IRewardScreen>() : nullptr) {
      const int points = SavedData::LoadInt("TournamentPoints", 0);
      // Two gold per point, kept between 10 and 50, with a flat 80 from 50 points on: 3 points
      // give 10, 20 give 40, 49 give 50 and 50 give 80.
      const int gold = points > 49 ? 80 : std::clamp(2 * points, 10, 50);
      screen->CreateSortedCardsFromClosedList(0, gold, 0, 0, 0, 0, 0, 0, 0, {}, {});
      // Only once the screen holds its gold is the compensation spent.
      SavedData::SaveBool("rwolsk", true);
      // The pending flag also opens the tournament entry in GotoTournament, so clearing it closes
      // that way in.
      SavedData::SaveBool("Tournament_PendingRewards", false);
      SavedData::saveAllDataLocal();
    }
  }
  // The panel closes even if the reward screen could not be made. The flag is then still unset, so
  // the next start can offer the compensation again.
  SetShown(objRewardForChangingSkirmish, false);
}

// --- navigation ---

bool MainMenuController::NavigateTo(int screen, const char* scene, bool loadingScreen) {
  // The first request wins. Nothing in this class resets the flag, so later presses of any scene
  // button are ignored while the asynchronous load runs.
  if (ispresstoscene) return false;
  ispresstoscene = true;
  if (loadingScreen)
    if (const auto& show = upperBarServices().showLoadingScreen) show();
  Centinelas::Navigate(static_cast<Screen>(screen));
  Centinelas::LoadSceneAsync(scene, false);
  return true;
}

void MainMenuController::GotoCampaign() {
  NavigateTo(static_cast<int>(Screen::battleMap), "missions", true);
}
void MainMenuController::GotoEquipo() {
  NavigateTo(static_cast<int>(Screen::teamCards), "equipo", true);
}
void MainMenuController::GotoMarket() {
  NavigateTo(static_cast<int>(Screen::blackMarket), "market", true);
}
void MainMenuController::GotoCustomizeTeam() {
  NavigateTo(static_cast<int>(Screen::customizeTeam), "Characters", true);
}
// The one scene button here that asks for no loading screen.
void MainMenuController::GotoCardGallery() {
  NavigateTo(static_cast<int>(Screen::perks), "perks", false);
}

// Waiting rewards open the entry even when there is no connection or no current tournament. The
// compensation panel blocks it while shown, so that offer is settled first.
void MainMenuController::GotoTournament() {
  const bool open = (tournamentActived && tournamentAvailable) ||
                    SavedData::LoadBool("Tournament_PendingRewards", false);
  if (!open || IsShown(objRewardForChangingSkirmish)) return;
  NavigateTo(static_cast<int>(Screen::tournamentsMenu), "tournament", true);
}

void MainMenuController::GotoEvents() {
  if (tiles) tiles->GotoEvents(*this);
}

void MainMenuController::OpenOptions() {
  Centinelas::Navigate(Screen::options);
  if (OptionsMenu* options = UIOptions.get()) {
    options->ShowOptions();
    return;
  }
  Create(kOptionsTemplate);
  Invoke("OpenOptions2", 0.1f);
}

// Searches again instead of keeping the created object; if the template failed to load, nothing is
// found and nothing opens.
void MainMenuController::OpenOptions2() {
  UIOptions = engine::FindObjectOfType<OptionsMenu>();
  if (OptionsMenu* options = UIOptions.get()) options->ShowOptions();
}

void MainMenuController::notavailable() {
  if (notavailable_beign_showed) return;
  engine::GameObject* go = Create(kToastTemplate);
  CanvasUISMS* toast = go ? go->GetComponent<CanvasUISMS>() : nullptr;
  if (!toast) return;
  // Set only once a toast really exists; setting it earlier would block the notice for good after
  // a failed creation, because only blip_not_available clears it.
  notavailable_beign_showed = true;
  toast->Starting(LoadLanguage::gettext("OPTION NOT AVAILABLE IN THIS BUILD"));
  // The block lasts as long as the toast's own Time, so a new notice is possible when that has
  // passed.
  StartRoutine(blip_not_available(toast->Time));
}

engine::Routine<> MainMenuController::blip_not_available(float time) {
  co_await engine::WaitSeconds(time);
  notavailable_beign_showed = false;
}

// --- routines ---

engine::Routine<> MainMenuController::waitAndCall(float time, void (MainMenuController::*f)()) {
  // The delay comes first and the member function is called on this same controller; Start uses it
  // to put off Checknotifications.
  co_await engine::WaitSeconds(time);
  (this->*f)();
}

engine::Routine<> MainMenuController::checkInternetReachability() {
  const WWWResponse response = co_await InternetReachability::CheckReachabilityInternet(false);
  tournamentActived = !response.error.has_value();
}

engine::Routine<> MainMenuController::updateHasNewCharacter() {
  // Looks every 2 seconds for as long as the routine lives. It only turns the marker on; a flag
  // that goes back to false does not hide it here.
  for (;;) {
    co_await engine::WaitSeconds(2);
    if (Centinelas::hasNewCharacterOrWeapon) SetShown(newCharacterNotification, true);
  }
}

// Passes a series of gates before showing the popup: mission 7 won, prize not yet granted, no
// offer on screen. The boost check runs before all of them, so it happens even when no popup
// follows.
engine::Routine<> MainMenuController::checkDailyBonus() {
  const MenuServices& services = menuServices();
  if (services.checkDailyBonusBoost) services.checkDailyBonusBoost();
  co_await engine::WaitSeconds(0.5f);
  if (SavedData::LoadInt("mission_7_obj_0", 0) <= 0) co_return;
  if (services.updateDailyBonus) services.updateDailyBonus();
  // The bonus is updated just before this so the answer is current. A missing service counts as
  // already granted, and no popup appears.
  if (!services.isDailyBonusPrizeGranted || services.isDailyBonusPrizeGranted()) co_return;
  if (services.isOfferPopUpPresent && services.isOfferPopUpPresent()) co_return;
  // A popup placed in the scene is preferred; the template is only created when there is none.
  if (IDailyBonusScreen* popup = DailyBonus.get()) {
    popup->Show();
    co_return;
  }
  engine::GameObject* go = Create(kDailyBonusTemplate);
  if (IDailyBonusScreen* popup = go ? go->GetComponent<IDailyBonusScreen>() : nullptr)
    popup->Show();
}

// The event and tournament tiles: their rules come with the definitions; without them the
// event tile is hidden and no tournament is available.
void MainMenuController::checkEvents() {
  if (tiles) {
    tiles->checkEvents(*this);
    return;
  }
  if (engine::CanvasGroup* tile = event_canvasgroup.get()) {
    tile->alpha = 0;
    // Alpha only makes the tile invisible; the other two switches keep it from taking input or
    // covering what lies behind it.
    tile->interactable = false;
    tile->blocksRaycasts = false;
  }
}

// Waits first, as Start has already called checkEvents once, then repeats it every second so the
// event tile follows the time.
engine::Routine<> MainMenuController::updateEventTime() {
  for (;;) {
    co_await engine::WaitSeconds(1);
    checkEvents();
  }
}

engine::Routine<> MainMenuController::updateTournaments() {
  if (tiles) {
    co_await tiles->updateTournaments(*this);
    co_return;
  }
  // With this false, GotoTournament opens only for pending rewards and the clock label shows the
  // connection notice. The value -1 means no tournament, both here and in the shared id.
  tournamentActived = false;
  tournamentAvailable = false;
  currentTournamentIdx = -1;
  Centinelas::CurrentTournamentID = -1;
}

int MainMenuController::updateCurrentTournamentTime(engine::DateTime now) {
  // Without tiles the answer is -1, the same "none" value that updateTournaments stores.
  return tiles ? tiles->updateCurrentTournamentTime(*this, now) : -1;
}

// Called every frame by the tournament clock with the advanced time; without tiles the label is
// left alone.
void MainMenuController::updateTournamentCountdown(engine::DateTime now) {
  if (tiles) tiles->updateTournamentCountdown(*this, now);
}

void MainMenuController::showClaimTournamentsRewardsNotification() {
  if (tiles) tiles->showClaimTournamentsRewardsNotification(*this);
}

void MainMenuController::describe(engine::TypeBuilder<MainMenuController>& t) {
  using C = MainMenuController;
  // The strings tie scene data and buttons to members. CheckUpperMenu, CheckUpgradedCards and
  // OpenOptions2 are also passed by name to Invoke above, so renaming one means changing both
  // places.
  t.field("UIOptions", &C::UIOptions)
      .field("DailyBonus", &C::DailyBonus)
      .field("campaign_fillimage_stars", &C::campaign_fillimage_stars)
      .field("campaign_fillimage_missions", &C::campaign_fillimage_missions)
      .field("campaign_porcentaje_stars_text", &C::campaign_porcentaje_stars_text)
      .field("campaign_porcentaje_missions_text", &C::campaign_porcentaje_missions_text)
      .field("event_canvasgroup", &C::event_canvasgroup)
      .field("event_image", &C::event_image)
      .field("event_name_text", &C::event_name_text)
      .field("event_time_text", &C::event_time_text)
      .field("tournament_time_text", &C::tournament_time_text)
      .field("notificationteam", &C::notificationteam)
      .field("notificationteam_pendingTime", &C::notificationteam_pendingTime)
      .field("obj_team", &C::obj_team)
      .field("obj_locked_team", &C::obj_locked_team)
      .field("locked_team_text", &C::locked_team_text)
      .field("obj_blackmarket", &C::obj_blackmarket)
      .field("obj_locked_blackmarket", &C::obj_locked_blackmarket)
      .field("locked_blackmarket_text", &C::locked_blackmarket_text)
      .field("obj_crates", &C::obj_crates)
      .field("obj_locked_crates", &C::obj_locked_crates)
      .field("locked_crates_text", &C::locked_crates_text)
      .field("obj_cardcollection", &C::obj_cardcollection)
      .field("obj_locked_cardcollection", &C::obj_locked_cardcollection)
      .field("locked_cardcollection_text", &C::locked_cardcollection_text)
      .field("obj_tournament", &C::obj_tournament)
      .field("obj_locked_tournament", &C::obj_locked_tournament)
      .field("locked_tournament_text", &C::locked_tournament_text)
      .field("obj_events", &C::obj_events)
      .field("obj_locked_events", &C::obj_locked_events)
      .field("locked_events_text", &C::locked_events_text)
      .field("animationUnlockMenu_skirmish", &C::animationUnlockMenu_skirmish)
      .field("animationUpgradeCompleted", &C::animationUpgradeCompleted)
      .field("TournamentNotification", &C::TournamentNotification)
      .field("NewsPanel", &C::NewsPanel)
      .field("counter_characters_weapons_obj", &C::counter_characters_weapons_obj)
      .field("characters_counter_text", &C::characters_counter_text)
      .field("weapons_counter_text", &C::weapons_counter_text)
      .field("levelcombat_text", &C::levelcombat_text)
      .field("newCharacterNotification", &C::newCharacterNotification)
      .field("objRewardForChangingSkirmish", &C::objRewardForChangingSkirmish)
      .field("SkirmishRivezoRezaroObj", &C::SkirmishRivezoRezaroObj)
      .field("SkirmishRivezoRezaroText", &C::SkirmishRivezoRezaroText)
      .method("GotoCampaign", &C::GotoCampaign)
      .method("GotoEquipo", &C::GotoEquipo)
      .method("GotoMarket", &C::GotoMarket)
      .method("GotoCustomizeTeam", &C::GotoCustomizeTeam)
      .method("GotoCardGallery", &C::GotoCardGallery)
      .method("GotoTournament", &C::GotoTournament)
      .method("GotoEvents", &C::GotoEvents)
      .method("GotoCampaign2", &C::GotoCampaign2)
      .method("OpenPacks", &C::OpenPacks)
      .method("OpenOptions", &C::OpenOptions)
      .method("OpenOptions2", &C::OpenOptions2)
      .method("notavailable", &C::notavailable)
      .method("ReceiveRewardsForChangeSkirmish", &C::ReceiveRewardsForChangeSkirmish)
      .method("CheckLockedMenus", &C::CheckLockedMenus)
      .method("CheckUpperMenu", &C::CheckUpperMenu)
      .method("Checknotifications", &C::Checknotifications)
      .method("CheckCharactersAndWeaponsCounters", &C::CheckCharactersAndWeaponsCounters)
      .method("CheckUpgradedCards", &C::CheckUpgradedCards)
      .method("NewCheckUpgradeCards", &C::NewCheckUpgradeCards)
      .method("CheckRewardForOldSkirmish", &C::CheckRewardForOldSkirmish)
      .method("checkEvents", &C::checkEvents);
}
ENGINE_TYPE(MainMenuController);
