/*
 * Carries one perk button through its use: press, timed consumption, dimming, cooldown and ready
 * again. ActivateCard takes one unit off the charge and sets isAnimationBarraConsume, Update
 * counts the time until the use is over, and Cooldown, started from Update, clears isPressed for
 * the next press. isPressed and isDisabled each block a press, so both must be clear before the
 * button works again. Progress is published in porcentagePerkConsumedTime and isPerkConsumedTime,
 * while LateUpdate slides and fades the button independently of the use.
 */
#include "meta/cards/perk_card_game_ui.h"

#include <cmath>
#include <string>

#include "combat/player/player_control.h"
#include "core/cards/data_perks.h"
#include "core/centinelas.h"
#include "core/ease_function.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/canvas_ui_final.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Colors = Centinelas::enumcolores;

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}

std::string Percent(float v) {
  return PerkChargePercent(v);
}

// The slide's spring ease of a fraction of its time; the last frame may pass the end.
float Spring(float t) {
  return EaseFunction::EaseValue(EaseFunction::tipoEase::spring, std::min(1.0f, t));
}

}  // namespace

std::string PerkChargePercent(float v) {
  const long n = std::lround(std::fabs(v) * 100);
  // A negative value that rounds to zero gives a bare sign: -0.004 becomes 0.4, then 0, so "%".
  // Plain 0 gives "0%" and 1.25 gives "125%".
  if (v < 0 && n == 0) return "%";
  return std::to_string(n) + "%";
}

// The assigned controller wins over the current mission. The result can be null, so callers test
// it before use.
IMission* PerkCardGameUI::Mission() const {
  if (IMission* m = myscenecontroller.get()) return m;
  return IMission::Current();
}

// --- set-up ----------------------------------------------------------------------------------

void PerkCardGameUI::Start() {
  // Both slides are measured from this position, so it must be taken before LateUpdate first moves
  // the button.
  restPosition_ = transform()->localPosition();
  last_realtimeSinceStartup = engine::Time::realtimeSinceStartup();
}

void PerkCardGameUI::UpdateInfo(const DataPerk* perkcard, float valor, int indexperk) {
  valorPerk = valor;
  mydataperkcardinfo = perkcard;
  indexactive_perkcardUIlist = indexperk;
  // Runs before the null check, so a button without a perk still shows its count, with a minimum
  // of 0.
  ShowCount(false);
  if (!perkcard) return;
  if (engine::Text* name = name_card_text.get()) name->text = LoadLanguage::gettext(perkcard->name);
  if (engine::Image* fill = image_valuefill.get()) fill->setFillAmount(valor);
  if (engine::Text* left = time_left_text.get()) left->text = Percent(valor) + perkcard->sufijo;
  // Perk ids start at 1. An id without a sprite leaves the picture as it was.
  const int icon = perkcard->id - 1;
  if (icon >= 0 && icon < static_cast<int>(icon_sprite.size()))
    if (engine::Image* image = image_card.get())
      image->sprite = icon_sprite[static_cast<size_t>(icon)];
  transform()->setLocalScale(engine::Vector3(1, 1, 1));
  if (engine::CanvasGroup* group = mycanvasgroup.get()) group->alpha = 1;
  // Equal start and target values end a running fade; otherwise LateUpdate would overwrite the
  // full alpha just set.
  actual_temporal_alpha = target_temporal_alpha = 1;
  Show(fxloop, false);
  // The marker is placed between the two ends by weight: a minimum of 0.25 takes 75% of posMin and
  // 25% of posMax.
  const float min = perkcard->MinporcentajeToApply;
  if (engine::Transform* line = lineMin.get())
    if (posMin && posMax)
      line->setLocalPosition(posMin->localPosition() * (1 - min) + posMax->localPosition() * min);
  // An instant-kill perk lasts in proportion to its charge: 10 seconds at a charge of 0.5 gives 5.
  // Other perks use their full time at any charge.
  tiempoConsumoTotal = perkcard->tiempoConsumo * (perkcard->isPerkInstantKill ? valor : 1);
}

