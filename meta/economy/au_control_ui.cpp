#include "meta/economy/au_control_ui.h"

#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
}  // namespace

int AdvancedUserUtils::GetAULevel() {
  return SavedData::LoadInt(kLevelKey, 0);
}

void AUControlUI::CheckAU() {
  const int level = AdvancedUserUtils::GetAULevel();
  if (level < 1) {
    if (AUInfo && AUInfo->activeSelf()) CloseUIInfo();
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  if (engine::Text* title = TitleLabel.get()) title->SetText(LoadLanguage::gettext("进阶版"));
  SetShown(objplusplus, level == 3);
  SetShown(objplus, level == 2);
}

void AUControlUI::ShowAUInfo() {
  if (CanvasUIUpper* bar = uiupper.get()) bar->show_backButton(this);
  SetShown(AUInfo, true);
}

void AUControlUI::CloseUIInfo() {
  if (CanvasUIUpper* bar = uiupper.get())
    bar->Press_backButton();
  else
    SetShown(AUInfo, false);
}

void AUControlUI::PressBackButton() {
  SetShown(AUInfo, false);
}

void AUControlUI::OnBack() {
  --counter;
  SetShown(AUInfo, false);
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
