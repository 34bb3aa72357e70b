/*
 * Per-frame development helpers that read input or time and write straight to a transform, a
 * camera, the cursor or the overlay. The two steerable cameras and the easing turn copy their
 * starting angles from the transform in Start, then keep their own running values and rebuild the
 * rotation from them each frame. Rotation set on those transforms by other code is therefore
 * overwritten at the next update. The components share no state with each other, though several
 * write the global cursor settings or use the main camera.
 */
#include "devtools/dev/debug_cameras.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/overlay.h"

using namespace engine;

namespace {

// An angle of 0..360 as read from a rotation, as the signed turn it stands for (-180..180).
float Signed(float degrees) {
  // 350 becomes -10, while exactly 180 stays 180.
  return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

// ---- FPSDisplay ----

void FPSDisplay::Awake() {
  DontDestroyOnLoad(gameObject());
  frames_ = 0;
  intervalStart_ = Time::realtimeSinceStartup();
}

void FPSDisplay::Update() {
  ++frames_;
  const float now = Time::realtimeSinceStartup();
  // The strict comparison keeps the divisor below above zero even with an interval of 0. For
  // example, 31 frames over 0.51 seconds give about 60.78. Until the first interval ends, fps_
  // stays 0, and between intervals the label repeats the last result.
  if (now > intervalStart_ + updateInterval) {
    fps_ = static_cast<float>(frames_) / (now - intervalStart_);
    frames_ = 0;
    intervalStart_ = now;
  }
  Overlay::Label(Rect(0, 0, 200, 100), Text());
}

std::string FPSDisplay::Text() const {
  return fmt::format("v{} fps {:.2f}", Application::version(), fps_);
}

void FPSDisplay::describe(TypeBuilder<FPSDisplay>& t) {
  t.field("updateInterval", &FPSDisplay::updateInterval);
}
ENGINE_TYPE(FPSDisplay);

// ---- CameraFPS ----

void CameraFPS::Start() {
  const Vector3 angles = transform()->eulerAngles();
  yaw_ = angles.y;
  // A camera set to look down reads its x angle near 360: taken as it is, the first frame's
  // clamp would turn it to look straight up.
  pitch_ = Signed(angles.x);
  for (const Ref<GameObject>& o : objstohide)
    if (o) o->SetActive(false);
  camera_ = GetComponent<Camera>();
  // Remembered once as the base for the zoom in Update, which without a camera is skipped while
  // movement and turning still work.
  if (camera_) initialFov_ = camera_->fieldOfView;
}

void CameraFPS::Update() {
  Transform* t = transform();
  const float step = zoomSpeed * Time::deltaTime();
  // Directions come from the rotation set in the previous frame, since this frame's turn is
  // applied further down. Opposite keys cancel out.
  Vector3 move = Vector3::zero();
  if (Input::GetKey(KeyCode::W)) move += t->forward() * step;
  if (Input::GetKey(KeyCode::S)) move -= t->forward() * step;
  if (Input::GetKey(KeyCode::D)) move += t->right() * step;
  if (Input::GetKey(KeyCode::A)) move -= t->right() * step;
  t->setPosition(t->position() + move);

  // Computed from the stored base and not from the current value, so holding Z does not shrink the
  // view further each frame: 60 gives 12 while held and 60 again on release. Changes made
  // elsewhere to the field of view are overwritten.
  if (camera_) camera_->fieldOfView = Input::GetKey(KeyCode::Z) ? initialFov_ * 0.2f : initialFov_;

  const Vector2 mouse = Mouse::axes();
  yaw_ += mouse.x * rotationSensitivity;
  pitch_ -= mouse.y * rotationSensitivity;
  // Wrapping comes before the clamp, so only a jump of more than 271 degrees in one frame can
  // reach it from within the default limits. An ordinary overshoot such as 95 is simply clamped to
  // 89.
  if (pitch_ < -360.0f) pitch_ += 360.0f;
  if (pitch_ > 360.0f) pitch_ -= 360.0f;
  pitch_ = Mathf::Clamp(pitch_, yMinLimit, yMaxLimit);
  // Pitch is applied first, about the local right axis, then yaw about the world's up. This order
  // keeps the horizon level; swapping the factors would introduce roll.
  t->setRotation(Quaternion::AngleAxis(yaw_, Vector3::up()) *
                 Quaternion::AngleAxis(pitch_, Vector3::right()));
}

void CameraFPS::describe(TypeBuilder<CameraFPS>& t) {
  t.field("objstohide", &CameraFPS::objstohide)
      .field("turnSpeed", &CameraFPS::turnSpeed)
      .field("panSpeed", &CameraFPS::panSpeed)
      .field("zoomSpeed", &CameraFPS::zoomSpeed)
      .field("rotationSensitivity", &CameraFPS::rotationSensitivity)
      .field("yMinLimit", &CameraFPS::yMinLimit)
      .field("yMaxLimit", &CameraFPS::yMaxLimit)
      .field("isUpping", &CameraFPS::isUpping);
}
ENGINE_TYPE(CameraFPS);

// ---- CamControl2 ----

void CamControl2::Start() {
  const Vector3 angles = transform()->eulerAngles();
  x_ = Signed(angles.x);
  y_ = angles.y;
  // Starts from the distance at which the camera was placed, so the view does not jump in or out
  // unless that lies outside the limits.
  const float start =
      target ? Vector3::Distance(transform()->position(), target->position()) : distanceMin;
  distance_ = Mathf::Clamp(start, distanceMin, distanceMax);
}

// Done in LateUpdate so that a target moved in this frame's Update is followed without lagging a
// frame.
void CamControl2::LateUpdate() {
  if (Input::GetMouseButton(1)) {
    const Vector2 mouse = Mouse::axes();
    x_ -= mouse.y * ySpeed;
    y_ += mouse.x * xSpeed;
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
  } else {
    // Written every frame the button is up, with or without a target, so this component overrides
    // cursor settings made by others.
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
  }
  // A scroll reading of 0.1 brings the camera one unit nearer, so 5 becomes 4.
  distance_ = Mathf::Clamp(distance_ - 10.0f * Mouse::scrollAxis(), distanceMin, distanceMax);
  if (!target) return;
  const Quaternion rotation = Quaternion::Euler(x_, y_, 0.0f);
  transform()->setRotation(rotation);
  // The height is added along the world's up, so it does not tilt with the orbit; stepping back
  // along the rotated forward keeps the raised point in the centre of the view.
  transform()->setPosition(target->position() + Vector3::up() * height -
                           rotation * Vector3::forward() * distance_);
}

void CamControl2::describe(TypeBuilder<CamControl2>& t) {
  t.field("target", &CamControl2::target)
      .field("height", &CamControl2::height)
      .field("distanceMin", &CamControl2::distanceMin)
      .field("distanceMax", &CamControl2::distanceMax)
      .field("xSpeed", &CamControl2::xSpeed)
      .field("ySpeed", &CamControl2::ySpeed);
}
ENGINE_TYPE(CamControl2);

// ---- FollowMouse and Pointer2 ----

void FollowMouse::Update() {
  Camera* camera = Camera::main();
  if (!camera) return;
  const Vector3 mouse = Input::mousePosition();
  const float cameraZ = camera->transform()->position().z;
  // The third component is the distance from the camera to the plane at world z equal to depth: a
  // camera at z -10 with depth 10 asks for 20.
  Vector3 point = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, depth - cameraZ));
  // Pins the object exactly to that plane, whatever z the conversion returned.
  point.z = depth;
  transform()->setPosition(point);
}

