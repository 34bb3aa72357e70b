/*
 * Turns a weapon's numbers into bars on screen. WeaponStatsUI takes the weapon table's lowest and
 * highest values in Awake and hands them to the stepping bars, so the ranges have to be in place
 * before a weapon is shown. ShowWeaponStats then passes the raw values on, and each bar converts
 * its value to a step count and walks there in a routine. SelectedWeaponStats is a second path
 * that leaves the bars alone: it works out the fractions here and eases the slider images to them.
 */
#include "meta/cards/weapon_stats_ui.h"

#include <algorithm>
#include <cmath>

#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

// range stays positive in both directions, and StepCount measures from Min. SetRange(3, 1) gives
// reversed = true and range = 2.
void SteppingBar::SetRange(float min, float max) {
  Max = max;
  Min = min;
  reversed = min > max;
  range = reversed ? min - max : max - min;
}

// The position within the range goes through the curve and is then rounded to whole steps. With a
// range of 3 to 1, eight steps and the linear curve, 1.5 gives (3 - 1.5) / 2 = 0.75 and so 6
// steps. A range of zero width counts as position 0, which avoids dividing by zero.
int SteppingBar::StepCount(float val) const {
  const int count = static_cast<int>(steps.size());
  const float t = range != 0 ? (reversed ? Min - val : val - Min) / range : 0;
  int n = engine::Mathf::RoundToInt(CurveToSample.Evaluate(t) * static_cast<float>(count));
  // Without ZeroBased even the worst value keeps one step lit. The clamp below turns that back
  // into 0 for a bar without steps and caps values outside the range.
  if (n == 0 && !ZeroBased) n = 1;
  return std::clamp(n, 0, count);
}

void SteppingBar::Light(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(steps.size())) return;
  if (engine::Image* step = steps[static_cast<size_t>(index)].get())
    step->gameObject()->SetActive(on);
}

void SteppingBar::SetInitialValue(float val) {
  const int n = StepCount(val);
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) Light(i, i < n);
  currentIdx = n;
}

void SteppingBar::SetValue(float val) {
  const int n = StepCount(val);
  // The old routine has to end first, or two of them would switch the same steps.
  animation_.Stop();
  if (!gameObject()->activeInHierarchy()) {
    SetInitialValue(val);  // nothing can step an inactive bar
    return;
  }
  animation_ = StartRoutine(Animate(n));
}

engine::Routine<> SteppingBar::Animate(int target) {
  // from is a count, so it is also the index of the first step to light. Going from 2 to 5 lights
  // 2, 3 and 4; going from 5 to 2 unlights 4, 3 and 2.
  const int from = currentIdx;
  currentIdx = target;
  if (target >= from) {
    for (int i = from; i < target; ++i) {
      Light(i, true);
      co_await engine::WaitSeconds(kStepSeconds);
    }
  } else {
    for (int i = from - 1; i >= target; --i) {
      Light(i, false);
      co_await engine::WaitSeconds(kStepSeconds);
    }
  }
}

void SteppingBar::SetColor(engine::Color c) {
  for (auto& step : steps)
    if (engine::Image* image = step.get()) image->color = c;
}

void SteppingBar::describe(engine::TypeBuilder<SteppingBar>& t) {
  using S = SteppingBar;
  // reversed and range are not listed because SetRange derives them; changing Min or Max alone
  // leaves both as they were.
  t.field("steps", &S::steps)
      .field("Min", &S::Min)
      .field("Max", &S::Max)
      .field("ZeroBased", &S::ZeroBased)
      .field("CurveToSample", &S::CurveToSample);
}
ENGINE_TYPE(SteppingBar);

void WeaponStatUI::describe(engine::TypeBuilder<WeaponStatUI>& t) {
  using W = WeaponStatUI;
  t.field("Name", &W::Name)
      .field("PositiveSlider", &W::PositiveSlider)
      .field("NegativeSlider", &W::NegativeSlider)
      .field("PositiveColor", &W::PositiveColor)
      .field("NegativeColor", &W::NegativeColor)
      .field("NeutralControl", &W::NeutralControl)
      .field("Bar", &W::Bar);
}
ENGINE_TYPE(WeaponStatUI);

void WeaponStatsUI::Awake() {
  weapons_ = LoadCartas::myweapons();
  if (!weapons_) return;
  const WeaponStats& lo = weapons_->MinimumValues;
  const WeaponStats& hi = weapons_->MaximumValues;
  const std::pair<WeaponStatUI*, std::pair<const WeaponStat*, const WeaponStat*>> stats[] = {
      {&DamageStat, {&lo.Damage, &hi.Damage}},
      {&ClipSizeStat, {&lo.ClipSize, &hi.ClipSize}},
      {&ReloadTimeStat, {&lo.ReloadTime, &hi.ReloadTime}},
      {&CadencyStat, {&lo.Cadency, &hi.Cadency}}};
  for (const auto& [stat, range] : stats)
    if (SteppingBar* bar = stat->Bar.get()) {
      // Starting at the bar's own Min means position 0: one lit step with the linear curve, or
      // none when ZeroBased is set.
      bar->SetRange(range.first->Value, range.second->Value);
      bar->SetInitialValue(range.first->Value);
    }
}

