#pragma once
// Pieces of a mission scene for the controller's tests: a HUD with the panels the controller
// writes, built in code.

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "ui/in_game_hud.h"

namespace coverline::testing {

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
  for (auto* g :
       {&hud->PerkCardsCanvasGroup, &hud->bulletsCounterCanvasGroup, &hud->PanelPerksCanvasGroup,
        &hud->PanelSkillsCanvasGroup, &hud->PanelLifeCanvasGroup, &hud->PanelbtnpauseCanvasGroup,
        &hud->PanelArrowMasterCanvasGroup}) {
    *g = group("Group");
    (*g)->alpha = 1;
  }
  hud->txt_bulletsRemain = text("txt_bulletsRemain");
  hud->txt_bulletsRemainT = text("txt_bulletsRemainT");
  return hud;
}

}  // namespace coverline::testing
