/*
 * Tracks a panel's show and hide as flags plus one timer, which either request restarts and Update
 * feeds to the derived class's Animate until it reports the end.
 */
#include "combat/effects/slide_in_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/registry/type_builder.h"

void SlideInPanel::ShowPanel() {
  if (actionShow_) return;
  countertime_ = 0;
  actionHide_ = false;
  actionShow_ = true;
  isAction_ = true;
  // Drops a hide left from an earlier showing, which would cut this one short.
  CancelInvoke("hidePanel");
  Invoke("hidePanel", kShownSeconds);
}

void SlideInPanel::hidePanel() {
  if (actionHide_) return;
  countertime_ = 0;
  actionHide_ = true;
  isAction_ = true;
  actionShow_ = false;
}

void SlideInPanel::ShowUnlessBusy() {
  if (!actionShow_ && !isAction_) ShowPanel();
}

void SlideInPanel::Update() {
  if (!isAction_) return;
  countertime_ += engine::Time::deltaTime();
  // `actionShow_` stays set, marking the panel as shown.
  if (!Animate(countertime_, actionShow_)) isAction_ = false;
}

std::string SlideInPanel::PercentLeft(float lost) {
  // A loss of 0.301 rounds up to 31 and gives "69%".
  return std::to_string(std::max(0, 100 - static_cast<int>(std::ceil(lost * 100)))) + "%";
}

void SlideInPanel::describe(engine::TypeBuilder<SlideInPanel>& t) {
  t.method("ShowPanel", &SlideInPanel::ShowPanel).method("hidePanel", &SlideInPanel::hidePanel);
}
ENGINE_TYPE(SlideInPanel);
