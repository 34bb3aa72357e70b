/*
 * Shows one daily task with its progress, prizes and claim button, and pays out the claim.
 * Populate stores the task and draws its fixed parts, then Refresh derives the rest from the saved
 * completed and claimed states. OnClaimed records the claim, credits the upper bar, tells
 * listeners and, after ClaimDelay, runs Refresh again to settle the card. The `claimed` member
 * links these steps, as it also ends the countdown routine.
 */
#include "meta/economy/daily_reward_item_ui.h"

#include <cmath>
#include <string>

#include "core/centinelas.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void SetEnabled(const engine::Ref<engine::Text>& label, bool enabled) {
  if (engine::Text* t = label.get()) t->setEnabled(enabled);
}

std::string Progress(const DailyReward& task) {
  // The saved counter comes first, then the target, as in "3/5".
  return TextFormat::Format("{0}/{1}", DailyRewardUtils::GetDailyValue(task.VariableToCheckName),
                            task.Quantity);
}

}  // namespace

void Prize::describe(engine::TypeBuilder<Prize>& t) {
  t.field("PrizeImg", &Prize::PrizeImg).field("TextColor", &Prize::TextColor);
}
ENGINE_TYPE(Prize);

void PrizePanel::describe(engine::TypeBuilder<PrizePanel>& t) {
  t.field("PrizeImage", &PrizePanel::PrizeImage)
      .field("PrizeQtyText", &PrizePanel::PrizeQtyText)
      .field("Multiplier", &PrizePanel::Multiplier)
      .field("MultiplierLbl", &PrizePanel::MultiplierLbl);
}
ENGINE_TYPE(PrizePanel);

void DailyRewardItemUI::Awake() {
  // The bar may not exist yet at this point, which is why OnClaimed looks it up again when this is
  // null.
  Upper = CanvasUIUpper::instance();
  canvas = GetComponent<engine::CanvasGroup>();
}

void DailyRewardItemUI::Populate(const DailyReward& dataProvider) {
  // The task is stored before anything else because FillPrizes and Refresh read the member, not
  // the argument.
  data = dataProvider;
  showTimer = data.ShowTimer;
  FillPrizes();
  SetText(TaskNameLabel, DailyRewardUtils::GetDescription(data));
  SetText(CompletionLabel, Progress(data));
  // Undoes an earlier FadeOut when the card is filled again.
  if (engine::CanvasGroup* group = canvas.get()) group->alpha = 1;
  SetShown(ClaimAnimation, false);
  Refresh();
}

void DailyRewardItemUI::FillPrizes() {
  size_t s = 0;
  // Takes the next free slot for one prize. `kind` indexes PrizeTypes, so that authored list must
  // run gold, money, experience. `s` is captured by reference, so prizes close up without gaps: a
  // task with money and experience only uses slots 0 and 1.
  auto fill = [&](int kind, int quantity, float multiplier) {
    // Prizes beyond the authored slots are not drawn; the claim still pays them, since it reads
    // the task and not the slots.
    if (s >= Prizes.size()) return;
    const PrizePanel& slot = Prizes[s++];
    if (engine::Image* icon = slot.PrizeImage.get()) {
      icon->setEnabled(true);
      // A kind without an authored type or picture keeps the slot's present sprite.
      if (static_cast<size_t>(kind) < PrizeTypes.size() && PrizeTypes[kind].PrizeImg)
        icon->sprite = PrizeTypes[kind].PrizeImg;
    }
    if (engine::Text* qty = slot.PrizeQtyText.get()) {
      qty->setEnabled(true);
      qty->text = std::to_string(quantity);
      if (static_cast<size_t>(kind) < PrizeTypes.size()) qty->color = PrizeTypes[kind].TextColor;
    }
    const bool badge = multiplier > 1;
    SetShown(slot.Multiplier, badge);
    // The quantity above stays the base amount and the badge carries the factor. The cast makes
    // 2.0 read "x2" instead of a string of decimals.
    if (badge) SetText(slot.MultiplierLbl, "x" + std::to_string(static_cast<int>(multiplier)));
  };
  if (data.GoldPrize >= 1) fill(0, data.GoldPrize, Centinelas::DRMultiplier());
  if (data.MoneyPrize >= 1) fill(1, data.MoneyPrize, Centinelas::DRMultiplier());
  if (data.ExperiencePrize > 0) fill(2, data.ExperiencePrize, Centinelas::XPMultiplier());
  // Slots left over are switched off, because an earlier task may have filled them.
  for (; s < Prizes.size(); ++s) {
    if (engine::Image* icon = Prizes[s].PrizeImage.get()) icon->setEnabled(false);
    SetEnabled(Prizes[s].PrizeQtyText, false);
    SetShown(Prizes[s].Multiplier, false);
  }
}