// Returns a pointer into the table's own list, so it is good only while that list stays unchanged.
// An unknown id or a missing table gives null, which the pointer overloads ignore.
const DataWeapon* WeaponStatsUI::Find(int id) {
  const DataWeapons* weapons = LoadCartas::myweapons();
  if (!weapons) return nullptr;
  for (const DataWeapon& w : weapons->weaponslist)
    if (w.id == id) return &w;
  return nullptr;
}

void WeaponStatsUI::ShowWeaponStats(const DataWeapon* weapon) {
  if (!weapon) return;
  const WeaponParams& p = weapon->WeaponParameters._params;
  if (SteppingBar* bar = DamageStat.Bar.get()) bar->SetValue(p.Damage());
  if (SteppingBar* bar = ClipSizeStat.Bar.get()) bar->SetValue(static_cast<float>(p.ClipSize()));
  if (SteppingBar* bar = ReloadTimeStat.Bar.get()) bar->SetValue(p.ReloadTime());
  if (SteppingBar* bar = CadencyStat.Bar.get()) bar->SetValue(p.Cadency());
}

void WeaponStatsUI::ShowWeaponStats(int id) {
  ShowWeaponStats(Find(id));
}

void WeaponStatsUI::SelectedWeaponStats(const DataWeapon* weapon) {
  const DataWeapons* weapons = LoadCartas::myweapons();
  if (!weapon || !weapons) return;
  // Ends fills still running, so that two never write the same image; a new fill starts from the
  // amount the old one had reached.
  StopAllRoutines();
  const WeaponParams& p = weapon->WeaponParameters._params;
  const WeaponStats& lo = weapons->MinimumValues;
  const WeaponStats& hi = weapons->MaximumValues;
  // A linear share of the span, without the bar's curve or a clamp. A reversed range needs no case
  // of its own because the signs cancel: for 3 to 1, 1.5 gives -1.5 / -2 = 0.75.
  auto placed = [](float v, const WeaponStat& min, const WeaponStat& max) {
    const float span = max.Value - min.Value;
    return span != 0 ? (v - min.Value) / span : 0.0f;
  };
  const std::pair<const WeaponStatUI*, float> fills[] = {
      {&DamageStat, placed(p.Damage(), lo.Damage, hi.Damage)},
      {&ClipSizeStat, placed(static_cast<float>(p.ClipSize()), lo.ClipSize, hi.ClipSize)},
      {&ReloadTimeStat, placed(p.ReloadTime(), lo.ReloadTime, hi.ReloadTime)},
      {&CadencyStat, placed(p.Cadency(), lo.Cadency, hi.Cadency)}};
  for (const auto& [stat, target] : fills)
    if (stat->PositiveSlider) StartRoutine(FillTo(stat->PositiveSlider, target));
}

void WeaponStatsUI::SelectedWeaponStats(int id) {
  SelectedWeaponStats(Find(id));
}

// The time grows with the distance: from 0.2 to 0.8 at a StatTime of 0.5 takes 0.3 s. With no
// distance the duration is 0, the loop is skipped and nothing is divided by it.
engine::Routine<> WeaponStatsUI::FillTo(engine::Ref<engine::Image> slider, float target) {
  engine::Image* image = slider.get();
  if (!image) co_return;
  const float from = image->fillAmount();
  const float duration = std::fabs(target - from) * StatTime;
  for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
    // The image may be destroyed during a wait, so it is fetched again on each pass.
    if (!(image = slider.get())) co_return;
    image->setFillAmount(engine::Mathf::SmoothStep(from, target, t / duration));
    co_await engine::NextFrame();
  }
  // The loop ends once t reaches duration, before the end value is drawn, so the exact target is
  // set here.
  if ((image = slider.get())) image->setFillAmount(target);
}

void WeaponStatsUI::describe(engine::TypeBuilder<WeaponStatsUI>& t) {
  using W = WeaponStatsUI;
  t.field("StatTime", &W::StatTime)
      .field("DamageStat", &W::DamageStat)
      .field("ClipSizeStat", &W::ClipSizeStat)
      .field("ReloadTimeStat", &W::ReloadTimeStat)
      .field("CadencyStat", &W::CadencyStat);
}
ENGINE_TYPE(WeaponStatsUI);
