#pragma once
// Places one HUD element at one of its two places by the inverted-buttons option: the local
// position of `position_invert` while the buttons are inverted, else that of
// `position_default`. It places the element when it starts; the pause menu places every one
// again when the option changes.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

class customUIPosition : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> position_default, position_invert;

  void Start() override;
  void UpdatePositions();

  static void describe(engine::TypeBuilder<customUIPosition>& t);
};