void DailyRewardItemUI::Refresh() {
  bool complete = DailyRewardUtils::IsCompleted(data);
  // Completion is saved the first time it is noticed, so later refreshes take it from the save
  // without checking the counter again.
  if (!complete && DailyRewardUtils::CheckCompletion(data)) {
    DailyRewardUtils::SetCompleted(data);
    complete = true;
  }
  // The saved state overrides the member, which the timer routine watches to know when to stop.
  claimed = DailyRewardUtils::IsRewardClaimed(data);
  SetText(CompletionLabel, Progress(data));
  SetEnabled(CompletedLabel, !claimed);
  SetEnabled(CompletionLabel, !claimed);
  SetEnabled(TimerLabel, !claimed);
  SetShown(ClaimedMark, claimed);
  // The button can be pressed only for a completed task; a claimed one has it hidden altogether a
  // few lines below.
  if (engine::Button* bt = ClaimBt.get()) bt->SetInteractable(complete);
  if (engine::Text* label = ClaimBtText.get())
    label->color =
        complete ? Centinelas::_color(Centinelas::enumcolores::azul_oscuro_casinegro, 255).ToColor()
                 : Centinelas::_color(Centinelas::enumcolores::azul_oscuro, 75).ToColor();
  if (engine::Button* bt = ClaimBt.get()) bt->gameObject()->SetActive(!claimed);
  SetShown(Rewards, !claimed);
  if (engine::Toggle* toggle = ToggleClaimed.get()) toggle->SetIsOnWithoutNotify(claimed);
  if (engine::Image* bg = CompletedBg.get()) bg->gameObject()->SetActive(claimed);
  // Three cases follow: a claimed task is finished here, a completed one gets its highlight and no
  // countdown, and an open one gets the countdown if the task asks for it.
  if (complete && claimed) return;
  if (complete) {
    SetShown(CompletionNotClaimedEffect, true);
    if (engine::Image* extra = BtExtraImage.get()) extra->color = EnabledColor;
    return;
  }
  if (showTimer) {
    // The text is set at once because the routine waits a second before its first write.
    SetText(TimerLabel, DailyRewardUtils::TimeLeftToString());
    StartRoutine(&DailyRewardItemUI::timer);
  } else if (engine::Text* t = TimerLabel.get()) {
    t->setEnabled(false);
    // The label's object goes off as well, so nothing of the countdown remains for tasks without a
    // timer.
    t->gameObject()->SetActive(false);
  }
  SetShown(CompletionNotClaimedEffect, false);
  if (engine::Image* extra = BtExtraImage.get()) extra->color = DisabledColor;
}

engine::Routine<> DailyRewardItemUI::timer() {
  bool colon = true;
  // The condition is tested between ticks, so after a claim the loop would write at most once
  // more; OnClaimed also stops it outright.
  while (!claimed) {
    co_await engine::WaitSeconds(1);
    const engine::TimeSpan left = DailyRewardUtils::TimeLeft();
    // The separator alternates between a colon and a space each second, which makes it blink:
    // "5H:12MIN", then "5H 12MIN".
    SetText(TimerLabel, TextFormat::Format(colon ? "{0}H:{1}MIN" : "{0}H {1}MIN", left.Hours(),
                                           left.Minutes()));
    colon = !colon;
  }
}

