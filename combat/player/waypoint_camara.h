#pragma once
// A waypoint of a camera rail. The rail is sampled with arc-length timing: each section's length
// is weighted by the `ScaleSpeed` of the waypoint it starts at, and a normalised time 0..1 along
// the whole rail picks a section and a cubic Hermite point in it (PlayerControl's rail
// operations).

#include "engine/core/behaviour.h"

class WaypointCamara : public engine::Behaviour {
 public:
  bool showname = true;                // editor display only
  bool showDirection = false;          // editor display only
  float ScaleSpeed = 1;                // weight of the section that starts here
  float tiempoSeccionNormalizada = 0;  // computed: the rail's normalised time at this waypoint
  float length = 0;                    // computed: weighted length of the section from here

  static void describe(engine::TypeBuilder<WaypointCamara>& t);
};
