// The end of a mission, won or lost: the scene freezes, every open objective gets its verdict,
// the stars are counted, the metrics and the player's lifetime statistics with the skill index
// are recorded, and the result is handed on: the result screen, the interstitial video and the
// achievements (the last two through the mission hooks), or, after a finishing movie, the result
// screen of a won mission.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/screen_fade_in_out.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/vehicles/dron_player_controller.h"
#include "combat/vehicles/helicopter_controller.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "core/audio_controller.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "meta/tournaments/canvas_ui_recompensa_tournament.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_hooks.h"
#include "missions/runtime/objetives_manager.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/statistics.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "services/platform/tw_share_play.h"
#include "ui/canvas_ui_final.h"
#include "ui/in_game_hud.h"

// The comparison is strict, so the result is either 0.75 or lies above 1 and at most 2.25. A
// camera time of 0 or exactly 1 gives 0.75, 1.5 stays 1.5, and 3 is cut to 2.25.
float SceneController::FinalWaitTime(float frontCameraTime) {
  return frontCameraTime > 1 ? std::min(2.25f, frontCameraTime) : 0.75f;
}

// On a loss the level test comes before the boss test, so an under-levelled loss against a final
// boss costs 1, not 10. On a win the stars give the base and the two bonuses add up: one star
// against a final boss while under-levelled is -1 + 2 + 2 = 3, while two stars in an ordinary
// mission leave the index unchanged.
int SceneController::SkillIndexDelta(bool won, int stars, bool finalBoss, bool underLevelled) {
  if (!won) return underLevelled ? -1 : finalBoss ? -10 : -5;
  int delta = stars > 2 ? 1 : stars == 2 ? 0 : -1;
  if (finalBoss) delta += 2;
  if (underLevelled) delta += 2;
  return delta;
}

// A death reported once isfinalmision is set is ignored, so it cannot start the ending a second
// time.
void SceneController::MuertoEnMission() {
  if (isfinalmision) return;
  StartFinalMission();
}

namespace {
constexpr const char* kResultScreen = "CentinelasPrefabs/CanvasUIFinal";
constexpr const char* kResultScreenAlt = "CentinelasPrefabs/CanvasUIFinalAlt";

}  // namespace

