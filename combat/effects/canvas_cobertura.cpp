/*
 * Turns a cover's damaged share into the badge's text, colours and bar, and supplies the two
 * animations that bring the badge in and out. `updateText` sets the content and asks the inherited
 * panel to show itself; the panel's motion comes from `Animate`, which places the badge relative
 * to the position stored in `Start`.
 */
#include "combat/effects/canvas_cobertura.h"

#include <algorithm>

#include "core/centinelas.h"
#include "core/ease_function.h"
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
  // The resting place is taken once. `Place` sets positions from it rather than from the current
  // one, so repeated showings do not drift.
  localpos_ = transform()->localPosition();
  if (engine::CanvasGroup* g = canvasgroup.get()) g->alpha = 0;
}

void CanvasCobertura::updateText(float damage) {
  if (isDamaged) return;
  lostShare = damage;
  if (damage < kNoCoverFrom) {
    ShowUnlessBusy();
  } else {
    // Set before showing, so later calls return at the top and the hide below is scheduled only
    // once.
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
  if (text) text->text = PercentLeft(damage);
  // The bar shows what is left: a damaged share of 0.3 fills it to 0.7.
  if (bar) bar->setFillAmount(std::max(0.0f, 1 - damage));
}

bool CanvasCobertura::Animate(float seconds, bool showing) {
  const float t = seconds / kAnimationSeconds;
  const float h = DeArribaAbajo ? kTravel : -kTravel;
  if (showing) {
    // The bounce drives both alpha and height: at e = 0.8 the badge is 80% opaque and 0.1 from its
    // place.
    const float e = EaseFunction::EaseValue(EaseFunction::tipoEase::easeOutBounce, t);
    Place(e, (1 - e) * h);  // arrives from h above its place
    return e < 1;
  }
  // The way out is linear: after 0.25 s, t is 0.5, so the alpha is 0.5 and the badge is 0.25 away
  // from its place.
  Place(1 - t, t * h);
  return t < 1;
}

void CanvasCobertura::Place(float alpha, float offset) {
  // The last frame of the fade can have t above 1, which would make the alpha negative.
  if (engine::CanvasGroup* g = canvasgroup.get()) g->alpha = std::clamp(alpha, 0.0f, 1.0f);
  transform()->setLocalPosition(localpos_ + engine::Vector3(0, offset, 0));
}

void CanvasCobertura::describe(engine::TypeBuilder<CanvasCobertura>& t) {
  using C = CanvasCobertura;
  t.base<SlideInPanel>()
      .field("canvasgroup", &C::canvasgroup)
      .field("damage_value_text", &C::damage_value_text)
      .field("image_bg", &C::image_bg)
      .field("image_icon", &C::image_icon)
      .field("image_filldamage", &C::image_filldamage)
      .field("DeArribaAbajo", &C::DeArribaAbajo)
      .field("isDamaged", &C::isDamaged);
}
ENGINE_TYPE(CanvasCobertura);
