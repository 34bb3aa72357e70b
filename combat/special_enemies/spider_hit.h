#pragma once
// A spider robot hit by a shot, and the part hit (may be empty).

#include "engine/core/ref.h"

class SpiderController;
class SpiderPart;

class SpiderHit {
 public:
  engine::Ref<SpiderController> myspidercontrol;
  engine::Ref<SpiderPart> part;
};
