#pragma once
// Removes its object a set time after it starts (effects, debris, decals made at run time).

#include "engine/core/behaviour.h"

class AutoDestruction : public engine::Behaviour {
 public:
  float timetodestroy = 1;  // seconds after start

  void Start() override;
  void destruction();

  static void describe(engine::TypeBuilder<AutoDestruction>& t);
};
