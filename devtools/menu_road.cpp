#include "devtools/menu_road.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "combat/player/input/game_controls_ui.h"
#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/data_equipo.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "devtools/simulate_player_ia.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_script.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "meta/cards/canvas_ui_nuevo_personaje.h"
#include "meta/cards/carta_ui.h"
#include "meta/cards/skill_ui.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/daily_bonus_ui.h"
#include "meta/economy/daily_bonus_ui_item.h"
#include "meta/economy/fill_panel_ui.h"
#include "meta/economy/tutorial_menus_controller.h"
#include "meta/store/offer_popup.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_ui.h"
#include "ui/canvas_ui_final.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/error_ui.h"
#include "ui/main_menu/main_menu_controller.h"
#include "ui/rank/canvas_ui_rank.h"
#include "ui/tutorial/tutorial_controller.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Game seconds the bot leaves between two taps, so that what a tap opens can show first.
constexpr double kTapPause = 0.3;
// Game seconds the main menu stands before the campaign is tapped: what it offers on arrival
// (the daily bonus half a second in) comes up first, as a player would see it.
constexpr double kMenuSettle = 1.0;
// Game seconds the bot waits at most for a lesson of the menu tutorial that a screen opens.
constexpr double kLessonPatience = 2.0;
// Game seconds the bot spends at most on the skills screen's upgrades, and the seconds left of
// a running upgrade that it waits for there (on the device clock, as a player would).
constexpr double kUpgradePatience = 120.0;
constexpr int64_t kUpgradeWait = 60;

constexpr const char* kStartUp = "intro";
constexpr const char* kMainMenu = "main";
constexpr const char* kMap = "missions";
constexpr const char* kSkills = "equipo";
constexpr const char* kTeamTab = "UpperCanvasRoot/Team";
constexpr const char* kCombatLevelOk = "Panel/Ok";
constexpr const char* kCampaignButton = "MainMenu/Campaign";

bool Shown(const engine::GameObject* go) {
  return go && go->activeInHierarchy();
}

bool Within(const engine::GameObject* inner, const engine::GameObject* outer) {
  for (const engine::Transform* t = inner ? inner->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == outer) return true;
  return false;
}

// A finger's tap on a UI object, where it shows, when nothing covers it there; false when the
// object is hidden, off the screen or under something else.
bool Tap(const engine::GameObject* go) {
  if (!Shown(go)) return false;
  const std::optional<engine::Vector2> at = engine::EventSystem::ScreenPositionOf(go);
  if (!at) return false;
  if (!Within(engine::EventSystem::Raycast(*at).gameObject.get(), go)) return false;
  return engine::EventSystem::ClickAt(*at);
}

// Whether a lesson of the in-mission tutorial keeps a finger from the fire button: its canvas
// covers the button, or the lesson has switched the button off.
bool LessonHoldsFire() {
  const TutorialController* lesson = engine::FindObjectOfType<TutorialController>();
  if (!lesson) return false;
  const GameControlsUI* controls = engine::FindObjectOfType<GameControlsUI>();
  const engine::Button* fire = controls ? controls->btn_disparar.get() : nullptr;
  if (!fire) return false;
  if (!fire->enabled() || !fire->interactable) return true;
  const std::optional<engine::Vector2> at =
      engine::EventSystem::ScreenPositionOf(fire->gameObject());
  return at && Within(engine::EventSystem::Raycast(*at).gameObject.get(), lesson->gameObject());
}

// A skill card whose copies reach its next level and whose price the player's money pays.
bool Affordable(const DataCard* card) {
  int price = 0;
  return LoadCartas::CheckCardsSuficientesToMejorar(card, price) && price <= Centinelas::monedas();
}

// What the skills screen has for the player (the team's skill cards) now: an upgrade done or a
// minute at most from done, or one that the copies and money pay for while another may start.
bool UpgradesWaiting() {
  const DataEquipo* team = LoadCartas::myequipo();
  if (!team) return false;
  std::vector<const DataCard*> skills = team->habilidades_ataque;
  skills.insert(skills.end(), team->habilidades_defensa.begin(), team->habilidades_defensa.end());
  const bool mayStart =
      LoadCartas::CheckCardPendingCompleteUpdate() < Centinelas::NUM_CARDS_TOUPGRADE_ATTIME();
  for (const DataCard* card : skills) {
    const std::optional<CombinedDataCards> record = LoadCartas::GetCombinedDataCard(card);
    int64_t left = 0, total = 0;
    const bool running = record && LoadCartas::UpdateTimeCountdownOro(*record, left, total);
    if (running ? left <= kUpgradeWait : mayStart && Affordable(card)) return true;
  }
  return false;
}

