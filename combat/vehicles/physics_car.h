#pragma once
// A car driven by the physics through a line of waypoints (JeepController): its two front wheel
// colliders get the engine torque through a small gearbox and the steering; it parks at the
// second-to-last waypoint. WheelControl turns a wheel model with its wheel collider and shows
// skid smoke while the wheel slides sideways.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

class JeepController : public engine::Behaviour {
 public:
  engine::Ref<engine::WheelCollider> FrontLeftWheel, FrontRightWheel, BackLeftWheel, BackRightWheel;
  std::vector<float> GearRatio;  // lowest gear first
  int CurrentGear = 0;
  float EngineTorque = 300;
  float MaxEngineRPM = 300;
  float MinEngineRPM = 100;
  float EngineRPM = 0;
  float inputSteer = 0;
  float inputTorque = 0;
  bool arranca = true;  // the engine is on
  bool activo = false;  // the car drives
  std::vector<engine::Ref<engine::GameObject>> waypointContainers;
  int currentWaypoint = 0;
  int initialWaypoint = 0;
  float multiplier_slowmotion = 1;

  void Start() override;
  void FixedUpdate() override;

  const std::vector<engine::Ref<engine::Transform>>& waypoints() const { return waypoints_; }
  // Steering and throttle toward the current waypoint; moves on when it is near.
  void NavigateTowardsWaypoint();
  // Picks the gear for the front-left wheel's speed.
  void ShiftGears();

  static void describe(engine::TypeBuilder<JeepController>& t);

 private:
  float Ratio() const;
  std::vector<engine::Ref<engine::Transform>> waypoints_;
};

class WheelControl : public engine::Behaviour {
 public:
  engine::Ref<engine::WheelCollider> rueda;
  bool hasSkids = false;
  engine::Ref<engine::ParticleSystem> slipemision;
  float gradoskids = 2;     // sideways sliding above which the smoke shows
  float RotationValue = 0;  // accumulated spin, degrees

  void Update() override;

  static void describe(engine::TypeBuilder<WheelControl>& t);
};
