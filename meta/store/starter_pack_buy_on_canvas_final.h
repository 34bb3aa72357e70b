#pragma once
// The starter-pack panel of the result screen, as the result screen wakes it: Activate is called
// once the screen shows (the stars have no effect on it). Qualifying the offer, its price, the
// video and the purchase come with the store's offers.

#include "engine/core/behaviour.h"
#include "ui/menu_links.h"

class StarterPackBuyOnCanvasFinal : public engine::Behaviour, public IResultScreenOffer {
 public:
  void Activate(int totalstars) override;

  static void describe(engine::TypeBuilder<StarterPackBuyOnCanvasFinal>& t);
};