// A coroutine with a single suspension, the wait after the freeze. Everything before it runs at
// once; the verdicts, the result screen and the statistics follow in that order. Tournament and
// event missions leave before the lifetime statistics.
engine::Routine<> SceneController::FinalMission() {
  // A copy of the shared pointer rather than a reference, so the configuration stays alive and the
  // same across the wait, even if the static one is replaced meanwhile.
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  PlayerControl* player = myplayercontrol.get();
  // First step: freeze the scene.
  SendFtueWaveEnd();
  // Stays 0 when the player, the cover or its front neighbour is missing, which FinalWaitTime
  // turns into the short wait of 0.75.
  float frontCamera = 0;
  if (player)
    if (SpawnPlayerValues* cover = player->myspawnplayer.get())
      if (SpawnPlayerValues* front = cover->nextSpawnPlayerFront.get())
        frontCamera = front->TimeCamera;
  const float wait = FinalWaitTime(frontCamera);
  CancelInvoke("CheckPerkCardsTime");
  // The scheduled check must not run on during the wait; the deciding one is the direct call to
  // ReallyCheckObjetives afterwards.
  CancelInvoke("CheckObjetives");
  if (HelicopterController* heli = helicopterController.get()) heli->stop_helicopter();
  for (auto& ref : _vehiclePlayerPathSystems)
    if (VehiclePlayerPathSystem* v = ref.get(); v && v->enabled()) v->Stopping();
  for (auto& ref : map_drones)
    if (dronController* d = ref.get()) d->isActivo = false;
  if (dronPlayerController* ride = _dronePlayerController.get()) ride->isActivo = false;
  for (auto& ref : map_spiders)
    if (SpiderController* s = ref.get()) s->IsActivo = false;
  for (auto& ref : AmbientAudios)
    if (engine::AudioSource* a = ref.get()) a->Stop();
  co_await engine::WaitSeconds(wait);

  // Second step: the verdicts and the stars.
  ReallyCheckObjetives();
  // Read after ReallyCheckObjetives, so it reflects the last check. The music, the tournament
  // result and the win and loss counters below all use this one value.
  const bool won = IsMainObjetiveAccomplished();
  if (AudioController* audio = myaudiocontroller.get()) audio->EndMusic(won);
  // These fields are static and may still hold the previous mission's results, so both are cleared
  // before the loop fills them.
  MissionTempData::ObjetivesCompleted = 0;
  MissionTempData::ObjetiveCompleted = {};
  // Bounded by both sizes, so objectives beyond the array are neither marked nor counted. With the
  // first and third of three accomplished, the flags are true, false, true and the count is 2;
  // that count later serves as the number of stars.
  for (size_t i = 0; i < objetives.size() && i < MissionTempData::ObjetiveCompleted.size(); ++i) {
    if (!objetives[i] || !objetives[i]->Accomplished()) continue;
    MissionTempData::ObjetiveCompleted[i] = true;
    ++MissionTempData::ObjetivesCompleted;
  }
  engine::Debug::Log("FinalMission LAst CheckObjetives!!!");
  if (!won)
    if (InGameHUD* hud = Hud.get(); hud && hud->ObjetivesPanelCanvasGroup)
      hud->ObjetivesPanelCanvasGroup->alpha = 0;
  // The player object may have gone during the wait, so the raw pointer taken before it is fetched
  // again instead of reused.
  player = myplayercontrol.get();
  // The health is cut to a whole number here, while the lifetime statistic below rounds up: 37.8
  // is kept as 37 here and added as 38 there.
  if (player)
    MissionTempData::PlayerHealth = static_cast<float>(static_cast<int>(player->actual_life));
  if (config && config->IsFTUEMission && !MissionTempData::Played)
    FTUEMetrics::AddMissionWin(config->mission_id, config->FTUEData().missionWin_step);
  const bool tournament = config && config->IsMissionTournament;
  const bool event = config && config->IsEventMission;
  // The tournament test comes first, so a mission flagged as both tournament and event is recorded
  // as a tournament.
  if (tournament) {
    TournamentMissionTempData::isWIN = won;
    TournamentMissionTempData::isTimeOut = TimeAttack_time <= 0;
    Metricas::Add_TournamentFinishedMission(MissionTempData::MissionNameId);
  } else if (event) {
    Metricas::Add_EventMissionCompleted(EventMissionTempData::EventName);
  } else {
    // A mission raises the campaign counter only while its saved first objective is not yet 1, so
    // a replay does not count again. The test has to stay ahead of FinalMission_step2, because the
    // progress is saved by way of the result screen and the key could already be set after it.
    if (config && MissionTempData::ObjetiveCompleted[0] && !MissionTempData::isModeHard &&
        SavedData::LoadInt(ObjetivesManager::ObjectiveKey(config->missionstring, 0, false), 0) != 1)
      Centinelas::setCampaignClearedMissions(Centinelas::CampaignClearedMissions() + 1);
    Metricas::Add_CampaignCompletedMission(MissionTempData::MissionNameId);
  }
  Centinelas::CurrentPerks.clear();
  isShowCanvas = true;
  isplayingmision = false;
  // Runs for all kinds of mission, and before the lifetime statistics are updated: whatever it
  // calls directly still reads the totals without this mission.
  FinalMission_step2();
  if (tournament || event) co_return;

  // Lifetime statistics.
  const float life = player ? player->actual_life : 0.0f;
  // Without a player 0 is added; any fraction of life counts as a full point, so 0.2 adds 1.
  Statistics::Add_Health_Assault(static_cast<int>(std::ceil(life)));
  const MissionObjetive* first = objetives.empty() ? nullptr : objetives.front().get();
  // Without objectives, or when the first one was AccomplishedAlready, the first-time counters and
  // the skill index are left alone. This is the only place in the ending that moves the index.
  if (first && !first->AccomplishedAlready()) {
    if (won)
      Statistics::setFirst_Missions_Win(Statistics::First_Missions_Win() + 1);
    else
      Statistics::setFirst_Missions_Loses(Statistics::First_Missions_Loses() + 1);
    // A missing configuration counts as no final boss, and a combat level equal to the recommended
    // one is not under-levelled. Three stars against a final boss at level 10 with 12 recommended
    // add 1 + 2 + 2 = 5.
    Statistics::setIndice_Gamer(Statistics::Indice_Gamer() +
                                SkillIndexDelta(won, MissionTempData::ObjetivesCompleted,
                                                config && config->isFinalBossMission,
                                                tuCombatLevel < CombatLevelRecommended));
  }
  // Unlike the first-time counters above, these also count replays. Each pass raises exactly one
  // of the two, along with Num_Missions_Played further down.
  if (won)
    Statistics::setMissions_Win(Statistics::Missions_Win() + 1);
  else
    Statistics::setMissions_Loses(Statistics::Missions_Loses() + 1);
  using M = MissionTempData;
  Statistics::setEnemies_Died(Statistics::Enemies_Died() + M::enemiesDied);
  // Rounded up per mission, not on the total: two missions of 61.2 seconds add 62 each, 124 in
  // all.
  Statistics::setPlaying_Time_Seconds(Statistics::Playing_Time_Seconds() +
                                      static_cast<int>(std::ceil(M::tiempojuego)));
  Statistics::AddStars(M::ObjetivesCompleted);
  Statistics::setDisparos_Certeros(Statistics::Disparos_Certeros() + M::disparos_Certeros);
  Statistics::setDisparos_Fallidos(Statistics::Disparos_Fallidos() + M::disparos_Fallidos);
  Statistics::setDisparos_Total(Statistics::Disparos_Total() + M::num_disparos);
  // The guards on this and the kill counters below only spare a write, since adding 0 would change
  // nothing.
  if (M::headshots > 0)
    Statistics::setEnemies_Headshots(Statistics::Enemies_Headshots() + M::headshots);
  Statistics::setNum_Missions_Played(Statistics::Num_Missions_Played() + 1);
  if (M::num_dosmuertosUnaBala > 0)
    Statistics::setEnemies_DoubleKill(Statistics::Enemies_DoubleKill() + M::num_dosmuertosUnaBala);
  if (M::num_tresmuertosUnaBala > 0)
    Statistics::setEnemies_TripleKill(Statistics::Enemies_TripleKill() + M::num_tresmuertosUnaBala);
  if (M::num_torretas_destrozadas > 0)
    Statistics::setEnemies_Turrets(Statistics::Enemies_Turrets() + M::num_torretas_destrozadas);
}

