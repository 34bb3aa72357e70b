#include "combat/effects/canvas_cobertura.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/centinelas.h"
#include "core/ease_function.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace {
engine::Color Palette(Centinelas::enumcolores c, int alpha) {
  return engine::Color(Centinelas::_color(c, alpha));
}
}  // namespace

void CanvasCobertura::Start() {
  localpos_ = transform()->localPosition();
  if (engine::CanvasGroup* g = canvasgroup.get()) g->alpha = 0;
}

void CanvasCobertura::updateText(float damage) {
  if (isDamaged) return;
  lostShare = damage;
  if (damage < kNoCoverFrom) {
    if (!actionShow_ && !isAction_) ShowPanel();
  } else {
    isDamaged = true;
    ShowPanel();
    Invoke("hidePanel", kNoCoverSeconds);
  }
  engine::Image* bg = image_bg.get();
  engine::Image* icon = image_icon.get();
  engine::Text* text = damage_value_text.get();
  engine::Image* bar = image_filldamage.get();
  if (isDamaged) {
    if (bg) bg->color = Palette(Centinelas::enumcolores::rojo, 150);
    if (icon) icon->color = Palette(Centinelas::enumcolores::negro, 250);
    if (text) text->text = "NO COVER";
    if (bar) bar->setFillAmount(0);
    return;
  }
  const engine::Color blue = Palette(Centinelas::enumcolores::azul, 140);
  if (bg) bg->color = blue;
  if (icon) icon->color = blue;
  if (text) {
    const int left = std::max(0, 100 - static_cast<int>(std::ceil(damage * 100)));
    text->text = std::to_string(left) + "%";
  }
  if (bar) bar->setFillAmount(std::max(0.0f, 1 - damage));
}

void CanvasCobertura::ShowPanel() {
  if (actionShow_) return;
  countertime_ = 0;
  actionHide_ = false;
  actionShow_ = true;
  isAction_ = true;
  CancelInvoke("hidePanel");
  Invoke("hidePanel", kShownSeconds);
}

void CanvasCobertura::hidePanel() {
  if (actionHide_) return;
  countertime_ = 0;
  actionHide_ = true;
  isAction_ = true;
  actionShow_ = false;
}

void CanvasCobertura::Update() {
  if (!isAction_) return;
  countertime_ += engine::Time::deltaTime();
  const float t = countertime_ / kAnimationSeconds;
  const float h = DeArribaAbajo ? kTravel : -kTravel;
  if (actionShow_) {
    const float e = EaseFunction::EaseValue(EaseFunction::tipoEase::easeOutBounce, t);
    Place(e, (1 - e) * h);  // arrives from h above its place
    if (e >= 1) isAction_ = false;
  } else {
    Place(1 - t, t * h);
    if (t >= 1) isAction_ = false;
  }
}

void CanvasCobertura::Place(float alpha, float offset) {
  if (engine::CanvasGroup* g = canvasgroup.get()) g->alpha = std::clamp(alpha, 0.0f, 1.0f);
  transform()->setLocalPosition(localpos_ + engine::Vector3(0, offset, 0));
}

void CanvasCobertura::describe(engine::TypeBuilder<CanvasCobertura>& t) {
  using C = CanvasCobertura;
  t.field("canvasgroup", &C::canvasgroup)
      .field("damage_value_text", &C::damage_value_text)
      .field("image_bg", &C::image_bg)
      .field("image_icon", &C::image_icon)
      .field("image_filldamage", &C::image_filldamage)
      .field("DeArribaAbajo", &C::DeArribaAbajo)
      .field("isDamaged", &C::isDamaged)
      .method("ShowPanel", &C::ShowPanel)
      .method("hidePanel", &C::hidePanel);
}
ENGINE_TYPE(CanvasCobertura);
