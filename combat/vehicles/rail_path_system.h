#pragma once
// The player's rail ride (a train on rails laid along a curve). The mission build sets its start
// clock and length and starts it; laying the rails and moving the train come with the rides' own
// work.

#include "engine/core/behaviour.h"

class RailPathSystem : public engine::Behaviour {
 public:
  // The clock starts this far past OffsetPathInitial.
  static constexpr float kStartLead = 6;

  bool isActivo = false;        // the train moves only while set; the final shot clears it
  float countertime = 0;        // the ride clock, seconds
  float OffsetPathInitial = 0;  // start value of the clock, before the lead
  float counterTotal = 40;      // clock value at the end of the curve

  // Starts the ride: the clock at OffsetPathInitial + the lead, moving.
  void Starting2();

  static void describe(engine::TypeBuilder<RailPathSystem>& t);
};