// The "x" count: white (alpha 225) or red (200) by the minimum charge; after a use black, or red
// below the minimum.
void PerkCardGameUI::ShowCount(bool afterUse) {
  engine::Text* count = NumPerkCards.get();
  if (!count) return;
  // The cast drops the fraction, so a charge of 1.9 reads "x1".
  count->text = "x" + std::to_string(static_cast<int>(valorPerk));
  const float min = mydataperkcardinfo ? mydataperkcardinfo->MinporcentajeToApply : 0;
  if (afterUse)
    count->color = Centinelas::palette(valorPerk < min ? Colors::rojo : Colors::negro);
  else
    count->color = valorPerk >= min ? Centinelas::palette(Colors::blanco, 225)
                                    : Centinelas::palette(Colors::rojo, 200);
}

void PerkCardGameUI::RefreshInfo() {
  if (!mydataperkcardinfo) return;
  const float charge =
      SavedData::LoadFloat("perkvalue" + std::to_string(mydataperkcardinfo->id), 0);
  UpdateInfo(mydataperkcardinfo, charge, indexactive_perkcardUIlist);
  // Only the dimmed state is lifted here. isPressed stays as it is, so a card that is cooling down
  // still refuses a press.
  if (charge > 0) isDisabled = false;
}

void PerkCardGameUI::Temporal_deactivate() {
  isDisabled = true;
  FadeTo(kDimmedAlpha);
  Show(fxloop, false);
}

void PerkCardGameUI::Temporal_activate() {
  isDisabled = false;
  transform()->setLocalScale(engine::Vector3(1, 1, 1));
  FadeTo(1);
  Show(fxloop, false);
}

// Starts from the alpha on screen, so a fade that interrupts another goes on from there without a
// jump.
void PerkCardGameUI::FadeTo(float alpha) {
  const engine::CanvasGroup* group = mycanvasgroup.get();
  actual_temporal_alpha = group ? group->alpha : actual_temporal_alpha;
  target_temporal_alpha = alpha;
  counter_temporal_alpha = 0;
}

// --- the use ---------------------------------------------------------------------------------

void PerkCardGameUI::ActivateCard() {
  if (isPressed || valorPerk <= 0 || isDisabled) return;
  isPressed = true;
  // The mission is told before the charge is lowered, so during this call valorPerk still includes
  // the unit being spent.
  if (IMission* mission = Mission()) mission->ActivatePerkCard(this);
  valorPerk -= 1;
  ShowCount(true);
  isAnimationBarraConsume = true;
  isPerkConsumedTime = false;
  // Restarts the clock so that the first counted frame measures only time since the press.
  last_realtimeSinceStartup = engine::Time::realtimeSinceStartup();
  Show(buttonActivate, true);
  Show(buttonGrenade, false);
}

void PerkCardGameUI::Update() {
  const float now = engine::Time::realtimeSinceStartup();
  const float elapsed = now - last_realtimeSinceStartup;
  // The clock moves on even when the checks below return early; otherwise the whole length of a
  // pause would count as consumption on the first frame after it.
  last_realtimeSinceStartup = now;
  const IMission* mission = Mission();
  if (!mission || !mission->isplayingmision() || mission->isPaused() || !isAnimationBarraConsume)
    return;
  countertimeConsume += elapsed;
  // A perk without consumption time is used up on its first counted frame.
  const float p = tiempoConsumoTotal > 0 ? countertimeConsume / tiempoConsumoTotal : 1;
  porcentagePerkConsumedTime = p;
  Show(timeleftobj, true);
  // Rounded up, so the last part of a second still reads "1s": 10 seconds with 2.5 used leaves 7.5
  // and shows "8s".
  if (engine::Text* left = time_left_text.get())
    left->text =
        std::to_string(static_cast<int>(std::ceil(std::max(0.0f, 1 - p) * tiempoConsumoTotal))) +
        "s";
  if (engine::Image* fill = image_valuefill.get())
    fill->setFillAmount(std::max(0.0f, valorPerk - p));
  if (p < 1) return;
  isAnimationBarraConsume = false;
  Show(timeleftobj, false);
  Temporal_deactivate();
  // The end-of-use signal stays true until Cooldown finishes and clears it.
  isPerkConsumedTime = true;
  if (valorPerk > 0) StartRoutine(&PerkCardGameUI::Cooldown);
}

