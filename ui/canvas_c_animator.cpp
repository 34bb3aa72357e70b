/*
 * Slides a panel, and optionally a linked one, between its resting place and a point off to one
 * side. Activar and Desactivar set the start, the target and the isShowing or isHiding flag, and
 * reset the clock; Update then moves the panels on game time and switches them off at the end of a
 * slide-out. Activar has to come first: it records the resting positions and sets isActivo,
 * without which Update does nothing.
 */
#include "ui/canvas_c_animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/rect_transform.h"

using engine::Vector3;

namespace {

using Move = CanvasCAnimator::TipoMovement;

// The first direction in the name decides where a slide-in begins, as an offset from the resting
// place: fromDownToRight starts 250 below.
Vector3 EntryOffset(Move m) {
  switch (m) {
    case Move::fromLeftToLeft:
    case Move::fromLeftToRight:
      return {-180, 0, 0};
    case Move::fromRightToLeft:
    case Move::fromRightToRight:
      return {180, 0, 0};
    case Move::fromDownToDown:
    case Move::fromDownToUp:
    case Move::fromDownToRight:
    case Move::fromDownToLeft:
      return {0, -250, 0};
    case Move::fromUpToUp:
    case Move::fromUpToDown:
      return {0, 250, 0};
    case Move::ninguno:
      break;
  }
  return {};
}

// The second direction in the name decides where a slide-out goes: fromDownToRight leaves 180 to
// the right.
Vector3 ExitOffset(Move m) {
  switch (m) {
    case Move::fromLeftToLeft:
    case Move::fromRightToLeft:
    case Move::fromDownToLeft:
      return {-180, 0, 0};
    case Move::fromLeftToRight:
    case Move::fromRightToRight:
    case Move::fromDownToRight:
      return {180, 0, 0};
    case Move::fromDownToDown:
    case Move::fromUpToDown:
      return {0, -250, 0};
    case Move::fromDownToUp:
    case Move::fromUpToUp:
      return {0, 250, 0};
    case Move::ninguno:
      break;
  }
  return {};
}

void Show(engine::Transform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}

}  // namespace

// Maps 0 to 0 and 1 to 1, but the back eases leave that range on the way: at t = 0.5 easeInBack
// gives about -0.088, so the panel first backs off, and easeOutBack about 1.088, so it overshoots
// and returns.
float CanvasCAnimator::Ease(TipoEase type, float t) {
  switch (type) {
    case TipoEase::easeInBack:
      return t * t * (2.70158f * t - 1.70158f);
    case TipoEase::easeOutBack: {
      const float u = t - 1;
      return u * u * (2.70158f * u + 1.70158f) + 1;
    }
    case TipoEase::easeOutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case TipoEase::easeOutBounce:
      // Four parabolas that meet at 1, the later ones shallower, which gives the look of ever
      // smaller bounces.
      if (t < 1 / 2.75f) return 7.5625f * t * t;
      if (t < 2 / 2.75f) {
        const float u = t - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
      }
      if (t < 2.5f / 2.75f) {
        const float u = t - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
      } else {
        const float u = t - 2.625f / 2.75f;
        return 7.5625f * u * u + 0.984375f;
      }
    case TipoEase::spring: {
      const float s = t < 0 ? 0 : t > 1 ? 1 : t;
      constexpr float kPi = 3.14159265f;
      return (s + std::sin(kPi * s * (0.2f + 2.5f * s * s * s)) * std::pow(1 - s, 2.2f)) *
             (1 + 1.2f * (1 - s));
    }
    case TipoEase::linear:
      break;
  }
  return t;
}

