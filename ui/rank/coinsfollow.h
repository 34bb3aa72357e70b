#pragma once
// coinsfollow: a row of coins flying from one point to another. When it starts it makes
// `countercoins` hidden copies of the coin template at the start point, under the template's
// parent and at its scale, and hides the template. After `initialdelay` a coin leaves every
// `delaybetweencoins` seconds and flies for `timeduration` seconds in a straight line, shown
// while in flight and hidden once it arrived. With `islose` the flight turns at `target_point`
// and ends at `lose_point` (each half taking half the time). Game time.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
}

class coinsfollow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> coinprefab;
  int countercoins = 0;
  float initialdelay = 0;
  float timeduration = 1;
  float delaybetweencoins = 0.25f;
  engine::Vector3 initial_point, target_point;  // world positions
  bool islose = false;
  engine::Vector3 lose_point;

  const std::vector<engine::Ref<engine::GameObject>>& coins() const { return coins_; }

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<coinsfollow>& t);

 private:
  std::vector<engine::Ref<engine::GameObject>> coins_;
  float actualtime = 0;
};
