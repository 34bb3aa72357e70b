/*
 * Turns damage reports into the panel's texts, its opening and its final hiding, and poses its
 * parts along easing curves. Start records the rest position and the rest scale, then puts the
 * panel into its hidden pose; Animate computes poses from those two records, so Start has to run
 * before the first animation. updateText goes through updateDamage, which opens or hides the panel
 * by way of the base class. EaseValue chooses the curve for Animate, and the equations below it
 * depend on nothing but their arguments.
 */
#include "combat/special_enemies/canvas_enemy.h"

#include <algorithm>
#include <cmath>

#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void CanvasEnemy::Start() {
  tr_ = transform();
  if (engine::RectTransform* rect = CanvasRect.get()) {
    // The rest position is read before the next line overwrites it; a second run of Start would
    // record the hidden pose as the rest pose.
    localpos_ = rect->localPosition();
    rect->setLocalPosition(engine::Vector3(0, 0, 0));
  }
  if (engine::CanvasGroup* g = canvasgroup.get()) g->alpha = 0;
  if (engine::Transform* box = bgbox.get()) {
    bgbox_initialScale_ = box->localScale();
    // Only x goes to 0, because the box grows sideways; y and z keep their rest scale.
    box->setLocalScale(engine::Vector3(0, bgbox_initialScale_.y, bgbox_initialScale_.z));
  }
  if (engine::GameObject* detail = showhidebgbox.get()) detail->SetActive(false);
}

void CanvasEnemy::updateText(float damage, const std::string& rango) {
  if (engine::Text* label = damage_text.get()) label->text = rango;
  updateDamage(damage);
}

void CanvasEnemy::updateDamage(float damage) {
  // Nothing clears isDamaged_, so a later report leaves the value text as it was and puts the
  // alpha back to 0.
  if (isDamaged_) {
    if (engine::CanvasGroup* g = canvasgroup.get()) g->alpha = 0;
    return;
  }
  engine::Text* value = damage_value_text.get();
  if (isPorcentaje) {
    if (value) value->text = PercentLeft(damage);
    // A loss of 0.98 still opens the panel; 0.99 falls through to the destroyed case.
    if (damage < kDestroyedShare) {
      ShowUnlessBusy();
      return;
    }
  } else {
    // Rounded up, so a target with 0.2 left shows 1 and not 0 while it is still alive.
    if (value) value->text = std::to_string(static_cast<int>(std::ceil(damage)));
    if (damage > 0) {
      ShowUnlessBusy();
      return;
    }
  }
  isDamaged_ = true;
  hidePanel();
}

// With the default time of 0.5 s, seconds = 0.25 gives t = 0.5. The result stays true while the
// curve is below its end, 1 + delayTimeBet, so the lagging slide has room to finish.
bool CanvasEnemy::Animate(float seconds, bool showing) {
  const float t = seconds / countertimeTotal_;
  engine::CanvasGroup* group = canvasgroup.get();
  engine::RectTransform* rect = CanvasRect.get();
  engine::Transform* box = bgbox.get();
  engine::GameObject* detail = showhidebgbox.get();
  const engine::Vector3& rest = bgbox_initialScale_;
  float v = 0;
  if (showing) {
    v = EaseValue(EaseModeIn, t);
    // easeInBack dips below 0 first: at t = 0.25, with an end of 1.2, v is about -0.077, and the
    // clamp keeps the alpha at 0.
    if (group) group->alpha = Clamp01(v);
    // At v = 0.6 and a delay of 0.2 the alpha is 0.6 but the slide is at 0.4; it arrives when v
    // reaches 1.2.
    if (rect) rect->setLocalPosition(localpos_ * Clamp01(v - delayTimeBet));
    if (box) box->setLocalScale(engine::Vector3(Clamp01(v) * rest.x, rest.y, rest.z));
    if (detail && v > 0.9f) detail->SetActive(true);
  } else {
    v = EaseValue(EaseModeOut, t);
    // While hiding, the slide stays at rest until v passes delayTimeBet: at v = 0.6 it is at 0.6
    // of the way while the alpha is already 0.4.
    if (rect) rect->setLocalPosition(localpos_ * Clamp01(delayTimeBet + 1 - v));
    if (group) group->alpha = Clamp01(1 - v);
    // Only the lower end is limited, so a v of -0.077 widens the box to about 1.08 of its rest
    // width before it shrinks.
    if (box) box->setLocalScale(engine::Vector3(std::max(0.0f, 1 - v) * rest.x, rest.y, rest.z));
    // The curve starts at 0, so the detail goes off at the beginning of the hide.
    if (detail && v < 0.1f) detail->SetActive(false);
  }
  return v < 1 + delayTimeBet;
}