void DailyRewardItemUI::OnClaimed() {
  // The flag and the disabled button come first, so the button takes no second press while the
  // animation plays.
  claimed = true;
  if (engine::Button* bt = ClaimBt.get()) bt->SetInteractable(false);
  SetShown(ClaimAnimation, true);
  if (engine::Image* bg = CompletedBg.get()) bg->gameObject()->SetActive(true);
  // The claim is saved before the amounts are credited, so the task already counts as claimed when
  // the bar changes.
  DailyRewardUtils::SetClaimed(data);
  CanvasUIUpper* bar = Upper.get() ? Upper.get() : CanvasUIUpper::instance();
  if (bar) {
    // The task holds base amounts; the multiplier is applied only here, at the moment of payment.
    if (data.MoneyPrize > 0) bar->AddMoney(DailyRewardUtils::Multiplied(data.MoneyPrize));
    if (data.GoldPrize > 0) bar->AddGold(DailyRewardUtils::Multiplied(data.GoldPrize));
    if (data.ExperiencePrize > 0)
      bar->AddExperience(DailyRewardUtils::Multiplied(data.ExperiencePrize), false);
  }
  OnReward_Claimed.Invoke(this);
  // Stopping must precede the start below, or it would end the delayed refresh too. It also ends
  // the countdown and any running fade.
  StopAllRoutines();
  StartRoutine(&DailyRewardItemUI::refreshAfter, ClaimDelay);
}

engine::Routine<> DailyRewardItemUI::refreshAfter(float seconds) {
  // The wait leaves the claim animation on screen before Refresh hides the button and the rewards.
  co_await engine::WaitSeconds(seconds);
  Refresh();
}

void DailyRewardItemUI::FadeIn() {
  StartRoutine(&DailyRewardItemUI::fade, 1.0f);
}

void DailyRewardItemUI::FadeOut() {
  StartRoutine(&DailyRewardItemUI::fade, 0.0f);
}

engine::Routine<> DailyRewardItemUI::fade(float target) {
  engine::CanvasGroup* group = canvas.get();
  if (!group) co_return;
  const float from = group->alpha;
  // The distance in alpha serves as the duration in seconds, so the speed is constant: from 0.25
  // to 1 takes 0.75 s. At the target already, the duration is 0 and the loop with its division is
  // skipped.
  const float duration = std::fabs(from - target);
  for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
    // The group is looked up again on each frame, as it may be gone after a suspension.
    if (engine::CanvasGroup* g = canvas.get()) g->alpha = from + (target - from) * (t / duration);
    co_await engine::NextFrame();
  }
  // The last step of the loop stops short of the target, so the exact value is set here.
  if (engine::CanvasGroup* g = canvas.get()) g->alpha = target;
}

void DailyRewardItemUI::describe(engine::TypeBuilder<DailyRewardItemUI>& t) {
  using C = DailyRewardItemUI;
  // Only authored references and settings are registered; the task, the claimed flag and what
  // Awake finds are set at run time.
  t.field("PrizeTypes", &C::PrizeTypes)
      .field("Prizes", &C::Prizes)
      .field("TaskNameLabel", &C::TaskNameLabel)
      .field("CompletedLabel", &C::CompletedLabel)
      .field("CompletionLabel", &C::CompletionLabel)
      .field("TimerLabel", &C::TimerLabel)
      .field("CompletionNotClaimedEffect", &C::CompletionNotClaimedEffect)
      .field("ClaimedMark", &C::ClaimedMark)
      .field("Rewards", &C::Rewards)
      .field("ClaimAnimation", &C::ClaimAnimation)
      .field("ClaimBt", &C::ClaimBt)
      .field("ClaimBtText", &C::ClaimBtText)
      .field("BtExtraImage", &C::BtExtraImage)
      .field("ToggleClaimed", &C::ToggleClaimed)
      .field("CompletedBg", &C::CompletedBg)
      .field("EnabledColor", &C::EnabledColor)
      .field("DisabledColor", &C::DisabledColor)
      .field("ClaimDelay", &C::ClaimDelay)
      .method("OnClaimed", &C::OnClaimed)
      .method("FadeIn", &C::FadeIn)
      .method("FadeOut", &C::FadeOut);
}
ENGINE_TYPE(DailyRewardItemUI);
