/*
 * Turns drag movement into rotation, reading the first finger or the touch list when fingers are
 * down and the mouse otherwise. RotateOnTouch keeps a turning impulse that new movement replaces
 * and each frame shrinks, then rotates its own transform by it. SwipeRotationPlayer instead holds
 * absolute pitch and yaw: Start reads them from player, Apply changes them and writes them back.
 * For the mouse, both keep the last pointer position between frames and work from the difference.
 */
#include "ui/menu_models/model_rotation.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"

namespace {
engine::Vector2 MousePoint() {
  const engine::Vector3 m = engine::Input::mousePosition();
  return {m.x, m.y};
}
}  // namespace

// With a width of 1000 and the default 0.25, x = 249 is inside and x = 250 is outside.
// isfullscreen skips the test.
bool RotateOnTouch::InTouchArea(float x) const {
  return isfullscreen || x / static_cast<float>(engine::Screen::width()) < porcentageTouchXMin;
}

void RotateOnTouch::Update() {
  if (engine::Input::touchCount() == 0) {
    if (engine::Input::GetMouseButtonDown(0)) {
      dragging_ = true;
      // Starting from the press point makes the first difference zero; an old point would give a
      // sudden jump.
      previous_ = MousePoint();
    }
    if (engine::Input::GetMouseButtonUp(0)) dragging_ = false;
    if (dragging_) {
      const engine::Vector2 now = MousePoint();
      if (InTouchArea(now.x)) {
        touchDeltaPosition = {-(now.x - previous_.x) * speed, (now.y - previous_.y) * speed};
        previous_ = now;
      }
    }
  } else {
    const engine::Touch& touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved && InTouchArea(touch.position.x))
      touchDeltaPosition = {-touch.deltaPosition.x, -touch.deltaPosition.y};
  }
  // The fraction of the impulse lost this frame: 0.02 s at speedInercia 5 gives 0.1, so 90%
  // remains. The cap at 1 makes a very long frame stop the turn instead of reversing it.
  const float k = std::min(1.0f, engine::Time::deltaTime() * speedInercia);
  touchDeltaPosition = touchDeltaPosition + (engine::Vector2() - touchDeltaPosition) * k;
  transform()->Rotate(engine::Vector3(0, touchDeltaPosition.x * speed, 0));
}

void RotateOnTouch::describe(engine::TypeBuilder<RotateOnTouch>& t) {
  using R = RotateOnTouch;
  t.field("isfullscreen", &R::isfullscreen)
      .field("porcentageTouchXMin", &R::porcentageTouchXMin)
      .field("speed", &R::speed)
      .field("speedInercia", &R::speedInercia);
}
ENGINE_TYPE(RotateOnTouch);

void SwipeRotationPlayer::Start() {
  if (engine::Transform* p = player.get()) {
    const engine::Vector3 e = p->eulerAngles();
    pitch = e.x;
    yaw = e.y;
  }
}

// With dt 0.02, rotateSpeed 100 and invertPitch 1, a movement of (10, 10) adds 20 degrees of yaw
// and takes 10 from pitch.
void SwipeRotationPlayer::Apply(float dx, float dy) {
  const float dt = engine::Time::deltaTime();
  pitch += dt * (dy * rotateSpeed * static_cast<float>(invertPitch)) * -0.5f;
  yaw += dt * (dx * rotateSpeed * static_cast<float>(invertPitch));
  // The stored pitch itself is clamped, so dragging on past the limit builds up no excess and a
  // drag back acts at once.
  pitch = std::clamp(pitch, -kPitchLimit, kPitchLimit);
  if (engine::Transform* p = player.get()) p->setEulerAngles(engine::Vector3(pitch, yaw, 0));
}

void SwipeRotationPlayer::Update() {
  if (engine::Input::touchCount() == 0) {
    if (engine::Input::GetMouseButtonDown(0)) {
      engine::Debug::Log("press");
      dragging_ = true;
      previous_ = MousePoint();
    }
    if (engine::Input::GetMouseButtonUp(0)) {
      engine::Debug::Log("press");
      dragging_ = false;
    }
    if (dragging_) {
      const engine::Vector2 now = MousePoint();
      const engine::Vector2 d = now - previous_;
      previous_ = now;
      Apply(d.x, d.y);
    }
    return;
  }
  // Each moved finger is applied in turn, so two fingers moving together add their turns.
  for (const engine::Touch& touch : engine::Input::touches())
    if (touch.phase == engine::TouchPhase::Moved)
      Apply(touch.deltaPosition.x, touch.deltaPosition.y);
}

void SwipeRotationPlayer::describe(engine::TypeBuilder<SwipeRotationPlayer>& t) {
  using S = SwipeRotationPlayer;
  t.field("player", &S::player)
      .field("rotateSpeed", &S::rotateSpeed)
      .field("invertPitch", &S::invertPitch)
      .field("isMouse", &S::isMouse);
}
ENGINE_TYPE(SwipeRotationPlayer);