// Shared by FinalMission and FinalPostVideo. The events are flushed first, so those FinalMission
// has just recorded go out before the result screen appears. It writes no statistics itself.
void SceneController::FinalMission_step2() {
  Metricas::FlushEvents();
  ShowResultScreen();
  if (const Hooks& h = hooks(); h.checkAchievements) h.checkAchievements();
}

// Takes the place of the normal result screen in tournaments. When the template, its root or the
// new object is missing, it logs an error and shows nothing.
void SceneController::ShowTournamentRewardScreen() {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensaTournament::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  if (!go) {
    engine::Debug::LogError(std::string("[SceneController] no ") +
                            CanvasUIRecompensaTournament::kTemplate);
    return;
  }
  go->setName(CanvasUIRecompensaTournament::kObjectName);
  // The reward screen takes over the UpperUI of the normal result screen when there is one;
  // otherwise it keeps its own value.
  if (CanvasUIRecompensaTournament* screen = go->GetComponent<CanvasUIRecompensaTournament>())
    if (const CanvasUIFinal* final = uifinal.get(); final && final->UpperUI)
      screen->UpperUI = final->UpperUI;
}

// Tournaments are handed to their own screen before any video or pose is considered. Other
// missions reuse the screen in uifinal or create one, and a second call, as from FinalPostVideo,
// finds the one already stored.
void SceneController::ShowResultScreen() {
  const auto config = MLoadMission::missionconfigData;
  if (config && config->IsMissionTournament) {
    ShowTournamentRewardScreen();
    return;
  }
  const Hooks& h = hooks();
  const bool secondary = config && config->IsSecondaryMission;
  const bool won = IsMainObjetiveAccomplished();
  // The hooks are optional, so each is tested before it is called. The order of the conditions
  // means that secondary missions and other countries never ask for a video.
  if (!secondary && Centinelas::LowTierCountry() && h.hasInterstitialVideo &&
      h.hasInterstitialVideo()) {
    if (h.canShowInterstitialVideo && h.canShowInterstitialVideo())
      StartRoutine(&SceneController::requestVideoCoroutineOrbisAds);
    // The counter goes down whenever a video was available, whether or not it was started, and
    // only after canShowInterstitialVideo has been asked.
    if (h.decrementInterstitialCounter) h.decrementInterstitialCounter();
  }
  // Secondary missions ignore the stored screen, because they use a different template.
  CanvasUIFinal* screen = secondary ? nullptr : uifinal.get();
  if (!screen) {
    const char* path = secondary ? kResultScreenAlt : kResultScreen;
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
    screen = go ? go->GetComponent<CanvasUIFinal>() : nullptr;
    if (!screen) {
      engine::Debug::LogWarning(std::string("FinalMission: no result screen '") + path +
                                "'; the progress of the mission is not saved");
      return;
    }
    // Only the normal screen is stored; keeping the alternative one would make a later call reuse
    // the wrong template.
    if (!secondary) uifinal = screen;
  }
  if (!secondary && !Centinelas::isUserWithABTest_build89() &&
      !Centinelas::isUser_build90orgreater())
    if (engine::GameObject* pose = (won ? winpose : loserpose).get()) pose->SetActive(true);
  screen->SharePlay = SharePlay;
  if (h.giveRecorderTo) h.giveRecorderTo(*screen);
  const PlayerControl* player = myplayercontrol.get();
  // Without a player the damage origin is passed as 0. The values are filled in before ShowCanvas
  // is called.
  screen->UpdateValues(objetives, player ? static_cast<int>(player->lastOrigenDamage) : 0);
  screen->ShowCanvas(0.26f);
}

