#pragma once
// CameraTouchActions: a menu scene's camera rig panned with one finger and zoomed with a pinch,
// on the engine's gesture recogniser. A drag moves the rig against the finger (the scene follows
// it) within the move area's box; a pinch changes the zoom by 2 x sensitivity per centimetre of
// change in the fingers' distance on the physical screen (spreading them zooms in, closing them
// out) and drops the drag until a new one begins. Position and zoom ease toward their targets by
// smoothSpeed a second; the pitch camera's field of view is the zoom x 60 within its limits. It
// switches between a flat and a tilted view, and jumps or glides to a point. Without the
// recogniser running it warns once and disables itself.

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class BoxCollider;
class Camera;
class Transform;
struct DragGesture;
struct PinchGesture;
struct TwistGesture;
template <class C>
class TypeBuilder;
}  // namespace engine

class CameraTouchActions : public engine::Behaviour {
 public:
  bool vista2D = true;
  engine::Ref<engine::Transform> CameraTransform;
  engine::Ref<engine::Camera> CameraPitch;
  float sensitivity = 1;
  float smoothSpeed = 10;
  engine::Ref<engine::BoxCollider> moveArea;
  float minScaleAmount = 0.5f, maxScaleAmount = 2;
  float maxCamFOV = 60, minCamFOV = 20;
  bool isDragging = false, isPinching = false;
  engine::Event<CameraTouchActions*, engine::Vector3> OnPan;

  float ScaleAmount() const { return scaleAmount_; }
  void setScaleAmount(float value);
  float IdealScaleAmount() const { return idealScaleAmount_; }
  void setIdealScaleAmount(float value);
  const engine::Vector3& IdealPosition() const { return idealPosition_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The recogniser's callbacks: a drag's state and its motion since the last frame (pixels);
  // a pinch's state and the change of the fingers' distance in centimetres.
  void OnDrag(bool ended, engine::Vector2 delta);
  void OnPinch(bool ended, float deltaCentimetres);
  void OnTwist() {}

  void toggle2Dto3D();
  void TeleportTo(const engine::Vector3& worldPos);
  void FlyTo(const engine::Vector3& worldPos);
  engine::Vector3 ConstrainToMoveArea(const engine::Vector3& p) const;
  engine::Vector3 ConstrainToPanningPlane(const engine::Vector3& p) const;

  static void describe(engine::TypeBuilder<CameraTouchActions>& t);

 private:
  float scaleAmount_ = 1, idealScaleAmount_ = 0.75f;
  engine::Vector3 idealPosition_{0, 0, 0}, baseScale_{1, 1, 1};
  bool dragging_ = false;
  engine::Vector2 dragDelta_{0, 0};
  int dragListener_ = -1, pinchListener_ = -1, twistListener_ = -1;
};
