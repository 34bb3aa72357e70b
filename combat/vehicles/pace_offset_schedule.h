#pragma once
// An enemy vehicle's pace schedule: at set times of its clock the offset with which it keeps pace
// with the player changes, and the vehicle eases toward it so that it drops back or pulls ahead.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class JeepControllerAni;

class changeSincronizedToPlayerPosOnTime : public engine::Behaviour {
 public:
  engine::Ref<JeepControllerAni> myjeep;
  std::vector<float> runningTimes_id;      // vehicle clock times, seconds
  std::vector<float> runningTimes_values;  // the offset from each time on, same index
  float targetoffset = 0;

  void Update() override;

  static void describe(engine::TypeBuilder<changeSincronizedToPlayerPosOnTime>& t);
};
