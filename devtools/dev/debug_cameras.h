#pragma once
// Components the developers drop into a scene while working on it: a frame-rate read-out, a free
// flying camera, an orbit camera, objects that follow the mouse and an easing turn. They read the
// keys, mouse and wheel of the engine's input and act every frame.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

// The frames per second over each `updateInterval` of real time, shown with the program's version
// at the top left of the overlay as "v{version} fps {fps:F2}". It stays across scene loads.
class FPSDisplay : public engine::Behaviour {
 public:
  float updateInterval = 0.5f;

  void Awake() override;
  void Update() override;

  float fps() const { return fps_; }
  std::string Text() const;

  static void describe(engine::TypeBuilder<FPSDisplay>& t);

 private:
  int frames_ = 0;
  float intervalStart_ = 0.0f;
  float fps_ = 0.0f;
};

// A free flying camera: W, S, A and D move it at `zoomSpeed` units a second along its forward and
// right directions, the mouse turns it (yaw about the world's up, pitch held within the limits),
// and Z held narrows the view to a fifth. `turnSpeed`, `panSpeed` and `isUpping` are kept for the
// scenes that set them; nothing reads them.
class CameraFPS : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> objstohide;
  float turnSpeed = 4.0f;
  float panSpeed = 4.0f;
  float zoomSpeed = 4.0f;
  float rotationSensitivity = 3.0f;
  float yMinLimit = -89.0f;
  float yMaxLimit = 89.0f;
  bool isUpping = false;

  void Start() override;
  void Update() override;

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  static void describe(engine::TypeBuilder<CameraFPS>& t);

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float initialFov_ = 60.0f;
  engine::Camera* camera_ = nullptr;
};

// An orbit camera: while the right button is held the mouse turns it about the target (the
// pointer locked and hidden), the wheel brings it nearer or farther within the limits, and it
// stands `height` above the target, the distance back along its rotation. Without a target it
// still turns and zooms its angles and distance but does not move.
class CamControl2 : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float height = 0.0f;
  float distanceMin = 2.0f;
  float distanceMax = 20.0f;
  float xSpeed = 5.0f;
  float ySpeed = 5.0f;

  void Start() override;
  void LateUpdate() override;

  float xAngle() const { return x_; }
  float yAngle() const { return y_; }
  float distance() const { return distance_; }

  static void describe(engine::TypeBuilder<CamControl2>& t);

 private:
  float x_ = 0.0f;
  float y_ = 0.0f;
  float distance_ = 0.0f;
};

// Puts its object at the world point under the mouse, `depth` in front of the main camera.
class FollowMouse : public engine::Behaviour {
 public:
  float depth = 10.0f;

  void Update() override;

  static void describe(engine::TypeBuilder<FollowMouse>& t);
};

// Hides the system pointer and puts its object at the mouse's screen position.
class Pointer2 : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
};

// Eases a transform's x angle toward `TargetRotationX` (its own transform when none is set).
class borrar : public engine::Behaviour {
 public:
  float TargetRotationX = 0.0f;
  float speed = 0.1f;
  engine::Ref<engine::Transform> turned;

  void Start() override;
  void Update() override;

  float angle() const { return angle_; }

  static void describe(engine::TypeBuilder<borrar>& t);

 private:
  engine::Transform* Turned();
  float angle_ = 0.0f;
};
