/*
 * Runs a pass widget whose visibility and clock both follow the current pass level. CheckAU is the
 * way in: it has the passes checked, shows or hides the object by level and starts a one-second
 * loop, which ends by hiding the widget once the level falls below 1. Opening the panel puts the
 * widget on the bar's back stack, so closing goes through the bar too; without a bar the panel is
 * hidden directly.
 */
#include "meta/economy/au_control_ui.h"

#include <cstdio>

#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/economy/advanced_user_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
}  // namespace

void AUControlUI::CheckAU() {
  // A repeated call would otherwise leave two loops writing the same label.
  StopRoutine(countdown_);
  AdvancedUserUtils::CheckAdvancedUsers();
  const int level = AdvancedUserUtils::GetAULevel();
  if (level < 1) {
    Hide();
    return;
  }
  gameObject()->SetActive(true);
  if (AdvancedUserUtils::GetAU())
    if (engine::Text* title = TitleLabel.get()) title->SetText(LoadLanguage::gettext("进阶版"));
  SetShown(objplusplus, level == 3);
  SetShown(objplus, level == 2);
  countdown_ = StartRoutine(&AUControlUI::Countdown);
}

void AUControlUI::Hide() {
  // Read literally the bar's back would run at every start without a pass, popping the scene's
  // own screen: the panel closes through the back only while it is open.
  if (AUInfo && AUInfo->gameObject()->activeSelf()) CloseUIInfo();
  gameObject()->SetActive(false);
}

engine::Routine<> AUControlUI::Countdown() {
  while (true) {
    co_await engine::WaitSeconds(1.0f);
    const int level = AdvancedUserUtils::GetAULevel();
    if (level < 1) {
      Hide();
      co_return;
    }
    AdvancedUserUtils::CheckAdvancedUsers();
    const AdvancedUserIAP* au = AdvancedUserUtils::GetAU(level);
    // The level was read before the check above, so a pass may be missing here; the next tick
    // reads the level again and decides.
    if (!au) continue;
    if (engine::Text* label = TimeLabel.get())
      label->SetText(FormatTimeLeft(AdvancedUserUtils::TimeLeft(*au)));
  }
}

std::string AUControlUI::FormatTimeLeft(engine::TimeSpan t) {
  // One day and 16 hours give 16 + 24 * 1 = 40, so the hours can pass 23.
  const int hours = t.Hours() + 24 * t.Days();
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, t.Minutes(), t.Seconds());
  return text;
}

void AUControlUI::ShowAUInfo() {
  if (CanvasUIUpper* bar = uiupper.get()) bar->show_backButton(this);
  AUInfoUI* info = AUInfo.get();
  if (!info) return;
  if (const AdvancedUserIAP* au = AdvancedUserUtils::GetAU())
    info->Show(*au);
  else
    info->gameObject()->SetActive(true);
}

void AUControlUI::HideInfo() {
  if (AUInfoUI* info = AUInfo.get()) info->Hide();
}

void AUControlUI::CloseUIInfo() {
  if (CanvasUIUpper* bar = uiupper.get())
    bar->Press_backButton();
  else
    HideInfo();
}

void AUControlUI::PressBackButton() {
  HideInfo();
}

void AUControlUI::OnBack() {
  // PressBackButton hides the panel without touching this count.
  --counter;
  HideInfo();
}

void AUControlUI::describe(engine::TypeBuilder<AUControlUI>& t) {
  t.field("AUInfo", &AUControlUI::AUInfo)
      .field("TimeLabel", &AUControlUI::TimeLabel)
      .field("TitleLabel", &AUControlUI::TitleLabel)
      .field("objplus", &AUControlUI::objplus)
      .field("objplusplus", &AUControlUI::objplusplus)
      .field("uiupper", &AUControlUI::uiupper)
      .method("ShowAUInfo", &AUControlUI::ShowAUInfo)
      .method("CloseUIInfo", &AUControlUI::CloseUIInfo)
      .method("PressBackButton", &AUControlUI::PressBackButton);
}
ENGINE_TYPE(AUControlUI);
