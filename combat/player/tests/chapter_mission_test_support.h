#pragma once
// A test fixture that plays the first campaign mission in its scene: chapter1 with mission_1
// (a sniper mission), built through the engine's frames.

#include "core/centinelas.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

class PlayerControl;

namespace coverline::testing {

class ChapterMissionTest : public EngineTest {
 protected:
  // Loads chapter1 with mission_1 and runs a second of frames; `change` edits the mission's
  // configuration first, which then builds again from the scene. Returns the mission's player.
  PlayerControl* LoadMission(void (*change)(MissionConfigData&) = nullptr) {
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
    return c ? c->myplayercontrol.get() : nullptr;
  }
};

}  // namespace coverline::testing
