#pragma once
// Small components of shot effect templates that run by themselves:
// - DubstepProjectileTrail: a trail piece that wiggles on a sine arc for a while once it starts.
// - DubstepWave: starts the mission camera's screen shock wave at its position once it starts
//   (nothing outside a mission scene, or when the mission has no camera effect).
// - MuzzleFlashAnimate: a muzzle flash rolled to a random angle each time it becomes visible.
// - ElectricBeam: a line drawn from the component to a target as two travelling waves with noise.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class DubstepProjectileTrail : public engine::Behaviour {
 public:
  float Arc = 1;      // height of the arc, in local units
  float Delay = 1;    // seconds of game time before it moves
  float Length = 1;   // seconds of game time it moves
  float Speed = 100;  // arc cycles per second
  float Offset = 0;   // phase, in radians

  // Once per frame while it moves, its local height goes 70 % of the way toward
  // Arc x sin(elapsed x Speed x 2 pi + Offset); afterwards it stays where it ended.
  void Start() override;

  static void describe(engine::TypeBuilder<DubstepProjectileTrail>& t);

 private:
  engine::Routine<> Wiggle();
};

class DubstepWave : public engine::Behaviour {
 public:
  float Delay = 0;  // seconds of game time before the wave
  float Amplitude = 0.04f;
  float Time = 5;       // seconds the wave lasts
  float Radius = 3.8f;  // largest radius of the wave

  void Start() override;

  static void describe(engine::TypeBuilder<DubstepWave>& t);

 private:
  engine::Routine<> Wave();
};

class MuzzleFlashAnimate : public engine::Behaviour {
 public:
  // The local Z angle becomes a random one from 0 to 90 degrees, X and Y kept.
  void OnBecameVisible() override;

  static void describe(engine::TypeBuilder<MuzzleFlashAnimate>& t);
};

// The beam's points: the component's position (or the origin of a line in local coordinates), the
// inner points i x L / Segments along the facing for i = 1 .. Segments - 2, moved up and sideways
// by the two waves scaled by `AmplitudeFactor` at i / Segments, plus noise; and the target. Fewer
// than 2 segments draw a straight line of 2 points.
class ElectricBeam : public engine::Behaviour {
 public:
  int Segments = 0;                        // points of the line
  engine::Ref<engine::LineRenderer> Line;  // in world or in its own local coordinates
  engine::Ref<engine::Transform> Target;   // optional object the beam reaches
  float Distance = 8;                      // reach along the facing without a target
  bool UpdatePosition = false;             // follow the target (or the point ahead) every frame
  float Amplitude = 1, Period = 1;         // the up-down wave
  float AmplitudeX = 1, PeriodX = 1;       // the sideways wave
  engine::Curve AmplitudeFactor;           // both waves' scale, from 0 (start) to 1 (end)
  float Noise = 0;                         // size of the noise jitter
  float speed = 1;                         // pace of the waves and of the noise over time

  engine::Vector3 _target;  // the point last drawn to

  void Start() override;
  void Update() override;

  // Turns the component to face `target` (world up as up) and draws the beam to it.
  void Draw(const engine::Vector3& target);

  static void describe(engine::TypeBuilder<ElectricBeam>& t);

 private:
  engine::Vector3 Reach() const;  // the target's position, or the point Distance ahead

  // Turns the component toward `target` (world up as up); a beam without a parent that holds the
  // turn it was given for the same direction to its target keeps it (LookAt would give it the
  // very same rotation).
  void Face(engine::Transform& t, const engine::Vector3& target);
  bool faced_ = false;
  engine::Vector3 facedDirection_;
  engine::Quaternion facedRotation_;

  // What an inner point takes from the segment count, the periods and the curve: its wave
  // scale and the phases of its two waves before time is added. Worked out again when any of
  // them changes.
  struct PointShape {
    float factor, phaseUp, phaseSide;
  };
  const std::vector<PointShape>& Shape();
  std::vector<PointShape> shape_;
  int shapeSegments_ = 0;
  float shapePeriod_ = 0, shapePeriodX_ = 0;
  engine::Curve shapeCurve_;
};
