#pragma once
// A prop that shakes and then flies off, started by a boss script: after vibrationTimeDelay it
// shakes for vibrationTimeTotal, then flies under gravity for FlyingTimeTotal and is gone. It
// stands still while the mission is paused.

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"

class AnimationBreakAir : public engine::Behaviour {
 public:
  float vibrationAmplitude = 0.1f;
  float vibrationRotAmplitude = 0.1f;
  float vibrationTimeDelay = 0;
  float vibrationTimeTotal = 0;
  float FlyingTimeTotal = 0;
  engine::Vector3 fuerza{6, 3, 2};  // units per second
  float gravity = -9.8f;
  engine::Vector3 forceRotation{0, 0, 0.5f};  // degrees per frame

  bool IsActivo() const { return isActivo_; }
  bool IsFlying() const { return isflying_; }

  void Activar();
  void Update() override;

  static void describe(engine::TypeBuilder<AnimationBreakAir>& t);

 private:
  bool isActivo_ = false;
  bool isvibration_ = false;
  bool isflying_ = false;
  engine::Vector3 initialLocalPos_;
  engine::Vector3 initialLocalRot_;
  float vibrationTime_ = 0;
  float flyingTime_ = 0;
};
