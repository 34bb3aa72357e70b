#pragma once
// Turning a menu model by touch or mouse drag: RotateOnTouch turns it about its vertical axis
// with an impulse that decays after the finger stops (only from the left part of the screen
// unless it is full screen); SwipeRotationPlayer turns a transform in pitch and yaw, the pitch
// held within 80 degrees up or down.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class RotateOnTouch : public engine::Behaviour {
 public:
  bool isfullscreen = false;
  float porcentageTouchXMin = 0.25f;  // the part of the screen's width, from the left
  float speed = 1;
  float speedInercia = 1;
  engine::Vector2 touchDeltaPosition;  // the current turning impulse

  void Update() override;

  static void describe(engine::TypeBuilder<RotateOnTouch>& t);

 private:
  bool InTouchArea(float x) const;
  bool dragging_ = false;
  engine::Vector2 previous_;
};

class SwipeRotationPlayer : public engine::Behaviour {
 public:
  static constexpr float kPitchLimit = 80;

  engine::Ref<engine::Transform> player;
  float rotateSpeed = 100;
  int invertPitch = 1;
  float pitch = 0;
  float yaw = 0;
  bool isMouse = false;

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<SwipeRotationPlayer>& t);

 private:
  void Apply(float dx, float dy);
  bool dragging_ = false;
  engine::Vector2 previous_;
};