float CanvasEnemy::EaseValue(tipoEase mytipo, float t) const {
  const float end = 1 + delayTimeBet;
  switch (mytipo) {
    case tipoEase::easeInBack:
      return easeInBack(0, end, t);
    case tipoEase::easOutBack:
      return easeOutBack(0, end, t);
    case tipoEase::spring:
      return spring(0, end, t);
    case tipoEase::easeOutCubic:
      return easeOutCubic(0, end, t);
    case tipoEase::easeOutBounce:
      return easeOutBounce(0, end, t);
    case tipoEase::easeOutElastic:
      return easeOutElastic(0, end, t);
  }
  return t;  // a curve number no template should carry: linear
}

// The bracket is negative while value is below s / (s + 1), about 0.63, which makes the curve back
// up before it moves to end.
float CanvasEnemy::easeInBack(float start, float end, float value) {
  const float d = end - start;
  const float s = kBackOvershoot;
  return d * value * value * ((s + 1) * value - s) + start;
}

// Runs past end and settles back: from 0 to 1, value 0.5 gives u = -0.5 and a result of about
// 1.088.
float CanvasEnemy::easeOutBack(float start, float end, float value) {
  const float d = end - start;
  const float s = kBackOvershoot;
  const float u = value - 1;
  return d * (u * u * ((s + 1) * u + s) + 1) + start;
}

float CanvasEnemy::spring(float start, float end, float value) {
  // Without the clamp a value above 1 would raise a negative base to the power 2.2, which is not a
  // number.
  const float c = Clamp01(value);
  const float shaped = (std::sin(c * kPi * (0.2f + 2.5f * c * c * c)) * std::pow(1 - c, 2.2f) + c) *
                       (1 + 1.2f * (1 - c));
  return start + (end - start) * shaped;
}

float CanvasEnemy::easeOutCubic(float start, float end, float value) {
  const float u = value - 1;
  return (end - start) * (u * u * u + 1) + start;
}

float CanvasEnemy::easeOutSine(float start, float end, float value) {
  return (end - start) * std::sin(value * kPi / 2) + start;
}

// Four parabolas that meet at 1: k / (w * w) is 1, so the first arc reaches end at value 1 / w,
// and the later ones dip to 0.75, 0.9375 and 0.984375.
float CanvasEnemy::easeOutBounce(float start, float end, float value) {
  constexpr float k = 7.5625f;
  constexpr float w = 2.75f;
  float b;
  if (value < 1 / w) {
    b = k * value * value;
  } else if (value < 2 / w) {
    const float u = value - 1.5f / w;
    b = k * u * u + 0.75f;
  } else if (value < 2.5f / w) {
    const float u = value - 2.25f / w;
    b = k * u * u + 0.9375f;
  } else {
    const float u = value - 2.625f / w;
    b = k * u * u + 0.984375f;
  }
  return (end - start) * b + start;
}

float CanvasEnemy::easeOutElastic(float start, float end, float value) {
  const float d = end - start;
  if (value == 0) return start;
  // The decaying wave is still d / 2048 at value 1, so the end is returned directly to land on it
  // exactly.
  if (value == 1) return start + d;
  constexpr float period = 0.3f;
  constexpr float shift = period / 4;
  return d * std::pow(2.0f, -10 * value) * std::sin((value - shift) * (2 * kPi) / period) + d +
         start;
}

std::string CanvasEnemy::LevelLabel(float initialHealth) {
  return "Lv" + std::to_string(Centinelas::levelenemy(initialHealth));
}

// The run-time state (localpos_, bgbox_initialScale_, isDamaged_) is not registered; Start and
// updateDamage fill it.
void CanvasEnemy::describe(engine::TypeBuilder<CanvasEnemy>& t) {
  using C = CanvasEnemy;
  t.base<SlideInPanel>()
      .field("EaseModeIn", &C::EaseModeIn)
      .field("EaseModeOut", &C::EaseModeOut)
      .field("canvasgroup", &C::canvasgroup)
      .field("CanvasRect", &C::CanvasRect)
      .field("bgbox", &C::bgbox)
      .field("showhidebgbox", &C::showhidebgbox)
      .field("damage_text", &C::damage_text)
      .field("damage_value_text", &C::damage_value_text)
      .field("delayTimeBet", &C::delayTimeBet)
      .field("isPorcentaje", &C::isPorcentaje);
}
ENGINE_TYPE(CanvasEnemy);