std::string ActiveScene() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

template <class T>
T* Shown() {
  for (T* c : engine::FindObjectsOfType<T>())
    if (c && Shown(c->gameObject())) return c;
  return nullptr;
}

// The menu bot: one look at the screen on show per frame, at most one tap, then a pause.
class MenuBot {
 public:
  MenuBot(const MainJobOptions& options, MainJobResult& result) : o_(options), r_(result) {}

  // False once the road has ended: on the map after the result, or stopped on the way.
  bool Frame();
  // The skills lesson's upgrade runs: its timer reads the device clock, which a player waits for.
  bool WaitsForTheClock() const;

 private:
  enum class Stage { ToMission, Starting, Playing, AfterResult, Done };

  void Pause() { wait_ = static_cast<int>(std::lround(kTapPause * o_.fps)); }
  bool TapAndPause(const engine::GameObject* go) {
    if (!Tap(go)) return false;
    Pause();
    return true;
  }
  void Stop() { stage_ = Stage::Done; }

  bool AnswerErrorDialog();
  bool AnswerUnlockScreen();
  bool AnswerMenuLesson();
  void AnswerSkillsScreen(TutorialMenusController* lesson);
  bool TakeUpgrade();
  bool AnswerRewards();
  bool AnswerRankOverlay();
  bool AnswerResult();
  bool AnswerNextBriefing();
  void AnswerMainMenu();
  void AnswerMap(CanvasUIMissions& map);
  void StartFromBriefing(CanvasUIMissions& map, CanvasUIInicio& briefing);
  void WatchMission();

  const MainJobOptions& o_;
  MainJobResult& r_;
  engine::Ref<SimulatePlayerIA> bot_;  // the auto-play bot the road added to the mission
  Stage stage_ = Stage::ToMission;
  int wait_ = 0;
  int menuFrames_ = 0;    // frames the main menu has stood
  int skillsFrames_ = 0;  // frames the skills screen has stood
  int mapFrames_ = 0;     // frames the map has waited for its lesson
  bool sentToSkills_ = false;
  bool wentForUpgrades_ = false;  // the main menu sent the player to the skills screen
  bool refillTaken_ = false;
  bool replaysRefilled_ = false;
  std::vector<std::string> spent_;  // won missions whose replays this run found used up
  bool toldWhy_ = false;            // the log says once which mission the team's level keeps closed
};

bool MenuBot::Frame() {
  if (stage_ == Stage::Done) return false;
  if (stage_ == Stage::Starting || stage_ == Stage::Playing) WatchMission();
  if (stage_ == Stage::Playing) return true;
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  // What shows on top first: a dialog of the start-up, an unlock screen over the rewards, the
  // rewards over the result.
  if (AnswerErrorDialog() || AnswerUnlockScreen() || AnswerMenuLesson() || AnswerRewards() ||
      AnswerRankOverlay())
    return true;
  if (stage_ == Stage::AfterResult && (AnswerResult() || AnswerNextBriefing())) return true;
  if (CanvasUIMissions* map = engine::FindObjectOfType<CanvasUIMissions>();
      map && ActiveScene() == kMap) {
    AnswerMap(*map);
  } else if (ActiveScene() == kMainMenu && engine::FindObjectOfType<MainMenuController>()) {
    AnswerMainMenu();
    return stage_ != Stage::Done;
  } else if (stage_ == Stage::ToMission && IMission::Current() && ActiveScene() != kMap) {
    // A first install's start-up goes by the benchmark straight into the first mission.
    engine::Debug::Log("menu road: " + MissionTempData::MissionNameId + " started by the start-up");
    stage_ = Stage::Starting;
  }
  menuFrames_ = 0;
  return stage_ != Stage::Done;
}

