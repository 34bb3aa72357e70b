#pragma once
// An eased move of an object to a target: once shown, its transform travels from where it is to
// manualTarget's position over TimeAniPosition seconds.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

class ObjectAnimation : public engine::Behaviour {
 public:
  float TimeAniPosition = 1;                    // seconds of the move
  engine::Ref<engine::Transform> manualTarget;  // where it goes; no move without one

  // Activates the object and starts the move.
  void StartingAndShow();

  static void describe(engine::TypeBuilder<ObjectAnimation>& t);

 private:
  engine::Routine<> Move();
  engine::RoutineHandle move_;
};
