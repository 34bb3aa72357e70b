#pragma once
// A grenade the psychic boss raises with its mind: it rises from a cover point on a curved
// flight, tumbling, to a hover point near the boss, where an electric beam ties it to the boss
// until it is thrown. After the throw a proximity check sets it off when its target comes near.
// The grenade proper (fuse, flight at the player, blast) is the GrenadeController beside it.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"

namespace engine {
class Collider;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class ElectricBeam;
class GrenadeController;
class PerlinFloatingObject;

// Spins its object: each frame the local rotation turns by the Euler angles Speed x frame time
// (degrees per second about each axis).
class RotateTransform : public engine::Behaviour {
 public:
  engine::Vector3 Speed;

  void Update() override;

  static void describe(engine::TypeBuilder<RotateTransform>& t);
};

class PsychicGrenade : public engine::Behaviour {
 public:
  // Beyond this much rise time left the grenade counts as about to arrive: its beam is shown
  // and the boss may already take it for an attack.
  static constexpr float kArrivingTime = 0.15f;

  bool MarkedForDestruction = false;  // given up by the boss: its beam stays off
  engine::Ref<PerlinFloatingObject> FlyBehavior;
  engine::Ref<GrenadeController> Grenade;
  engine::Ref<RotateTransform> Rotation;
  engine::Ref<engine::Collider> GrenadeCollider;
  float RotationSpeed = 30;
  float MinSpeed = 2, MaxSpeed = 3;  // rise speed, units per second
  // The arc's height as a share of the straight distance.
  float MaxDeviationFactor = 0.7f, MinDeviationFactor = 0.25f;
  // Compared with the squared distance to the target.
  float ExplosionTriggerRadius = 1;
  // Optional progress and spin profiles of the rise; without a position curve the rise runs
  // at an even pace with a fixed spin profile.
  engine::Curve CurvePosition, CurveRotation;
  engine::Ref<ElectricBeam> Beam;
  engine::Ref<engine::Transform> BeamConnector;  // the boss point the beam is fixed to
  engine::Vector3 BeamConnectorOffset;
  float t = 0;  // rise time left

  // Starts the rise to `to`.
  void Spawn(engine::Vector3 to);
  // Cuts the rise short where it is (the beam stays as it is).
  void StopRise();
  bool Rising() const;
  // After the throw: sets the grenade off once `target` comes close.
  void StartExplosionChecking(engine::Transform* target);
  engine::Routine<> checkExplosionTrigger(engine::Ref<engine::Transform> target);

  void OnDestroy() override;

  static void describe(engine::TypeBuilder<PsychicGrenade>& t);

 private:
  // Random tumble, arc control point and rise time for a rise from the current position.
  struct Rise {
    engine::Vector3 from, control, to;
    float length = 0;  // seconds
  };
  Rise SetUpRise(engine::Vector3 dest);
  engine::Routine<> move(engine::Vector3 dest);
  engine::Routine<> moveWithCurve(engine::Vector3 dest);
  void AttachBeam();
  void Arrive(const Rise& r);

  engine::RoutineHandle rise_;
};
