/*
 * Drives a car with wheel colliders and makes the wheel models follow them. JeepController gathers
 * its waypoints in Start; each physics step it then steers, works out the engine speed, picks a
 * gear and writes torque and steering angle to the front colliders. That order matters, since the
 * gear choice needs the fresh engine speed and the torque needs the chosen gear. WheelControl
 * reads angle and speed back from a collider, so the collider is the link between the two.
 */
#include "combat/vehicles/physics_car.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/registry/type_builder.h"

using engine::Vector3;

namespace {

void CollectDescendants(engine::Transform* t, std::vector<engine::Ref<engine::Transform>>& out) {
  for (engine::Transform* c : t->children()) {
    out.emplace_back(c);
    CollectDescendants(c, out);
  }
}

float WheelRpm(const engine::Ref<engine::WheelCollider>& w) {
  return w ? w->rpm() : 0.0f;
}

}  // namespace

// --- JeepController ---

void JeepController::Start() {
  // Low weight keeps the car on its wheels in sharp turns.
  if (auto* rb = GetComponent<engine::Rigidbody>()) rb->centerOfMass = Vector3(0, -1.5f, 0);
  // Only the first container is read, and the list is cleared first so that nodes are not gathered
  // twice.
  waypoints_.clear();
  if (!waypointContainers.empty() && waypointContainers[0])
    CollectDescendants(waypointContainers[0]->transform(), waypoints_);
  const int n = static_cast<int>(waypoints_.size());
  // A start index outside the list, or an empty slot, leaves the car where the scene placed it.
  if (initialWaypoint < 0 || initialWaypoint >= n ||
      !waypoints_[static_cast<size_t>(initialWaypoint)])
    return;
  engine::Transform* t = transform();
  t->setPosition(waypoints_[static_cast<size_t>(initialWaypoint)]->position());
  if (initialWaypoint + 1 < n && waypoints_[static_cast<size_t>(initialWaypoint + 1)])
    t->LookAt(*waypoints_[static_cast<size_t>(initialWaypoint + 1)]);
}

// Callers divide by this, so a missing gear or a zero ratio counts as 1.
float JeepController::Ratio() const {
  if (CurrentGear < 0 || CurrentGear >= static_cast<int>(GearRatio.size())) return 1;
  const float r = GearRatio[static_cast<size_t>(CurrentGear)];
  return r != 0 ? r : 1;
}

void JeepController::NavigateTowardsWaypoint() {
  const int n = static_cast<int>(waypoints_.size());
  if (currentWaypoint < 0 || currentWaypoint >= n ||
      !waypoints_[static_cast<size_t>(currentWaypoint)]) {
    inputSteer = 0;
    inputTorque = 0;
    return;
  }
  const engine::Transform* t = transform();
  Vector3 target = waypoints_[static_cast<size_t>(currentWaypoint)]->position();
  // The target is brought to the car's height so that a waypoint above or below does not add to
  // the distance.
  target.y = t->position().y;
  const Vector3 p = t->InverseTransformPoint(target);
  const float d = p.magnitude();
  if (d > 0) {
    // p is in the car's own space, so p.x / d is the sine of the bearing. For p = (1, 0, 10) the
    // steering is about 0.3 and the throttle about 0.7; for (5, 0, 5) the steering is 2.1, past
    // the limit of 1, and the throttle is fixed at 0.5.
    inputSteer = 3 * p.x / d;
    inputTorque = std::abs(inputSteer) < 1 ? p.z / d - std::abs(inputSteer) : 0.5f;
  } else {
    // Standing on the waypoint itself: straight on, to the next one.
    inputSteer = 0;
    inputTorque = 1;
  }
  if (d < 4) {
    ++currentWaypoint;
    // With 5 waypoints, reaching index 3 makes the counter 4 and ends the ride. The index returns
    // to 0 for a new ride; the current step still writes its torque, and the parking branch takes
    // over at the next one.
    if (currentWaypoint >= n - 1) {
      engine::Debug::Log("final: " + std::to_string(currentWaypoint));
      activo = false;
      currentWaypoint = 0;
    }
  }
}