// The mission's scene from the map's start: the player (the bot or the input script) added once
// the mission controller stands, then the result taken once the result screen has saved it.
void MenuBot::WatchMission() {
  if (stage_ == Stage::Starting) {
    if (!IMission::Current() || ActiveScene() == kMap) return;
    if (r_.mission.empty()) r_.mission = MissionTempData::MissionNameId;
    r_.loaded = true;
    if (o_.addPlayer) {
      o_.addPlayer();
    } else if (!o_.inputScript.empty()) {
      if (!engine::InputScript::Play(o_.inputScript)) {
        r_.loaded = false;
        Stop();
        return;
      }
    } else {
      bot_ = AddPlayerBot();
    }
    stage_ = Stage::Playing;
  }
  // A player's finger cannot fire through a lesson that covers or holds the fire button: the
  // bot waits with it (the perk lesson's grenade comes first, as it does for a player).
  if (SimulatePlayerIA* bot = bot_.get()) bot->holdFire = LessonHoldsFire();
  if (const CanvasUIFinal* result = SavedResultScreen()) {
    TakeMissionResult(result, r_);
    engine::Debug::Log(
        fmt::format("menu road: {} {}, on to the map", r_.mission, r_.won ? "won" : "lost"));
    stage_ = Stage::AfterResult;
    Pause();
  }
}

// The start-up's single-button dialogs (a damaged save, a full disk, the cloud's time-outs) are
// closed by their button.
bool MenuBot::AnswerErrorDialog() {
  ErrorUI* dialog = Shown<ErrorUI>();
  if (!dialog) return false;
  engine::Debug::Log("menu road: a dialog closed");
  dialog->Close();
  Pause();
  return true;
}

// The screen of a character or weapon a reward unlocked: its continue hands back to the rewards.
bool MenuBot::AnswerUnlockScreen() {
  const CanvasUINuevoPersonaje* unlocked = Shown<CanvasUINuevoPersonaje>();
  if (!unlocked) return false;
  TapAndPause(unlocked->btn_continue.get());
  return true;
}

// The reward screen: once its crate has opened, the free picks tapped one by one, then continue
// (after a replay, once the eighth mission is won, the retry group's continue stands in its place).
bool MenuBot::AnswerRewards() {
  CanvasUIRecompensa* screen = Shown<CanvasUIRecompensa>();
  if (!screen) return false;
  if (TapAndPause(screen->buttoncontinue.get())) return true;
  if (TapAndPause(screen->btn_retrybutton_btncontinue.get())) return true;
  if (screen->indexSorteCardsAccepted >= screen->totalstars || !screen->HasEntryLeft())
    return true;  // picks taken: continue shows a little later
  for (const auto& ref : screen->CartasSinMostrar) {
    const CartaUI* widget = ref.get();
    if (!widget || widget->iscardacepted) continue;
    if (TapAndPause(widget->gameObject())) {
      engine::Debug::Log(fmt::format("menu road: reward pick {} of {}",
                                     screen->indexSorteCardsAccepted, screen->totalstars));
      return true;
    }
  }
  return true;  // the crate is still opening
}

// The menu tutorial: what its lesson points at. A card of the rewards that can be upgraded sends
// the player by the upper bar's team tab to the skills screen (the rewards' continue is hidden).
bool MenuBot::AnswerMenuLesson() {
  TutorialMenusController* lesson = engine::FindObjectOfType<TutorialMenusController>();
  if (lesson && Shown(lesson->tut1_obj.get())) {
    const CanvasUIUpper* bar = CanvasUIUpper::instance();
    const engine::Transform* team = bar ? bar->transform()->Find(kTeamTab) : nullptr;
    if (!sentToSkills_ && team && TapAndPause(team->gameObject())) {
      engine::Debug::Log("menu road: the lesson sends the player to the skills screen");
      sentToSkills_ = true;
    }
    return true;
  }
  if (ActiveScene() != kSkills) {
    skillsFrames_ = 0;
    return false;
  }
  AnswerSkillsScreen(lesson);
  return true;
}

