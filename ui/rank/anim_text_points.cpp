/*
 * Animates the dots after a label with an endless routine. Each step rebuilds the text from the
 * stored base, so dots do not pile up.
 */
#include "ui/rank/anim_text_points.h"

#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

void AnimTextPoints::Start() {
  if (engine::Text* label = TextToAnim.get()) baseText = label->text;
}

void AnimTextPoints::OnEnable() {
  if (AnimOnEnable) PlayAnim();
}

void AnimTextPoints::PlayAnim() {
  // Without this stop, two routines would write the same label in turn.
  if (dots_.valid()) dots_.Stop();
  if (!gameObject()->activeInHierarchy()) return;  // they start when it is enabled
  dots_ = StartRoutine(Dots());
}

engine::Routine<> AnimTextPoints::Dots() {
  static constexpr const char* kDots[] = {".", "..", "...", ""};
  // Waiting before the first write lets Start read the plain text when OnEnable has started the
  // routine first.
  co_await engine::WaitSeconds(PointsTime);
  for (;;) {
    for (const char* dots : kDots) {
      if (engine::Text* label = TextToAnim.get())
        label->text = LoadLanguage::gettext(baseText) + dots;
      co_await engine::WaitSeconds(PointsTime);
    }
  }
}

void AnimTextPoints::describe(engine::TypeBuilder<AnimTextPoints>& t) {
  t.field("PointsTime", &AnimTextPoints::PointsTime)
      .field("TextToAnim", &AnimTextPoints::TextToAnim)
      .field("AnimOnEnable", &AnimTextPoints::AnimOnEnable)
      .method("PlayAnim", &AnimTextPoints::PlayAnim);
}
ENGINE_TYPE(AnimTextPoints);
