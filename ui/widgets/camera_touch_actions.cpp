/*
 * Turns drag and pinch gestures into a target position and a target zoom, which Update approaches
 * frame by frame. The gesture callbacks only store input; the rig, the scale and the field of view
 * are written in Update, apart from direct calls such as TeleportTo. Start must run first, since
 * it picks the rig, takes its position as the first target and subscribes to the recogniser.
 */
#include "ui/widgets/camera_touch_actions.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gestures.h"
#include "engine/log/debug.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"

namespace {
constexpr float kCentimetresPerInch = 2.54f;
}

// The scale goes to this component's own transform, which need not be CameraTransform. An
// unchanged value returns early, so the transform is not rewritten once the zoom has settled.
void CameraTouchActions::setScaleAmount(float value) {
  const float v = std::clamp(value, minScaleAmount, maxScaleAmount);
  if (v == scaleAmount_) return;
  scaleAmount_ = v;
  transform()->setLocalScale(baseScale_ * v);
}

void CameraTouchActions::setIdealScaleAmount(float value) {
  idealScaleAmount_ = std::clamp(value, minScaleAmount, maxScaleAmount);
}

void CameraTouchActions::Start() {
  if (!CameraTransform) CameraTransform = transform();
  // Taking the current position as the target keeps the rig from gliding to the origin on the
  // first Update.
  idealPosition_ = CameraTransform->position();
  // Passing the value through its own setter clamps the default to the limits configured for this
  // scene.
  setIdealScaleAmount(idealScaleAmount_);
  engine::Gestures* gestures = engine::Gestures::Running();
  if (!gestures) {
    engine::Debug::LogWarning("No drag recognizer found on " + gameObject()->name() +
                              ". Disabling TBPan.");
    // The listener ids stay at -1 on this path, which is how OnDestroy knows there is nothing to
    // remove.
    setEnabled(false);
    return;
  }
  // The subscription lasts until OnDestroy, so the handler itself has to ignore gestures while the
  // component is disabled.
  dragListener_ = gestures->drag.AddListener([this](const engine::DragGesture& d) {
    if (enabled()) OnDrag(d.phase == engine::GesturePhase::Ended, d.step);
  });
  pinchListener_ = gestures->pinch.AddListener([this](const engine::PinchGesture& p) {
    if (!enabled()) return;
    // The change of the fingers' distance since the last event, on the physical screen.
    const float previous = p.scaleDelta != 0 ? p.distance / p.scaleDelta : p.distance;
    // A screen that reports no density counts as 1 dpi, which avoids dividing by zero. Example:
    // distance 330 and scaleDelta 1.1 give a previous distance of 300; at 300 dpi the 30 pixels
    // are 0.1 inch, or 0.254 cm.
    const float dpi = engine::Screen::dpi() > 0 ? engine::Screen::dpi() : 1;
    OnPinch(p.phase == engine::GesturePhase::Ended,
            (p.distance - previous) / dpi * kCentimetresPerInch);
  });
  twistListener_ = gestures->twist.AddListener([this](const engine::TwistGesture&) { OnTwist(); });
}

void CameraTouchActions::OnDestroy() {
  engine::Gestures* gestures = engine::Gestures::Get();
  if (!gestures) return;
  if (dragListener_ >= 0) gestures->drag.RemoveListener(dragListener_);
  if (pinchListener_ >= 0) gestures->pinch.RemoveListener(pinchListener_);
  if (twistListener_ >= 0) gestures->twist.RemoveListener(twistListener_);
}

// Steps add up because several events may arrive before Update consumes them. The end of a drag
// also discards whatever has not been consumed yet.
void CameraTouchActions::OnDrag(bool ended, engine::Vector2 delta) {
  if (ended) {
    dragging_ = false;
    isDragging = false;
    dragDelta_ = engine::Vector2(0, 0);
    return;
  }
  dragging_ = true;
  isDragging = true;
  dragDelta_ = dragDelta_ + delta;
}

void CameraTouchActions::OnPinch(bool ended, float deltaCentimetres) {
  engine::Debug::Log("pinch:" + std::to_string(deltaCentimetres));
  // With sensitivity 1, spreading the fingers by 0.1 cm lowers the target from 0.75 to 0.55. A
  // smaller scale means a narrower field of view, hence zooming in.
  setIdealScaleAmount(idealScaleAmount_ - 2 * sensitivity * deltaCentimetres);
  isPinching = !ended;
  dragging_ = false;
  isDragging = false;
  dragDelta_ = engine::Vector2(0, 0);
}

