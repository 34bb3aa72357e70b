/*
 * Builds a mission's surroundings in code, so that controller tests need neither a scene nor a
 * mission document. BuildHud wires every panel by hand, and ControllerTest creates it before the
 * controller, which looks for it while starting. LoadObjectives then passes a configuration
 * through the static MLoadMission::missionconfigData. That pointer outlives a single test, so both
 * SetUp and TearDown reset it.
 */
#pragma once
// Pieces of a mission scene for the controller's tests: a HUD with the panels the controller
// writes, built in code, and a fixture holding a bare controller and its player.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/tournament_progress.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

namespace coverline::testing {

// Parents the new object first and sets its active flag last. Passing false gives a panel that
// starts hidden, so a test can see the controller switch it on.
inline engine::GameObject* HudChild(engine::GameObject* parent, const std::string& name,
                                    bool active = true) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->SetActive(active);
  return go;
}

// A HUD with the message panels, kill-streak badges, objective countdown, time-attack clock,
// title, objectives and progress panels.
inline InGameHUD* BuildHud() {
  auto* root = engine::GameObject::Create("HUD");
  auto* hud = root->AddComponent<InGameHUD>();
  // Groups start transparent, so a rise in alpha must come from the controller. Those that are
  // visible from the start of play are set to 1 after their creation.
  auto group = [&](const char* name) {
    auto* g = HudChild(root, name)->AddComponent<engine::CanvasGroup>();
    g->alpha = 0;
    return g;
  };
  auto text = [&](const char* name) { return HudChild(root, name)->AddComponent<engine::Text>(); };
  auto image = [&](const char* name) {
    return HudChild(root, name)->AddComponent<engine::Image>();
  };
  hud->PanelCentral = group("PanelCentral");
  hud->panelCentralText = text("panelCentralText");
  hud->panelCentralImage = image("panelCentralImage");
  hud->PanelUpper = group("PanelUpper");
  hud->panelUpperText = text("panelUpperText");
  hud->PanelFrontAssault = group("PanelFrontAssault");
  hud->panelFrontAssaultText = text("panelFrontAssaultText");
  hud->PanelKillStreak = group("PanelKillStreak");
  hud->KillStreak_HeadShot = HudChild(root, "KillStreak_HeadShot", false);
  hud->KillStreak_Double = HudChild(root, "KillStreak_Double", false);
  hud->KillStreak_Triple = HudChild(root, "KillStreak_Triple", false);
  hud->PanelTiempoCanvasGroup = group("PanelTiempo");
  hud->TimeText = text("TimeText");
  hud->TimeAttackObj = HudChild(root, "TimeAttack", false);
  hud->txt_TimeAttack = text("txt_TimeAttack");
  hud->TimeAttackBG = image("TimeAttackBG");
  hud->PanelTitle_obj = HudChild(root, "PanelTitle", false);
  hud->PanelTitle_text = text("PanelTitle_text");
  hud->ObjetivesPanelCanvasGroup = group("ObjetivesPanel");
  hud->ObjetivesPanelCanvasGroup->alpha = 1;
  hud->ProgresoPanelCanvasGroup = group("ProgresoPanel");
  hud->ProgresoText = text("ProgresoText");
  hud->ProgresoFillImage = image("ProgresoFill");
  // The list holds the addresses of the HUD's fields, so assigning through g fills the HUD itself.
  // These groups all share one object name and can be told apart only by field.
  for (auto* g :
       {&hud->PerkCardsCanvasGroup, &hud->bulletsCounterCanvasGroup, &hud->PanelPerksCanvasGroup,
        &hud->PanelSkillsCanvasGroup, &hud->PanelLifeCanvasGroup, &hud->PanelbtnpauseCanvasGroup,
        &hud->PanelArrowMasterCanvasGroup}) {
    *g = group("Group");
    (*g)->alpha = 1;
  }
  hud->txt_bulletsRemain = text("txt_bulletsRemain");
  hud->txt_bulletsRemainT = text("txt_bulletsRemainT");
  auto* bar = HudChild(root, "TournamentBar")->AddComponent<TournamentProgress>();
  bar->crown_template = HudChild(bar->gameObject(), "Crown");
  bar->crown_template->AddComponent<engine::Image>();
  bar->pointA = HudChild(bar->gameObject(), "PointA")->transform();
  bar->pointB = HudChild(bar->gameObject(), "PointB")->transform();
  // pointA keeps its default local position, so the two ends of the bar lie apart along x and
  // crowns placed between them get distinct positions.
  bar->pointB->setLocalPosition({300, 0, 0});
  hud->TournamentProgress = bar;
  return hud;
}

// A mission controller and its player on a fresh engine with no mission loaded; `withHud`
// builds the HUD first, for the controller to find.
class ControllerTest : public EngineTest {
 protected:
  // GoogleTest builds a fixture without arguments, so a test that needs the HUD derives a class
  // that passes true.
  explicit ControllerTest(bool withHud = false) : withHud_(withHud) {}
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared before the controller exists, so that its first frame finds no mission left by
    // another test.
    MLoadMission::missionconfigData.reset();
    if (withHud_) hud = BuildHud();
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    // The controller's start runs in this step; the resets come after it, so nothing it counted
    // carries into the test.
    Step();
    MissionTempData::resetValues();
    controller->resetMissionData();
    player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    controller->myplayercontrol = player;
  }
  void TearDown() override {
    // Released while the engine is still up, before the base class takes it down.
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }
  // A configuration named `mission` with these objectives, loaded into the controller.
  std::shared_ptr<MissionConfigData> LoadObjectives(
      const std::string& mission, std::vector<std::pair<MissionObjetiveTypes, float>> objectives) {
    auto config = std::make_shared<MissionConfigData>();
    config->missionstring = mission;
    for (auto [type, value] : objectives) {
      auto o = std::make_unique<MissionObjetive>();
      o->setObjType(type);
      o->setValue(value);
      // The order of the pairs is kept, so the first pair becomes objective 0.
      config->objetives.push_back(std::move(o));
    }
    // Published before the call below, which takes no argument and reads the objectives from this
    // pointer.
    MLoadMission::missionconfigData = config;
    controller->loadObjetives();
    return config;
  }

  // Stays null unless the fixture was constructed with withHud.
  InGameHUD* hud = nullptr;
  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;

 private:
  bool withHud_;
};

}  // namespace coverline::testing
