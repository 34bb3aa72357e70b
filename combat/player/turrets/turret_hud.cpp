/*
 * Drives the overheat bar and text through level references, each tested before use, so a missing
 * one skips only its own part. UpdateBar sets the steady state from the heat, while
 * PlayOverheatAnimText runs one blink routine held in blink_.
 */
#include "combat/player/turrets/turret_hud.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

void TurretHUD::Show() {
  gameObject()->SetActive(true);
  if (engine::CanvasGroup* group = canvas.get()) group->alpha = 1;
}

void TurretHUD::Hide() {
  gameObject()->SetActive(false);
  if (engine::CanvasGroup* group = canvas.get()) group->alpha = 0;
}

void TurretHUD::ShowLabel(bool visible) {
  if (engine::GameObject* label = overheatLabel.get()) label->SetActive(visible);
}

void TurretHUD::UpdateBar(float percentage) {
  engine::Image* bar = overheatbar.get();
  // The label is hidden before the bar is tested, so this works without a bar; a heat of exactly
  // 0.1 counts as empty.
  if (percentage <= kEmptyBelow) {
    ShowLabel(false);
    if (bar) bar->setFillAmount(0);
    return;
  }
  if (!bar) return;
  bar->setFillAmount(percentage);
  bar->SetColor(engine::Color::Lerp(color1, color2, percentage));
}

void TurretHUD::PlayOverheatAnimText(float time) {
  // Stopping the previous routine first keeps two blinks from toggling the same label.
  StopRoutine(blink_);
  blink_ = StartRoutine(&TurretHUD::BlinkText, time);
}

engine::Routine<> TurretHUD::BlinkText(float time) {
  bool shown = false;
  ShowLabel(shown);
  while (time > 0) {
    co_await engine::WaitSeconds(kBlinkStep);
    shown = !shown;
    ShowLabel(shown);
    // For a time of 1.0 the loop waits four steps of 0.3, so the blink lasts about 1.2 s.
    time -= kBlinkStep;
  }
  ShowLabel(true);
}

void TurretHUD::describe(engine::TypeBuilder<TurretHUD>& t) {
  t.field("overheatbar", &TurretHUD::overheatbar)
      .field("overheatLabel", &TurretHUD::overheatLabel)
      .field("color1", &TurretHUD::color1)
      .field("color2", &TurretHUD::color2)
      .field("canvas", &TurretHUD::canvas);
}
ENGINE_TYPE(TurretHUD);
