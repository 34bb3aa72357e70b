#pragma once
// Removes its object a set time after it starts (effects, debris, decals made at run time). A
// share of the objects may take an alternative time instead; with `hidingsoftly` the renderer's
// material fades over the last second, `fadeColor` taken off (or added) every 0.1 s.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Renderer;
}

class AutoDestruction : public engine::Behaviour {
 public:
  static constexpr float kFadeStep = 0.1f;  // seconds between fade steps

  float timetodestroy = 1;  // seconds after start
  float timetodestroy_Alternative = 0;
  float porcentage_alternative = 0;  // 0..1: the chance of the alternative time
  bool hidingsoftly = false;         // fade over the last second (lifetimes above 1 s only)
  engine::Color fadeColor{0, 0, 0, 0.1f};
  bool Additive = false;  // the fade adds fadeColor instead of taking it off

  engine::Ref<engine::Renderer> myrenderer;  // found when started

  void Start() override;
  // One fade step.
  void hiding();
  // Cancels the fade and destroys the object.
  void destruction();

  static void describe(engine::TypeBuilder<AutoDestruction>& t);
};