void JeepController::ShiftGears() {
  const float wheel = WheelRpm(FrontLeftWheel);
  const int n = static_cast<int>(GearRatio.size());
  // Shifting up takes the first gear that brings the speed under the maximum: ratios 4, 2, 1 at
  // 120 wheel rpm give 480, then 240, so index 1. If none fits, the gear stays.
  if (EngineRPM >= MaxEngineRPM) {
    for (int i = 0; i < n; ++i)
      if (GearRatio[static_cast<size_t>(i)] * wheel < MaxEngineRPM) {
        CurrentGear = i;
        break;
      }
  }
  // Shifting down searches from the other end: at 60 wheel rpm those ratios give 60, then 120,
  // which is above 100, so index 1 again.
  if (EngineRPM <= MinEngineRPM) {
    for (int i = n - 1; i >= 0; --i)
      if (GearRatio[static_cast<size_t>(i)] * wheel > MinEngineRPM) {
        CurrentGear = i;
        break;
      }
  }
}

void JeepController::FixedUpdate() {
  auto* rb = GetComponent<engine::Rigidbody>();
  if (!arranca || !activo) {
    // Velocities are zeroed at every step to hold the car in place, and the torque is cleared
    // because the colliders would otherwise keep their last value.
    if (rb) {
      rb->drag = 100;
      rb->setVelocity(Vector3());
      rb->setAngularVelocity(Vector3());
    }
    for (auto* w : {FrontLeftWheel.get(), FrontRightWheel.get()})
      if (w) w->motorTorque = 0;
    return;
  }
  // Drag grows with speed: 50 units a second at a multiplier of 1 gives 0.2.
  if (rb) rb->drag = multiplier_slowmotion * rb->velocity().magnitude() / 250;
  NavigateTowardsWaypoint();
  EngineRPM = (WheelRpm(FrontLeftWheel) + WheelRpm(FrontRightWheel)) / 2 * Ratio();
  ShiftGears();
  for (auto* w : {FrontLeftWheel.get(), FrontRightWheel.get()}) {
    if (!w) continue;
    // Ratio() is read again here because ShiftGears may just have changed the gear.
    w->motorTorque = EngineTorque / Ratio() * inputTorque;
    w->steerAngle = 25 * inputSteer;
  }
}

void JeepController::describe(engine::TypeBuilder<JeepController>& t) {
  using J = JeepController;
  t.field("FrontLeftWheel", &J::FrontLeftWheel)
      .field("FrontRightWheel", &J::FrontRightWheel)
      .field("BackLeftWheel", &J::BackLeftWheel)
      .field("BackRightWheel", &J::BackRightWheel)
      .field("GearRatio", &J::GearRatio)
      .field("CurrentGear", &J::CurrentGear)
      .field("EngineTorque", &J::EngineTorque)
      .field("MaxEngineRPM", &J::MaxEngineRPM)
      .field("MinEngineRPM", &J::MinEngineRPM)
      .field("EngineRPM", &J::EngineRPM)
      .field("inputSteer", &J::inputSteer)
      .field("inputTorque", &J::inputTorque)
      .field("arranca", &J::arranca)
      .field("activo", &J::activo)
      .field("waypointContainers", &J::waypointContainers)
      .field("currentWaypoint", &J::currentWaypoint)
      .field("initialWaypoint", &J::initialWaypoint)
      .field("multiplier_slowmotion", &J::multiplier_slowmotion);
}
ENGINE_TYPE(JeepController);

// --- WheelControl ---

void WheelControl::Update() {
  engine::WheelCollider* w = rueda.get();
  if (!w) return;
  // The pose is rebuilt from the collider every frame, with spin and steering added on top, so no
  // error builds up in the model's rotation.
  transform()->setRotation(w->transform()->rotation() *
                           engine::Quaternion::Euler(RotationValue, w->steerAngle, 0));
  RotationValue += 10 * w->rpm() * engine::Time::deltaTime();
  engine::ParticleSystem* smoke = slipemision.get();
  if (!hasSkids || !smoke) return;
  engine::WheelHit hit;
  // The slip is read only when the wheel touches the ground; in the air the wheel counts as not
  // sliding.
  const bool sliding = w->GetGroundHit(hit) && std::abs(hit.sidewaysSlip) > gradoskids;
  // Checking isEmitting means Play and Stop are called on a change, not every frame.
  if (sliding && !smoke->isEmitting())
    smoke->Play();
  else if (!sliding && smoke->isEmitting())
    smoke->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

void WheelControl::describe(engine::TypeBuilder<WheelControl>& t) {
  t.field("rueda", &WheelControl::rueda)
      .field("hasSkids", &WheelControl::hasSkids)
      .field("slipemision", &WheelControl::slipemision)
      .field("gradoskids", &WheelControl::gradoskids)
      .field("RotationValue", &WheelControl::RotationValue);
}
ENGINE_TYPE(WheelControl);