// The skills lesson: the card it chose, then its upgrade, then (the upgrade done) the combat
// level's button; once it is over, or when it has nothing to teach, back to where the player came
// from.
void MenuBot::AnswerSkillsScreen(TutorialMenusController* lesson) {
  if (++skillsFrames_ < static_cast<int>(std::lround(kMenuSettle * o_.fps))) return;
  if (lesson) {
    if (const engine::GameObject* ok = lesson->tut4B_obj.get(); Shown(ok)) {
      if (const engine::Transform* button = ok->transform()->Find(kCombatLevelOk);
          button && TapAndPause(button->gameObject()))
        engine::Debug::Log("menu road: the lesson's combat level read");
      return;
    }
    if (SkillUI* card = lesson->chosenSkill.get()) {
      if (Shown(lesson->tut3_obj_arrow.get())) {
        if (TapAndPause(card->obj_btn_upgrade_money.get()))
          engine::Debug::Log("menu road: the lesson's skill upgraded");
        return;
      }
      if (Shown(lesson->tut2_obj.get())) {
        TapAndPause(card->gameObject());
        return;
      }
    }
    // Still looking at the cards, or the upgrade still running.
    const bool teaching = SavedData::LoadInt(TutorialMenusController::kProgressKey, 0) == 2;
    if (teaching && (lesson->runningRoutineCount() > 0 || lesson->chosenSkill)) return;
  }
  if (wentForUpgrades_ &&
      skillsFrames_ < static_cast<int>(std::lround(kUpgradePatience * o_.fps)) && TakeUpgrade())
    return;
  if (const CanvasUIUpper* bar = CanvasUIUpper::instance(); bar && TapAndPause(bar->btn_back.get()))
    engine::Debug::Log("menu road: back from the skills screen");
}

// One step of the upgrades on the skills screen: an upgrade whose time is out, or that runs a
// minute at most, is waited for until the card's countdown completes it; a card that the copies
// and money pay for is opened, then its money upgrade tapped. False when nothing is left to take.
bool MenuBot::TakeUpgrade() {
  const SkillMenuController* screen = engine::FindObjectOfType<SkillMenuController>();
  if (!screen) return false;
  const bool mayStart =
      LoadCartas::CheckCardPendingCompleteUpdate() < Centinelas::NUM_CARDS_TOUPGRADE_ATTIME();
  for (const auto& ref : screen->skill_list) {
    SkillUI* card = ref.get();
    if (!card || !Shown(card->gameObject())) continue;
    if (card->isupgrading) {
      // Its countdown completes it within a second; a short one is waited for on the clock.
      if (card->timeleft <= kUpgradeWait) return true;
      continue;
    }
    if (!mayStart || !card->isupgrade || card->isLevelMax ||
        card->money_needed > Centinelas::monedas())
      continue;
    if (Shown(card->obj_btn_upgrade_money.get())) {
      if (TapAndPause(card->obj_btn_upgrade_money.get()))
        engine::Debug::Log("menu road: " + card->gameObject()->name() + " upgraded");
      return true;
    }
    if (TapAndPause(card->gameObject())) return true;
  }
  return false;
}

bool MenuBot::WaitsForTheClock() const {
  if (ActiveScene() != kSkills) return false;
  const TutorialMenusController* lesson = engine::FindObjectOfType<TutorialMenusController>();
  const SkillUI* card = lesson ? lesson->chosenSkill.get() : nullptr;
  if (card && card->isupgrading && card->timeleft > 0) return true;
  if (!wentForUpgrades_) return false;
  if (const SkillMenuController* screen = engine::FindObjectOfType<SkillMenuController>())
    for (const auto& ref : screen->skill_list)
      if (const SkillUI* c = ref.get();
          c && c->isupgrading && c->timeleft > 0 && c->timeleft <= kUpgradeWait)
        return true;
  return false;
}

bool MenuBot::AnswerRankOverlay() {
  const CanvasUIRank* overlay = Shown<CanvasUIRank>();
  if (!overlay) return false;
  TapAndPause(overlay->btcontinue.get());
  return true;
}

// The result screen: continue after a win; after a loss (continue hidden) the main menu, from
// where the campaign leads to the map.
bool MenuBot::AnswerResult() {
  const CanvasUIFinal* result = engine::FindObjectOfType<CanvasUIFinal>();
  if (!result || !Shown(result->gameObject())) return false;
  if (const engine::CanvasGroup* group = result->mycanvas.get();
      group && (group->alpha < 1 || !group->interactable))
    return true;  // still fading in, or behind the rank-up overlay
  if (TapAndPause(result->btn_continue.get())) return true;
  if (const engine::Transform* menu = result->transform()->Find("Panel/MainMenu");
      !Shown(result->btn_continue.get()) && menu)
    TapAndPause(menu->gameObject());
  return true;
}

// A first win's continue loads the next mission with its own briefing: its back leads to the map.
bool MenuBot::AnswerNextBriefing() {
  if (!IMission::Current()) return false;
  CanvasUIInicio* briefing = Shown<CanvasUIInicio>();
  if (!briefing || !briefing->showingcanvas) return false;
  engine::Debug::Log("menu road: the next mission's briefing, back to the map");
  briefing->PressBackButton();
  Pause();
  return true;
}

