#pragma once
// The spider and the part a hit record of type SPIDER names (the part is empty when the spider
// itself was hit).

#include "engine/core/ref.h"

class SpiderController;
class SpiderPart;

class SpiderHit {
 public:
  engine::Ref<SpiderPart> part;
  engine::Ref<SpiderController> myspidercontrol;
};
