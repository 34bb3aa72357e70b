#pragma once
// A marker some weapon templates carry; it does nothing by itself.

#include "engine/core/behaviour.h"

class WeaponControl : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<WeaponControl>& t);
};
