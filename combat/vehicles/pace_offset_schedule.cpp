/*
 * While the vehicle is active, its clock selects a target offset from the schedule, and the
 * vehicle's own offset is eased toward that target every frame.
 */
#include "combat/vehicles/pace_offset_schedule.h"

#include <algorithm>

#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"

void changeSincronizedToPlayerPosOnTime::Update() {
  JeepControllerAni* jeep = myjeep.get();
  if (!jeep || !jeep->isActivo) return;
  // A time without its offset is left out.
  const size_t n = std::min(runningTimes_id.size(), runningTimes_values.size());
  // The last passed entry wins, so times should ascend: with 5 and 20 and the clock at 30, the
  // second value holds. Before the first time, targetoffset keeps its present value.
  for (size_t i = 0; i < n; ++i)
    if (runningTimes_id[i] < jeep->runningTimeCar) targetoffset = runningTimes_values[i];
  jeep->isSincronizedToPlayerPos_offset = engine::Mathf::Lerp(
      jeep->isSincronizedToPlayerPos_offset, targetoffset, 0.5f * engine::Time::deltaTime());
}

void changeSincronizedToPlayerPosOnTime::describe(
    engine::TypeBuilder<changeSincronizedToPlayerPosOnTime>& t) {
  using C = changeSincronizedToPlayerPosOnTime;
  t.field("myjeep", &C::myjeep)
      .field("runningTimes_id", &C::runningTimes_id)
      .field("runningTimes_values", &C::runningTimes_values)
      .field("targetoffset", &C::targetoffset);
}
ENGINE_TYPE(changeSincronizedToPlayerPosOnTime);