void CanvasCAnimator::Activar() {
  engine::RectTransform* rect = myrect.get();
  engine::RectTransform* linked = myrect_vinculado.get();
  // Taken before the panel is first moved; recorded later, the offset place could be taken for the
  // resting one.
  if (firstTimeActive) {
    firstTimeActive = false;
    if (rect) original_pos = rect->localPosition();
    if (linked) original_pos_vinculado = linked->localPosition();
  }
  isActivo = isShowing = true;
  isHiding = false;
  countertime = 0;
  Show(rect, true);
  if (engine::GameObject* cam = CamaraAsociada.get()) cam->SetActive(true);
  Show(linked, true);
  if (_movimiento == TipoMovement::ninguno) return;
  const Vector3 offset = EntryOffset(_movimiento);
  target_localpos = original_pos;
  // Starts from the stored resting place and not the current one, so repeated slides do not drift
  // and a slide-in can cut off a slide-out.
  start_localpos = original_pos + offset;
  if (rect) rect->setLocalPosition(start_localpos);
  target_localpos_vinculado = original_pos_vinculado;
  start_localpos_vinculado = original_pos_vinculado + offset;
  if (linked) linked->setLocalPosition(start_localpos_vinculado);
}

// Starts from where the panel is now, so a slide-in that is cut short turns back without a jump.
// With ninguno nothing moves, but Update still waits out the duration before hiding.
void CanvasCAnimator::Desactivar() {
  isHiding = true;
  isShowing = false;
  countertime = 0;
  if (_movimiento == TipoMovement::ninguno) return;
  const Vector3 offset = ExitOffset(_movimiento);
  if (engine::RectTransform* rect = myrect.get()) {
    start_localpos = rect->localPosition();
    target_localpos = start_localpos + offset;
  }
  if (engine::RectTransform* linked = myrect_vinculado.get()) {
    start_localpos_vinculado = linked->localPosition();
    target_localpos_vinculado = start_localpos_vinculado + offset;
  }
}

void CanvasCAnimator::UpdateCam(Vector3 newpos) {
  if (engine::GameObject* cam = CamaraAsociada.get()) cam->transform()->setPosition(newpos);
}

void CanvasCAnimator::UpdateLookCam(Vector3 newpos) {
  if (engine::GameObject* cam = CamaraAsociada.get()) cam->transform()->LookAt(newpos);
}

void CanvasCAnimator::Update() {
  if (!isActivo || (!isShowing && !isHiding)) return;
  countertime += engine::Time::deltaTime();
  // A duration of 0 or less ends the slide on the first update.
  const float t = countertimeTotal > 0 ? countertime / countertimeTotal : 1;
  const float c = Ease(isShowing ? _tipoEaseIn : _tipoEaseOut, t);
  engine::RectTransform* rect = myrect.get();
  engine::RectTransform* linked = myrect_vinculado.get();
  if (_movimiento != TipoMovement::ninguno) {
    if (rect) rect->setLocalPosition(target_localpos * c + start_localpos * (1 - c));
    if (linked)
      linked->setLocalPosition(target_localpos_vinculado * c + start_localpos_vinculado * (1 - c));
  }
  if (t < 1) return;
  isShowing = false;
  // A finished slide-in leaves the panel shown; the code below is for slide-outs.
  if (!isHiding) return;
  isHiding = false;
  Show(rect, false);
  Show(linked, false);
  if (engine::GameObject* cam = CamaraAsociada.get()) cam->SetActive(false);
}

void CanvasCAnimator::OnDisable() {
  engine::Debug::Log("CanvasCAnimator off: " + gameObject()->name());
  // Stops a slide that is cut off by disabling; Activar has to be called before Update moves
  // anything again.
  isActivo = false;
}

void CanvasCAnimator::OnBecameVisible() {
  engine::Debug::Log("CanvasCAnimator visible: " + gameObject()->name());
}

void CanvasCAnimator::OnBecameInvisible() {
  engine::Debug::Log("CanvasCAnimator invisible: " + gameObject()->name());
}

void CanvasCAnimator::describe(engine::TypeBuilder<CanvasCAnimator>& t) {
  using C = CanvasCAnimator;
  t.field("myrect", &C::myrect)
      .field("CamaraAsociada", &C::CamaraAsociada)
      .field("myrect_vinculado", &C::myrect_vinculado)
      .field("_movimiento", &C::_movimiento)
      .field("countertimeTotal", &C::countertimeTotal)
      .field("_tipoEaseIn", &C::_tipoEaseIn)
      .field("_tipoEaseOut", &C::_tipoEaseOut)
      .method("Activar", &C::Activar)
      .method("Desactivar", &C::Desactivar);
}
ENGINE_TYPE(CanvasCAnimator);
