#pragma once
// The piggy bank panel of the result screen, as the result screen wakes it: Activate takes the
// mission's stars (clamped to 0..4) once the screen shows. The gold it collects, its pack and
// its sale come with the store's offers.

#include "engine/core/behaviour.h"
#include "ui/menu_links.h"

class piggybank : public engine::Behaviour, public IResultScreenOffer {
 public:
  static constexpr int kMaxStars = 4;

  int stars = 0;  // of the last mission

  void Activate(int multiplier) override;

  static void describe(engine::TypeBuilder<piggybank>& t);
};
