#pragma once
// A menu character model (the team screen's, the lose pose's): so far only the component the
// lose pose looks up below itself, switches off and turns; its animations come with the menu
// models.

#include "engine/core/behaviour.h"

class AnimCharacterMenu : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<AnimCharacterMenu>& t);
};