// Started as a routine of its own, so ShowResultScreen goes on to build the screen without waiting
// for the video to end.
engine::Routine<> SceneController::requestVideoCoroutineOrbisAds() {
  const Hooks& h = hooks();
  if (h.markNativePopupOnForeground) h.markNativePopupOnForeground();
  if (!h.showInterstitialVideo) co_return;
  CoroutineWrapper<int> video(h.showInterstitialVideo(), this);
  co_await video;
}

// Acts only for a won mission that has a finishing movie and is no tournament. It goes through
// FinalMission_step2 alone, so the lifetime statistics are not added a second time.
void SceneController::FinalPostVideo() {
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  if (config && !config->movie_finish.empty() && IsMainObjetiveAccomplished() &&
      !config->IsMissionTournament)
    FinalMission_step2();
}

// --- going on from the result ---

void SceneController::LoadNextMission() {
  // The destinations are tried in order: the one-time visit to the main menu, the two reserved
  // names, then a real mission. The first that applies ends the method.
  engine::Debug::Log("Loading next mission");
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  if (!config) return;
  // This reference stays valid after carga_mission replaces the static configuration, because the
  // local shared pointer keeps the old one alive.
  const std::string& mission = config->missionstring;
  auto loadingScreen = [this](bool tips) {
    if (ScreenFadeInOut* fade = myscreenfade.get())
      tips ? fade->ShowScreen(true) : fade->ShowScreen();
  };
  auto toMenu = [&](Centinelas::SCREENS screen, const char* scene) {
    loadingScreen(false);
    Centinelas::Navigate(screen);
    Centinelas::LoadScene(scene, true);
  };
  // Takes priority over next_mission, but only once per mission: the flag is saved before leaving,
  // so the next call for the same mission falls through to the tests below.
  if (SavedData::LoadInt(ObjetivesManager::ObjectiveKey(mission, 0, false), 0) == 1 &&
      config->forceMainFirstTime && !SavedData::LoadBool(mission + "_forceMainFirstTime", false)) {
    SavedData::SaveBool(mission + "_forceMainFirstTime", true);
    toMenu(Centinelas::SCREENS::menu, "main");
    return;
  }
  // "menu" and "events" are reserved values of next_mission and are never passed on to
  // carga_mission.
  if (config->next_mission == "menu") {
    toMenu(Centinelas::SCREENS::battleMap, "missions");
    return;
  }
  if (config->next_mission == "events") {
    toMenu(Centinelas::SCREENS::events, "events");
    return;
  }
  const std::string next = config->next_mission;
  if (engine::LensFlare* flare = engine::FindObjectOfType<engine::LensFlare>())
    if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
      flare->SetCamera(links->CamaraPlayerLocal_cam.get());
  // A next mission that cannot be read would reload this one as if moving on: back to the map.
  if (!MLoadMission::carga_mission(next, 0)) {
    engine::Debug::LogError("LoadNextMission: the next mission '" + next +
                            "' could not be read; back to the mission map");
    toMenu(Centinelas::SCREENS::battleMap, "missions");
    return;
  }
  // The camera pose is recorded only once the next mission has been read, so the ways back to a
  // menu leave these fields untouched.
  previousMissionCamera_bool = true;
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
    if (engine::Transform* root = links->CamaraPlayerRoot.get()) {
      previousMissionCamera_pos = root->position();
      previousMissionCamera_rot = root->rotation();
    }
  mission_name = next;
  // Since carga_mission, the static configuration is the next mission's, while the local config
  // still describes the finished one; the name must therefore come from the static one.
  Centinelas::mission_load = MLoadMission::missionconfigData->missionstring;
  loadingScreen(true);
  // The scene change is put off by a quarter of a second after the loading screen is asked for.
  // The method is found by its name, so renaming it means changing this string too.
  Invoke("LoadNextMission2", 0.25f);
}

// Relies on LoadNextMission having already put the next mission in missionconfigData, whose scene
// is loaded here.
void SceneController::LoadNextMission2() {
  Centinelas::Navigate(Centinelas::SCREENS::battleCampaign);
  if (const auto& config = MLoadMission::missionconfigData)
    Centinelas::LoadSceneAsync(config->scene, true);
}

// Split in two like LoadNextMission, with the same quarter of a second between the loading screen
// and the scene change.
void SceneController::ReloadMission() {
  if (ScreenFadeInOut* fade = myscreenfade.get()) fade->ShowScreen(true);
  Invoke("ReloadMission_step2", 0.25f);
}

// Loads the active scene again by its build index. The configuration is not read anew here;
// mission_load is set to the current mission first, so that it names the right one when the scene
// starts over.
void SceneController::ReloadMission_step2() {
  if (const auto& config = MLoadMission::missionconfigData)
    Centinelas::mission_load = config->missionstring;
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadScene(scene->buildIndex());
}
