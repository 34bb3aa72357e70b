/*
 * Moves the four crosshair arms toward a spread distance frame by frame and runs a short coroutine
 * that shows them, with a hit marker, around each shot. isMirillaActiva gates both Update and
 * UpdateRadius, so an idle crosshair ignores new spread values and leaves its arms where they
 * were. The mode methods only store the dot's alpha; SelectTarget or SetNoTarget must follow
 * before the new alpha is seen. ActivarMirilla does not show the arms: that is left to the flash
 * started by Shoot.
 */
#include "combat/player/mirilla_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

// An image that is not wired is skipped, so a canvas without some of the seven images still runs.
void Enable(engine::Image* img, bool enabled) {
  if (img) img->setEnabled(enabled);
}

void PlaceArm(engine::Image* img, float x, float y) {
  if (img) img->transform()->setLocalPosition(engine::Vector3{x, y, 0});
}

}  // namespace

void MirillaController::Start() {
  Enable(mirillaPoint.get(), false);
  DesactivarMirilla();
  Enable(mirillasku.get(), false);
}

void MirillaController::Update() {
  if (!isMirillaActiva) return;
  // A spread above 1 is cut here, not in UpdateRadius: with the default offsets, 1.5 gives 743.5
  // and becomes 500.
  TargetOffset = engine::Mathf::Clamp(TargetOffset, minOffset, MaxOffset);
  // At a frame time of 0.02 s the factor is 0.5, so half of the remaining gap closes in that
  // frame.
  actualOffset = engine::Mathf::Lerp(actualOffset, TargetOffset, engine::Time::deltaTime() * 25);
  PlaceArm(mirillaUp.get(), 0, actualOffset);
  PlaceArm(mirillaDown.get(), 0, -actualOffset);
  PlaceArm(mirillaLeft.get(), -actualOffset, 0);
  PlaceArm(mirillaRight.get(), actualOffset, 0);
}

void MirillaController::SetArmsEnabled(bool enabled) {
  Enable(mirillaUp.get(), enabled);
  Enable(mirillaDown.get(), enabled);
  Enable(mirillaLeft.get(), enabled);
  Enable(mirillaRight.get(), enabled);
}

void MirillaController::ActivarMirilla() {
  isMirillaActiva = true;
  Enable(mirillaDefaultPoint.get(), true);
  targetAlphaMirilla = 0.3f;
}

void MirillaController::DesactivarMirilla() {
  isMirillaActiva = false;
  SetArmsEnabled(false);
  Enable(mirillaDefaultPoint.get(), true);
  targetAlphaMirilla = 0.95f;
}

void MirillaController::OcultarMirilla() {
  DesactivarMirilla();
  targetAlphaMirilla = 0;
}

void MirillaController::SelectTarget() {
  if (engine::Image* dot = mirillaDefaultPoint.get())
    dot->SetColor(engine::Color{1, 0, 0, targetAlphaMirilla});
}

void MirillaController::SetNoTarget() {
  if (engine::Image* dot = mirillaDefaultPoint.get())
    dot->SetColor(engine::Color{1, 1, 1, targetAlphaMirilla});
}

void MirillaController::UpdateRadius(float radioTarget) {
  // With the default offsets 13 and 500, a spread of 0.5 gives 13 + 487 × 0.5 = 256.5.
  if (isMirillaActiva) TargetOffset = minOffset + (MaxOffset - minOffset) * radioTarget;
}

void MirillaController::Shoot(engine::Vector2 screenPoint, bool acierto) {
  StartRoutine(&MirillaController::Parpadeo, screenPoint, acierto);
}

engine::Routine<> MirillaController::Parpadeo(engine::Vector2 screenPoint, bool acierto) {
  // Moves the origin from the screen's corner to its centre: on a 1920 × 1080 screen the point
  // (960, 540) becomes (0, 0), and (1060, 540) becomes (100, 0).
  const engine::Vector2 relative{screenPoint.x - engine::Screen::width() / 2.0f,
                                 screenPoint.y - engine::Screen::height() / 2.0f};
  if (!isparpadeo) {
    isparpadeo = true;
    SetArmsEnabled(true);
  }
  if (engine::Image* marker = mirillaPoint.get()) {
    marker->setEnabled(true);
    if (engine::RectTransform* rt = marker->rectTransform()) rt->setAnchoredPosition(relative);
  }
  if (engine::Image* mark = mirillasku.get()) {
    // A miss sets a half-transparent white but leaves the mark disabled, so only the red of a hit
    // is shown.
    mark->SetColor(acierto ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 0.5f});
    mark->setEnabled(acierto);
  }
  co_await engine::WaitSeconds(0.1f);
  Enable(mirillasku.get(), false);
  Enable(mirillaPoint.get(), false);
  co_await engine::WaitSeconds(0.1f);
  isparpadeo = false;
  SetArmsEnabled(false);
}

void MirillaController::describe(engine::TypeBuilder<MirillaController>& t) {
  using C = MirillaController;
  t.field("mirillaDefaultPoint", &C::mirillaDefaultPoint)
      .field("mirillaPoint", &C::mirillaPoint)
      .field("mirillasku", &C::mirillasku)
      .field("mirillaUp", &C::mirillaUp)
      .field("mirillaDown", &C::mirillaDown)
      .field("mirillaLeft", &C::mirillaLeft)
      .field("mirillaRight", &C::mirillaRight)
      .field("isMirillaActiva", &C::isMirillaActiva)
      .field("radioMirilla", &C::radioMirilla)
      .field("minOffset", &C::minOffset)
      .field("MaxOffset", &C::MaxOffset)
      .field("actualOffset", &C::actualOffset)
      .field("TargetOffset", &C::TargetOffset)
      .field("targetAlphaMirilla", &C::targetAlphaMirilla)
      .field("isparpadeo", &C::isparpadeo);
}
ENGINE_TYPE(MirillaController);