// The main menu: an offer it pops up closed through the back key (a last chance discarded), the
// daily bonus it offers claimed, then the campaign.
void MenuBot::AnswerMainMenu() {
  if (OfferPopUp* offer = Shown<OfferPopUp>(); offer && offer->isOpen()) {
    if (offer->isShowingDialog && offer->RetryPanel)
      offer->RetryPanel->Button1_Click();
    else if (CanvasUIUpper* bar = CanvasUIUpper::instance())
      bar->Press_backButton();
    engine::Debug::Log("menu road: the offer closed");
    Pause();
    return;
  }
  if (const DailyBonusUI* bonus = Shown<DailyBonusUI>()) {
    for (const auto& ref : bonus->items)
      if (const DailyBonusUIItem* day = ref.get())
        if (const engine::Button* claim = day->ClaimBt.get();
            claim && claim->interactable && TapAndPause(claim->gameObject())) {
          engine::Debug::Log("menu road: the daily bonus claimed");
          return;
        }
    return;
  }
  if (++menuFrames_ < static_cast<int>(std::lround(kMenuSettle * o_.fps))) return;
  if (const engine::GameObject* campaign = engine::GameObject::Find(kCampaignButton))
    TapAndPause(campaign);
}

void MenuBot::AnswerMap(CanvasUIMissions& map) {
  if (stage_ == Stage::AfterResult) {
    // The map's lesson, when one is due, shows first (the map opens it half a second in).
    const TutorialMenusController* lesson = engine::FindObjectOfType<TutorialMenusController>();
    const bool due = SavedData::LoadInt(TutorialMenusController::kProgressKey, 0) ==
                     CanvasUIMissions::kMenuTutorialStep;
    if ((due || (lesson && !Shown(lesson->tut4E_obj.get()))) &&
        ++mapFrames_ < static_cast<int>(std::lround(kLessonPatience * o_.fps)))
      return;
    r_.backOnMap = true;
    engine::Debug::Log("menu road: back on the map");
    Stop();
    return;
  }
  if (stage_ != Stage::ToMission || map.isloading) return;
  // The upgrades that the copies and money won pay for, first, as a player raises the team's
  // combat level to open the next missions (once a run; the skills screen's back returns here).
  if (!wentForUpgrades_ && UpgradesWaiting()) {
    const CanvasUIUpper* bar = CanvasUIUpper::instance();
    const engine::Transform* team = bar ? bar->transform()->Find(kTeamTab) : nullptr;
    // The tab stays marked (and does nothing) until the fourth mission's win opens the screen.
    const bool open = bar && !Shown(bar->btn_equipo_selected.get());
    if (team && open && TapAndPause(team->gameObject())) {
      engine::Debug::Log("menu road: to the skills screen for the upgrades");
      wentForUpgrades_ = true;
      wait_ = static_cast<int>(std::lround(kMenuSettle * o_.fps));  // the screen changes then
      return;
    }
  }
  // The first campaign mission not yet won among those the map lets the player start; the last
  // of those when all are won, passing over those whose replays are used up.
  const int level = LoadCartas::ActualLevelCombat();
  MissionUI* pick = nullptr;
  MissionUI* last = nullptr;
  const MissionUI* tooHigh = nullptr;  // the first open mission not yet won that asks more
  for (const auto& ref : map.MissionUIs) {
    MissionUI* entry = ref.get();
    if (!entry || entry->missionData.Chapter == 0 || !entry->isActivePlay) continue;
    if (entry->missionData.RecommendedCL - level > CanvasUIInicio::kMaxGapToStart) {
      if (!tooHigh && SavedData::LoadInt(entry->missionstring + "_obj_0", 0) != 1) tooHigh = entry;
      continue;
    }
    if (std::find(spent_.begin(), spent_.end(), entry->missionstring) != spent_.end()) continue;
    last = entry;
    if (!pick && SavedData::LoadInt(entry->missionstring + "_obj_0", 0) != 1) pick = entry;
  }
  if (!pick) pick = last;
  // Why no new mission is played: the one the map opened asks a combat level the team lacks.
  if (tooHigh && !toldWhy_ &&
      (!pick || SavedData::LoadInt(pick->missionstring + "_obj_0", 0) == 1)) {
    engine::Debug::Log(
        fmt::format("menu road: {} asks combat level {}, the team stands at {} (a start needs {})",
                    tooHigh->missionstring, tooHigh->missionData.RecommendedCL, level,
                    tooHigh->missionData.RecommendedCL - CanvasUIInicio::kMaxGapToStart));
    toldWhy_ = true;
  }
  if (!pick) {
    engine::Debug::LogError(spent_.empty() ? "menu road: the map lets the player start no mission"
                                           : "menu road: no replays left for any mission won");
    Stop();
    return;
  }
  if (!map.currentMissionData || map.currentMissionData->MissionString != pick->missionstring) {
    // Its chapter may be closed on the map: then the entry is chosen as its chapter's card would.
    if (!TapAndPause(pick->gameObject())) {
      pick->SelectThis(true);
      Pause();
    }
    return;
  }
  CanvasUIInicio* briefing = map.uiinicial.get();
  if (briefing && briefing->showingcanvas) StartFromBriefing(map, *briefing);
}

