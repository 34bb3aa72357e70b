/*
 * Passes game values on to the widgets of the mission HUD, skipping a widget whose reference is
 * unset. Two parts run over time: reloadingAnimation, a routine started by ShowReloadingAnimation
 * and cut short by HideRelodingAnimation, and Update, which picks the visible bullet labels every
 * frame. UpdateBulletsInfo writes only the texts of those labels, so it and Update must agree on
 * which label belongs to which mode.
 */
#include "ui/in_game_hud.h"

#include <string>

#include "combat/player/input/movement_hud.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "ui/alarmsignui.h"
#include "ui/tournament_progress_bar.h"

void InGameHUD::BuildTournamentProgressBar(int points, int crowns) {
  if (ITournamentProgressBar* bar = TournamentProgress.get()) bar->BuildProgressBar(points, crowns);
}

void InGameHUD::UpdateTournamentProgress(float progress) {
  if (ITournamentProgressBar* bar = TournamentProgress.get()) bar->UpdateProgressBar(progress);
}

void InGameHUD::UpdateCoverLifeBar(float normValue) {
  if (engine::Image* bar = cover_slider.get()) bar->setFillAmount(normValue);
}

void InGameHUD::ShowReloadingAnimation(float reloadTime) {
  StartRoutine(&InGameHUD::reloadingAnimation, reloadTime);
}

engine::Routine<> InGameHUD::reloadingAnimation(float reloadTime) {
  float left = reloadTime;
  auto show = [this](float fill, float alpha) {
    if (engine::CanvasGroup* panel = panelReloadingCanvas.get()) panel->alpha = alpha;
    if (engine::Image* bg = imagebgreloadingCanvas.get()) bg->setFillAmount(fill);
  };
  show(0, 1);
  // A reloadTime of zero or less skips the loop, and with it the divisions by reloadTime.
  while (left > 0) {
    left -= engine::Time::deltaTime();
    // The image fills while the panel fades: with a reload of 2 seconds and 0.5 gone, left is 1.5,
    // so the fill is 0.25 and the alpha 0.75.
    show(1 - left / reloadTime, left / reloadTime);
    co_await engine::NextFrame();
  }
  // The last step can take left below zero and overshoot both values, so the exact end state is
  // set here.
  show(1, 0);
}

void InGameHUD::HideRelodingAnimation() {
  // This stops every routine running on the HUD, so another routine added to this class would be
  // cut short too. The lines below then set the same end state the animation reaches by itself.
  StopAllRoutines();
  if (engine::Image* bg = imagebgreloadingCanvas.get()) bg->setFillAmount(1);
  if (engine::CanvasGroup* panel = panelReloadingCanvas.get()) panel->alpha = 0;
}

void InGameHUD::UpdateBulletsInfo(int remaining, int total) {
  // An empty count shows as dashes: 0 gives "--", 1 gives "1".
  const std::string rounds = remaining < 1 ? std::string("--") : std::to_string(remaining);
  if (Centinelas::ForceTouchActivated()) {
    if (engine::Text* t = txt_bulletsRemain_ForceTouch.get()) t->SetText(rounds);
    // The total is not shown in this mode, and the normal labels keep their last texts until a
    // call made outside it.
    return;
  }
  if (engine::Text* t = txt_bulletsRemain.get()) t->SetText(rounds);
  if (engine::Text* t = txt_bulletsRemainT.get())
    t->SetText(total < 1 ? std::string("--") : std::to_string(total));
}

void InGameHUD::Update() {
  // forceHideTxt wins over both modes; without it exactly one of the two flags is true. The
  // enabled states are set again every frame, so hiding a label directly lasts only until the next
  // Update.
  const bool forceTouch = !forceHideTxt && Centinelas::ForceTouchActivated();
  const bool normal = !forceHideTxt && !forceTouch;
  if (engine::Text* t = txt_bulletsRemain.get()) t->setEnabled(normal);
  if (engine::Text* t = txt_bulletsRemainT.get()) t->setEnabled(normal);
  if (engine::Text* t = txt_bulletsRemain_ForceTouch.get()) t->setEnabled(forceTouch);
}

void InGameHUD::UpdateLifeBar(float normValue) {
  engine::Image* bar = life_slider.get();
  if (!bar) return;
  bar->setFillAmount(normValue);
  // The comparison is strict: 0.05 turns the bar rojo, while exactly 0.1f is still verde. The
  // colour is set on each call, so a refilled bar changes back.
  bar->SetColor(Centinelas::palette(normValue < 0.1f ? Centinelas::enumcolores::rojo
                                                     : Centinelas::enumcolores::verde));
}

void InGameHUD::UpdateLifeBar(float currentLife, float total) {
  // A life of 5 out of 100 becomes 0.05. The total is the divisor, so callers must pass one above
  // zero.
  UpdateLifeBar(currentLife / total);
}