engine::Routine<> PerkCardGameUI::Cooldown() {
  co_await engine::WaitSeconds(0.1f);
  // The charge is tested again because it may have changed during the wait, for example through
  // RefreshInfo.
  if (valorPerk <= 0) {
    Temporal_deactivate();
    co_return;
  }
  engine::Image* image = cooldown_image.get();
  if (image) image->gameObject()->SetActive(true);
  float counter = 0;
  for (;;) {
    const IMission* mission = Mission();
    // A paused mission freezes the counter while the loop keeps waiting. Without any mission it
    // counts on.
    if (!mission || !mission->isPaused()) counter += kCooldownStep;
    if ((image = cooldown_image.get())) image->setFillAmount(counter / kCooldown);
    // The first step is counted before any wait, so 60 steps of 0.25 reach 15 after 59 waits. 0.25
    // is exact in binary, so the sum hits 15 without rounding error.
    if (counter >= kCooldown) {
      co_await engine::NextFrame();
      break;
    }
    co_await engine::WaitSeconds(kCooldownStep);
  }
  // The reference is read again after the waits, since the image may have gone meanwhile.
  if ((image = cooldown_image.get())) image->gameObject()->SetActive(false);
  Temporal_activate();
  isPerkConsumedTime = false;
  isPressed = false;
  porcentagePerkConsumedTime = 0;
  // Without this reset the next use would begin with its time already spent and end on its first
  // counted frame.
  countertimeConsume = 0;
  if (engine::Text* count = NumPerkCards.get())
    count->color = Centinelas::palette(Colors::blanco, 225);
}

void PerkCardGameUI::LateUpdate() {
  engine::Transform* tr = transform();
  const float dt = engine::Time::deltaTime();
  // The two flags turn a change of isOffsetPos into one start of a slide. Both begin false, so the
  // first frame starts a slide in.
  if (isOffsetPos && !slidingOut_) {
    slidingOut_ = true;
    slidingIn_ = false;
    slideTime_ = 0;
  } else if (!isOffsetPos && !slidingIn_) {
    slidingIn_ = true;
    slidingOut_ = false;
    slideTime_ = 0;
  }
  if (slidingIn_ && slideTime_ < timeSlideIn) {
    slideTime_ += dt;
    const float e = Spring(slideTime_ / timeSlideIn);
    // Eases from the current position, not from where the slide began, so the steps add up: 200
    // away, 0.5 leaves 100 and a following 0.6 leaves 40. Unclamped, so an ease above 1 can pass
    // the rest position.
    tr->setLocalPosition(engine::Vector3::LerpUnclamped(tr->localPosition(), restPosition_, e));
  } else if (slidingOut_ && slideTime_ < timeSlideOut) {
    slideTime_ += dt;
    const float e = Spring(slideTime_ / timeSlideOut);
    tr->setLocalPosition(restPosition_ + offset * e);
  }
  if (target_temporal_alpha != actual_temporal_alpha) {
    counter_temporal_alpha += dt;
    // actual_temporal_alpha holds the start of the fade until it ends. Half a second into a fade
    // from 1 to 0.25 the alpha is 0.625; after one second start and target become equal, which
    // stops the fade.
    float alpha = target_temporal_alpha;
    if (counter_temporal_alpha < 1)
      alpha = actual_temporal_alpha * (1 - counter_temporal_alpha) +
              target_temporal_alpha * counter_temporal_alpha;
    else
      actual_temporal_alpha = target_temporal_alpha;
    if (engine::CanvasGroup* group = mycanvasgroup.get()) group->alpha = alpha;
  }
}

