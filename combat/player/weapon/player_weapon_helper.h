#pragma once
// The charge effect of the player's weapon: the charge object is shown, animated for the charge
// time and hidden again.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class ObjectAnimation;

class PlayerWeaponHelper : public engine::Behaviour {
 public:
  engine::Ref<ObjectAnimation> ChargeObject;  // set on the weapon template

  // Shows the charge effect for `time` seconds (slow motion does not stretch it).
  void Charge(float time);
  // Stops the effect and hides the charge object.
  void StopCharge();

  static void describe(engine::TypeBuilder<PlayerWeaponHelper>& t);

 private:
  engine::Routine<> ChargeRoutine(float time);
};
