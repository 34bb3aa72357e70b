#pragma once
// A test fixture that plays the first campaign mission in its scene: chapter1 with mission_1
// (a sniper mission), built through the engine's frames. The mission opens with its intro: the
// player runs from `cover_intro` into `cover_start` and the start screen comes up.

#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace coverline::testing {

class ChapterMissionTest : public EngineTest {
 protected:
  // Loads chapter1 with mission_1 and runs its frames through the intro until the player stands
  // in `cover_start` with the start screen up (the mission not started); `change` edits the
  // mission's configuration first, which then builds again from the scene. Returns the
  // mission's player.
  PlayerControl* LoadMission(void (*change)(MissionConfigData&) = nullptr) {
    // A player past the in-mission tutorial, whose grip screen would cover the controls.
    if (pastTheTutorial) SavedData::SaveInt("tutorialActivated", 999);
    Centinelas::mission_load = "mission_1";
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    if (change) {
      Step();
      change(*MLoadMission::missionconfigData);
      Centinelas::mission_load.clear();
      EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    }
    RunFor(1.0);
    SceneController* c = SceneController::_instance;
    PlayerControl* player = c ? c->myplayercontrol.get() : nullptr;
    // The intro flight ends in the start screen (a first cover that does not move on has none).
    for (int i = 0; player && player->isPlayingIntro && !c->isShowCanvas && i < 60 * 10; ++i)
      Step();
    if (player && player->isPlayingIntro) EXPECT_TRUE(c->isShowCanvas) << "the intro never ended";
    return player;
  }

  // Loads the mission as LoadMission does and starts it, as the start screen's button would,
  // then runs frames until the intro flight has ended and the camera has turned back to the
  // cover point.
  PlayerControl* StartMission(void (*change)(MissionConfigData&) = nullptr) {
    PlayerControl* player = LoadMission(change);
    if (SceneController* c = SceneController::_instance) c->Start_Mission();
    Step();
    for (int i = 0; player && !Settled(*player) && i < 60 * 20; ++i) Step();
    if (player) EXPECT_TRUE(Settled(*player)) << "the camera never settled after the intro";
    return player;
  }

  bool pastTheTutorial = true;

  // The move is over and the camera is back at the player's offsets in its cover.
  static bool Settled(const PlayerControl& p) {
    const CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
    if (p.isMovingBetweenSpawns || p.isRotatingToSpawn || !rig || !rig->CamaraPlayerLocal)
      return false;
    const engine::Vector3 offset(p.defaultOffsetPlayerX, p.defaultOffsetPlayerY,
                                 p.defaultOffsetPlayerZ);
    if (engine::Vector3::Distance(rig->CamaraPlayerLocal->localPosition(), offset) > 1e-3f)
      return false;
    const SpawnPlayerValues* cover = p.myspawnplayer.get();
    if (!cover || !rig->CamaraPlayerRoot) return false;
    const engine::Transform* t = cover->transform();
    const engine::Vector3 root =
        t->position() + t->TransformDirection(cover->defaultOffsetCameraRoot);
    return engine::Vector3::Distance(rig->CamaraPlayerRoot->position(), root) < 1e-2f;
  }
};

}  // namespace coverline::testing
