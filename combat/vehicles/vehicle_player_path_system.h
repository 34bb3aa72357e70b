#pragma once
// A player vehicle on a path of the level (a jeep with its driver). A level may hold several;
// the mission build chooses one, sets its path group and clock and starts it, and deactivates
// the others. Moving along the curve, the wheels and the driver come with the rides' own work.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

class VehiclePlayerPathSystem : public engine::Behaviour {
 public:
  bool isActivo = false;       // the ride moves only while set
  int pointsPathIdActivo = 1;  // 1-based path group
  float counterTotal = 40;     // clock value at the end of the curve
  bool isLoopingWay = false;
  float countertime = 0;                           // the ride clock
  float OffsetPathInitial = 0;                     // start value of the clock
  engine::Ref<engine::AudioSource> myaudiosource;  // level, optional: the engine sound

  // Starts a ride on the active group: the clock at OffsetPathInitial, moving, engine sound on.
  void Starting2();
  // Both stop the vehicle and its engine sound at once; the clock is kept.
  void HardStop();
  void Stopping();

  static void describe(engine::TypeBuilder<VehiclePlayerPathSystem>& t);
};