void InGameHUD::SetPlayerControl(PlayerControl* p) {
  // The player goes straight to the movement HUD and is not kept here, so a call made while MHUD
  // is unset has no later effect.
  if (MovementHUD* m = MHUD.get()) m->SetPlayer(p);
}

void InGameHUD::SetSpawnPointData(SpawnPlayerValues* sp) {
  if (MovementHUD* m = MHUD.get()) m->SetSpawn(sp);
}

void InGameHUD::ShowMovementHUD() {
  if (MovementHUD* m = MHUD.get()) m->ShowHUD();
}

void InGameHUD::HideMovementHud() {
  if (MovementHUD* m = MHUD.get()) m->HideHUD();
}

void InGameHUD::describe(engine::TypeBuilder<InGameHUD>& t) {
  using H = InGameHUD;
  // The strings are separate from the member names, so renaming a member in C++ leaves its
  // registered name as it was.
  t.field("PanelCentral", &H::PanelCentral)
      .field("panelCentralText", &H::panelCentralText)
      .field("panelCentralImage", &H::panelCentralImage)
      .field("PanelUpper", &H::PanelUpper)
      .field("panelUpperText", &H::panelUpperText)
      .field("PanelFrontAssault", &H::PanelFrontAssault)
      .field("panelFrontAssaultText", &H::panelFrontAssaultText)
      .field("PanelKillStreak", &H::PanelKillStreak)
      .field("KillStreak_HeadShot", &H::KillStreak_HeadShot)
      .field("KillStreak_Double", &H::KillStreak_Double)
      .field("KillStreak_Triple", &H::KillStreak_Triple)
      .field("PanelTiempoCanvasGroup", &H::PanelTiempoCanvasGroup)
      .field("TimeText", &H::TimeText)
      .field("time_tr", &H::time_tr)
      .field("time_ref_tr", &H::time_ref_tr)
      .field("TimeAttackObj", &H::TimeAttackObj)
      .field("txt_TimeAttack", &H::txt_TimeAttack)
      .field("TimeAttackBG", &H::TimeAttackBG)
      .field("ObjetivesPanel", &H::ObjetivesPanel)
      .field("ObjetivesPanelCanvasGroup", &H::ObjetivesPanelCanvasGroup)
      .field("ProgresoPanelCanvasGroup", &H::ProgresoPanelCanvasGroup)
      .field("ProgresoText", &H::ProgresoText)
      .field("ProgresoFillImage", &H::ProgresoFillImage)
      .field("PerkCardsCanvasGroup", &H::PerkCardsCanvasGroup)
      .field("bulletsCounterCanvasGroup", &H::bulletsCounterCanvasGroup)
      .field("PanelPerksCanvasGroup", &H::PanelPerksCanvasGroup)
      .field("PanelSkillsCanvasGroup", &H::PanelSkillsCanvasGroup)
      .field("PanelLifeCanvasGroup", &H::PanelLifeCanvasGroup)
      .field("PanelbtnpauseCanvasGroup", &H::PanelbtnpauseCanvasGroup)
      .field("PanelArrowMasterCanvasGroup", &H::PanelArrowMasterCanvasGroup)
      .field("txt_bulletsRemain", &H::txt_bulletsRemain)
      .field("txt_bulletsRemainT", &H::txt_bulletsRemainT)
      .field("PanelTitle_obj", &H::PanelTitle_obj)
      .field("PanelTitle_text", &H::PanelTitle_text)
      .field("HardModeObj", &H::HardModeObj)
      .field("RecordObj", &H::RecordObj)
      .field("GodModeObj", &H::GodModeObj)
      .field("PanelUISkills", &H::PanelUISkills)
      .field("skillUItemplate", &H::skillUItemplate)
      .field("PerkCardTemplate", &H::PerkCardTemplate)
      .field("ControlsUICanvasGroup", &H::ControlsUICanvasGroup)
      .field("franja_downCanvasGroup", &H::franja_downCanvasGroup)
      .field("damageApoyoCanvasGroup", &H::damageApoyoCanvasGroup)
      .field("life_slider", &H::life_slider)
      .field("txt_bulletsRemain_ForceTouch", &H::txt_bulletsRemain_ForceTouch)
      .field("MHUD", &H::MHUD)
      .field("TournamentProgress", &H::TournamentProgress)
      .field("TurretControlHUD", &H::TurretControlHUD)
      .field("panel3dUI_lifefill", &H::panel3dUI_lifefill)
      .field("PanelAlarm", &H::PanelAlarm)
      .field("PanelGrenades", &H::PanelGrenades)
      .field("PerksAlert", &H::PerksAlert)
      .field("cover_slider", &H::cover_slider)
      .field("panelReloadingCanvas", &H::panelReloadingCanvas)
      .field("imagebgreloadingCanvas", &H::imagebgreloadingCanvas)
      .field("AlarmSign_Controller", &H::AlarmSign_Controller)
      .field("GrenadesSign_Controller", &H::GrenadesSign_Controller);
}
ENGINE_TYPE(InGameHUD);