// --- the grenade perk ------------------------------------------------------------------------

void PerkCardGameUI::ActivateLaunchGrenade() {
  Show(buttonActivate, false);
  Show(timeleftobj, false);
  const IMission* mission = Mission();
  const PlayerControl* player = mission ? mission->myplayercontrol() : nullptr;
  // The launch button appears only while the player's grenade has a valid target at the moment of
  // this call.
  Show(buttonGrenade, player && player->grenade_istargetok);
}

void PerkCardGameUI::DeactivateLaunchGrenade() {
  Show(buttonGrenade, false);
  Show(buttonActivate, true);
}

void PerkCardGameUI::PressLaunchGrenade() {
  const IMission* mission = Mission();
  const PlayerControl* player = mission ? mission->myplayercontrol() : nullptr;
  if (!mydataperkcardinfo || !mydataperkcardinfo->isPerkGrenade || !player ||
      !player->grenade_istargetok)
    return;
  // Ends the use early: the next counted Update finds the full time spent and goes through the
  // normal end, including the cooldown.
  countertimeConsume = tiempoConsumoTotal;
}

void PerkCardGameUI::cardout() {
  Show(cardoutobj, true);
}

// --- close handlers --------------------------------------------------------------------------

void PerkCardGameUI::EndPause() {
  IMission* mission = Mission();
  if (!mission) return;
  mission->setIsPaused(false);
  if (const CanvasUIFinal* result = mission->uifinal())
    if (CanvasUIUpper* bar = result->UpperUI.get()) bar->gameObject()->SetActive(false);
}

void PerkCardGameUI::OnCloseRecompensa() {
  IMission* mission = Mission();
  if (!mission) return;
  // Unpauses first, then has the mission refresh its perk cards.
  EndPause();
  mission->RefreshPerkCards();
}

void PerkCardGameUI::OnCloseOfferPack() {
  // Once the purchase has been answered, OnPurchaseCallBack has already ended the pause; ending it
  // again here could cancel a later one.
  if (purchaseAnswered_) return;
  EndPause();
}

void PerkCardGameUI::OnPurchaseCallBack(bool /*issuccess*/) {
  purchaseAnswered_ = true;
  EndPause();
}

void PerkCardGameUI::describe(engine::TypeBuilder<PerkCardGameUI>& t) {
  using P = PerkCardGameUI;
  t.field("icon_sprite", &P::icon_sprite)
      .field("posMin", &P::posMin)
      .field("posMax", &P::posMax)
      .field("lineMin", &P::lineMin)
      .field("mycanvasgroup", &P::mycanvasgroup)
      .field("myrect", &P::myrect)
      .field("name_card_text", &P::name_card_text)
      .field("NumPerkCards", &P::NumPerkCards)
      .field("time_left_text", &P::time_left_text)
      .field("timeleftobj", &P::timeleftobj)
      .field("image_card", &P::image_card)
      .field("image_valuefill", &P::image_valuefill)
      .field("fxloop", &P::fxloop)
      .field("cooldown_image", &P::cooldown_image)
      .field("buttonActivate", &P::buttonActivate)
      .field("buttonGrenade", &P::buttonGrenade)
      .field("cardoutobj", &P::cardoutobj)
      .field("isOffsetPos", &P::isOffsetPos)
      .method("ActivateCard", &P::ActivateCard)
      .method("PressLaunchGrenade", &P::PressLaunchGrenade)
      .method("cardout", &P::cardout)
      .method("OnCloseRecompensa", &P::OnCloseRecompensa)
      .method("OnCloseOfferPack", &P::OnCloseOfferPack);
}
ENGINE_TYPE(PerkCardGameUI);
