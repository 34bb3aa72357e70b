// Between the mission build and play: the intro's first-time-user steps, speeding the intro up,
// and the start of play, which arms the mission's entities, consumes a replay of a mission won
// before, reports the start and schedules the objective check every second.

#include <string>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/vehicles/dron_player_controller.h"
#include "combat/vehicles/helicopter_controller.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/analytics/analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_hooks.h"
#include "missions/runtime/scene_controller.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/in_game_hud.h"

namespace {
// Resource path of the tutorial canvas. Start_Mission loads it and repeats it in the warning when
// no usable canvas comes of it.
constexpr const char* kTutorialCanvas = "CentinelasPrefabs/CanvasUITut";

// A null configuration counts as not first-time, so after a true result the caller can read the
// configuration without a null test of its own.
bool FirstTimeUnplayed(const std::shared_ptr<MissionConfigData>& config) {
  return config && config->IsFTUEMission && !MissionTempData::Played;
}
}  // namespace

// The cinematic step is reported only for a first-time-user mission not yet played. skip_intro is
// cleared in that case alone; otherwise it keeps its value.
void SceneController::StartIntro() {
  const auto& config = MLoadMission::missionconfigData;
  if (!FirstTimeUnplayed(config)) return;
  skip_intro = false;
  FTUEMetrics::AddMissionCinematicStart(config->mission_id,
                                        config->FTUEData().missionCinematicStart_step);
}

// Takes effect once, since has_pressed_playing_fast blocks later calls. A call in the first second
// after the level load, or while the player's show_skipintro is off, is dropped without using up
// that one chance.
void SceneController::playfastintro() {
  if (has_pressed_playing_fast || engine::Time::timeSinceLevelLoad() < 1) return;
  const PlayerControl* player = myplayercontrol.get();
  if (!player || !player->show_skipintro) return;
  // Three seconds of game time now pass in one real second, so 9 seconds of scaled intro take 3.
  // The scale is still 3 when this method returns.
  engine::Time::setTimeScale(3);
  has_pressed_playing_fast = true;
  const auto& config = MLoadMission::missionconfigData;
  // Played isn't looked at here, unlike in StartIntro, so a first-time-user mission that was
  // played before sets the flag too.
  if (config && config->IsFTUEMission) skip_intro = true;
}

// Counts starts, not wins: Start_Mission calls it behind its guard, so one start adds at most 1. A
// mode without a case, or no configuration, adds nothing.
void SceneController::updateDailyRewardsStatistics() {
  const auto& config = MLoadMission::missionconfigData;
  if (!config) return;
  using Mode = MissionConfigData::list_modes_player;
  switch (config->mode_player) {
    case Mode::sniper:
      DailyRewardUtils::AddDailyValue("DAILY_REWARDS_SNIPER", 1);
      break;
    case Mode::bazooka:
      DailyRewardUtils::AddDailyValue("DAILY_REWARDS_DEMOLITION", 1);
      break;
    case Mode::submachinegun:
      DailyRewardUtils::AddDailyValue("DAILY_REWARDS_ASSAULT", 1);
      break;
    default:
      break;
  }
}