void CameraTouchActions::Update() {
  engine::Transform* rig = CameraTransform.get();
  if (!rig) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  // 1. The drag of this frame.
  if (dragging_ && (dragDelta_.x != 0 || dragDelta_.y != 0)) {
    // The step is turned into world space along the rig's own right and up axes, so panning
    // follows the screen even when the rig is rotated. A step of (3, -2) at sensitivity 1 moves
    // the target 3 units left and 2 up, while OnPan receives the opposite vector, before the area
    // limit is applied.
    const engine::Vector3 move =
        (rig->right() * dragDelta_.x + rig->up() * dragDelta_.y) * sensitivity;
    idealPosition_ = idealPosition_ - move;
    OnPan.Invoke(this, move);
  }
  // Cleared every frame, so a finger held still adds no further motion.
  dragDelta_ = engine::Vector2(0, 0);
  // 2 to 4.
  idealPosition_ = ConstrainToMoveArea(idealPosition_);
  // The target is clamped before the rig moves, so the rig heads for a point inside the area. At
  // smoothSpeed 10 and 60 frames a second, each frame covers about a sixth of the remaining
  // distance.
  rig->setPosition(smoothSpeed > 0
                       ? engine::Vector3::Lerp(rig->position(), idealPosition_, dt * smoothSpeed)
                       : idealPosition_);
  setScaleAmount(scaleAmount_ +
                 (idealScaleAmount_ - scaleAmount_) * std::clamp(dt * smoothSpeed, 0.0f, 1.0f));
  // 5.
  if (engine::Camera* camera = CameraPitch.get())
    camera->fieldOfView = std::min(maxCamFOV, std::max(minCamFOV, scaleAmount_ * 60));
}

// Clamps each world axis separately against the collider's bounds, so a box that is flat on one
// axis pins that coordinate. Without an area the point passes unchanged.
engine::Vector3 CameraTouchActions::ConstrainToMoveArea(const engine::Vector3& p) const {
  const engine::BoxCollider* area = moveArea.get();
  if (!area) return p;
  const engine::Bounds b = area->bounds();
  const engine::Vector3 lo = b.min(), hi = b.max();
  return engine::Vector3(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y),
                         std::clamp(p.z, lo.z, hi.z));
}

// Zeroing z in the rig's local space moves the point onto the plane through the rig, across its
// viewing direction. The camera thus keeps its depth when it is sent to an object in front of it.
engine::Vector3 CameraTouchActions::ConstrainToPanningPlane(const engine::Vector3& p) const {
  const engine::Transform* rig = CameraTransform.get();
  if (!rig) return p;
  engine::Vector3 local = rig->InverseTransformPoint(p);
  local.z = 0;
  return rig->TransformPoint(local);
}

void CameraTouchActions::toggle2Dto3D() {
  vista2D = !vista2D;
  if (engine::Camera* camera = CameraPitch.get())
    camera->transform()->setEulerAngles(vista2D ? engine::Vector3(0, 0, 0)
                                                : engine::Vector3(45, 0, 0));
}

// Target and position are set together; if only the position changed, the next Update would ease
// the rig back to the old target. The move area is applied by that Update, not here.
void CameraTouchActions::TeleportTo(const engine::Vector3& worldPos) {
  const engine::Vector3 q = ConstrainToPanningPlane(worldPos);
  idealPosition_ = q;
  if (engine::Transform* rig = CameraTransform.get()) rig->setPosition(q);
}

// Only the target changes, and Update glides the rig there.
void CameraTouchActions::FlyTo(const engine::Vector3& worldPos) {
  idealPosition_ = ConstrainToPanningPlane(worldPos);
}

void CameraTouchActions::describe(engine::TypeBuilder<CameraTouchActions>& t) {
  using C = CameraTouchActions;
  t.field("vista2D", &C::vista2D)
      .field("CameraTransform", &C::CameraTransform)
      .field("CameraPitch", &C::CameraPitch)
      .field("sensitivity", &C::sensitivity)
      .field("smoothSpeed", &C::smoothSpeed)
      .field("moveArea", &C::moveArea)
      .field("minScaleAmount", &C::minScaleAmount)
      .field("maxScaleAmount", &C::maxScaleAmount)
      .field("maxCamFOV", &C::maxCamFOV)
      .field("minCamFOV", &C::minCamFOV)
      .method("toggle2Dto3D", &C::toggle2Dto3D);
}
ENGINE_TYPE(CameraTouchActions);
