#include "meta/cards/perk_card_game_ui.h"

#include <string>

#include "core/cards/data_perks.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/runtime/mission.h"

namespace {
bool MissionRunning(const IMission* s) {
  return s && s->isplayingmision() && !s->isPaused();
}
}  // namespace

void PerkCardGameUI::Update() {
  if (!MissionRunning(myscenecontroller.get())) return;
  const float dt = engine::Time::unscaledDeltaTime();
  if (consuming_) {
    const float total = mydataperkcardinfo ? mydataperkcardinfo->tiempoConsumo : 0;
    porcentagePerkConsumedTime =
        total > 0 ? std::min(1.0f, porcentagePerkConsumedTime + dt / total) : 1.0f;
    if (engine::Image* bar = consumedBar.get()) bar->setFillAmount(1 - porcentagePerkConsumedTime);
    if (porcentagePerkConsumedTime >= 1) {
      consuming_ = false;
      isPerkConsumedTime = true;
      if (valorPerk > 0) {
        cooldownLeft = kCooldown;
      } else {
        isPressed = false;
      }
    }
    return;
  }
  if (cooldownLeft > 0) {
    cooldownLeft -= dt;
    if (cooldownLeft <= 0) {
      cooldownLeft = 0;
      isPressed = false;
    }
  }
}

void PerkCardGameUI::ActivateCard() {
  if (valorPerk <= 0 || isPressed || isDimmed) return;
  isPressed = true;
  porcentagePerkConsumedTime = 0;
  isPerkConsumedTime = false;
  consuming_ = true;
  if (IMission* s = myscenecontroller.get()) s->ActivatePerkCard(this);
  valorPerk -= 1;
  RefreshLabel();
}

void PerkCardGameUI::ActivateLaunchGrenade() {
  if (engine::GameObject* a = activateObj.get()) a->SetActive(false);
  if (engine::GameObject* g = launchGrenadeObj.get()) g->SetActive(true);
}

void PerkCardGameUI::DeactivateLaunchGrenade() {
  if (engine::GameObject* g = launchGrenadeObj.get()) g->SetActive(false);
  if (engine::GameObject* a = activateObj.get()) a->SetActive(true);
}

void PerkCardGameUI::OnCloseRecompensa() {
  if (IMission* s = myscenecontroller.get()) {
    s->setIsPaused(false);
    s->RefreshPerkCards();
  }
}

void PerkCardGameUI::RefreshInfo() {
  if (!mydataperkcardinfo) return;
  valorPerk = static_cast<int>(
      SavedData::LoadFloat("perkvalue" + std::to_string(mydataperkcardinfo->id), 0));
  RefreshLabel();
  if (valorPerk > 0) Temporal_activate();
}

void PerkCardGameUI::Temporal_deactivate() {
  isDimmed = true;
  if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = kDimmedAlpha;
  if (engine::Button* b = button.get()) b->SetInteractable(false);
}

void PerkCardGameUI::Temporal_activate() {
  isDimmed = false;
  if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 1;
  if (engine::Button* b = button.get()) b->SetInteractable(true);
}

void PerkCardGameUI::UpdateInfo(const DataPerk* perkcard, int valor, int indexperk) {
  mydataperkcardinfo = perkcard;
  valorPerk = valor;
  indexPerk = indexperk;
  RefreshLabel();
}

void PerkCardGameUI::RefreshLabel() {
  if (engine::Text* t = txt_valor.get()) t->text = std::to_string(valorPerk);
}

void PerkCardGameUI::describe(engine::TypeBuilder<PerkCardGameUI>& t) {
  using P = PerkCardGameUI;
  t.field("canvasGroup", &P::canvasGroup)
      .field("button", &P::button)
      .field("txt_valor", &P::txt_valor)
      .field("consumedBar", &P::consumedBar)
      .field("activateObj", &P::activateObj)
      .field("launchGrenadeObj", &P::launchGrenadeObj)
      .method("ActivateCard", &P::ActivateCard);
}
ENGINE_TYPE(PerkCardGameUI);
