#pragma once
// A hit collider of a mech: the mech it belongs to and which part it is.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class MechController;

class mechPart : public engine::Behaviour {
 public:
  engine::Ref<MechController> mymechParent;
  int tipoParteMech = 0;  // the part code (MechController::Part)

  static void describe(engine::TypeBuilder<mechPart>& t);
};
