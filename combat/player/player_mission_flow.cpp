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
#include "missions/runtime/scene_controller.h"
#include "services/ftue_metrics.h"

engine::Routine<> PlayerControl::PreStartMission() {
  SceneController* scene = myscenecontroller.get();
  if (!scene) scene = SceneController::_instance;
  const auto config = MLoadMission::missionconfigData;
  if (config && config->IsFTUEMission && !MissionTempData::Played) {
    FTUEMetrics::AddMissionCinematicEnd(config->mission_id,
                                        config->FTUEData().missionCinematicEnd_step,
                                        scene && scene->skip_intro);
    MissionTempData::Attempts = SavedData::LoadInt(config->missionstring + "_nplayed", 0) + 1;
  }
  engine::Time::setTimeScale(Centinelas::TIMESCALE_GLOBAL);
  if (engine::LensFlare* flare = engine::FindObjectOfType<engine::LensFlare>())
    if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
      flare->SetCamera(links->CamaraPlayerLocal_cam.get());
  if (!scene) co_return;
  scene->isShowCanvas = true;
  if (LoadCartas::forzarEmpezarSinCartas || (config && config->IsMissionTournament)) {
    LoadCartas::forzarEmpezarSinCartas = false;
    scene->Start_Mission();
    co_return;
  }
  isShowingCanvasPlayer = false;
  if (scene->uiinicial && !scene->isplayingmision) scene->isPaused = true;
  co_await engine::NextFrame();
}