void FollowMouse::describe(TypeBuilder<FollowMouse>& t) {
  t.field("depth", &FollowMouse::depth);
}
ENGINE_TYPE(FollowMouse);

void Pointer2::Start() {
  Cursor::setVisible(false);
}

void Pointer2::Update() {
  transform()->setPosition(Input::mousePosition());
}

// Pointer2 has no describe function or fields to register, hence the plain form.
ENGINE_TYPE_PLAIN(Pointer2);

// ---- borrar ----

Transform* borrar::Turned() {
  return turned ? turned.get() : transform();
}

void borrar::Start() {
  angle_ = Turned()->eulerAngles().x;
}

void borrar::Update() {
  // Each frame covers a share of the remaining gap, so the turn slows as it nears the target. With
  // speed 0.1 and a 0.02 second frame, a gap of 90 degrees closes by 0.18.
  angle_ = Mathf::Lerp(angle_, TargetRotationX, Time::deltaTime() * speed);
  // The y and z angles are written as zero, so any turn the transform had about them is lost at
  // the first update.
  Turned()->setRotation(Quaternion::Euler(angle_, 0.0f, 0.0f));
}

void borrar::describe(TypeBuilder<borrar>& t) {
  t.field("TargetRotationX", &borrar::TargetRotationX)
      .field("speed", &borrar::speed)
      .field("turned", &borrar::turned);
}
ENGINE_TYPE(borrar);