// Start; short of energy, the refill panel's refill first (free, else for gold), once.
void MenuBot::StartFromBriefing(CanvasUIMissions& map, CanvasUIInicio& briefing) {
  // A won mission's replays used up: the briefing's refill instead of Start (free the first time,
  // else for gold), once.
  if (!Shown(briefing.obj_btnstart.get()) && Shown(briefing.btn_refillintentos.get())) {
    const bool affordable = !SavedData::LoadBool("firstrefill", false) ||
                            Centinelas::gold() >= CanvasUIInicio::kRefillPrice;
    if (replaysRefilled_ || !affordable) {
      // Another won mission, as a player waiting for these replays would play.
      engine::Debug::Log("menu road: no replays left for " + map.currentMissionData->MissionString);
      spent_.push_back(map.currentMissionData->MissionString);
      return;
    }
    replaysRefilled_ = true;
    if (TapAndPause(briefing.btn_refillintentos.get()))
      engine::Debug::Log("menu road: the replays refilled");
    return;
  }
  const int needed = map.currentMissionData->EnergyNeeded;
  if (Centinelas::player_energy() < needed) {
    CanvasUIUpper* bar = map.upper.get();
    IUpperBarFillPanel* panel = bar ? bar->FillEnergyPanel.get() : nullptr;
    if (refillTaken_) {
      r_.noEnergy = true;
      engine::Debug::LogError("menu road: no energy for " + map.currentMissionData->MissionString);
      Stop();
      return;
    }
    if (panel && panel->isOpened()) {
      const auto* fill = dynamic_cast<const FillPanelUI*>(panel);
      const engine::Button* refill = fill ? fill->FillBt.get() : nullptr;
      refillTaken_ = true;
      if (refill) TapAndPause(refill->gameObject());
      return;
    }
  }
  r_.mission = map.currentMissionData->MissionString;
  if (TapAndPause(briefing.obj_btnstart.get()) && briefing.has_pressed_startmission) {
    engine::Debug::Log("menu road: " + r_.mission + " started from the map");
    stage_ = Stage::Starting;
  }
}

}  // namespace

MainJobResult PlayMenuRoad(const MainJobOptions& o) {
  MainJobResult r;
  r.menuRoad = true;
  const std::optional<int> budget = MainJobFrames(o);
  if (!budget) return r;
  if (!o.mission.empty()) {
    engine::Debug::LogError("menu road: the map chooses the mission; none can be named");
    return r;
  }
  PrepareMainJobRun(o);
  // The game's start: a first install goes by the benchmark into the first mission, a returning
  // player to the main menu.
  if (!engine::SceneManager::LoadSceneNow(kStartUp)) return r;

  MenuBot bot(o, r);
  const double dt = 1.0 / o.fps;
  const auto start = std::chrono::steady_clock::now();
  bool going = true;
  for (int i = 0; i < *budget && going && !engine::Runtime::quitRequested(); ++i) {
    engine::Runtime::Step(dt);
    ++r.frames;
    AnswerShownLesson();
    going = bot.Frame();
    if (o.realtime)
      std::this_thread::sleep_until(start + std::chrono::duration<double>((i + 1) * dt));
    else if (!engine::DeviceClock::IsManual() && bot.WaitsForTheClock())
      std::this_thread::sleep_for(std::chrono::duration<double>(dt));
  }
  if (!r.ended) TakeMissionResult(nullptr, r);
  FinishMainJobSave(r);
  return r;
}