void SceneController::Start_Mission() {
  // The bot, the start canvas and the tournament path may all ask: a second start would consume
  // a second replay and schedule a second check.
  if (isplayingmision) return;
  // A copy of the shared pointer, not a reference: the configuration stays alive to the end of the
  // method even if a call below replaces missionconfigData.
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  engine::Debug::Log("Start_Mission");
  engine::Debug::LogWarning(std::string("MODE HARD:") +
                            (MissionTempData::isModeHard ? "True" : "False"));
  InGameHUD* hud = Hud.get();
  if (MissionTempData::isModeHard && hud && hud->HardModeObj) hud->HardModeObj->SetActive(true);
  isPaused = false;
  isShowCanvas = false;
  // Raised before the calls into hooks, player and canvas, so a call that leads back here during
  // the start meets the guard above and returns.
  isplayingmision = true;
  MissionTempData::initialtiempojuego = engine::Time::time();
  MissionTempData::tiempojuego = 0;
  if (hud && hud->RecordObj) hud->RecordObj->SetActive(false);
  // The recording of play: an earlier recording is dropped, and a new one shows its badge.
  if (const Hooks& h = hooks(); h.hasRecorder && h.hasRecorder()) {
    // The hooks can be unset one by one, so each is tested before its call. With RecordGame off
    // the old recording is still dropped and the badge stays hidden.
    if (h.discardRecording) h.discardRecording();
    if (MissionTempData::RecordGame) {
      if (hud && hud->RecordObj) hud->RecordObj->SetActive(true);
      if (h.startRecording) h.startRecording();
    }
  }
  ShowMejorasUI();

  // tutID keeps the value from before the save below, and the perk cards further down test that
  // old value. With 5 stored and a mission tutorial of 6, 6 is saved and its canvas shown, but
  // tutID stays 5 and the cards aren't shown in this start.
  tutID = SavedData::LoadInt("tutorialActivated", -1);
  if (config && config->idtutorial != -1 && config->idtutorial >= tutID &&
      !config->IsMissionTournament) {
    // Saved before the canvas is loaded, so a missing canvas doesn't hold the progress back. The
    // test above uses >=, so with 3 stored tutorial 3 is shown again, while 2 is not.
    SavedData::SaveInt("tutorialActivated", config->idtutorial);
    auto canvas = engine::Resources::Load<engine::Template>(kTutorialCanvas);
    if (canvas && canvas->root())
      engine::Instantiate(canvas->root());
    else
      engine::Debug::LogWarning(std::string("Start_Mission: no tutorial canvas '") +
                                kTutorialCanvas + "'; the mission starts without it");
  }
  updateDailyRewardsStatistics();
  if (PlayerControl* player = myplayercontrol.get()) player->StartMission();
  SendFtueWaveStart();
  const std::string mission = config ? config->missionstring : std::string();
  const int played = SavedData::LoadInt(mission + "_nplayed", 0);
  // Wins are counted apart for hard and normal mode, so a mission won only in normal mode has no
  // win yet in hard mode. That decides below whether a replay is consumed.
  const int won = SavedData::LoadInt(
      mission + (MissionTempData::isModeHard ? "_nplayed_pro_OK" : "_nplayed_OK"), 0);
  engine::Analytics::CustomEvent(
      "mission_Start",
      {{"mission", mission}, {"played_before", played}, {"played_before_win", won}});
  // The cards are filled at each start, whatever the tutorial; only showing them depends on tutID.
  fillPerkCards();
  if (tutID >= 6)
    StartRoutine(&SceneController::waitAndCall, 0.5f, &SceneController::ShowPerkCards);

  if (CanvasUIInicio* start = uiinicial.get()) start->EndCanvas(!_dronePlayerController);
  if (dronPlayerController* drone = _dronePlayerController.get()) drone->ActivarCamaraDrone();
  // From here the listed entities are released. An empty reference is skipped, and an entity that
  // isn't in one of these lists gets nothing from this step.
  for (const auto& ref : map_enemies)
    if (EnemyController* e = ref.get()) e->isActivoToShooting = true;
  for (const auto& ref : map_mechs_OleadaActual)
    if (MechController* m = ref.get()) m->isActivoToShooting = true;
  for (const auto& ref : map_civilians_OleadaActual)
    if (civilianController* c = ref.get()) c->isToStartMission = true;
  for (const auto& ref : map_drones)
    if (dronController* d = ref.get()) d->isActivoToShooting = true;
  for (const auto& ref : map_mutants_OleadaActual)
    if (MutantController* m = ref.get()) m->isActivoToShooting = true;
  for (const auto& ref : map_spiders)
    if (SpiderController* s = ref.get()) s->Sense();
  for (const auto& ref : map_spawners)
    if (Spawner* s = ref.get()) s->CanSpawn = true;
  if (HelicopterController* heli = helicopterController.get()) heli->ActivarHelicoptero();

  if (won >= 1) {
    // The default is one above the maximum to make up for the subtraction: with a maximum of 3 and
    // nothing saved, 4 - 1 stores 3, and the following starts store 2, 1 and 0. The key is the
    // same for both difficulties.
    const int left = SavedData::LoadInt(mission + "_numreplaysdisponibles",
                                        Centinelas::player_MAXreplays() + 1) -
                     1;
    SavedData::SaveInt(mission + "_numreplaysdisponibles", left);
    // The moment is stamped once the count reaches zero, and again at each later start that leaves
    // it at zero or below.
    if (left <= 0)
      SavedData::SaveInt(mission + "_replaylasttime", static_cast<int>(Centinelas::datetime_now()));
  }
  // First call after one second, then one each second. CheckObjetives has its own throttle, so
  // calls from elsewhere can mix with these.
  InvokeRepeating("CheckObjetives", 1, 1);
  // Device clock in UTC, not game time: the time scale has no bearing on it, unlike on
  // initialtiempojuego.
  Centinelas::StartMissionTS = engine::DeviceClock::UtcNow();
  // A tournament duel counts one try; then the start's analytics (a secondary mission sends
  // none).
  if (config && config->IsMissionTournament) {
    PlayerDataHelper::AddTry();
    Metricas::Add_StartTournamentMission(mission);
  } else if (config && config->IsEventMission)
    Metricas::Add_StartEventMission(EventMissionTempData::EventName);
  else if (config && !config->IsSecondaryMission)
    Metricas::Add_StartCampaignMission(mission);
}
