#pragma once
// The dip of a missile's visible body: on a child of the flying object, after `Delay` seconds of
// game time the body is moved against its up axis by Arc x sin(pi .. 2pi), run by an eased-out
// cubic over `Length` seconds, so that the straight flight shows a dip that is deepest early and
// then recovers. Each frame of the arc replaces the local position with the body's world up
// direction x that amount (it is meant to start at local position zero); at the end the body is
// put back where it was when the arc started. It runs once, from when the component starts;
// nothing calls it.

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

class MissileTrajectory : public engine::Behaviour {
 public:
  float Arc = 1;     // deepest displacement, along the body's up axis
  float Delay = 1;   // seconds of game time before the arc
  float Length = 1;  // seconds of game time the arc lasts

  void Start() override;

  // The displacement along the up axis when `left` of `length` seconds of the arc remain.
  static float Displacement(float arc, float length, float left);

  static void describe(engine::TypeBuilder<MissileTrajectory>& t);

 private:
  engine::Routine<> Dip();
};
