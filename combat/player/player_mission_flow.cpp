// The player's part in the start of a mission: the intro camera hands over to play.

#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_metrics.h"
#include "ui/canvas_ui_inicio.h"

// The way into play without an intro. It waits first and then checks, so a mission that began in
// the meantime is not started twice.
engine::Routine<> PlayerControl::PreStartWithoutIntro() {
  co_await engine::WaitSeconds(kPreStartWithoutIntro);
  IMission* scene = myscenecontroller.get();
  if (!scene) scene = IMission::Current();
  if (scene && scene->isplayingmision()) co_return;
  StartRoutine(&PlayerControl::PreStartMission);
}

// Restores the time scale and the flare's camera, then either starts the mission directly or opens
// the start canvas and pauses behind it.
engine::Routine<> PlayerControl::PreStartMission() {
  IMission* scene = myscenecontroller.get();
  if (!scene) scene = IMission::Current();
  const auto config = MLoadMission::missionconfigData;
  // Reported just for a tutorial mission not yet played. The attempt number is the saved count
  // plus one: 2 saved gives 3, nothing saved gives 1.
  if (config && config->IsFTUEMission && !MissionTempData::Played) {
    FTUEMetrics::AddMissionCinematicEnd(config->mission_id,
                                        config->FTUEData().missionCinematicEnd_step,
                                        scene && scene->skip_intro());
    MissionTempData::Attempts = SavedData::LoadInt(config->missionstring + "_nplayed", 0) + 1;
  }
  engine::Time::setTimeScale(Centinelas::TIMESCALE_GLOBAL);
  if (engine::LensFlare* flare = engine::FindObjectOfType<engine::LensFlare>())
    if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
      flare->SetCamera(links->CamaraPlayerLocal_cam.get());
  if (!scene) co_return;
  scene->setIsShowCanvas(true);
  if (LoadCartas::forzarEmpezarSinCartas || (config && config->IsMissionTournament)) {
    // The request to skip the cards is used up here, so it applies to one start and does not leak
    // into the next mission.
    LoadCartas::forzarEmpezarSinCartas = false;
    scene->Start_Mission();
    co_return;
  }
  // Builds the start canvas if there is none; uiinicial() is asked again below because this call
  // may have created it.
  if (!scene->uiinicial()) scene->UpdateCanvasMission();
  hide_CanvasUIPlayer();
  if (CanvasUIInicio* start = scene->uiinicial()) {
    start->ShowCanvas(0);
    // Pauses the scene behind the canvas unless the mission is already being played.
    if (!scene->isplayingmision()) scene->setIsPaused(true);
  }
  co_await engine::NextFrame();
}
